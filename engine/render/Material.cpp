/*
 * Stores a sprite's named numbers in a flat list searched by name, and converts them to and from
 * text for the field system. SetFloat is the only way in, for Parse too, so a name occurs at most
 * once and its last value wins. The list keeps insertion order, which Format follows and which
 * equality also compares.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

void Material::SetFloat(std::string_view name, float value) {
    for (auto& [n, v] : properties_) {
        if (n == name) {
            v = value;
            return;
        }
    }
    properties_.emplace_back(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    for (const auto& [n, v] : properties_) {
        if (n == name) return v;
    }
    return fallback;
}

bool Material::HasProperty(std::string_view name) const {
    return std::any_of(properties_.begin(), properties_.end(),
                       [name](const auto& p) { return p.first == name; });
}

// A cleared property is unset rather than zero: GetFloat returns the caller's fallback again. An
// absent name changes nothing.
void Material::ClearProperty(std::string_view name) {
    std::erase_if(properties_, [name](const auto& p) { return p.first == name; });
}

bool FieldCodec<Material>::Parse(std::string_view text, Material& value, FieldReadContext& ctx) {
    // Old properties go first, so empty text gives an empty material and succeeds. After a bad
    // pair, those read before it stay in the value: "a=1 b" leaves a set and returns false.
    value = Material();
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ';' || text[i] == '\t'))
            ++i;
        if (i >= text.size()) break;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != ';' && text[j] != '\t')
            ++j;
        const std::string_view pair = text.substr(i, j - i);
        const size_t eq = pair.find('=');
        float v = 0.0f;
        // A pair needs a name before its first '=' and a number after it.
        if (eq == std::string_view::npos || eq == 0 ||
            !detail::ParseNumber(pair.substr(eq + 1), v)) {
            ctx.Error("material property '" + std::string(pair) + "' is not name=number");
            return false;
        }
        value.SetFloat(pair.substr(0, eq), v);
        i = j;
    }
    return true;
}

std::string FieldCodec<Material>::Format(const Material& value) {
    std::string out;
    for (const auto& [name, v] : value.Properties()) {
        if (!out.empty()) out += ' ';
        out += name + "=" + detail::FormatFloat(v);
    }
    return out;
}

}  // namespace engine
