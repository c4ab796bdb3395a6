#pragma once
// Renders a world's frame through the SDL back end into an off-screen software surface (SDL's
// software renderer), so headless runs, tests and benchmarks draw exactly what a window would.
// The target is 1920×1080 by default, which holds the design space pixel for pixel; other
// sizes letterbox it like a window of that size.

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {

class World;
class DrawList;

class OffscreenRenderer {
public:
    struct Rgba {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Rgba&) const = default;
    };

    explicit OffscreenRenderer(int width = 1920, int height = 1080);
    // Plain: every command drawn whole from a texture of its own, every frame from the start
    // (SdlRenderBackend::SetPlain), to compare with.
    void SetPlain(bool plain);
    // Of the last frame (SdlRenderBackend::TextureSwitches, StaticCommands).
    int TextureSwitches() const;
    size_t StaticCommands() const;
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False when the surface or renderer could not be made (logged); Render then does nothing.
    bool Ok() const;
    int Width() const;
    int Height() const;

    // Builds the world's frame (RenderService::BuildFrame) and draws it. False when it could not
    // be drawn fully (the back end logs why).
    bool Render(World& world);
    // Draws an already built list; text uses the world's font.
    bool Render(const DrawList& list, World& world);

    // A pixel of the last rendered frame (target pixels, origin top-left).
    Rgba Pixel(int x, int y) const;
    bool SavePng(const std::filesystem::path& file) const;

    uint64_t RasterCount() const;  // SVG rasterisations and text renderings so far
    size_t TextureCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Renders `world` at 1920×1080 and saves it as PNG; logs and returns false on failure.
bool SaveScreenshot(World& world, const std::filesystem::path& file);

}  // namespace engine
