/*
 * Fills the title screen on each show and sends its buttons to other panels, the external page or
 * the quit request. ShowMe looks up the player-name label and keeps it, and the rename listener
 * added in Start writes to that same label. A rename that arrives before the first show is
 * therefore dropped here, and ShowMe reads the name from PlayerUtils instead.
 */
#include "game/ui/BeginPanel.h"

#include "engine/app/Device.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RichLabel.h"
#include "game/audio/MusicMgr.h"
#include "game/data/PlayerPrefsStore.h"
#include "game/data/PlayerUtils.h"
#include "game/ui/ExternalPage.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/StagePanel.h"
#include "game/ui/TipsUtils.h"
#include "game/ui/UIMgr.h"

namespace game {

void BeginPanel::Register() {
    engine::RegisterComponent<BeginPanel>("BeginPanel")
        .Field("aniNodeTop", &BeginPanel::aniNodeTop)
        .Field("aniNodeBottom", &BeginPanel::aniNodeBottom);
}

void BeginPanel::Start() {
    // Added here and not in ShowMe, which can run many times and would add the listener again.
    AddEventListener(E_EventType::E_PLAYER_RENAME,
                     Callback<std::any>(this, &BeginPanel::OnPlayerRename));
}

void BeginPanel::ShowMe() {
    MusicMgr::Instance().PlayBKMusic("rootScene.mp3");
    // Either node may be unset; its slide is then skipped and the rest of the panel is still
    // filled in.
    if (engine::GameObject* top = aniNodeTop.Get()) engine::tween::LocalMoveY(top, 386.0f, 1.0f);
    if (engine::GameObject* bottom = aniNodeBottom.Get())
        engine::tween::LocalMoveX(bottom, 0.0f, 0.5f);
    if (auto* version = GetControl<engine::RichLabel>("Version")) {
        std::string text = "V";  // (built by appending: g++ 12 warns falsely on "V" + string)
        text += engine::Device::Version();
        version->SetText(std::move(text));
    }
    playerName = GetControl<engine::RichLabel>("PlayerName");
    if (engine::Label* label = playerName.Get()) label->SetText(PlayerUtils::GetPlayerName());
    ShowSaveNotice();
}

void BeginPanel::ShowSaveNotice() {
    const std::string reason = PlayerPrefsStore::UnsavedReason();
    auto* text = GetControl<engine::RichLabel>("SaveNoticeText");
    // The card is found as the text's direct parent, so putting another object between them in the
    // template would switch that object instead.
    engine::GameObject* card = text ? text->Object().Parent() : nullptr;
    if (card == nullptr) return;
    // (The store logged the fault itself, with the system's words, when it opened.)
    text->SetText(reason);
    // Runs for an empty reason too, which hides the card.
    card->SetActive(!reason.empty());
}

void BeginPanel::ClickBtn(const std::string& btnName) {
    BasePanel::ClickBtn(btnName);
    // Names are compared exactly, case included: the quit button starts with a capital B, the
    // others do not. A new button needs a branch before the final else.
    if (btnName == "btnBegin") {
        UIMgr::Instance().ShowPanel<StagePanel>(E_UILayer::Middle);
    } else if (btnName == "btnBilibili" || btnName == "btnCheckUpdate") {
        ExternalPage::Open();
    } else if (btnName == "btnSetting") {
        UIMgr::Instance().ShowPanel<SettingPanel>(E_UILayer::Top);
    } else if (btnName == "BtnQuit") {
        engine::Device::Of(GetWorld()).Quit();
    } else {
        TipsUtils::ShowTips("正在制作中！");
    }
}

void BeginPanel::OnPlayerRename(std::any name) {
    engine::Label* label = playerName.Get();
    if (label == nullptr) return;
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so a
    // payload that is not a std::string, such as a const char*, is ignored.
    if (const auto* text = std::any_cast<std::string>(&name)) label->SetText(*text);
}

}  // namespace game
