#include "game/audio/RegisterAudio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace game {

void RegisterAudio() {
    // The engine owns the audio types; its clip loader decodes on the asset workers.
    engine::RegisterAudioComponents();
    engine::AudioClip::RegisterResourceLoader();
}

}  // namespace game
