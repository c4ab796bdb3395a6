#include "game/core/TemplatePool.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "game/core/IPoolObject.h"

namespace game {

engine::GameObject* TemplatePool::Pop(const engine::ObjectTemplate& objTemplate,
                                      engine::GameObject* parent) {
    while (!idle_.empty()) {
        engine::GameObject* obj = idle_.back().Get();
        idle_.pop_back();
        // A copy whose destruction is pending would vanish under its new user.
        if (obj == nullptr || obj->IsDestroying()) continue;
        if (obj->Parent() != parent) obj->SetParent(parent, false);
        obj->SetActive(true);
        return obj;
    }
    engine::GameObject* copy = objTemplate.Instantiate(parent);
    if (copy == nullptr) return nullptr;
    copy->SetName(name_);
    ++created_;
    return copy;
}

void TemplatePool::Push(engine::GameObject* obj) {
    if (obj == nullptr) return;
    // Idle copies are exactly the inactive ones the pool holds; a double push finds itself here.
    if (!obj->ActiveSelf()) {
        for (const engine::ObjectRef& idle : idle_) {
            if (idle == engine::ObjectRef(obj)) return;
        }
    }
    obj->SetActive(false);
    for (const auto& component : obj->Components()) {
        if (auto* poolable = engine::ComponentCast<IPoolObject>(*component)) poolable->ResetInfo();
    }
    idle_.emplace_back(obj);
}

}  // namespace game
