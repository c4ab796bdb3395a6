/*
 * Reads input scripts, plays them into an Input and writes single events back as script lines.
 * Load hands a file's contents to Parse, which goes line by line, drops malformed lines with a
 * logged error and sorts the rest by frame. FeedUpTo then walks the sorted events with the cursor
 * next_, so each is fed once, and turns design points into window points on the way. FormatLine is
 * the reverse of Parse for one event, and both use kPointerActions, so the names of the two-number
 * actions stay in step.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenView.h"

namespace engine {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// Splits off the next blank-separated word of `rest`.
std::string_view NextWord(std::string_view& rest) {
    // The blank that ends the word stays in `rest`, and Parse relies on that for typed text. When
    // only blanks are left the word is empty, which callers treat as a missing argument.
    while (!rest.empty() && IsSpace(rest.front()))
        rest.remove_prefix(1);
    size_t n = 0;
    while (n < rest.size() && !IsSpace(rest[n]))
        ++n;
    const std::string_view word = rest.substr(0, n);
    rest.remove_prefix(n);
    return word;
}

bool ParseFloat(std::string_view word, float& out) {
    // from_chars does not accept a leading '+', so one is taken off: "+1.5" reads as 1.5.
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    float v = 0;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // The end pointer check refuses trailing characters, as in "12px". from_chars also accepts
    // "inf" and "nan", hence the finite check. `out` is written only on success.
    if (ec != std::errc() || ptr != word.data() + word.size() || word.empty() ||
        !std::isfinite(v)) {
        return false;
    }
    out = v;
    return true;
}

bool ParseSide(std::string_view word, int& out) {
    int v = 0;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // The whole word must be an integer from 1 to kMaxWindowSide: "0", "16385" and "10.5" all
    // fail, the last because parsing stops at the '.'.
    if (ec != std::errc() || ptr != word.data() + word.size() || word.empty() || v < 1 ||
        v > InputScript::kMaxWindowSide) {
        return false;
    }
    out = v;
    return true;
}

bool ParseFrame(std::string_view word, uint64_t& out) {
    // With an unsigned target a minus sign is no number, so "-1" fails, as does a value too large
    // for 64 bits. "12x" fails too but leaves 12 in `out`; Parse discards the event in that case.
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && ptr == word.data() + word.size() && !word.empty();
}

// The actions that take two numbers, by their names in the script.
constexpr std::pair<std::string_view, InputScript::Action> kPointerActions[] = {
    {"down", InputScript::Action::Down},     {"up", InputScript::Action::Up},
    {"move", InputScript::Action::Move},     {"tap", InputScript::Action::Tap},
    {"rtap", InputScript::Action::RightTap}, {"rdown", InputScript::Action::RightDown},
    {"rup", InputScript::Action::RightUp},   {"mdown", InputScript::Action::MiddleDown},
    {"mup", InputScript::Action::MiddleUp},  {"scroll", InputScript::Action::Scroll},
};

// Nothing but blanks or a '#' comment is left.
bool OnlyCommentLeft(std::string_view rest) {
    // `rest` is a copy, so the caller's view does not move and Parse can still cut the same word
    // out for its message.
    const std::string_view word = NextWord(rest);
    return word.empty() || word.front() == '#';
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& name) {
    InputScript script;
    int lineNo = 0;
    while (!text.empty()) {
        const size_t cut = text.find('\n');
        std::string_view line = text.substr(0, cut);
        // A last line without '\n' gives npos, and npos + 1 wraps to 0: without this case nothing
        // would be removed and the loop would not end.
        text.remove_prefix(cut == std::string_view::npos ? text.size() : cut + 1);
        ++lineNo;
        // Files with CRLF line ends leave a '\r' here, which would otherwise stick to the last
        // word or to typed text.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        // Only logs and counts. The caller must still `continue`, or the bad event would go on to
        // be stored.
        auto fail = [&](const std::string& what) {
            Log::Error(name + ":" + std::to_string(lineNo) + ": " + what + "; line skipped");
            ++script.errors_;
        };
        std::string_view rest = line;
        const std::string_view frameWord = NextWord(rest);
        if (frameWord.empty() || frameWord.front() == '#') continue;

        Event e;
        e.line = lineNo;
        if (!ParseFrame(frameWord, e.frame)) {
            fail("frame number expected, found '" + std::string(frameWord) + "'");
            continue;
        }
        const std::string_view action = NextWord(rest);
        if (action == "text") {
            // The text is everything after the one blank that follows the action.
            if (rest.size() < 2) {
                fail("text needs something to type");
                continue;
            }
            if (!utf8::IsValid(rest.substr(1))) {
                fail("text is not valid UTF-8");
                continue;
            }
            e.action = Action::Text;
            e.text.assign(rest.substr(1));
            script.events_.push_back(std::move(e));
            continue;
        }
        if (action == "focus") {
            const std::string_view which = NextWord(rest);
            if (which != "out" && which != "in") {
                fail("focus needs 'out' or 'in'");
                continue;
            }
            e.action = which == "out" ? Action::FocusOut : Action::FocusIn;
        } else if (action == "hide" || action == "show") {
            e.action = action == "hide" ? Action::Hide : Action::Show;
        } else if (action == "resize") {
            // The two declarators are initialised in order, so the first word is the width. A
            // missing one is empty and fails in ParseSide.
            const std::string_view w = NextWord(rest), h = NextWord(rest);
            if (!ParseSide(w, e.width) || !ParseSide(h, e.height)) {
                fail("resize needs W H, whole pixels from 1 to " + std::to_string(kMaxWindowSide));
                continue;
            }
            e.action = Action::Resize;
        } else if (action == "key" || action == "keydown" || action == "keyup") {
            const std::string_view keyName = NextWord(rest);
            e.action = action == "key"       ? Action::Key
                       : action == "keydown" ? Action::KeyDown
                                             : Action::KeyUp;
            // None marks an unknown name. The name table has no entry for it, so a script that
            // says "None" is refused too.
            e.key = KeyFromName(keyName);
            if (e.key == KeyCode::None) {
                fail("unknown key '" + std::string(keyName) + "'");
                continue;
            }
        } else {
            const auto* found = std::find_if(std::begin(kPointerActions), std::end(kPointerActions),
                                             [&](const auto& p) { return p.first == action; });
            if (found == std::end(kPointerActions)) {
                fail(action.empty() ? std::string("action missing")
                                    : "unknown action '" + std::string(action) + "'");
                continue;
            }
            // Scroll shares this path because it also takes two numbers; its delta is kept in
            // `design` unconverted.
            e.action = found->second;
            const std::string_view x = NextWord(rest), y = NextWord(rest);
            if (!ParseFloat(x, e.design.x) || !ParseFloat(y, e.design.y)) {
                fail(std::string(action) +
                     (e.action == Action::Scroll ? " needs DX DY" : " needs X Y in design pixels"));
                continue;
            }
        }
        if (!OnlyCommentLeft(rest)) {
            fail("unexpected '" + std::string(NextWord(rest)) + "' after the arguments");
            continue;
        }
        script.events_.push_back(std::move(e));
    }
    // FeedUpTo stops at the first event of a later frame, so the order by frame is required. The
    // sort must be stable to keep file order within a frame: for frames 5, 2, 5 the result is 2
    // and then both 5s as they were written.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Input script '" + path + "' could not be opened; playing no input");
        // Errors() is 0 for this script, since it counts malformed lines only, and Finished() is
        // true at once.
        return {};
    }
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, but str() still gives an empty string and Parse
    // returns no events.
    text << in.rdbuf();
    InputScript script = Parse(text.str(), path);
    Log::Info("Input script '" + path + "': " + std::to_string(script.events_.size()) + " events");
    return script;
}

void InputScript::FeedUpTo(uint64_t frameCount, Input& input, const ScreenView& view) {
    // next_ survives between calls, and <= also picks up frames that were passed over. With events
    // at frames 3, 4 and 9, a call with 4 feeds the first two and a later call with 9 feeds the
    // third.
    for (; next_ < events_.size() && events_[next_].frame <= frameCount; ++next_) {
        const Event& e = events_[next_];
        // Converted inside the loop, one event at a time, so a point is taken against the view as
        // it stands after the events fed before it. Actions without a point ignore the result.
        const Vec2 at = view.DesignToWindow(e.design);
        switch (e.action) {
            case Action::Down:
                input.FeedPointerButton(0, true, at);
                break;
            case Action::Up:
                input.FeedPointerButton(0, false, at);
                break;
            case Action::Move:
                input.FeedPointerMove(at);
                break;
            case Action::Tap:
                // Both halves are fed in the same call at the same point, so no frame runs between
                // press and release.
                input.FeedPointerButton(0, true, at);
                input.FeedPointerButton(0, false, at);
                break;
            case Action::RightTap:
                input.FeedPointerButton(1, true, at);
                input.FeedPointerButton(1, false, at);
                break;
            case Action::RightDown:
            case Action::RightUp:
                input.FeedPointerButton(1, e.action == Action::RightDown, at);
                break;
            case Action::MiddleDown:
            case Action::MiddleUp:
                input.FeedPointerButton(2, e.action == Action::MiddleDown, at);
                break;
            case Action::Key:
                input.FeedKey(e.key, true);
                input.FeedKey(e.key, false);
                break;
            case Action::KeyDown:
            case Action::KeyUp:
                input.FeedKey(e.key, e.action == Action::KeyDown);
                break;
            case Action::Scroll:
                // This is a wheel delta, so it is passed as written and not as the converted `at`.
                input.FeedScroll(e.design);
                break;
            case Action::Text:
                input.FeedText(e.text);
                break;
            case Action::FocusOut:
                input.FeedFocus(false);
                break;
            case Action::FocusIn:
                input.FeedFocus(true);
                break;
            case Action::Hide:
            case Action::Show:
                input.FeedVisible(e.action == Action::Show);
                break;
            case Action::Resize:
                input.FeedResize(e.width, e.height);
                break;
        }
    }
}

std::string InputScript::FormatLine(const Event& e) {
    std::string line = std::to_string(e.frame) + " ";
    // Puts the blank in front of the number, because the action names from the table are appended
    // without one behind them.
    auto number = [&line](float v) {
        // The shortest text that reads back as the same float.
        char buffer[32];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        line += ' ';
        // If the conversion failed, the range would be empty and no digits would be added.
        line.append(buffer, ec == std::errc() ? end : buffer);
    };
    switch (e.action) {
        case Action::Key:
        case Action::KeyDown:
        case Action::KeyUp:
            line += e.action == Action::Key       ? "key "
                    : e.action == Action::KeyDown ? "keydown "
                                                  : "keyup ";
            line += KeyName(e.key);
            return line;
        case Action::Text:
            // The text goes out as it is, so it must hold no line break, or Parse would see two
            // lines. InputRecorder strips them before it queues the event.
            return line + "text " + e.text;
        case Action::FocusOut:
            return line + "focus out";
        case Action::FocusIn:
            return line + "focus in";
        case Action::Hide:
            return line + "hide";
        case Action::Show:
            return line + "show";
        case Action::Resize:
            return line + "resize " + std::to_string(e.width) + " " + std::to_string(e.height);
        default:
            break;
    }
    // The actions that reach this point are exactly those in kPointerActions. A new action needs a
    // case above or an entry in that table, or its line would come out without a name.
    for (const auto& [name, action] : kPointerActions) {
        if (action == e.action) line += name;
    }
    number(e.design.x);
    number(e.design.y);
    return line;
}

}  // namespace engine
