/*
 * Carries the launcher scene's field values into the game's managers and then opens the first
 * panels. Start fills SettingManager and MusicMgr before it requests a panel, so both already hold
 * this launch's values when the panels are asked for.
 */
#include "game/resources/GameLaunch.h"

#include "engine/app/Device.h"
#include "engine/core/ComponentType.h"
#include "game/audio/MusicMgr.h"
#include "game/data/PlayerUtils.h"
#include "game/data/SettingManager.h"
#include "game/data/SettingPrefsUtils.h"
#include "game/ui/BeginPanel.h"
#include "game/ui/RenamePanel.h"
#include "game/ui/UIMgr.h"

namespace game {

void GameLaunch::Register() {
    // These strings are the attribute names scene files use, so renaming one here also means
    // changing the scenes that set it.
    engine::RegisterComponent<GameLaunch>("GameLaunch")
        .Field("isABMode", &GameLaunch::isABMode)
        .Field("bkVolume", &GameLaunch::bkVolume)
        .Field("soundVolume", &GameLaunch::soundVolume)
        .Field("unlockAllStage", &GameLaunch::unlockAllStage)
        .Field("isDragMapCard", &GameLaunch::isDragMapCard);
}

void GameLaunch::Start() {
    SettingManager& settings = SettingManager::Instance();
    settings.isABMode = isABMode;
    settings.unlockAllStage = unlockAllStage;
    settings.isDragMapCard = SettingPrefsUtils::GetDragMapCard(isDragMapCard);
    // True selects the plant switch, false the zombie one. The current value is passed as the
    // fallback, so without a stored choice the switch keeps what it had.
    settings.plantHpShow = SettingPrefsUtils::GetHpShow(true, settings.plantHpShow);
    settings.zombieHpShow = SettingPrefsUtils::GetHpShow(false, settings.zombieHpShow);

    engine::Device& device = engine::Device::Of(GetWorld());
    device.KeepScreenAwake(true);
    device.SetMultiTouchEnabled(false);

    MusicMgr& music = MusicMgr::Instance();
    music.ChangeBKMusicValue(SettingPrefsUtils::GetMusicVolume(bkVolume));
    music.ChangeSoundValue(SettingPrefsUtils::GetSoundVolume(soundVolume));

    ShowBeginPanel();
    // Checked on every Start, so the naming panel comes back on each return to the launcher until
    // a name is stored.
    if (PlayerUtils::GetPlayerName().empty()) ShowRenamePanel();
}

void GameLaunch::ShowBeginPanel() {
    UIMgr::Instance().ShowPanel<BeginPanel>(E_UILayer::Bottom);
}

void GameLaunch::ShowRenamePanel() {
    UIMgr::Instance().ShowPanel<RenamePanel>(E_UILayer::Middle);
}

}  // namespace game
