#pragma once
// The headless video module (--headless, or when no window can be opened): no window and no
// per-frame drawing. The view is a 1920×1080 "window"; --screenshot FILE renders the last frame
// into an off-screen software surface when the run ends and saves it as PNG. With
// --quit-after-first-frame every frame is drawn off-screen, so the start-up measurement counts
// a real first frame, as a window would.

#include <memory>
#include <string>

#include "engine/app/AppModule.h"

namespace engine {

class OffscreenRenderer;

class NullVideoModule : public AppModule {
public:
    NullVideoModule();
    void Init(World& world, const AppOptions& options) override;
    void Shutdown(World& world) override;
    bool EndFrame(World& world) override;
    const char* Name() const override { return "Video"; }
    ~NullVideoModule() override;

private:
    std::string screenshot_;
    bool drawEveryFrame_ = false;
    std::unique_ptr<OffscreenRenderer> target_;
};

}  // namespace engine
