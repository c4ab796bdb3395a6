#pragma once
// The static facade of one process-wide LogPipeline (no file until SetFilePath).
//
//   game::Log::W("slow frame");             // "[W] slow frame" on the console
//   game::Log::SetFilePath("logs/game.log");  // also appended to <per-user folder>/logs/game.log
//
// Inside namespace game, engine::Log (the console) must be named in full.

#include <string>
#include <utility>

#include "game/core/LogPipeline.h"

namespace game {

class Log {
public:
    // A separate pipeline writing to filePath; the shared one is unchanged.
    static LogPipeline CreatePipeline(std::string filePath);

    static const std::string& FilePath() { return _ins.FilePath(); }
    static void SetFilePath(std::string filePath) { _ins.SetFilePath(std::move(filePath)); }

    template <class T>
    static void I(const T& message) {
        _ins.I(message);
    }
    template <class T>
    static void W(const T& message) {
        _ins.W(message);
    }
    template <class T>
    static void E(const T& message) {
        _ins.E(message);
    }

    // The shared pipeline itself (its level).
    static LogPipeline& Pipeline() { return _ins; }

private:
    static inline LogPipeline _ins;
};

}  // namespace game
