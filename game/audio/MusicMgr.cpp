/*
 * Plays music on one lasting player and sound effects on players borrowed from the pool. Both
 * kinds of request go through the resource manager, whose callback sets the clip, loop and volume
 * before starting playback. A sound's player enters soundList in StartSound and leaves it through
 * StopSound, ClearSound or the physics step, each of which hands it to Recycle. The stored volumes
 * apply to what plays now and to what starts later.
 */
#include "game/audio/MusicMgr.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/Callback.h"
#include "game/core/MonoMgr.h"
#include "game/core/PoolMgr.h"
#include "game/resources/ABResMgr.h"

namespace game {

MusicMgr::MusicMgr() {
    MonoMgr::Instance().AddFixedUpdateListener(Callback<>(this, &MusicMgr::ReturnFinishedSounds));
}

void MusicMgr::PlayBKMusic(const std::string& name) {
    // The player is made on first use and found again by later calls, so the object and its
    // listener are not created twice.
    if (!bkMusic) {
        engine::World* world = engine::World::Current();
        if (world == nullptr) throw std::logic_error("MusicMgr needs a world to play music in");
        engine::GameObject* object = world->CreateObject(kBKMusicObj);
        world->DontDestroyOnLoad(object);
        bkMusic = object->AddComponent<engine::AudioSource>();
        object->AddComponent<engine::AudioListener>();
    }
    ABResMgr::Instance().LoadResAsync<engine::AudioClip>(
        kMusicBundle, name,
        [this](std::shared_ptr<engine::AudioClip> clip) {
            // The clip may arrive much later, so the player is looked up again and the volume is
            // read now: a change to 0.5 during the load makes the track start at 0.5.
            engine::AudioSource* player = bkMusic.Get();
            if (player == nullptr || clip == nullptr) return;
            player->SetClip(std::move(clip));
            player->SetLoop(true);
            player->SetVolume(bkMusicValue);
            player->Play();
        },
        false);
}

void MusicMgr::StopBKMusic() {
    if (engine::AudioSource* player = bkMusic.Get()) player->Stop();
}

void MusicMgr::PauseBKMusic() {
    if (engine::AudioSource* player = bkMusic.Get()) player->Pause();
}

void MusicMgr::ChangeBKMusicValue(float v) {
    bkMusicValue = v;
    if (engine::AudioSource* player = bkMusic.Get()) player->SetVolume(v);
}

void MusicMgr::PlaySound(const std::string& name, bool isLoop, bool isSync,
                         std::function<void(engine::AudioSource*)> callBack) {
    if (name.empty()) return;
    // Only a synchronous play takes the kept clip; an asynchronous one still goes through the
    // loader, and its callback then keeps the clip for later.
    if (isSync) {
        auto known = soundClips_.find(name);
        if (known != soundClips_.end()) {
            StartSound(known->second, isLoop, callBack);
            return;
        }
    }
    ABResMgr::Instance().LoadResAsync<engine::AudioClip>(
        kSoundBundle, name,
        [this, name, isLoop,
         callBack = std::move(callBack)](std::shared_ptr<engine::AudioClip> clip) {
            if (clip == nullptr) return;
            // try_emplace leaves an entry already there untouched, so two requests for one name
            // that overlap keep the first clip.
            soundClips_.try_emplace(name, clip);
            StartSound(std::move(clip), isLoop, callBack);
        },
        isSync);
}

void MusicMgr::StartSound(std::shared_ptr<engine::AudioClip> clip, bool isLoop,
                          const std::function<void(engine::AudioSource*)>& callBack) {
    engine::GameObject* object = PoolMgr::Instance().GetObj(kSoundObj);
    engine::AudioSource* source = object ? object->GetComponent<engine::AudioSource>() : nullptr;
    if (source == nullptr) {
        engine::Log::Error(std::string("The sound player template \"") + kSoundObj +
                           "\" has no AudioSource: sound " + clip->Name() + " not played");
        if (object) PoolMgr::Instance().PushObj(object);
        return;
    }
    // A player taken over from an older sound may still be playing, so it is stopped before its
    // clip is replaced. Listing it twice would later return the same object to the pool twice.
    source->Stop();
    source->SetClip(std::move(clip));
    source->SetLoop(isLoop);
    source->SetVolume(soundValue);
    source->Play();
    // A player taken over from an older sound (the pool's cap) is in the list already.
    if (std::find(soundList.begin(), soundList.end(), engine::Ref(source)) == soundList.end()) {
        soundList.emplace_back(source);
    }
    // Called last, when the player is already playing and listed, so the callback can change its
    // settings or pass it to StopSound.
    if (callBack) callBack(source);
}

void MusicMgr::StopSound(engine::AudioSource* source) {
    if (source == nullptr) return;
    // Only a player in soundList is stopped, so a second call for one already returned does
    // nothing.
    auto it = std::find(soundList.begin(), soundList.end(), engine::Ref(source));
    if (it == soundList.end()) return;
    source->Stop();
    soundList.erase(it);
    Recycle(*source);
}

void MusicMgr::ChangeSoundValue(float v) {
    soundValue = v;
    for (const auto& ref : soundList) {
        if (engine::AudioSource* source = ref.Get()) source->SetVolume(v);
    }
}

void MusicMgr::PlayOrPauseSound(bool isPlay) {
    soundIsPlay = isPlay;
    for (const auto& ref : soundList) {
        engine::AudioSource* source = ref.Get();
        if (source == nullptr) continue;
        if (isPlay) {
            source->UnPause();
        } else {
            source->Pause();
        }
    }
}

void MusicMgr::ClearSound() {
    // The list is emptied before any player is returned, so the loop walks a local copy that calls
    // made along the way cannot change.
    std::vector<engine::Ref<engine::AudioSource>> players;
    players.swap(soundList);
    for (const auto& ref : players) {
        engine::AudioSource* source = ref.Get();
        if (source == nullptr) continue;  // went with its object
        source->Stop();
        Recycle(*source);
    }
}

void MusicMgr::ReturnFinishedSounds() {
    if (!soundIsPlay) return;
    // Runs from the back because erasing shifts only later entries, which have been visited. With
    // three players and the middle one finished, index 1 is erased, the old index 2 moves to 1,
    // and the loop goes on to 0. An entry whose player is gone is dropped without a return.
    for (size_t i = soundList.size(); i-- > 0;) {
        engine::AudioSource* source = soundList[i].Get();
        if (source != nullptr && source->IsPlaying()) continue;
        soundList.erase(soundList.begin() + static_cast<std::ptrdiff_t>(i));
        if (source != nullptr) Recycle(*source);
    }
}

void MusicMgr::Recycle(engine::AudioSource& source) {
    // Dropping the clip keeps an idle player in the pool from holding on to it.
    source.SetClip(nullptr);
    try {
        PoolMgr::Instance().PushObj(&source.Object());
    } catch (const std::out_of_range&) {
        // Its pool was forgotten without the sounds being cleared first: the object stays
        // outside any pool and goes with its scene.
        engine::Log::Error("A sound player was not returned: its pool \"" + std::string(kSoundObj) +
                           "\" is gone");
    }
}

}  // namespace game
