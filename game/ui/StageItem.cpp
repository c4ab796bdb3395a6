/*
 * Fills one stage-list entry from a table row and turns a tap on it into entering that stage.
 * InitInfo stores the stage id and the highest passed id, and OnTap judges by these stored values.
 * The icon callback and the click listener hold Refs instead of raw pointers, because both can run
 * after InitInfo has returned.
 */
#include "game/ui/StageItem.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/audio/MusicMgr.h"
#include "game/data/StageInfo.h"
#include "game/data/StageMapUtils.h"
#include "game/ui/StageEntry.h"

namespace game {

void StageItem::Register() {
    engine::RegisterComponent<StageItem>("StageItem")
        .Field("nameTxt", &StageItem::nameTxt)
        .Field("get", &StageItem::get)
        .Field("image", &StageItem::image)
        .Field("btn", &StageItem::btn);
}

// Call it once per entry: each call adds a click listener, so after a second call one tap would
// run OnTap twice.
void StageItem::InitInfo(const StageInfo& stageInfo) {
    stageId = stageInfo.id;
    if (engine::Label* label = nameTxt.Get()) label->SetText(stageInfo.name);
    passedId = StageMapUtils::GetPlayerStageId();
    if (engine::GameObject* mark = get.Get()) mark->SetActive(passedId >= stageId);
    const engine::Ref<engine::Image> target = image;
    StageMapUtils::GetStageShowPlantIcon(stageId, [target](engine::Sprite icon) {
        // The entry may be gone by the time the icon arrives.
        // The window stays empty (transparent) until then.
        if (engine::Image* img = target.Get()) {
            img->SetSprite(std::move(icon));
            img->color.a = 1.0f;
        }
    });
    if (engine::Button* button = btn.Get()) {
        const engine::Ref<StageItem> self(this);
        button->onClick.AddListener([self] {
            if (const StageItem* item = self.Get()) item->OnTap();
        });
    }
}

void StageItem::OnTap() const {
    // With passedId 4, stage 5 still reacts, while stage 6 returns here before the click sound.
    if (stageId > passedId + 1) return;
    MusicMgr::Instance().PlaySound("buttonclick.ogg", false, true);
    StageEntry::Enter(stageId);
}

}  // namespace game
