/*
 * Turns encoded sound bytes into clips that are either decoded into samples up front or kept
 * encoded behind an SDL_mixer music stream. LoadFile and the registered resource loader both go
 * through Prepare, which picks Decode or Stream. Stream falls back to Decode when the length can't
 * be read, and Chunk decodes a streamed clip later if its samples are asked for. Decoding needs an
 * open device, because SDL_mixer converts samples to that device's format, so the factories call
 * EnsureDecoder before any mixer call.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/assets/ResourceLoader.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk, double seconds)
    : name_(std::move(name)), chunk_(chunk), seconds_(seconds) {}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);  // before encoded_, which it reads from
}

namespace {
std::atomic<bool> g_decodeShortSounds{true};  // read on the asset workers

// Divides the byte count by the bytes per second of the open device's format. At 44100 Hz, 16-bit
// stereo that is 44100 * 2 * 2 = 176400, so a chunk of 88200 bytes lasts 0.5 s. Gives 0 for a null
// chunk or when no device is open.
double ChunkSeconds(const Mix_Chunk* chunk) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || Mix_QuerySpec(&freq, &format, &channels) == 0 || freq <= 0 || channels <= 0) {
        return 0.0;
    }
    const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    return static_cast<double>(chunk->alen) /
           (static_cast<double>(freq) * channels * bytesPerSample);
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& name,
                                             const std::vector<unsigned char>& bytes) {
    if (!AudioDevice::EnsureDecoder()) {
        Log::Error("Audio clip '" + name + "' not decoded: no audio decoder available");
        return nullptr;
    }
    // The RWops reads straight from `bytes` without copying; the 1 passed to Mix_LoadWAV_RW makes
    // it free the RWops, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        Log::Error("Audio clip '" + name + "' could not be decoded: " + Mix_GetError());
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(name, chunk, ChunkSeconds(chunk)));
}

std::shared_ptr<AudioClip> AudioClip::Stream(const std::string& name,
                                             std::vector<unsigned char> bytes) {
    if (!AudioDevice::EnsureDecoder()) {
        Log::Error("Audio clip '" + name + "' not opened: no audio decoder available");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(name, nullptr, 0.0));
    // The bytes move into the clip before the stream is opened, because music_ goes on reading
    // from this buffer. encoded_ must not be changed or resized while music_ exists.
    clip->encoded_ = std::move(bytes);
    SDL_RWops* rw =
        SDL_RWFromConstMem(clip->encoded_.data(), static_cast<int>(clip->encoded_.size()));
    clip->music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!clip->music_) {
        Log::Error("Audio clip '" + name + "' could not be opened: " + Mix_GetError());
        return nullptr;
    }
    const double seconds = Mix_MusicDuration(clip->music_);
    // Mix_MusicDuration gives a negative value when it can't tell. The clip returned is then a
    // separate, decoded one; this one, with its stream and bytes, is freed on return, after Decode
    // has read them.
    if (seconds <= 0.0) {
        // The length is what headless runs end a voice by: without it, decode to learn it.
        return Decode(name, clip->encoded_);
    }
    clip->seconds_ = seconds;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Prepare(const std::string& name,
                                              std::vector<unsigned char> bytes) {
    // A file of exactly 131072 bytes is still decoded; one byte more is streamed.
    if (bytes.size() > kStreamFromBytes || !g_decodeShortSounds)
        return Stream(name, std::move(bytes));
    return Decode(name, bytes);
}

void AudioClip::SetDecodeShortSounds(bool decode) {
    g_decodeShortSounds = decode;
}

// Caches the samples in the mutable chunk_, so later calls return the same chunk. After a failure
// chunk_ stays null, and the next call tries again and logs again. music_ is kept, so the clip
// still counts as streamed.
Mix_Chunk* AudioClip::Chunk() const {
    if (chunk_ == nullptr && music_ != nullptr) {
        SDL_RWops* rw = SDL_RWFromConstMem(encoded_.data(), static_cast<int>(encoded_.size()));
        chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (chunk_ == nullptr)
            Log::Error("Audio clip '" + name_ + "' could not be decoded: " + Mix_GetError());
    }
    return chunk_;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Audio clip file cannot be opened: " + path);
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    return Prepare(path, std::move(bytes));
}

void AudioClip::RegisterResourceLoader() {
    static const bool registered = [] {
        engine::RegisterResourceLoader<AudioClip>({
            .typeName = "audio clip",
            .extensions = {".ogg", ".mp3", ".wav"},
            .prepare = [](const ResourceFile& f) { return Prepare(f.name, f.bytes); },
        });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<AudioClip> AudioClip::Silence(const std::string& name, double seconds) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!AudioDevice::EnsureDecoder() || Mix_QuerySpec(&freq, &format, &channels) == 0)
        return nullptr;
    const int frameBytes = channels * (SDL_AUDIO_BITSIZE(format) / 8);
    // Rounds to whole frames: 0.3 s at 44100 Hz gives 13230 frames, or 52920 bytes at 4 bytes a
    // frame. The stored length is computed back from those bytes, so it can differ from `seconds`
    // by up to half a frame.
    const auto frames = static_cast<Uint32>(std::lround(seconds * freq));
    const Uint32 length = frames * static_cast<Uint32>(frameBytes);
    // SDL's allocator is used because Mix_FreeChunk releases the buffer with SDL's free. At least
    // one byte is requested, so a zero-length clip still gets a real buffer.
    auto* buffer = static_cast<Uint8*>(SDL_calloc(1, length ? length : 1));
    Mix_Chunk* chunk = buffer ? Mix_QuickLoad_RAW(buffer, length) : nullptr;
    if (!chunk) {
        SDL_free(buffer);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the buffer too
    return std::shared_ptr<AudioClip>(new AudioClip(name, chunk, ChunkSeconds(chunk)));
}

}  // namespace engine
