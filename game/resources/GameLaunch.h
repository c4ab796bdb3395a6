#pragma once
// The launcher: the one component of the scene "LaunchScene". Just before its first frame (every
// time the launcher scene is entered, so also on each return from a battle) it
//   1. copies isABMode, unlockAllStage and isDragMapCard into SettingManager;
//   2. keeps the screen awake and switches multi-touch off;
//   3. gives bkVolume and soundVolume to MusicMgr;
//   (in 1 and 3, and for the two hit-point label switches, a value the player chose in the
//   settings panel and that is stored takes the configured one's place: SettingPrefsUtils.h)
//   4. shows the title panel (ShowBeginPanel);
//   5. when no player name is stored, shows the naming panel over it (ShowRenamePanel).
// It has no per-frame work. Its fields are the launcher scene's settings:
//   <component type="GameLaunch" bkVolume="0.5" soundVolume="0.5" isDragMapCard="false"/>
//
// Steps 4 and 5 ask the UI manager for the panels (BeginPanel on the Bottom layer, RenamePanel on
// the Middle layer, both loaded asynchronously without callback; UIMgr.h). ShowBeginPanel and
// ShowRenamePanel are virtual so tests can see which of them the start called.

#include "engine/core/Component.h"

namespace game {

class GameLaunch : public engine::Component {
public:
    // Makes "GameLaunch" and its fields known to scene files (idempotent).
    static void Register();

    bool isABMode = false;        // resources come from bundles either way
    float bkVolume = 0.5f;        // music volume, 0..1
    float soundVolume = 0.5f;     // sound-effect volume, 0..1
    bool unlockAllStage = false;  // every stage reachable, every plant owned
    bool isDragMapCard = false;   // battle cards are dragged onto the lawn

    void Start() override;

protected:
    virtual void ShowBeginPanel();
    virtual void ShowRenamePanel();
};

}  // namespace game
