#pragma once
// Freeze: the holder is told when it begins (TriggerBuff: slow down) and when its 3 s are over
// (ExitBuff: back to full speed). Overlapping freezes each keep their own clock, so the first to
// end restores the holder even while a later one is still listed.

#include "game/combat/BaseBuff.h"

namespace game {

class FreezeBuff : public BaseBuff {
public:
    std::string_view BuffName() const override { return "冰冻Buff"; }
    float DurationTime() const override { return 3.0f; }
    void Init(IBuffHolder* holder, int buffId) override;
    bool CheckActive() override { return true; }
    void Trigger() override;
    bool CheckTrigger() override { return !isTrigger; }
    void Exit() override;
    bool CheckExit() override;
    void Update() override {}
    void LateUpdate() override {}

private:
    bool isTrigger = false;
    double triggerTime = 0.0;
};

}  // namespace game
