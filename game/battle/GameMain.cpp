/*
 * Carries a plant from card to lawn and plays out the defeat. Card events lead to SelectCard,
 * whose plant arrives through a callback in OnPlantArrived; from then on Update moves it with the
 * pointer, places the ghost and, depending on the mode, either moves the highlights or reads
 * clicks. A hold ends in PutPlant, in EndHoldCancelled, or in Update when the plant's object has
 * vanished. These paths share selectTransform, selectTransformShadow, selectId and holding_, which
 * have to change together. GameOver is independent of holding: it starts a timer for the scream
 * and a tween that leads to the panel.
 */
#include "game/battle/GameMain.h"

#include <any>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/audio/MusicMgr.h"
#include "game/battle/GameDef.h"
#include "game/battle/HpObj.h"
#include "game/battle/PlantManager.h"
#include "game/battle/PlantSorting.h"
#include "game/battle/ShovelControl.h"
#include "game/combat/BasePlant.h"
#include "game/core/EventCenter.h"
#include "game/core/TimerMgr.h"
#include "game/data/SettingManager.h"
#include "game/data/StageMapUtils.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/UIMgr.h"

namespace game {
namespace {
constexpr int kScreamDelayMs = 4000;  // real time from the defeat to the scream
constexpr float kBannerSeconds = 1.0f;
constexpr float kGhostAlpha = 0.5f;
// Where the drag highlights go for a cell: the row band's y and the column band's x.
constexpr float kRowEffectTop = 1.75f;
// Column 0 puts the band at x = -4.08; each further column adds one GRID_WIDTH.
constexpr float kColEffectLeft = -4.08f;

// The payload must be exactly an int: any_cast throws std::bad_any_cast for any other type, so
// card events have to be raised with an int id.
int PayloadId(const std::any& v) {
    return std::any_cast<int>(v);
}
}  // namespace

void GameMain::Register() {
    engine::RegisterComponent<GameMain>("GameMain")
        .Field("zombieNode", &GameMain::zombieNode)
        .Field("bulletNode", &GameMain::bulletNode)
        .Field("plantNode", &GameMain::plantNode)
        .Field("sunNode", &GameMain::sunNode)
        .Field("sunNumNode", &GameMain::sunNumNode)
        .Field("gameOverNode", &GameMain::gameOverNode)
        .Field("rowSelectEffect", &GameMain::rowSelectEffect)
        .Field("colSelectEffect", &GameMain::colSelectEffect);
}

void GameMain::Start() {
    MusicMgr::Instance().PlayBKMusic(std::string(GameDef::GameSceneBK));
    mainCamera = engine::Camera::Main(GetWorld());
    ShowPlantDragEffect(false);
    AddEventListener(E_EventType::E_SELECT_CARD,
                     Callback<std::any>([this](const std::any& v) { SelectCard(PayloadId(v)); }));
    AddEventListener(E_EventType::E_ON_POINT_DOWN_CARD,
                     Callback<std::any>([this](const std::any& v) {
                         // A press first settles a plant that is still held, putting it on the
                         // free cell under the pointer or cancelling it, before the new card is
                         // asked for. With nothing held this call does nothing.
                         OnPointUpCard();
                         SelectCard(PayloadId(v));
                     }));
    AddEventListener(E_EventType::E_ON_POINT_UP_CARD,
                     Callback<std::any>([this](const std::any&) { OnPointUpCard(); }));
    AddEventListener(E_EventType::E_GAME_OVER, Callback<>(this, &GameMain::GameOver));
}

void GameMain::OnDestroy() {
    SingletonMono<GameMain>::OnDestroy();
    // Scream sets the id back to 0 when it fires, so only a timer that is still pending is removed
    // here.
    if (screamTimer_ != 0) {
        TimerMgr::Instance().RemoveTimer(screamTimer_);
        screamTimer_ = 0;
    }
    bannerTween_.Kill();
}

// --- holding a plant ---

void GameMain::SelectCard(int id) {
    MusicMgr::Instance().PlaySound("seedlift.ogg");
    // The callback captures a Ref instead of a bare this, because the controller may be destroyed
    // before the plant arrives; Get() then returns null.
    const engine::Ref<GameMain> self(this);
    PlantManager::Instance().CreatePlant(
        id,
        [self, id](engine::GameObject* plant) {
            if (GameMain* main = self.Get()) {
                main->OnPlantArrived(id, plant);
            } else {
                plant->GetWorld().DestroyImmediate(plant);  // nobody is left to hold it
            }
        },
        nullptr);
}

void GameMain::OnPlantArrived(int id, engine::GameObject* plant) {
    // Tests holding_ and not selectTransform, so a hold whose plant has already been destroyed is
    // closed too. Example: card 3 is held and the plant of card 5 arrives; the cancel event goes
    // out with 3, and only then does selectId become 5.
    if (holding_) {
        // The earlier hold ends first, with its own card's id. The same card stays grey: its
        // plant is held again at once.
        EndHoldCancelled(selectId != id);
    }
    selectId = id;
    selectTransform = plant;
    holding_ = true;
    // Both the base order and the ghost's copy are taken before the plant is raised to kHeldOrder.
    // Done later, the ghost would inherit the raised order and PutPlant would have no row order to
    // restore.
    heldBaseOrder_ = PlantSorting::Order(*plant);
    engine::GameObject* ghost = GetWorld().Instantiate(*plant);
    selectTransformShadow = ghost;
    SetSelectTransformShadow();
    PlantSorting::SetOrder(*plant, PlantSorting::kHeldOrder);
    plant->SetPosition(PointerWorld());
}

// Turns the fresh copy into a ghost. It is left inactive, and UpdateShadowPlantPos activates it
// once the pointer is over a free cell.
void GameMain::SetSelectTransformShadow() {
    engine::GameObject* ghost = selectTransformShadow.Get();
    if (ghost == nullptr) return;
    ghost->SetActive(false);
    // The ghost shows the plant's art only: its hit-point label would follow the label toggle.
    if (HpObj* label = ghost->GetComponentInChildren<HpObj>(true)) {
        // Destroys the label's object only when it is a child; if the label sat on the ghost's
        // root, this would destroy the ghost itself.
        if (&label->Object() != ghost) GetWorld().DestroyImmediate(&label->Object());
    }
    PlantSorting::SetOrder(*ghost, PlantSorting::Order(*ghost) - 1);
    // The ghost was deactivated above, so the search is told to include inactive objects. Alpha is
    // assigned, not multiplied, so each sprite ends at 0.5 whatever it had before.
    for (engine::SpriteRenderer* sprite :
         ghost->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        sprite->color.a = kGhostAlpha;
    }
}

void GameMain::Update() {
    engine::GameObject* held = selectTransform.Get();
    if (held == nullptr) {
        // holding_ separates a plant that was lost from the ordinary state of holding nothing. It
        // is cleared in this branch, so the cancel event goes out once and not on every frame.
        if (holding_) {
            // The held plant went by other means: the hold ends with it.
            holding_ = false;
            DestroySelectTransformShadow();
            ShowPlantDragEffect(false);
            EventCenter::Instance().EventTrigger<int>(E_EventType::E_CANCEL_SELECT_CARD, selectId);
        }
        return;
    }
    const engine::Vec3 w = PointerWorld();
    held->SetPosition(w);
    int row = 0;
    int col = 0;
    const bool inLawn = UpdateShadowPlantPos(w, row, col);
    if (SettingManager::Instance().isDragMapCard) {
        UpdatePlantDragPos(w);
    } else {
        UpdatePlantClick(inLawn, row, col);
    }
}

engine::Vec3 GameMain::PointerWorld() const {
    engine::Camera* camera = mainCamera.Get();
    // The fallback camera is used for this call only; mainCamera itself is not updated.
    if (camera == nullptr) camera = engine::Camera::Main(GetWorld());
    // Without a camera no pointer position means anything: a point far off the lawn.
    if (camera == nullptr) return {-1000.0f, -1000.0f, 0.0f};
    engine::Vec3 w = camera->ScreenToWorldPoint(engine::Input::Of(GetWorld()).MousePosition());
    // Drops the camera's depth so that the held plant, which takes this position directly, stays
    // on the z = 0 plane.
    w.z = 0.0f;
    return w;
}

// The result says whether the point is on the lawn, not whether the cell is free; callers check
// HavePlant themselves. The ghost is shown only when both hold.
bool GameMain::UpdateShadowPlantPos(engine::Vec3 pos, int& row, int& col) {
    row = 0;
    col = 0;
    const bool inLawn = StageMapUtils::IsPointInMap(pos);
    engine::GameObject* ghost = selectTransformShadow.Get();
    if (ghost == nullptr) return inLawn;
    bool free = false;
    if (inLawn) {
        StageMapUtils::GetRowAndCol(pos, row, col);
        free = !HavePlant(row, col);
    }
    ghost->SetActive(free);
    if (free) {
        ghost->SetPosition(StageMapUtils::SetPlantPos(row, col));
        // Recomputed on each frame over a free cell because the row changes with the pointer. With
        // a base order of 5 in row 2 the ghost gets 2 * kRowStride + 4, one below that base order
        // in the same row.
        PlantSorting::SetOrder(*ghost, PlantSorting::kRowStride * row + heldBaseOrder_ - 1);
    }
    return inLawn;
}

// Works out the cell from the pointer itself and does not depend on the ghost. Over an occupied
// cell or off the lawn both bands are hidden.
void GameMain::UpdatePlantDragPos(engine::Vec3 worldPosition) {
    if (StageMapUtils::IsPointInMap(worldPosition)) {
        int row = 0;
        int col = 0;
        StageMapUtils::GetRowAndCol(worldPosition, row, col);
        if (!HavePlant(row, col)) {
            if (engine::GameObject* band = rowSelectEffect.Get()) {
                engine::Vec3 p = band->Position();
                // Rows are one unit apart and go downwards: row 0 gives y = 1.75, row 2 gives
                // -0.25. The band keeps its own x and z.
                p.y = kRowEffectTop - static_cast<float>(row);
                band->SetPosition(p);
            }
            if (engine::GameObject* band = colSelectEffect.Get()) {
                engine::Vec3 p = band->Position();
                p.x = StageMapUtils::GRID_WIDTH * static_cast<float>(col) + kColEffectLeft;
                band->SetPosition(p);
            }
            ShowPlantDragEffect(true);
            return;
        }
    }
    ShowPlantDragEffect(false);
}

void GameMain::ShowPlantDragEffect(bool show) {
    if (engine::GameObject* band = rowSelectEffect.Get()) band->SetActive(show);
    if (engine::GameObject* band = colSelectEffect.Get()) band->SetActive(show);
}

// Runs in click mode only; in drag mode a plant is put by the release that reaches OnPointUpCard.
void GameMain::UpdatePlantClick(bool inMap, int row, int col) {
    const engine::Input& input = engine::Input::Of(GetWorld());
    if (input.GetMouseButtonDown(0)) {
        // A press the picked-up shovel digs with is not also a placement.
        if (ShovelControl::TakesPrimaryPress(GetWorld())) return;
        // A press off the lawn or on an occupied cell is ignored and the plant stays held; only
        // the secondary button cancels here.
        if (inMap && !HavePlant(row, col)) PutPlant(row, col);
    } else if (input.GetMouseButtonDown(1)) {
        CancelPutPlant();
    }
}

void GameMain::OnPointUpCard() {
    if (!selectTransform) return;
    // The cell is taken from the pointer at this moment, not from the last Update, so the plant
    // lands where the release happened.
    const engine::Vec3 w = PointerWorld();
    int row = 0;
    int col = 0;
    bool free = false;
    if (StageMapUtils::IsPointInMap(w)) {
        StageMapUtils::GetRowAndCol(w, row, col);
        free = !HavePlant(row, col);
    }
    if (free) {
        PutPlant(row, col);
    } else {
        CancelPutPlant();
    }
    // The hold is over by now, so Update returns early and would leave the bands as they were last
    // drawn; they have to be hidden here.
    ShowPlantDragEffect(false);
}

void GameMain::PutPlant(int row, int col) {
    engine::GameObject* held = selectTransform.Get();
    if (held == nullptr) return;
    BasePlant* plant = held->GetComponent<BasePlant>();
    if (plant == nullptr) {  // PlantManager only hands out plants with one
        CancelPutPlant();
        return;
    }
    held->SetPosition(StageMapUtils::SetPlantPos(row, col));
    DestroySelectTransformShadow();
    // Takes the plant down from kHeldOrder to its order within a row before PlantManager receives
    // it.
    PlantSorting::SetOrder(*held, heldBaseOrder_);
    // The hold is cleared before the manager and the event run, so code they call finds nothing
    // held. Setting selectTransform to null only drops the reference; the plant lives on under the
    // manager.
    holding_ = false;
    selectTransform = nullptr;
    PlantManager::Instance().PutPlant(row, col, plant, plantNode.Get());
    // Raised after a successful put as well: for the cards this event means that the hold has
    // ended, and it removes their grey tint. The cooldown is started by a different event,
    // E_PUT_PLANT_MAP.
    EventCenter::Instance().EventTrigger<int>(E_EventType::E_CANCEL_SELECT_CARD, selectId);
}

void GameMain::CancelPutPlant() {
    EndHoldCancelled(true);
}

void GameMain::EndHoldCancelled(bool raiseCancel) {
    MusicMgr::Instance().PlaySound(std::string(GameDef::TagClickSound));
    // Both objects and the flag are dealt with before the event is raised, so its listeners see a
    // finished hold.
    DestroySelectTransformShadow();
    DestroySelectTransform();
    holding_ = false;
    if (raiseCancel) {
        EventCenter::Instance().EventTrigger<int>(E_EventType::E_CANCEL_SELECT_CARD, selectId);
    }
}

bool GameMain::HavePlant(int row, int col) const {
    return static_cast<bool>(PlantManager::Instance().GetPutPlant(row, col));
}

// Does nothing when there is no ghost, so each way of ending a hold can call it without checking.
void GameMain::DestroySelectTransformShadow() {
    if (engine::GameObject* ghost = selectTransformShadow.Get()) GetWorld().DestroyImmediate(ghost);
    selectTransformShadow = nullptr;
}

void GameMain::DestroySelectTransform() {
    if (engine::GameObject* held = selectTransform.Get()) GetWorld().DestroyImmediate(held);
    selectTransform = nullptr;
}

// --- defeat ---

void GameMain::GameOver() {
    if (isGameOver) return;  // zombies raise it once; a stray second raise changes nothing
    MusicMgr& music = MusicMgr::Instance();
    music.StopBKMusic();
    music.PlaySound("losemusic.ogg");
    // The scream waits 4 s and the banner grows for 1 s, so with both clocks at the same speed the
    // panel opens about 3 s before the scream.
    screamTimer_ =
        TimerMgr::Instance().CreateTimer(true, kScreamDelayMs, Callback<>(this, &GameMain::Scream));
    if (engine::GameObject* banner = gameOverNode.Get()) {
        banner->SetActive(true);
        // The tween runs from the current scale, so the banner is set to zero first in order to
        // grow to full size.
        banner->SetLocalScale({0.0f, 0.0f, 0.0f});
        const engine::Ref<GameMain> self(this);
        bannerTween_ =
            engine::tween::Scale(banner, {1.0f, 1.0f, 1.0f}, kBannerSeconds).OnComplete([self] {
                if (GameMain* main = self.Get()) main->ShowGameOverPanel();
            });
    } else {
        engine::Log::Error("GameMain: gameOverNode 未设置");
        // Without a banner there is no tween to wait for, so the panel opens at once and the
        // defeat still reaches it.
        ShowGameOverPanel();
    }
    isGameOver = true;
}

void GameMain::Scream() {
    // The timer has fired, so its id is forgotten; otherwise OnDestroy would try to remove a spent
    // timer.
    screamTimer_ = 0;
    MusicMgr::Instance().PlaySound("scream.ogg");
}

void GameMain::ShowGameOverPanel() {
    UIMgr::Instance().ShowPanel<GameOverPanel>(E_UILayer::Middle);
}

}  // namespace game
