#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {
enum class State { Closed, Opening, Decoder, Playback };
State g_state = State::Closed;
// Clips may be decoded on asset worker threads: opening and closing the device is serialised,
// and a decode waits while a helper is opening the device.
std::mutex g_mutex;
std::condition_variable g_settled;  // g_state left Opening
std::thread g_opener;
bool g_noPlayback = false;  // the real device failed to open once: not tried again this run
// Mirrors g_state == Opening for IsOpening, which must not wait for the lock the helper holds.
std::atomic<bool> g_opening{false};
// The SDL id of the playback device while one is open (0: none, or not known).
std::atomic<unsigned> g_playbackId{0};

// SDL_mixer does not say which SDL device it opened: the one that is not stopped is it.
unsigned FindOpenDeviceId() {
    for (SDL_AudioDeviceID id = 1; id < 64; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    }
    return 0;
}

// Opens the audio subsystem with `driver` (nullptr: SDL's own choice, which honours the
// SDL_AUDIODRIVER environment variable) and the mixer on it.
bool Open(const char* driver) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok) return false;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudioDevice(44100, MIX_DEFAULT_FORMAT, 2, 1024, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool NotOpening() {
    return g_state != State::Opening;
}

// With the lock held and no helper opening: opens the real device, or leaves it closed (and
// the dummy decoder open again, when that was open before).
bool SwitchToPlayback(bool quiet = false) {
    if (g_state == State::Playback) return true;
    if (g_noPlayback) return false;
    const bool hadDecoder = g_state == State::Decoder;
    if (hadDecoder) {  // clips decoded so far keep their format: the same one
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_state = State::Closed;
    }
    if (!Open(nullptr)) {
        if (!quiet)
            Log::Warning(std::string("No audio device (") + SDL_GetError() + "): sound is off");
        g_noPlayback = true;
        if (hadDecoder && Open("dummy")) g_state = State::Decoder;
        return false;
    }
    g_state = State::Playback;
    g_playbackId = FindOpenDeviceId();
    return true;
}

// With the lock held and no helper opening: any open device decodes; else the dummy driver.
bool EnsureDecoderLocked() {
    if (g_state != State::Closed) return true;
    if (!Open("dummy")) {
        Log::Error(std::string("Audio decoder unavailable: ") + SDL_GetError());
        return false;
    }
    g_state = State::Decoder;
    return true;
}
}  // namespace

bool AudioDevice::OpenPlayback() {
    std::unique_lock lock(g_mutex);
    g_settled.wait(lock, NotOpening);
    return SwitchToPlayback();
}

void AudioDevice::BeginOpenPlayback() {
    std::unique_lock lock(g_mutex);
    g_settled.wait(lock, NotOpening);
    if (g_state == State::Playback) return;
    // A helper that finished earlier has let go of the lock for good: joining it cannot block.
    if (g_opener.joinable()) g_opener.join();
    // SDL 2's hints have no lock. Make sure the driver hint exists now, on this thread: opening
    // the dummy driver later (helper, asset workers) then changes only that hint's value, never
    // the list of hints the main thread reads from meanwhile. Reset, it follows SDL_AUDIODRIVER.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, nullptr, SDL_HINT_OVERRIDE);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    const State before = g_state;
    g_state = State::Opening;
    g_opening = true;
    g_opener = std::thread([before] {
        std::lock_guard helperLock(g_mutex);
        g_state = before;
        // Without a device the clips still decode (for their lengths): ready that too.
        if (!SwitchToPlayback()) EnsureDecoderLocked();
        g_opening = false;
        g_settled.notify_all();
    });
}

bool AudioDevice::IsOpening() {
    return g_opening;
}

void AudioDevice::FinishOpening() {
    std::unique_lock lock(g_mutex);
    g_settled.wait(lock, NotOpening);
    if (g_opener.joinable()) g_opener.join();
}

bool AudioDevice::EnsureDecoder() {
    std::unique_lock lock(g_mutex);
    g_settled.wait(lock, NotOpening);
    return EnsureDecoderLocked();
}

bool AudioDevice::IsPlaybackDevice() {
    std::unique_lock lock(g_mutex);
    g_settled.wait(lock, NotOpening);
    return g_state == State::Playback;
}

bool AudioDevice::IsPlaybackDeviceId(unsigned id) {
    return id != 0 && id == g_playbackId;
}

void AudioDevice::ClosePlayback() {
    FinishOpening();
    std::lock_guard lock(g_mutex);
    if (g_state == State::Playback) CloseLocked();
}

bool AudioDevice::ReopenPlayback() {
    FinishOpening();
    std::lock_guard lock(g_mutex);
    g_noPlayback = false;
    return SwitchToPlayback(/*quiet=*/true);
}

void AudioDevice::Close() {
    FinishOpening();
    std::lock_guard lock(g_mutex);
    CloseLocked();
}

void AudioDevice::CloseLocked() {
    if (g_state == State::Closed) return;
    g_playbackId = 0;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_state = State::Closed;
}

}  // namespace engine
