#pragma once
// How resources of one C++ type are made from files. Each resource type (object templates, text,
// raw bytes, and whatever other subsystems plug in: sprites, audio clips, ...) has one loader,
// registered by type before the first load of that type:
//
//   engine::RegisterResourceLoader<Sprite>({
//       .typeName = "sprite",
//       .extensions = {".svg", ".png"},
//       .prepare = [](const engine::ResourceFile& f) { return Sprite::Decode(f.displayPath,
//       f.bytes); },
//   });
//
// A load runs in two steps. `prepare` turns the file's bytes into a prepared value; for
// asynchronous loads it runs on a worker thread, so it must not touch the world or any other
// main-thread state (set prepareOnMainThread when it has to, e.g. for GPU uploads). `finish` runs
// on the main thread and turns the prepared value into the resource (creating objects, say); when
// it is left empty the prepared value is the resource. Either step returns nullptr on failure
// after logging what was wrong with the file. Neither may throw.
//
// `extensions` (lower case, with the dot) select the files a name may stand for: a resource
// named "Shooter" is the file "Shooter.xml" for a loader with ".xml", and a name that already
// carries one of the extensions ("tap.ogg") names that file. A loader without extensions accepts
// any file, by its exact name only.

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class World;

// The file a resource is made from.
struct ResourceFile {
    std::string displayPath{};     // relative to the data folder, for messages
    std::string bundle{};          // the bundle it belongs to ("builtin" for built-ins)
    std::string name{};            // the file's name inside its bundle or the resources folder
    std::filesystem::path path{};  // where it was read from
    std::vector<unsigned char> bytes{};  // the whole file (empty again by the time `finish` runs)
};

// A type-erased loader, as the registry keeps it.
struct ResourceLoader {
    std::string typeName{};
    std::vector<std::string> extensions{};
    std::function<std::shared_ptr<void>(const ResourceFile&)> prepare{};
    std::function<std::shared_ptr<void>(std::shared_ptr<void>, const ResourceFile&, World&)>
        finish{};
    bool prepareOnMainThread = false;

    bool Accepts(const std::string& fileName) const;
};

// The typed form for registration: `Prepared` is what `prepare` hands to `finish`.
template <class T, class Prepared = T>
struct ResourceLoaderDef {
    std::string typeName{};
    std::vector<std::string> extensions{};
    std::function<std::shared_ptr<Prepared>(const ResourceFile&)> prepare{};
    // Main thread; empty: the prepared value is the resource (then Prepared must be T).
    std::function<std::shared_ptr<T>(std::shared_ptr<Prepared>, const ResourceFile&, World&)>
        finish{};
    bool prepareOnMainThread = false;
};

// The process-wide registry of loaders by resource type. The engine's own types (ObjectTemplate,
// TextAsset, BinaryAsset) are registered before the first lookup. Safe on any thread.
class ResourceLoaders {
public:
    // Registering a type again replaces its loader (loads already running keep the old one).
    static void Register(std::type_index type, ResourceLoader loader);
    static std::shared_ptr<const ResourceLoader> Find(std::type_index type);
};

// The type-erased form of a typed definition.
template <class T, class Prepared = T>
ResourceLoader MakeResourceLoader(ResourceLoaderDef<T, Prepared> def) {
    ResourceLoader loader;
    loader.typeName = std::move(def.typeName);
    loader.extensions = std::move(def.extensions);
    loader.prepareOnMainThread = def.prepareOnMainThread;
    if constexpr (!std::is_convertible_v<std::shared_ptr<Prepared>, std::shared_ptr<T>>) {
        if (!def.finish) {
            throw std::logic_error("resource loader '" + loader.typeName +
                                   "' prepares another type and needs a finish step");
        }
    }
    if (def.finish) {
        loader.prepare = [prepare = std::move(def.prepare)](const ResourceFile& file) {
            return std::static_pointer_cast<void>(prepare(file));
        };
        loader.finish = [finish = std::move(def.finish)](std::shared_ptr<void> prepared,
                                                         const ResourceFile& file, World& world) {
            return std::static_pointer_cast<void>(
                finish(std::static_pointer_cast<Prepared>(std::move(prepared)), file, world));
        };
    } else if constexpr (std::is_convertible_v<std::shared_ptr<Prepared>, std::shared_ptr<T>>) {
        // Converted to T before erasure, so the stored pointer is a T* whatever Prepared is.
        loader.prepare = [prepare = std::move(def.prepare)](const ResourceFile& file) {
            std::shared_ptr<T> resource = prepare(file);
            return std::static_pointer_cast<void>(std::move(resource));
        };
    }
    return loader;
}

template <class T, class Prepared = T>
void RegisterResourceLoader(ResourceLoaderDef<T, Prepared> def) {
    ResourceLoaders::Register(std::type_index(typeid(T)), MakeResourceLoader(std::move(def)));
}

}  // namespace engine
