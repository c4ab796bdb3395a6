#pragma once
// The manifest of every bundle and its dependencies, written at build time into the main bundle
// as "manifest.xml". Each bundle lists its full transitive dependencies, every dependency before
// the bundles that need it (the order they are opened in):
//
//   <manifest>
//     <bundle name="icon"/>
//     <bundle name="prefab/plants"><dependency name="icon"/></bundle>
//   </manifest>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BundleManifest {
public:
    static constexpr std::string_view kFile = "manifest.xml";

    // Reads manifest text (`where` names it in messages); nothing, and `error` set, when it is not
    // a readable manifest. Entries with unsafe names or unknown dependencies are left out and
    // logged; they do not make the whole manifest unusable.
    static std::optional<BundleManifest> Parse(std::string_view text, const std::string& where,
                                               std::string& error);

    bool Contains(std::string_view bundle) const { return bundles_.find(bundle) != bundles_.end(); }
    // The full transitive dependencies of `bundle` in opening order; empty for unknown bundles.
    const std::vector<std::string>& Dependencies(std::string_view bundle) const;
    // Every bundle, by name.
    std::vector<std::string> Bundles() const;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> bundles_;
};

}  // namespace engine
