/*
 * Turns an authoring file into a resource through the loader registered for the requested type.
 * Load refuses unsafe paths, answers from resDic when it can, and otherwise runs the loader's
 * prepare and finish steps on the first candidate file that exists. Only a usable resource is
 * cached, so a path that failed is tried afresh on the next call.
 */
#include "game/resources/EditorResMgr.h"

#include <filesystem>
#include <vector>

#include "engine/assets/AssetPath.h"
#include "engine/assets/DataFile.h"
#include "engine/assets/ResourceLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/resources/ResMgr.h"

namespace game {

EditorResMgr::EditorResMgr() {
#if !defined(NDEBUG) && defined(LAWNGUARD_AUTHORING_DIR)
    // Needs both a debug build and the folder definition; otherwise rootPath stays empty, which
    // makes Load return at its first check.
    rootPath = LAWNGUARD_AUTHORING_DIR "/";
#endif
}

std::shared_ptr<void> EditorResMgr::Load(std::type_index type, const std::string& path) {
    if (rootPath.empty()) return nullptr;
    if (!engine::AssetPath::IsSafe(path)) {
        engine::AssetPath::ReportRefused("authoring file path", path);
        return nullptr;
    }
    const std::string key = ResMgr::Key(path, type);
    if (auto it = resDic.find(key); it != resDic.end()) return it->second;

    const auto loader = engine::ResourceLoaders::Find(type);
    engine::World* world = engine::World::Current();
    if (!loader || !world) {
        engine::Log::Error("EditorResMgr: no loader or no world for " + key);
        return nullptr;
    }
    // The path as written goes first, if the loader accepts it, then the path with each extension
    // in the loader's order: with ".svg" registered, "icon/Pea" gives "icon/Pea.svg".
    std::vector<std::string> candidates;
    if (loader->Accepts(path)) candidates.push_back(path);
    for (const std::string& ext : loader->extensions)
        candidates.push_back(path + ext);
    for (const std::string& name : candidates) {
        const std::filesystem::path file = std::filesystem::path(rootPath) / name;
        if (!engine::DataFile::Exists(file)) continue;
        engine::ResourceFile source;
        source.displayPath = file.generic_string();
        source.bundle = "editor";
        source.name = name;
        source.path = file;
        std::string error;
        // The first existing candidate decides: when it cannot be read or converted, the search
        // ends here and later extensions are not tried.
        if (!engine::DataFile::Read(file, source.bytes, error)) {
            engine::Log::Error("EditorResMgr: " + source.displayPath + " (" + error + ")");
            return nullptr;
        }
        std::shared_ptr<void> resource = loader->prepare(source);
        // finish is optional; without it, what prepare returned is already the resource.
        if (resource && loader->finish) resource = loader->finish(resource, source, *world);
        if (!resource) {
            engine::Log::Error("EditorResMgr: " + source.displayPath + " is not a usable " +
                               loader->typeName);
            return nullptr;
        }
        resDic[key] = resource;
        return resource;
    }
    engine::Log::Error("EditorResMgr: no " + loader->typeName + " '" + path + "' in " + rootPath);
    return nullptr;
}

}  // namespace game
