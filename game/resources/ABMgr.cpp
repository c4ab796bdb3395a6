#include "game/resources/ABMgr.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/BinaryAsset.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"

namespace game {
namespace {

// The resource type a bare file name stands for (the untyped form).
std::type_index TypeForName(std::string_view name) {
    const std::string ext = engine::AssetPath::Extension(name);
    if (ext.empty() || ext == ".xml") return typeid(engine::ObjectTemplate);
    for (std::type_index type :
         {std::type_index(typeid(engine::AudioClip)), std::type_index(typeid(engine::Sprite))}) {
        const auto loader = engine::ResourceLoaders::Find(type);
        if (loader && std::find(loader->extensions.begin(), loader->extensions.end(), ext) !=
                          loader->extensions.end()) {
            return type;
        }
    }
    return typeid(engine::BinaryAsset);
}

}  // namespace

engine::Assets& ABMgr::Assets() const {
    return engine::Assets::Of(GetWorld());
}

std::string ABMgr::PathUrl() const {
    return (GetWorld().DataDir() / Assets().Config().bundlesFolder).generic_string() + "/";
}

void ABMgr::LoadResAsync(std::string_view abName, std::string_view resName, std::type_index type,
                         std::function<void(Resource)> callBack, bool isSync) {
    StartRequest(
        abName, resName, type,
        [type, cb = std::move(callBack)](std::shared_ptr<void> r) {
            if (cb) cb(Resource{type, std::move(r)});
        },
        isSync);
}

void ABMgr::LoadResAsync(std::string_view abName, std::string_view resName,
                         std::function<void(Resource)> callBack, bool isSync) {
    LoadResAsync(abName, resName, TypeForName(resName), std::move(callBack), isSync);
}

void ABMgr::StartRequest(std::string_view abName, std::string_view resName, std::type_index type,
                         Deliver deliver, bool isSync) {
    Request request{
        std::string(abName), std::string(resName), type, std::move(deliver), isSync, false};
    // A name that would leave its folder never reaches the table of bundles.
    for (const auto& [what, text] :
         {std::pair{"bundle name", abName}, {"resource name", resName}}) {
        if (engine::AssetPath::IsSafe(text)) continue;
        engine::AssetPath::ReportRefused(what, text);
        request.refused = true;
    }
    StartRoutine(LoadRoutine(std::move(request)));
}

engine::Routine ABMgr::LoadRoutine(Request r) {
    if (r.refused || !LoadMainAB()) {
        // Refused, or no manifest (the asset service said why): nothing can be loaded, and the
        // caller still gets its one callback, at the time its request asked for.
        if (!r.isSync) co_await engine::NextFrame{};
        if (r.deliver) r.deliver(nullptr);
        co_return;
    }

    std::vector<std::string> chain = LoadDependencies(r.abName);
    chain.push_back(r.abName);
    const auto waitsForPlaceholder = [this, &chain] {
        return std::any_of(chain.begin(), chain.end(), [this](const std::string& name) {
            auto it = abDic.find(name);
            return it != abDic.end() && it->second == nullptr;
        });
    };

    std::shared_ptr<void> resource;
    if (r.isSync) {
        // Bundles an earlier asynchronous request is opening are waited for, a frame at a time;
        // the rest is opened and loaded here, inside the call when nothing had to wait.
        while (waitsForPlaceholder())
            co_await engine::NextFrame{};
        resource = Assets().LoadNow(r.type, r.abName, r.resName);
        for (const std::string& name : chain) {
            if (!abDic.count(name) && Assets().StateOf(name) == engine::BundleState::Open) {
                abDic.emplace(name, std::make_shared<AssetBundle>(AssetBundle{name}));
            }
        }
    } else {
        // Claim what nobody holds (placeholders until opened), wait for what others are opening,
        // then let the asset service open the claimed bundles, in order, and load the resource.
        std::vector<std::string> claimed;
        for (const std::string& name : chain) {
            if (abDic.emplace(name, nullptr).second) claimed.push_back(name);
        }
        const auto waitsForOthers = [this, &chain, &claimed] {
            return std::any_of(chain.begin(), chain.end(), [&](const std::string& name) {
                auto it = abDic.find(name);
                return it != abDic.end() && it->second == nullptr &&
                       std::find(claimed.begin(), claimed.end(), name) == claimed.end();
            });
        };
        while (waitsForOthers())
            co_await engine::NextFrame{};
        auto done = std::make_shared<std::optional<std::shared_ptr<void>>>();
        Assets().Load(
            r.type, r.abName, r.resName,
            [done](std::shared_ptr<void> loaded) { *done = std::move(loaded); }, false);
        while (!done->has_value())
            co_await engine::NextFrame{};
        Settle(claimed);
        resource = std::move(**done);
    }
    if (r.deliver) r.deliver(std::move(resource));
}

void ABMgr::Settle(const std::vector<std::string>& claimed) {
    for (const std::string& name : claimed) {
        auto it = abDic.find(name);
        if (it == abDic.end() || it->second != nullptr) continue;
        if (Assets().StateOf(name) == engine::BundleState::Open) {
            it->second = std::make_shared<AssetBundle>(AssetBundle{name});
        } else {
            abDic.erase(it);  // failed (reported by the asset service): nobody may wait for it
        }
    }
}

bool ABMgr::LoadMainAB() {
    if (mainAB) return true;
    manifest = Assets().Manifest();  // opens the main bundle and reads the manifest, once
    if (manifest == nullptr) return false;
    mainAB = std::make_shared<AssetBundle>(AssetBundle{MainName()});
    return true;
}

std::vector<std::string> ABMgr::LoadDependencies(const std::string& abName) const {
    return manifest ? manifest->Dependencies(abName) : std::vector<std::string>{};
}

void ABMgr::UnLoadAB(std::string_view name, const std::function<void(bool)>& callBackResult) {
    auto it = abDic.find(name);
    if (it == abDic.end()) return;
    bool unloaded = false;
    if (it->second != nullptr) {
        // The asset service refuses only while a request from elsewhere is still opening it.
        unloaded = Assets().UnloadBundle(name).value_or(true);
        if (unloaded) abDic.erase(it);
        if (unloaded && name == MainName()) {
            mainAB = nullptr;  // the asset service forgot the manifest with it
            manifest = nullptr;
        }
    }
    if (callBackResult) callBackResult(unloaded);
}

void ABMgr::ClearAB() {
    StopAllRoutines();
    Assets().UnloadAllBundles();  // also cancels the requests those routines were waiting for
    abDic.clear();
    mainAB = nullptr;
    manifest = nullptr;
}

ABMgr::BundleEntry ABMgr::EntryOf(std::string_view name) const {
    auto it = abDic.find(name);
    if (it == abDic.end()) return BundleEntry::None;
    return it->second ? BundleEntry::Loaded : BundleEntry::Placeholder;
}

}  // namespace game
