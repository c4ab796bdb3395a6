#pragma once
// What a buff acts on (only zombies are): BuffManager's buffs ask their holder whether they may
// be added, and tell it when they begin, tick and end.

namespace game {

class BaseBuff;

class IBuffHolder {
public:
    virtual ~IBuffHolder() = default;
    virtual bool CheckEnterBuff(BaseBuff* buff) = 0;
    virtual void TriggerBuff(BaseBuff* buff) = 0;
    virtual void ExitBuff(BaseBuff* buff) = 0;
    virtual void UpdateBuff(BaseBuff* buff) = 0;
};

}  // namespace game
