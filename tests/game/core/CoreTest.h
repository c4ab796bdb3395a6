#pragma once
// Fixture for the runtime foundation's tests: a fresh headless world and no manager left over
// from an earlier case (they are process-wide singletons).

#include <gtest/gtest.h>

#include "game/core/SingletonRegistry.h"
#include "tests/common/Harness.h"

namespace core_test {

class CoreTest : public ::testing::Test {
protected:
    // Resets in the constructor, before derived fixtures take their managers in member
    // initialisers, and again after the case while the world still lives.
    explicit CoreTest(double frameSeconds = 1.0 / 60.0) : h(frameSeconds) {
        game::SingletonRegistry::ResetAllForTests();
    }
    void TearDown() override { game::SingletonRegistry::ResetAllForTests(); }

    engine::World& World() { return h.World(); }

    testing_support::Harness h;
};

}  // namespace core_test
