#pragma once
// Scenes are XML files "scenes/<Name>.xml" in the data folder (format: ObjectTreeReader.h).
// LoadScene switches at the start of the next frame: every scene object that is neither persistent
// nor a template is destroyed, then the new scene's objects are created and woken in file order.
// LoadSceneAsync reads and parses the file on a worker thread and switches at the start of the
// next frame (waiting for the worker if it has not finished, so fixed-step runs stay
// deterministic); its operation reports progress (0 requested, 0.9 read, 1 done) and completes
// once. A load requested while another is still pending supersedes it: only the newest switch
// happens, and the superseded operation completes as cancelled at the start of that same next
// frame, after the switch (done, progress 1, not succeeded, its callbacks run), so nobody waits
// for it forever.

#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class SceneLoadOperation {
public:
    const std::string& SceneName() const { return name_; }
    float Progress() const { return progress_.load(); }
    bool IsDone() const { return done_; }
    bool Succeeded() const { return succeeded_; }
    // Superseded by a later load before it switched: done without switching.
    bool Cancelled() const { return cancelled_; }
    // Called once when the load has finished (at once if it already has).
    void OnCompleted(std::function<void()> callback);

private:
    friend class SceneManager;
    std::string name_;
    std::atomic<float> progress_{0.0f};
    bool done_ = false;
    bool succeeded_ = false;
    bool cancelled_ = false;
    std::vector<std::function<void()>> callbacks_;
};

// A service of the world (World::Scenes() creates it on first use); it switches in the world's
// scene switch phase, first thing in a frame.
class SceneManager : public WorldService {
public:
    explicit SceneManager(World& world);
    ~SceneManager() override;
    static SceneManager& Of(World& world);
    // A read still running on a worker is waited for before the world's services go.
    void OnWorldTeardown() override;

    void LoadScene(std::string name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    // Switches at once (program start-up, tests).
    bool LoadSceneNow(const std::string& name);

    const std::string& ActiveSceneName() const { return active_; }
    std::filesystem::path ScenePath(const std::string& name) const;
    // Scene names are plain names: no folders, no "..".
    static bool IsValidSceneName(const std::string& name);

    // Called after each switch with the new scene's name.
    int AddLoadedListener(std::function<void(const std::string&)> listener);
    void RemoveLoadedListener(int id);

    void BeginFrame();  // the scene switch phase, first thing every frame

private:
    struct Pending;
    bool Switch(const std::string& name, const std::string& text, bool haveText);
    // Makes way for a new request: waits for the pending one's worker and, if it was an
    // asynchronous load, keeps its operation to complete as cancelled.
    void Supersede(const std::string& by);
    static void Complete(SceneLoadOperation& op, bool succeeded, bool cancelled);

    World& world_;
    int hookId_ = 0;
    std::string active_;
    std::unique_ptr<Pending> pending_;
    std::vector<std::shared_ptr<SceneLoadOperation>> superseded_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace engine
