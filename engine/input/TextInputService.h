#pragma once
// Whether typed text is wanted. The platform delivers text and input-method composition only
// between Start and Stop (on the desktop an active text input also swallows key presses into
// the IME), so a text field starts it when it takes focus and stops it when it loses focus.
// The SDL video module connects it to the platform; headless it only keeps the state.

#include <functional>

#include "engine/core/World.h"
#include "engine/render/DrawList.h"

namespace engine {

class TextInputService : public WorldService {
public:
    static TextInputService& Of(World& world);

    // `area`: the field's rectangle in design pixels, where the IME places its candidates.
    void Start(const DesignRect& area);
    void Stop();
    bool Active() const { return active_; }
    const DesignRect& Area() const { return area_; }

    // For the video module: called on every change (and once when set, with the state so far).
    using Listener = std::function<void(bool active, const DesignRect& area)>;
    void SetPlatformListener(Listener listener);

private:
    bool active_ = false;
    DesignRect area_;
    Listener listener_;
};

}  // namespace engine
