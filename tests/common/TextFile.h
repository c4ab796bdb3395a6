#pragma once
// Whole-file text reads and writes for tests that prepare data folders.

#include <filesystem>
#include <string>

namespace testing_support {

// The file's bytes; "" when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& file);
// Replaces the file's content with `text`.
void WriteTextFile(const std::filesystem::path& file, const std::string& text);

}  // namespace testing_support
