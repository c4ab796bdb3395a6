#pragma once
// A resource read as text: the file's bytes as they are (any file of a bundle, by its full name).

#include <string>

namespace engine {

struct TextAsset {
    std::string text;
};

}  // namespace engine
