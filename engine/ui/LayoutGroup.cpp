/*
 * Places an element's active children in one line or a grid and can resize the element around
 * them. Arrange collects the children with their sizes, derives the block that holds them all,
 * applies fitContent, and then turns each child's place in the block into a pivot position for
 * PlaceAt. The element's rectangle is read only after the resize, because the alignment depends on
 * the new size.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Register() {
    RegisterComponent<LayoutGroup>("LayoutGroup")
        .Field("axis", &LayoutGroup::axis)
        .Field("constraintCount", &LayoutGroup::constraintCount)
        .Field("cellSize", &LayoutGroup::cellSize)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("paddingLeft", &LayoutGroup::paddingLeft)
        .Field("paddingRight", &LayoutGroup::paddingRight)
        .Field("paddingTop", &LayoutGroup::paddingTop)
        .Field("paddingBottom", &LayoutGroup::paddingBottom)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("fitContent", &LayoutGroup::fitContent);
}

void LayoutGroup::Arrange() {
    RectTransform* own = RectTransform::Of(Object());
    if (own == nullptr) return;
    // The children that take part, with their sizes.
    std::vector<Item>& items = items_;
    items.clear();
    Vec2 largest;
    for (GameObject* child : Object().Children()) {
        if (!child->ActiveSelf()) continue;
        RectTransform* rt = RectTransform::Of(*child);
        if (rt == nullptr) continue;
        const Vec2 size = rt->Size();
        items.push_back({rt, size});
        largest = {std::max(largest.x, size.x), std::max(largest.y, size.y)};
    }
    const size_t count = items.size();

    const bool vertical = axis == LayoutAxis::Vertical;
    const bool grid = constraintCount > 0;
    const Vec2 cell{grid && cellSize.x > 0 ? cellSize.x : largest.x,
                    grid && cellSize.y > 0 ? cellSize.y : largest.y};
    // Lines run along the flow; in a grid each line holds `constraintCount` cells.
    const size_t perLine = grid ? static_cast<size_t>(constraintCount) : 1;
    // Rounds up so that a partly filled last line counts: 5 children with 2 per line give (5 + 2 -
    // 1) / 2 = 3 lines.
    const size_t lines = count == 0 ? 0 : (count + perLine - 1) / perLine;
    const size_t across = std::min(count, perLine);

    // The block of children: width × height.
    Vec2 block;
    if (grid) {
        const float columns = static_cast<float>(vertical ? across : lines);
        const float rows = static_cast<float>(vertical ? lines : across);
        // With cells of 100 × 50 and spacing 10, 2 columns and 3 rows make a block of 210 × 170.
        // The max() keeps an empty grid at zero instead of minus one spacing.
        block = {columns * cell.x + std::max(0.0f, columns - 1) * spacing,
                 rows * cell.y + std::max(0.0f, rows - 1) * spacing};
    } else {
        float along = 0.0f;
        for (size_t i = 0; i < count; ++i)
            along += vertical ? items[i].size.y : items[i].size.x;
        along += count > 1 ? static_cast<float>(count - 1) * spacing : 0.0f;
        block = vertical ? Vec2{largest.x, along} : Vec2{along, largest.y};
    }

    if (fitContent) {
        const Vec2 size = own->Size();
        if (vertical) {
            const float h = block.y + paddingTop + paddingBottom;
            // The tolerance spares an element that already fits a new sync of its whole subtree in
            // each pass.
            if (std::abs(size.y - h) > 1e-3f) own->SetHeight(h);
        } else {
            const float w = block.x + paddingLeft + paddingRight;
            if (std::abs(size.x - w) > 1e-3f) own->SetWidth(w);
        }
    }

    const UIRect r = own->LocalRect();
    const Vec2 room{r.width - paddingLeft - paddingRight, r.height - paddingTop - paddingBottom};
    // Relies on TextAnchor being declared row by row, left to right: LowerCenter is 7, so 7 % 3
    // gives fx 0.5 and 7 / 3 gives fy 1.
    const float fx = static_cast<float>(static_cast<int>(childAlignment) % 3) * 0.5f;
    const float fy = static_cast<float>(static_cast<int>(childAlignment) / 3) * 0.5f;
    // If the block is wider than the room, the difference is negative: the excess runs out on the
    // right with fx 0, equally on both sides with 0.5, and on the left with 1.
    const float left = r.x + paddingLeft + (room.x - block.x) * fx;
    const float top = r.y + r.height - paddingTop - (room.y - block.y) * fy;

    float cursor = 0.0f;  // along the flow, for lines
    for (size_t i = 0; i < count; ++i) {
        const Item& item = items[i];
        Vec2 topLeft;  // the child's cell, x right and y down from the block's top-left
        Vec2 slot;     // the cell's size
        if (grid) {
            const size_t line = i / perLine, at = i % perLine;
            const size_t column = vertical ? at : line, row = vertical ? line : at;
            topLeft = {static_cast<float>(column) * (cell.x + spacing),
                       static_cast<float>(row) * (cell.y + spacing)};
            slot = cell;
        } else if (vertical) {
            topLeft = {0.0f, cursor};
            slot = {block.x, item.size.y};
            cursor += item.size.y + spacing;
        } else {
            topLeft = {cursor, 0.0f};
            slot = {item.size.x, block.y};
            cursor += item.size.x + spacing;
        }
        // A smaller child sits in its cell by the alignment.
        const float x = left + topLeft.x + (slot.x - item.size.x) * fx;
        const float y = top - topLeft.y - (slot.y - item.size.y) * fy;
        const Vec2 pivot = item.rect->Pivot();
        // Goes from the child's top-left corner to its pivot, with y up: a 40 × 20 child with a
        // centred pivot and its corner at (0, 0) is placed at (20, -10).
        item.rect->PlaceAt({x + pivot.x * item.size.x, y - (1.0f - pivot.y) * item.size.y});
    }
}

}  // namespace engine
