/*
 * Replaces the world's current scene with one read from an XML file, either at once or in the
 * scene switch phase of a frame. LoadScene and LoadSceneAsync only fill the single pending_ slot;
 * BeginFrame empties it and hands the name to Switch, which LoadSceneNow calls directly. For an
 * asynchronous load the worker reads just the text, while parsing and object creation happen in
 * Switch on the thread that runs the frame. An operation that loses its slot moves to superseded_
 * and is completed as cancelled by the next BeginFrame, after that frame's switch.
 */
#include "engine/scene/SceneManager.h"

#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectTreeReader.h"

namespace engine {

namespace {
bool ReadWhole(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}
}  // namespace

struct SceneManager::Pending {
    std::string name;
    std::shared_ptr<SceneLoadOperation> operation;   // null for LoadScene
    std::future<std::pair<bool, std::string>> read;  // async: (read ok, text)
};

void SceneLoadOperation::OnCompleted(std::function<void()> callback) {
    if (!callback) return;
    if (done_) {
        World::Guarded("Scene load callback", callback);
    } else {
        callbacks_.push_back(std::move(callback));
    }
}

SceneManager::SceneManager(World& world) : world_(world) {
    world_.scenes_ = this;
    hookId_ = world_.AddPhaseHook(FramePhase::SceneSwitch, [this] { BeginFrame(); });
}

SceneManager::~SceneManager() {
    // The wait comes first because a worker may still be reading. The hook must go before the
    // object does, since its lambda holds this, and clearing scenes_ stops Of from returning a
    // dead manager.
    OnWorldTeardown();
    world_.RemovePhaseHook(hookId_);
    world_.scenes_ = nullptr;
}

void SceneManager::OnWorldTeardown() {
    if (pending_ && pending_->read.valid()) pending_->read.wait();
}

SceneManager& SceneManager::Of(World& world) {
    if (world.scenes_ != nullptr) return *world.scenes_;
    return world.AddService<SceneManager>(world);
}

SceneManager& World::Scenes() {
    return SceneManager::Of(*this);
}

bool SceneManager::IsValidSceneName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::filesystem::path SceneManager::ScenePath(const std::string& name) const {
    return world_.DataDir() / "scenes" / (name + ".xml");
}

void SceneManager::LoadScene(std::string name) {
    if (!IsValidSceneName(name)) {
        Log::Error("Scene name refused: '" + name + "'");
        return;
    }
    Supersede(name);
    pending_ = std::make_unique<Pending>();
    pending_->name = std::move(name);
}

void SceneManager::Supersede(const std::string& by) {
    if (!pending_) return;
    // Once the wait returns, the worker has already stored its 0.9, so it cannot overwrite the 1.0
    // that Complete sets later. A pending LoadScene has no future and no operation, and is simply
    // dropped.
    if (pending_->read.valid()) pending_->read.wait();
    if (pending_->operation) {
        Log::Info("Scene load '" + pending_->name + "' superseded by '" + by + "': cancelled");
        superseded_.push_back(std::move(pending_->operation));
    }
    pending_.reset();
}

void SceneManager::Complete(SceneLoadOperation& op, bool succeeded, bool cancelled) {
    op.progress_ = 1.0f;
    op.done_ = true;
    op.succeeded_ = succeeded;
    op.cancelled_ = cancelled;
    // The flags are set and the list is moved out before anything runs. A callback that calls
    // OnCompleted on this operation therefore finds done_ true and runs its new callback at once,
    // instead of growing the list being walked.
    auto callbacks = std::move(op.callbacks_);
    for (auto& cb : callbacks)
        World::Guarded("Scene load callback", cb);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = name;
    if (!IsValidSceneName(name)) {
        Log::Error("Scene name refused: '" + name + "'");
        // A refused name yields an operation that is already done and not succeeded, so
        // OnCompleted runs its callback immediately. The pending load, if there is one, stays
        // untouched.
        op->done_ = true;
        op->progress_ = 1.0f;
        return op;
    }
    Supersede(name);
    pending_ = std::make_unique<Pending>();
    pending_->name = name;
    pending_->operation = op;
    const std::filesystem::path path = ScenePath(name);
    std::weak_ptr<SceneLoadOperation> weak = op;
    pending_->read = std::async(std::launch::async, [path, weak] {
        std::pair<bool, std::string> result;
        result.first = ReadWhole(path, result.second);
        if (auto o = weak.lock()) o->progress_ = 0.9f;
        return result;
    });
    return op;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    if (!IsValidSceneName(name)) {
        Log::Error("Scene name refused: '" + name + "'");
        return false;
    }
    return Switch(name, {}, false);
}

bool SceneManager::Switch(const std::string& name, const std::string& givenText, bool haveText) {
    std::string text = givenText;
    const std::filesystem::path path = ScenePath(name);
    // Reading comes before the destruction below, so a missing file leaves the current scene
    // running. Text that fails to parse is found too late for that: the old objects are gone,
    // active_ changes, the listeners run and the result is false.
    if (!haveText && !ReadWhole(path, text)) {
        Log::Error("Scene '" + name + "' not found: " + path.string());
        return false;
    }
    world_.DestroySceneObjects();
    GameObject* holder = world_.CreateTemplateRoot("SceneLoading");
    const TreeReadResult result = ObjectTreeReader::Read(world_, text, path.string(), *holder);
    // The whole scene goes in place first, then wakes in file order: a wake callback can find,
    // re-parent or destroy any object of the file.
    world_.MoveIntoScene(*holder);
    active_ = name;
    for (size_t i = 0; i < listeners_.size(); ++i) {
        // The copy and the index keep this valid when a listener adds another one and the vector
        // reallocates.
        const auto listener = listeners_[i].second;
        World::Guarded("Scene loaded listener", [&] { listener(name); });
    }
    return result.parsed;
}

void SceneManager::BeginFrame() {
    if (!pending_) return;
    // Emptying the slot first lets a wake callback or listener request another load during Switch;
    // it lands in a fresh Pending for the next frame.
    std::unique_ptr<Pending> p = std::move(pending_);
    bool ok = false;
    if (p->operation) {
        auto [read, text] = p->read.get();
        if (read) {
            ok = Switch(p->name, text, true);
        } else {
            Log::Error("Scene '" + p->name + "' not found: " + ScenePath(p->name).string());
        }
        Complete(*p->operation, ok, false);
    } else {
        Switch(p->name, {}, false);
    }
    // Their callbacks may request loads of their own (for the next frame): take the list first.
    std::vector<std::shared_ptr<SceneLoadOperation>> cancelled;
    cancelled.swap(superseded_);
    for (const auto& op : cancelled)
        Complete(*op, false, true);
}

int SceneManager::AddLoadedListener(std::function<void(const std::string&)> listener) {
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveLoadedListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace engine
