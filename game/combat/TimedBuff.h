#pragma once
// What the fire and the freeze have in common: a buff that begins with the loop after it was
// added (the holder's TriggerBuff), lasts DurationTime() seconds of game time from then, and ends
// with the first loop at or after that (the holder's ExitBuff).

#include "game/combat/BaseBuff.h"

namespace game {

class TimedBuff : public BaseBuff {
public:
    float DurationTime() const override { return 3.0f; }
    void Init(IBuffHolder* holder, int buffId) override;
    bool CheckActive() override { return true; }
    void Trigger() override;
    bool CheckTrigger() override { return !isTrigger; }
    void Exit() override;
    bool CheckExit() override;
    void Update() override {}
    void LateUpdate() override {}

protected:
    bool isTrigger = false;
    double triggerTime = 0.0;
};

}  // namespace game
