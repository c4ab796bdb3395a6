#include "engine/anim/AnimationEvent.h"

#include <exception>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Registry {
    std::unordered_map<std::string, std::vector<detail::AnimationEventInvoker>> byName;
};

Registry& TheRegistry() {
    static Registry registry;  // process-wide, like the component type registry
    return registry;
}

}  // namespace

void detail::AddAnimationEventInvoker(std::string name, AnimationEventInvoker invoker) {
    TheRegistry().byName[std::move(name)].push_back(std::move(invoker));
}

int InvokeAnimationEvent(GameObject& object, const AnimationEvent& e) {
    const auto& byName = TheRegistry().byName;
    const auto it = byName.find(std::string(e.method));
    if (it == byName.end()) return 0;
    // A snapshot: a method may add or destroy components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.Components())
        targets.emplace_back(c.get());
    int called = 0;
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (c == nullptr || !c->IsActiveAndEnabled()) continue;
        for (const auto& invoke : it->second) {
            bool matched = false;
            try {
                matched = invoke(*c, e);
            } catch (const std::exception& ex) {
                matched = true;
                Log::Error("Animation event " + std::string(e.method) + " failed: " + ex.what());
            } catch (...) {
                matched = true;
                Log::Error("Animation event " + std::string(e.method) +
                           " failed with a non-standard exception");
            }
            if (matched) {
                ++called;
                break;
            }
        }
    }
    return called;
}

}  // namespace engine
