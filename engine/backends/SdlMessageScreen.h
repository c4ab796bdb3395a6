#pragma once
// A message the player must acknowledge, drawn in the program's own window with the game's font
// (TextRenderer) over the dimmed last frame: a card with a title, the text (wrapped to the card)
// and one button. It is what a failed run shows before the program exits (Application.h).
//
// SDL's own message box is not used: on X11 it draws with the X server's core fonts, which on
// most systems (and under Xvfb) have no Chinese glyphs, so the player's message came out as
// garbage there.
//
// Show returns once the player pressed the button (mouse or finger), Return, Escape or Space,
// or closed the window. It keeps the window drawn while it waits (resizes, exposes).

#include <functional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class TextRenderer;

struct MessageText {
    std::string title;
    std::string text;
    std::string button;
};

class SdlMessageScreen {
public:
    // `drawBehind` draws the frame the card covers (may be empty: a plain dark background).
    static void Show(SDL_Window* window, SDL_Renderer* renderer, TextRenderer& font,
                     const MessageText& message, const std::function<void()>& drawBehind);
};

}  // namespace engine
