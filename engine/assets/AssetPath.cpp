/*
 * Checks and takes apart the '/'-separated names that lead to files, working on the text alone
 * without asking the file system.
 */
#include "engine/assets/AssetPath.h"

#include <cctype>

#include "engine/core/Log.h"

namespace engine {

bool AssetPath::IsSafe(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    // `<=` lets a trailing '/' show up as an empty last segment: for "a/" the second round starts
    // at 2, the size, and refuses the name. For "a" the start moves to 2, past the size of 1, and
    // the loop ends.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (const char ch : segment) {
            const auto c = static_cast<unsigned char>(ch);
            if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
        }
        start = end + 1;
    }
    return true;
}

std::string AssetPath::Extension(std::string_view name) {
    const size_t slash = name.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const size_t dot = last.rfind('.');
    // A leading dot alone is no extension: ".svg" gives "", "a.b.SVG" gives ".svg".
    if (dot == std::string_view::npos || dot == 0) return {};
    std::string ext(last.substr(dot));
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

void AssetPath::ReportRefused(std::string_view what, std::string_view name) {
    std::string shown;
    for (const char ch : name) {  // keep control characters out of the log line
        const auto c = static_cast<unsigned char>(ch);
        shown += (c < 0x20 || c == 0x7f) ? '?' : ch;
    }
    Log::Error("Asset " + std::string(what) + " refused: '" + shown +
               "' (names must stay inside their folder: no '..', no absolute paths, no '\\')");
}

}  // namespace engine
