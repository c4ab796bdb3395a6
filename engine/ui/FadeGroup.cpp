/*
 * Answers, for one object, what the fade groups on it and its ancestors add up to, walking up the
 * parents anew on each call.
 */
#include "engine/ui/FadeGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ComponentScan.h"

namespace engine {

void FadeGroup::Register() {
    RegisterComponent<FadeGroup>("FadeGroup")
        .Field("alpha", &FadeGroup::alpha)
        .Field("interactable", &FadeGroup::interactable)
        .Field("blocksPointer", &FadeGroup::blocksPointer);
}

float FadeGroup::AlphaAt(const GameObject& object) {
    float a = 1.0f;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        ui_detail::ForEach<FadeGroup>(*o, [&](const FadeGroup& g) {
            // Disabled groups count as 1; enabled alphas of 0.5 and 0.4 give 0.2.
            if (g.Enabled()) a *= g.alpha;
        });
    }
    return a;
}

bool FadeGroup::InteractableAt(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        bool blocked = false;
        ui_detail::ForEach<FadeGroup>(
            *o, [&](const FadeGroup& g) { blocked |= g.Enabled() && !g.interactable; });
        // One blocking group settles it; an interactable group further down cannot undo it.
        if (blocked) return false;
    }
    return true;
}

}  // namespace engine
