#pragma once
// The battle controller, one per battle scene (a SingletonMono: GameMain::Instance() is nullptr
// outside a battle). It holds the scene's fixed objects other parts create things under (zombies,
// bullets, plants, suns), the point collected sun flies to, the defeat banner and the two drag
// highlights; it turns a selected card into a held plant with its ghost and puts it on the lawn
// (click mode: tap a card, then a cell; drag mode, SettingManager::isDragMapCard: press a card,
// drag, release over a cell); and it runs the defeat sequence on E_GAME_OVER.
//
// Holding: SelectCard asks PlantManager for the card's plant; when it arrives it is the held plant
// (following the pointer) and a copy of it is the ghost (half transparent, one sorting order
// lower, shown at the free cell under the pointer). A put or a cancel ends the hold and raises
// E_CANCEL_SELECT_CARD with the card's plant id.
//
// Rules beyond the plain flow:
// - A plant that arrives while another is held cancels the earlier hold first ("tap.ogg", and
//   E_CANCEL_SELECT_CARD with the earlier card's id), so no plant or ghost is ever orphaned. When
//   both holds are of the same card, the card stays grey: its plant is held again.
// - A plant is put at the standing point of the cell the grid records, never at a ghost position
//   that may be stale.
// - In click mode a primary press that the picked-up shovel takes (ShovelControl) is not also
//   read as a placement.
// - A plant arriving after the controller is gone is destroyed; the scream timer and the banner
//   tween of the defeat end with the controller, so leaving the battle mid-defeat runs nothing on
//   freed objects and no scream plays over the title.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenManager.h"
#include "game/core/SingletonMono.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class GameMain : public SingletonMono<GameMain> {
public:
    static void Register();

    // The scene's main camera; converts pointer positions to world points (the shovel reads it
    // too). Overwritten with the main camera at start.
    engine::Ref<engine::Camera> mainCamera;
    engine::ObjectRef zombieNode;    // parent of zombies
    engine::ObjectRef bulletNode;    // parent of bullets and impact effects
    engine::ObjectRef plantNode;     // parent of plants once they are put on the lawn
    engine::ObjectRef sunNode;       // parent of suns
    engine::ObjectRef sunNumNode;    // the sun counter: collected suns fly to its world position
    engine::ObjectRef gameOverNode;  // the defeat banner, inactive until defeat
    // Set once the defeat sequence has started; zombies read it so that only the first zombie in
    // the house raises E_GAME_OVER. Never reset during a battle.
    bool isGameOver = false;
    engine::ObjectRef rowSelectEffect;  // drag-mode highlight of the row under the pointer
    engine::ObjectRef colSelectEffect;  // drag-mode highlight of the column under the pointer

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Whether the cell holds a plant whose object still exists (a dead plant's stale grid entry
    // reads as free).
    bool HavePlant(int row, int col) const;

private:
    void SelectCard(int id);
    bool UpdateShadowPlantPos(engine::Vec3 pos, int& row, int& col);
    void UpdatePlantDragPos(engine::Vec3 worldPosition);
    void ShowPlantDragEffect(bool show);
    void UpdatePlantClick(bool inMap, int row, int col);
    void OnPointUpCard();
    void PutPlant(int row, int col);
    void CancelPutPlant();
    void SetSelectTransformShadow();
    void DestroySelectTransformShadow();
    void DestroySelectTransform();
    void GameOver();

    // The plant of card `id` has arrived: it becomes the held plant, a copy of it the ghost.
    void OnPlantArrived(int id, engine::GameObject* plant);
    // Ends the hold without putting: "tap.ogg", ghost and plant destroyed; E_CANCEL_SELECT_CARD
    // with selectId when raiseCancel.
    void EndHoldCancelled(bool raiseCancel);
    // The pointer's world point (z = 0).
    engine::Vec3 PointerWorld() const;
    void Scream();
    void ShowGameOverPanel();

    engine::ObjectRef selectTransform;        // the held plant
    engine::ObjectRef selectTransformShadow;  // its ghost
    int selectId = 0;                         // plant id of the card whose plant is held

    bool holding_ = false;   // a hold is under way (its plant may have been destroyed meanwhile)
    int heldBaseOrder_ = 0;  // the held plant's order within a row, from its template
    int screamTimer_ = 0;    // the defeat's real-time timer, 0 when none runs
    engine::TweenHandle bannerTween_;
};

}  // namespace game
