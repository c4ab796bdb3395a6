// Fuzzes the scene and template reader: object trees with components whose fields are of every
// kind (numbers, bools, strings, vectors, colours, enums, lists, references to objects and
// components, and asset references resolved through a small bundle of its own). Besides not
// crashing (under address and undefined-behaviour sanitizers), every tree it builds must copy
// correctly: in each copy of a top-level object, a reference that pointed inside the original's
// subtree points to the matching object of the copy, and components wake without failing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectTreeReader.h"

namespace {

// Read from text through the names in the EnumNames specialization below.
enum class Kind { Small, Large };

class FuzzMarker : public engine::Component {
public:
    int value = 0;
};

// Holds one member for each kind of field the reader handles. All but woke are registered in
// TheWorld, so woke cannot be set from the input.
class FuzzKinds : public engine::Component {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    engine::Vec2 offset;
    engine::Vec3 where;
    engine::Color tint;
    Kind kind = Kind::Small;
    std::vector<float> steps;
    std::vector<std::string> names;
    engine::ObjectRef target;
    engine::Ref<FuzzMarker> marker;
    std::vector<engine::ObjectRef> targets;
    engine::Asset<engine::TextAsset> note;
    engine::Asset<engine::ObjectTemplate> spawn;
    int woke = 0;
    void Awake() override { ++woke; }
    void Update() override { count += flag ? 1 : 0; }
};

}  // namespace

// Stands outside the unnamed namespace because a specialization has to be declared in a namespace
// that encloses its primary template. It also has to come before the registration of the kind
// field, which is where the names are first needed.
template <>
struct engine::EnumNames<Kind> {
    static constexpr std::array<std::pair<Kind, const char*>, 2> values = {
        {{Kind::Small, "Small"}, {Kind::Large, "Large"}}};
};

namespace {

// The abort is what makes the fuzzer treat a broken rule as a crash and keep the input that caused
// it.
[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_object_tree: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// A bundle "fz" with a text and two templates (one refers to itself), and its manifest.
std::filesystem::path MakeDataFolder() {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/lawnguard-fuzz-tree-XXXXXX";
    if (!mkdtemp(pattern)) Fail("mkdtemp failed", pattern);
    const std::filesystem::path data(pattern);
    // Creates the parent folders first, since opening an output stream does not create them.
    const auto write = [&](const std::filesystem::path& rel, std::string_view text) {
        std::filesystem::create_directories((data / rel).parent_path());
        std::ofstream(data / rel) << text;
    };
    write("bundles/Android/index.xml",
          "<bundle name=\"Android\"><resource file=\"manifest.xml\"/></bundle>");
    // Names the bundle "fz", the same name the entry point passes to the reader.
    write("bundles/Android/manifest.xml", "<manifest><bundle name=\"fz\"/></manifest>");
    write("bundles/fz/index.xml",
          "<bundle name=\"fz\"><resource file=\"note.txt\"/><resource file=\"Bud.xml\"/>"
          "<resource file=\"Loop.xml\"/></bundle>");
    write("bundles/fz/note.txt", "note");
    write("bundles/fz/Bud.xml",
          "<template><object name=\"Bud\"><component type=\"FuzzMarker\" "
          "value=\"3\"/></object></template>");
    // The template's component names its own template as spawn, so input that refers to "Loop"
    // makes asset loading meet a cycle.
    write("bundles/fz/Loop.xml",
          "<template><object name=\"Loop\"><component type=\"FuzzKinds\" "
          "spawn=\"Loop\"/></object></template>");
    write("resources/Res.xml", "<template><object name=\"Res\"/></template>");
    return data;
}

// Built on the first call and shared by every later input, so each run has to remove the objects
// it made. The static pointer keeps the world reachable, so a leak checker does not report it.
engine::World& TheWorld() {
    static engine::World* world = [] {
        engine::Log::SetConsoleEnabled(false);
        // The registered names are the ones that input text and the templates above use in their
        // type attributes. Both types must be known before any tree is read.
        engine::RegisterComponent<FuzzMarker>("FuzzMarker").Field("value", &FuzzMarker::value);
        engine::RegisterComponent<FuzzKinds>("FuzzKinds")
            .Field("count", &FuzzKinds::count)
            .Field("speed", &FuzzKinds::speed)
            .Field("flag", &FuzzKinds::flag)
            .Field("label", &FuzzKinds::label)
            .Field("offset", &FuzzKinds::offset)
            .Field("where", &FuzzKinds::where)
            .Field("tint", &FuzzKinds::tint)
            .Field("kind", &FuzzKinds::kind)
            .Field("steps", &FuzzKinds::steps)
            .Field("names", &FuzzKinds::names)
            .Field("target", &FuzzKinds::target)
            .Field("marker", &FuzzKinds::marker)
            .Field("targets", &FuzzKinds::targets)
            .Field("note", &FuzzKinds::note)
            .Field("spawn", &FuzzKinds::spawn);
        auto* w = new engine::World;  // lives for the process
        w->SetDataDir(MakeDataFolder());
        // With no worker threads asked for, the outcome of an input depends less on thread timing.
        w->AddService<engine::Assets>(*w, engine::AssetsConfig{.workerThreads = 0});
        return w;
    }();
    return *world;
}

// Pairs each object of `original`'s subtree with its counterpart in `copy` (same shape).
void Pair(const engine::GameObject& original, engine::GameObject& copy,
          std::unordered_map<const engine::GameObject*, engine::GameObject*>& map) {
    // Walks both trees in step and matches children by index, so it relies on a copy keeping the
    // order of children.
    map[&original] = &copy;
    // Has to precede the loop, which uses the original's count to index into the copy.
    if (original.ChildCount() != copy.ChildCount()) Fail("a copy lost children", original.Name());
    for (size_t i = 0; i < original.ChildCount(); ++i)
        Pair(*original.Child(i), *copy.Child(i), map);
}

// The counterpart a reference of the copy must have: inside the subtree, the copy's object;
// outside it, the same object.
const engine::GameObject* Expected(
    const engine::GameObject* target,
    const std::unordered_map<const engine::GameObject*, engine::GameObject*>& map) {
    // Null is not a key in the map, so it comes back as null: an unset reference must stay unset
    // in the copy.
    auto it = map.find(target);
    return it == map.end() ? target : it->second;
}

// Compares one top-level object with its copy. The map is completed before any reference is looked
// at, because a reference may point to an object that comes later in the tree.
void CheckCopy(const engine::GameObject& original, engine::GameObject& copy) {
    std::unordered_map<const engine::GameObject*, engine::GameObject*> map;
    Pair(original, copy, map);
    for (const auto& [from, to] : map) {
        const auto originals = from->GetComponents<FuzzKinds>();
        const auto copies = to->GetComponents<FuzzKinds>();
        // Components are matched by position, so the counts must agree before the copy's list is
        // indexed.
        if (originals.size() != copies.size()) Fail("a copy lost components", from->Name());
        for (size_t i = 0; i < originals.size(); ++i) {
            const FuzzKinds& a = *originals[i];
            const FuzzKinds& b = *copies[i];
            // If A has a child B and targets it, the copy of A must target the copy of B. If A
            // targets an object under another root, the copy must target that very object.
            if (b.target.Get() != Expected(a.target.Get(), map))
                Fail("object reference not remapped", from->Name());
            // The map holds objects and not components, so marker references are compared through
            // the objects that own the markers.
            const engine::GameObject* markerOwner = a.marker ? &a.marker->Object() : nullptr;
            const engine::GameObject* copyOwner = b.marker ? &b.marker->Object() : nullptr;
            if (copyOwner != Expected(markerOwner, map))
                Fail("component reference not remapped", from->Name());
            // Guards the indexing of the copy's list in the loop that follows.
            if (a.targets.size() != b.targets.size()) Fail("a list changed length", from->Name());
            for (size_t k = 0; k < a.targets.size(); ++k) {
                if (b.targets[k].Get() != Expected(a.targets[k].Get(), map)) {
                    Fail("list reference not remapped", from->Name());
                }
            }
            // Compares identity and not content: a copy must hold the same loaded asset, not a
            // second one.
            if (b.note.Shared() != a.note.Shared() || b.spawn.Shared() != a.spawn.Shared()) {
                Fail("a copy does not share its assets", from->Name());
            }
            if (b.label != a.label || b.names != a.names || b.steps != a.steps) {
                Fail("a copy changed its values", from->Name());
            }
        }
    }
}

}  // namespace

// Runs one input: read the tree, copy and check each root, step the world once, then destroy what
// was made. Text that yields no roots skips the copying but still steps the world.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::World& world = TheWorld();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The input's tree is read into this holder, so the originals stay apart from the copies made
    // below.
    engine::GameObject* holder = world.CreateTemplateRoot("fuzz");
    const engine::TreeReadResult result =
        engine::ObjectTreeReader::Read(world, text, "fuzz.xml", *holder, "fz");
    std::vector<engine::GameObject*> copies;
    for (engine::GameObject* root : result.roots) {
        engine::GameObject* copy = world.Instantiate(*root);
        // Runs before the step, so the comparison sees the copy as it was made, before its
        // components have updated.
        CheckCopy(*root, *copy);
        copies.push_back(copy);
    }
    world.Step(1.0 / 60.0);  // the copies wake, start and update
    // The copies go before the holder because their references may point to originals under other
    // roots. Anything left behind would pile up in the shared world from one input to the next.
    for (engine::GameObject* copy : copies)
        world.DestroyImmediate(copy);
    world.DestroyImmediate(holder);
    return 0;
}
