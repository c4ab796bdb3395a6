// The audio module until the audio back ends exist: silent.
#include "engine/app/Application.h"

namespace engine {

std::unique_ptr<AppModule> CreateAudioModule(const AppOptions&) { return nullptr; }

}  // namespace engine
