// Audio players on the null back end: clips decode without a sound device, a one-shot voice lasts
// its clip's real length, pause holds it, overlapping players are independent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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

TEST_F(AudioTest, ShippedSoundsDecodeMusicStreamsBothWithTheirLengthAndGarbageIsRefused) {
    const auto bundles = testing_support::Harness::DataDir() / "bundles" / "audio";
    auto sound = engine::AudioClip::LoadFile((bundles / "sound" / "tap.ogg").string());
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->IsStreamed());
    EXPECT_GT(sound->Length(), 0.01);
    EXPECT_LT(sound->Length(), 5.0);
    // mp3 with a gapless header: the stream knows the track's exact length (48 s, whole bars)
    // without decoding it, and decoding it whole (to play beside another stream) agrees.
    auto music = engine::AudioClip::LoadFile((bundles / "music" / "gameScene.mp3").string());
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsStreamed());
    EXPECT_NEAR(music->Length(), 48.0, 0.01);
    auto decoded = engine::AudioClip::Decode("whole", [&] {
        std::ifstream in(bundles / "music" / "gameScene.mp3", std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }());
    ASSERT_NE(decoded, nullptr);
    EXPECT_NEAR(decoded->Length(), music->Length(), 0.01);
    EXPECT_NE(music->Chunk(), nullptr);
    EXPECT_EQ(engine::AudioClip::Decode("junk", {1, 2, 3, 4, 5}), nullptr);
    EXPECT_EQ(engine::AudioClip::Stream("junk", std::vector<unsigned char>(200000, 7)), nullptr);
}

// A run that plays nothing reads only the lengths: each shipped sound is then a streamed clip
// (as music always is) whose length is the decoded one's to the sample, and still decodes.
TEST_F(AudioTest, WithoutDecodingShortSoundsEveryShippedClipKeepsItsExactLength) {
    const auto bundles = testing_support::Harness::DataDir() / "bundles" / "audio";
    auto bytesOf = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    };
    int clips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(bundles / "sound")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".ogg" && ext != ".mp3") continue;
        const std::string name = entry.path().filename().string();
        const auto decoded = engine::AudioClip::Prepare(name, bytesOf(entry.path()));
        engine::AudioClip::SetDecodeShortSounds(false);
        const auto light = engine::AudioClip::Prepare(name, bytesOf(entry.path()));
        engine::AudioClip::SetDecodeShortSounds(true);
        ASSERT_NE(decoded, nullptr) << name;
        ASSERT_NE(light, nullptr) << name;
        EXPECT_FALSE(decoded->IsStreamed()) << name;
        EXPECT_TRUE(light->IsStreamed()) << name;
        EXPECT_EQ(light->Length(), decoded->Length()) << name;
        EXPECT_NE(light->Chunk(), nullptr) << name;
        ++clips;
    }
    EXPECT_GE(clips, 10);
}

// The device arrives after the first frames: voices still sounding go over to the new back end
// (paused ones stay paused), finished ones are not started again.
TEST_F(AudioTest, ReplacedBackendTakesOverTheVoicesStillSounding) {
    auto& audio = engine::AudioSystem::Of(h.World());
    auto* music = NewSource("music");
    music->SetClip(engine::AudioClip::Silence("loop", 0.2));
    music->SetLoop(true);
    music->Play();
    auto* held = NewSource("held");
    held->SetClip(engine::AudioClip::Silence("held", 1.0));
    held->Play();
    held->Pause();
    auto* done = NewSource("done");
    done->SetClip(engine::AudioClip::Silence("blip", 0.05));
    done->Play();
    h.Step(2);  // 0.1 s: the blip is over
    ASSERT_FALSE(done->IsPlaying());

    audio.ReplaceBackend(engine::CreateNullAudioBackend());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(held->IsPaused());
    EXPECT_FALSE(held->IsPlaying());
    EXPECT_FALSE(done->IsPlaying());
    held->UnPause();
    h.Step(19);  // 0.95 s on the new back end: the held clip started again from its start
    EXPECT_TRUE(held->IsPlaying());
    h.Step(2);
    EXPECT_FALSE(held->IsPlaying());
    EXPECT_TRUE(music->IsPlaying());
}

// A device that goes mid-game: the game plays on silently (sounds started meanwhile too, paused
// ones stay paused), one warning says so, a second notice adds nothing; a device found again
// takes every voice over with one line in the log; while none can be opened, each notice
// tries again without a word.
TEST_F(AudioTest, ALostDeviceFallsBackToSilenceAndAFoundOneTakesTheVoicesBack) {
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    auto& audio = engine::AudioSystem::Of(h.World());
    int opened = 0, closed = 0;
    bool deviceThere = true;
    audio.SetDeviceHandlers(
        [&]() -> std::unique_ptr<engine::AudioBackend> {
            ++opened;
            return deviceThere ? engine::CreateNullAudioBackend() : nullptr;
        },
        [&] { ++closed; });
    audio.DeviceAdded();  // already silent from the start and a device there: taken
    ASSERT_TRUE(audio.OnDevice());
    ASSERT_EQ(opened, 1);

    auto* music = NewSource("music");
    music->SetClip(engine::AudioClip::Silence("loop", 0.2));
    music->SetLoop(true);
    music->Play();
    auto* held = NewSource("held");
    held->SetClip(engine::AudioClip::Silence("held", 1.0));
    held->Play();
    held->Pause();

    deviceThere = false;
    audio.DeviceRemoved();
    audio.DeviceRemoved();
    EXPECT_FALSE(audio.OnDevice());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "sound device is gone"));
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(held->IsPaused());
    auto* blip = NewSource("blip");
    blip->SetClip(engine::AudioClip::Silence("blip", 0.1));
    blip->Play();
    EXPECT_TRUE(blip->IsPlaying());
    h.Step(3);  // a sound started in silence still ends after its length
    EXPECT_FALSE(blip->IsPlaying());

    audio.DeviceAdded();  // a notice, but the device will not open yet
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(audio.OnDevice());
    deviceThere = true;
    audio.DeviceAdded();
    EXPECT_EQ(opened, 3);
    EXPECT_TRUE(audio.OnDevice());
    audio.DeviceAdded();  // on a device: nothing to do
    EXPECT_EQ(opened, 3);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(held->IsPaused());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "sound device is back"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    engine::Log::SetConsoleEnabled(true);
}

// The mixer back end on SDL's dummy device (real mixing, no hardware): the first long track
// takes the music stream, a second one playing meanwhile is decoded onto a channel, and each
// voice stops, pauses and ends on its own.
TEST_F(AudioTest, MixerPlaysTwoStreamedClipsAtOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<engine::AudioBackend> mixer = engine::CreateSdlMixerBackend();
    ASSERT_NE(mixer, nullptr);
    const auto music = testing_support::Harness::DataDir() / "bundles" / "audio" / "music";
    auto first = engine::AudioClip::LoadFile((music / "gameScene.mp3").string());
    auto second = engine::AudioClip::LoadFile((music / "rootScene.mp3").string());
    ASSERT_TRUE(first && second && first->IsStreamed() && second->IsStreamed());

    const engine::AudioBackend::Voice a = mixer->Play(first, true, 0.5f);
    const engine::AudioBackend::Voice b = mixer->Play(second, false, 0.5f);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(mixer->IsSounding(a));
    EXPECT_TRUE(mixer->IsSounding(b));
    mixer->Pause(a);
    EXPECT_TRUE(mixer->IsSounding(a)) << "a paused voice has not finished";
    mixer->Stop(a);
    EXPECT_FALSE(mixer->IsSounding(a));
    EXPECT_TRUE(mixer->IsSounding(b));
    // The stream is free again: the next long track takes it, and the old id stays dead.
    const engine::AudioBackend::Voice c = mixer->Play(first, false, 0.5f);
    EXPECT_TRUE(mixer->IsSounding(c));
    EXPECT_FALSE(mixer->IsSounding(a));
    mixer->Stop(b);
    mixer->Stop(c);
    EXPECT_FALSE(mixer->IsSounding(b));
    EXPECT_FALSE(mixer->IsSounding(c));
}

// The mixer's device closed (lost) and opened again: a clip decoded for the first plays on the
// second, both being opened in the one sample format.
TEST_F(AudioTest, AClipDecodedBeforeTheDeviceWasLostPlaysOnTheNextOne) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<engine::AudioBackend> mixer = engine::CreateSdlMixerBackend();
    ASSERT_NE(mixer, nullptr);
    auto clip = engine::AudioClip::LoadFile(
        (testing_support::Harness::DataDir() / "bundles" / "audio" / "sound" / "tap.ogg").string());
    ASSERT_NE(clip, nullptr);
    mixer.reset();
    engine::AudioDevice::ClosePlayback();
    EXPECT_FALSE(engine::AudioDevice::IsPlaybackDevice());
    ASSERT_TRUE(engine::AudioDevice::ReopenPlayback());
    mixer = engine::CreateSdlMixerBackend();
    ASSERT_NE(mixer, nullptr);
    const engine::AudioBackend::Voice v = mixer->Play(clip, false, 0.5f);
    EXPECT_TRUE(mixer->IsSounding(v));
    mixer->Stop(v);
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
