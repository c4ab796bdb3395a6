/*
 * Drives one object's animation from a shared controller: each Advance moves play time forward,
 * fires the events passed on the way, takes the transitions whose conditions hold and then writes
 * the pose. Calls that need the controller go through EnsureLoaded, which reads it again when the
 * setting changes and resets the play state. Event methods are game code that may destroy, disable
 * or redirect the animator, so the steps that follow them check whether they may go on. For each
 * animated property a binding keeps the base value apart from the last one written, so offsets do
 * not pile up from frame to frame.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMaxTransitionsPerFrame = 8;  // a cycle of instant transitions cannot hang a frame
constexpr int kMaxLoopsPerFrame = 64;       // events of a tiny looping clip in a long frame

// The sprite frame shown `time` seconds into frames played at `fps`, of `count`: computed in double
// and clamped before the conversion, so a frame rate from a file (up to 3e38) or a state longer
// than its frames can never overflow the int.
int FrameAt(float time, float fps, int count) {
    // At 10 frames a second, 0.25 s gives 2.5 and so frame 2; with 4 sprites, 0.75 s gives 7 and
    // is held at frame 3.
    const double frame = std::floor(static_cast<double>(time) * static_cast<double>(fps));
    if (!(frame > 0.0)) return 0;  // not a number included
    if (frame >= static_cast<double>(count - 1)) return count - 1;
    return static_cast<int>(frame);
}

void Identity(AnimatedProperty p, float out[4]) {
    // These are the values that leave a base unchanged: base × 1 or base + 0. The choice must
    // agree with how ApplyBinding combines base and value.
    const bool multiplies = p == AnimatedProperty::Scale || p == AnimatedProperty::Color;
    std::fill(out, out + 4, multiplies ? 1.0f : 0.0f);
}

}  // namespace

void RegisterAnimationTypes() {
    // The static's initializer runs once however often this is called, which is what makes the
    // registration idempotent.
    static const bool registered = [] {
        auto registration = RegisterComponent<Animator>("Animator");
        // The controller field remembers which bundle's file named it.
        FieldInfo controller =
            MakeField<Component, Animator, std::string>("controller", &Animator::controller);
        // The bundle is known only while the file is being read, so it is stored along with the
        // name; EnsureLoaded needs both to find the controller.
        controller.read = [](Component& c, std::string_view text, FieldReadContext& ctx) {
            auto& a = static_cast<Animator&>(c);
            a.controller.assign(text);
            a.controllerBundle.assign(ctx.CurrentBundle());
            return true;
        };
        registration.Type().fields.push_back(std::move(controller));
        registration.Field("speed", &Animator::speed);
        return true;
    }();
    (void)registered;
}

// Restart drops parameters set before this point but leaves bindings_ alone. The base values
// therefore survive switching off and on, and the last written pose is not mistaken for a new
// base.
void Animator::OnEnable() {
    AnimatorSystem::Of(GetWorld()).Add(*this);
    Restart();
}

// The world may have no animator system at this point; then there is no list to leave.
void Animator::OnDisable() {
    if (auto* system = GetWorld().GetService<AnimatorSystem>()) system->Remove(*this);
}

// The full message is the key, and the list is kept across restarts and controller changes, so a
// problem met every frame gives one log line per animator.
void Animator::WarnOnce(const std::string& message) {
    if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
    warned_.push_back(message);
    Log::Warning("Animator on '" + Object().Name() + "': " + message);
}

bool Animator::EnsureLoaded() {
    // Compares against "controller\nbundle" without building that string each frame. The size test
    // comes first because compare throws when its start lies past the end. Even two empty settings
    // expect a size of 1, so the initial empty loadedFrom_ does not match and the first call goes
    // on to load.
    const bool same =
        loadedFrom_.size() == controller.size() + 1 + controllerBundle.size() &&
        loadedFrom_.compare(0, controller.size(), controller) == 0 &&
        loadedFrom_.compare(controller.size() + 1, std::string::npos, controllerBundle) == 0;
    if (same && loaded_) return true;
    // A failed load is remembered too, so a missing file is not read again every frame; changing
    // either string allows a new attempt.
    if (same && loadFailed_) return false;
    loadedFrom_ = controller + '\n' + controllerBundle;
    loaded_ = controller.empty()
                  ? nullptr
                  : AnimatorSystem::Of(GetWorld()).Controller(controller, controllerBundle);
    loadFailed_ = loaded_ == nullptr;
    if (loadFailed_) {
        if (controller.empty()) WarnOnce("no controller set");
        return false;
    }
    // Bindings are addressed by index in the controller's list, so the old ones mean nothing for a
    // new controller and are replaced with unresolved ones.
    bindings_.assign(loaded_->Bindings().size(), Binding{});
    Restart();
    return true;
}

void Animator::Restart() {
    // With no state, the next Advance enters the default one. Enter is not called here, so events
    // at time 0 wait for that Advance.
    state_ = -1;
    time_ = 0.0f;
    loops_ = 0;
    entering_ = false;
    if (!loaded_) return;
    params_.clear();
    // params_ runs parallel to Parameters(), so an index from FindParameter fits both. A trigger
    // starts unset even if its declaration has a true default.
    for (const AnimatorParameter& p : loaded_->Parameters()) {
        params_.push_back(p.kind == AnimatorParameter::Kind::Bool && p.defaultValue ? 1 : 0);
    }
}

const AnimatorController* Animator::Controller() {
    return EnsureLoaded() ? loaded_.get() : nullptr;
}

// The pointer leads into the loaded controller and is good only as long as something holds that
// controller.
const AnimatorState* Animator::State() const {
    return loaded_ && state_ >= 0 ? &loaded_->States()[state_] : nullptr;
}

// The view points at the name inside the controller; copy it if it must outlive a controller
// change.
std::string_view Animator::CurrentState() const {
    const AnimatorState* s = State();
    return s ? std::string_view(s->name) : std::string_view();
}

// A state without length counts as finished, so an exitTime of up to 1 is met at once. With a
// length of 0.5, two loops done and 0.25 s into the third, the result is 2.5.
float Animator::NormalizedTime() const {
    const AnimatorState* s = State();
    if (!s) return 0.0f;
    if (s->length <= 0.0f) return 1.0f;
    return (static_cast<float>(loops_) * s->length + time_) / s->length;
}

// Loads the controller if needed, so parameters can be set before the first Advance. Any index
// returned is valid for params_; -1 means no controller, an unknown name or a parameter of the
// other kind.
int Animator::Parameter(std::string_view name, bool wantTrigger) {
    if (!EnsureLoaded()) return -1;
    const int i = loaded_->FindParameter(name);
    const auto want =
        wantTrigger ? AnimatorParameter::Kind::Trigger : AnimatorParameter::Kind::Bool;
    if (i < 0 || loaded_->Parameters()[i].kind != want) {
        WarnOnce(std::string(wantTrigger ? "no trigger '" : "no bool '") + std::string(name) +
                 "' in " + loaded_->Name());
        return -1;
    }
    return i;
}

void Animator::SetTrigger(std::string_view name) {
    if (const int i = Parameter(name, true); i >= 0) params_[i] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, true); i >= 0) params_[i] = 0;
}
bool Animator::IsTriggerSet(std::string_view name) {
    const int i = Parameter(name, true);
    return i >= 0 && params_[i] != 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(name, false); i >= 0) params_[i] = value ? 1 : 0;
}
bool Animator::GetBool(std::string_view name) {
    const int i = Parameter(name, false);
    return i >= 0 && params_[i] != 0;
}

// Only switches the state: its events at time 0 fire in the next Advance. Playing the current
// state again starts it over.
void Animator::Play(std::string_view state) {
    if (!EnsureLoaded()) return;
    const int s = loaded_->FindState(state);
    if (s < 0) {
        WarnOnce("no state '" + std::string(state) + "' in " + loaded_->Name());
        return;
    }
    Enter(s);
}

// The epoch grows even when the same state is entered again, so a caller that is still firing
// events can tell that its time range is out of date.
void Animator::Enter(int state) {
    state_ = state;
    time_ = 0.0f;
    loops_ = 0;
    entering_ = true;
    ++epoch_;
}

// Fires the events between `from` and `to`, each end counted only if its flag says so. Consecutive
// ranges share an end point, and the flags keep an event lying exactly there from firing twice.
void Animator::FireEvents(float from, float to, bool includeFrom, bool includeTo) {
    const AnimatorState* s = State();
    if (!s || s->events.empty()) return;
    // Tells after each call whether the animator still exists; its members may be read only after
    // this test.
    const Ref<Animator> self(this);
    const uint32_t epoch = epoch_;
    const std::shared_ptr<const AnimatorController> keep = loaded_;  // events may swap it
    for (const AnimationEventKey& e : s->events) {
        const bool afterFrom = e.time > from || (includeFrom && e.time == from);
        const bool beforeTo = e.time < to || (includeTo && e.time == to);
        if (!afterFrom) continue;
        // Events are sorted by time when the controller is read, so none after this one can be in
        // range.
        if (!beforeTo) break;
        const AnimationEvent event{e.method, e.time, e.intParameter, e.floatParameter,
                                   e.stringParameter};
        if (InvokeAnimationEvent(Object(), event) == 0) {
            AnimatorSystem::Of(GetWorld()).ReportNoReceiver(*keep, e.method);
        }
        // The method may have destroyed or switched off this animator, or changed its state.
        if (!self || !IsActiveAndEnabled() || epoch_ != epoch || loaded_ != keep) return;
    }
}

// Moves within the current state only; transitions are left to Advance. An event that enters
// another state ends the work here, because the rest of the range belongs to the state that was
// left.
void Animator::PlayTime(float seconds) {
    const AnimatorState* s = State();
    if (!s) return;
    const uint32_t epoch = epoch_;
    const Ref<Animator> self(this);
    auto stillHere = [&] { return self && IsActiveAndEnabled() && epoch_ == epoch; };
    const float length = s->length;
    float from = time_;
    bool includeFrom = entering_;
    // Cleared before any event fires: an event that calls Play sets it again for the new state,
    // and clearing it later would lose that state's events at time 0.
    entering_ = false;
    if (length <= 0.0f) {  // an instant state: its events at 0 happen on entry
        if (includeFrom) FireEvents(0.0f, 0.0f, true, true);
        return;
    }
    // Time stops at the end. With length 1, going from 0.75 by 0.5 gives 1 and fires an event at
    // 1; the next frame covers 1 to 1 without its start, so it does not fire again.
    if (!s->loop) {
        const float to = std::min(from + seconds, length);
        time_ = to;
        FireEvents(from, to, includeFrom, true);
        return;
    }
    float to = from + seconds;
    int loops = 0;
    // Each turn finishes one pass, with its end left out and the next pass's start included. With
    // length 0.5, going from 0.25 by 1.0 makes `to` 1.25, then 0.75, then 0.25: two loops, then
    // the events from 0 to 0.25.
    while (to >= length) {
        // Beyond the limit the remaining whole passes are dropped along with their events, and
        // only the position within the clip is kept.
        if (++loops > kMaxLoopsPerFrame) {
            to = std::fmod(to, length);
            break;
        }
        FireEvents(from, length, includeFrom, false);
        // If an event entered another state, time_ and loops_ already belong to that state and
        // must not be overwritten.
        if (!stillHere()) return;
        to -= length;
        from = 0.0f;
        includeFrom = true;
        ++loops_;
    }
    // Set before the last events fire, so their methods read the new play time.
    time_ = to;
    FireEvents(from, to, includeFrom, true);
}

// The first match in list order wins, and all conditions a transition names must hold together.
// Parse puts the "*" transitions first, so they go before those of the current state.
int Animator::FindTransition() const {
    const auto& transitions = loaded_->Transitions();
    const float normalized = NormalizedTime();
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        // A transition from any state is skipped while its target is already playing, or it could
        // restart that state over and over; one that names its own state as source may re-enter
        // it.
        if (t.from >= 0 ? t.from != state_ : t.to == state_) continue;
        if (t.trigger >= 0 && !params_[t.trigger]) continue;
        if (t.boolParam >= 0 && (params_[t.boolParam] != 0) != t.boolValue) continue;
        if (t.exitTime >= 0.0f && normalized < t.exitTime) continue;
        return static_cast<int>(i);
    }
    return -1;
}

// Order matters: time and events come first, so that triggers they set can cause a transition in
// this same frame, and the pose comes last, so it shows the state finally reached.
void Animator::Advance(float seconds) {
    if (!EnsureLoaded()) return;
    const Ref<Animator> self(this);
    auto stillHere = [&] { return self && IsActiveAndEnabled() && loaded_; };
    if (state_ < 0) Enter(loaded_->DefaultState());
    const AnimatorState* s = State();
    // A zero, negative or non-finite speed holds the clip. Events due on entry and transitions are
    // still handled, since both also work with no time passing.
    const float rate = std::isfinite(speed) && speed > 0.0f ? speed * s->speed : 0.0f;
    // Two large speeds may multiply to infinity: that holds the clip rather than making its time
    // not a number.
    const float played = seconds * rate;
    PlayTime(std::isfinite(played) ? played : 0.0f);
    if (!stillHere()) return;
    // Several hops let instant states pass within one frame. When the limit is reached, the pose
    // of the current state is shown and the chain goes on next frame.
    for (int hop = 0; hop < kMaxTransitionsPerFrame; ++hop) {
        const int t = FindTransition();
        if (t < 0) break;
        const AnimatorTransition& transition = loaded_->Transitions()[t];
        // Only the trigger of the transition taken is used up, and before the next search, so one
        // SetTrigger cannot drive two hops. Other triggers stay set.
        if (transition.trigger >= 0) params_[transition.trigger] = 0;
        Enter(transition.to);
        PlayTime(0.0f);  // the new state's events at time 0
        if (!stillHere()) return;
    }
    ApplyPose();
}

// Goes through all bindings of the controller, not just the tracks of this state, so that a
// property moved by an earlier state returns to its base.
void Animator::ApplyPose() {
    const AnimatorState* s = State();
    if (!s) return;
    const auto& defs = loaded_->Bindings();
    // Which bindings this state drives, and with what.
    float value[4];
    for (size_t b = 0; b < defs.size(); ++b) {
        bool animated = false;
        if (defs[b].property == AnimatedProperty::Sprite) {
            animated = s->frames && s->frames->binding == static_cast<int>(b);
            // `value` is not filled in for sprites; ApplyBinding returns before reading it.
            ApplyBinding(b, value, animated);
            continue;
        }
        Identity(defs[b].property, value);
        if (const int t = s->trackOfBinding[b]; t >= 0) {
            s->tracks[static_cast<size_t>(t)].Sample(time_, value);
            animated = true;
        }
        ApplyBinding(b, value, animated);
    }
}

// Finds the target, works out the base and writes base and value combined. Properties are handled
// one by one, so a missing child or renderer costs only its own binding.
void Animator::ApplyBinding(size_t index, const float value[4], bool animated) {
    const AnimationBinding& def = loaded_->Bindings()[index];
    Binding& b = bindings_[index];
    GameObject* target = b.target.Get();
    if (!target) {
        // The child is looked up once per loaded controller, whether it was found or not.
        if (b.resolved) return;  // the child went away: nothing left to animate
        b.resolved = true;
        target = def.path.empty() ? &Object() : Object().FindChild(def.path);
        if (!target) {
            WarnOnce("no child '" + def.path + "' to animate");
            return;
        }
        b.target = target;
    }
    const bool needsRenderer =
        def.property == AnimatedProperty::Color || def.property == AnimatedProperty::Sprite;
    SpriteRenderer* renderer = nullptr;
    if (needsRenderer) {
        renderer = b.renderer.Get();
        if (!renderer) {
            // Unlike the child, a missing renderer is looked for again each frame, so one added
            // later is picked up.
            renderer = target->GetComponent<SpriteRenderer>();
            if (!renderer) {
                if (animated) WarnOnce("no SpriteRenderer on '" + target->Name() + "' to animate");
                return;
            }
            b.renderer = renderer;
        }
    }

    if (def.property == AnimatedProperty::Sprite) {
        if (!animated) return;  // a state without frames keeps the last one shown
        const AnimationFrames& frames = *State()->frames;
        const auto count = static_cast<int>(frames.sprites.size());
        // The index is in range because a frames list without sprites is rejected when the
        // controller is read.
        const int i = FrameAt(time_, frames.fps, count);
        if (!(renderer->sprite == frames.sprites[i])) renderer->sprite = frames.sprites[i];
        return;
    }

    // Read what the property holds now; a value other than our last write is a new base.
    float now[4] = {0, 0, 0, 0};
    switch (def.property) {
        case AnimatedProperty::Position: {
            const Vec3 p = target->LocalPosition();
            now[0] = p.x, now[1] = p.y, now[2] = p.z;
            break;
        }
        case AnimatedProperty::Rotation:
            now[0] = target->LocalRotation();
            break;
        case AnimatedProperty::Scale: {
            const Vec3 p = target->LocalScale();
            now[0] = p.x, now[1] = p.y, now[2] = p.z;
            break;
        }
        case AnimatedProperty::Color: {
            const Color c = renderer->color;
            now[0] = c.r, now[1] = c.g, now[2] = c.b, now[3] = c.a;
            break;
        }
        case AnimatedProperty::Sprite:
            break;
    }
    // With base 2 and offset 0.5 the write is 2.5. Reading 2.5 next frame keeps base 2, so offset
    // 0.75 gives 2.75 and not 3.25. If game code has set 5 meanwhile, the base becomes 5 and the
    // result 5.75.
    if (!b.written || !std::equal(now, now + 4, b.lastWrite)) std::copy(now, now + 4, b.base);
    // Once written, a property that this state does not drive still goes on, and the neutral value
    // puts its base back.
    if (!animated && !b.written) return;  // never touched: leave it alone

    float out[4];
    const bool multiplies =
        def.property == AnimatedProperty::Scale || def.property == AnimatedProperty::Color;
    for (int i = 0; i < 4; ++i)
        out[i] = multiplies ? b.base[i] * value[i] : b.base[i] + value[i];
    // Unused slots must be 0 as they are in `now`; a stray number there would make the next
    // comparison fail and turn the animated value into the base.
    if (def.property == AnimatedProperty::Rotation) out[1] = out[2] = out[3] = 0.0f;
    if (def.property != AnimatedProperty::Color) out[3] = 0.0f;
    switch (def.property) {
        case AnimatedProperty::Position:
            target->SetLocalPosition({out[0], out[1], out[2]});
            break;
        case AnimatedProperty::Rotation:
            target->SetLocalRotation(out[0]);
            break;
        case AnimatedProperty::Scale:
            target->SetLocalScale({out[0], out[1], out[2]});
            break;
        case AnimatedProperty::Color:
            renderer->color = {out[0], out[1], out[2], out[3]};
            break;
        case AnimatedProperty::Sprite:
            break;
    }
    std::copy(out, out + 4, b.lastWrite);
    b.written = true;
}

}  // namespace engine
