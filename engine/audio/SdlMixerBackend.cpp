// Audio on a real device through SDL_mixer: one mixer channel per voice, more channels allocated
// when every one is busy, so any number of sounds can overlap. A voice id carries the channel
// and a generation, so a finished sound's id never reaches the next sound on that channel.
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine {
namespace {

class SdlMixerBackend final : public AudioBackend {
public:
    SdlMixerBackend() { Grow(32); }
    ~SdlMixerBackend() override { Mix_HaltChannel(-1); }

    const char* Name() const override { return "sdl_mixer"; }

    Voice Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override {
        if (!clip || !clip->Chunk()) return -1;
        int channel = Mix_PlayChannel(-1, clip->Chunk(), loop ? -1 : 0);
        if (channel < 0) {
            Grow(static_cast<int>(channels_.size()) * 2);
            channel = Mix_PlayChannel(-1, clip->Chunk(), loop ? -1 : 0);
        }
        if (channel < 0) return -1;
        Channel& c = channels_[static_cast<size_t>(channel)];
        c.generation = (c.generation + 1) & 0x7ffff;
        c.clip = clip;  // keeps the samples alive while they play
        Mix_Volume(channel, ToMixer(volume));
        return (c.generation << 12) | channel;
    }
    void Stop(Voice voice) override {
        if (const int ch = ChannelOf(voice); ch >= 0) {
            Mix_HaltChannel(ch);
            channels_[static_cast<size_t>(ch)].clip.reset();
        }
    }
    void Pause(Voice voice) override {
        if (const int ch = ChannelOf(voice); ch >= 0) Mix_Pause(ch);
    }
    void Resume(Voice voice) override {
        if (const int ch = ChannelOf(voice); ch >= 0) Mix_Resume(ch);
    }
    void SetVolume(Voice voice, float volume) override {
        if (const int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, ToMixer(volume));
    }
    bool IsSounding(Voice voice) const override {
        const int ch = ChannelOf(voice);
        return ch >= 0 && Mix_Playing(ch) != 0;
    }

private:
    struct Channel {
        int generation = 0;
        std::shared_ptr<AudioClip> clip;
    };
    static int ToMixer(float volume) {
        return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }
    void Grow(int count) {
        Mix_AllocateChannels(count);
        channels_.resize(static_cast<size_t>(count));
    }
    int ChannelOf(Voice voice) const {
        if (voice < 0) return -1;
        const int ch = voice & 0xfff;
        if (ch >= static_cast<int>(channels_.size())) return -1;
        return channels_[static_cast<size_t>(ch)].generation == (voice >> 12) ? ch : -1;
    }
    std::vector<Channel> channels_;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlMixerBackend() {
    if (!AudioDevice::OpenPlayback()) return nullptr;
    return std::make_unique<SdlMixerBackend>();
}

}  // namespace engine
