#pragma once
// The title panel (Bottom layer). Each show plays "rootScene.mp3", slides the upper half to y 386
// (1 s) and the lower half to x 0 (0.5 s), writes "V" + the version into "Version" and the stored
// player name into "PlayerName". The naming panel's E_PLAYER_RENAME updates the name at once.
// When this run cannot save the player's progress (the settings store fell back to memory), the
// card "SaveNoticeCard" says so, with why and what to do, in "SaveNoticeText"; it stays on the
// title for the run (the game goes on, and the name and stages reached last only until it ends).
//
// Buttons: "btnBegin" opens the stage list over the title (the title stays shown);
// "btnBilibili" and "btnCheckUpdate" open the external page (ExternalPage.h); "btnSetting" opens
// the settings panel over it (SettingPanel.h, Top layer); "BtnQuit" quits; any other button
// answers "正在制作中！".

#include <any>
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Label;
}

namespace game {

class BeginPanel : public BasePanel {
public:
    static void Register();

    BeginPanel() = default;
    BeginPanel(const BeginPanel& other)
        : BasePanel(other), aniNodeTop(other.aniNodeTop), aniNodeBottom(other.aniNodeBottom) {}

    engine::ObjectRef aniNodeTop;     // slides vertically into place
    engine::ObjectRef aniNodeBottom;  // slides horizontally into place

    void Start() override;
    void ShowMe() override;
    void HideMe() override {}

protected:
    void ClickBtn(const std::string& btnName) override;

private:
    void OnPlayerRename(std::any name);
    void ShowSaveNotice();

    engine::Ref<engine::Label> playerName;
};

}  // namespace game
