#pragma once
// Shared pieces of the assets tests: the packed fixture data folder (fixtures/ → build), a test
// world pointed at it, the component types the fixture templates use, and a picture type with
// its own loader.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/common/Harness.h"
#include "tests/common/TempDir.h"

namespace assets_test {

enum class Mood { Calm, Angry };

class Marker : public engine::Component {
public:
    int value = 0;
};

// A component with a field of every kind the file format knows.
class AllKinds : public engine::Component {
public:
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    engine::Vec2 offset;
    engine::Vec3 where;
    engine::Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    std::vector<std::string> names;
    engine::ObjectRef target;
    engine::Ref<Marker> marker;
    std::vector<engine::ObjectRef> targets;
    engine::Asset<engine::TextAsset> note;
    engine::Asset<engine::ObjectTemplate> spawn;
    std::vector<engine::Asset<engine::TextAsset>> notes;
};

// Records the order in which objects wake.
class Recorder : public engine::Component {
public:
    static std::vector<std::string>& Order() {
        static std::vector<std::string> order;
        return order;
    }
    void Awake() override { Order().push_back(Object().Name()); }
};

// A resource type of the tests' own, loaded from ".svg" or ".png" files, recording the thread
// its bytes were decoded on.
struct Picture {
    std::string file;
    std::string bytes;
    std::thread::id decodedOn;
};

void RegisterTestTypes();

// The packed fixture data folder.
inline std::filesystem::path FixtureData() {
    return ASSETS_FIXTURE_DATA;
}

// A copy of the fixture data folder that a test may damage.
class DataCopy {
public:
    DataCopy() : dir_("lawnguard-assets") {
        std::filesystem::copy(FixtureData(), dir_.Path(), std::filesystem::copy_options::recursive);
    }
    const std::filesystem::path& Path() const { return dir_.Path(); }

private:
    testing_support::TempDir dir_;
};

// A harness world reading `data`, whose asset service uses `config`.
class AssetsWorld {
public:
    explicit AssetsWorld(const std::filesystem::path& data = FixtureData(),
                         engine::AssetsConfig config = {}) {
        RegisterTestTypes();
        harness_.World().SetDataDir(data);
        assets_ = &harness_.World().AddService<engine::Assets>(harness_.World(), std::move(config));
    }
    testing_support::Harness& H() { return harness_; }
    engine::World& World() { return harness_.World(); }
    engine::Assets& Assets() { return *assets_; }
    uint64_t Frame() { return harness_.World().Time().frameCount; }

private:
    testing_support::Harness harness_;
    engine::Assets* assets_;
};

}  // namespace assets_test

template <>
struct engine::EnumNames<assets_test::Mood> {
    static constexpr std::array<std::pair<assets_test::Mood, const char*>, 2> values = {
        {{assets_test::Mood::Calm, "Calm"}, {assets_test::Mood::Angry, "Angry"}}};
};
