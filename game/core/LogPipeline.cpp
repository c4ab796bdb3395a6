/*
 * Checks log file paths when they are set and writes messages to the file and then the console.
 * Only the relative path is stored; WriteToFile joins it to the current world's user folder for
 * each message, so a path can be set before any world exists. The file is opened and closed again
 * per message.
 */
#include "game/core/LogPipeline.h"

#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {
namespace {
void CheckPath(const std::string& filePath) {
    if (filePath.empty()) return;
    // Any folder will do for the check: only the shape of the path matters here.
    if (LogPipeline::ResolveInUserDir("user", filePath).empty()) {
        throw std::invalid_argument("LogPipeline: the log file '" + filePath +
                                    "' must be a relative path inside the per-user folder");
    }
}
}  // namespace

LogPipeline::LogPipeline(std::string filePath) {
    CheckPath(filePath);
    filePath_ = std::move(filePath);
}

void LogPipeline::SetFilePath(std::string filePath) {
    // Checked before the assignment, so a refused path leaves the previous file in use.
    CheckPath(filePath);
    filePath_ = std::move(filePath);
}

std::filesystem::path LogPipeline::ResolveInUserDir(const std::filesystem::path& userDir,
                                                    const std::string& filePath) {
    const std::filesystem::path relative(filePath);
    if (relative.empty() || relative.is_absolute() || relative.has_root_name() ||
        relative.has_root_directory()) {
        return {};
    }
    // Refuses any ".." part, even one that would stay inside: "logs/../game.log" gives an empty
    // path.
    for (const auto& part : relative) {
        if (part == "..") return {};
    }
    if (!relative.has_filename()) return {};
    return userDir / relative;
}

void LogPipeline::Print(const std::string& logMsg) {
    WriteToFile(logMsg);
    engine::Log::Info(logMsg);
}

void LogPipeline::WriteToFile(const std::string& message) {
    if (filePath_.empty()) return;
    const engine::World* world = engine::World::Current();
    if (world == nullptr || world->UserDir().empty()) {
        throw std::runtime_error("LogPipeline: no per-user folder to write '" + filePath_ + "' in");
    }
    const std::filesystem::path path = ResolveInUserDir(world->UserDir(), filePath_);
    // The error can be dropped here because a missing folder makes the open below fail, and the
    // stream test reports it.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::app);
    out << message << '\n';
    // Pushes buffered text out first, so that a failed write shows in the stream state tested
    // next.
    out.flush();
    if (!out) throw std::runtime_error("LogPipeline: cannot write the log file " + path.string());
}

}  // namespace game
