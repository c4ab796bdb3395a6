// Placeholder until the input script player exists: --input is not played yet.
#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AppModule> CreateInputScriptModule(const AppOptions& options) {
    if (!options.inputScript.empty()) Log::Warning("--input is not supported by this build");
    return nullptr;
}

}  // namespace engine
