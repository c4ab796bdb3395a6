#pragma once
// Tweens: values driven from a start to an end over a duration with an ease. Factories in
// engine/tween/Tween.h create them; TweenHandle configures and controls them.
//
// Time: a tween's clock starts when it is created (the world's game time, or real time when it
// ignores the time scale) and is read from the world's clock in each tween phase, so a tween of
// d seconds ends in the tween phase of the first frame whose clock has reached its creation time
// plus its delay plus d (within kTimeTolerance): a 1 s tween created before a frame at 60 fps ends
// on the 60th frame, and one created during a frame's Update ends 60 frames later.
//
// Rules: a tween reads its start value when it starts (after its delay); the default ease is
// OutQuad; a tween whose target object or component is destroyed ends silently (no completion
// callback); Kill() ends without completing unless asked to; a completed tween calls its
// completion callback once. Sequences place tweens on one timeline (Append at the end, Join with
// the previous, intervals and callbacks), so leftover time flows from one item into the next and
// chains don't drift with the frame rate. Storage is chunked so references stay valid while
// callbacks create tweens, and finished slots are recycled: no allocation in a steady state.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"

namespace engine {

class Fadeable;
class GameObject;

enum class TweenKind : uint8_t {
    Move,        // world position
    LocalMove,   // local position
    LocalMoveX,  // one axis of the local position
    LocalMoveY,
    LocalMoveZ,
    Scale,  // local scale
    Fade,   // alpha of a Fadeable component
    Float,  // a value handed to a setter
    Sequence,
};

// The tweens of an object that TweenManager::KillTweensOf ends.
enum class TweenChannel : uint8_t {
    All,       // moves and scale
    Position,  // Move and the LocalMove kinds
    Scale,
};

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(SlotId id) : id_(id) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // Driven by real time instead of game time (keeps running under time scale 0).
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    TweenHandle& OnComplete(std::function<void()> callback);
    // Ends the tween; with complete=true it jumps to its end and calls its completion callback.
    void Kill(bool complete = false);
    bool IsActive() const;
    SlotId Id() const { return id_; }
    bool operator==(const TweenHandle&) const = default;

protected:
    SlotId id_;
};

class Sequence : public TweenHandle {
public:
    Sequence() = default;
    explicit Sequence(SlotId id) : TweenHandle(id) {}
    Sequence& Append(TweenHandle tween);
    Sequence& Join(TweenHandle tween);  // starts with the item appended last
    Sequence& Insert(float atSeconds, TweenHandle tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    float Duration() const;
};

// A service of the world (World::Tweens() creates it on first use); it advances in the world's
// tween phase.
class TweenManager : public WorldService {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    static TweenManager& Of(World& world);
    void OnWorldTeardown() override { KillAll(); }
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    SlotId CreateObjectTween(TweenKind kind, GameObject& target, Vec3 to, float duration);
    SlotId CreateFade(Component& target, Fadeable& fade, float to, float duration);
    SlotId CreateFloat(float from, float to, float duration, std::function<void(float)> setter,
                       GameObject* owner);
    SlotId CreateSequence();

    // Ends, without completing, the tweens of `channel` that drive `target`, on their own or
    // inside a sequence (which goes on without them); returns how many. Fades and float tweens
    // are not the object's own and are left alone. A walk over every tween slot: meant for
    // occasional calls (a collected sun stopping its settle move), not for every frame.
    size_t KillTweensOf(const GameObject& target, TweenChannel channel = TweenChannel::All);

    // The tween phase of one frame: advances every running tween to the clock's present.
    void Update();
    void KillAll();
    size_t ActiveCount() const { return activeCount_; }

private:
    friend class TweenHandle;
    friend class Sequence;
    struct Tween;
    struct Extras;
    struct Item;

    Tween* Find(SlotId id);
    const Tween* Find(SlotId id) const;
    uint32_t Allocate();
    Tween& At(uint32_t index);
    Extras& ExtrasOf(Tween& t);
    bool TargetAlive(const Tween& t) const;
    void Capture(Tween& t, GameObject* target);
    void Apply(Tween& t, GameObject* target, float eased);
    // Advances a tween to `local` seconds past its start; returns true once it has completed.
    bool AdvanceTo(uint32_t index, double local);
    bool AdvanceSequence(uint32_t index, double local);
    bool AdvanceLeaf(Tween& t, uint32_t index, double local);
    void Complete(uint32_t index);
    void Release(uint32_t index);
    void Kill(uint32_t index, bool complete);
    void AddToSequence(SlotId sequence, SlotId tween, float at);

    World& world_;
    const FrameTime& clock_;  // the world's
    int hookId_ = 0;
    static constexpr uint32_t kChunk = 256;
    std::vector<std::unique_ptr<Tween[]>> chunks_;
    uint32_t size_ = 0;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> running_;  // top-level tweens in creation order
    size_t activeCount_ = 0;
    bool runningDirty_ = false;
};

}  // namespace engine
