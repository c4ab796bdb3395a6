/*
 * Registers the mask component by name, with no fields to set.
 */
#include "engine/ui/RectMask.h"

namespace engine {

void RectMask::Register() {
    RegisterComponent<RectMask>("RectMask");
}

}  // namespace engine
