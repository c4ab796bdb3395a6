#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
enum class State { Closed, Decoder, Playback };
State g_state = State::Closed;
// Clips may be decoded on asset worker threads: opening and closing the device is serialised.
std::mutex g_mutex;

// Opens the audio subsystem with `driver` (nullptr: SDL's own choice, which honours the
// SDL_AUDIODRIVER environment variable) and the mixer on it.
bool Open(const char* driver) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok) return false;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

bool AudioDevice::OpenPlayback() {
    std::lock_guard lock(g_mutex);
    if (g_state == State::Playback) return true;
    if (g_state == State::Decoder) CloseLocked();  // clips decoded so far keep their format
    if (!Open(nullptr)) {
        Log::Warning(std::string("No audio device (") + SDL_GetError() + "): sound is off");
        return false;
    }
    g_state = State::Playback;
    return true;
}

bool AudioDevice::EnsureDecoder() {
    std::lock_guard lock(g_mutex);
    if (g_state != State::Closed) return true;
    if (!Open("dummy")) {
        Log::Error(std::string("Audio decoder unavailable: ") + SDL_GetError());
        return false;
    }
    g_state = State::Decoder;
    return true;
}

bool AudioDevice::IsPlaybackDevice() {
    std::lock_guard lock(g_mutex);
    return g_state == State::Playback;
}

void AudioDevice::Close() {
    std::lock_guard lock(g_mutex);
    CloseLocked();
}

void AudioDevice::CloseLocked() {
    if (g_state == State::Closed) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_state = State::Closed;
}

}  // namespace engine
