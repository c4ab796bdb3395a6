/*
 * Drives one back end voice for a scene object and keeps the settings that voice is started with.
 * The source registers with the world's AudioSystem on first need, and both sides hold plain
 * pointers to each other that their destructors clear. voice_ keeps its handle after a clip ends
 * by itself, so only the back end knows whether it still sounds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

// voice_, paused_ and system_ keep their defaults, so the copy registers itself on first use and
// its destructor can't stop the original's voice.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip_(other.clip_), loop_(other.loop_), volume_(other.volume_) {}

AudioSource::~AudioSource() {
    // Uses system_ directly, as System() would look up and register again; it is null if the
    // source never registered or the system was destroyed first.
    if (system_) {
        if (voice_ >= 0) system_->Backend().Stop(voice_);
        system_->Unregister(this);
    }
}

AudioSystem* AudioSource::System() const {
    auto* self = const_cast<AudioSource*>(this);
    if (!self->system_) {
        self->system_ = &AudioSystem::Of(GetWorld());
        self->system_->Register(self);
    }
    return system_;
}

// A voice already sounding keeps its old clip until the next Play, or until ReplaceBackend
// restarts it with the clip set by then.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_ >= 0) {
        if (AudioSystem* s = System()) s->Backend().SetVolume(voice_, volume_ * s->MasterVolume());
    }
}

void AudioSource::Play() {
    AudioSystem* s = System();
    if (!s) return;
    if (voice_ >= 0) s->Backend().Stop(voice_);
    paused_ = false;
    voice_ = clip_ ? s->Backend().Play(clip_, loop_, volume_ * s->MasterVolume()) : -1;
}

void AudioSource::Stop() {
    paused_ = false;
    // Returning before System() keeps a source that never played from registering just because it
    // was disabled.
    if (voice_ < 0) return;
    if (AudioSystem* s = System()) s->Backend().Stop(voice_);
    voice_ = -1;
}

void AudioSource::Pause() {
    if (voice_ < 0 || paused_) return;
    if (AudioSystem* s = System()) s->Backend().Pause(voice_);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (voice_ < 0 || !paused_) return;
    if (AudioSystem* s = System()) s->Backend().Resume(voice_);
    paused_ = false;
}

void RegisterAudioComponents() {
    static const bool registered = [] {
        RegisterComponent<AudioSource>("AudioSource")
            .Field("loop", &AudioSource::loop_)
            .Field("volume", &AudioSource::volume_);
        RegisterComponent<AudioListener>("AudioListener");
        return true;
    }();
    (void)registered;
}

bool AudioSource::IsPlaying() const {
    // The paused check has to come first, since IsSounding is also true for a paused voice.
    if (voice_ < 0 || paused_) return false;
    AudioSystem* s = System();
    return s && s->Backend().IsSounding(voice_);
}

}  // namespace engine
