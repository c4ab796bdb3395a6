/*
 * Parses the manifest into a map from bundle name to dependency list and answers queries from it.
 * Parse works in two passes: the first collects the bundles with their dependencies as written,
 * the second drops dependencies that cannot be met. Only unreadable XML or a wrong root element
 * makes it fail; a bad entry is logged and skipped.
 */
#include "engine/assets/BundleManifest.h"

#include <pugixml.hpp>

#include "engine/assets/AssetPath.h"
#include "engine/core/Log.h"

namespace engine {

std::optional<BundleManifest> BundleManifest::Parse(std::string_view text, const std::string& where,
                                                    std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = where + ": not a readable bundle manifest (" + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return std::nullopt;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "manifest") {
        error = where + ": not a bundle manifest (the root element is <" + root.name() +
                ">, not <manifest>)";
        return std::nullopt;
    }
    BundleManifest manifest;
    for (const pugi::xml_node& entry : root.children("bundle")) {
        const std::string name = entry.attribute("name").as_string();
        if (!AssetPath::IsSafe(name)) {
            AssetPath::ReportRefused("bundle name in " + where, name);
            continue;
        }
        std::vector<std::string> deps;
        for (const pugi::xml_node& dep : entry.children("dependency")) {
            const std::string depName = dep.attribute("name").as_string();
            if (!AssetPath::IsSafe(depName)) {
                AssetPath::ReportRefused("dependency name in " + where, depName);
                continue;
            }
            deps.push_back(depName);
        }
        // Assignment, not insertion: if a bundle is listed twice, the later entry replaces the
        // dependencies of the earlier one.
        manifest.bundles_[name] = std::move(deps);
    }
    // A dependency must itself be listed; one that is not could never be opened.
    for (auto& [name, deps] : manifest.bundles_) {
        // This has to wait until every bundle is in the map, because a bundle may name a
        // dependency whose own entry comes later in the file. Only the lists shrink, never the
        // map, so Contains gives the same answers throughout. The survivors keep their relative
        // order, which is the opening order.
        std::erase_if(deps, [&, &bundleName = name](const std::string& dep) {
            // Tested before Contains, which would accept the name since the bundle itself is
            // listed.
            if (dep == bundleName) {
                Log::Error(where + ": bundle '" + bundleName + "' lists itself as a dependency");
                return true;
            }
            if (manifest.Contains(dep)) return false;
            Log::Error(where + ": bundle '" + bundleName + "' depends on '" + dep +
                       "', which the manifest does not list");
            return true;
        });
    }
    return manifest;
}

const std::vector<std::string>& BundleManifest::Dependencies(std::string_view bundle) const {
    // Gives unknown bundles something that outlives the call, as the method returns a reference.
    static const std::vector<std::string> kNone;
    auto it = bundles_.find(bundle);
    return it == bundles_.end() ? kNone : it->second;
}

std::vector<std::string> BundleManifest::Bundles() const {
    std::vector<std::string> out;
    // The map is sorted by key, so the names come out in ascending order.
    for (const auto& [name, deps] : bundles_)
        out.push_back(name);
    return out;
}

}  // namespace engine
