/*
 * Loads the index of a bundle into a set of file names and matches resource names against that
 * set. Open reads the index text from disk and hands it to FromIndex, which parses it, checks that
 * it describes the requested bundle and fills the set. Find then works from the set alone, so a
 * lookup never touches the disk.
 */
#include "engine/assets/Bundle.h"

#include <pugixml.hpp>

#include "engine/assets/AssetPath.h"
#include "engine/assets/DataFile.h"
#include "engine/assets/ResourceLoader.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<const Bundle> Bundle::Open(std::string name, const std::filesystem::path& folder,
                                           std::string& error) {
    const std::filesystem::path indexPath = folder / std::string(kIndexFile);
    std::string text;
    std::string why;
    if (!DataFile::ReadText(indexPath, text, why)) {
        error = indexPath.string() + ": " + why;
        return nullptr;
    }
    return FromIndex(std::move(name), folder, text, indexPath.string(), error);
}

std::shared_ptr<const Bundle> Bundle::FromIndex(std::string name, std::filesystem::path folder,
                                                std::string_view indexText,
                                                const std::string& where, std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(indexText.data(), indexText.size());
    if (!parsed) {
        error = where + ": not a readable bundle index (" + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return nullptr;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "bundle") {
        error = where + ": not a bundle index (the root element is <" + root.name() +
                ">, not <bundle>)";
        return nullptr;
    }
    // A missing name attribute reads as "", so an index without one is rejected for any bundle
    // with a non-empty name.
    if (std::string_view(root.attribute("name").as_string()) != name) {
        error = where + ": the index is of bundle '" + root.attribute("name").as_string() +
                "', not '" + name + "'";
        return nullptr;
    }
    // The constructor is private, which rules out make_shared. The object stays writable here and
    // becomes const only on return.
    std::shared_ptr<Bundle> bundle(new Bundle);
    bundle->name_ = std::move(name);
    bundle->folder_ = std::move(folder);
    for (const pugi::xml_node& entry : root.children("resource")) {
        const std::string file = entry.attribute("file").as_string();
        if (!AssetPath::IsSafe(file)) {
            AssetPath::ReportRefused("file name in " + where, file);
            continue;
        }
        bundle->files_.insert(file);
    }
    return bundle;
}

std::string Bundle::Find(std::string_view name, const ResourceLoader& loader) const {
    const std::string exact(name);
    if (Contains(exact) && loader.Accepts(exact)) return exact;
    // The order of the extensions decides: with {".svg", ".png"} and both leaf.svg and leaf.png
    // listed, "leaf" gives "leaf.svg". A loader without extensions skips this loop, leaving only
    // the exact match above.
    for (const std::string& ext : loader.extensions) {
        std::string candidate = exact + ext;
        if (Contains(candidate)) return candidate;
    }
    return {};
}

}  // namespace engine
