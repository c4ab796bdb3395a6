/*
 * Builds standalone pipelines; a refused path throws out of CreatePipeline.
 */
#include "game/core/Log.h"

#include <utility>

namespace game {

LogPipeline Log::CreatePipeline(std::string filePath) {
    return LogPipeline(std::move(filePath));
}

}  // namespace game
