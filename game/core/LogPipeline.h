#pragma once
// A levelled logger: each message goes to the console log (at info level, whatever its kind) and,
// when a file is set, is first appended as one line to that file. Messages above logLevel are
// dropped: INFO lets everything through, WARNING drops I, ERROR keeps only E, NONE drops all.
//
// The file path is relative to the per-user folder of the current world (World::UserDir()); a
// path that is absolute or climbs out of that folder is refused (std::invalid_argument). A file
// that cannot be written makes I/W/E throw std::runtime_error to their caller.
//
// Main thread only; nothing locks the file.

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/core/TextForm.h"

namespace game {

class LogPipeline {
public:
    enum class ELogLevel : int32_t { NONE = 0, ERROR = 1, WARNING = 2, INFO = 3 };

    LogPipeline() = default;
    // An empty filePath means no file.
    explicit LogPipeline(std::string filePath);

    void SetFilePath(std::string filePath);
    const std::string& FilePath() const { return filePath_; }

    template <class T>
    void I(const T& message) {
        if (logLevel == ELogLevel::INFO) Print("[I] " + TextForm(message));
    }
    template <class T>
    void W(const T& message) {
        if (logLevel >= ELogLevel::WARNING) Print("[W] " + TextForm(message));
    }
    template <class T>
    void E(const T& message) {
        if (logLevel >= ELogLevel::ERROR) Print("[E] " + TextForm(message));
    }

    // The file a path names inside `userDir`; empty when the path is absolute or leaves it.
    static std::filesystem::path ResolveInUserDir(const std::filesystem::path& userDir,
                                                  const std::string& filePath);

    ELogLevel logLevel = ELogLevel::INFO;

private:
    void Print(const std::string& logMsg);
    void WriteToFile(const std::string& message);

    std::string filePath_;
};

}  // namespace game
