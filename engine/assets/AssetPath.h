#pragma once
// Names that address files inside a folder of the data folder: a bundle's resource names, bundle
// names ("prefab/ui") and built-in resource paths ("UI/Canvas"). Every name that comes from data
// or from game code passes IsSafe before it touches the file system, so nothing can reach outside
// its folder.

#include <string>
#include <string_view>

namespace engine {

class AssetPath {
public:
    // A relative path of '/'-separated segments that stays inside its folder: not empty, no empty,
    // "." or ".." segment, no leading '/', no '\\' (a second separator on some platforms), no ':'
    // (drive letters; also the separator of "bundle:name"), no control characters.
    static bool IsSafe(std::string_view name);
    // The lower-cased extension of the last segment with its dot (".svg"), or "" when it has none.
    static std::string Extension(std::string_view name);
    // Logs the refusal of `name` at error level; `what` says what it named ("bundle name", ...).
    static void ReportRefused(std::string_view what, std::string_view name);
};

}  // namespace engine
