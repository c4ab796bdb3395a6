#pragma once
// The headless test harness: a world on the null back ends (no window, no audio device), stepped
// with a fixed frame time. A test builds objects, steps frames or advances time, and inspects.
//
//   testing_support::Harness h;                 // 60 frames a second, data folder build/data
//   auto* o = h.World().CreateObject("Mover");
//   o->AddComponent<Mover>();
//   h.Advance(3.0);                             // 3 s of frames
//   EXPECT_NEAR(o->Position().x, 6.0f, 1e-4f);

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "tests/common/TempDir.h"

namespace testing_support {

class Harness {
public:
    // frameSeconds: the fixed real time every frame takes.
    explicit Harness(double frameSeconds = 1.0 / 60.0);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::World& World() { return *world_; }
    double FrameSeconds() const { return frameSeconds_; }
    // The packaged data folder of the build, and a fresh per-user folder for this harness.
    static std::filesystem::path DataDir();
    const std::filesystem::path& UserDir() const { return userDir_.Path(); }

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of real time have passed (ceil(seconds / frame)).
    void Advance(double seconds);
    // Steps until pred() is true or maxSeconds have passed; returns pred().
    template <class Pred>
    bool StepUntil(Pred pred, double maxSeconds) {
        const auto limit = static_cast<long>(maxSeconds / frameSeconds_ + 0.5);
        for (long i = 0; i < limit && !pred(); ++i)
            Step();
        return pred();
    }

private:
    double frameSeconds_;
    TempDir userDir_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
