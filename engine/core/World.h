#pragma once
// The world: every scene object, the frame loop and the services systems hang on it.
//
// One frame (World::Step), in this order:
//   1. scene switch requested last frame takes effect (scene switch hooks)
//   2. input hooks
//   3. Start of components that became live since the last frame
//   4. fixed physics steps (0.02 s of game time each, capped): physics hooks, then FixedUpdate
//   5. Update
//   6. routines (routine hooks: the scheduler of engine/routine)
//   7. tweens (tween hooks: engine/tween)
//   8. animation hooks
//   9. LateUpdate
//  10. end-of-frame destruction (Destroy(), and delayed destroys that came due)
//  11. render hooks
// Walks over callback lists run over the list as it stood when they began: components added
// during a pass are dispatched from the next frame on, removed ones are skipped. An exception that
// escapes a callback is reported (ReportFailure: logged, and for the unexpected kinds the run
// ends after this frame) and the pass goes on with the next component.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace engine {

class RoutineScheduler;
class TweenManager;
class SceneManager;

// The points of the frame where services hook in (World::AddPhaseHook), in frame order:
// SceneSwitch, Input, Physics (each fixed step), Routines, Tweens, Animation, Render.
enum class FramePhase { SceneSwitch, Input, Physics, Routines, Tweens, Animation, Render };

// A world-wide service (renderer, physics, input, assets, ...), owned by the world.
class WorldService {
public:
    virtual ~WorldService() = default;
    // Called on every service, newest first, once the world's objects are gone and before any
    // service is destroyed: the last moment at which all of them still exist.
    virtual void OnWorldTeardown() {}
};

// What the world tells the routine scheduler (engine/routine), which sits above it: a component
// that stops being live or is destroyed ends the routines it hosts.
class RoutineHost {
public:
    virtual void StopAllOf(const Component& host) = 0;

protected:
    ~RoutineHost() = default;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code and handles talk to (the most recently created one that still lives).
    static World* Current() { return current_; }

    // --- objects ---
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // An inactive holder for a loaded template tree: never active, kept across scene loads.
    GameObject* CreateTemplateRoot(std::string name);
    // Deep copy of `original` and its subtree with their component values; references held by
    // registered fields that point inside the copied tree are remapped to the copy, others kept.
    // Components run their creation steps in tree order once the whole copy exists.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    void Destroy(GameObject* object);                  // at the end of this frame
    void Destroy(GameObject* object, double seconds);  // after that much game time
    void DestroyImmediate(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    // Makes the children of `holder` (a template root that a scene file was read into) roots of
    // the scene, destroys the emptied holder, then wakes the moved trees as one: every object is
    // in place and reads as active before the first component wakes, in file order.
    void MoveIntoScene(GameObject& holder);

    // Root objects of the scene and the persistent ones, in creation order (templates excluded).
    const std::vector<GameObject*>& Roots() const { return roots_; }
    // An active object by name anywhere in the hierarchy (first match, roots in order).
    GameObject* FindObject(std::string_view name) const;
    template <class T>
    T* FindComponent() const {
        for (GameObject* root : roots_) {
            if (T* t = root->GetComponentInChildren<T>()) return t;
        }
        return nullptr;
    }
    // Destroys every scene object that is neither persistent nor a template (scene unload).
    void DestroySceneObjects();

    // --- frame loop ---
    // Runs one frame that took `realDeltaSeconds` of real time.
    void Step(double realDeltaSeconds);
    const FrameTime& Time() const { return time_; }
    // 0 (paused) to kMaxTimeScale; anything else (negative, NaN, infinite, too large) is refused
    // with an error in the log and the scale stays as it was. True when the scale was taken.
    bool SetTimeScale(float scale);
    void SetFixedDeltaTime(float seconds) { time_.fixedDeltaTime = seconds; }

    int AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(int id);

    // The routine scheduler, tweens and scenes are services of the subsystems above core. Each
    // accessor is defined with its subsystem (RoutineScheduler.cpp, TweenManager.cpp,
    // SceneManager.cpp) and creates the service on first use; include its header to use it.
    RoutineScheduler& Routines();
    TweenManager& Tweens();
    SceneManager& Scenes();
    Random& Rng() { return random_; }

    // --- services ---
    template <class S>
    S* GetService() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    template <class S, class... Args>
    S& AddService(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        services_[std::type_index(typeid(S))] = std::move(s);
        serviceOrder_.push_back(std::type_index(typeid(S)));
        return ref;
    }

    // --- folders ---
    const std::filesystem::path& DataDir() const { return dataDir_; }
    const std::filesystem::path& UserDir() const { return userDir_; }
    void SetDataDir(std::filesystem::path dir) { dataDir_ = std::move(dir); }
    void SetUserDir(std::filesystem::path dir) { userDir_ = std::move(dir); }

    // True while the world destroys its objects on the way out (components may skip
    // notifications meant for a running game).
    bool IsTearingDown() const { return tearingDown_; }

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // --- failures ---
    // Ends the run as failed: the main loop stops after this frame, the player is told
    // `playerMessage` (empty: the program's words for an unexpected failure) and the program
    // exits with status 1. The first failure's message is the one kept.
    void Fail(std::string playerMessage);
    bool Failed() const { return failed_; }
    const std::string& FailureMessage() const { return failureMessage_; }

    // Reports the exception being handled as the failure of `what` ("Update", "Routine", ...).
    // Call it only inside a catch block; every guard of the engine does, so a throwing callback
    // never stops the rest of its list:
    //   std::exception  logged as "<what> failed: <message>"; the caller goes on
    //   FatalError      logged already by its thrower: ends the current world's run with its
    //                   player message (FatalError.h)
    //   anything else   logged as "<what> failed with a non-standard exception", and ends the
    //                   run: nothing tells what was thrown or in what state it left the game
    static void ReportFailure(std::string_view what);
    // Runs f, reporting an exception that escapes it (ReportFailure) instead of passing it on.
    static void Guarded(const char* what, const std::function<void()>& f);

private:
    friend class GameObject;
    friend class Component;

    enum DispatchList { kUpdateList, kFixedList, kLateList, kListCount };

    void Register(GameObject& object);
    void OnHierarchyActivated(GameObject& object);    // subtree became active in hierarchy
    void OnHierarchyDeactivated(GameObject& object);  // subtree stopped being active
    void ActivateTrees(std::span<GameObject* const> tops);
    void CollectSubtree(GameObject& top, bool activating);
    void WakeComponents(GameObject& object);
    void StopRoutinesOf(const Component& c);
    void DisableComponents(GameObject& object);
    void RefreshActive(GameObject& object);
    void ComponentBecameLive(Component& c);
    void ComponentStoppedLive(Component& c);
    void AwakeAndEnable(Component& c);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    template <DispatchList kList>
    void Dispatch();
    void AddToDispatch(Component& c);
    void RunStarts();
    void RunPhase(FramePhase phase);
    void FlushDestroys();
    GameObject* CopyTree(const GameObject& original, GameObject* parent, class RefRemap& remap,
                         std::vector<GameObject*>& created);

    static inline World* current_ = nullptr;
    World* previous_ = nullptr;

    std::vector<GameObject*> roots_;
    std::vector<GameObject*> templates_;
    std::vector<SlotId> wakeQueue_;       // objects being (de)activated, see OnHierarchyActivated
    std::vector<GameObject*> walkStack_;  // scratch of CollectSubtree
    // The components of one frame callback, in the order they joined (after their Start). A
    // component that leaves is nulled in place, and the holes are closed once they make up a
    // quarter of the list. Each member has a slot whose entry in `position` says where it stands,
    // so closing the holes rewrites that small table instead of every moved component (thousands
    // of objects scattered over the heap, each a cache miss).
    struct CallbackList {
        struct Entry {
            Component* component;  // nullptr: left since the holes were last closed
            uint32_t slot;
        };
        std::vector<Entry> items;
        std::vector<uint32_t> position;   // by slot: the member's index in items
        std::vector<uint32_t> freeSlots;  // slots of members that left
        size_t holes = 0;
    };
    CallbackList lists_[kListCount];
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<ObjectRef> pendingDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    struct DelayedDestroy {
        ObjectRef object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;

    struct PhaseHook {
        int id;
        FramePhase phase;
        std::function<void()> hook;
        bool removed;
    };
    std::vector<std::unique_ptr<PhaseHook>> hooks_;  // stable: a hook may add or remove hooks
    std::vector<PhaseHook*> phaseSnapshot_;
    bool inPhasePass_ = false;
    int nextHookId_ = 1;

    FrameTime time_;
    double fixedAccumulator_ = 0.0;
    Random random_;
    // Owned as services; set by them while they exist.
    friend class RoutineScheduler;
    friend class TweenManager;
    friend class SceneManager;
    RoutineScheduler* routines_ = nullptr;
    RoutineHost* routineHost_ = nullptr;
    TweenManager* tweens_ = nullptr;
    SceneManager* scenes_ = nullptr;
    std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services_;
    std::vector<std::type_index> serviceOrder_;
    std::filesystem::path dataDir_;
    std::filesystem::path userDir_;
    bool quitRequested_ = false;
    bool failed_ = false;
    std::string failureMessage_;
    bool tearingDown_ = false;
};

}  // namespace engine
