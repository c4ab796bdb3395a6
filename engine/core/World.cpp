#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <string>

#include "engine/core/FatalError.h"
#include "engine/core/Log.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Construction and teardown
// ---------------------------------------------------------------------------------------------

World::World() {
    previous_ = current_;
    current_ = this;
    for (auto& list : lists_)
        list.items.reserve(1024);
}

World::~World() {
    tearingDown_ = true;
    // Objects first (their OnDestroy may still talk to services), then the services' own last
    // work (routines and tweens end) while they all exist, then the services, newest first.
    while (!roots_.empty())
        DestroyNow(*roots_.back());
    while (!templates_.empty())
        DestroyNow(*templates_.back());
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
        auto found = services_.find(*it);
        if (found != services_.end()) found->second->OnWorldTeardown();
    }
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it)
        services_.erase(*it);
    if (current_ == this) current_ = previous_;
}

void World::Fail(std::string playerMessage) {
    if (!failed_) {
        failed_ = true;
        failureMessage_ = std::move(playerMessage);
    }
    RequestQuit();
}

void World::ReportFailure(std::string_view what) {
    try {
        throw;
    } catch (const FatalError& e) {
        if (World* world = Current()) world->Fail(e.PlayerMessage());
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " failed with a non-standard exception");
        if (World* world = Current()) world->Fail({});
    }
}

void World::Guarded(const char* what, const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        ReportFailure(what);
    }
}

// ---------------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto* object = new GameObject(*this, std::move(name));
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(object);
    } else {
        roots_.push_back(object);
    }
    RefreshActive(*object);
    return object;
}

GameObject* World::CreateTemplateRoot(std::string name) {
    auto* object = new GameObject(*this, std::move(name));
    object->isTemplateRoot_ = true;
    templates_.push_back(object);
    return object;
}

void World::AddRoot(GameObject& object) {
    roots_.push_back(&object);
}

void World::RemoveRoot(GameObject& object) {
    // From the back: teardown removes the newest roots first, and new objects die young.
    auto it = std::find(roots_.rbegin(), roots_.rend(), &object);
    if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (object) object->Root()->persistent_ = true;
}

void World::MoveIntoScene(GameObject& holder) {
    std::vector<GameObject*> moved;
    moved.swap(holder.children_);
    std::vector<GameObject*> waking;
    for (GameObject* o : moved) {
        o->parent_ = nullptr;
        roots_.push_back(o);
        if (o->activeSelf_ && !o->activeInHierarchy_) waking.push_back(o);
    }
    DestroyNow(holder);
    ActivateTrees(waking);
}

GameObject* World::FindObject(std::string_view name) const {
    for (GameObject* root : roots_) {
        if (!root->ActiveInHierarchy()) continue;
        if (root->Name() == name) return root;
        GameObject* found = nullptr;
        root->VisitSubtree(false, [&](const GameObject& o) {
            if (o.Name() == name) found = const_cast<GameObject*>(&o);
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

void World::DestroySceneObjects() {
    // Detach the doomed roots in one pass (not one search each: a scene may hold thousands).
    // Handles, not pointers: one root's OnDestroy may destroy another.
    std::vector<ObjectRef> doomed;
    std::vector<GameObject*> kept;
    for (GameObject* root : roots_) {
        if (root->persistent_) {
            kept.push_back(root);
        } else {
            doomed.emplace_back(root);
        }
    }
    roots_ = std::move(kept);
    for (const ObjectRef& root : doomed) {
        if (GameObject* o = root.Get()) DestroyNow(*o);
    }
}

// ---------------------------------------------------------------------------------------------
// Activation and the component lifecycle
// ---------------------------------------------------------------------------------------------

void World::RefreshActive(GameObject& object) {
    const bool parentActive =
        object.parent_ ? object.parent_->activeInHierarchy_ : !object.isTemplateRoot_;
    const bool should = object.activeSelf_ && parentActive && !object.isTemplateRoot_;
    if (should == object.activeInHierarchy_) return;
    if (should) {
        OnHierarchyActivated(object);
    } else {
        OnHierarchyDeactivated(object);
    }
}

// Activation and deactivation walk the subtree from a list of handles kept in wakeQueue_ (its
// storage is reused, so pooled objects coming and going allocate nothing): first every object of
// the subtree is marked, so the whole tree reads as active (or inactive) before the first
// callback, then the components are called in tree order. A callback may destroy, re-parent,
// deactivate or create anything; an object that is gone or no longer in the state the walk set
// is skipped. Nested activations use the queue's tail and leave it as they found it.
void World::OnHierarchyActivated(GameObject& object) {
    GameObject* const top = &object;
    ActivateTrees(std::span<GameObject* const>(&top, 1));
}

void World::ActivateTrees(std::span<GameObject* const> tops) {
    const size_t begin = wakeQueue_.size();
    for (GameObject* top : tops)
        CollectSubtree(*top, true);
    const size_t end = wakeQueue_.size();
    for (size_t i = begin; i < end; ++i) {
        GameObject* o = ObjectTable().Get(wakeQueue_[i]);
        if (o && o->activeInHierarchy_ && !o->dying_) WakeComponents(*o);
    }
    wakeQueue_.resize(begin);
}

void World::OnHierarchyDeactivated(GameObject& object) {
    const size_t begin = wakeQueue_.size();
    CollectSubtree(object, false);
    const size_t end = wakeQueue_.size();
    for (size_t i = begin; i < end; ++i) {
        GameObject* o = ObjectTable().Get(wakeQueue_[i]);
        if (o && !o->activeInHierarchy_) DisableComponents(*o);
    }
    wakeQueue_.resize(begin);
}

void World::CollectSubtree(GameObject& top, bool activating) {
    // Depth-first in child order, without recursion (trees built in code may be deep). Only the
    // objects whose state changes: an inactive child keeps its subtree inactive.
    walkStack_.clear();
    walkStack_.push_back(&top);
    while (!walkStack_.empty()) {
        GameObject* o = walkStack_.back();
        walkStack_.pop_back();
        o->activeInHierarchy_ = activating;
        wakeQueue_.push_back(o->Id());
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
            GameObject* child = *it;
            const bool changes = activating ? child->activeSelf_ && !child->activeInHierarchy_
                                            : child->activeInHierarchy_;
            if (changes) walkStack_.push_back(child);
        }
    }
}

void World::WakeComponents(GameObject& object) {
    const SlotId id = object.Id();
    auto& list = object.components_;
    for (size_t i = 0; i < list.size();) {
        Component* c = list[i].get();
        AwakeAndEnable(*c);
        if (!ObjectTable().IsValid(id) || !object.activeInHierarchy_ || object.dying_) return;
        // A callback that destroyed a component shifted the list: start again (components that
        // are awake and enabled already are passed over).
        i = (i < list.size() && list[i].get() == c) ? i + 1 : 0;
    }
}

void World::DisableComponents(GameObject& object) {
    const SlotId id = object.Id();
    auto& list = object.components_;
    for (size_t i = 0; i < list.size();) {
        Component* c = list[i].get();
        StopRoutinesOf(*c);
        if (c->live_) {
            ComponentStoppedLive(*c);
            Guarded("OnDisable", [c] { c->OnDisable(); });
            if (!ObjectTable().IsValid(id) || object.activeInHierarchy_) return;
        }
        i = (i < list.size() && list[i].get() == c) ? i + 1 : 0;
    }
}

void World::StopRoutinesOf(const Component& c) {
    if (c.routineCount_ > 0 && routineHost_ != nullptr) routineHost_->StopAllOf(c);
}

void World::AwakeAndEnable(Component& c) {
    // The component may destroy itself (or its object) in either callback: look it up by handle
    // after each before touching it again.
    const SlotId id = c.id_;
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        Guarded("Awake", [&c] { c.Awake(); });
        if (!ComponentTable().IsValid(id)) return;
    }
    if (c.destroyed_ || !c.enabled_ || c.live_ || !c.owner_->activeInHierarchy_) return;
    ComponentBecameLive(c);
    Guarded("OnEnable", [&c] { c.OnEnable(); });
    if (!ComponentTable().IsValid(id) || c.destroyed_) return;
    if (!c.started_) pendingStarts_.emplace_back(&c);
}

void World::ComponentBecameLive(Component& c) {
    c.live_ = true;
    // Frame callbacks begin after Start: a component joins the lists once it has started, so the
    // dispatch loops need no per-item state checks.
    if (c.started_) AddToDispatch(c);
}

void World::AddToDispatch(Component& c) {
    const uint32_t mask = c.type_->callbacks;
    static constexpr uint32_t kBits[kListCount] = {kCallbackUpdate, kCallbackFixedUpdate,
                                                   kCallbackLateUpdate};
    for (int l = 0; l < kListCount; ++l) {
        if ((mask & kBits[l]) == 0 || c.dispatchSlot_[l] >= 0) continue;
        CallbackList& list = lists_[l];
        uint32_t slot;
        if (!list.freeSlots.empty()) {
            slot = list.freeSlots.back();
            list.freeSlots.pop_back();
        } else {
            slot = static_cast<uint32_t>(list.position.size());
            list.position.push_back(0);
        }
        list.position[slot] = static_cast<uint32_t>(list.items.size());
        list.items.push_back({&c, slot});
        c.dispatchSlot_[l] = static_cast<int>(slot);
    }
}

void World::ComponentStoppedLive(Component& c) {
    c.live_ = false;
    for (int l = 0; l < kListCount; ++l) {
        if (c.dispatchSlot_[l] < 0) continue;
        CallbackList& list = lists_[l];
        const auto slot = static_cast<uint32_t>(c.dispatchSlot_[l]);
        list.items[list.position[slot]].component = nullptr;
        list.freeSlots.push_back(slot);
        ++list.holes;
        c.dispatchSlot_[l] = -1;
    }
}

void World::RunStarts() {
    // Starts may create components that need starting too: loop until none are left.
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStarts_);
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.Get();
            if (!c || c->started_ || !c->live_) continue;
            c->started_ = true;
            Guarded("Start", [c] { c->Start(); });
            // Still live after its own Start: join the frame callbacks from now on.
            if (ComponentTable().IsValid(ref.Id()) && c->live_) AddToDispatch(*c);
        }
        if (pendingStarts_.empty()) {
            batch.clear();
            pendingStarts_.swap(batch);  // keep the capacity for the next frame
            break;
        }
    }
}

namespace {
// How many components ahead the dispatch loops ask for a component's memory, and for its object's
// (which needs the component's owner pointer, so later).
constexpr size_t kPrefetchFar = 8;
constexpr size_t kPrefetchNear = 4;
inline void Prefetch(const void* p) {
    __builtin_prefetch(p);
}
}  // namespace

template <World::DispatchList kList>
void World::Dispatch() {
    CallbackList& list = lists_[kList];
    std::vector<CallbackList::Entry>& items = list.items;
    const size_t count = items.size();  // components added during the pass wait for next frame
    // One try block around the loop (it costs nothing until something throws); after a throw the
    // walk resumes with the next component.
    size_t i = 0;
    while (i < count) {
        try {
            for (; i < count; ++i) {
                // The components lie scattered over the heap, in no order the list could follow:
                // ask for a component's first line, and a little later for its object's, some
                // calls ahead, so their misses overlap with the work of the calls between.
                if (i + kPrefetchFar < count) {
                    if (const Component* ahead = items[i + kPrefetchFar].component) Prefetch(ahead);
                }
                if (i + kPrefetchNear < count) {
                    if (const Component* ahead = items[i + kPrefetchNear].component) {
                        Prefetch(ahead->owner_);
                    }
                }
                Component* c = items[i].component;
                if (c == nullptr) continue;
                if constexpr (kList == kUpdateList) c->Update();
                if constexpr (kList == kFixedList) c->FixedUpdate();
                if constexpr (kList == kLateList) c->LateUpdate();
            }
        } catch (...) {
            static constexpr const char* kNames[kListCount] = {"Update", "FixedUpdate",
                                                               "LateUpdate"};
            ReportFailure(kNames[kList]);
            ++i;
        }
    }
    if (list.holes > 0 && list.holes * 4 >= items.size()) {
        size_t out = 0;
        for (const CallbackList::Entry& e : items) {
            if (e.component == nullptr) continue;
            list.position[e.slot] = static_cast<uint32_t>(out);
            items[out++] = e;
        }
        items.resize(out);
        list.holes = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Copying
// ---------------------------------------------------------------------------------------------

GameObject* World::CopyTree(const GameObject& original, GameObject* parent, RefRemap& remap,
                            std::vector<GameObject*>& created) {
    auto* copy = new GameObject(*this, original.name_);
    copy->tag_ = original.tag_;
    copy->activeSelf_ = original.activeSelf_;
    copy->localPosition_ = original.localPosition_;
    copy->localRotation_ = original.localRotation_;
    copy->localScale_ = original.localScale_;
    copy->parent_ = parent;
    if (parent) parent->children_.push_back(copy);
    remap.AddObject(original.Id(), copy);
    created.push_back(copy);
    for (const auto& c : original.components_) {
        if (c->destroyed_) continue;
        if (!c->type_->clone) {
            Log::Error("Instantiate: component " + c->type_->name + " on '" + original.name_ +
                       "' cannot be copied; left out");
            continue;
        }
        std::unique_ptr<Component> clone = c->type_->clone(*c);
        Component& raw = *clone;
        raw.owner_ = copy;
        raw.type_ = c->type_;
        raw.id_ = ComponentTable().Add(&raw);
        copy->components_.push_back(std::move(clone));
        remap.AddComponent(c->Id(), &raw);
    }
    for (const GameObject* child : original.children_)
        CopyTree(*child, copy, remap, created);
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    RefRemap remap;
    std::vector<GameObject*> created;
    // Build the copy detached (no parent, not a root) so nothing wakes before references are set.
    GameObject* copy = CopyTree(original, nullptr, remap, created);
    for (GameObject* o : created) {
        for (const auto& c : o->components_) {
            for (const FieldInfo& f : c->type_->fields) {
                if (f.remap) f.remap(*c, remap);
            }
        }
    }
    if (parent) {
        copy->parent_ = parent;
        parent->children_.push_back(copy);
    } else {
        roots_.push_back(copy);
    }
    RefreshActive(*copy);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Destruction
// ---------------------------------------------------------------------------------------------

void World::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    object->destroying_ = true;
    pendingDestroys_.emplace_back(object);
}

void World::Destroy(GameObject* object, double seconds) {
    if (!object) return;
    if (seconds <= 0.0) return Destroy(object);
    delayedDestroys_.push_back({ObjectRef(object), time_.time + seconds});
}

void World::DestroyImmediate(GameObject* object) {
    if (object && ObjectTable().IsValid(object->Id())) DestroyNow(*object);
}

void World::Destroy(Component* component) {
    if (component && !component->destroyed_) pendingComponentDestroys_.emplace_back(component);
}

void World::DestroyImmediate(Component* component) {
    if (component && !component->destroyed_) DestroyComponentNow(*component);
}

void World::DestroyComponentNow(Component& c) {
    c.destroyed_ = true;
    StopRoutinesOf(c);
    if (c.live_) {
        ComponentStoppedLive(c);
        Guarded("OnDisable", [&c] { c.OnDisable(); });
    }
    if (c.awoken_) Guarded("OnDestroy", [&c] { c.OnDestroy(); });
    ComponentTable().Remove(c.id_);
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);  // deletes c
}

void World::DestroyNow(GameObject& object) {
    // An OnDestroy below may ask to destroy this object again (or an ancestor of it): the
    // object is already on its way out, so such a request does nothing.
    if (object.dying_) return;
    std::vector<GameObject*> subtree{&object};
    for (size_t i = 0; i < subtree.size(); ++i) {
        subtree[i]->dying_ = true;
        auto& children = subtree[i]->children_;
        for (size_t k = 0; k < children.size();) {
            GameObject* child = children[k];
            if (child->dying_) {
                // A descendant whose own destruction is under way (its OnDestroy destroyed us):
                // let go of it, so that destruction finishes on an object we no longer own.
                child->parent_ = nullptr;
                children.erase(children.begin() + static_cast<ptrdiff_t>(k));
                continue;
            }
            subtree.push_back(child);
            ++k;
        }
    }
    if (object.activeInHierarchy_) OnHierarchyDeactivated(object);
    // OnDestroy of every awoken component, parents before children.
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            c.destroyed_ = true;
            StopRoutinesOf(c);
            if (c.awoken_) Guarded("OnDestroy", [&c] { c.OnDestroy(); });
        }
    }
    // Detach, then free: handles read empty from here on.
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        auto it = std::find(siblings.begin(), siblings.end(), &object);
        if (it != siblings.end()) siblings.erase(it);
        object.parent_ = nullptr;
    } else if (object.isTemplateRoot_) {
        auto it = std::find(templates_.begin(), templates_.end(), &object);
        if (it != templates_.end()) templates_.erase(it);
    } else {
        RemoveRoot(object);
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_)
            ComponentTable().Remove(c->id_);
        o->components_.clear();
        o->children_.clear();
        delete o;
    }
}

void World::FlushDestroys() {
    if (!delayedDestroys_.empty()) {
        for (size_t i = 0; i < delayedDestroys_.size();) {
            if (delayedDestroys_[i].at <= time_.time + kTimeTolerance) {
                if (GameObject* o = delayedDestroys_[i].object.Get()) Destroy(o);
                delayedDestroys_[i] = delayedDestroys_.back();
                delayedDestroys_.pop_back();
            } else {
                ++i;
            }
        }
    }
    // OnDestroy may destroy more: walk by index while the lists grow.
    for (size_t i = 0; i < pendingComponentDestroys_.size(); ++i) {
        if (Component* c = pendingComponentDestroys_[i].Get()) DestroyImmediate(c);
    }
    pendingComponentDestroys_.clear();
    for (size_t i = 0; i < pendingDestroys_.size(); ++i) {
        if (GameObject* o = pendingDestroys_[i].Get()) DestroyNow(*o);
    }
    pendingDestroys_.clear();
}

// ---------------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------------

int World::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    const int id = nextHookId_++;
    hooks_.push_back(std::make_unique<PhaseHook>(PhaseHook{id, phase, std::move(hook), false}));
    return id;
}

void World::RemovePhaseHook(int id) {
    for (auto& h : hooks_) {
        if (h->id == id) h->removed = true;
    }
    if (!inPhasePass_) std::erase_if(hooks_, [](const auto& h) { return h->removed; });
}

void World::RunPhase(FramePhase phase) {
    // Walk a snapshot: hooks added by a hook start with the next pass, removed ones are skipped.
    // The snapshot's storage is kept, so a steady frame allocates nothing here.
    phaseSnapshot_.clear();
    for (const auto& h : hooks_) {
        if (h->phase == phase && !h->removed) phaseSnapshot_.push_back(h.get());
    }
    inPhasePass_ = true;
    for (PhaseHook* h : phaseSnapshot_) {
        if (h->removed) continue;
        try {
            h->hook();
        } catch (...) {
            ReportFailure("Frame phase hook");
        }
    }
    inPhasePass_ = false;
    std::erase_if(hooks_, [](const auto& h) { return h->removed; });
}

bool World::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f || scale > kMaxTimeScale) {
        Log::Error("Time scale " + std::to_string(scale) +
                   " refused: it must be a number from 0 to " +
                   std::to_string(static_cast<int>(kMaxTimeScale)));
        return false;
    }
    time_.timeScale = scale;
    return true;
}

void World::Step(double realDeltaSeconds) {
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0.0) realDeltaSeconds = 0.0;
    ++time_.frameCount;
    RunPhase(FramePhase::SceneSwitch);

    // The cap applies to the game time the frame advances, after scaling.
    const double scaled =
        std::min(realDeltaSeconds * time_.timeScale, static_cast<double>(time_.maximumDeltaTime));
    time_.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    time_.deltaTime = static_cast<float>(scaled);
    time_.realTime += realDeltaSeconds;
    time_.time += scaled;

    RunPhase(FramePhase::Input);
    RunStarts();

    // Fixed steps; the tolerance keeps a frame of exactly one step from rounding to zero or two.
    fixedAccumulator_ += scaled;
    const double step = time_.fixedDeltaTime;
    while (step > 0.0 && fixedAccumulator_ >= step - kTimeTolerance) {
        fixedAccumulator_ -= step;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        RunPhase(FramePhase::Physics);
        Dispatch<kFixedList>();
        time_.inFixedStep = false;
        time_.deltaTime = static_cast<float>(scaled);
        RunStarts();
    }
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;

    Dispatch<kUpdateList>();
    RunPhase(FramePhase::Routines);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Animation);
    Dispatch<kLateList>();
    FlushDestroys();
    RunPhase(FramePhase::Render);
}

}  // namespace engine
