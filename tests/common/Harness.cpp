/*
 * Builds a world on the packaged data and a fresh user folder, and steps it in whole fixed-length
 * frames.
 */
#include "tests/common/Harness.h"

#include <cmath>

namespace testing_support {

Harness::Harness(double frameSeconds)
    : frameSeconds_(frameSeconds),
      userDir_("lawnguard-user"),
      world_(std::make_unique<engine::World>()) {
    world_->SetDataDir(DataDir());
    world_->SetUserDir(userDir_.Path());
}

Harness::~Harness() {
    world_.reset();
}

std::filesystem::path Harness::DataDir() {
    return LAWNGUARD_TEST_DATA_DIR;
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        world_->Step(frameSeconds_);
}

void Harness::Advance(double seconds) {
    // The 1e-9 absorbs rounding error: a quotient a hair above 180 gives 180 frames, not 181.
    Step(static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-9)));
}

}  // namespace testing_support
