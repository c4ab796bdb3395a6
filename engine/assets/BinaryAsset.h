#pragma once
// A resource read as raw bytes (any file of a bundle, by its full name).

#include <vector>

namespace engine {

struct BinaryAsset {
    std::vector<unsigned char> bytes;
};

}  // namespace engine
