#include "engine/render/RenderOrder.h"

namespace engine {

// Until sprites exist nothing is drawn, so nothing takes part in ordering.
bool RenderOrderOf(const GameObject&, int64_t&) { return false; }

}  // namespace engine
