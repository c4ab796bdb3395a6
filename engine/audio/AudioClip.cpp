#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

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
}

namespace {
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
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        Log::Error("Audio clip '" + name + "' could not be decoded: " + Mix_GetError());
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(name, chunk, ChunkSeconds(chunk)));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Audio clip file cannot be opened: " + path);
        return nullptr;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    return Decode(path, bytes);
}

void AudioClip::RegisterResourceLoader() {
    static const bool registered = [] {
        engine::RegisterResourceLoader<AudioClip>({
            .typeName = "audio clip",
            .extensions = {".ogg", ".mp3", ".wav"},
            .prepare = [](const ResourceFile& f) { return Decode(f.name, f.bytes); },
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
    const auto frames = static_cast<Uint32>(std::lround(seconds * freq));
    const Uint32 length = frames * static_cast<Uint32>(frameBytes);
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
