#pragma once
// Draw order of scene objects, shared by the renderer (what is drawn last is on top) and by
// pointer routing (the top-most object under the pointer gets the event).

#include <cstdint>

namespace engine {

class GameObject;

// Sets `key` to the object's draw-order key (greater = drawn later = on top) and returns true when
// the object draws something that takes part in ordering; false otherwise.
bool RenderOrderOf(const GameObject& object, int64_t& key);

}  // namespace engine
