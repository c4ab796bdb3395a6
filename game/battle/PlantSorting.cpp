/*
 * Reads and writes a plant's draw order on its root SortingGroup, or on its root SpriteRenderer
 * when there is no group, and moves that order into a lawn row's band.
 */
#include "game/battle/PlantSorting.h"

#include "engine/core/GameObject.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

int PlantSorting::Order(const engine::GameObject& plant) {
    if (const auto* group = plant.GetComponent<engine::SortingGroup>()) return group->sortingOrder;
    if (const auto* sprite = plant.GetComponent<engine::SpriteRenderer>())
        return sprite->sortingOrder;
    return 0;
}

void PlantSorting::SetOrder(engine::GameObject& plant, int order) {
    if (auto* group = plant.GetComponent<engine::SortingGroup>()) {
        group->sortingOrder = order;
    } else if (auto* sprite = plant.GetComponent<engine::SpriteRenderer>()) {
        sprite->sortingOrder = order;
    }
}

void PlantSorting::SetRowOrder(engine::GameObject& plant, int row) {
    // The order within a row survives a plant put twice (its order already holds a row's part).
    const int withinRow = ((Order(plant) % kRowStride) + kRowStride) % kRowStride;
    // Order 23 put into row 4 keeps its 3 and becomes 43. Adding the stride before the second
    // modulo keeps negatives in range: -1 gives 9.
    SetOrder(plant, kRowStride * row + withinRow);
}

}  // namespace game
