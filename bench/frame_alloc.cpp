// Counts heap allocations in steady-state frames: a scene of 1,000 objects with updating
// components, 1,000 waiting routines and 1,000 running tweens, stepped 600 frames after warm-up.
// The global allocation functions are replaced in this program to count calls.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tween.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    ++g_allocations;
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0.0f;
    void Update() override {
        angle += 90.0f * GetWorld().Time().deltaTime;
        Object().SetLocalRotation(angle);
    }
};

engine::Routine Wander(engine::GameObject* self) {
    for (;;) {
        co_await engine::WaitSeconds{0.25};
        engine::Vec3 p = self->LocalPosition();
        p.y = -p.y;
        self->SetLocalPosition(p);
        co_await engine::NextFrame{};
    }
}

}  // namespace

int main() {
    constexpr int kObjects = 1000;
    constexpr int kWarmup = 120;
    constexpr int kFrames = 600;
    engine::World world;
    for (int i = 0; i < kObjects; ++i) {
        engine::GameObject* o = world.CreateObject("thing");
        o->SetLocalPosition({static_cast<float>(i % 40), static_cast<float>(i / 40), 0});
        auto* spinner = o->AddComponent<Spinner>();
        spinner->StartRoutine(Wander(o));
        // A long tween per object keeps 1,000 tweens running through the whole measurement.
        engine::tween::LocalMoveX(o, 100.0f, 1000.0f).SetEase(engine::Ease::InOutSine);
    }
    for (int i = 0; i < kWarmup; ++i)
        world.Step(1.0 / 60.0);
    const long before = g_allocations.load();
    for (int i = 0; i < kFrames; ++i)
        world.Step(1.0 / 60.0);
    const long allocations = g_allocations.load() - before;
    std::printf("objects: %d, routines: %zu, tweens: %zu, frames: %d\n", kObjects,
                world.Routines().RunningCount(), world.Tweens().ActiveCount(), kFrames);
    std::printf("heap allocations per frame: %g\n", static_cast<double>(allocations) / kFrames);
    return 0;
}
