#pragma once
// The headless video module (--headless, or when no window can be opened): no window and no
// per-frame drawing. The view is a 1920×1080 "window"; --screenshot FILE renders the last frame
// into an off-screen software surface when the run ends and saves it as PNG.

#include <string>

#include "engine/app/AppModule.h"

namespace engine {

class NullVideoModule : public AppModule {
public:
    void Init(World& world, const AppOptions& options) override;
    void Shutdown(World& world) override;

private:
    std::string screenshot_;
};

}  // namespace engine
