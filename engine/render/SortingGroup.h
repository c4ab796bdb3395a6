#pragma once
// Draws the renderers on its object and below it together, at the group's sorting order: among
// other renderers and groups the whole subtree sorts as one item, and inside it the renderers
// sort by their own orders. A nested group sorts as one item inside its enclosing group; groups
// nested deeper than that sort by the nearest of them.

#include "engine/core/Component.h"

namespace engine {

class SortingGroup : public Component {
public:
    int sortingOrder = 0;  // greater draws later (on top); kept within -32768..32767
};

}  // namespace engine
