// Audio on a real device through SDL_mixer: one mixer channel per voice of a decoded clip, more
// channels allocated when every one is busy, so any number of sounds can overlap; a streamed clip
// (music) plays on SDL_mixer's one music stream while that is free, and decoded on a channel when
// it is not. A voice id carries the channel (or the stream's slot) and a generation, so a finished
// sound's id never reaches the next sound on that channel.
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
    ~SdlMixerBackend() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }

    const char* Name() const override { return "sdl_mixer"; }

    Voice Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override {
        if (!clip) return -1;
        if (clip->IsStreamed() && !StreamBusy()) return PlayStream(clip, loop, volume);
        if (!clip->Chunk()) return -1;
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
        if (IsStreamVoice(voice)) {
            Mix_HaltMusic();
            stream_.clip.reset();
            return;
        }
        if (const int ch = ChannelOf(voice); ch >= 0) {
            Mix_HaltChannel(ch);
            channels_[static_cast<size_t>(ch)].clip.reset();
        }
    }
    void Pause(Voice voice) override {
        if (IsStreamVoice(voice)) {
            Mix_PauseMusic();
        } else if (const int ch = ChannelOf(voice); ch >= 0) {
            Mix_Pause(ch);
        }
    }
    void Resume(Voice voice) override {
        if (IsStreamVoice(voice)) {
            Mix_ResumeMusic();
        } else if (const int ch = ChannelOf(voice); ch >= 0) {
            Mix_Resume(ch);
        }
    }
    void SetVolume(Voice voice, float volume) override {
        if (IsStreamVoice(voice)) {
            Mix_VolumeMusic(ToMixer(volume));
        } else if (const int ch = ChannelOf(voice); ch >= 0) {
            Mix_Volume(ch, ToMixer(volume));
        }
    }
    bool IsSounding(Voice voice) const override {
        // A paused stream or channel still counts as playing for SDL_mixer, as here.
        if (IsStreamVoice(voice)) return Mix_PlayingMusic() != 0;
        const int ch = ChannelOf(voice);
        return ch >= 0 && Mix_Playing(ch) != 0;
    }

private:
    // Channels are 0..kStreamSlot - 1 in voice ids; kStreamSlot names the music stream.
    static constexpr int kStreamSlot = 0xfff;
    struct Channel {
        int generation = 0;
        std::shared_ptr<AudioClip> clip;
    };

    bool StreamBusy() const { return stream_.clip && Mix_PlayingMusic() != 0; }
    Voice PlayStream(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
        Mix_VolumeMusic(ToMixer(volume));
        if (Mix_PlayMusic(clip->Music(), loop ? -1 : 1) != 0) return -1;
        stream_.generation = (stream_.generation + 1) & 0x7ffff;
        stream_.clip = clip;  // keeps the encoded file alive while it is read
        return (stream_.generation << 12) | kStreamSlot;
    }
    bool IsStreamVoice(Voice voice) const {
        return voice >= 0 && (voice & 0xfff) == kStreamSlot && stream_.clip &&
               stream_.generation == (voice >> 12);
    }
    static int ToMixer(float volume) {
        return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }
    void Grow(int count) {
        count = std::min(count, kStreamSlot);
        Mix_AllocateChannels(count);
        channels_.resize(static_cast<size_t>(count));
    }
    int ChannelOf(Voice voice) const {
        if (voice < 0) return -1;
        const int ch = voice & 0xfff;
        if (ch >= static_cast<int>(channels_.size()) || ch == kStreamSlot) return -1;
        return channels_[static_cast<size_t>(ch)].generation == (voice >> 12) ? ch : -1;
    }
    std::vector<Channel> channels_;
    Channel stream_;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlMixerBackend() {
    if (!AudioDevice::OpenPlayback()) return nullptr;
    return std::make_unique<SdlMixerBackend>();
}

}  // namespace engine
