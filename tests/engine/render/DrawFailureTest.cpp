// The SDL back end checks the calls that lose a frame when they fail: a failing frame is reported
// once, frames that go on failing add nothing to the log, and recovery is reported.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backends/SdlRenderBackend.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"

namespace {

TEST(DrawFailure, AFailingFrameIsReportedOnceAndRecoveryIsNoted) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 36, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    // Not created as a render target: making it one fails, as a lost device would.
    SDL_Texture* notATarget =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 36);
    ASSERT_NE(notATarget, nullptr);
    {
        engine::SdlRenderBackend backend(renderer);
        engine::DrawList list;
        list.AddRect({100, 100, 400, 300}, engine::Color{1, 0, 0, 1});
        const engine::TargetView view{0, 0, 64.0f / 1920.0f, 64, 36};

        engine::LogCapture log;
        engine::Log::SetConsoleEnabled(false);
        EXPECT_TRUE(backend.Draw(list, view, nullptr));
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(backend.Draw(list, view, nullptr, notATarget));
        EXPECT_TRUE(backend.Draw(list, view, nullptr));
        EXPECT_FALSE(backend.Draw(list, view, nullptr, notATarget));
        engine::Log::SetConsoleEnabled(true);

        EXPECT_EQ(log.Count(engine::LogLevel::Error,
                            "A frame could not be drawn fully: SDL_SetRenderTarget failed"),
                  2)
            << "once for each run of failing frames";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                                 "Drawing recovered after 3 frame(s) that could not be drawn"));
    }
    SDL_DestroyTexture(notATarget);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
