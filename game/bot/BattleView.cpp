/*
 * Takes a snapshot of the running battle from the game's singletons and the scene, writing to
 * nothing but the caller's Cache. Read first makes sure the cache belongs to the current GameMain,
 * then renews the cell points if the camera has moved, and only then fills the view, because cell
 * points and mowers are copied out of the cache. Every point to tap comes through BotPointer, and
 * an empty one means it found no usable spot.
 */
#include "game/bot/BattleView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/battle/GameMain.h"
#include "game/battle/HpObj.h"
#include "game/battle/MapPlantCard.h"
#include "game/battle/PlantManager.h"
#include "game/battle/Sun.h"
#include "game/battle/SunManager.h"
#include "game/battle/TopCardPlant.h"
#include "game/bot/BotPointer.h"
#include "game/combat/BasePlant.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/CarItem.h"
#include "game/combat/ZombieManager.h"
#include "game/data/SettingManager.h"
#include "game/data/StageMapUtils.h"

namespace game {
namespace {

// An object with no HpObj counts as 0 hit points, so callers cannot tell it from one that has none
// left.
int HitPoints(const engine::GameObject& object) {
    const HpObj* hp = object.GetComponentInChildren<HpObj>(true);
    return hp != nullptr ? hp->hp : 0;
}

}  // namespace

// Dead plants are passed over, so one that is still listed but already detached from the plant
// node is not mistaken for a held one. With no battle running the answer is false.
bool BattleView::Holding() {
    const GameMain* main = GameMain::Instance();
    if (main == nullptr) return false;
    const engine::GameObject* plantNode = main->plantNode.Get();
    for (const auto& ref : PlantManager::Instance().plants) {
        const BasePlant* plant = ref.Get();
        // Put plants stand under the plant node; the held one is at the scene's root.
        if (plant != nullptr && !plant->isDead && plant->Object().Parent() != plantNode)
            return true;
    }
    return false;
}

std::optional<BattleView> BattleView::Read(engine::World& world, const BotPointer& pointer,
                                           double wavesBeganAt, Cache& cache) {
    GameMain* main = GameMain::Instance();
    if (main == nullptr) return std::nullopt;
    // A different GameMain means a new battle, so the whole cache is dropped and nothing of the
    // last one leaks in. The bar and the mowers are searched for only here, so the caller has to
    // pass the same Cache at every look to be spared that search.
    if (cache.battle.Get() != main) {
        cache = Cache{};
        cache.battle = main;
        cache.bar = world.FindComponent<TopCardPlant>();
        for (const engine::GameObject* root : world.Roots()) {
            if (root->IsPersistent()) continue;
            for (CarItem* mower : root->GetComponentsInChildren<CarItem>()) {
                // Rows count downwards from y = 2: a mower at y = 2 is row 0, one at y = -2 is row
                // 4, and y = 0.9 gives 1.1, rounded to row 1. Anything outside 0 to 4 is left out,
                // since the row later indexes v.mower.
                const int row = static_cast<int>(std::lround(2.0f - mower->Object().Position().y));
                if (row >= 0 && row < kRows) cache.mowers.emplace_back(row, mower);
            }
        }
    }
    const engine::Camera* camera = main->mainCamera.Get();
    const float cameraX = camera != nullptr ? camera->Object().Position().x : 0.0f;
    // A fresh cache holds no x, and an empty optional differs from every float, so the first look
    // fills the points even when the camera stands at 0.
    if (cache.cameraX != cameraX) {
        cache.cameraX = cameraX;
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kCols; ++col) {
                const engine::Vec3 stand = StageMapUtils::SetPlantPos(row, col);
                // The cell's middle: a plant stands 0.1 right of and above it.
                auto at = pointer.OnScreen({stand.x - 0.1f, stand.y - 0.1f, 0.0f});
                // A cell whose middle lies under the UI loses its point, because a tap meant for
                // the lawn would go to the UI instead.
                if (at && pointer.CoveredByUi(*at)) at.reset();
                cache.cellPoints[static_cast<size_t>(row)][static_cast<size_t>(col)] = at;
            }
        }
    }

    BattleView v;
    // A negative start means the waves have not begun, and the clock then stays at 0.
    v.time = wavesBeganAt < 0.0 ? 0.0 : world.Time().time - wavesBeganAt;
    v.sun = SunManager::Instance().TotalSunNum();
    v.dragMode = SettingManager::Instance().isDragMapCard;
    v.gameOver = main->isGameOver;
    v.holding = Holding();

    if (const TopCardPlant* bar = cache.bar.Get()) {
        for (const auto& ref : bar->Cards()) {
            const MapPlantCard* card = ref.Get();
            if (card == nullptr) continue;
            // The point is worked out only for a card that can be picked. It may still come back
            // empty when something covers the card, so ready alone does not promise a place to
            // tap.
            const bool ready = card->State() == EMapCrdState::CanPlant;
            v.cards.push_back({.plantId = card->plantId,
                               .ready = ready,
                               .cooling = card->State() == EMapCrdState::Cd,
                               .at = ready ? pointer.Tappable(card->Object()) : std::nullopt});
        }
    }

    if (const engine::GameObject* suns = main->sunNode.Get()) {
        for (const engine::GameObject* child : suns->Children()) {
            const Sun* sun = child->ActiveInHierarchy() ? child->GetComponent<Sun>() : nullptr;
            // Collected suns are skipped although their objects are still there, so the bot does
            // not tap the same sun twice.
            if (sun == nullptr || sun->Collected()) continue;
            if (auto at = pointer.Tappable(*child)) v.suns.push_back(*at);
        }
    }

    for (const auto& ref : ZombieManager::Instance().Zombies()) {
        const BaseZombie* z = ref.Get();
        // Being listed by the manager is not enough: dead zombies, display ones and those already
        // in the house would distort the threat to a row.
        if (z == nullptr || z->isDead || z->display || z->enterHouse) continue;
        v.zombies.push_back({.row = z->row,
                             .x = z->Object().Position().x,
                             .hp = HitPoints(z->Object()),
                             .speed = z->snowing ? z->speedCut : z->speed,
                             .atk = z->atk});
    }

    PlantManager& plants = PlantManager::Instance();
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            Cell& cell = v.cells[static_cast<size_t>(row)][static_cast<size_t>(col)];
            cell.at = cache.cellPoints[static_cast<size_t>(row)][static_cast<size_t>(col)];
            if (const BasePlant* plant = plants.GetPutPlant(row, col).Get()) {
                // For an empty cell or a dead plant the id and hit points keep their zeros, which
                // is how the view marks a free cell.
                if (!plant->isDead) {
                    cell.plantId = plant->plantId;
                    cell.hp = HitPoints(plant->Object());
                }
            }
        }
    }

    for (const auto& [row, ref] : cache.mowers) {
        // The cached Ref gives null once its mower is destroyed, so a mower that is gone and one
        // that has started both leave the row's flag false.
        if (const CarItem* mower = ref.Get(); mower != nullptr && !mower->Started())
            v.mower[static_cast<size_t>(row)] = true;
    }
    for (const engine::GameObject* root : world.Roots()) {
        if (root->IsPersistent() || !root->ActiveInHierarchy()) continue;
        if (const MapPlantCard* card = root->GetComponent<MapPlantCard>()) {
            // Only a card sitting at the scene's root and not in its check state is taken for the
            // reward. If several qualify, the last one sets the result, even to empty.
            if (!card->IsCheckState()) v.reward = pointer.Tappable(*root);
        }
    }
    return v;
}

}  // namespace game
