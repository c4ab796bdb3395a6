/*
 * Moves objects, fades components and feeds setters over time, one step per frame from the world's
 * tween phase. Factories and Create methods fill a slot and give out an id of slot index and
 * generation, which handles look up again on each call. Update works out the elapsed time of each
 * top-level tween and passes it to AdvanceLeaf, or to AdvanceSequence, which hands each child its
 * share. A finished tween leaves through Complete, a dropped one through Release; both free the
 * slot and make its old ids stale.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Fadeable.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace {
// Parent value of a top-level tween. Zero would not do, because slot 0 is a real index.
constexpr uint32_t kNone = 0xffffffffu;

// An exception stops here, so one throwing callback does not cut short the step of the tweens
// after it.
void RunCallback(const std::function<void()>& f) {
    if (!f) return;
    try {
        f();
    } catch (...) {
        World::ReportFailure("Tween callback");
    }
}

// The id plays no part: a handle stores no world, so it acts on the current one, and configuring
// or killing does nothing when there is none.
TweenManager* ManagerOf(SlotId) {
    World* w = World::Current();
    return w ? &w->Tweens() : nullptr;
}
}  // namespace

// One entry on a sequence's timeline. AdvanceSequence tells the two sorts apart by whether child
// is null.
struct TweenManager::Item {
    float start = 0.0f;              // seconds into the sequence's timeline
    SlotId child;                    // null for a callback item
    std::function<void()> callback;  // empty for a tween item
    bool done = false;
};

// Rarely used parts of a tween, allocated only when needed so plain tweens stay small.
struct TweenManager::Extras {
    std::function<void()> onComplete;
    std::function<void(float)> setter;
    std::vector<Item> items;
    float end = 0.0f;        // sequence: end of the timeline so far
    float lastStart = 0.0f;  // sequence: start of the item appended last (for Join)
};

// One slot, recycled from tween to tween. Fades and floats keep their single number in the x of
// from and to; the one-axis moves use the matching component.
struct TweenManager::Tween {
    double startGame = 0.0;  // the world's game and real time when the tween was created
    double startReal = 0.0;
    float duration = 0.0f;
    float delay = 0.0f;
    Vec3 from;
    Vec3 to;
    ObjectRef object;          // moved/scaled object, or the owner of a float tween
    Ref<Component> component;  // faded component
    // Points into the object that component refers to, so it may be used only after component has
    // been found alive.
    Fadeable* fade = nullptr;
    std::unique_ptr<Extras> extras;
    // Must match the generation in an id for the id to resolve; 0 is kept for ids that refer to
    // nothing.
    uint32_t generation = 0;
    uint32_t parent = kNone;  // owning sequence
    TweenKind kind = TweenKind::Move;
    Ease ease = Ease::OutQuad;
    bool active = false;
    // Set once Capture has run; from then on the start value stays fixed.
    bool started = false;
    bool ignoreTimeScale = false;
    bool hasOwner = false;
};

TweenManager::TweenManager(World& world) : world_(world), clock_(world.Time()) {
    running_.reserve(1024);
    world_.tweens_ = this;
    hookId_ = world_.AddPhaseHook(FramePhase::Tweens, [this] { Update(); });
}

// The hook captures this, so it has to go before the manager does.
TweenManager::~TweenManager() {
    world_.RemovePhaseHook(hookId_);
    world_.tweens_ = nullptr;
}

// The constructor enters the new manager in world.tweens_, so later calls take the first branch.
TweenManager& TweenManager::Of(World& world) {
    if (world.tweens_ != nullptr) return *world.tweens_;
    return world.AddService<TweenManager>(world);
}

TweenManager& World::Tweens() {
    return TweenManager::Of(*this);
}

// With 256 slots to a chunk, index 300 is slot 44 of chunk 1. There is no range check: index must
// be below size_.
TweenManager::Tween& TweenManager::At(uint32_t index) {
    return chunks_[index / kChunk][index % kChunk];
}

// Returns null for a stale id. Release raises the slot's generation, so a handle to an ended tween
// cannot reach the next tween in the same slot.
TweenManager::Tween* TweenManager::Find(SlotId id) {
    if (id.generation == 0 || id.index >= size_) return nullptr;
    Tween& t = At(id.index);
    return (t.active && t.generation == id.generation) ? &t : nullptr;
}

const TweenManager::Tween* TweenManager::Find(SlotId id) const {
    return const_cast<TweenManager*>(this)->Find(id);
}

TweenManager::Extras& TweenManager::ExtrasOf(Tween& t) {
    if (!t.extras) t.extras = std::make_unique<Extras>();
    return *t.extras;
}

// Takes the slot freed last, or a new one at the end. The generation outlives the reset: a new
// slot starts at 1, goes to 2 on release and to 3 when reused, so the ids of its successive tweens
// differ. On wrapping it skips 0.
uint32_t TweenManager::Allocate() {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        if (size_ % kChunk == 0) chunks_.push_back(std::make_unique<Tween[]>(kChunk));
        index = size_++;
    }
    Tween& t = At(index);
    const uint32_t generation = t.generation + 1 == 0 ? 1 : t.generation + 1;
    std::unique_ptr<Extras> keep = std::move(t.extras);  // reuse the allocation if there was one
    t = Tween{};
    t.generation = generation;
    t.active = true;
    t.startGame = clock_.time;
    t.startReal = clock_.realTime;
    if (keep) {
        keep->onComplete = nullptr;
        keep->setter = nullptr;
        keep->items.clear();
        keep->end = keep->lastStart = 0.0f;
        t.extras = std::move(keep);
    }
    // Every tween begins as top-level; AddToSequence may take it over later.
    running_.push_back(index);
    ++activeCount_;
    return index;
}

// The target's present value is not read here but in Capture, on the first step after the delay. A
// negative duration becomes 0, which finishes on that same step.
SlotId TweenManager::CreateObjectTween(TweenKind kind, GameObject& target, Vec3 to,
                                       float duration) {
    const uint32_t i = Allocate();
    Tween& t = At(i);
    t.kind = kind;
    t.object = &target;
    t.to = to;
    t.duration = std::max(0.0f, duration);
    return {i, t.generation};
}

SlotId TweenManager::CreateFade(Component& target, Fadeable& fade, float to, float duration) {
    const uint32_t i = Allocate();
    Tween& t = At(i);
    t.kind = TweenKind::Fade;
    t.component = &target;
    t.fade = &fade;
    t.to = {to, 0, 0};
    t.duration = std::max(0.0f, duration);
    return {i, t.generation};
}

SlotId TweenManager::CreateFloat(float from, float to, float duration,
                                 std::function<void(float)> setter, GameObject* owner) {
    const uint32_t i = Allocate();
    Tween& t = At(i);
    t.kind = TweenKind::Float;
    t.from = {from, 0, 0};
    t.to = {to, 0, 0};
    t.duration = std::max(0.0f, duration);
    t.object = owner;
    // Kept apart from the reference, because a destroyed owner and no owner at all both resolve to
    // null: the first ends the tween, the second does not matter.
    t.hasOwner = owner != nullptr;
    ExtrasOf(t).setter = std::move(setter);
    return {i, t.generation};
}

SlotId TweenManager::CreateSequence() {
    const uint32_t i = Allocate();
    Tween& t = At(i);
    t.kind = TweenKind::Sequence;
    // The sequence code dereferences extras without checking, so they must exist from the start.
    ExtrasOf(t);
    return {i, t.generation};
}

// A sequence counts as alive because its children check their own targets when they are stepped.
bool TweenManager::TargetAlive(const Tween& t) const {
    switch (t.kind) {
        case TweenKind::Fade:
            return static_cast<bool>(t.component);
        case TweenKind::Float:
            return !t.hasOwner || static_cast<bool>(t.object);
        case TweenKind::Sequence:
            return true;
        default:
            return static_cast<bool>(t.object);
    }
}

// Runs just before the first Apply, so a tween later in a chain starts from where the earlier one
// left the object. A float tween keeps the from it was created with. The object may be null for
// fades and floats, which do not touch it.
void TweenManager::Capture(Tween& t, GameObject* o) {
    t.started = true;
    switch (t.kind) {
        case TweenKind::Move:
            t.from = o->Position();
            break;
        case TweenKind::LocalMove:
        case TweenKind::LocalMoveX:
        case TweenKind::LocalMoveY:
        case TweenKind::LocalMoveZ:
            t.from = o->LocalPosition();
            break;
        case TweenKind::Scale:
            t.from = o->LocalScale();
            break;
        case TweenKind::Fade:
            t.from = {t.fade->Alpha(), 0, 0};
            break;
        default:
            break;
    }
}

void TweenManager::Apply(Tween& t, GameObject* o, float e) {
    switch (t.kind) {
        case TweenKind::Move:
            o->SetPosition(Lerp(t.from, t.to, e));
            break;
        case TweenKind::LocalMove:
            o->SetLocalPosition(Lerp(t.from, t.to, e));
            break;
        // The one-axis kinds read the position again and replace one component, so an x and a y
        // tween can run on the same object without undoing each other.
        case TweenKind::LocalMoveX: {
            Vec3 p = o->LocalPosition();
            p.x = Lerp(t.from.x, t.to.x, e);
            o->SetLocalPosition(p);
            break;
        }
        case TweenKind::LocalMoveY: {
            Vec3 p = o->LocalPosition();
            p.y = Lerp(t.from.y, t.to.y, e);
            o->SetLocalPosition(p);
            break;
        }
        case TweenKind::LocalMoveZ: {
            Vec3 p = o->LocalPosition();
            p.z = Lerp(t.from.z, t.to.z, e);
            o->SetLocalPosition(p);
            break;
        }
        case TweenKind::Scale:
            o->SetLocalScale(Lerp(t.from, t.to, e));
            break;
        case TweenKind::Fade:
            t.fade->SetAlpha(Lerp(t.from.x, t.to.x, e));
            break;
        case TweenKind::Float:
            if (t.extras && t.extras->setter) {
                try {
                    t.extras->setter(Lerp(t.from.x, t.to.x, e));
                } catch (...) {
                    World::ReportFailure("Tween setter");
                }
            }
            break;
        case TweenKind::Sequence:
            break;
    }
}

bool TweenManager::AdvanceTo(uint32_t index, double local) {
    Tween& t = At(index);
    return t.kind == TweenKind::Sequence ? AdvanceSequence(index, local)
                                         : AdvanceLeaf(t, index, local);
}

// Items are visited in the order they were added, each with the time since its own start. With a
// 0.5 s tween at 0 and a 0.3 s tween at 0.5, a step to 0.6 finishes the first and puts the second
// 0.1 s in, all in one frame.
bool TweenManager::AdvanceSequence(uint32_t index, double local) {
    Tween& t = At(index);
    {
        Extras& x = *t.extras;
        bool allDone = true;
        // Index loop: a callback may append to this sequence or create other tweens.
        for (size_t k = 0; k < x.items.size(); ++k) {
            if (x.items[k].done) continue;
            const double start = x.items[k].start;
            // Goes on to the next item instead of stopping, because Insert can place a later item
            // earlier on the timeline.
            if (local < start - kTimeTolerance) {
                allDone = false;
                continue;
            }
            if (!x.items[k].child.IsNull()) {
                Tween* child = Find(x.items[k].child);
                if (!child) {  // killed, or its target died: skip silently
                    x.items[k].done = true;
                    continue;
                }
                const uint32_t ci = x.items[k].child.index;
                if (AdvanceTo(ci, local - start)) {
                    // Marked before Complete, whose callback may kill the sequence and clear its
                    // items; a write afterwards would index an empty vector.
                    x.items[k].done = true;
                    Complete(ci);
                } else {
                    allDone = false;
                }
            } else {
                // Marked first, so that the callback does not run again if it completes this very
                // sequence through Kill.
                x.items[k].done = true;
                // A copy, because the callback may append to the sequence or kill it, which would
                // destroy the stored function while it runs.
                const std::function<void()> cb = x.items[k].callback;
                RunCallback(cb);
            }
            if (!At(index).active) return false;  // the sequence was killed by a callback
        }
        // The end is tested as well as the items, so a trailing interval counts: a 0.5 s tween
        // followed by a 1 s interval completes at 1.5. An empty sequence completes on its first
        // step.
        return allDone && local >= x.end - kTimeTolerance;
    }
}

inline bool TweenManager::AdvanceLeaf(Tween& t, uint32_t index, double local) {
    // Resolve the target once per step: a dead target ends the tween silently.
    GameObject* o = nullptr;
    // Relies on the order of TweenKind: the kinds up to Scale are those that drive a GameObject.
    // KillTweensOf relies on it too.
    if (t.kind <= TweenKind::Scale || t.hasOwner) {
        o = t.object.Get();
        if (!o) {
            // Returning false after the release keeps the caller from completing the tween. In a
            // sequence, the next step finds the child gone and marks its item done.
            Release(index);
            return false;
        }
    } else if (t.kind == TweenKind::Fade && !t.component) {
        Release(index);
        return false;
    }
    const double inner = local - t.delay;
    // Still waiting out the delay: the start value is not read yet.
    if (inner < -kTimeTolerance) return false;
    if (!t.started) Capture(t, o);
    // Ends on the frame whose clock reaches its end (within the tolerance), exactly at `to`.
    const bool done = inner >= t.duration - kTimeTolerance;
    // A zero duration is already done here, so the division does not see it. With a delay of 0.2
    // and a duration of 0.5, a local time of 0.45 gives 0.25 / 0.5 = 0.5. The clamp takes up an
    // inner time just below 0 that the tolerance let through.
    const float p = done ? 1.0f : static_cast<float>(std::clamp(inner / t.duration, 0.0, 1.0));
    Apply(t, o, done ? 1.0f : Evaluate(t.ease, p));
    return done;
}

// The callback is moved out and the slot released before it runs, so it sees this tween as
// inactive and may create one that reuses the slot.
void TweenManager::Complete(uint32_t index) {
    Tween& t = At(index);
    std::function<void()> cb;
    if (t.extras) cb = std::move(t.extras->onComplete);
    Release(index);
    RunCallback(cb);
}

// Ends a tween without running callbacks. Its index stays in running_ until Update sweeps, because
// Update may be walking that list at this moment.
void TweenManager::Release(uint32_t index) {
    Tween& t = At(index);
    if (!t.active) return;
    if (t.kind == TweenKind::Sequence && t.extras) {
        for (const Item& item : t.extras->items) {
            // Unfinished children go with their sequence, nested sequences included. Those that
            // ended earlier no longer resolve and are passed over.
            if (!item.done && !item.child.IsNull() && Find(item.child)) Release(item.child.index);
        }
        t.extras->items.clear();
    }
    t.active = false;
    if (++t.generation == 0) t.generation = 1;
    t.object = nullptr;
    t.component = nullptr;
    t.fade = nullptr;
    if (t.extras) t.extras->setter = nullptr;
    if (t.parent == kNone) runningDirty_ = true;
    free_.push_back(index);
    --activeCount_;
}

void TweenManager::Kill(uint32_t index, bool complete) {
    Tween& t = At(index);
    if (!t.active) return;
    if (complete) {
        if (t.kind == TweenKind::Sequence) {
            // A time far past the timeline makes the items due, so remaining callbacks run and
            // children complete in item order. One of those callbacks may kill the sequence, hence
            // the check before Complete.
            AdvanceTo(index, 1e30);
            if (At(index).active) Complete(index);
            return;
        }
        // With a dead target, even a completing kill falls through to the plain release and its
        // callback does not run.
        if (TargetAlive(t)) {
            GameObject* o = t.object.Get();
            // A tween killed during its delay has not read its start value yet.
            if (!t.started) Capture(t, o);
            Apply(t, o, 1.0f);
            Complete(index);
            return;
        }
    }
    Release(index);
}

// Walks the slots and not running_, which lacks the children of sequences. A sequence that loses a
// child keeps its length, so the child's time passes as a gap.
size_t TweenManager::KillTweensOf(const GameObject& target, TweenChannel channel) {
    size_t killed = 0;
    for (uint32_t i = 0; i < size_; ++i) {
        const Tween& t = At(i);
        if (!t.active || t.kind > TweenKind::Scale || t.object.Id() != target.Id()) continue;
        const bool isScale = t.kind == TweenKind::Scale;
        if ((channel == TweenChannel::Position && isScale) ||
            (channel == TweenChannel::Scale && !isScale))
            continue;
        Release(i);
        ++killed;
    }
    return killed;
}

// Release runs no callbacks, so no slots are added during the walk. Children already released with
// their sequence are skipped as inactive.
void TweenManager::KillAll() {
    for (uint32_t i = 0; i < size_; ++i) {
        if (At(i).active) Release(i);
    }
    running_.clear();
}

void TweenManager::Update() {
    const size_t count = running_.size();  // tweens created by callbacks start next frame
    for (size_t k = 0; k < count; ++k) {
        const uint32_t index = running_[k];
        Tween& t = At(index);
        // The list may still hold tweens that ended or joined a sequence earlier in this frame.
        if (!t.active || t.parent != kNone) continue;
        // Time since creation read from the clock, not summed frame by frame: nothing drifts.
        const double local =
            t.ignoreTimeScale ? clock_.realTime - t.startReal : clock_.time - t.startGame;
        const bool done = t.kind == TweenKind::Sequence ? AdvanceSequence(index, local)
                                                        : AdvanceLeaf(t, index, local);
        if (done) Complete(index);
    }
    // Swept after the loop, since erasing during it would shift the positions still to be visited.
    // The remaining order is kept.
    if (runningDirty_) {
        std::erase_if(running_, [this](uint32_t i) {
            const Tween& t = At(i);
            return !t.active || t.parent != kNone;
        });
        runningDirty_ = false;
    }
}

// Does nothing for an id that does not resolve, a sequence added to itself or a tween that already
// has a parent. After a 0.5 s tween at 0, joining one with delay 0.1 and duration 0.8 moves the
// end to 0.9, where the next Append starts. The child's delay is read here, so set it before
// adding: a later change does not move the end.
void TweenManager::AddToSequence(SlotId sequence, SlotId tween, float at) {
    Tween* seq = Find(sequence);
    Tween* child = Find(tween);
    if (!seq || seq->kind != TweenKind::Sequence || !child || child == seq) return;
    if (child->parent != kNone) return;  // already placed in a sequence
    // From here the child runs on its parent's time; its own creation time and ignoreTimeScale no
    // longer count.
    child->parent = sequence.index;
    runningDirty_ = true;
    Extras& x = *seq->extras;
    const float end = at + child->delay + child->duration;
    x.items.push_back({at, tween, nullptr, false});
    x.lastStart = at;
    x.end = std::max(x.end, end);  // a joined or inserted tween may outlast the timeline
}

// --- handles --------------------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenManager* m = ManagerOf(id_)) {
        if (auto* t = m->Find(id_)) t->ease = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenManager* m = ManagerOf(id_)) {
        if (auto* t = m->Find(id_)) t->delay = std::max(0.0f, seconds);
    }
    return *this;
}

// Both start times were recorded at creation, so a switch in mid-run jumps to the time elapsed on
// the other clock.
TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (TweenManager* m = ManagerOf(id_)) {
        if (auto* t = m->Find(id_)) t->ignoreTimeScale = ignore;
    }
    return *this;
}

// Replaces a callback set earlier; the two do not add up.
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenManager* m = ManagerOf(id_)) {
        if (auto* t = m->Find(id_)) m->ExtrasOf(*t).onComplete = std::move(callback);
    }
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (TweenManager* m = ManagerOf(id_)) {
        // The manager's Kill takes a bare index, so the id must be checked first or a stale handle
        // could end a newer tween in the same slot.
        if (m->Find(id_)) m->Kill(id_.index, complete);
    }
}

bool TweenHandle::IsActive() const {
    TweenManager* m = ManagerOf(id_);
    return m && m->Find(id_) != nullptr;
}

Sequence& Sequence::Append(TweenHandle tween) {
    if (TweenManager* m = ManagerOf(id_)) {
        if (auto* s = m->Find(id_)) m->AddToSequence(id_, tween.Id(), s->extras->end);
    }
    return *this;
}

// Uses the start of the tween placed last, by Append, Join or Insert. Intervals and callbacks do
// not move it, and in an empty sequence it is 0.
Sequence& Sequence::Join(TweenHandle tween) {
    if (TweenManager* m = ManagerOf(id_)) {
        if (auto* s = m->Find(id_)) m->AddToSequence(id_, tween.Id(), s->extras->lastStart);
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, TweenHandle tween) {
    if (TweenManager* m = ManagerOf(id_)) {
        if (m->Find(id_)) m->AddToSequence(id_, tween.Id(), std::max(0.0f, atSeconds));
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenManager* m = ManagerOf(id_)) {
        if (auto* s = m->Find(id_)) s->extras->end += std::max(0.0f, seconds);
    }
    return *this;
}

// Takes no time on the timeline: after a 0.2 s tween and a 1 s interval, the callback is due at
// 1.2.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenManager* m = ManagerOf(id_)) {
        if (auto* s = m->Find(id_)) {
            s->extras->items.push_back({s->extras->end, {}, std::move(callback), false});
        }
    }
    return *this;
}

float Sequence::Duration() const {
    TweenManager* m = ManagerOf(id_);
    const auto* s = m ? m->Find(id_) : nullptr;
    return s ? s->extras->end : 0.0f;
}

// --- factories ------------------------------------------------------------------------------

namespace tween {

namespace {
TweenHandle ObjectTween(TweenKind kind, GameObject* target, Vec3 to, float duration) {
    if (!target) return {};
    return TweenHandle(target->GetWorld().Tweens().CreateObjectTween(kind, *target, to, duration));
}
}  // namespace

TweenHandle Move(GameObject* target, Vec3 to, float duration) {
    return ObjectTween(TweenKind::Move, target, to, duration);
}
TweenHandle LocalMove(GameObject* target, Vec3 to, float duration) {
    return ObjectTween(TweenKind::LocalMove, target, to, duration);
}
TweenHandle LocalMoveX(GameObject* target, float to, float duration) {
    // The zeros are unused, as Apply reads just the axis that the kind names.
    return ObjectTween(TweenKind::LocalMoveX, target, {to, 0, 0}, duration);
}
TweenHandle LocalMoveY(GameObject* target, float to, float duration) {
    return ObjectTween(TweenKind::LocalMoveY, target, {0, to, 0}, duration);
}
TweenHandle LocalMoveZ(GameObject* target, float to, float duration) {
    return ObjectTween(TweenKind::LocalMoveZ, target, {0, 0, to}, duration);
}
TweenHandle Scale(GameObject* target, Vec3 to, float duration) {
    return ObjectTween(TweenKind::Scale, target, to, duration);
}
TweenHandle Scale(GameObject* target, float to, float duration) {
    return ObjectTween(TweenKind::Scale, target, {to, to, to}, duration);
}

// A null target is passed over silently, while a component without alpha is logged; both give an
// empty handle.
TweenHandle Fade(Component* target, float toAlpha, float duration) {
    if (!target) return {};
    auto* fade = dynamic_cast<Fadeable*>(target);
    if (!fade) {
        Log::Error("Fade tween on component " + target->Type().name + ", which has no alpha");
        return {};
    }
    return TweenHandle(target->GetWorld().Tweens().CreateFade(*target, *fade, toAlpha, duration));
}

TweenHandle Float(float from, float to, float duration, std::function<void(float)> setter,
                  GameObject* owner) {
    // An owner decides the world; without one, the tween goes to the current world, and if there
    // is none the setter is dropped.
    World* w = owner ? &owner->GetWorld() : World::Current();
    if (!w) return {};
    return TweenHandle(w->Tweens().CreateFloat(from, to, duration, std::move(setter), owner));
}

Sequence NewSequence() {
    World* w = World::Current();
    if (!w) return {};
    return Sequence(w->Tweens().CreateSequence());
}

size_t KillTweensOf(GameObject* target, TweenChannel channel) {
    if (!target) return 0;
    return target->GetWorld().Tweens().KillTweensOf(*target, channel);
}

}  // namespace tween
}  // namespace engine
