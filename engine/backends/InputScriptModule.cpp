// The program's input module: installs pointer routing in the world, then plays --input FILE,
// feeding each frame's events just before that frame runs.
#include <memory>
#include <optional>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/ScreenView.h"

namespace engine {
namespace {

class InputScriptModule : public AppModule {
public:
    void Init(World& world, const AppOptions& options) override {
        PointerRouter::Of(world);
        if (!options.inputScript.empty()) script_ = InputScript::Load(options.inputScript);
    }

    void BeginFrame(World& world) override {
        if (!script_ || script_->Finished()) return;
        // frameCount is the number of frames run so far: the 0-based number of the next one.
        script_->FeedUpTo(world.Time().frameCount, Input::Of(world), ScreenView::Of(world));
    }

    const char* Name() const override { return "Input script"; }

private:
    std::optional<InputScript> script_;
};

}  // namespace

std::unique_ptr<AppModule> CreateInputScriptModule(const AppOptions&) {
    return std::make_unique<InputScriptModule>();
}

}  // namespace engine
