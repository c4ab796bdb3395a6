#pragma once
// One pool of scene objects copied from a loaded object template (a bullet, a zombie, an impact
// effect of the battle): the idle copies, reused last in, first out, and nothing else.
//
// Unlike PoolData it has no cap and never takes over an object in use: a bullet in flight or a
// walking zombie must not be snatched away by the next request, so the pool grows to the largest
// number used at once and stays there. Idle copies are only deactivated (they keep their parent):
// moving hundreds of copies in and out of a "Pool" object would cost a hierarchy change each way.
//
// Before an idle copy goes back into the pool its root components that implement IPoolObject get
// ResetInfo, so the copy's next user finds it as fresh as a new one. Objects are held by handle:
// one destroyed while idle (with its scene) drops out.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ObjectTemplate;
}  // namespace engine

namespace game {

class TemplatePool {
public:
    explicit TemplatePool(std::string name) : name_(std::move(name)) {}

    // An idle copy, activated and moved under parent (nullptr: the scene root), or a new copy of
    // objTemplate made there; named after the pool. nullptr when the template is empty.
    engine::GameObject* Pop(const engine::ObjectTemplate& objTemplate, engine::GameObject* parent);
    // Deactivates obj, resets its IPoolObject components and keeps it for reuse. An object that is
    // idle already is not kept twice.
    void Push(engine::GameObject* obj);

    const std::string& Name() const { return name_; }
    int Count() const { return static_cast<int>(idle_.size()); }
    // Copies made by this pool so far (idle or in use).
    int Created() const { return created_; }

private:
    std::string name_;
    std::vector<engine::ObjectRef> idle_;
    int created_ = 0;
};

}  // namespace game
