// BM_RenderFrame: one frame of N sprites drawn through the SDL back end into an off-screen
// 1920×1080 target (the software renderer, as headless runs and screenshots use): sorting,
// transforms, culling and the draw calls, with the art already rasterised. BM_BuildFrame: the
// engine's part alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/backends/OffscreenRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderService.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"

namespace {

engine::Sprite Art(const std::string& fill, int size) {
    const std::string s = std::to_string(size);
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s +
                            "\" height=\"" + s + "\"><circle cx=\"" + std::to_string(size / 2) +
                            "\" cy=\"" + std::to_string(size / 2) + "\" r=\"" +
                            std::to_string(size / 2 - 2) + "\" fill=\"" + fill +
                            "\" fill-opacity=\"0.8\"/></svg>";
    return engine::SpriteLibrary::FromMemory("bench/" + fill, {svg.begin(), svg.end()},
                                             engine::SpriteFormat::Svg, 180.0f);
}

// A world with a main camera and `count` sprites spread over the view, a quarter of them turned
// and a third flipped.
void Populate(engine::World& world, int count) {
    engine::RegisterRenderComponents();
    engine::GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag(engine::Camera::kMainCameraTag);
    cam->AddComponent<engine::Camera>();

    const std::vector<engine::Sprite> art = {Art("#4caf50", 90), Art("#ffc107", 72),
                                             Art("#8d6e63", 108), Art("#e91e63", 54)};
    engine::Random rng;
    rng.Seed(7);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* o = world.CreateObject("Sprite");
        o->SetPosition({rng.Range(-5.3f, 5.3f), rng.Range(-3.0f, 3.0f), 0});
        if (i % 4 == 0) o->SetLocalRotation(rng.Range(0.0f, 360.0f));
        auto* s = o->AddComponent<engine::SpriteRenderer>();
        s->sprite = art[i % art.size()];
        s->sortingOrder = rng.Range(0, 10);
        s->flipX = (i % 3) == 0;
    }
}

void BM_RenderFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    Populate(world, count);
    engine::OffscreenRenderer target;
    target.Render(world);  // rasterise once, outside the timing
    for (auto _ : state) {
        target.Render(world);
        benchmark::DoNotOptimize(target.Pixel(960, 540));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RenderFrame)->Arg(2000)->Unit(benchmark::kMillisecond);

// Only the engine's share of that frame: collecting, sorting and transforming into a DrawList.
void BM_BuildFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    Populate(world, count);
    engine::DrawList list;
    for (auto _ : state) {
        engine::RenderService::Of(world).BuildFrame(list);
        benchmark::DoNotOptimize(list.Size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BuildFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
