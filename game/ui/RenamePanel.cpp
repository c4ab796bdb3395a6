#include "game/ui/RenamePanel.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/RichInputField.h"
#include "game/core/EventCenter.h"
#include "game/data/PlayerUtils.h"
#include "game/ui/TipsUtils.h"
#include "game/ui/UIMgr.h"

namespace game {

void RenamePanel::Register() {
    engine::RegisterComponent<RenamePanel>("RenamePanel");
}

void RenamePanel::ShowMe() {
    if (auto* input = GetControl<engine::RichInputField>("Input")) {
        // A fresh notification: whatever the template had on it is dropped.
        input->onEndEdit = engine::UIEvent<const std::string&>{};
        input->onEndEdit.AddListener([this](const std::string& text) { inputName = text; });
        // The player can type at once; Return confirms through "btnOK", the template's default
        // button, as a click on it does.
        input->ActivateInputField();
    }
}

void RenamePanel::ClickBtn(const std::string& btnName) {
    BasePanel::ClickBtn(btnName);
    if (btnName != "btnOK") return;
    if (!inputName || inputName->empty()) {
        TipsUtils::ShowTips("请输入名字！");
        if (auto* input = GetControl<engine::RichInputField>("Input")) input->ActivateInputField();
        return;
    }
    const std::string name = *inputName;  // the panel goes away below
    PlayerUtils::SetPlayerName(name);
    UIMgr::Instance().HidePanel<RenamePanel>(true);
    EventCenter::Instance().EventTrigger(E_EventType::E_PLAYER_RENAME, name);
    TipsUtils::ShowTips("创建成功！");
}

}  // namespace game
