/*
 * Maps method names to type-checking callables in a process-wide table and delivers animation
 * events through it. Registration appends to a name's list; dispatch looks the name up, snapshots
 * the object's components and offers the event to each in order. An event whose name has no entry
 * yet is dropped with a result of 0.
 */
#include "engine/anim/AnimationEvent.h"

#include <exception>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Looked up by string_view without building a string: events fire during play.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Registry {
    std::unordered_map<std::string, std::vector<detail::AnimationEventInvoker>, NameHash,
                       std::equal_to<>>
        byName;
};

Registry& TheRegistry() {
    // Built on first call, so registering from another file's static initialiser works.
    static Registry registry;  // process-wide, like the component type registry
    return registry;
}

}  // namespace

void detail::AddAnimationEventInvoker(std::string name, AnimationEventInvoker invoker) {
    TheRegistry().byName[std::move(name)].push_back(std::move(invoker));
}

int InvokeAnimationEvent(GameObject& object, const AnimationEvent& e) {
    const auto& byName = TheRegistry().byName;
    const auto it = byName.find(e.method);
    if (it == byName.end()) return 0;
    // A snapshot, since a method may add or destroy components; on the stack for the usual few.
    constexpr size_t kInline = 16;
    Ref<Component> inlineTargets[kInline];
    std::vector<Ref<Component>> moreTargets;
    const auto& components = object.Components();
    const size_t count = components.size();
    Ref<Component>* targets = inlineTargets;
    // 16 components still fit the array; with 17 all go to the vector.
    if (count > kInline) {
        moreTargets.resize(count);
        targets = moreTargets.data();
    }
    for (size_t i = 0; i < count; ++i)
        targets[i] = components[i].get();
    int called = 0;
    for (size_t i = 0; i < count; ++i) {
        const Ref<Component>& ref = targets[i];
        // Tested just before its turn, since an earlier method may have destroyed or disabled this
        // component.
        Component* c = ref.Get();
        if (c == nullptr || !c->IsActiveAndEnabled()) continue;
        for (const auto& invoke : it->second) {
            bool matched = false;
            try {
                matched = invoke(*c, e);
            } catch (...) {
                // The registered lambdas return false on a type mismatch before calling the
                // method, so a throw counts as a call and ends the search.
                matched = true;
                World::ReportFailure("Animation event " + std::string(e.method));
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
