#pragma once
// Turns one SDL event into input state: keys, pointer buttons and motion, the wheel, typed text
// and IME composition. Window-level events (resize, quit, fullscreen keys) are the video
// module's; this sees every event after it.

union SDL_Event;

namespace engine {

class Input;
class ScreenView;

void FeedSdlEvent(const SDL_Event& event, Input& input, ScreenView& view);

}  // namespace engine
