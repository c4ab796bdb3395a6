/*
 * Stands in for a window: Init sets up the render, view and text input services and copies two
 * options, which decide whether EndFrame draws at all and whether Shutdown saves a picture,
 * failing the run if it can't.
 */
#include "engine/backends/NullVideoModule.h"

#include "engine/app/AppOptions.h"
#include "engine/backends/OffscreenRenderer.h"
#include "engine/input/TextInputService.h"
#include "engine/render/RenderService.h"
#include "engine/render/ScreenView.h"

namespace engine {

void NullVideoModule::Init(World& world, const AppOptions& options) {
    RegisterRenderComponents();
    ScreenView::Of(world).SetWindowSize(1920, 1080);
    RenderService::Of(world);
    TextInputService::Of(world);
    screenshot_ = options.screenshot;
    drawEveryFrame_ = options.quitAfterFirstFrame;
}

NullVideoModule::NullVideoModule() = default;
// Defined here because the unique_ptr member needs the complete OffscreenRenderer to delete it.
NullVideoModule::~NullVideoModule() = default;

bool NullVideoModule::EndFrame(World& world) {
    if (!drawEveryFrame_) return false;
    // Made at the first drawn frame and kept for the later ones.
    if (!target_) target_ = std::make_unique<OffscreenRenderer>();
    target_->Render(world);
    return target_->Ok();
}

void NullVideoModule::Shutdown(World& world) {
    // The world is still as the last frame left it, so drawing it now gives that frame.
    if (!screenshot_.empty() && !SaveScreenshot(world, screenshot_)) FailRun();
}

}  // namespace engine
