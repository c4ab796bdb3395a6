#pragma once
// What a buff acts on (only zombies are): BuffManager's buffs ask their holder whether they may
// be added, and tell it when they begin, tick and end.
//
// BuffLife names the holder's present life: it changes whenever the holder stops being the one
// its buffs were added to (a zombie that dies, or comes back from the object pool as a new one).
// A buff whose holder has another life now, or whose holder component is gone, calls nothing.

#include <cstdint>

namespace game {

class BaseBuff;

class IBuffHolder {
public:
    virtual ~IBuffHolder() = default;
    virtual bool CheckEnterBuff(BaseBuff* buff) = 0;
    virtual void TriggerBuff(BaseBuff* buff) = 0;
    virtual void ExitBuff(BaseBuff* buff) = 0;
    virtual void UpdateBuff(BaseBuff* buff) = 0;
    virtual uint64_t BuffLife() const { return 0; }
};

}  // namespace game
