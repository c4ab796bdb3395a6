/*
 * Maps key codes to names and back through one table. BuildNames fills and sorts the table on
 * first use, Names keeps it for the rest of the run, and the public functions search or copy from
 * it. KeyCode::None has no entry: it is the answer for a name that is not found, as "None" is for
 * a code that is not found.
 */
#include "engine/input/KeyCode.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

std::vector<std::pair<KeyCode, std::string>> BuildNames() {
    std::vector<std::pair<KeyCode, std::string>> names = {
        {KeyCode::Backspace, "Backspace"},
        {KeyCode::Tab, "Tab"},
        {KeyCode::Return, "Return"},
        {KeyCode::Escape, "Escape"},
        {KeyCode::Space, "Space"},
        {KeyCode::Delete, "Delete"},
        {KeyCode::UpArrow, "UpArrow"},
        {KeyCode::DownArrow, "DownArrow"},
        {KeyCode::RightArrow, "RightArrow"},
        {KeyCode::LeftArrow, "LeftArrow"},
        {KeyCode::Insert, "Insert"},
        {KeyCode::Home, "Home"},
        {KeyCode::End, "End"},
        {KeyCode::PageUp, "PageUp"},
        {KeyCode::PageDown, "PageDown"},
        {KeyCode::RightShift, "RightShift"},
        {KeyCode::LeftShift, "LeftShift"},
        {KeyCode::RightControl, "RightControl"},
        {KeyCode::LeftControl, "LeftControl"},
        {KeyCode::RightAlt, "RightAlt"},
        {KeyCode::LeftAlt, "LeftAlt"},
        {KeyCode::Mouse0, "Mouse0"},
        {KeyCode::Mouse1, "Mouse1"},
        {KeyCode::Mouse2, "Mouse2"},
    };
    // Names are appended piecewise: "literal" + std::to_string() trips a false -Wrestrict in
    // g++ 12.
    for (int i = 0; i <= 9; ++i) {
        std::string name = "Alpha";
        name += static_cast<char>('0' + i);
        // Counts up from Alpha0, so the ten digit codes must be consecutive in the enum: i = 3
        // gives Alpha0 + 3, named "Alpha3". The letters and function keys below depend on the same
        // rule.
        names.emplace_back(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i), name);
    }
    for (int i = 0; i < 26; ++i) {
        names.emplace_back(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i),
                           std::string(1, static_cast<char>('A' + i)));
    }
    for (int i = 0; i < 12; ++i) {
        std::string name = "F";
        // F1 is at offset 0, so the number is i + 1: offset 10 is "F11".
        name += std::to_string(i + 1);
        names.emplace_back(static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i), name);
    }
    // Sorting by code value fixes the order that AllKeyCodes returns, whatever order the entries
    // were added in.
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return names;
}

const std::vector<std::pair<KeyCode, std::string>>& Names() {
    // Built once and not changed afterwards, so the views that KeyName returns into these strings
    // stay valid.
    static const auto names = BuildNames();
    return names;
}

}  // namespace

std::span<const KeyCode> AllKeyCodes() {
    static const std::vector<KeyCode> keys = [] {
        std::vector<KeyCode> out;
        for (const auto& [key, name] : Names())
            out.push_back(key);
        return out;
    }();
    return keys;
}

std::string_view KeyName(KeyCode key) {
    for (const auto& [k, name] : Names()) {
        if (k == key) return name;
    }
    return "None";
}

KeyCode KeyFromName(std::string_view name) {
    for (const auto& [k, n] : Names()) {
        // The match is exact and case-sensitive: "Space" is found, "space" gives None.
        if (n == name) return k;
    }
    return KeyCode::None;
}

}  // namespace engine
