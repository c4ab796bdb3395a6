/*
 * Advances a world's listed animators once per Animation phase and caches parsed controllers under
 * their bundle and path. An animator's slot_ is its index in the list, or -1 when it is not
 * listed, so joining and leaving need no search. Leaving during a pass only blanks the entry; the
 * list is closed up after the pass, so indices hold still while Step walks them.
 */
#include "engine/anim/AnimatorSystem.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

AnimatorSystem::AnimatorSystem(World& world) : world_(world) {
    hookId_ = world_.AddPhaseHook(FramePhase::Animation, [this] { Step(); });
}

// Resetting the slots leaves no animator holding an index into a list that is gone.
AnimatorSystem::~AnimatorSystem() {
    world_.RemovePhaseHook(hookId_);
    for (Animator* a : animators_) {
        if (a) a->slot_ = -1;
    }
}

AnimatorSystem& AnimatorSystem::Of(World& world) {
    if (AnimatorSystem* s = world.GetService<AnimatorSystem>()) return *s;
    RegisterAnimationTypes();
    return world.AddService<AnimatorSystem>(world);
}

std::shared_ptr<const AnimatorController> AnimatorSystem::Controller(std::string_view reference,
                                                                     std::string_view bundle) {
    const std::string name(reference);
    // Reference "a.xml" in bundle "b" gives "b:a.xml", so the same path in the data folder keeps
    // its own entry.
    const std::string key = bundle.empty() ? name : std::string(bundle) + ":" + name;
    if (auto it = controllers_.find(key); it != controllers_.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    std::string error;
    if (auto bytes = SpriteLibrary::Of(world_).ReadFile(reference, bundle, error)) {
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        controller = AnimatorController::Parse(world_, text, key, bundle);
    } else {
        Log::Error("Animator controller '" + key + "' could not be read: " + error);
    }
    controllers_.emplace(key, controller);  // failures are remembered: reported once
    return controller;
}

void AnimatorSystem::ReportNoReceiver(const AnimatorController& controller,
                                      std::string_view method) {
    // The newline keeps controller name and method apart within the one set key.
    std::string key = controller.Name() + "\n" + std::string(method);
    if (!reported_.insert(key).second) return;
    Log::Warning(controller.Name() + ": animation event '" + std::string(method) +
                 "' has no receiver (register it with RegisterAnimationEvent)");
}

void AnimatorSystem::Add(Animator& animator) {
    if (animator.slot_ >= 0) return;
    animator.slot_ = static_cast<int>(animators_.size());
    animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    if (animator.slot_ < 0) return;
    animators_[animator.slot_] = nullptr;
    animator.slot_ = -1;
    ++holes_;
    if (!stepping_) Compact();
}

void AnimatorSystem::Compact() {
    if (holes_ == 0) return;
    size_t out = 0;
    for (Animator* a : animators_) {
        if (!a) continue;
        // out never runs ahead of the entry being read, so compacting in place loses nothing: [A,
        // null, B] becomes [A, B], and B's slot goes from 2 to 1.
        a->slot_ = static_cast<int>(out);
        animators_[out++] = a;
    }
    animators_.resize(out);
    holes_ = 0;
}

void AnimatorSystem::Step() {
    const float dt = world_.Time().deltaTime;
    stepping_ = true;
    const size_t count = animators_.size();  // animators enabled during the pass start next frame
    // Indexed because an Add during Advance may reallocate the vector, which would invalidate
    // iterators.
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (a == nullptr) continue;
        try {  // World::Guarded's guard without a std::function made per animator and frame
            a->Advance(dt);
        } catch (...) {
            // Caught per animator: an exception leaving the loop would skip the others and leave
            // stepping_ set, so Remove would no longer compact.
            World::ReportFailure("Animator");
        }
    }
    stepping_ = false;
    Compact();
}

}  // namespace engine
