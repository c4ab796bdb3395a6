/*
 * Moves the shovel between resting and held, and digs through PlantManager at the pointer's cell.
 * A click selects it, then Update drags it and reads the buttons until SelectShove puts it back.
 * Two frame numbers settle who owns a press: one stops the pick-up press from digging, the other
 * lets TakesPrimaryPress still claim a press after the shovel has been put back. The current
 * shovel is kept in a static handle that this query reads.
 */
#include "game/battle/ShovelControl.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/MusicMgr.h"
#include "game/battle/GameMain.h"
#include "game/battle/PlantManager.h"
#include "game/combat/BasePlant.h"
#include "game/data/StageMapUtils.h"

namespace game {

void ShovelControl::Register() {
    engine::RegisterComponent<ShovelControl>("ShovelControl")
        .Field("normalSortingOrder", &ShovelControl::normalSortingOrder)
        .Field("selectSortingOrder", &ShovelControl::selectSortingOrder)
        .Field("normalScale", &ShovelControl::normalScale)
        .Field("selectScale", &ShovelControl::selectScale);
}

void ShovelControl::Awake() {
    current_ = this;
}

void ShovelControl::Start() {
    spriteRenderer = Object().GetComponent<engine::SpriteRenderer>();
    boxCollider2D = Object().GetComponent<engine::BoxCollider2D>();
    if (engine::SpriteRenderer* sprite = spriteRenderer.Get())
        sprite->sortingOrder = normalSortingOrder;
    // Recorded from the event because the shovel may still be moving with the card bar at Start.
    AddEventListener(E_EventType::E_TOP_CARD_MOVE_END, Callback<>([this] {
                         normalPos = Object().Position();
                         hasNormalPos_ = true;
                     }));
}

void ShovelControl::OnDestroy() {
    BaseEventMono::OnDestroy();
    // Cleared only if it still names this shovel, since another one's Awake may already have
    // replaced it.
    if (current_.Get() == this) current_ = nullptr;
}

void ShovelControl::OnPointerClick(const engine::PointerEventData& e) {
    if (e.button != 0 || selectShove || !hasNormalPos_) return;
    SelectShove(true, true);
    // Without this, an Update in the same frame would read the press as a dig and put the shovel
    // straight back.
    pickFrame_ = GetWorld().Time().frameCount;
}

void ShovelControl::SelectShove(bool select, bool playSound) {
    if (engine::BoxCollider2D* box = boxCollider2D.Get()) box->SetEnabled(!select);
    selectShove = select;
    if (engine::SpriteRenderer* sprite = spriteRenderer.Get())
        sprite->sortingOrder = select ? selectSortingOrder : normalSortingOrder;
    const float scale = select ? selectScale : normalScale;
    Object().SetLocalScale({scale, scale, scale});
    if (!select) Object().SetPosition(normalPos);
    if (playSound) MusicMgr::Instance().PlaySound("shovel.ogg");
}

void ShovelControl::Update() {
    if (!selectShove) return;
    engine::World& world = GetWorld();
    const GameMain* main = GameMain::Instance();
    engine::Camera* camera = main != nullptr ? main->mainCamera.Get() : nullptr;
    if (camera == nullptr) camera = engine::Camera::Main(world);
    if (camera == nullptr) return;
    const engine::Input& input = engine::Input::Of(world);
    engine::Vec3 w = camera->ScreenToWorldPoint(input.MousePosition());
    w.z = 0.0f;
    Object().SetPosition(w);
    const uint64_t frame = world.Time().frameCount;
    if (frame == pickFrame_) return;  // the press of the tap that picked it up
    if (input.GetMouseButtonDown(0)) {
        // Noted before RemovePlant, which ends the selection on every path.
        pressFrame_ = frame;
        RemovePlant(w);
    } else if (input.GetMouseButtonDown(1)) {
        SelectShove(false, true);
    }
}

// A dig returns early with its own sound; a point off the map and a cell without a living plant
// both fall through to putting the shovel back with the shovel sound.
void ShovelControl::RemovePlant(engine::Vec3 worldPosition) {
    if (StageMapUtils::IsPointInMap(worldPosition)) {
        int row = 0;
        int col = 0;
        StageMapUtils::GetRowAndCol(worldPosition, row, col);
        PlantManager& plants = PlantManager::Instance();
        if (BasePlant* plant = plants.GetPutPlant(row, col).Get()) {
            plants.RemovePlant(plant);
            MusicMgr::Instance().PlaySound("plant.ogg");
            SelectShove(false, false);
            return;
        }
    }
    SelectShove(false, true);
}

bool ShovelControl::TakesPrimaryPress(engine::World& world) {
    const ShovelControl* shovel = current_.Get();
    if (shovel == nullptr || &shovel->GetWorld() != &world) return false;
    // After a dig in frame 100 selectShove is already false, but pressFrame_ is 100, so the press
    // is claimed whether the caller asks before or after Update.
    return shovel->selectShove || shovel->pressFrame_ == world.Time().frameCount;
}

}  // namespace game
