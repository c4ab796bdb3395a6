#pragma once
// What the last presented frame cost the device, for measurements (bench/render_cpu's probe):
// a window's video module fills it in after each frame it draws when the service is there
// (world.AddService<RenderStats>()); nothing adds it in the game. Pixels are target pixels of
// geometry sent to the device, clipped to the clip rectangle: what a rasteriser shades.

#include <cstdint>

#include "engine/core/World.h"

namespace engine {

struct FrameFill {
    double blended = 0.0;  // pixels shaded and blended
    double opaque = 0.0;   // pixels shaded without blending (copies, clears, opaque pictures)
    int draws = 0;         // geometry, fill and copy calls
    int textureSwitches = 0;
    int rasters = 0;            // pictures and strings rasterised for the frame (new sizes, text)
    size_t commands = 0;        // of the frame's list
    size_t staticCommands = 0;  // of those, drawn by one copy of the static layers
    int targetW = 0, targetH = 0;

    double Shaded() const { return blended + opaque; }
};

class RenderStats : public WorldService {
public:
    FrameFill last;       // the last frame drawn
    uint64_t frames = 0;  // frames drawn since the service was added
};

}  // namespace engine
