#pragma once
// What the audio system needs from a device: voices that play a clip once or looping, with a
// volume, paused and resumed, and a way to ask whether a voice is still sounding. Two back ends:
// SDL_mixer (a real device) and null (headless: plays nothing, but a voice sounds for the clip's
// real length, so finished sounds end as they would with a device).

#include <memory>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    using Voice = int;  // -1: no voice
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual Voice Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void Pause(Voice voice) = 0;
    virtual void Resume(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual bool IsSounding(Voice voice) const = 0;  // playing or paused, not yet finished
    // Advances the back end's clock (real seconds); the null back end ends voices with it.
    virtual void Advance(double /*realSeconds*/) {}
};

std::unique_ptr<AudioBackend> CreateNullAudioBackend();
// Opens the default device; nullptr when there is none (the caller falls back to null).
std::unique_ptr<AudioBackend> CreateSdlMixerBackend();

}  // namespace engine
