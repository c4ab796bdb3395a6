#pragma once
// Plays an animator controller (AnimatorController.h) on its object: the current state's sprite
// frames and keyed tracks, its events, and the transitions that parameters and play time allow.
// Runs in the world's Animation phase (after routines and tweens, before LateUpdate), advancing
// by the frame's game time × `speed` × the state's speed; a time scale or speed of 0 holds it.
//
// Tracks apply on top of what the object had: a position track adds an offset to the local
// position, rotation adds degrees, scale and colour multiply. When game code or a tween moves the
// object (or tints its sprite) between frames, that new value becomes the base the track applies
// to, so animation and code that drive the same object do not fight.
//
// Enabling the animator starts it afresh: the default state at its beginning, parameters at their
// defaults. A trigger stays set until a transition consumes it (or ResetTrigger). Unknown
// parameter or state names are logged once per animator and ignored.
//
// In files: <component type="Animator" controller="anim/pea.anim.xml" speed="1"/>.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

class AnimatorController;
struct AnimatorState;

// Registers the animation component types for scene and template files ("Animator").
// Idempotent; RegisterEngineTypes (engine/app/EngineTypes.h) and AnimatorSystem::Of call it.
void RegisterAnimationTypes();

class Animator : public Component {
public:
    Animator() = default;
    // Copies the settings; the copy starts afresh like a newly enabled animator.
    Animator(const Animator& other)
        : Component(other),
          controller(other.controller),
          controllerBundle(other.controllerBundle),
          speed(other.speed) {}

    std::string controller;  // controller file in the data folder ("anim/pea.anim.xml")
    // The resource bundle of the file that named `controller` (set when read from a file); the
    // controller and its sprites are looked up there first. Empty: the data folder itself.
    std::string controllerBundle;
    float speed = 1.0f;  // playback speed: 1 normal, 0.5 half, 0 holds

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    // Jumps to a state at its beginning (no transition conditions).
    void Play(std::string_view state);

    // The state playing now ("" before the first frame or without a controller).
    std::string_view CurrentState() const;
    bool IsInState(std::string_view state) const { return CurrentState() == state; }
    // Play time of the current state in clip lengths (1.5 = halfway through its second loop).
    float NormalizedTime() const;
    // The controller, read on first use; nullptr when the file is missing or unusable.
    const AnimatorController* Controller();

    // Advances by `seconds` of game time (before speeds) and applies the pose; the Animation
    // phase calls it every frame.
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;
    struct Binding {  // one animated property of one object (Controller()->Bindings() order)
        ObjectRef target;
        Ref<SpriteRenderer> renderer;
        bool resolved = false;
        bool written = false;
        float base[4] = {0, 0, 0, 0};       // the value the animation applies on top of
        float lastWrite[4] = {0, 0, 0, 0};  // what it wrote last; anything else is a new base
    };

    bool EnsureLoaded();
    void Restart();
    void Enter(int state);
    void PlayTime(float seconds);
    void FireEvents(float from, float to, bool includeFrom, bool includeTo);
    int FindTransition() const;
    void ApplyPose();
    void ApplyBinding(size_t index, const float value[4], bool animated);
    const AnimatorState* State() const;
    int Parameter(std::string_view name, bool wantTrigger);
    void WarnOnce(const std::string& message);

    std::shared_ptr<const AnimatorController> loaded_;
    std::string loadedFrom_;  // `controller` and its bundle as they were when loaded_ was read
    bool loadFailed_ = false;
    int state_ = -1;
    float time_ = 0.0f;      // seconds into the current loop
    int loops_ = 0;          // loops completed in the current state
    bool entering_ = false;  // events at time 0 of the state are still due
    uint32_t epoch_ = 0;     // counts state entries: an event that changes state stops the rest
    std::vector<uint8_t> params_;
    std::vector<Binding> bindings_;
    std::vector<std::string> warned_;
    int slot_ = -1;  // index in the AnimatorSystem's list
};

}  // namespace engine
