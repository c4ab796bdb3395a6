/*
 * Static shortcuts from combat code to the GameMain singleton and the object pool. The node
 * getters and IsGameOver look GameMain up on each call and keep no pointer to it, so they follow
 * it when it comes or goes.
 */
#include "game/combat/CombatUtils.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/GameMain.h"
#include "game/core/PoolMgr.h"

namespace game {

engine::GameObject* CombatUtils::BulletNode() {
    GameMain* main = GameMain::Instance();
    return main != nullptr ? main->bulletNode.Get() : nullptr;
}

engine::GameObject* CombatUtils::ZombieNode() {
    GameMain* main = GameMain::Instance();
    return main != nullptr ? main->zombieNode.Get() : nullptr;
}

engine::GameObject* CombatUtils::SunNode() {
    GameMain* main = GameMain::Instance();
    return main != nullptr ? main->sunNode.Get() : nullptr;
}

bool CombatUtils::IsGameOver() {
    GameMain* main = GameMain::Instance();
    return main != nullptr && main->isGameOver;
}

engine::GameObject* CombatUtils::Spawn(const engine::ObjectTemplate& objTemplate,
                                       engine::GameObject* parent, engine::Vec3 position) {
    engine::GameObject* obj = PoolMgr::Instance().GetObj(objTemplate, parent);
    // The pool is given only the template and the parent, so the position is set here on every
    // spawn; a failed spawn is passed on as null for the caller to check.
    if (obj != nullptr) obj->SetPosition(position);
    return obj;
}

void CombatUtils::Release(engine::GameObject* obj) {
    PoolMgr::Instance().Recycle(obj);
}

}  // namespace game
