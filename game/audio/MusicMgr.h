#pragma once
// The game's audio: one background track at a time on a looping player, and any number of
// overlapping sound effects on pooled players. Clips are addressed by file name with extension
// and come from the bundles "audio/music" and "audio/sound":
//
//   MusicMgr::Instance().PlayBKMusic("gameScene.mp3");
//   MusicMgr::Instance().PlaySound("tap.ogg");
//
// The music player sits on the object "BKMusic" (kept across scene loads, with the listener).
// A sound player is an object of the pool "Sound/SoundObj" (a built-in template with PoolObj and
// an AudioSource); soundList holds the players in use, oldest first. Once per physics step the
// players that have finished go back to the pool (not while sounds are paused: a paused player is
// not a finished one). When the pool's cap is reached, a new sound takes over the player in use
// longest.
//
// Music requests load without blocking and start when the clip arrives; the last request to
// arrive is heard. A clip that cannot be loaded plays nothing (the loader logs why). Sound clips
// are kept here once they have arrived (the loader keeps them for the run anyway), so a
// synchronous play of a clip heard before starts at once without a load request: a busy battle
// frame plays dozens of hits and bites, and each request costs a routine and a few allocations.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/core/BaseManager.h"

namespace game {

class MusicMgr : public BaseManager<MusicMgr> {
public:
    static constexpr const char* kMusicBundle = "audio/music";
    static constexpr const char* kSoundBundle = "audio/sound";
    static constexpr const char* kSoundObj = "Sound/SoundObj";
    static constexpr const char* kBKMusicObj = "BKMusic";

    // Plays clip `name` in a loop in place of the current track (the same track starts over).
    void PlayBKMusic(const std::string& name);
    void StopBKMusic();
    void PauseBKMusic();
    void ChangeBKMusicValue(float v);

    // Plays sound clip `name` (nothing for ""): at once when isSync, else when the clip arrives;
    // callBack gets the player once it plays.
    void PlaySound(const std::string& name, bool isLoop = false, bool isSync = true,
                   std::function<void(engine::AudioSource*)> callBack = {});
    // Stops a sound started by PlaySound and returns its player; others are left alone.
    void StopSound(engine::AudioSource* source);
    void ChangeSoundValue(float v);
    // Resumes (true) or pauses (false) every sound in use.
    void PlayOrPauseSound(bool isPlay);
    // Stops every sound and returns every player (before each scene switch).
    void ClearSound();

    // Inspection.
    engine::AudioSource* BKMusic() const { return bkMusic.Get(); }
    const std::vector<engine::Ref<engine::AudioSource>>& SoundList() const { return soundList; }
    float BKMusicValue() const { return bkMusicValue; }
    float SoundValue() const { return soundValue; }
    bool SoundIsPlay() const { return soundIsPlay; }

private:
    friend class BaseManager<MusicMgr>;
    MusicMgr();

    // The physics step: returns the players that have finished to the pool.
    void ReturnFinishedSounds();
    // Plays an arrived clip on a pooled player.
    void StartSound(std::shared_ptr<engine::AudioClip> clip, bool isLoop,
                    const std::function<void(engine::AudioSource*)>& callBack);
    // Clears the player's clip and gives its object back to the pool.
    static void Recycle(engine::AudioSource& source);

    engine::Ref<engine::AudioSource> bkMusic;
    float bkMusicValue = 0.1f;
    std::vector<engine::Ref<engine::AudioSource>> soundList;
    std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> soundClips_;
    float soundValue = 0.1f;
    bool soundIsPlay = true;
};

}  // namespace game
