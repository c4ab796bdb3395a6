/*
 * Paints a modal card over a dimmed picture and runs its own event loop until the player answers
 * it. Show calls Draw once, then waits for events and calls Draw again when the window or the
 * button's look has changed. Draw works from the text outwards: Wrap breaks the message to the
 * card's inner width, the measured heights give the card its size, and the button's rectangle goes
 * back to Show, which tests presses against it. That rectangle holds for the latest drawing, so a
 * redraw must replace it.
 */
#include "engine/backends/SdlMessageScreen.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/render/TextRenderer.h"

namespace engine {
namespace {

// The card's colours: dark brown on cream (about 11:1) and white on a deep green button (about
// 6:1), both well above the 4.5:1 that body text needs.
constexpr SDL_Color kVeil{0, 0, 0, 200};
constexpr SDL_Color kCard{250, 245, 228, 255};
constexpr SDL_Color kBorder{122, 88, 52, 255};
constexpr SDL_Color kInk{64, 42, 22, 255};
constexpr SDL_Color kButton{46, 110, 40, 255};
constexpr SDL_Color kButtonPressed{32, 84, 28, 255};
constexpr SDL_Color kButtonInk{255, 255, 255, 255};

// Punctuation that may not begin a line in Chinese text: it stays with the character before it.
bool ClosesALine(std::string_view cp) {
    for (std::string_view p : {"，", "。", "！", "？", "；", "：", "、", "）", "」", "』",
                               "》", "”",  "’",  ",",  ".",  "!",  "?",  ";",  ":",  ")"}) {
        if (cp == p) return true;
    }
    return false;
}

// `text` broken into lines no wider than `width` pixels at `px`: at its own line breaks, after
// the last space that fits when the line has one (Latin words stay whole), else between any two
// code points (Chinese has no spaces), never before closing punctuation.
std::string Wrap(TextRenderer& font, std::string_view text, int px, float width) {
    // Finished lines collect in out, the one being filled in line. With room for four letters, "ab
    // cd" grows to "ab c"; at d the last space is found, "ab" is flushed and the next line starts
    // as "cd".
    std::string out;
    std::string line;
    const auto flush = [&out, &line] {
        if (!out.empty()) out += '\n';
        out += line;
        line.clear();
    };
    for (size_t i = 0; i < text.size();) {
        const size_t n = utf8::SequenceLength(text, i);
        const std::string_view cp = text.substr(i, n);
        i += n;
        if (cp == "\n") {
            flush();
            continue;
        }
        std::string longer = line + std::string(cp);
        // An empty line takes its first character even when that alone is wider than the width;
        // otherwise a blank line would be flushed before it.
        if (line.empty() || font.Measure(longer, static_cast<float>(px)).x <= width) {
            line = std::move(longer);
            continue;
        }
        const size_t space = line.rfind(' ');
        // A space that overflows is left to the last branch, which ends the line and drops it. A
        // space at position 0 does not count as a place to break, since nothing would stand before
        // it.
        if (cp != " " && space != std::string::npos && space > 0) {
            std::string rest = line.substr(space + 1);
            line.resize(space);
            flush();
            line = rest + std::string(cp);
        } else if (ClosesALine(cp) && utf8::Count(line) > 1) {
            // Take the line's last character along: "。" never starts a line.
            size_t last = 0;
            // Steps by whole sequences to the byte where the last code point begins. If 你好 fills
            // the line and 。 follows, last is 3: 你 is flushed and 好。 starts the next line.
            for (size_t k = 0; k < line.size(); k += utf8::SequenceLength(line, k))
                last = k;
            std::string carried = line.substr(last);
            line.resize(last);
            flush();
            line = carried + std::string(cp);
        } else {
            flush();
            if (cp != " ") line = std::string(cp);
        }
    }
    if (!line.empty()) flush();
    return out;
}

void Fill(SDL_Renderer* r, const SDL_Rect& rect, SDL_Color c) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r, &rect);
}

// Draws `text` centred on (cx, y) at the top, tinted; returns its height (0 when nothing drawn).
int DrawText(SDL_Renderer* r, TextRenderer& font, const std::string& text, int px, bool bold,
             int cx, int y, SDL_Color ink) {
    SDL_Surface* surface = font.Rasterise(text, px, bold, TextAlign::Center);
    if (surface == nullptr) return 0;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(r, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (texture == nullptr) return h;
    SDL_SetTextureColorMod(texture, ink.r, ink.g, ink.b);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Rect to{cx - w / 2, y, w, h};
    SDL_RenderCopy(r, texture, nullptr, &to);
    SDL_DestroyTexture(texture);
    return h;
}

struct Layout {
    SDL_Rect button{};
};

Layout Draw(SDL_Renderer* r, TextRenderer& font, const MessageText& message,
            const std::function<void()>& drawBehind, bool pressed) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    // A frame that failed midway may have left a texture as the render target, and the card would
    // be drawn into that.
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 16, 20, 16, 255);
    SDL_RenderClear(r);
    if (drawBehind) {
        try {
            drawBehind();
        } catch (...) {
            // The frame itself may be what failed: the card goes over the plain background.
        }
    }
    // drawBehind may leave another viewport or blend mode behind, so both are set after it; the
    // veil is see-through and needs blending.
    SDL_RenderSetViewport(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    Fill(r, {0, 0, w, h}, kVeil);

    // Sizes follow the window: 1 at 1280×720.
    const float s = std::clamp(std::min(w / 1280.0f, h / 720.0f), 0.5f, 4.0f);
    // At 1920×1080 s is 1.5, which gives a title of 51 pixels and padding of 48. In a 400×800
    // window s stops at 0.5, and the card takes 0.86 of the width, 344 pixels, because that is
    // less than 760 × 0.5.
    const int titlePx = static_cast<int>(34 * s), bodyPx = static_cast<int>(26 * s);
    const int pad = static_cast<int>(32 * s), gap = static_cast<int>(18 * s);
    const int cardW = std::min(static_cast<int>(w * 0.86f), static_cast<int>(760 * s));
    const std::string body = Wrap(font, message.text, bodyPx, static_cast<float>(cardW - 2 * pad));
    const int titleH = static_cast<int>(font.Measure(message.title, titlePx, true).y);
    const int bodyH = static_cast<int>(font.Measure(body, bodyPx).y);
    const Vec2 labelSize = font.Measure(message.button, bodyPx, true);
    const int buttonW =
        std::max(static_cast<int>(labelSize.x) + 2 * pad, static_cast<int>(160 * s));
    const int buttonH = static_cast<int>(labelSize.y) + gap;
    // The sum must match the steps of y further down; a spacing changed in one place and not the
    // other moves the button off its place in the card.
    const int cardH = pad + titleH + gap + bodyH + gap + gap + buttonH + pad;
    const SDL_Rect card{(w - cardW) / 2, (h - cardH) / 2, cardW, cardH};
    const int border = std::max(2, static_cast<int>(3 * s));
    Fill(r, {card.x - border, card.y - border, card.w + 2 * border, card.h + 2 * border}, kBorder);
    Fill(r, card, kCard);

    const int cx = card.x + card.w / 2;
    int y = card.y + pad;
    DrawText(r, font, message.title, titlePx, true, cx, y, kInk);
    y += titleH + gap;
    DrawText(r, font, body, bodyPx, false, cx, y, kInk);
    y += bodyH + gap + gap;
    Layout layout;
    layout.button = {cx - buttonW / 2, y, buttonW, buttonH};
    Fill(r, layout.button, pressed ? kButtonPressed : kButton);
    DrawText(r, font, message.button, bodyPx, true, cx,
             y + (buttonH - static_cast<int>(labelSize.y)) / 2, kButtonInk);
    SDL_RenderPresent(r);
    return layout;
}

// The right and bottom edges are outside: a button at x 50 that is 100 wide takes x from 50 to
// 149.
bool Inside(const SDL_Rect& rect, int x, int y) {
    return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
}

}  // namespace

void SdlMessageScreen::Show(SDL_Window* window, SDL_Renderer* renderer, TextRenderer& font,
                            const MessageText& message, const std::function<void()>& drawBehind) {
    SDL_StopTextInput();
    SDL_RaiseWindow(window);
    bool pressed = false;
    Layout layout = Draw(renderer, font, message, drawBehind, pressed);
    // Mouse positions come in window points; the card is laid out in renderer pixels.
    const auto toPixels = [window, renderer](int& x, int& y) {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        // With a window of 1280 points and 2560 pixels, x = 300 becomes 600. A size of 0 leaves
        // the position as it is instead of dividing by it.
        if (ww > 0 && wh > 0) {
            x = x * pw / ww;
            y = y * ph / wh;
        }
    };
    for (;;) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 250) == 0) continue;
        bool redraw = false;
        switch (e.type) {
            case SDL_QUIT:
                return;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) return;
                redraw = e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                         e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
                    e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_SPACE) {
                    return;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.button != SDL_BUTTON_LEFT) break;
                int x = e.button.x, y = e.button.y;
                toPixels(x, y);
                const bool on = Inside(layout.button, x, y);
                // The release counts as a click when the press also began on the button, so this
                // is tested before pressed is overwritten below. Releasing elsewhere clears
                // pressed and redraws the button in its normal colour.
                if (e.type == SDL_MOUSEBUTTONUP && pressed && on) return;
                redraw = pressed != (e.type == SDL_MOUSEBUTTONDOWN && on);
                pressed = e.type == SDL_MOUSEBUTTONDOWN && on;
                break;
            }
            case SDL_FINGERUP: {
                int pw = 0, ph = 0;
                SDL_GetRendererOutputSize(renderer, &pw, &ph);
                // Finger positions are fractions of the window, so they are scaled by the output
                // size directly, without toPixels. A lift on the button is enough; pressed is not
                // consulted.
                if (Inside(layout.button, static_cast<int>(e.tfinger.x * pw),
                           static_cast<int>(e.tfinger.y * ph))) {
                    return;
                }
                break;
            }
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                redraw = true;
                break;
            default:
                break;
        }
        if (redraw) layout = Draw(renderer, font, message, drawBehind, pressed);
    }
}

}  // namespace engine
