#pragma once
// A decoded sound (ogg, mp3, wav, ...) with its length. Clips are shared: players and caches hold
// them by shared_ptr, and the decoded samples go when the last holder lets go.

#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    // Lets resource bundles hold clips (".ogg", ".mp3", ".wav"); decoding runs on the asset
    // workers. Called by the audio system; calling it again does nothing.
    static void RegisterResourceLoader();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Decodes an encoded file held in memory; `name` is used in messages. Returns nullptr (and
    // logs an error) when the bytes are not a sound the decoder knows, or audio is unavailable.
    static std::shared_ptr<AudioClip> Decode(const std::string& name,
                                             const std::vector<unsigned char>& bytes);
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path);
    // A clip of silence with a given length, for tests and placeholders.
    static std::shared_ptr<AudioClip> Silence(const std::string& name, double seconds);

    const std::string& Name() const { return name_; }
    double Length() const { return seconds_; }  // seconds
    Mix_Chunk* Chunk() const { return chunk_; }

private:
    AudioClip(std::string name, Mix_Chunk* chunk, double seconds);
    std::string name_;
    Mix_Chunk* chunk_;  // owned; null for a silent clip
    double seconds_;
};

}  // namespace engine
