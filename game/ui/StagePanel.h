#pragma once
// The stage list (Middle layer): every stage passed and the one after the highest passed. Each
// show plays "gameScene.mp3"; the entries are built once per panel instance, on its first show:
// copies of the entry template `stageItem` under `content`, walking the stage table in file order
// and stopping at the first row whose id is greater than the highest passed id + 1.
// "btnBack" shows the title again and hides (does not destroy) this panel, so the next show in
// the same stay in the launcher reuses the entries.

#include <string>

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace game {

class StagePanel : public BasePanel {
public:
    static void Register();

    StagePanel() = default;
    StagePanel(const StagePanel& other)
        : BasePanel(other), stageItem(other.stageItem), content(other.content) {}

    engine::ObjectRef stageItem;  // the entry template (an inactive child of the panel template)
    engine::ObjectRef content;    // parent of the entries: the scroll list's content

    void ShowMe() override;
    void HideMe() override {}

    bool Initialized() const { return init; }

protected:
    void ClickBtn(const std::string& btnName) override;

private:
    void BuildEntries();

    bool init = false;
};

}  // namespace game
