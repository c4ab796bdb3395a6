#pragma once
// A reference to a loaded asset held by a component field: the address it was read from and the
// shared resource. Fields of type Asset<T> are read from files through the bundle lookup:
//
//   engine::RegisterComponent<PlantSpot>("PlantSpot")
//       .Field("icon", &PlantSpot::icon)          // Asset<Sprite>:          icon="icon:SunDaisy"
//       .Field("bullet", &PlantSpot::bullet);     // Asset<ObjectTemplate>:  bullet="Pea"
//
// The text forms are AssetAddress's ("bundle:name", "builtin:path", or a bare name in the file's
// own bundle; "" for none). The resource is loaded (synchronously, once: it is cached) while the
// file is read, in the world being built (World::Current()); a reference that cannot be resolved
// is reported with the file and line and leaves the field empty but keeps its address. Copies of
// an object share the resource (Instantiate copies the handle, never the asset).

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetAddress.h"
#include "engine/assets/Assets.h"
#include "engine/core/Field.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::nullptr_t) {}  // NOLINT: empty like a pointer
    Asset(AssetAddress address, std::shared_ptr<T> resource)
        : address_(std::move(address)), resource_(std::move(resource)) {}

    T* Get() const { return resource_.get(); }
    T* operator->() const { return resource_.get(); }
    T& operator*() const { return *resource_; }
    explicit operator bool() const { return resource_ != nullptr; }
    const std::shared_ptr<T>& Shared() const { return resource_; }
    // Where it was read from; empty bundle and name for an asset set in code or left empty.
    const AssetAddress& Address() const { return address_; }
    bool operator==(const Asset& other) const { return resource_ == other.resource_; }

private:
    AssetAddress address_;
    std::shared_ptr<T> resource_;
};

template <class T>
struct FieldCodec<Asset<T>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static bool Parse(std::string_view text, Asset<T>& v, FieldReadContext& ctx) {
        v = nullptr;
        if (text.empty()) return true;
        std::optional<AssetAddress> address = AssetAddress::Parse(text, ctx.CurrentBundle());
        if (!address) {
            ctx.Error("bad asset reference '" + std::string(text) +
                      "' (expected \"bundle:name\", \"builtin:path\" or a name in this file's "
                      "bundle, inside its folder)");
            return true;
        }
        World* world = World::Current();
        std::shared_ptr<T> resource;
        std::string problem = "no world to load it in";
        if (world) resource = Assets::Of(*world).Resolve<T>(*address, &problem);
        if (!resource) ctx.Error("asset reference '" + std::string(text) + "': " + problem);
        v = Asset<T>(std::move(*address), std::move(resource));
        return true;
    }
    static std::string Format(const Asset<T>& v) {
        return v.Address().name.empty() ? std::string() : v.Address().ToString();
    }
};

}  // namespace engine
