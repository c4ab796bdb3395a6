#include "game/combat/BuffPlant.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/GameDef.h"
#include "game/combat/BaseBullet.h"
#include "game/combat/CombatUtils.h"
#include "game/combat/ConvertBullet.h"

namespace game {

void BuffPlant::Register() {
    engine::RegisterComponent<BuffPlant>("BuffPlant");
}

void BuffPlant::OnTriggerEnter2D(const engine::Contact2D& contact) {
    if (!contact.CompareTag(GameDef::BulletTag)) return;
    engine::GameObject* incoming = contact.Other();
    if (incoming == nullptr) return;
    const auto* convert = incoming->GetComponent<ConvertBullet>();
    if (convert == nullptr || !convert->buffBullet) return;
    auto* bullet = incoming->GetComponent<BaseBullet>();
    // Spent on a zombie in the same step: it is no longer in play.
    if (bullet != nullptr && bullet->IsSpent()) return;

    engine::GameObject* copy =
        CombatUtils::Spawn(*convert->buffBullet, CombatUtils::BulletNode(), incoming->Position());
    if (copy != nullptr) {
        if (auto* converted = copy->GetComponent<BaseBullet>()) {
            converted->InitInfo(bullet != nullptr ? bullet->row : 0);
        }
    }
    // The incoming bullet goes, after the handlers of this step (as a spent one does).
    if (bullet != nullptr) {
        bullet->Spend(nullptr);
    } else {
        GetWorld().Destroy(incoming);
    }
}

}  // namespace game
