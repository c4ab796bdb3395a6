// Core costs against plain-C++ baselines, each over 10,000 items:
//   BM_VirtualCallBaseline  a loop of virtual calls on heap objects
//   BM_ComponentUpdate      one frame's Update dispatch to components
//   BM_RoutineResume        routines that each wait one frame, resumed for one frame
//   BM_LerpBaseline         float lerps with an ease, written plainly
//   BM_TweenUpdate          running tweens advanced one frame
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace {

constexpr int kItems = 10000;

// Two implementations, so the compiler cannot replace the virtual call by a guessed direct one
// (speculative devirtualisation inlines a lone override): component dispatch cannot either.
struct Base {
    virtual ~Base() = default;
    virtual void Tick() = 0;
};
struct Derived : Base {
    int value = 0;
    void Tick() override { ++value; }
};
struct Other : Base {
    int value = 0;
    void Tick() override { value += 2; }
};

void BM_VirtualCallBaseline(benchmark::State& state) {
    std::vector<std::unique_ptr<Base>> items;
    for (int i = 0; i < kItems; ++i)
        items.push_back(std::make_unique<Derived>());
    items.push_back(std::make_unique<Other>());
    for (auto _ : state) {
        for (auto& item : items)
            item->Tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_VirtualCallBaseline);

class Ticker : public engine::Component {
public:
    int value = 0;
    void Update() override { ++value; }
};

void BM_ComponentUpdate(benchmark::State& state) {
    engine::World world;
    world.SetFixedDeltaTime(1e9f);  // no physics steps: measure the Update dispatch
    for (int i = 0; i < kItems; ++i)
        world.CreateObject("t")->AddComponent<Ticker>();
    world.Step(0.0);  // Start everything
    // One frame's dispatch is the Update pass; the rest of Step is a fixed overhead per frame.
    for (auto _ : state) {
        world.Step(0.0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ComponentUpdate);

class Host : public engine::Component {};

engine::Routine EveryFrame(int* counter) {
    for (;;) {
        ++*counter;
        co_await engine::NextFrame{};
    }
}

void BM_RoutineResume(benchmark::State& state) {
    engine::World world;
    world.SetFixedDeltaTime(1e9f);
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    int counter = 0;
    for (int i = 0; i < kItems; ++i)
        host->StartRoutine(EveryFrame(&counter));
    world.Step(0.0);
    for (auto _ : state) {
        world.Step(0.0);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_RoutineResume);

void BM_LerpBaseline(benchmark::State& state) {
    struct Item {
        float from, to, elapsed, duration, value;
    };
    std::vector<Item> items(kItems, Item{0.0f, 10.0f, 0.0f, 1e9f, 0.0f});
    for (auto _ : state) {
        for (Item& it : items) {
            it.elapsed += 0.016f;
            const float t = it.elapsed / it.duration;
            it.value = it.from + (it.to - it.from) * engine::Evaluate(engine::Ease::OutQuad, t);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_LerpBaseline);

void BM_TweenUpdate(benchmark::State& state) {
    engine::World world;
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < kItems; ++i) {
        auto* o = world.CreateObject("o");
        engine::tween::LocalMoveX(o, 10.0f, 1e9f);  // runs for the whole benchmark
        objects.push_back(o);
    }
    engine::TweenManager& tweens = world.Tweens();
    for (auto _ : state) {
        tweens.Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_TweenUpdate);

}  // namespace
