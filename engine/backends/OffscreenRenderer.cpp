/*
 * Draws frames into memory instead of a window. The constructor chains a surface, a software
 * renderer on it and an SdlRenderBackend on that; the back end exists only if the whole chain
 * succeeded, which is what Ok reports. Render fills or takes a draw list, draws it and flushes,
 * after which Pixel and SavePng read the surface directly. SaveScreenshot runs that whole sequence
 * once on a target of its own.
 */
#include "engine/backends/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/backends/SdlRenderBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderService.h"
#include "engine/render/ScreenView.h"
#include "engine/render/TextRenderer.h"

namespace engine {

struct OffscreenRenderer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderBackend> backend;
    DrawList list;
    TargetView view;

    // The back end was built on the renderer, and the renderer draws into the surface, so they go
    // in the reverse order. Left to the member's own destructor, the back end would outlive its
    // renderer.
    ~Impl() {
        backend.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

OffscreenRenderer::OffscreenRenderer(int width, int height) : impl_(std::make_unique<Impl>()) {
    width = std::max(1, width);
    height = std::max(1, height);
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    // One test covers both failures: without a surface the renderer was never attempted and is
    // still null.
    if (!impl_->renderer) {
        Log::Error(std::string("Off-screen renderer unavailable: ") + SDL_GetError());
        return;
    }
    impl_->backend = std::make_unique<SdlRenderBackend>(impl_->renderer);
    // The smaller ratio keeps the whole design space visible, and the view centres it. A 960×1080
    // target gets scale 0.5 and a 540 pixel high picture, with 270 pixels left free above and
    // below.
    const float scale =
        std::min(width / ScreenView::kDesignWidth, height / ScreenView::kDesignHeight);
    impl_->view = {(width - ScreenView::kDesignWidth * scale) * 0.5f,
                   (height - ScreenView::kDesignHeight * scale) * 0.5f, scale, width, height};
}

OffscreenRenderer::~OffscreenRenderer() = default;

bool OffscreenRenderer::Ok() const {
    return impl_->backend != nullptr;
}
int OffscreenRenderer::Width() const {
    return impl_->view.width;
}
int OffscreenRenderer::Height() const {
    return impl_->view.height;
}

bool OffscreenRenderer::Render(World& world) {
    RenderService::Of(world).BuildFrame(impl_->list);
    return Render(impl_->list, world);
}

bool OffscreenRenderer::Render(const DrawList& list, World& world) {
    if (!Ok()) return false;
    // A list that was only partly drawn is still flushed, so the surface shows what did succeed,
    // but the result stays false.
    bool drawn = impl_->backend->Draw(list, impl_->view, &TextRenderer::Of(world));
    // Batched commands reach the surface now (a failure here loses the frame too).
    if (SDL_RenderFlush(impl_->renderer) != 0) {
        Log::Error(std::string("A frame could not be drawn: ") + SDL_GetError());
        drawn = false;
    }
    return drawn;
}

OffscreenRenderer::Rgba OffscreenRenderer::Pixel(int x, int y) const {
    const SDL_Surface* s = impl_->surface;
    // Outside the target, or without a surface, the answer is all zeros, the same as a fully clear
    // black pixel.
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
    // The pitch is in bytes and may be more than four times the width, so the row is found through
    // a byte pointer.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + static_cast<size_t>(x) * 4, 4);
    Rgba out;
    SDL_GetRGBA(value, s->format, &out.r, &out.g, &out.b, &out.a);
    return out;
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& file) const {
    if (!impl_->surface) return false;
    if (IMG_SavePNG(impl_->surface, file.string().c_str()) != 0) {
        Log::Error("Screenshot '" + file.string() + "' could not be saved: " + IMG_GetError());
        return false;
    }
    return true;
}

void OffscreenRenderer::SetPlain(bool plain) {
    if (impl_->backend) impl_->backend->SetPlain(plain);
}
int OffscreenRenderer::TextureSwitches() const {
    return impl_->backend ? impl_->backend->TextureSwitches() : 0;
}
size_t OffscreenRenderer::StaticCommands() const {
    return impl_->backend ? impl_->backend->StaticCommands() : 0;
}

uint64_t OffscreenRenderer::RasterCount() const {
    return impl_->backend ? impl_->backend->RasterCount() : 0;
}
size_t OffscreenRenderer::TextureCount() const {
    return impl_->backend ? impl_->backend->TextureCount() : 0;
}

bool SaveScreenshot(World& world, const std::filesystem::path& file) {
    OffscreenRenderer target;
    // The constructor has already logged why, as SavePng does for its own failure below.
    if (!target.Ok()) return false;
    if (!target.Render(world)) {
        Log::Error("Screenshot '" + file.string() + "' not saved: the frame could not be drawn");
        return false;
    }
    if (!target.SavePng(file)) return false;
    Log::Info("Screenshot saved to " + file.string());
    return true;
}

}  // namespace engine
