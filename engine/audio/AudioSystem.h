#pragma once
// The world's audio: the back end in use and the players registered with it. Every AudioSource
// talks to the back end through this service; the first use without a configured back end takes
// the null one, so tests and headless runs need no set-up.
//
// A sound device may go (unplugged headphones, a stopped sound server) and come back mid-game.
// DeviceRemoved moves every voice onto a silent back end, the game plays on unheard and one
// warning says so; DeviceAdded, while silent, asks the device opener (SetDeviceHandlers) for a
// back end and moves the voices onto it, with one line in the log. The video module passes the
// platform's notices on; a run without an opener (headless) stays silent.

#include <functional>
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
    // Whether the back end plays on a device (one handed over by ReplaceBackend and not lost).
    bool OnDevice() const { return onDevice_; }

    // How a device is opened again (nullptr when none can be), and closed once it is lost.
    using DeviceOpener = std::function<std::unique_ptr<AudioBackend>()>;
    void SetDeviceHandlers(DeviceOpener open, std::function<void()> close);
    void DeviceRemoved();
    void DeviceAdded();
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
    bool onDevice_ = false;
    DeviceOpener openDevice_;
    std::function<void()> closeDevice_;
};

}  // namespace engine
