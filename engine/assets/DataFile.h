#pragma once
// Whole-file reads from the data folder through SDL's file streams, which also read packaged
// files on platforms where the data folder is not a plain directory. Safe on any thread.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class DataFile {
public:
    // Reads the whole file; on failure returns false and says why in `error`.
    static bool Read(const std::filesystem::path& path, std::vector<unsigned char>& bytes,
                     std::string& error);
    static bool ReadText(const std::filesystem::path& path, std::string& text, std::string& error);
    // Whether the file can be opened for reading.
    static bool Exists(const std::filesystem::path& path);
};

}  // namespace engine
