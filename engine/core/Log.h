#pragma once
// The engine's console log: info, warning and error lines, each written to stderr as one line
// ("[info] ...", "[warning] ...", "[error] ..."). Tests capture what was logged with LogCapture.
// Thread-safe: asset loads on worker threads may log.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Sinks see every line after it went to stderr. Returns an id for RemoveSink.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Mutes the stderr copy (tests that provoke many errors keep their output readable).
    static void SetConsoleEnabled(bool enabled);
};

// Records every line logged while it lives (RAII), on any thread.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // True when some line of that level contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    // How many lines of that level contain `fragment` (empty fragment: all lines of the level).
    int Count(LogLevel level, std::string_view fragment = {}) const;
    void Clear();

private:
    struct State;
    State* state_;
    int sinkId_;
};

const char* ToString(LogLevel level);

}  // namespace engine
