#pragma once
// Arranges the element's active children in a line or a grid, so lists built at run time (the
// entries of a stage list, say) need no positions of their own. Runs in every layout pass (the
// start of the input phase and before drawing), after the nested groups inside it.
//
//   axis             Vertical: one column from the top down (a grid fills rows left to right,
//                    then goes down); Horizontal: one row from the left (a grid fills columns
//                    top down, then goes right)
//   constraintCount  0: a single line; N > 0: a grid of N columns (Vertical) or N rows
//                    (Horizontal)
//   cellSize         the grid's cell; 0 on an axis: the largest child on that axis. In a line,
//                    each child keeps its own size
//   spacing          between neighbours, both directions
//   padding*         inside the element's edges
//   childAlignment   where the block of children sits within the padded rectangle, and where
//                    a smaller child sits across a line
//   fitContent       the element takes the height (Vertical) or width (Horizontal) the children
//                    need, keeping its anchors and pivot (a scroll view's content grows with
//                    its entries)
// Children keep their anchors and pivots; only their anchored positions are set. Child scale is
// not taken into account.

#include <array>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Field.h"
#include "engine/core/Math.h"
#include "engine/ui/Label.h"

namespace engine {

class RectTransform;

enum class LayoutAxis { Vertical, Horizontal };

class LayoutGroup : public Component {
public:
    static void Register();

    LayoutAxis axis = LayoutAxis::Vertical;
    int constraintCount = 0;
    Vec2 cellSize;
    float spacing = 0.0f;
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitContent = false;

    // Places the children now (the layout pass calls it).
    void Arrange();

private:
    struct Item {
        RectTransform* rect;
        Vec2 size;
    };
    std::vector<Item> items_;  // reused each pass
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::LayoutAxis> {
    static constexpr std::array<std::pair<engine::LayoutAxis, const char*>, 2> values = {
        {{engine::LayoutAxis::Vertical, "Vertical"},
         {engine::LayoutAxis::Horizontal, "Horizontal"}}};
};
