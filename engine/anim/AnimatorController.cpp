/*
 * Turns controller XML into a controller that animators share and do not modify. Parse reads
 * parameters, then states, then transitions, since each step looks up names or indices from the
 * ones before, whatever their order in the file. A Reader handles the content of states and
 * reports problems with their line; a faulty entry is usually dropped or given a default while the
 * rest is kept, and only unreadable XML or the lack of any state makes the whole load fail. States
 * share one list of bindings, each a path and property pair, and at the end every state gets a
 * table from binding to track.
 */
#include "engine/anim/AnimatorController.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {
namespace {

// Returns a part of the same buffer, without copying. The casts matter because isspace is
// undefined for negative char values, such as UTF-8 bytes where char is signed.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Accepts only text that is a number from end to end: "1.5s" fails. from_chars takes neither
// blanks nor a leading plus, hence the steps before it, and does accept "inf" and "nan", hence the
// isfinite test. On failure `out` keeps its value.
bool ParseFloat(std::string_view text, float& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() ||
        !std::isfinite(v)) {
        return false;
    }
    out = v;
    return true;
}

// Up to four blank-separated numbers; returns how many were read, -1 on a malformed one.
int ParseFloats(std::string_view text, float out[4]) {
    int n = 0;
    text = Trim(text);
    while (!text.empty()) {
        // A fifth number makes the whole text malformed instead of being ignored.
        if (n == 4) return -1;
        size_t cut = 0;
        // Only blanks separate numbers: "1,2" is a single piece that ParseFloat refuses, so the
        // result is -1.
        while (cut < text.size() && !std::isspace(static_cast<unsigned char>(text[cut])))
            ++cut;
        if (!ParseFloat(text.substr(0, cut), out[n])) return -1;
        ++n;
        text = Trim(text.substr(cut));
    }
    return n;
}

// Each match assigns and then returns true through the comma operator. On any other text, "True"
// included, `out` is left alone, so callers keep the default they had.
bool ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
}

struct PropertyName {
    std::string_view name;
    AnimatedProperty property;
};
// Sprite is left out on purpose of the lookup: a track cannot name it, and sprite bindings come
// from frames lists only.
constexpr PropertyName kProperties[] = {{"position", AnimatedProperty::Position},
                                        {"rotation", AnimatedProperty::Rotation},
                                        {"scale", AnimatedProperty::Scale},
                                        {"color", AnimatedProperty::Color}};

// Holds a reference and views to what Parse was given, so it must not outlive that call.
class Reader {
public:
    Reader(World& world, std::string_view text, const std::string& name, std::string_view bundle)
        : world_(world), text_(text), name_(name), bundle_(bundle) {}

    void Error(const pugi::xml_node& node, const std::string& what) {
        int line = 1;
        const auto offset = static_cast<size_t>(std::max<ptrdiff_t>(0, node.offset_debug()));
        for (size_t i = 0; i < offset && i < text_.size(); ++i)
            line += text_[i] == '\n';
        Log::Error(name_ + ":" + std::to_string(line) + ": " + what);
    }

    // Finds or adds the pair and returns its index. Entries are only appended, so indices stay
    // valid; two states that both move "arm" get the same index, which lets the animator carry one
    // base value across them.
    int Binding(std::vector<AnimationBinding>& bindings, std::string path, AnimatedProperty p) {
        for (size_t i = 0; i < bindings.size(); ++i) {
            if (bindings[i].path == path && bindings[i].property == p) return static_cast<int>(i);
        }
        bindings.push_back({std::move(path), p});
        return static_cast<int>(bindings.size()) - 1;
    }

    // Returns the empty sprite after reporting a failure. The caller still adds it, so the frames
    // after it keep their times.
    Sprite LoadSprite(const pugi::xml_node& node, std::string_view reference) {
        Sprite s = SpriteLibrary::Of(world_).Load(Trim(reference), bundle_);
        if (!s)
            Error(node, "frame sprite '" + std::string(Trim(reference)) + "' could not be loaded");
        return s;
    }

    std::optional<AnimationFrames> ReadFrames(const pugi::xml_node& node,
                                              std::vector<AnimationBinding>& bindings) {
        AnimationFrames frames;
        // Without the attribute the default rate stands. It must be above 0 because the state's
        // length is the sprite count divided by it.
        if (auto fps = node.attribute("fps")) {
            if (!ParseFloat(fps.value(), frames.fps) || frames.fps <= 0.0f) {
                Error(node, "fps must be a number above 0");
                return std::nullopt;
            }
        }
        std::string_view list = node.child_value();
        // Splits at semicolons and skips blank items, so "a; ;b;" gives two sprites.
        while (!Trim(list).empty()) {
            const size_t cut = list.find(';');
            const std::string_view item = list.substr(0, cut);
            if (!Trim(item).empty()) frames.sprites.push_back(LoadSprite(node, item));
            if (cut == std::string_view::npos) break;
            list.remove_prefix(cut + 1);
        }
        // Sprites from frame elements follow those of the text list, so both forms can be used
        // together.
        for (const pugi::xml_node& f : node.children("frame")) {
            frames.sprites.push_back(LoadSprite(f, f.attribute("sprite").value()));
        }
        if (frames.sprites.empty()) {
            Error(node, "frames without any sprite");
            return std::nullopt;
        }
        // Added only once the list is known to be usable, so a rejected one leaves no binding
        // behind.
        frames.binding =
            Binding(bindings, node.attribute("path").value(), AnimatedProperty::Sprite);
        return frames;
    }

    std::optional<AnimationTrack> ReadTrack(const pugi::xml_node& node,
                                            std::vector<AnimationBinding>& bindings) {
        const std::string_view prop = node.attribute("property").value();
        const auto* found = std::find_if(std::begin(kProperties), std::end(kProperties),
                                         [&](const PropertyName& p) { return p.name == prop; });
        if (found == std::end(kProperties)) {
            Error(node, "unknown track property '" + std::string(prop) +
                            "' (position, rotation, scale or color)");
            return std::nullopt;
        }
        AnimationTrack track;
        track.property = found->property;
        for (const pugi::xml_node& k : node.children("key")) {
            AnimationKey key;
            float v[4] = {0, 0, 0, 0};
            // A count of -1 for malformed text passes none of the range checks below, so such a
            // key is dropped while the track's other keys stay.
            const int n = ParseFloats(k.attribute("value").value(), v);
            if (!ParseFloat(k.attribute("time").value(), key.time) || key.time < 0.0f) {
                Error(k, "key time must be a number of seconds from 0");
                continue;
            }
            bool ok = n >= 1;
            // Each property accepts its own count of numbers and fills in the missing ones. A
            // scale of "2" becomes 2 2 2 and "2 3" becomes 2 3 1; a position without z gets 0, a
            // color without alpha gets 1.
            switch (track.property) {
                case AnimatedProperty::Position:
                    ok = n == 2 || n == 3;
                    key.value[0] = v[0], key.value[1] = v[1], key.value[2] = n == 3 ? v[2] : 0.0f;
                    break;
                case AnimatedProperty::Rotation:
                    ok = n == 1;
                    key.value[0] = v[0];
                    break;
                case AnimatedProperty::Scale:
                    ok = n >= 1 && n <= 3;
                    key.value[0] = v[0];
                    key.value[1] = n >= 2 ? v[1] : v[0];
                    key.value[2] = n == 3 ? v[2] : (n == 1 ? v[0] : 1.0f);
                    break;
                case AnimatedProperty::Color:
                    ok = n == 3 || n == 4;
                    key.value[0] = v[0], key.value[1] = v[1], key.value[2] = v[2];
                    key.value[3] = n == 4 ? v[3] : 1.0f;
                    break;
                case AnimatedProperty::Sprite:
                    break;
            }
            if (!ok) {
                Error(k, "malformed " + std::string(prop) + " value '" +
                             k.attribute("value").value() + "'");
                continue;
            }
            track.keys.push_back(key);
        }
        // Sample reads the first or last key without a check, so a track without keys must not get
        // through.
        if (track.keys.empty()) {
            Error(node, std::string(prop) + " track without any valid key");
            return std::nullopt;
        }
        // Keys may stand in any order in the file. A stable sort keeps those of equal time in file
        // order, which allows a jump: with 5 and then 9 both at 1 s, the track reaches 5 at 1 s
        // and goes on from 9 right after.
        std::stable_sort(
            track.keys.begin(), track.keys.end(),
            [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
        track.binding = Binding(bindings, node.attribute("path").value(), track.property);
        return track;
    }

    // Returns nothing only for a state without a name; other problems are reported and the state
    // is kept without the faulty part.
    std::optional<AnimatorState> ReadState(const pugi::xml_node& node,
                                           std::vector<AnimationBinding>& bindings) {
        AnimatorState state;
        state.name = node.attribute("name").value();
        if (state.name.empty()) {
            Error(node, "state without a name");
            return std::nullopt;
        }
        // ParseBool leaves the default in place when the text is bad, so nothing needs restoring
        // here.
        if (auto a = node.attribute("loop"); a && !ParseBool(a.value(), state.loop)) {
            Error(node, "loop must be true or false");
        }
        if (auto a = node.attribute("speed");
            a && (!ParseFloat(a.value(), state.speed) || state.speed < 0.0f)) {
            Error(node, "speed must be a number from 0");
            // A negative number has already been stored by ParseFloat, so the speed must be set
            // back.
            state.speed = 1.0f;
        }
        // The natural length is the longest of the frames and the last key of each track: 6
        // sprites at 12 a second last 0.5 s, and with a last key at 0.8 s the state lasts 0.8 s.
        // Events do not extend it.
        float contentLength = 0.0f;
        for (const pugi::xml_node& child : node.children()) {
            const std::string_view kind = child.name();
            if (kind == "frames") {
                // Only a list that was read successfully blocks another one; after a rejected list
                // the next may still be used.
                if (state.frames) {
                    Error(child, "a state has one frames list");
                } else if (auto f = ReadFrames(child, bindings)) {
                    state.frames = std::move(f);
                    contentLength =
                        std::max(contentLength, state.frames->sprites.size() / state.frames->fps);
                }
            } else if (kind == "track") {
                if (auto t = ReadTrack(child, bindings)) {
                    contentLength = std::max(contentLength, t->keys.back().time);
                    state.tracks.push_back(std::move(*t));
                }
            } else if (kind == "event") {
                AnimationEventKey e;
                e.method = child.attribute("method").value();
                // The time is compared only after it has been parsed. The int and float attributes
                // are optional, but a malformed one drops the whole event.
                bool ok = !e.method.empty() &&
                          ParseFloat(child.attribute("time").value(), e.time) && e.time >= 0.0f;
                if (auto a = child.attribute("int")) {
                    const std::string_view t = Trim(a.value());
                    const auto [p, ec] =
                        std::from_chars(t.data(), t.data() + t.size(), e.intParameter);
                    ok = ok && ec == std::errc() && p == t.data() + t.size();
                }
                if (auto a = child.attribute("float"))
                    ok = ok && ParseFloat(a.value(), e.floatParameter);
                e.stringParameter = child.attribute("string").value();
                if (!ok) {
                    Error(child, "event needs a method and a time in seconds from 0");
                    continue;
                }
                state.events.push_back(std::move(e));
            } else if (child.type() == pugi::node_element) {
                // Text and comments between the elements have other node types and get no report.
                Error(child, "unknown element <" + std::string(kind) + "> in a state");
            }
        }
        state.length = contentLength;
        // A given length overrides the natural one and may be shorter or longer; past the content,
        // the last frame and last key are held. A length of 0 makes an instant state. A bad value
        // must be undone, since ParseFloat may have stored a negative number.
        if (auto a = node.attribute("length")) {
            if (!ParseFloat(a.value(), state.length) || state.length < 0.0f) {
                Error(node, "length must be a number of seconds from 0");
                state.length = contentLength;
            }
        }
        // Animator::FireEvents stops at the first event past its range and so depends on this
        // order. Events at the same time fire in file order.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        // This only reports: the event stays in the list, but play time does not go past the
        // length, so it will not fire.
        for (const AnimationEventKey& e : state.events) {
            if (e.time > state.length) {
                Error(node, "event " + e.method + " at " + std::to_string(e.time) +
                                " s lies past the end of state '" + state.name + "'");
            }
        }
        return state;
    }

private:
    World& world_;
    std::string_view text_;
    const std::string& name_;
    std::string_view bundle_;
};

}  // namespace

// Interpolates linearly between the keys around `time`, and holds the first or last key outside
// them. Needs at least one key and keys sorted by time. It keeps nothing between calls, so times
// may be asked for in any order.
void AnimationTrack::Sample(float time, float out[4]) const {
    const AnimationKey* hi = keys.data();
    const AnimationKey* end = keys.data() + keys.size();
    while (hi != end && hi->time < time)
        ++hi;
    if (hi == keys.data() || hi == end) {
        const AnimationKey& k = hi == end ? keys.back() : keys.front();
        std::copy(k.value, k.value + 4, out);
        return;
    }
    // Here lo.time < time <= hi->time, so t lies above 0 and goes up to 1. With keys of 10 at 1 s
    // and 20 at 3 s, 1.5 s gives t = 0.25 and the value 12.5.
    const AnimationKey& lo = *(hi - 1);
    const float span = hi->time - lo.time;
    const float t = span > 0.0f ? (time - lo.time) / span : 1.0f;
    for (int i = 0; i < 4; ++i)
        out[i] = lo.value[i] + (hi->value[i] - lo.value[i]) * t;
}

// The index stays valid for the life of a finished controller, whose states no longer change; -1
// means there is no such state.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(World& world,
                                                                    std::string_view xml,
                                                                    const std::string& name,
                                                                    std::string_view bundle) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        Log::Error(name + ": not readable XML: " + parsed.description());
        return nullptr;
    }
    // The name of the root element is not checked; only its children and its default attribute
    // matter.
    const pugi::xml_node root = doc.document_element();
    Reader reader(world, xml, name, bundle);
    auto c = std::make_shared<AnimatorController>();
    c->name_ = name;

    for (const pugi::xml_node& node : root.children("parameter")) {
        AnimatorParameter p;
        p.name = node.attribute("name").value();
        const std::string_view type = node.attribute("type").value();
        if (p.name.empty() || (type != "trigger" && type != "bool")) {
            reader.Error(node, "parameter needs a name and type=\"trigger\" or \"bool\"");
            continue;
        }
        p.kind = type == "bool" ? AnimatorParameter::Kind::Bool : AnimatorParameter::Kind::Trigger;
        // A bad default is reported but does not drop the parameter, so transitions that name it
        // still work.
        if (auto d = node.attribute("default"); d && !ParseBool(d.value(), p.defaultValue)) {
            reader.Error(node, "default must be true or false");
        }
        // Of two parameters with one name the first stays, which keeps each name tied to one
        // index.
        if (c->FindParameter(p.name) >= 0) {
            reader.Error(node, "parameter '" + p.name + "' is declared twice");
            continue;
        }
        c->parameters_.push_back(std::move(p));
    }
    for (const pugi::xml_node& node : root.children("state")) {
        // All states add to the same list, so its size is final only after this loop. A state
        // dropped below as a duplicate may leave bindings there that no track drives.
        auto state = reader.ReadState(node, c->bindings_);
        if (!state) continue;
        if (c->FindState(state->name) >= 0) {
            reader.Error(node, "state '" + state->name + "' is declared twice");
            continue;
        }
        c->states_.push_back(std::move(*state));
    }
    // With at least one state, index 0 can serve as the fallback below, and an animator has a
    // state to enter.
    if (c->states_.empty()) {
        Log::Error(name + ": the controller has no state");
        return nullptr;
    }
    if (auto d = root.attribute("default")) {
        c->defaultState_ = c->FindState(d.value());
        if (c->defaultState_ < 0) {
            reader.Error(root, std::string("default state '") + d.value() +
                                   "' is not a state; using the first");
            // FindState has left -1 here, which cannot be used as an index.
            c->defaultState_ = 0;
        }
    }

    // Collects the transitions that name a source state, so that they can be placed after those
    // from any state.
    std::vector<AnimatorTransition> own;
    for (const pugi::xml_node& node : root.children("transition")) {
        AnimatorTransition t;
        const std::string_view from = node.attribute("from").value();
        const std::string_view to = node.attribute("to").value();
        t.from = from == "*" ? -1 : c->FindState(from);
        t.to = c->FindState(to);
        // A `from` of -1 stands for both "*" and an unknown name, so the text itself must be
        // tested to tell them apart.
        if ((from != "*" && t.from < 0) || t.to < 0) {
            reader.Error(node, "transition between unknown states '" + std::string(from) +
                                   "' and '" + std::string(to) + "'");
            continue;
        }
        bool ok = true;
        if (auto a = node.attribute("trigger")) {
            t.trigger = c->FindParameter(a.value());
            // The kind is checked as well as the name: a bool used here would be cleared by the
            // animator as if it were a trigger.
            if (t.trigger < 0 ||
                c->parameters_[t.trigger].kind != AnimatorParameter::Kind::Trigger) {
                reader.Error(node, std::string("'") + a.value() + "' is not a trigger parameter");
                ok = false;
            }
        }
        if (auto a = node.attribute("bool")) {
            t.boolParam = c->FindParameter(a.value());
            if (t.boolParam < 0 ||
                c->parameters_[t.boolParam].kind != AnimatorParameter::Kind::Bool) {
                reader.Error(node, std::string("'") + a.value() + "' is not a bool parameter");
                ok = false;
            }
            // The value counts only together with a bool attribute; without it the default stands.
            if (auto v = node.attribute("value"); v && !ParseBool(v.value(), t.boolValue)) {
                reader.Error(node, "value must be true or false");
                ok = false;
            }
        }
        if (auto a = node.attribute("exitTime")) {
            if (!ParseFloat(a.value(), t.exitTime) || t.exitTime < 0.0f) {
                reader.Error(node, "exitTime must be a number from 0");
                ok = false;
            }
        }
        // A transition without any condition would be taken as soon as its source state is
        // reached. Testing `ok` first avoids a second report for one already refused.
        if (ok && t.trigger < 0 && t.boolParam < 0 && t.exitTime < 0.0f) {
            reader.Error(node, "transition without a condition (trigger, bool or exitTime)");
            ok = false;
        }
        if (!ok) continue;
        (t.from < 0 ? c->transitions_ : own).push_back(t);
    }
    // Since the animator takes the first match, "*" transitions win wherever they stand in the
    // file: A to B followed by * to C ends up as * to C, then A to B. Within each group the file
    // order holds.
    c->transitions_.insert(c->transitions_.end(), own.begin(), own.end());
    // Tables filled while states were still being read would be too short for bindings added by
    // later states, and the animator looks up every binding in the current state's table. An entry
    // of -1 means this state does not drive it.
    for (AnimatorState& state : c->states_) {  // the bindings are all known now
        state.trackOfBinding.assign(c->bindings_.size(), -1);
        // Runs backwards so that the lowest index is written last: if tracks 0 and 2 share a
        // binding, 2 is stored first and then replaced by 0, and the first track in the file wins.
        for (size_t t = state.tracks.size(); t-- > 0;) {
            state.trackOfBinding[static_cast<size_t>(state.tracks[t].binding)] =
                static_cast<int>(t);
        }
    }
    return c;
}

}  // namespace engine
