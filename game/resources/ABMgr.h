#pragma once
// The game's loader of resources from resource bundles: templates, sprites and clips by bundle
// and name, through the world's asset service (engine/assets/Assets.h), which reads the files.
//
//   ABMgr::Instance().LoadResAsync<engine::ObjectTemplate>("prefab/plants", "Shooter",
//       [](std::shared_ptr<engine::ObjectTemplate> t) { if (t) t->Instantiate(); }, false);
//
// Each request is one load routine on this component (a persistent object "ABMgr"):
//   1. the main bundle "Android" and its manifest, once per run (again after ClearAB);
//   2. the bundle's dependencies in the manifest's order, then the bundle itself: a bundle this
//      loader already holds is used as it is; one that an earlier asynchronous request is still
//      opening is a placeholder in abDic, and the request waits a frame at a time until it holds
//      the bundle; a new one is opened by this request (a placeholder meanwhile when asynchronous);
//   3. the resource of that name and type from the bundle.
// Timing: a synchronous request that waits for no placeholder completes inside the call,
// callback included; every other request calls back in a later frame, on the main thread.
// Requests never coalesce: two requests for one resource call back twice.
//
// The callback runs exactly once per request with the resource, or with nullptr when the bundle
// holds no resource of that name and type, or when a bundle cannot be opened (missing, unreadable,
// not in the manifest; the asset service logs why, once). A failed bundle leaves no placeholder
// behind, so no later request waits for it. Callers check for nullptr.
//
// Bundles are kept for the run; UnLoadAB and ClearAB exist for tools and tests. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/BundleManifest.h"
#include "engine/routine/Routine.h"
#include "game/core/SingletonAutoMono.h"

namespace engine {
class Assets;
}

namespace game {

class ABMgr : public SingletonAutoMono<ABMgr> {
public:
    // A bundle this loader holds open. Its index and files are the asset service's; the loader
    // keeps which bundles it has opened, so later requests know what they must wait for.
    struct AssetBundle {
        std::string name;
    };

    // A resource handed over without its static type (the two non-generic forms).
    struct Resource {
        std::type_index type = typeid(void);
        std::shared_ptr<void> object;  // nullptr: none

        explicit operator bool() const { return object != nullptr; }
        // The resource as T, or nullptr when it is none or of another type.
        template <class T>
        std::shared_ptr<T> As() const {
            return type == typeid(T) ? std::static_pointer_cast<T>(object) : nullptr;
        }
    };

    // The folder the bundles are read from, followed by "/".
    std::string PathUrl() const;
    // The main bundle: it holds the manifest of every bundle's dependencies.
    static std::string MainName() { return "Android"; }

    template <class T>
    void LoadResAsync(std::string_view abName, std::string_view resName,
                      std::function<void(std::shared_ptr<T>)> callBack, bool isSync) {
        StartRequest(
            abName, resName, typeid(T),
            [cb = std::move(callBack)](std::shared_ptr<void> r) {
                if (cb) cb(std::static_pointer_cast<T>(std::move(r)));
            },
            isSync);
    }
    // The type given at run time.
    void LoadResAsync(std::string_view abName, std::string_view resName, std::type_index type,
                      std::function<void(Resource)> callBack, bool isSync);
    // The type taken from the resource's file name: ".xml" or no extension an object template,
    // an extension one of the registered loaders of the game's resource types reads (clips,
    // sprites) that type, anything else the file's bytes (engine::BinaryAsset).
    void LoadResAsync(std::string_view abName, std::string_view resName,
                      std::function<void(Resource)> callBack, bool isSync);

    // Forgets one bundle (resources loaded from it stay usable). Nothing happens, and no callback
    // runs, when the loader never held it; callBackResult(false) while it is still a placeholder,
    // callBackResult(true) once it is gone.
    void UnLoadAB(std::string_view name, const std::function<void(bool)>& callBackResult);
    // Stops every load routine (pending requests never call back) and forgets every bundle, the
    // main bundle and the manifest.
    void ClearAB();

    // Inspection for tests: whether `name` is held, a placeholder, or unknown to the loader.
    enum class BundleEntry { None, Placeholder, Loaded };
    BundleEntry EntryOf(std::string_view name) const;
    bool MainLoaded() const { return mainAB != nullptr; }

private:
    using Deliver = std::function<void(std::shared_ptr<void>)>;
    struct Request {
        std::string abName;
        std::string resName;
        std::type_index type = typeid(void);
        Deliver deliver;
        bool isSync = false;
        bool refused = false;  // a name would leave its folder
    };

    void StartRequest(std::string_view abName, std::string_view resName, std::type_index type,
                      Deliver deliver, bool isSync);
    engine::Routine LoadRoutine(Request request);
    // Opens the main bundle and reads the manifest when that has not happened yet; false when
    // the manifest is unavailable.
    bool LoadMainAB();
    // Every dependency of abName in opening order (empty when the manifest does not know it).
    std::vector<std::string> LoadDependencies(const std::string& abName) const;
    void Settle(const std::vector<std::string>& claimed);
    engine::Assets& Assets() const;

    std::shared_ptr<const AssetBundle> mainAB;
    const engine::BundleManifest* manifest = nullptr;
    // Bundle name → the bundle; nullptr while an asynchronous request is opening it.
    std::map<std::string, std::shared_ptr<const AssetBundle>, std::less<>> abDic;
};

}  // namespace game
