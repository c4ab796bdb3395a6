#pragma once
// Draw orders of plants. A plant's template gives its order within a row (0..9, on a SortingGroup
// of its root when the art is made of parts, else on the root's SpriteRenderer); a plant put in
// row r draws at 10 × r + that order, so a row lower on the screen draws over the rows behind it
// (plants use 0..99, zombies 110 and up). The held plant draws above the whole field while it
// follows the pointer; its ghost draws one below where the plant would draw.

namespace engine {
class GameObject;
}

namespace game {

class PlantSorting {
public:
    static constexpr int kRowStride = 10;
    // The held plant, above plants, zombies, bullets and suns (800), below the card bar (900).
    static constexpr int kHeldOrder = 850;

    // The plant's order: its root SortingGroup's, else its root sprite's; 0 when it has neither.
    static int Order(const engine::GameObject& plant);
    static void SetOrder(engine::GameObject& plant, int order);
    // 10 × row + the plant's order within a row (its current order, taken modulo 10).
    static void SetRowOrder(engine::GameObject& plant, int row);
};

}  // namespace game
