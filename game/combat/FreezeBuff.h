#pragma once
// Freeze: the holder is told when it begins (TriggerBuff: slow down) and when its 3 s are over
// (ExitBuff: back to full speed). Overlapping freezes each keep their own clock, so the first to
// end restores the holder even while a later one is still listed.

#include "game/combat/TimedBuff.h"

namespace game {

class FreezeBuff : public TimedBuff {
public:
    std::string_view BuffName() const override { return "冰冻Buff"; }
};

}  // namespace game
