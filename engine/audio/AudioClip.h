#pragma once
// A sound (ogg, mp3, wav, ...) with its length. Clips are shared: players and caches hold them by
// shared_ptr, and the samples go when the last holder lets go.
//
// Two kinds, chosen by the encoded file's size when a clip is prepared (Prepare, used by the
// resource loader and LoadFile):
//   decoded   short sounds (up to kStreamFromBytes encoded): decoded whole into samples up front,
//             so any number of them play at once and start without delay;
//   streamed  long tracks (music): kept encoded and decoded while they play, through SDL_mixer's
//             one music stream. Preparing one costs a header read instead of decoding a minute of
//             audio (about 100 ms and 8 MB for one of our tracks), which is what start-up waited
//             for. Should a second streamed clip play while the stream is taken, it is decoded
//             whole then (Chunk()), so overlapping long sounds still all play.

#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
// SDL_mixer's own declaration, repeated so this header needs none of SDL_mixer.
typedef struct _Mix_Music Mix_Music;  // NOLINT(modernize-use-using,bugprone-reserved-identifier)

namespace engine {

class AudioClip {
public:
    // Encoded files above this size are streamed (a few seconds of ogg; every sound effect of the
    // game is well under it, every music track well over).
    static constexpr size_t kStreamFromBytes = size_t{128} * 1024;

    // Lets resource bundles hold clips (".ogg", ".mp3", ".wav"); preparing runs on the asset
    // workers. Called by the audio system; calling it again does nothing.
    static void RegisterResourceLoader();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // A clip of an encoded file held in memory, decoded or streamed by its size (see above);
    // `name` is used in messages. Returns nullptr (and logs an error) when the bytes are not a
    // sound the decoder knows, or audio is unavailable.
    static std::shared_ptr<AudioClip> Prepare(const std::string& name,
                                              std::vector<unsigned char> bytes);
    // Whether Prepare decodes short sounds whole (the default). A run that plays nothing (headless)
    // switches it off: every clip is then prepared as a streamed one, which reads only the length
    // that the null back end ends a voice by (the same to the sample for our ogg and mp3 files),
    // not seconds of samples nobody hears. A clip played after all is decoded then (Chunk()).
    static void SetDecodeShortSounds(bool decode);
    // Always decoded whole / always streamed.
    static std::shared_ptr<AudioClip> Decode(const std::string& name,
                                             const std::vector<unsigned char>& bytes);
    static std::shared_ptr<AudioClip> Stream(const std::string& name,
                                             std::vector<unsigned char> bytes);
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path);
    // A clip of silence with a given length, for tests and placeholders.
    static std::shared_ptr<AudioClip> Silence(const std::string& name, double seconds);

    const std::string& Name() const { return name_; }
    double Length() const { return seconds_; }  // seconds
    bool IsStreamed() const { return music_ != nullptr; }
    // The stream of a streamed clip (nullptr for a decoded one).
    Mix_Music* Music() const { return music_; }
    // The decoded samples. A streamed clip is decoded on the first call (main thread only), for
    // when it must play beside the stream; nullptr when that fails.
    Mix_Chunk* Chunk() const;

private:
    AudioClip(std::string name, Mix_Chunk* chunk, double seconds);
    std::string name_;
    mutable Mix_Chunk* chunk_;  // owned; null for a silent clip and a streamed one not yet decoded
    Mix_Music* music_ = nullptr;          // owned; streamed clips only
    std::vector<unsigned char> encoded_;  // what music_ reads from while it plays
    double seconds_;
};

}  // namespace engine
