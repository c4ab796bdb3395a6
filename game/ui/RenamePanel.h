#pragma once
// The naming panel (Middle layer), shown over the title on the first run. "btnOK" with no name
// typed prompts "请输入名字！" and stays open; otherwise it stores the name as typed (not trimmed:
// a name of spaces is a name), closes for good, raises E_PLAYER_RENAME with the name (text) and
// prompts "创建成功！". The name is the text of the field "Input" when its last edit ended.
// The field has the focus when the panel shows (and again after the empty-name prompt), and
// Return confirms as "btnOK" does (the template makes it the default button).

#include <optional>
#include <string>

#include "game/ui/BasePanel.h"

namespace game {

class RenamePanel : public BasePanel {
public:
    static void Register();

    RenamePanel() = default;
    RenamePanel(const RenamePanel& other) : BasePanel(other) {}

    void ShowMe() override;
    void HideMe() override {}

    const std::optional<std::string>& InputName() const { return inputName; }

protected:
    void ClickBtn(const std::string& btnName) override;

private:
    std::optional<std::string> inputName;  // none until an edit has ended
};

}  // namespace game
