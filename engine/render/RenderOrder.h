#pragma once
// Draw order of scene objects, shared by the renderer (what is drawn last is on top) and by
// pointer routing (the top-most object under the pointer gets the event).
//
// The key compares, most significant first:
//   1. the sorting order of the outermost enabled SortingGroup on the object or its parents, or
//      the renderer's own sorting order when there is none;
//   2. which group (or ungrouped renderer) it is, so that a group's renderers stay together;
//   3. inside a group: the renderer's own sorting order (or, for a renderer in a nested group,
//      that group's order);
//   4. the object itself, a stable tie-break while it lives.
// Orders are clamped to -32768..32767. The tie-breaks come from the objects' handle slots, so
// they stay fixed for an object's life but say nothing about creation order; they are exact
// while fewer than 65536 objects live at once.

#include <cstdint>

namespace engine {

class GameObject;

// Sets `key` to the object's draw-order key (greater = drawn later = on top) and returns true when
// the object draws something that takes part in ordering (an enabled SpriteRenderer or TextMesh;
// failing those, an enabled SortingGroup, keyed as the group's bottom); false otherwise.
bool RenderOrderOf(const GameObject& object, int64_t& key);

// The key of a renderer with `sortingOrder` on `object` (what RenderOrderOf uses).
int64_t RenderOrderKey(const GameObject& object, int sortingOrder);

}  // namespace engine
