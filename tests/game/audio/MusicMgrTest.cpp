// Music and sound on the game's own clips and sound player (null audio back end: a voice lasts
// its clip's real length): overlapping sounds, players going back to the pool after their clip,
// pausing, volumes, the pool's cap, the music track and its replacement.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/audio/MusicMgr.h"
#include "game/audio/RegisterAudio.h"
#include "game/core/PoolMgr.h"
#include "game/core/PoolObj.h"
#include "game/core/SingletonRegistry.h"
#include "game/resources/RegisterResources.h"
#include "tests/common/Harness.h"

namespace {

using engine::AudioSource;
using game::MusicMgr;
using game::PoolMgr;

constexpr const char* kTap = "tap.ogg";

// Each test gets a fresh harness and fresh singletons, so no player, pool or volume setting
// carries over from the test before.
class MusicMgrTest : public ::testing::Test {
protected:
    // The harness is a member, so it already exists when this body runs. The reset comes last and
    // drops managers that earlier tests may have left.
    MusicMgrTest() {
        game::PoolObj::Register();
        game::RegisterAudio();
        game::RegisterResources();
        game::SingletonRegistry::ResetAllForTests();
    }
    // TearDown runs before the fixture is destroyed, so the singletons are dropped while the
    // harness and its world still exist.
    void TearDown() override { game::SingletonRegistry::ResetAllForTests(); }

    MusicMgr& Music() { return MusicMgr::Instance(); }
    // Looks up an existing pool. The tests call it only after they have played a sound, and use
    // the result without a null check.
    const game::PoolData* Pool() { return PoolMgr::Instance().FindPool(MusicMgr::kSoundObj); }
    // The index follows the manager's list of active sounds; at() throws if there is no such
    // entry.
    AudioSource* Player(size_t i) { return Music().SoundList().at(i).Get(); }
    // Loads the clip on the spot and gives 0 if it is missing, which is why a test that depends on
    // the length asserts that it is positive.
    double Length(const char* sound) {
        auto clip =
            engine::Assets::Of(h.World()).LoadNow<engine::AudioClip>(MusicMgr::kSoundBundle, sound);
        return clip ? clip->Length() : 0.0;
    }

    testing_support::Harness h;
};

TEST_F(MusicMgrTest, TwoSoundsOfOneClipInOneFramePlayOnTwoPlayers) {
    Music().PlaySound(kTap);
    Music().PlaySound(kTap);
    ASSERT_EQ(Music().SoundList().size(), 2u);
    AudioSource* a = Player(0);
    AudioSource* b = Player(1);
    EXPECT_NE(a, b);
    for (AudioSource* s : {a, b}) {
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_EQ(s->Clip()->Name(), kTap);
        EXPECT_FALSE(s->Loop());
        EXPECT_EQ(s->Object().Name(), MusicMgr::kSoundObj);
    }
    EXPECT_EQ(Pool()->UsedCount(), 2);
}

TEST_F(MusicMgrTest, AFinishedSoundGoesBackToThePoolAndItsPlayerIsReused) {
    const double length = Length(kTap);
    ASSERT_GT(length, 0.0);
    Music().PlaySound(kTap);
    AudioSource* player = Player(0);
    // Halfway through the clip the player must still be in the list.
    h.Advance(length / 2);
    EXPECT_EQ(Music().SoundList().size(), 1u);
    // The physics step after the clip has ended returns it.
    ASSERT_TRUE(h.StepUntil([&] { return Music().SoundList().empty(); }, length / 2 + 0.1));
    // Count is the number of players waiting in the pool, and UsedCount the number handed out.
    EXPECT_EQ(Pool()->Count(), 1);
    EXPECT_EQ(Pool()->UsedCount(), 0);
    EXPECT_FALSE(player->Object().ActiveSelf());
    // A pooled player lets go of its clip and must be given one again when it is reused.
    EXPECT_EQ(player->Clip(), nullptr);

    Music().PlaySound(kTap);
    // The same pointer shows that the player came from the pool and was not newly made.
    EXPECT_EQ(Player(0), player);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(MusicMgrTest, PausedSoundsStayOutOfThePoolUntilResumedAndFinished) {
    const double length = Length(kTap);
    Music().PlaySound(kTap);
    AudioSource* player = Player(0);
    Music().PlayOrPauseSound(false);
    EXPECT_FALSE(Music().SoundIsPlay());
    EXPECT_TRUE(player->IsPaused());
    // More than twice the clip's length: a paused player is not playing, yet must not be mistaken
    // for a finished one and collected.
    h.Advance(length * 2 + 0.1);
    EXPECT_EQ(Music().SoundList().size(), 1u);
    EXPECT_EQ(Pool()->UsedCount(), 1);

    Music().PlayOrPauseSound(true);
    EXPECT_TRUE(player->IsPlaying());
    // The limit covers a whole clip, so the test holds wherever in the clip the pause fell.
    ASSERT_TRUE(h.StepUntil([&] { return Music().SoundList().empty(); }, length + 0.1));
    EXPECT_EQ(Pool()->Count(), 1);
}

TEST_F(MusicMgrTest, VolumesApplyAtOnceAndToLaterSoundsAndMusic) {
    Music().PlayBKMusic("gameScene.mp3");
    // The music clip loads asynchronously, so the test waits for playback before it reads the
    // source's state.
    ASSERT_TRUE(h.StepUntil([&] { return Music().BKMusic()->IsPlaying(); }, 1.0));
    EXPECT_FLOAT_EQ(Music().BKMusic()->Volume(), 0.1f);  // the volume before the launcher's
    EXPECT_TRUE(Music().BKMusic()->Loop());
    Music().ChangeBKMusicValue(0.5f);
    EXPECT_FLOAT_EQ(Music().BKMusic()->Volume(), 0.5f);

    Music().PlaySound("awooga.ogg");
    // The first sound is already playing when the volume changes, and the next one starts after
    // it, so the two checks cover both cases.
    Music().ChangeSoundValue(0.5f);
    EXPECT_FLOAT_EQ(Player(0)->Volume(), 0.5f);
    Music().PlaySound(kTap);
    EXPECT_FLOAT_EQ(Player(1)->Volume(), 0.5f);
}

TEST_F(MusicMgrTest, TheMusicTrackIsReplacedByTheLastRequestToArrive) {
    Music().ChangeBKMusicValue(0.4f);  // before any music: kept for the first track
    Music().PlayBKMusic("rootScene.mp3");
    // The music object exists as soon as the request is made, even though its clip has not
    // arrived.
    engine::GameObject* object = h.World().FindObject(MusicMgr::kBKMusicObj);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_NE(object->GetComponent<engine::AudioListener>(), nullptr);
    EXPECT_FALSE(Music().BKMusic()->IsPlaying());  // the clip arrives in a later frame
    // Made while the first request is still pending, so both clips are on their way. After the
    // steps the later request must have won, and the volume set before any music must still apply.
    Music().PlayBKMusic("gameScene.mp3");
    h.Step(3);
    ASSERT_TRUE(Music().BKMusic()->IsPlaying());
    EXPECT_EQ(Music().BKMusic()->Clip()->Name(), "gameScene.mp3");
    EXPECT_FLOAT_EQ(Music().BKMusic()->Volume(), 0.4f);

    Music().PauseBKMusic();
    EXPECT_TRUE(Music().BKMusic()->IsPaused());
    Music().StopBKMusic();
    EXPECT_FALSE(Music().BKMusic()->IsPlaying());
}

// Fills the pool to its limit and then asks for one more sound.
TEST_F(MusicMgrTest, BeyondThePoolsCapANewSoundTakesOverTheOldestPlayer) {
    Music().PlaySound(kTap);
    const int cap = Pool()->MaxNum();
    // Makes sure the limit is large enough for the test to mean something.
    ASSERT_GE(cap, 16);
    AudioSource* oldest = Player(0);
    // Starts at 1 because the sound above already took a player: 1 + (cap - 1) = cap.
    for (int i = 1; i < cap; ++i)
        Music().PlaySound(kTap);
    ASSERT_EQ(Music().SoundList().size(), static_cast<size_t>(cap));
    // The set drops duplicates, so a size equal to the cap proves that no player was handed out
    // twice.
    std::set<AudioSource*> players;
    for (size_t i = 0; i < Music().SoundList().size(); ++i)
        players.insert(Player(i));
    EXPECT_EQ(players.size(), static_cast<size_t>(cap));

    // A different clip makes the takeover visible by name.
    Music().PlaySound("chomp.ogg");
    EXPECT_EQ(Music().SoundList().size(), static_cast<size_t>(cap));  // no second entry for it
    EXPECT_EQ(oldest->Clip()->Name(), "chomp.ogg");
    EXPECT_TRUE(oldest->IsPlaying());
    EXPECT_EQ(Pool()->UsedCount(), cap);
}

TEST_F(MusicMgrTest, StopAndClearReturnOnlyTheirOwnPlayers) {
    Music().PlaySound(kTap);
    Music().PlaySound("awooga.ogg", true);  // looping: never ends by itself
    AudioSource* looping = Player(1);
    EXPECT_TRUE(looping->Loop());

    engine::GameObject* stranger = h.World().CreateObject("Radio");
    auto* foreign = stranger->AddComponent<AudioSource>();
    Music().StopSound(foreign);  // not one of ours: left alone
    EXPECT_EQ(Music().SoundList().size(), 2u);

    // One of two players goes back, leaving one in the list and one in the pool. Clearing then
    // returns the other, for a pool count of 2.
    Music().StopSound(looping);
    EXPECT_FALSE(looping->IsPlaying());
    EXPECT_EQ(Music().SoundList().size(), 1u);
    EXPECT_EQ(Pool()->Count(), 1);

    AudioSource* last = Player(0);
    Music().ClearSound();
    EXPECT_TRUE(Music().SoundList().empty());
    EXPECT_FALSE(last->IsPlaying());
    EXPECT_EQ(Pool()->Count(), 2);
    EXPECT_EQ(Pool()->UsedCount(), 0);
}

TEST_F(MusicMgrTest, NoNameOrAMissingClipTakesNoPlayer) {
    // Starts capturing before the sounds are requested, so that the error for the missing clip is
    // caught.
    engine::LogCapture log;
    int called = 0;
    Music().PlaySound("", false, true, [&](AudioSource*) { ++called; });
    Music().PlaySound("nonexistent.ogg", false, true, [&](AudioSource*) { ++called; });
    // The third argument is false here and true in the calls above: true loads at once, false in a
    // later frame.
    Music().PlaySound(kTap, false, false, [&](AudioSource* s) {
        ++called;
        EXPECT_TRUE(s->IsPlaying());
    });
    // Zero shows two things: the two failed requests did not call back, and the valid one is still
    // pending.
    EXPECT_EQ(called, 0);  // the asynchronous one arrives in a later frame
    h.Step();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Music().SoundList().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "nonexistent.ogg"));
}

}  // namespace
