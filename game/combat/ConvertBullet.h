#pragma once
// Beside BaseBullet on a bullet that a converting plant (BuffPlant) turns into another: names the
// bullet template it becomes. No behaviour of its own.

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"

namespace engine {
class ObjectTemplate;
}

namespace game {

class ConvertBullet : public engine::Component {
public:
    static void Register();

    // "bundle:Name" of the bullet it becomes; none: it passes converting plants unchanged.
    engine::Asset<engine::ObjectTemplate> buffBullet;
};

}  // namespace game
