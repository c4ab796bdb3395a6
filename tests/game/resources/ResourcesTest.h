#pragma once
// Fixture for the resources tests: a headless world reading a small data folder (fixtures/, packed
// at build time by the same tool as the game's bundles) or the game's own packaged data, the
// game's types registered, and no manager left over from an earlier case.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/World.h"
#include "game/core/SingletonRegistry.h"
#include "tests/common/Harness.h"

namespace resources_test {

// The packed fixture data folder: bundles "base", "mid" (needs base), "top" (needs mid) with
// text notes and the template "Widget", and built-in resources "notes/readme.txt", "UI/Panel".
inline std::filesystem::path FixtureData() {
    return RESOURCES_FIXTURE_DATA;
}
// The game's packaged data folder (scenes, the sound player, the audio bundles).
inline std::filesystem::path GameData() {
    return LAWNGUARD_TEST_DATA_DIR;
}

// The component and resource types of the game and the engine's render components.
void RegisterTypes();

class ResourcesTest : public ::testing::Test {
protected:
    explicit ResourcesTest(const std::filesystem::path& data = FixtureData()) {
        RegisterTypes();
        h.World().SetDataDir(data);
        game::SingletonRegistry::ResetAllForTests();
    }
    void TearDown() override { game::SingletonRegistry::ResetAllForTests(); }

    engine::World& World() { return h.World(); }
    uint64_t Frame() { return h.World().Time().frameCount; }

    testing_support::Harness h;
};

// What one request got, and in which frame its callback ran.
template <class T>
struct Outcome {
    int calls = 0;
    uint64_t frame = 0;
    std::shared_ptr<T> value;

    bool Called() const { return calls > 0; }
};

template <class T>
std::function<void(std::shared_ptr<T>)> Into(engine::World& world, Outcome<T>& out) {
    return [&world, &out](std::shared_ptr<T> v) {
        ++out.calls;
        out.frame = world.Time().frameCount;
        out.value = std::move(v);
    };
}

}  // namespace resources_test
