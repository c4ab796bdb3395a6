// The audio module of the main loop: a real device through SDL_mixer, or the null back end when
// running headless or when no device can be opened (said once, as a warning).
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
    void Init(World& world, const AppOptions& options) override {
        AudioClip::RegisterResourceLoader();
        std::unique_ptr<AudioBackend> backend;
        if (!options.headless) backend = CreateSdlMixerBackend();
        if (!backend) {
            if (!options.headless) Log::Warning("Audio: no device, running silently");
            backend = CreateNullAudioBackend();
        }
        Log::Info(std::string("Audio back end: ") + backend->Name());
        world.AddService<AudioSystem>(world, std::move(backend));
    }
    void Shutdown(World&) override {}
    const char* Name() const override { return "Audio"; }
};

}  // namespace

std::unique_ptr<AppModule> CreateAudioModule(const AppOptions&) {
    return std::make_unique<AudioModule>();
}

}  // namespace engine
