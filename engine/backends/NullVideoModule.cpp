// The video module until the SDL back end exists: no window; headless runs only.
#include "engine/app/Application.h"

namespace engine {

std::unique_ptr<AppModule> CreateVideoModule(const AppOptions&) { return nullptr; }

}  // namespace engine
