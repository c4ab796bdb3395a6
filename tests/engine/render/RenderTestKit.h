/*
 * Builds small scenes and judges their pixels: SVG text becomes an in-memory sprite, the sprite
 * and a tagged camera become objects in a World, and an OffscreenRenderer draws that World. Pixels
 * read back are then compared within a tolerance and printed when a check fails. The World owns
 * the objects made here, so the returned component pointers are borrowed and go stale when their
 * object is destroyed.
 */
#pragma once
// Helpers for the render tests: solid-colour SVG sprites made in memory, a main camera, sprite
// objects, and pixel comparisons on the off-screen renderer (SDL's software renderer, so the
// pixels are the same on every machine).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backends/OffscreenRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"

namespace render_test {

inline std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// A w×h pixel SVG filled with `fill` ("#rrggbb"); `extra` is more SVG drawn on top.
inline std::string SvgRect(int w, int h, const std::string& fill, const std::string& extra = {}) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " +
           std::to_string(h) + "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" fill=\"" + fill + "\"/>" + extra + "</svg>";
}

// With the defaults the sprite is 100 / 100 = 1 world unit square and centred on its object.
inline engine::Sprite Solid(const std::string& fill, int w = 100, int h = 100, float ppu = 100.0f,
                            engine::Vec2 pivot = {0.5f, 0.5f}) {
    return engine::SpriteLibrary::FromMemory("test/" + fill + ".svg", Bytes(SvgRect(w, h, fill)),
                                             engine::SpriteFormat::Svg, ppu, pivot);
}

// The tag makes this camera count: Camera::Main passes over an untagged one.
inline engine::Camera* AddMainCamera(engine::World& world, engine::Vec3 at = {0, 0, -10},
                                     engine::Color background = engine::Color::Black()) {
    // Runs again for each camera added in the process, so registering has to bear repetition.
    engine::RegisterRenderComponents();
    engine::GameObject* o = world.CreateObject("Main Camera");
    o->SetTag(engine::Camera::kMainCameraTag);
    o->SetPosition(at);
    auto* camera = o->AddComponent<engine::Camera>();
    camera->backgroundColor = background;
    return camera;
}

inline engine::SpriteRenderer* AddSprite(engine::World& world, const engine::Sprite& sprite,
                                         engine::Vec3 at, int order = 0,
                                         engine::GameObject* parent = nullptr,
                                         const std::string& name = "Sprite") {
    engine::GameObject* o = world.CreateObject(name, parent);
    o->SetPosition(at);
    auto* s = o->AddComponent<engine::SpriteRenderer>();
    s->sprite = sprite;
    s->sortingOrder = order;
    return s;
}

// Alpha is not compared. The tolerance is inclusive and per channel: 128 with tolerance 4 accepts
// 124 to 132.
inline bool Near(engine::OffscreenRenderer::Rgba p, int r, int g, int b, int tolerance = 3) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
}

inline std::string Describe(engine::OffscreenRenderer::Rgba p) {
    // Four channels up to 255 need 21 bytes with the terminator; snprintf would cut longer text
    // instead of overrunning.
    char text[48];
    std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", p.r, p.g, p.b, p.a);
    return text;
}

}  // namespace render_test
