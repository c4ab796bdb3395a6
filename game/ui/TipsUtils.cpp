/*
 * Passes a text to TipsPanel through UIMgr, captured by value because the panel may arrive after
 * ShowTips returns.
 */
#include "game/ui/TipsUtils.h"

#include "game/ui/TipsPanel.h"
#include "game/ui/UIMgr.h"

namespace game {

void TipsUtils::ShowTips(const std::string& tips) {
    UIMgr::Instance().ShowPanel<TipsPanel>(
        E_UILayer::System,
        Callback<TipsPanel*>([tips](TipsPanel* panel) { panel->ShowTips(tips, 0); }), false);
}

}  // namespace game
