#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ContactListener.h"

namespace engine {
namespace {

constexpr uint64_t Key(uint32_t lower, uint32_t higher) {
    return (static_cast<uint64_t>(lower) << 32) | higher;
}
constexpr uint32_t LowerOf(uint64_t key) {
    return static_cast<uint32_t>(key >> 32);
}
constexpr uint32_t HigherOf(uint64_t key) {
    return static_cast<uint32_t>(key);
}
constexpr uint8_t kTriggerFlag = 1;  // broad-phase flag of a trigger collider

}  // namespace

void RegisterPhysicsTypes() {
    static const bool registered = [] {
        RegisterComponent<BoxCollider2D>("BoxCollider2D")
            .Field("offset", &BoxCollider2D::offset)
            .Field("size", &BoxCollider2D::size)
            .Field("isTrigger", &BoxCollider2D::isTrigger);
        return true;
    }();
    (void)registered;
}

Physics2D::Physics2D(World& world) : world_(world) {
    hookId_ = world_.AddPhaseHook(FramePhase::Physics, [this] { Step(); });
}

Physics2D::~Physics2D() {
    world_.RemovePhaseHook(hookId_);
    for (BoxCollider2D* c : owners_) {
        if (c) c->proxy_ = BoxCollider2D::kNoProxy;
    }
}

Physics2D& Physics2D::Of(World& world) {
    if (Physics2D* physics = world.GetService<Physics2D>()) return *physics;
    RegisterPhysicsTypes();
    return world.AddService<Physics2D>(world);
}

void Physics2D::Add(BoxCollider2D& collider) {
    if (collider.InPhysics()) return;
    const uint32_t id = broadPhase_.CreateProxy(collider.WorldBounds(),
                                                reinterpret_cast<uintptr_t>(&collider.Object()), 0);
    if (id >= owners_.size()) owners_.resize(id + 1, nullptr);
    owners_[id] = &collider;
    if (id >= touching_.size()) touching_.resize(id + 1);
    touching_[id].Clear(touchBlocks_);
    if (id >= objects_.size()) objects_.resize(id + 1, nullptr);
    objects_[id] = &collider.Object();
    collider.proxy_ = id;
}

void Physics2D::Link(uint32_t a, uint32_t b) {
    touching_[a].Add(b, touchBlocks_);
    touching_[b].Add(a, touchBlocks_);
}

void Physics2D::Unlink(uint32_t a, uint32_t b) {
    touching_[a].Drop(b, touchBlocks_);
    touching_[b].Drop(a, touchBlocks_);
}

void Physics2D::Remove(BoxCollider2D& collider) {
    if (!collider.InPhysics()) return;
    const uint32_t id = collider.proxy_;
    // End its contacts now, while both objects can still be read.
    TouchList& touching = touching_[id];
    while (!touching.Empty()) {
        const uint32_t other = touching.Back(touchBlocks_);
        Unlink(id, other);
        const uint64_t key = Key(std::min(id, other), std::max(id, other));
        if (Contact* c = contacts_.Find(key)) {
            // A world on its way out delivers nothing more: spare the ends of every contact.
            if (!world_.IsTearingDown()) QueueEnd(*c);
            contacts_.Erase(key);
        }
    }
    broadPhase_.DestroyProxy(id);
    owners_[id] = nullptr;
    collider.proxy_ = BoxCollider2D::kNoProxy;
}

void Physics2D::OverlapPoint(Vec2 world, std::vector<BoxCollider2D*>& out) const {
    for (BoxCollider2D* c : owners_) {
        if (c && c->OverlapPoint(world)) out.push_back(c);
    }
}

void Physics2D::QueueEnd(const Contact& contact) {
    if (contact.announced == 0) return;  // nobody heard the begin: nothing to end
    Event& e = events_.emplace_back();
    e.key = contact.key;
    e.begin = false;
    e.trigger = contact.trigger;
    e.announced = contact.announced;
    // Both colliders are still registered: a contact ends before either leaves.
    const Ref<BoxCollider2D> refs[2] = {owners_[LowerOf(contact.key)],
                                        owners_[HigherOf(contact.key)]};
    const uint32_t proxies[2] = {LowerOf(contact.key), HigherOf(contact.key)};
    for (int s = 0; s < 2; ++s) {
        const GameObject* object = objects_[proxies[s]];
        e.side[s].collider = refs[s];
        e.side[s].object = object;
        e.side[s].tag = object->Tag();
    }
}

void Physics2D::Step() {
    if (dispatching_) {
        Log::Error("Physics2D::Step called from a contact callback: ignored");
        return;
    }
    ++stamp_;
    for (uint32_t id = 0; id < owners_.size(); ++id) {
        if (const BoxCollider2D* c = owners_[id]) {
            broadPhase_.SetBox(id, c->WorldBounds(), c->isTrigger ? kTriggerFlag : 0);
        }
    }
    const std::span<const BroadPhase::Pair> pairs = broadPhase_.FindPairs();

    // Overlaps that continue a contact mark it seen; the others begin one (a collider that became
    // or stopped being a trigger also begins a new contact, after the old one's end).
    fresh_.clear();
    for (const BroadPhase::Pair& p : pairs) {  // never two colliders of one object (one group)
        const uint64_t key = Key(p.lo, p.hi);
        const bool trigger = (p.flags & kTriggerFlag) != 0;
        Contact* c = contacts_.Find(key);
        if (c && c->trigger == trigger) {
            c->seen = stamp_;
        } else {
            fresh_.push_back({key, trigger});
        }
    }

    // Ends first, then begins, each in key order (stable from run to run).
    ended_.clear();
    for (const Contact& c : contacts_.All()) {
        if (c.seen != stamp_) ended_.push_back(c.key);
    }
    std::sort(ended_.begin(), ended_.end());
    for (const uint64_t key : ended_) {
        QueueEnd(*contacts_.Find(key));
        Unlink(LowerOf(key), HigherOf(key));
        contacts_.Erase(key);
    }
    std::sort(fresh_.begin(), fresh_.end(),
              [](const Candidate& x, const Candidate& y) { return x.key < y.key; });
    for (const Candidate& cand : fresh_) {
        const uint32_t lo = LowerOf(cand.key), hi = HigherOf(cand.key);
        BoxCollider2D* a = owners_[lo];
        BoxCollider2D* b = owners_[hi];
        Link(lo, hi);
        contacts_.Insert({cand.key, stamp_, cand.trigger, 0});
        Event& e = events_.emplace_back();
        e.key = cand.key;
        e.begin = true;
        e.trigger = cand.trigger;
        e.announced = 0;
        e.side[0].collider = a;
        e.side[0].object = objects_[lo];
        e.side[0].tag.clear();
        e.side[1].collider = b;
        e.side[1].object = objects_[hi];
        e.side[1].tag.clear();
    }
    Dispatch();
}

void Physics2D::Dispatch() {
    dispatching_ = true;
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];  // a copy: callbacks may queue more events
        if (e.begin) {
            // A contact ended by a callback before its begin went out is dropped unheard. Once
            // its begin goes out, both sides hear it, whatever the first handler does (a bullet
            // switching itself off in its begin still hits): the end, if one was caused, is
            // queued behind and reaches both as well.
            Contact* c = contacts_.Find(e.key);
            if (c == nullptr || c->trigger != e.trigger) continue;
            c->announced = 3;
            Deliver(e, 0);
            Deliver(e, 1);
        } else {
            for (int s = 0; s < 2; ++s) {
                if (e.announced & (1u << s)) Deliver(e, s);
            }
        }
    }
    events_.clear();
    dispatching_ = false;
}

void Physics2D::Deliver(const Event& e, int side) {
    GameObject* self = e.side[side].object.Get();
    if (self == nullptr) return;
    const Side& other = e.side[1 - side];
    std::string tag;
    if (e.begin) {
        if (GameObject* o = other.object.Get()) tag = o->Tag();
    } else {
        tag = other.tag;
    }
    const Contact2D contact{e.side[side].collider, other.collider, other.object, tag};

    listeners_.clear();
    for (const auto& c : self->Components()) {
        if (auto* l = ComponentCast<ContactListener>(*c)) listeners_.push_back({c.get(), l});
    }
    for (const Listener& entry : listeners_) {
        if (!entry.component) continue;  // destroyed by an earlier callback
        ContactListener* listener = entry.listener;
        try {
            if (e.trigger) {
                e.begin ? listener->OnTriggerEnter2D(contact) : listener->OnTriggerExit2D(contact);
            } else {
                e.begin ? listener->OnCollisionEnter2D(contact)
                        : listener->OnCollisionExit2D(contact);
            }
        } catch (...) {
            World::ReportFailure("Contact callback");
        }
    }
}

}  // namespace engine
