#pragma once
// Where an asset reference in a file points. The text forms:
//   "prefab/plants:Shooter"   resource "Shooter" of bundle "prefab/plants"
//   "builtin:UI/Canvas"       the built-in resource at path "UI/Canvas"
//   "Shooter"                 resource "Shooter" of the bundle the file itself belongs to (or,
//                             in a built-in resource, the built-in resource at that path)
// The text before the first ':' is the bundle; bundle names never contain ':', and no bundle may
// be called "builtin".

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct AssetAddress {
    static constexpr std::string_view kBuiltin = "builtin";

    std::string bundle{};  // kBuiltin for built-in resources
    std::string name{};

    bool IsBuiltin() const { return bundle == kBuiltin; }
    // "bundle:name": the form Parse reads back whatever bundle the reading file belongs to.
    std::string ToString() const { return bundle + ":" + name; }
    bool operator==(const AssetAddress&) const = default;

    // Reads one of the forms above; `currentBundle` is the bundle of the file being read (empty
    // when it belongs to none). Returns nothing when the text is malformed or a name would leave
    // its folder (nothing is logged: the caller reports with its own context).
    static std::optional<AssetAddress> Parse(std::string_view text, std::string_view currentBundle);
};

}  // namespace engine
