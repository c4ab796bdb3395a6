/*
 * Turns a bullet's contact with a zombie into buffs: the contact must pass the tag check and the
 * neighbouring BaseBullet's CanHit before BuffManager makes the buffs and offers them to the
 * zombie.
 */
#include "game/combat/BuffBullet.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "game/battle/GameDef.h"
#include "game/combat/BaseBullet.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/BuffManager.h"

namespace game {

void BuffBullet::Register() {
    engine::RegisterComponent<BuffBullet>("BuffBullet").Field("buffTypes", &BuffBullet::buffTypes);
}

void BuffBullet::OnTriggerEnter2D(const engine::Contact2D& contact) {
    if (!contact.CompareTag(GameDef::ZombieTag)) return;
    engine::GameObject* other = contact.Other();
    if (other == nullptr) return;
    const BaseBullet* bullet = GetComponent<BaseBullet>();
    // On an object without a BaseBullet this check is skipped, and each zombie contact adds buffs.
    if (bullet != nullptr && !bullet->CanHit(*other)) return;
    if (auto* zombie = other->GetComponent<BaseZombie>()) {
        BuffManager::Instance().AddBuff(buffTypes, zombie);
    }
}

}  // namespace game
