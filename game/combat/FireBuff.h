#pragma once
// Fire: once triggered, the holder takes a tick (UpdateBuff, `harm` hit points) at once and then
// every harmInterval seconds while the buff lasts (3 s): three ticks in all. A tick falls due
// harmInterval after the last one and lands in the first frame at or after that moment, provided
// the moment lies within the buff's 3 s; the exit follows in the same frame's later pass.

#include "game/combat/TimedBuff.h"

namespace game {

class FireBuff : public TimedBuff {
public:
    int harm = 2;  // hit points per tick

    std::string_view BuffName() const override { return "火焰Buff"; }
    void Init(IBuffHolder* holder, int buffId) override;
    void Update() override;

    float HarmInterval() const { return harmInterval; }
    void SetHarmInterval(float seconds) { harmInterval = seconds; }

private:
    float harmInterval = 1.0f;
    double lastHarmTime = 0.0;  // 0 on the game clock until the first tick
};

}  // namespace game
