// Core costs against plain-C++ baselines that do the same work by hand, each over 10,000 items:
//   BM_VirtualCallBaseline  virtual calls on heap objects of four types, interleaved
//   BM_ComponentUpdate      one frame's Update dispatch to components of four types, interleaved
//   BM_RoutineResume        routines that each wait one frame, resumed for one frame
//   BM_TweenBaseline        the tweens' work written by hand: resolve each object's handle, ease
//                           its progress, write its local x
//   BM_TweenUpdate          running LocalMoveX tweens advanced one frame
// The goals: dispatch within 1.5x the virtual-call loop, tweens within 3x the hand-written loop.
#include <benchmark/benchmark.h>

#include <algorithm>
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

// Four types, as a scene holds several whose Update the dispatch interleaves (and so the compiler
// cannot replace the virtual call by a guessed direct one).
struct Base {
    virtual ~Base() = default;
    virtual void Tick() = 0;
};
template <int K>
struct Kind : Base {
    int value = 0;
    void Tick() override { value += K; }
};

void BM_VirtualCallBaseline(benchmark::State& state) {
    std::vector<std::unique_ptr<Base>> items;
    for (int i = 0; i < kItems; ++i) {
        switch (i % 4) {
            case 0:
                items.push_back(std::make_unique<Kind<1>>());
                break;
            case 1:
                items.push_back(std::make_unique<Kind<2>>());
                break;
            case 2:
                items.push_back(std::make_unique<Kind<3>>());
                break;
            default:
                items.push_back(std::make_unique<Kind<4>>());
                break;
        }
    }
    for (auto _ : state) {
        for (auto& item : items)
            item->Tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_VirtualCallBaseline);

template <int K>
class Ticker : public engine::Component {
public:
    int value = 0;
    void Update() override { value += K; }
};

void BM_ComponentUpdate(benchmark::State& state) {
    engine::World world;
    world.SetFixedDeltaTime(1e9f);  // no physics steps: measure the Update dispatch
    for (int i = 0; i < kItems; ++i) {
        engine::GameObject* o = world.CreateObject("t");
        switch (i % 4) {
            case 0:
                o->AddComponent<Ticker<1>>();
                break;
            case 1:
                o->AddComponent<Ticker<2>>();
                break;
            case 2:
                o->AddComponent<Ticker<3>>();
                break;
            default:
                o->AddComponent<Ticker<4>>();
                break;
        }
    }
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

void BM_TweenBaseline(benchmark::State& state) {
    // What a tween of an object's local x does each frame, by hand: find the object from its
    // handle (it may have died), ease the progress from the clock, write the position.
    engine::World world;
    struct Item {
        engine::ObjectRef target;
        double start;
        float from, to, duration;
    };
    std::vector<Item> items;
    for (int i = 0; i < kItems; ++i)
        items.push_back({world.CreateObject("o"), world.Time().time, 0.0f, 10.0f, 1e9f});
    for (auto _ : state) {
        const double now = world.Time().time;
        for (Item& it : items) {
            engine::GameObject* o = it.target.Get();
            if (o == nullptr) continue;
            const float p =
                static_cast<float>(std::clamp((now - it.start) / it.duration, 0.0, 1.0));
            engine::Vec3 position = o->LocalPosition();
            position.x = it.from + (it.to - it.from) * engine::Evaluate(engine::Ease::OutQuad, p);
            o->SetLocalPosition(position);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_TweenBaseline);

void BM_TweenUpdate(benchmark::State& state) {
    engine::World world;
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < kItems; ++i) {
        auto* o = world.CreateObject("o");
        engine::tween::LocalMoveX(o, 10.0f, 1e9f);  // out-quad; runs for the whole benchmark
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
