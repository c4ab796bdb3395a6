#pragma once
// The run-time switches of the game. The launcher copies its settings into the first three at
// start, and then what the player chose in the settings panel over them (SettingPrefsUtils.h);
// the hit-point label toggles flip the last two during a battle. Every flag starts false in each
// run; the player's choices of the placing mode and the two labels are stored (a flip through
// SetHpShow too), the launcher's own switches are not.

#include "game/core/BaseManager.h"

namespace game {

class SettingManager : public BaseManager<SettingManager> {
public:
    bool isABMode = false;        // resources come from bundles (read by ABResMgr)
    bool unlockAllStage = false;  // every stage reachable and every plant owned, nothing stored
    bool isDragMapCard = false;   // battle cards are placed by dragging instead of tap-then-tap
    bool plantHpShow = false;     // plants show their hit-point labels
    bool zombieHpShow = false;    // zombies show their hit-point labels

    // plantHpShow when isPlantHp, else zombieHpShow.
    bool GetHpShow(bool isPlantHp) const;
    // Flips that flag, stores the player's choice and returns the flag's new value.
    bool SetHpShow(bool isPlantHp);

private:
    friend class BaseManager<SettingManager>;
    SettingManager() = default;
};

}  // namespace game
