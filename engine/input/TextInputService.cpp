/*
 * Holds whether text input is on and for which area, and hands both to a single listener after the
 * fields are updated.
 */
#include "engine/input/TextInputService.h"

namespace engine {

TextInputService& TextInputService::Of(World& world) {
    if (auto* s = world.GetService<TextInputService>()) return *s;
    return world.AddService<TextInputService>();
}

void TextInputService::Start(const DesignRect& area) {
    active_ = true;
    area_ = area;
    if (listener_) listener_(true, area_);
}

void TextInputService::Stop() {
    // A repeated Stop stays silent, while a repeated Start reports its new area.
    if (!active_) return;
    active_ = false;
    if (listener_) listener_(false, area_);
}

void TextInputService::SetPlatformListener(Listener listener) {
    listener_ = std::move(listener);
    if (listener_) listener_(active_, area_);
}

}  // namespace engine
