/*
 * Reads whole files through SDL streams into a byte vector or a string. Both public readers share
 * ReadInto, which opens the file, picks a strategy by whether its size is known, and closes the
 * stream on either path. Exists applies the same folder check and trial opening without reading
 * anything.
 */
#include "engine/assets/DataFile.h"

#include <SDL.h>

namespace engine {
namespace {

// Works for any buffer with the vector-like clear, resize, data and insert. After a failed read
// the buffer may hold partial data, so use it only when this returns true.
template <class Buffer>
bool ReadInto(const std::filesystem::path& path, Buffer& out, std::string& error) {
    out.clear();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {  // a folder opens as a file on some systems
        error = "is a folder, not a file";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!rw) {
        error = SDL_GetError();
        if (error.empty()) error = "cannot be opened";
        return false;
    }
    const Sint64 size = SDL_RWsize(rw);
    bool ok = true;
    // An empty file matches neither branch and succeeds with an empty buffer.
    if (size > 0) {
        out.resize(static_cast<size_t>(size));
        size_t done = 0;
        // One read may deliver less than asked: for 10 bytes, a first read of 6 leaves done at 6
        // and the next asks for 4.
        while (done < out.size()) {
            const size_t n = SDL_RWread(rw, out.data() + done, 1, out.size() - done);
            if (n == 0) break;
            done += n;
        }
        if (done != out.size()) {
            ok = false;
            error = "read " + std::to_string(done) + " of " + std::to_string(size) + " bytes";
        }
    } else if (size < 0) {
        // Size unknown (a stream): read in chunks until the end.
        char chunk[16384];
        for (;;) {
            const size_t n = SDL_RWread(rw, chunk, 1, sizeof chunk);
            if (n == 0) break;
            out.insert(out.end(), chunk, chunk + n);
        }
    }
    SDL_RWclose(rw);
    return ok;
}

}  // namespace

bool DataFile::Read(const std::filesystem::path& path, std::vector<unsigned char>& bytes,
                    std::string& error) {
    return ReadInto(path, bytes, error);
}

bool DataFile::ReadText(const std::filesystem::path& path, std::string& text, std::string& error) {
    return ReadInto(path, text, error);
}

bool DataFile::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

}  // namespace engine
