#pragma once
// A timed effect on a buff holder (a zombie), driven by BuffManager's per-frame loop: the loop
// triggers a waiting buff, updates and late-updates every buff, and ends those whose time is up.
// The buff reads the game clock (World::Time().time, scaled, seconds since the world started) and
// tells its holder when it begins, ticks and ends; the holder decides what that means.
//
// A holder that goes away (destroyed, dead, or recycled by the pool for a new life: see
// IBuffHolder::BuffLife) is lost to its buffs (Holder() reads nullptr): they call nothing from
// then on, keep their clock and leave the list at their exit as usual, which is what a dead
// holder, which ignores its buffs, looks like too. No buff ever reads a destroyed holder.

#include <cstdint>
#include <string_view>

#include "engine/core/Ref.h"

namespace game {

class IBuffHolder;

class BaseBuff {
public:
    virtual ~BaseBuff() = default;

    int id = 0;  // the EBuffType value

    virtual std::string_view BuffName() const = 0;
    virtual float DurationTime() const = 0;  // seconds from the trigger to the exit
    // Stores the holder and the id, and clears what an earlier use of a recycled buff left.
    virtual void Init(IBuffHolder* holder, int buffId);
    // Whether the holder accepts the buff (CheckEnterBuff); false without a holder.
    virtual bool CheckEnter();
    virtual bool CheckActive() = 0;
    virtual void Trigger() = 0;
    virtual bool CheckTrigger() = 0;
    virtual void Exit() = 0;
    virtual bool CheckExit() = 0;
    virtual void Update() = 0;
    virtual void LateUpdate() = 0;

    // The holder, while it is still the one the buff was added to; nullptr otherwise.
    IBuffHolder* Holder() const;
    void DropHolder() { buffHolder = nullptr; }

protected:
    IBuffHolder* buffHolder = nullptr;
    int layer = 0;

private:
    engine::Ref<engine::Component> holderComponent_;  // set when the holder is a component
    uint64_t holderLife_ = 0;
};

}  // namespace game
