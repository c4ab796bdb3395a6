#pragma once
// The world's audio: the back end in use and the players registered with it. Every AudioSource
// talks to the back end through this service; the first use without a configured back end takes
// the null one, so tests and headless runs need no set-up.

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

class AudioSystem : public WorldService {
public:
    explicit AudioSystem(World& world, std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;

    static AudioSystem& Of(World& world);

    AudioBackend& Backend() { return *backend_; }
    // Puts another back end in place of the current one (the device arrived after the first
    // frames): every voice still sounding starts again on it from the start of its clip, paused
    // ones paused, so music asked for meanwhile is heard.
    void ReplaceBackend(std::unique_ptr<AudioBackend> backend);
    // Listener volume over everything (0..1).
    float MasterVolume() const { return master_; }
    void SetMasterVolume(float volume);

private:
    friend class AudioSource;
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    float master_ = 1.0f;
    int hookId_ = 0;
};

}  // namespace engine
