#include "game/audio/RegisterAudio.h"

#include <memory>
#include <vector>

#include "engine/assets/ResourceLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"

namespace game {
namespace {

// A clip file as read (on a worker thread for asynchronous loads), decoded later.
struct EncodedClip {
    std::vector<unsigned char> bytes;
};

}  // namespace

void RegisterAudio() {
    if (engine::ComponentType::Find("AudioSource") == nullptr) {
        engine::RegisterComponent<engine::AudioSource>("AudioSource");
    }
    if (engine::ComponentType::Find("AudioListener") == nullptr) {
        engine::RegisterComponent<engine::AudioListener>("AudioListener");
    }
    if (engine::ResourceLoaders::Find(typeid(engine::AudioClip)) == nullptr) {
        engine::RegisterResourceLoader<engine::AudioClip, EncodedClip>({
            .typeName = "audio clip",
            .extensions = {".ogg", ".mp3", ".wav"},
            .prepare =
                [](const engine::ResourceFile& file) {
                    auto encoded = std::make_shared<EncodedClip>();
                    encoded->bytes = file.bytes;
                    return encoded;
                },
            .finish =
                [](std::shared_ptr<EncodedClip> encoded, const engine::ResourceFile& file,
                   engine::World&) { return engine::AudioClip::Decode(file.name, encoded->bytes); },
        });
    }
}

}  // namespace game
