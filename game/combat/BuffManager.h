#pragma once
// Every active buff of the battle in one list, in the order they were added, driven by one
// per-frame loop (registered with MonoMgr when the manager is created, so it runs from then on,
// also outside battles). Each run makes four passes over the list, each by index while the index
// is below the list's current length:
//   1. trigger: a buff added since the last run begins (its holder is told);
//   2. update (fire ticks), 3. late update;
//   4. exit: a buff whose time is up ends (its holder is told) and leaves the list at once; the
//      buff that moves into its place is looked at in the next run.
// Every bullet contact adds fresh buffs (no merging), so a zombie may carry several of a kind.
//
// Buffs are recycled here rather than allocated per contact. A buff whose holder went away calls
// nothing (BaseBuff::Holder).

#include <memory>
#include <span>
#include <vector>

#include "game/combat/EBuffType.h"
#include "game/core/BaseManager.h"

namespace game {

class BaseBuff;
class FireBuff;
class FreezeBuff;
class IBuffHolder;

class BuffManager : public BaseManager<BuffManager> {
public:
    ~BuffManager();

    // One new buff per listed type for the holder; those it accepts (CheckEnter) join the list.
    // Types other than Fire and Freeze add nothing, nor does an empty list or no holder.
    void AddBuff(std::span<const EBuffType> buffTypes, IBuffHolder* holder);
    // The new buffs AddBuff would add (initialised for the holder, not yet added).
    std::vector<std::unique_ptr<BaseBuff>> GetBuffListByType(std::span<const EBuffType> buffTypes,
                                                             IBuffHolder* holder);
    // Takes the buff off the list if it is there (without ending it).
    void RemoveBuff(BaseBuff* buff);

    void Loop();
    void CheckBuffTrigger();
    void UpdateBuffs();
    void LateUpdateBuffs();
    void CheckExitBuffs();
    // Kept for the buff system's interface; they have nothing to do.
    void CheckBuffActive() {}
    void TryTriggerBuff(BaseBuff* /*buff*/, IBuffHolder* /*holder*/) {}

    // Empties the list without ending the buffs (the scene switch).
    void ClearAllData();

    // Inspection: the active buffs, in list order.
    const std::vector<std::unique_ptr<BaseBuff>>& BuffList() const { return buffList; }

private:
    friend class BaseManager<BuffManager>;
    BuffManager();

    // Appends the new buffs for the holder to `out` (recycled ones where possible).
    void MakeBuffs(std::span<const EBuffType> buffTypes, IBuffHolder* holder,
                   std::vector<std::unique_ptr<BaseBuff>>& out);
    void Retire(std::unique_ptr<BaseBuff> buff);
    void RecycleRetired();

    std::vector<std::unique_ptr<BaseBuff>> buffList;
    // Buffs off the list are kept until the loop's run is over (a buff's own call may have led to
    // its removal) and then reused by later additions.
    std::vector<std::unique_ptr<BaseBuff>> retired_;
    std::vector<std::unique_ptr<FireBuff>> idleFire_;
    std::vector<std::unique_ptr<FreezeBuff>> idleFreeze_;
    std::vector<std::unique_ptr<BaseBuff>> scratch_;  // AddBuff's new buffs
    int looping_ = 0;                                 // runs of Loop under way
    bool exitPass_ = false;  // CheckExitBuffs is compacting the list: removals leave holes
    bool holes_ = false;     // a removal left one during the exit pass
};

}  // namespace game
