#pragma once
// The game's debug log calls, on top of the engine's console log.
//
// ForceLog and ForceLogError are active in every build and prefix "[Force Log] ".
// Log, LogWarning, LogError and ELog are for development builds only: call them through the
// macros below, which in a release build (NDEBUG) remove the call together with its argument
// expression, so nothing is evaluated or formatted. In a release build the functions themselves
// do not exist, which turns a direct call into a compile error instead of silent work.
//
//   ILDebug::ForceLogError(message);   // "[Force Log] <message>" at error level
//   IL_LOG(waveIndex);                  // development builds: the value at info level
//   IL_ELOG(state);                     // development builds: "[<frame>](<game seconds>) <state>"
//
// Messages of any type are written in their text form (TextForm.h).

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/core/TextForm.h"

namespace game {

class ILDebug {
public:
    template <class T>
    static void ForceLogError(const T& str) {
        engine::Log::Error("[Force Log] " + TextForm(str));
    }
    template <class T>
    static void ForceLog(const T& str) {
        engine::Log::Info("[Force Log] " + TextForm(str));
    }

#ifndef NDEBUG
    template <class T>
    static void Log(const T& str) {
        engine::Log::Info(TextForm(str));
    }
    template <class T>
    static void LogWarning(const T& str) {
        engine::Log::Warning(TextForm(str));
    }
    template <class T>
    static void LogError(const T& str) {
        engine::Log::Error(TextForm(str));
    }
    // "[{frames since start}]({game time in seconds}) {message}" at error level.
    template <class T>
    static void ELog(const T& str) {
        engine::Log::Error(ELogPrefix() + TextForm(str));
    }

private:
    static std::string ELogPrefix();
#endif
};

}  // namespace game

#ifndef NDEBUG
#define IL_LOG(...) ::game::ILDebug::Log(__VA_ARGS__)
#define IL_LOG_WARNING(...) ::game::ILDebug::LogWarning(__VA_ARGS__)
#define IL_LOG_ERROR(...) ::game::ILDebug::LogError(__VA_ARGS__)
#define IL_ELOG(...) ::game::ILDebug::ELog(__VA_ARGS__)
#else
#define IL_LOG(...) static_cast<void>(0)
#define IL_LOG_WARNING(...) static_cast<void>(0)
#define IL_LOG_ERROR(...) static_cast<void>(0)
#define IL_ELOG(...) static_cast<void>(0)
#endif
