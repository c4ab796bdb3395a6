#pragma once
// An audio player on a scene object: a clip, looping, volume (0..1), Play (from the start),
// Stop, Pause, UnPause, IsPlaying. IsPlaying stays true while a one-shot clip sounds and turns
// false once it has ended, was stopped, or while paused. Destroying or deactivating the object
// stops it. AudioListener marks the object that hears (one per world; volume via AudioSystem).

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);  // copies settings and clip, not the playing state
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }

    void OnDisable() override { Stop(); }

private:
    friend class AudioSystem;
    friend void RegisterAudioComponents();
    class AudioSystem* System() const;

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    AudioBackend::Voice voice_ = -1;
    bool paused_ = false;
    AudioSystem* system_ = nullptr;
};

class AudioListener : public Component {};

// Registers AudioSource (fields "loop", "volume") and AudioListener for scene and template files.
void RegisterAudioComponents();

}  // namespace engine
