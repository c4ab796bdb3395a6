/*
 * Registers the component types and the picture loader that the assets tests rely on, so that
 * templates can name components and fields as text and pictures can be loaded by type.
 * Registration has to happen before the first lookup or load that needs these types.
 */
#include "tests/engine/assets/AssetsFixture.h"

#include "engine/assets/ResourceLoader.h"
#include "engine/core/ComponentType.h"

namespace assets_test {

// May be called by every test: the initializer of a static local runs once per process, so the
// types are not registered twice.
void RegisterTestTypes() {
    static const bool registered = [] {
        engine::RegisterComponent<Marker>("Marker").Field("value", &Marker::value);
        engine::RegisterComponent<Recorder>("Recorder");
        engine::RegisterComponent<AllKinds>("AllKinds")
            .Field("count", &AllKinds::count)
            .Field("speed", &AllKinds::speed)
            .Field("flag", &AllKinds::flag)
            .Field("label", &AllKinds::label)
            .Field("offset", &AllKinds::offset)
            .Field("where", &AllKinds::where)
            .Field("tint", &AllKinds::tint)
            .Field("mood", &AllKinds::mood)
            .Field("numbers", &AllKinds::numbers)
            .Field("names", &AllKinds::names)
            .Field("target", &AllKinds::target)
            .Field("marker", &AllKinds::marker)
            .Field("targets", &AllKinds::targets)
            .Field("note", &AllKinds::note)
            .Field("spawn", &AllKinds::spawn)
            .Field("notes", &AllKinds::notes);
        // The order of the extensions matters: for a name without one, ".svg" is tried before
        // ".png".
        engine::RegisterResourceLoader<Picture>({
            .typeName = "picture",
            .extensions = {".svg", ".png"},
            .prepare =
                [](const engine::ResourceFile& f) {
                    auto p = std::make_shared<Picture>();
                    p->file = f.name;
                    p->bytes.assign(f.bytes.begin(), f.bytes.end());
                    // Keeps the thread this function ran on, so that a test can tell where
                    // decoding took place.
                    p->decodedOn = std::this_thread::get_id();
                    return p;
                },
        });
        return true;
    }();
    (void)registered;
}

}  // namespace assets_test
