/*
 * Moves whole files through binary streams, so line endings pass unchanged.
 */
#include "tests/common/TextFile.h"

#include <fstream>
#include <sstream>

namespace testing_support {

std::string ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    // Copies the whole buffer, blanks and newlines included, where >> into a string would stop.
    s << in.rdbuf();
    return s.str();
}

void WriteTextFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace testing_support
