#pragma once
// An impact effect (a bullet's boomObj, the mine's blast): plays its sound when it appears and
// leaves destroyTime seconds of game time later. Copies come from the object pool, so each new
// use starts over (ResetInfo).

#include <string>

#include "engine/core/Component.h"
#include "game/core/IPoolObject.h"

namespace game {

class BulletBombEffect : public engine::Component, public IPoolObject {
public:
    static void Register();

    std::string bombEffectSound = "firepea.ogg";
    float destroyTime = 0.5f;

    void Update() override;
    void ResetInfo() override;

private:
    bool lifeStarted_ = false;
    double leaveAt_ = 0.0;
};

}  // namespace game
