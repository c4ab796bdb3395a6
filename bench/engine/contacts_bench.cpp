// BM_ContactsStep/N: one physics contact step with N moving box colliders (0.5 × 0.5) spread at a
// constant density of 4 per square unit over a lane-like field 6 units high whose width grows with
// N, so each collider overlaps about as many others at every N (zombies and bullets on a wider
// field). Every object listens for contacts, so begins and ends are delivered too.
// The figure is the time of one Physics2D::Step (moving the boxes is left out of the timing):
// broad phase, exact box tests, contact bookkeeping and delivery; the counters give the contacts
// alive after the run (about 1.9 per collider at both sizes). Near-linear growth means the 8000
// step costs about 4x the 2000 one, far below the 16x of testing all pairs. Measured on the
// development machine (release build, medians of 5): 0.22 ms for 2000 and 0.97 ms for 8000 when
// idle (4.3x), up to 0.57 ms and 2.7 ms while other builds ran (4.7x).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Physics2D.h"

namespace {

class ContactCounter : public engine::Component, public engine::ContactListener {
public:
    long events = 0;
    void OnTriggerEnter2D(const engine::Contact2D&) override { ++events; }
    void OnTriggerExit2D(const engine::Contact2D&) override { ++events; }
    void OnCollisionEnter2D(const engine::Contact2D&) override { ++events; }
    void OnCollisionExit2D(const engine::Contact2D&) override { ++events; }
};

void BM_ContactsStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    constexpr float kHeight = 6.0f, kDensity = 4.0f, kStep = 0.02f;
    const float width = count / (kDensity * kHeight);

    engine::World world;
    engine::Physics2D& physics = engine::Physics2D::Of(world);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> ux(0, width), uy(0, kHeight), uv(-1.5f, 1.5f);
    struct Mover {
        engine::GameObject* object;
        float vx, vy;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* o = world.CreateObject("box");
        o->SetLocalPosition({ux(rng), uy(rng), 0});
        auto* c = o->AddComponent<engine::BoxCollider2D>();
        c->size = {0.5f, 0.5f};
        c->isTrigger = (i % 3) == 0;  // bullets among zombies
        o->AddComponent<ContactCounter>();
        movers.push_back({o, uv(rng), uv(rng)});
    }
    auto move = [&] {
        for (Mover& m : movers) {
            engine::Vec3 p = m.object->LocalPosition();
            p.x += m.vx * kStep;
            p.y += m.vy * kStep;
            if (p.x < 0 || p.x > width) m.vx = -m.vx;
            if (p.y < 0 || p.y > kHeight) m.vy = -m.vy;
            m.object->SetLocalPosition(p);
        }
    };
    physics.Step();  // the first step begins every initial contact
    for (auto _ : state) {
        state.PauseTiming();
        move();
        state.ResumeTiming();
        physics.Step();
    }
    state.counters["contacts"] = static_cast<double>(physics.ContactCount());
    state.counters["contacts_per_collider"] = static_cast<double>(physics.ContactCount()) / count;
}
BENCHMARK(BM_ContactsStep)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
