#pragma once
// The 2D physics world of a World: its box colliders, their contacts and the gravity setting.
//
// Once per physics step (the world's Physics phase, before FixedUpdate) it finds the overlapping
// collider pairs (sort-and-sweep broad phase, then the exact box test), compares them with the
// last step's contacts and delivers the changes to ContactListener components on both objects:
// first the ends (including those caused since the last step by colliders that were disabled,
// deactivated or destroyed), then the begins, each list in a stable order (by collider).
//
// A begin goes to both sides, one after the other, whatever the first side's handlers do. Changes
// made by a callback take effect at once but are never reported from inside it: a collider
// switched off in a callback ends its contacts, and that end comes after the current event, in
// the same step (so a bullet that switches itself off in its begin still reaches the zombie's
// begin, and both then hear the end). A contact whose begin had not gone out yet when a callback
// ended it is dropped without a begin or an end. So each component hears one begin and one end
// per contact, or neither. Two colliders on the same object never contact each other.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/ContactTable.h"
#include "engine/physics/TouchList.h"

namespace engine {

class BoxCollider2D;
class ContactListener;
struct Contact2D;

// Registers the physics component types for scene and template files ("BoxCollider2D").
// Idempotent; RegisterEngineTypes (engine/app/EngineTypes.h) and Physics2D::Of call it.
void RegisterPhysicsTypes();

class Physics2D : public WorldService {
public:
    static constexpr float kDefaultGravity = 9.81f;  // metres (world units) per second squared

    explicit Physics2D(World& world);
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // The world's physics (created on first use).
    static Physics2D& Of(World& world);

    // Gravity in world units per second squared; (0, -9.81) unless set.
    Vec2 Gravity() const { return gravity_; }
    void SetGravity(Vec2 gravity) { gravity_ = gravity; }

    // Colliders in the physics world whose box contains the world point (triggers included),
    // appended to `out` in no particular order.
    void OverlapPoint(Vec2 world, std::vector<BoxCollider2D*>& out) const;
    size_t ColliderCount() const { return broadPhase_.ProxyCount(); }
    size_t ContactCount() const { return contacts_.Size(); }

    // One contact step; the Physics phase hook calls it (public for benchmarks and tools).
    void Step();

private:
    friend class BoxCollider2D;
    void Add(BoxCollider2D& collider);
    void Remove(BoxCollider2D& collider);

    using Contact = ContactTable::Contact;
    struct Side {
        Ref<BoxCollider2D> collider;
        ObjectRef object;
        std::string tag;  // taken when an end is queued (the object may be gone when it is sent)
    };
    struct Event {
        uint64_t key;
        bool begin;
        bool trigger;
        uint8_t announced;  // ends: which sides heard the begin
        Side side[2];
    };
    struct Candidate {
        uint64_t key;
        bool trigger;
    };

    void QueueEnd(const Contact& contact);
    void Link(uint32_t a, uint32_t b);
    void Unlink(uint32_t a, uint32_t b);
    void Dispatch();
    void Deliver(const Event& e, int side);

    World& world_;
    int hookId_ = 0;
    Vec2 gravity_{0.0f, -kDefaultGravity};
    BroadPhase broadPhase_;
    std::vector<BoxCollider2D*> owners_;      // by proxy id; nullptr for free ids
    std::vector<const GameObject*> objects_;  // by proxy id: the events' objects, kept dense
    std::vector<TouchList> touching_;         // by proxy id
    TouchBlocks touchBlocks_;                 // the lists' ids past their inline ones
    ContactTable contacts_;
    uint32_t stamp_ = 0;            // counts steps: a contact whose `seen` lags has ended
    std::vector<Candidate> fresh_;  // scratch: overlaps that begin a contact this step
    std::vector<uint64_t> ended_;   // scratch: contacts that end this step
    std::vector<Event> events_;
    struct Listener {
        Ref<Component> component;
        ContactListener* listener;  // valid while `component` resolves
    };
    std::vector<Listener> listeners_;
    bool dispatching_ = false;
};

}  // namespace engine
