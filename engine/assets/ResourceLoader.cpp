/*
 * Maps each resource type to its type-erased loader in one registry shared by the whole process.
 * The registry is built on first use, already holding the loaders for text, raw bytes and object
 * templates. Register and Find both go through its mutex, and Find hands out shared ownership, so
 * a loader in use survives its replacement.
 */
#include "engine/assets/ResourceLoader.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "engine/assets/AssetPath.h"
#include "engine/assets/BinaryAsset.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::shared_ptr<const ResourceLoader>> loaders;
};

// Takes no lock itself: the caller must hold the mutex or, as during construction, be the only one
// with access to the registry.
void Put(Registry& r, std::type_index type, ResourceLoader loader) {
    r.loaders[type] = std::make_shared<const ResourceLoader>(std::move(loader));
}

Registry& GetRegistry() {
    // A local static is initialised once even when threads race for it. The engine's loaders are
    // therefore in place before any Register call stores its own, so a custom loader for TextAsset
    // replaces the built-in one and not the reverse.
    static Registry* registry = [] {
        auto* r = new Registry;  // lives for the process, like the component type registry
        Put(*r, typeid(TextAsset),
            MakeResourceLoader(ResourceLoaderDef<TextAsset>{
                .typeName = "text",
                .extensions = {},
                .prepare =
                    [](const ResourceFile& f) {
                        auto t = std::make_shared<TextAsset>();
                        t->text.assign(f.bytes.begin(), f.bytes.end());
                        return t;
                    },
            }));
        Put(*r, typeid(BinaryAsset),
            MakeResourceLoader(ResourceLoaderDef<BinaryAsset>{
                .typeName = "bytes",
                .extensions = {},
                .prepare =
                    [](const ResourceFile& f) {
                        auto b = std::make_shared<BinaryAsset>();
                        b->bytes = f.bytes;
                        return b;
                    },
            }));
        Put(*r, typeid(ObjectTemplate), MakeResourceLoader(ObjectTemplate::LoaderDef()));
        return r;
    }();
    return *registry;
}

}  // namespace

bool ResourceLoader::Accepts(const std::string& fileName) const {
    if (extensions.empty()) return true;
    const std::string ext = AssetPath::Extension(fileName);
    return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

void ResourceLoaders::Register(std::type_index type, ResourceLoader loader) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    Put(r, type, std::move(loader));
}

// Returns nullptr for a type that has no loader.
std::shared_ptr<const ResourceLoader> ResourceLoaders::Find(std::type_index type) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.loaders.find(type);
    return it == r.loaders.end() ? nullptr : it->second;
}

}  // namespace engine
