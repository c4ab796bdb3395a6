/*
 * Loads typed resources from bundle folders and from the built-in resources folder, either at once
 * or with the file work done by a worker pool. A load finds its loader, checks its names, gets its
 * chain of bundle slots opened, reads and prepares one file, and ends in FinishOutcome, which
 * fills the cache. Queued requests wait in pending_ until DeliverCompleted, run in the Input
 * phase, completes them and calls back. Slots, cache, in-flight table and queue are used here
 * without a lock, so they belong to the main thread; jobs work on captured values and answer
 * through futures.
 */
#include "engine/assets/Assets.h"

#include <cxxabi.h>

#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "engine/assets/AssetPath.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/DataFile.h"
#include "engine/assets/WorkerPool.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The demangled text is allocated with malloc, hence the free; when demangling fails the raw type
// name is used and the free gets a null pointer, which does nothing.
std::string TypeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return out;
}

// With a `problem` string the caller does the reporting, with its own context, and nothing is
// logged here; without one the message goes to the log.
void Problem(std::string* problem, std::string message) {
    if (problem) {
        *problem = std::move(message);
    } else {
        Log::Error(message);
    }
}

// The text half of a cache or in-flight key. Checked bundle names contain no ':', so two different
// bundle and file pairs cannot give the same text.
std::string Where(std::string_view bundle, std::string_view file) {
    return std::string(bundle) + ":" + std::string(file);
}

// Reads and prepares one file (worker thread, or the main thread for synchronous loads).
template <class Outcome>
Outcome ReadAndPrepare(const ResourceLoader& loader, ResourceFile file, AssetStats& stats) {
    Outcome out;
    std::string why;
    if (!DataFile::Read(file.path, file.bytes, why)) {
        out.problem = file.displayPath + ": cannot be read (" + why + ")";
        // The file goes back even on failure: Complete needs its bundle and name to find the entry
        // to remove from inflight_. The message above has to be built before this move empties
        // displayPath.
        out.file = std::move(file);
        return out;
    }
    ++stats.filesRead;
    // A loader that must prepare on the main thread gets its bytes passed through unchanged;
    // FinishOutcome then runs its prepare.
    if (!loader.prepareOnMainThread) {
        try {
            out.prepared = loader.prepare(file);
        } catch (const std::exception& e) {
            // The exception ends here as an empty `prepared`, which the next check turns into an
            // ordinary problem text for the request.
            Log::Error(file.displayPath + ": loading it as " + loader.typeName +
                       " failed: " + e.what());
        }
        if (!out.prepared) {
            out.problem = file.displayPath + ": not a usable " + loader.typeName;
        }
        // The outcome may sit in its future until the request is delivered, so the file's bytes
        // are given back now; clear alone would keep the capacity.
        file.bytes.clear();
        file.bytes.shrink_to_fit();
    }
    out.file = std::move(file);
    return out;
}

// Runs a worker job's work and hands its result, or the exception it threw, to the future the
// main thread collects it from: an exception that escaped a job would end its worker thread and
// the program, while through the future it is reported on the main thread as the failure of
// that load (World::ReportFailure).
template <class T, class Work>
void Fulfil(std::promise<T>& promise, Work&& work) {
    try {
        promise.set_value(work());
    } catch (...) {
        promise.set_exception(std::current_exception());
    }
}

}  // namespace

// A negative thread count becomes 0. config_ has to be declared before workers_ in the class,
// because the pool's size is read from the member after the parameter was moved from.
Assets::Assets(World& world, AssetsConfig config)
    : world_(world),
      config_(std::move(config)),
      workers_(
          std::make_unique<WorkerPool>(config_.workerThreads < 0 ? 0 : config_.workerThreads)) {
    // Copy `this` out of the hook first: the hook list may grow while callbacks run.
    hookId_ = world_.AddPhaseHook(FramePhase::Input, [self = this] { self->DeliverCompleted(); });
}

Assets::~Assets() {
    // Without the hook no delivery can start on an object that is being taken down. Jobs also
    // count into stats_ through a raw pointer, so the pool has to end while that member still
    // exists.
    world_.RemovePhaseHook(hookId_);
    workers_.reset();  // finish what the workers hold before the slots and futures go
}

Assets& Assets::Of(World& world) {
    if (Assets* assets = world.GetService<Assets>()) return *assets;
    // The default configuration applies only when no Assets service was added before; a world that
    // needs another one has to add the service itself before the first call of Of.
    return world.AddService<Assets>(world, AssetsConfig{});
}

std::filesystem::path Assets::BundleFolder(std::string_view bundle) const {
    return world_.DataDir() / config_.bundlesFolder / std::string(bundle);
}

std::filesystem::path Assets::ResourcesFolder() const {
    return world_.DataDir() / config_.resourcesFolder;
}

// ---------------------------------------------------------------------------------------------
// Names, loaders, the manifest
// ---------------------------------------------------------------------------------------------

std::shared_ptr<const ResourceLoader> Assets::LoaderFor(std::type_index type,
                                                        std::string* problem) {
    auto loader = ResourceLoaders::Find(type);
    if (!loader) Problem(problem, "No resource loader is registered for type " + TypeName(type));
    return loader;
}

bool Assets::CheckNames(std::string_view bundle, std::string_view name, std::string* problem) {
    for (const auto& [what, text] : {std::pair{"bundle name", bundle}, {"resource name", name}}) {
        if (AssetPath::IsSafe(text)) continue;
        if (problem) {
            *problem = std::string(what) + " '" + std::string(text) +
                       "' refused: it would leave its folder";
        }
        AssetPath::ReportRefused(what, text);  // always logged: refusals are never quiet
        return false;
    }
    return true;
}

bool Assets::EnsureManifest() {
    if (manifestTried_) return manifest_.has_value();
    // Set before the work, so a failed attempt is remembered: later calls return false without
    // reading or logging again until the main bundle is unloaded.
    manifestTried_ = true;
    // The manifest lies inside the main bundle, so that bundle is opened directly, without a
    // dependency chain, which would itself need the manifest.
    BundleSlot& main = *SlotFor(config_.mainBundle);
    OpenNow(main);
    if (main.state != BundleState::Open) {
        Log::Error("The bundle manifest is unavailable (main bundle '" + config_.mainBundle +
                   "' cannot be opened): no bundle can be loaded");
        return false;
    }
    const std::string file(BundleManifest::kFile);
    const std::filesystem::path path = main.bundle->Folder() / file;
    const std::string shown = config_.bundlesFolder + "/" + config_.mainBundle + "/" + file;
    std::string text;
    std::string error;
    // When the bundle does not contain the file, ReadText is not called and `error` stays empty;
    // the message below uses that to tell a missing manifest from an unreadable one.
    if (!main.bundle->Contains(file) || !DataFile::ReadText(path, text, error)) {
        Log::Error("The bundle manifest " + shown + " cannot be read" +
                   (error.empty() ? std::string(" (not in the main bundle)") : " (" + error + ")") +
                   ": no bundle can be loaded");
        return false;
    }
    manifest_ = BundleManifest::Parse(text, shown, error);
    if (!manifest_) Log::Error(error + ": no bundle can be loaded");
    return manifest_.has_value();
}

// The pointer leads into manifest_, so it is good only until the main bundle or all bundles are
// unloaded.
const BundleManifest* Assets::Manifest() {
    return EnsureManifest() ? &*manifest_ : nullptr;
}

std::vector<std::string> Assets::Dependencies(std::string_view bundle) {
    if (!EnsureManifest()) return {};
    return manifest_->Dependencies(bundle);
}

// ---------------------------------------------------------------------------------------------
// Bundle slots
// ---------------------------------------------------------------------------------------------

std::shared_ptr<Assets::BundleSlot> Assets::SlotFor(const std::string& bundle) {
    // Slots are shared: a request that holds one in its chain keeps it alive and usable after
    // UnloadBundle took it out of the map.
    auto it = slots_.find(bundle);
    if (it != slots_.end()) return it->second;
    auto slot = std::make_shared<BundleSlot>();
    slot->name = bundle;
    slots_.emplace(bundle, slot);
    return slot;
}

// The state is the main thread's view: a bundle whose worker has finished still counts as Opening
// until Settle collects the result.
BundleState Assets::StateOf(std::string_view bundle) const {
    auto it = slots_.find(bundle);
    return it == slots_.end() ? BundleState::NotOpened : it->second->state;
}

// Lists the slots a bundle needs, dependencies first and the bundle itself last, which is why
// callers take chain.back() as the bundle asked for. If "b" depends on "a", the chain is a, b.
bool Assets::ChainFor(const std::string& bundle, std::vector<std::shared_ptr<BundleSlot>>& chain) {
    chain.clear();
    // The main bundle stands alone, so it can be loaded even when its manifest is missing or
    // broken.
    if (bundle == config_.mainBundle) {
        chain.push_back(SlotFor(bundle));
        return true;
    }
    const bool haveManifest = EnsureManifest();
    if (!haveManifest || !manifest_->Contains(bundle)) {
        std::shared_ptr<BundleSlot> slot = SlotFor(bundle);
        // A bundle outside the manifest fails here without its folder being looked at. The check
        // on the state keeps this to one log entry however often the bundle is asked for.
        if (slot->state == BundleState::NotOpened) {
            ReportFailure(*slot, haveManifest ? "it is not in the bundle manifest"
                                              : "the bundle manifest is unavailable");
        }
        chain.push_back(slot);
        return true;
    }
    for (const std::string& dep : manifest_->Dependencies(bundle))
        chain.push_back(SlotFor(dep));
    chain.push_back(SlotFor(bundle));
    return true;
}

void Assets::ReportFailure(BundleSlot& slot, const std::string& why) {
    // Failed is final for this slot, since neither StartOpen nor OpenNow tries it again; after
    // UnloadBundle the next load gets a fresh slot and a new attempt.
    slot.state = BundleState::Failed;
    slot.bundle = nullptr;
    Log::Error("Bundle '" + slot.name + "' cannot be opened: " + why);
}

void Assets::StartOpen(BundleSlot& slot) {
    // An open, opening or failed slot is left as it is, so a bundle shared by several chains is
    // opened once.
    if (slot.state != BundleState::NotOpened) return;
    auto promise = std::make_shared<std::promise<OpenResult>>();
    // A shared future, because each load job queued during the open takes its own copy of it to
    // wait on.
    slot.opening = promise->get_future().share();
    slot.state = BundleState::Opening;
    workers_->Submit(
        [promise, name = slot.name, folder = BundleFolder(slot.name), stats = &stats_] {
            Fulfil(*promise, [&] {
                OpenResult result;
                // An exception from Bundle::Open becomes plain error text, so Settle reports it
                // like any other bundle that would not open.
                try {
                    result.bundle = Bundle::Open(name, folder, result.error);
                } catch (const std::exception& e) {
                    result.error = e.what();
                }
                if (result.bundle) ++stats->bundlesOpened;
                return result;
            });
        });
}

// Blocks until the slot is settled: on return it is Open or Failed. An open already under way is
// waited for and not started a second time.
void Assets::OpenNow(BundleSlot& slot) {
    if (slot.state == BundleState::Opening) {
        Settle(slot, true);
        return;
    }
    if (slot.state != BundleState::NotOpened) return;
    std::string error;
    slot.bundle = Bundle::Open(slot.name, BundleFolder(slot.name), error);
    if (slot.bundle) {
        ++stats_.bundlesOpened;
        slot.state = BundleState::Open;
    } else {
        ReportFailure(slot, error);
    }
}

// Turns a finished worker open into the slot's final state. False means still running, which can
// happen only with `wait` off; true says the slot is no longer Opening, not that it is usable, so
// callers check the state afterwards.
bool Assets::Settle(BundleSlot& slot, bool wait) {
    if (slot.state != BundleState::Opening) return true;
    // A wait of zero seconds only polls, so the frame is not held up.
    if (!wait && slot.opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return false;
    }
    OpenResult result;
    try {
        result = slot.opening.get();  // a copy: the shared state goes next
    } catch (...) {
        // The worker's job failed outside Bundle::Open: reported here, once, as the open's failure.
        World::ReportFailure("Opening bundle '" + slot.name + "'");
        slot.opening = {};
        slot.state = BundleState::Failed;
        slot.bundle = nullptr;
        return true;
    }
    // Load jobs that wait on this open hold their own copies of the future, so dropping the slot's
    // copy does not disturb them.
    slot.opening = {};
    if (result.bundle) {
        slot.bundle = result.bundle;
        slot.state = BundleState::Open;
    } else {
        ReportFailure(slot, result.error);
    }
    return true;
}

// Nothing is returned when there is no opened bundle to drop, false while a worker is still
// opening it, and true once the slot is gone, a failed one included. Resources already in the
// cache stay there.
std::optional<bool> Assets::UnloadBundle(std::string_view bundle) {
    auto it = slots_.find(bundle);
    if (it == slots_.end() || it->second->state == BundleState::NotOpened) return std::nullopt;
    if (it->second->state == BundleState::Opening) return false;
    slots_.erase(it);
    if (bundle == config_.mainBundle) {
        // The manifest came from this bundle, so the next load that needs it reads it again.
        manifest_.reset();
        manifestTried_ = false;
    }
    return true;
}

void Assets::UnloadAllBundles() {
    // pending_ is not the whole queue while DeliverCompleted runs, as it holds a batch of its own;
    // the new generation tells it to drop that batch. Dropped requests get no callback, and jobs
    // still running finish into futures nobody reads.
    ++generation_;
    pending_.clear();
    inflight_.clear();
    slots_.clear();
    manifest_.reset();
    manifestTried_ = false;
}

// ---------------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------------

std::shared_ptr<void> Assets::Cached(const std::string& where, std::type_index type) const {
    // The type is part of the key, so one file loaded as two types gives two separate entries.
    auto it = cache_.find(CacheKey{where, type});
    return it == cache_.end() ? nullptr : it->second;
}

std::shared_ptr<void> Assets::FinishOutcome(const ResourceLoader& loader, std::type_index type,
                                            LoadOutcome outcome, const std::string& requestedKey,
                                            std::string* problem) {
    const std::string where = Where(outcome.file.bundle, outcome.file.name);
    // Looked up before the outcome's problem: whichever load of a file finishes first decides the
    // instance, and later ones share it instead of replacing it.
    if (auto cached = Cached(where, type)) return cached;  // loaded meanwhile (e.g. synchronously)
    if (!outcome.problem.empty()) {
        Problem(problem, outcome.problem);
        return nullptr;
    }
    std::shared_ptr<void> prepared = std::move(outcome.prepared);
    // Needed only for loaders that prepare on the main thread; for the others an empty `prepared`
    // already came with a problem text and returned above.
    if (!prepared && loader.prepareOnMainThread) {
        prepared = loader.prepare(outcome.file);
        outcome.file.bytes.clear();
    }
    if (!prepared) {
        Problem(problem, outcome.file.displayPath + ": not a usable " + loader.typeName);
        return nullptr;
    }
    // Without a finish step the prepared object is itself the resource.
    std::shared_ptr<void> resource =
        loader.finish ? loader.finish(std::move(prepared), outcome.file, world_) : prepared;
    if (!resource) {
        Problem(problem, outcome.file.displayPath + ": not a usable " + loader.typeName);
        return nullptr;
    }
    cache_[CacheKey{where, type}] = resource;
    // A built-in asked for as "UI/Canvas" and found as, say, "UI/Canvas.svg" is stored under both
    // names, so the next request by the short name hits the cache without a search for the file.
    if (!requestedKey.empty() && requestedKey != where)
        cache_[CacheKey{requestedKey, type}] = resource;
    return resource;
}

std::shared_ptr<void> Assets::LoadFromBundle(const std::shared_ptr<const ResourceLoader>& loader,
                                             std::type_index type, const Bundle& bundle,
                                             std::string_view name, std::string* problem) {
    // The cache key uses the file that Find returns and not the name asked for, so different names
    // that lead to one file share one resource.
    const std::string file = bundle.Find(name, *loader);
    if (file.empty()) {
        Problem(problem, "Bundle '" + bundle.Name() + "' has no " + loader->typeName + " '" +
                             std::string(name) + "'");
        return nullptr;
    }
    if (auto cached = Cached(Where(bundle.Name(), file), type)) return cached;
    ResourceFile meta;
    meta.bundle = bundle.Name();
    meta.name = file;
    meta.path = bundle.Folder() / file;
    meta.displayPath = config_.bundlesFolder + "/" + bundle.Name() + "/" + file;
    return FinishOutcome(
        *loader, type, ReadAndPrepare<LoadOutcome>(*loader, std::move(meta), stats_), {}, problem);
}

// Opens the whole chain on the calling thread, dependencies first. Only the state of the bundle
// itself decides whether the load goes on; a failed dependency is logged but does not stop it.
std::shared_ptr<void> Assets::LoadNowImpl(std::type_index type, std::string_view bundle,
                                          std::string_view name, std::string* problem) {
    auto loader = LoaderFor(type, problem);
    if (!loader || !CheckNames(bundle, name, problem)) return nullptr;
    std::vector<std::shared_ptr<BundleSlot>> chain;
    ChainFor(std::string(bundle), chain);
    for (const auto& slot : chain)
        OpenNow(*slot);
    const BundleSlot& self = *chain.back();
    if (self.state != BundleState::Open) {
        // Already reported once, when the bundle failed; only the caller's context is new.
        if (problem) *problem = "bundle '" + self.name + "' is unavailable";
        return nullptr;
    }
    return LoadFromBundle(loader, type, *self.bundle, name, problem);
}

std::shared_ptr<void> Assets::LoadNow(std::type_index type, std::string_view bundle,
                                      std::string_view name) {
    return LoadNowImpl(type, bundle, name, nullptr);
}

std::shared_ptr<void> Assets::Resolve(std::type_index type, const AssetAddress& address,
                                      std::string* problem) {
    if (address.IsBuiltin()) return LoadBuiltinNow(type, address.name, problem);
    return LoadNowImpl(type, address.bundle, address.name, problem);
}

// Even a request that cannot succeed, for want of a loader or for a bad name, is kept with an
// empty loader, so its callback still runs and gets null.
void Assets::Load(std::type_index type, std::string_view bundle, std::string_view name,
                  UntypedCallback callback, bool sync) {
    Request r;
    // DeliverCompleted compares this with the current frame, so a queued request is not delivered
    // in the frame that made it.
    r.frame = world_.Time().frameCount;
    r.generation = generation_;
    r.type = type;
    r.bundle = std::string(bundle);
    r.name = std::string(name);
    r.sync = sync;
    r.callback = std::move(callback);
    r.loader = LoaderFor(type, nullptr);
    if (r.loader && !CheckNames(bundle, name, nullptr)) r.loader = nullptr;
    if (r.loader) ChainFor(r.bundle, r.chain);

    // A synchronous load calls back before Load returns, unless a bundle of its chain is being
    // opened by a worker; then it joins the queue and is delivered in a later frame.
    bool waits = false;
    for (const auto& slot : r.chain)
        waits = waits || slot->state == BundleState::Opening;
    if (sync && !waits) {
        Deliver(r, CompleteGuarded(r));
        return;
    }
    // A synchronous request that has to queue gets no job: Complete reads its file on the main
    // thread once the chain is open.
    if (!sync && r.loader) Prefetch(r);
    pending_.push_back(std::move(r));
}

// Starts the opens and, where possible, the read job of an asynchronous request. No job is started
// when the file is missing, already cached or in a failed bundle; Complete then settles the
// request without one.
void Assets::Prefetch(Request& r) {
    for (const auto& slot : r.chain)
        StartOpen(*slot);
    BundleSlot& self = *r.chain.back();
    auto loader = r.loader;
    AssetStats* stats = &stats_;
    const std::string shownFolder = config_.bundlesFolder + "/" + self.name + "/";
    if (self.state == BundleState::Open) {
        const std::string file = self.bundle->Find(r.name, *loader);
        if (file.empty()) return;  // reported when it completes
        const CacheKey key{Where(self.name, file), r.type};
        if (cache_.count(key)) return;
        // A second request for the same file and type waits on the first one's future, so the file
        // is read once.
        if (auto it = inflight_.find(key); it != inflight_.end()) {
            r.job = it->second;
            return;
        }
        ResourceFile meta;
        meta.bundle = self.name;
        meta.name = file;
        meta.path = self.bundle->Folder() / file;
        meta.displayPath = shownFolder + file;
        auto promise = std::make_shared<std::promise<LoadOutcome>>();
        r.job = promise->get_future().share();
        inflight_[key] = r.job;
        workers_->Submit([promise, loader, meta = std::move(meta), stats]() mutable {
            Fulfil(*promise,
                   [&] { return ReadAndPrepare<LoadOutcome>(*loader, std::move(meta), *stats); });
        });
    } else if (self.state == BundleState::Opening) {
        // The bundle's index is not known yet: the job waits for the open, which was submitted
        // before it (the pool runs jobs in order), then finds the file itself.
        auto promise = std::make_shared<std::promise<LoadOutcome>>();
        // Not entered in inflight_, whose key needs the file name that is still unknown. Two
        // requests made during the open may each read the file, and the cache check in
        // FinishOutcome leaves one resource.
        r.job = promise->get_future().share();
        workers_->Submit(
            [promise, loader, opening = self.opening, name = r.name, shownFolder, stats]() mutable {
                Fulfil(*promise, [&] {
                    LoadOutcome out;
                    // If the open job ended with an exception, get rethrows it here and Fulfil
                    // passes it on as this load's failure.
                    const OpenResult& opened = opening.get();
                    if (!opened.bundle) {
                        // Complete returns as soon as it sees the failed bundle, before it looks
                        // at this outcome, so the failure is logged once, by the slot.
                        out.problem = "bundle unavailable";
                        return out;
                    }
                    const std::string file = opened.bundle->Find(name, *loader);
                    if (file.empty()) {
                        out.problem = "Bundle '" + opened.bundle->Name() + "' has no " +
                                      loader->typeName + " '" + name + "'";
                        return out;
                    }
                    ResourceFile meta;
                    meta.bundle = opened.bundle->Name();
                    meta.name = file;
                    meta.path = opened.bundle->Folder() / file;
                    meta.displayPath = shownFolder + file;
                    return ReadAndPrepare<LoadOutcome>(*loader, std::move(meta), *stats);
                });
            });
    }
}

namespace {
// The file a built-in resource `name` stands for (the name itself or the name with one of the
// loader's extensions) in the resources folder, or nothing when there is none. Any thread.
std::optional<ResourceFile> FindBuiltinFile(const ResourceLoader& loader, const std::string& name,
                                            const std::filesystem::path& folder,
                                            const std::string& shownFolder) {
    // The exact name comes first, if the loader accepts it, then the name with each extension in
    // the loader's order; the first file that exists wins.
    std::vector<std::string> candidates;
    if (loader.Accepts(name)) candidates.push_back(name);
    for (const std::string& ext : loader.extensions)
        candidates.push_back(name + ext);
    for (const std::string& file : candidates) {
        if (!DataFile::Exists(folder / file)) continue;
        ResourceFile meta;
        meta.bundle = std::string(AssetAddress::kBuiltin);
        meta.name = file;
        meta.path = folder / file;
        meta.displayPath = shownFolder + "/" + file;
        return meta;
    }
    return std::nullopt;
}

std::string BuiltinNotFound(const ResourceLoader& loader, const std::string& name,
                            const std::string& shownFolder) {
    return "Built-in resource '" + name + "' (" + loader.typeName + ") not found in " +
           shownFolder + "/";
}
}  // namespace

void Assets::LoadBuiltinAsync(std::type_index type, std::string_view path,
                              UntypedCallback callback) {
    Request r;
    r.frame = world_.Time().frameCount;
    r.generation = generation_;
    r.type = type;
    r.builtin = true;
    r.name = std::string(path);
    r.callback = std::move(callback);
    r.loader = LoaderFor(type, nullptr);
    if (r.loader && !CheckNames(AssetAddress::kBuiltin, path, nullptr)) r.loader = nullptr;
    // When the resource is cached under the requested name no job is started, and Complete fetches
    // it through LoadBuiltinNow. The chain stays empty for built-ins, so readiness depends on the
    // job alone.
    if (r.loader && !Cached(Where(AssetAddress::kBuiltin, path), type)) {
        auto promise = std::make_shared<std::promise<LoadOutcome>>();
        r.job = promise->get_future().share();
        workers_->Submit([promise, loader = r.loader, name = r.name, folder = ResourcesFolder(),
                          shown = config_.resourcesFolder, stats = &stats_] {
            Fulfil(*promise, [&] {
                if (auto meta = FindBuiltinFile(*loader, name, folder, shown)) {
                    return ReadAndPrepare<LoadOutcome>(*loader, std::move(*meta), *stats);
                }
                LoadOutcome out;
                out.problem = BuiltinNotFound(*loader, name, shown);
                return out;
            });
        });
    }
    pending_.push_back(std::move(r));
}

std::shared_ptr<void> Assets::LoadBuiltinNow(std::type_index type, std::string_view path,
                                             std::string* problem) {
    auto loader = LoaderFor(type, problem);
    if (!loader || !CheckNames(AssetAddress::kBuiltin, path, problem)) return nullptr;
    const std::string requested = Where(AssetAddress::kBuiltin, path);
    if (auto cached = Cached(requested, type)) return cached;
    const std::string name(path);
    if (auto meta = FindBuiltinFile(*loader, name, ResourcesFolder(), config_.resourcesFolder)) {
        return FinishOutcome(*loader, type,
                             ReadAndPrepare<LoadOutcome>(*loader, std::move(*meta), stats_),
                             requested, problem);
    }
    // A miss is not remembered, so each later request searches the folder again.
    Problem(problem, BuiltinNotFound(*loader, name, config_.resourcesFolder));
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Completion
// ---------------------------------------------------------------------------------------------

bool Assets::Ready(Request& r) {
    if (config_.completeNextFrame) return true;  // Complete waits for whatever still runs
    // Each poll also moves finished opens to their final state; the first bundle still opening
    // puts the request off to a later frame. A failed bundle counts as ready, since the request
    // can then be answered with null.
    for (const auto& slot : r.chain) {
        if (!Settle(*slot, false)) return false;
    }
    // No job means there is nothing to wait for.
    return !r.job.valid() || r.job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Produces the resource on the main thread and may block, on opens or on the job's future, when
// completeNextFrame let the request through before its work was done.
std::shared_ptr<void> Assets::Complete(Request& r) {
    if (!r.loader) return nullptr;
    if (r.builtin) {
        if (!r.job.valid()) return LoadBuiltinNow(r.type, r.name, nullptr);
        return FinishOutcome(*r.loader, r.type, r.job.get(), Where(AssetAddress::kBuiltin, r.name),
                             nullptr);
    }
    for (const auto& slot : r.chain)
        OpenNow(*slot);  // settles opens, opens what a sync one needs
    const BundleSlot& self = *r.chain.back();
    if (self.state != BundleState::Open) return nullptr;  // reported once, when it failed
    if (!r.job.valid()) return LoadFromBundle(r.loader, r.type, *self.bundle, r.name, nullptr);
    // A copy, because another request may share this future and read the same outcome after this
    // one.
    LoadOutcome outcome = r.job.get();
    // Only an outcome with a file can have an entry. With the entry gone, later requests use the
    // cache or, after a failure, start a new read instead of getting the old result.
    if (!outcome.file.name.empty()) {
        auto it = inflight_.find(CacheKey{Where(outcome.file.bundle, outcome.file.name), r.type});
        if (it != inflight_.end()) inflight_.erase(it);
    }
    return FinishOutcome(*r.loader, r.type, std::move(outcome), {}, nullptr);
}

std::shared_ptr<void> Assets::CompleteGuarded(Request& r) {
    // A loader that throws, or a worker's job that passed an exception on through its future,
    // fails this request alone: it still gets its one callback, and the requests after it in
    // the batch are still delivered.
    try {
        return Complete(r);
    } catch (...) {
        World::ReportFailure("Loading '" +
                             (r.builtin ? std::string(AssetAddress::kBuiltin) : r.bundle) + "/" +
                             r.name + "'");
        return nullptr;
    }
}

void Assets::Deliver(Request& r, std::shared_ptr<void> resource) {
    // A request without a callback has still loaded its resource into the cache by now, so it
    // works as a preload.
    if (!r.callback) return;
    World::Guarded("Asset load callback", [&] { r.callback(std::move(resource)); });
}

void Assets::DeliverCompleted() {
    if (pending_.empty()) return;
    const uint64_t now = world_.Time().frameCount;
    // Remembered so that a callback's call to UnloadAllBundles shows up as a difference in the
    // checks below.
    const uint64_t generation = generation_;
    std::deque<Request> batch;
    batch.swap(pending_);  // requests made by the callbacks below wait in pending_
    std::deque<Request> kept;
    for (Request& r : batch) {
        if (generation_ != generation) break;  // a callback unloaded every bundle
        if (r.generation != generation) continue;
        // A request made in frame 10 is delivered in frame 11 at the earliest, even if its job is
        // done sooner.
        if (r.frame >= now || !Ready(r)) {
            kept.push_back(std::move(r));
            continue;
        }
        Deliver(r, CompleteGuarded(r));
    }
    // `kept` is dropped here as well, because its requests were made before the unload; what
    // pending_ holds now was asked for after it.
    if (generation_ != generation) return;  // pending_ was cleared; later requests stay
    // New requests go behind those still waiting, which keeps the queue in the order of the calls.
    for (Request& r : pending_)
        kept.push_back(std::move(r));
    pending_.swap(kept);
}

// Drops the resources that nothing but the cache holds. One held only by another resource released
// in the same pass may stay until the next call, as the result depends on the order of the
// entries.
size_t Assets::ReleaseUnreferenced() {
    std::unordered_map<const void*, long> keys;  // an alias key holds a second reference
    for (const auto& [key, resource] : cache_)
        ++keys[resource.get()];
    std::unordered_map<const void*, bool> released;
    std::erase_if(cache_, [&](const auto& entry) {
        const void* p = entry.second.get();
        // A built-in under two keys has a use count of 2 and 2 keys, so it goes; one holder
        // outside makes it 3 and both entries stay. Once the first entry is erased the count is 1,
        // still not above 2, so the second follows.
        if (entry.second.use_count() > keys[p]) return false;
        released[p] = true;
        return true;
    });
    // Counts resources and not entries: the built-in with two keys adds 1.
    return released.size();
}

}  // namespace engine
