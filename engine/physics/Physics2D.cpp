#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
    const uint32_t id = broadPhase_.CreateProxy(collider.WorldBounds());
    if (id >= owners_.size()) owners_.resize(id + 1, nullptr);
    owners_[id] = &collider;
    if (id >= touching_.size()) touching_.resize(id + 1);
    touching_[id].clear();
    collider.proxy_ = id;
}

void Physics2D::Link(uint32_t a, uint32_t b) {
    touching_[a].push_back(b);
    touching_[b].push_back(a);
}

void Physics2D::Unlink(uint32_t a, uint32_t b) {
    auto drop = [](std::vector<uint32_t>& list, uint32_t v) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == v) {
                list[i] = list.back();
                list.pop_back();
                return;
            }
        }
    };
    drop(touching_[a], b);
    drop(touching_[b], a);
}

void Physics2D::Remove(BoxCollider2D& collider) {
    if (!collider.InPhysics()) return;
    const uint32_t id = collider.proxy_;
    // End its contacts now, while both objects can still be read; the records are dropped at the
    // next merge (erasing from the sorted list one by one would cost a shift each).
    std::vector<uint32_t>& touching = touching_[id];
    while (!touching.empty()) {
        const uint32_t other = touching.back();
        Unlink(id, other);
        if (Contact* c = FindContact(Key(std::min(id, other), std::max(id, other)))) {
            QueueEnd(*c);
            c->dead = true;
            ++deadContacts_;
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

Physics2D::Contact* Physics2D::FindContact(uint64_t key) {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                               [](const Contact& c, uint64_t k) { return c.key < k; });
    return it != contacts_.end() && it->key == key && !it->dead ? &*it : nullptr;
}

void Physics2D::QueueEnd(const Contact& contact) {
    if (contact.announced == 0) return;  // nobody heard the begin: nothing to end
    Event& e = events_.emplace_back();
    e.key = contact.key;
    e.begin = false;
    e.trigger = contact.trigger;
    e.announced = contact.announced;
    const Ref<BoxCollider2D> refs[2] = {contact.a, contact.b};
    for (int s = 0; s < 2; ++s) {
        e.side[s].collider = refs[s];
        if (BoxCollider2D* c = refs[s].Get()) {
            e.side[s].object = &c->Object();
            e.side[s].tag = c->Object().Tag();
        }
    }
}

void Physics2D::Step() {
    if (dispatching_) {
        Log::Error("Physics2D::Step called from a contact callback: ignored");
        return;
    }
    for (uint32_t id = 0; id < owners_.size(); ++id) {
        if (owners_[id]) broadPhase_.SetBox(id, owners_[id]->WorldBounds());
    }
    broadPhase_.FindPairs(pairs_);

    // Overlaps that continue a contact of the last step mark it seen; the others are new. Only
    // the new ones need sorting (few, as objects move little per step) before the merge.
    candidates_.clear();
    for (const auto& [lo, hi] : pairs_) {
        const BoxCollider2D* a = owners_[lo];
        const BoxCollider2D* b = owners_[hi];
        if (&a->Object() == &b->Object()) continue;
        const uint64_t key = Key(lo, hi);
        const bool trigger = a->isTrigger || b->isTrigger;
        Contact* c = FindContact(key);
        if (c && c->trigger == trigger) {
            c->seen = true;
        } else {  // new, or a collider became or stopped being a trigger: a new kind of contact
            candidates_.push_back({key, trigger});
        }
    }
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Candidate& x, const Candidate& y) { return x.key < y.key; });

    // Merge: unseen contacts end (queued in key order), seen ones carry on, new ones are inserted
    // in key order and begin after all ends.
    nextContacts_.clear();
    size_t beginCount = 0;
    size_t q = 0;
    auto insertNewBelow = [&](uint64_t limit) {
        for (; q < candidates_.size() && candidates_[q].key < limit; ++q) {
            const uint32_t lo = LowerOf(candidates_[q].key), hi = HigherOf(candidates_[q].key);
            Link(lo, hi);
            nextContacts_.push_back({candidates_[q].key, owners_[lo], owners_[hi],
                                     candidates_[q].trigger, false, false, 0});
            ++beginCount;
        }
    };
    for (Contact& c : contacts_) {
        if (c.dead) continue;  // already ended by a removal
        if (!c.seen) {
            QueueEnd(c);
            Unlink(LowerOf(c.key), HigherOf(c.key));
            continue;
        }
        insertNewBelow(c.key);
        c.seen = false;
        nextContacts_.push_back(c);
    }
    insertNewBelow(~uint64_t{0});  // proxy ids stay far below 2^32 - 1: no key is all ones
    contacts_.swap(nextContacts_);
    deadContacts_ = 0;
    if (beginCount > 0) {
        for (const Contact& c : contacts_) {
            if (c.announced != 0) continue;  // only new contacts have no listener yet
            Event& e = events_.emplace_back();
            e.key = c.key;
            e.begin = true;
            e.trigger = c.trigger;
            e.announced = 0;
            const Ref<BoxCollider2D> refs[2] = {c.a, c.b};
            for (int s = 0; s < 2; ++s) {
                e.side[s].collider = refs[s];
                e.side[s].object = &refs[s]->Object();
                e.side[s].tag.clear();
            }
        }
    }
    Dispatch();
}

void Physics2D::Dispatch() {
    dispatching_ = true;
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];  // a copy: callbacks may queue more events
        if (e.begin) {
            for (int s = 0; s < 2; ++s) {
                Contact* c = FindContact(e.key);
                if (c == nullptr || c->trigger != e.trigger) break;  // ended by a callback
                c->announced |= static_cast<uint8_t>(1u << s);
                Deliver(e, s);
            }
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
        if (auto* l = dynamic_cast<ContactListener*>(c.get())) listeners_.push_back({c.get(), l});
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
        } catch (const std::exception& ex) {
            Log::Error(std::string("Contact callback failed: ") + ex.what());
        } catch (...) {
            Log::Error("Contact callback failed with a non-standard exception");
        }
    }
}

}  // namespace engine
