/*
 * Sends each line to stderr and then to the registered sinks, all under one process-wide mutex, so
 * lines from different threads do not mix and sinks run one at a time. A capture is a sink with
 * its own mutex: logging takes the registry lock first and the capture lock second, while reading
 * a capture takes just the latter, so the two cannot deadlock.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    // Atomic because the switch is flipped without taking the mutex.
    std::atomic<bool> console{true};
};

Registry& GetRegistry() {
    static Registry registry;  // never destroyed before the last log line of static teardown
    return registry;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    if (r.console.load()) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()),
                     text.data());
    }
    // The lock is still held and is not recursive, so a sink must not add or remove sinks either.
    for (auto& [id, sink] : r.sinks)
        sink(level, text);
}

int Log::AddSink(Sink sink) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    int id = r.nextId++;
    r.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    // An unknown id removes nothing. Since writing holds the same lock, no call to the sink is
    // still running once this returns.
    std::erase_if(r.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
    GetRegistry().console.store(enabled);
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(new State) {
    State* s = state_;
    // The sink runs under the registry lock, so it must not log itself.
    sinkId_ = Log::AddSink([s](LogLevel level, std::string_view text) {
        std::lock_guard lock(s->mutex);
        s->lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // Must precede the delete: the sink holds a raw pointer to the state.
    Log::RemoveSink(sinkId_);
    delete state_;
}

// Returns a copy, so the caller can walk it while other threads keep logging.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    // Takes no lock here, as Count locks the same non-recursive mutex.
    return Count(level, fragment) > 0;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(
        std::count_if(state_->lines.begin(), state_->lines.end(), [&](const LogLine& l) {
            return l.level == level && l.text.find(fragment) != std::string::npos;
        }));
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace engine
