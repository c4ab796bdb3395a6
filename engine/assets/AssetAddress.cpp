/*
 * Splits an asset reference into bundle and name, and accepts it only when both pass
 * AssetPath::IsSafe.
 */
#include "engine/assets/AssetAddress.h"

#include "engine/assets/AssetPath.h"

namespace engine {

std::optional<AssetAddress> AssetAddress::Parse(std::string_view text,
                                                std::string_view currentBundle) {
    AssetAddress address;
    // Only the first ':' splits: "a:b:c" gives the name "b:c", which IsSafe then refuses for its
    // ':'. Empty text fails there too.
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        if (currentBundle.empty()) return std::nullopt;
        address.bundle = std::string(currentBundle);
        address.name = std::string(text);
    } else {
        address.bundle = std::string(text.substr(0, colon));
        address.name = std::string(text.substr(colon + 1));
    }
    if (!AssetPath::IsSafe(address.bundle) || !AssetPath::IsSafe(address.name)) return std::nullopt;
    return address;
}

}  // namespace engine
