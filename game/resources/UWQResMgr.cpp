/*
 * Serves a file request with a coroutine that starts a std::async read, gives up at least one
 * frame and then runs one of the two callbacks if it was supplied. A refused path starts no read
 * and ends in the same failure branch as a failed one.
 */
#include "game/resources/UWQResMgr.h"

#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/DataFile.h"
#include "engine/core/Log.h"

namespace game {

void UWQResMgr::Refuse(const std::string& path, std::function<void()> failCallBack) {
    engine::Log::Error("UWQResMgr: '" + path + "' can only be read as text or bytes");
    // Failures arrive in a later frame too, like every other answer of a request.
    StartRoutine([](std::function<void()> fail) -> engine::Routine {
        // The callback is a parameter, not a capture: parameters live in the coroutine frame,
        // while captures belong to the lambda object, which is gone when this resumes.
        co_await engine::NextFrame{};
        if (fail) fail();
    }(std::move(failCallBack)));
}

engine::Routine UWQResMgr::ReadRoutine(std::string path,
                                       std::function<void(std::vector<unsigned char>)> done,
                                       std::function<void()> failCallBack) {
    std::future<ReadResult> read;
    const bool safe = engine::AssetPath::IsSafe(path);
    if (safe) {
        // The full path is built here and moved into the task, so the worker does not touch the
        // world or the coroutine's locals.
        read = std::async(std::launch::async, [file = GetWorld().DataDir() / path] {
            ReadResult r;
            r.ok = engine::DataFile::Read(file, r.bytes, r.error);
            return r;
        });
    } else {
        engine::AssetPath::ReportRefused("data file path", path);
    }
    co_await engine::NextFrame{};
    // Fixed-step runs take the answer in exactly the next frame, so they stay deterministic.
    const bool wait = engine::Assets::Of(GetWorld()).Config().completeNextFrame;
    // A refused path leaves the future invalid, and wait_for needs a valid one, so that is tested
    // first. When wait is set the loop is skipped and get() below blocks until the read ends.
    while (read.valid() && !wait &&
           read.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        co_await engine::NextFrame{};
    }
    ReadResult result = safe ? read.get() : ReadResult{};
    if (!result.ok) {
        if (safe)
            engine::Log::Error("UWQResMgr: " + path + " cannot be read (" + result.error + ")");
        if (failCallBack) failCallBack();
        co_return;
    }
    if (done) done(std::move(result.bytes));
}

}  // namespace game
