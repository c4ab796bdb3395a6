// The audio module of the main loop: a real device through SDL_mixer, or the null back end when
// running headless or when no device can be opened (said once, as a warning). The device is
// opened on a helper thread while the first frames are drawn (engine/audio/AudioDevice.h); the
// null back end stands in until it is there, and hands its voices over then. From then on a
// device lost or found mid-game (AudioSystem::DeviceRemoved / DeviceAdded) is closed here, or
// opened again.
#include "engine/app/Application.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class AudioModule final : public AppModule {
public:
    void Prepare(World&, const AppOptions& options) override {
        if (options.headless) {
            AudioClip::SetDecodeShortSounds(false);  // nothing will play them
            return;
        }
        AudioDevice::BeginOpenPlayback();
        waiting_ = true;
    }
    void Init(World& world, const AppOptions&) override {
        AudioClip::RegisterResourceLoader();
        world.AddService<AudioSystem>(world, CreateNullAudioBackend());
        if (!waiting_) Log::Info("Audio back end: null");
    }
    void BeginFrame(World& world) override {
        if (waiting_ && !AudioDevice::IsOpening()) TakeDevice(world);
    }
    void Shutdown(World& world) override {
        if (waiting_) TakeDevice(world);  // waits for the helper: it must not outlive the run
        if (AudioSystem* audio = world.GetService<AudioSystem>()) audio->SetDeviceHandlers({}, {});
    }
    // A run that failed before this module started still joins the helper it began.
    ~AudioModule() override {
        if (waiting_) AudioDevice::FinishOpening();
    }
    const char* Name() const override { return "Audio"; }

private:
    void TakeDevice(World& world) {
        waiting_ = false;
        AudioDevice::FinishOpening();
        AudioSystem& audio = AudioSystem::Of(world);
        // Only now: a notice handled earlier would open a second mixer beside the helper's.
        audio.SetDeviceHandlers(
            []() -> std::unique_ptr<AudioBackend> {
                if (!AudioDevice::ReopenPlayback()) return nullptr;
                return CreateSdlMixerBackend();
            },
            [] { AudioDevice::ClosePlayback(); });
        std::unique_ptr<AudioBackend> backend = CreateSdlMixerBackend();
        if (!backend) {  // the device's failure is logged where it happened, once
            Log::Info("Audio back end: null (running silently)");
            return;
        }
        Log::Info(std::string("Audio back end: ") + backend->Name());
        audio.ReplaceBackend(std::move(backend));
    }
    bool waiting_ = false;
};

}  // namespace

std::unique_ptr<AppModule> CreateAudioModule(const AppOptions&) {
    return std::make_unique<AudioModule>();
}

}  // namespace engine
