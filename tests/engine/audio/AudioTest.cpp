// Audio players on the null back end: clips decode without a sound device, a one-shot voice lasts
// its clip's real length, pause holds it, overlapping players are independent.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/common/Harness.h"

namespace {

class AudioTest : public ::testing::Test {
protected:
    testing_support::Harness h{0.05};
    engine::AudioSource* NewSource(const char* name) {
        return h.World().CreateObject(name)->AddComponent<engine::AudioSource>();
    }
};

TEST_F(AudioTest, OneShotEndsAfterItsRealLengthEvenUnderTimeScaleZero) {
    auto clip = engine::AudioClip::Silence("blip", 0.3);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 0.3, 1e-3);
    auto* source = NewSource("s");
    source->SetClip(clip);
    source->Play();
    h.World().SetTimeScale(0.0f);  // real time still runs
    h.Step(5);                     // 0.25 s
    EXPECT_TRUE(source->IsPlaying());
    h.Step(1);  // 0.30 s
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, LoopingNeverEndsAndPauseHoldsTheRemainingTime) {
    auto clip = engine::AudioClip::Silence("hum", 0.1);
    auto* loop = NewSource("loop");
    loop->SetClip(clip);
    loop->SetLoop(true);
    loop->Play();
    auto* once = NewSource("once");
    once->SetClip(clip);
    once->Play();
    h.Step(1);
    once->Pause();
    EXPECT_FALSE(once->IsPlaying()) << "a paused player is not playing";
    h.Step(10);
    EXPECT_TRUE(loop->IsPlaying());
    once->UnPause();
    EXPECT_TRUE(once->IsPlaying()) << "the paused time did not count";
    h.Step(1);
    EXPECT_FALSE(once->IsPlaying());
    loop->Stop();
    EXPECT_FALSE(loop->IsPlaying());
}

TEST_F(AudioTest, TwoPlayersOfOneClipAndDeactivationStops) {
    auto clip = engine::AudioClip::Silence("chomp", 0.5);
    auto* a = NewSource("a");
    auto* b = NewSource("b");
    a->SetClip(clip);
    b->SetClip(clip);
    a->Play();
    h.Step(4);
    b->Play();
    h.Step(7);  // a ended at 0.5 s, b has 0.15 s left
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    b->Object().SetActive(false);
    EXPECT_FALSE(b->IsPlaying());
}

TEST_F(AudioTest, ShippedClipsDecodeWithTheirLengthAndGarbageIsRefused) {
    const auto bundles = testing_support::Harness::DataDir() / "bundles" / "audio";
    auto sound = engine::AudioClip::LoadFile((bundles / "sound" / "tap.ogg").string());
    ASSERT_NE(sound, nullptr);
    EXPECT_GT(sound->Length(), 0.01);
    EXPECT_LT(sound->Length(), 5.0);
    // mp3 with a gapless header: the decoder gives the track's exact length (48 s, whole bars).
    auto music = engine::AudioClip::LoadFile((bundles / "music" / "gameScene.mp3").string());
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->Length(), 48.0, 0.01);
    EXPECT_EQ(engine::AudioClip::Decode("junk", {1, 2, 3, 4, 5}), nullptr);
}

TEST_F(AudioTest, ClipsLoadFromTheSoundBundleBothWays) {
    engine::AudioSystem::Of(h.World());  // registers the clip loader
    auto& assets = engine::Assets::Of(h.World());
    auto now = assets.LoadNow<engine::AudioClip>("audio/sound", "chomp.ogg");
    ASSERT_NE(now, nullptr);
    EXPECT_GT(now->Length(), 0.05);
    std::shared_ptr<engine::AudioClip> later;
    int calls = 0;
    assets.Load<engine::AudioClip>(
        "audio/sound", "plant.ogg",
        [&](std::shared_ptr<engine::AudioClip> c) {
            later = std::move(c);
            ++calls;
        },
        false);
    EXPECT_EQ(calls, 0) << "an asynchronous load completes in a later frame";
    h.Step();
    EXPECT_EQ(calls, 1);
    ASSERT_NE(later, nullptr);
    EXPECT_GT(later->Length(), 0.05);
}

}  // namespace
