// Headless audio: nothing is heard, but every voice lasts as long as its clip would, counted in
// the real time the world advances (exactly the fixed frame time in --fixed-dt runs).
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

class NullAudioBackend final : public AudioBackend {
public:
    const char* Name() const override { return "null"; }

    Voice Play(const std::shared_ptr<AudioClip>& clip, bool loop, float) override {
        if (!clip) return -1;
        size_t slot = 0;
        while (slot < voices_.size() && voices_[slot].active)
            ++slot;
        if (slot == voices_.size()) voices_.push_back({});
        VoiceState& v = voices_[slot];
        v = VoiceState{clip->Length(), 0.0, loop, false, true, v.generation + 1};
        return Encode(slot, v.generation);
    }
    void Stop(Voice voice) override {
        if (VoiceState* v = Find(voice)) v->active = false;
    }
    void Pause(Voice voice) override {
        if (VoiceState* v = Find(voice)) v->paused = true;
    }
    void Resume(Voice voice) override {
        if (VoiceState* v = Find(voice)) v->paused = false;
    }
    void SetVolume(Voice, float) override {}
    bool IsSounding(Voice voice) const override {
        const VoiceState* v = const_cast<NullAudioBackend*>(this)->Find(voice);
        return v != nullptr;
    }
    void Advance(double realSeconds) override {
        for (VoiceState& v : voices_) {
            if (!v.active || v.paused) continue;
            v.elapsed += realSeconds;
            // A small tolerance: a clip of 0.3 s has ended after frames adding up to 0.3 s.
            if (!v.loop && v.elapsed >= v.length - 1e-9) v.active = false;
        }
    }

private:
    struct VoiceState {
        double length = 0.0;
        double elapsed = 0.0;
        bool loop = false;
        bool paused = false;
        bool active = false;
        int generation = 0;
    };
    static Voice Encode(size_t slot, int generation) {
        return static_cast<Voice>(((generation & 0x7ffff) << 12) | static_cast<int>(slot & 0xfff));
    }
    VoiceState* Find(Voice voice) {
        if (voice < 0) return nullptr;
        const size_t slot = static_cast<size_t>(voice & 0xfff);
        if (slot >= voices_.size()) return nullptr;
        VoiceState& v = voices_[slot];
        return (v.active && (v.generation & 0x7ffff) == (voice >> 12)) ? &v : nullptr;
    }
    std::vector<VoiceState> voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateNullAudioBackend() {
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
