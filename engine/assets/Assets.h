#pragma once
// Assets of one world: resource bundles, built-in resources, synchronous and asynchronous loads.
//
// Sections: layout of the data folder · names · loads and their timing · failures · the API.
//
// Layout. The packaged data folder (World::DataDir: --data, or "data" beside the program) holds
//   bundles/<name>/              one folder per bundle; names may contain '/' ("prefab/ui")
//   bundles/<name>/index.xml     the files the bundle holds (Bundle.h)
//   bundles/Android/manifest.xml the main bundle "Android": every bundle's transitive
//                                dependencies (BundleManifest.h)
//   resources/<path>.<ext>       built-in resources by path: "UI/Canvas" is UI/Canvas.xml
// tools/bundles/PackBundles.cmake makes bundles/ at build time from assets/bundles/<name>/, where a
// bundle is a folder with a bundle.xml declaring its direct dependencies; files in its subfolders
// are named by their path inside it ("art/Leaf.svg"). A bundle is a folder, not an archive: the
// files are read as they are (through SDL's file streams, which also read packaged files on
// Android), there is nothing to unpack or keep open, and the index makes the bundle's content
// known without listing folders, which packaged files do not allow.
//
// Names. A resource is looked up by name and type: the loader registered for the type
// (ResourceLoader.h) picks the file ("Shooter" → "Shooter.xml" for templates, "tap.ogg" as it is
// for clips). Bundle names, resource names and built-in paths must stay inside their folder
// (AssetPath::IsSafe): a name with "..", a leading '/', '\\' or ':' is refused with an error in the
// log, and the request gets nothing.
//
// Loads and their timing. Resources are cached for the run by bundle, file and type: loading a
// resource again gives the same object (each request still gets its own callback).
// - Load(bundle, name, callback, sync): the main bundle's manifest is read first (once); then the
//   bundle's dependencies are opened in manifest order, then the bundle, then the resource.
//   · sync, and none of those bundles is being opened by an earlier asynchronous request: all of
//     it happens inside the call, callback included.
//   · otherwise the callback runs in a later frame, on the main thread. Asynchronous requests read
//     and decode on worker threads; a synchronous request that had to wait does its work on the
//     main thread once the bundles it waited for are open.
// - LoadNow / LoadBuiltin / Resolve block and return the resource (waiting for a bundle that an
//   asynchronous request is opening).
// - Completions are delivered at the start of a frame (the world's input phase), in request order.
//   With AssetsConfig::completeNextFrame (fixed-step runs, tests) every asynchronous request
//   completes in exactly the next frame: that frame waits for work still running on the workers,
//   so runs stay deterministic. Without it a frame delivers what has finished and never waits.
//
// Failures. A bundle that is missing, unreadable, not in the manifest, or any bundle when the
// manifest itself is unavailable, is reported once at error level and stays failed until it is
// unloaded: every request for it gets nullptr (at once when sync, else in a later frame), none
// waits. A failed dependency is reported the same way; the requested bundle still loads. A name
// the bundle does not hold, of that type, gives nullptr and an error line. Nothing throws.
//
// Main thread only, except the loaders' prepare steps, which run on the workers.

#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/AssetAddress.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/ResourceLoader.h"
#include "engine/core/World.h"

namespace engine {

class Bundle;
class WorkerPool;

struct AssetsConfig {
    std::string mainBundle = "Android";     // holds the manifest
    std::string bundlesFolder = "bundles";  // under the data folder
    std::string resourcesFolder = "resources";
    int workerThreads = 2;  // 0: reads and decoding happen on the main thread
    // Asynchronous loads complete in exactly the next frame (waiting for the workers then). The
    // program sets it for fixed-step runs (--fixed-dt) only.
    bool completeNextFrame = true;
};

enum class BundleState { NotOpened, Opening, Open, Failed };

// Counters for tests and benchmarks (updated from worker threads too).
struct AssetStats {
    std::atomic<int> bundlesOpened{0};  // bundle indexes read
    std::atomic<int> filesRead{0};      // resource files read
};

class Assets : public WorldService {
public:
    template <class T>
    using Callback = std::function<void(std::shared_ptr<T>)>;
    using UntypedCallback = std::function<void(std::shared_ptr<void>)>;

    explicit Assets(World& world, AssetsConfig config = {});
    ~Assets() override;
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // The world's asset service, created on first use with the default configuration unless one
    // was added with its own first (the program adds it with the configuration its options give:
    // World::AddService<Assets>(world, config)).
    static Assets& Of(World& world);
    const AssetsConfig& Config() const { return config_; }

    // --- resources of bundles ---
    template <class T>
    void Load(std::string_view bundle, std::string_view name, Callback<T> callback,
              bool sync = false) {
        Load(typeid(T), bundle, name, Typed<T>(std::move(callback)), sync);
    }
    // The same with the type given at run time; the callback gets the resource type-erased.
    void Load(std::type_index type, std::string_view bundle, std::string_view name,
              UntypedCallback callback, bool sync = false);
    template <class T>
    std::shared_ptr<T> LoadNow(std::string_view bundle, std::string_view name) {
        return std::static_pointer_cast<T>(LoadNow(typeid(T), bundle, name));
    }
    std::shared_ptr<void> LoadNow(std::type_index type, std::string_view bundle,
                                  std::string_view name);

    // --- built-in resources (resources/<path>) ---
    template <class T>
    std::shared_ptr<T> LoadBuiltin(std::string_view path) {
        return std::static_pointer_cast<T>(LoadBuiltinNow(typeid(T), path, nullptr));
    }
    // Completes in a later frame, like an asynchronous bundle load.
    template <class T>
    void LoadBuiltinAsync(std::string_view path, Callback<T> callback) {
        LoadBuiltinAsync(typeid(T), path, Typed<T>(std::move(callback)));
    }
    void LoadBuiltinAsync(std::type_index type, std::string_view path, UntypedCallback callback);

    // --- references from files (Asset.h) ---
    // Blocking load of an address; when `problem` is given, what went wrong with this one
    // reference is put there instead of the log (so the caller can add its file and line).
    template <class T>
    std::shared_ptr<T> Resolve(const AssetAddress& address, std::string* problem = nullptr) {
        return std::static_pointer_cast<T>(Resolve(typeid(T), address, problem));
    }
    std::shared_ptr<void> Resolve(std::type_index type, const AssetAddress& address,
                                  std::string* problem);

    // --- bundles ---
    // The manifest, read from the main bundle on first use; nullptr when it is unavailable.
    const BundleManifest* Manifest();
    // Transitive dependencies of `bundle` in opening order (empty when unknown).
    std::vector<std::string> Dependencies(std::string_view bundle);
    BundleState StateOf(std::string_view bundle) const;
    // Forgets an opened (or failed) bundle; resources loaded from it stay cached. Nothing when the
    // bundle was never opened, false when it is still being opened (it stays), true when done.
    std::optional<bool> UnloadBundle(std::string_view bundle);
    // Forgets every bundle and the manifest and cancels every pending request: their callbacks
    // never run. Cached resources stay.
    void UnloadAllBundles();

    // Requests whose callbacks have not run yet.
    size_t PendingCount() const { return pending_.size(); }
    // Drops cached resources that nobody else holds; returns how many went.
    size_t ReleaseUnreferenced();
    const AssetStats& Stats() const { return stats_; }

    std::filesystem::path BundleFolder(std::string_view bundle) const;
    std::filesystem::path ResourcesFolder() const;

    // Runs the callbacks of completed asynchronous requests (the world's input phase calls it).
    void DeliverCompleted();

private:
    using CacheKey = std::pair<std::string, std::type_index>;  // ("bundle:file", type)

    struct OpenResult {
        std::shared_ptr<const Bundle> bundle;  // nullptr: failed
        std::string error;
    };
    struct BundleSlot {
        std::string name;
        BundleState state = BundleState::NotOpened;
        std::shared_ptr<const Bundle> bundle;
        std::shared_future<OpenResult> opening;  // while Opening
    };
    // What a worker made of one resource file.
    struct LoadOutcome {
        ResourceFile file;               // name empty: not found
        std::shared_ptr<void> prepared;  // nullptr: see problem (or prepare on the main thread)
        std::string problem;
    };
    struct Request {
        uint64_t frame = 0;  // the frame it was made in: it completes in a later one
        uint64_t generation = 0;
        std::type_index type = typeid(void);
        std::shared_ptr<const ResourceLoader> loader;  // nullptr: refused, delivers nothing
        std::string bundle;
        std::string name;
        bool builtin = false;
        bool sync = false;
        std::vector<std::shared_ptr<BundleSlot>> chain;  // dependencies, then the bundle
        std::shared_future<LoadOutcome> job;             // valid while a worker loads it
        UntypedCallback callback;
    };

    template <class T>
    static UntypedCallback Typed(Callback<T> callback) {
        if (!callback) return {};
        return [cb = std::move(callback)](std::shared_ptr<void> r) {
            cb(std::static_pointer_cast<T>(std::move(r)));
        };
    }

    std::shared_ptr<const ResourceLoader> LoaderFor(std::type_index type, std::string* problem);
    bool CheckNames(std::string_view bundle, std::string_view name, std::string* problem);
    bool EnsureManifest();
    std::shared_ptr<BundleSlot> SlotFor(const std::string& bundle);
    bool ChainFor(const std::string& bundle, std::vector<std::shared_ptr<BundleSlot>>& chain);
    void StartOpen(BundleSlot& slot);
    void OpenNow(BundleSlot& slot);
    bool Settle(BundleSlot& slot, bool wait);
    void ReportFailure(BundleSlot& slot, const std::string& why);
    void Prefetch(Request& r);
    bool Ready(Request& r);
    std::shared_ptr<void> Complete(Request& r);
    std::shared_ptr<void> CompleteGuarded(Request& r);
    std::shared_ptr<void> LoadNowImpl(std::type_index type, std::string_view bundle,
                                      std::string_view name, std::string* problem);
    std::shared_ptr<void> LoadFromBundle(const std::shared_ptr<const ResourceLoader>& loader,
                                         std::type_index type, const Bundle& bundle,
                                         std::string_view name, std::string* problem);
    std::shared_ptr<void> LoadBuiltinNow(std::type_index type, std::string_view path,
                                         std::string* problem);
    std::shared_ptr<void> FinishOutcome(const ResourceLoader& loader, std::type_index type,
                                        LoadOutcome outcome, const std::string& requestedKey,
                                        std::string* problem);
    std::shared_ptr<void> Cached(const std::string& where, std::type_index type) const;
    void Deliver(Request& r, std::shared_ptr<void> resource);

    World& world_;
    AssetsConfig config_;
    AssetStats stats_;
    int hookId_ = 0;
    bool manifestTried_ = false;
    std::optional<BundleManifest> manifest_;
    std::map<std::string, std::shared_ptr<BundleSlot>, std::less<>> slots_;
    std::map<CacheKey, std::shared_ptr<void>> cache_;
    std::map<CacheKey, std::shared_future<LoadOutcome>> inflight_;  // worker loads by file
    std::deque<Request> pending_;
    uint64_t generation_ = 0;  // grows with UnloadAllBundles: requests of older ones are dropped
    std::unique_ptr<WorkerPool> workers_;  // last: its jobs finish before the rest goes
};

}  // namespace engine
