#pragma once
// Turns one SDL event into input state: keys, pointer buttons and motion, the wheel, single touch,
// typed text and IME composition, and the window's focus and visibility (minimised, hidden, a
// phone's application sent to the background). Android's Back key arrives as Escape. The rest of
// the window-level events (resize in drawable pixels, quit, fullscreen keys) are the video
// module's; it passes every event on to this.
//
// Touch: a finger is the pointer's primary button (Input::FeedTouch keeps it to one finger).
// SDL also makes mouse events out of touches (and, where asked, touches out of the mouse); those
// copies are dropped, so one touch gives one pointer event. Mouse coordinates arrive in window
// points and are converted to drawable pixels; touch positions arrive as fractions of the window.

union SDL_Event;

namespace engine {

class Input;
class ScreenView;

void FeedSdlEvent(const SDL_Event& event, Input& input, ScreenView& view);

}  // namespace engine
