#pragma once
// An animator controller: the states, parameters and transitions an Animator plays, read from a
// file in the data folder ("anim/<name>.anim.xml"). Controllers are immutable once read and
// shared by every animator that names the same file.
//
//   <animator default="idle">
//     <parameter name="Atk" type="trigger"/>
//     <parameter name="Eating" type="bool" default="false"/>
//     <state name="idle" loop="true" speed="1">
//       <frames fps="8">plants/pea_0.svg; plants/pea_1.svg</frames>
//       <track property="scale" path="Body">            (path: a child of the animated object)
//         <key time="0" value="1 1"/><key time="0.5" value="1.04 0.96"/><key time="1" value="1 1"/>
//       </track>
//     </state>
//     <state name="attack" loop="false">
//       <track property="position"><key time="0" value="0 0"/><key time="0.2" value="-0.05 0"/>
//         <key time="0.4" value="0 0"/></track>
//       <event time="0.2" method="ShootBullet"/>
//     </state>
//     <transition from="idle" to="attack" trigger="Atk"/>
//     <transition from="attack" to="idle" exitTime="1"/>
//     <transition from="*" to="die" trigger="Die"/>
//     <transition from="walk" to="eat" bool="Eating" value="true"/>
//   </animator>
//
// States: `loop` (default true), `speed` (default 1, multiplies the animator's speed), `length`
// in seconds (default: the frames' duration or the last key, whichever is longer). Frames are
// sprite references (separated by ';' or given as <frame sprite="..."/> children) shown at `fps`
// frames per second. Tracks key `position` (an offset "x y [z]" added to the object's local
// position), `rotation` (degrees added), `scale` (factors "x y [z]" or one factor) and `color`
// ("r g b [a]" multiplying the sprite's colour), interpolated linearly and held past their last
// key. Events name a method (AnimationEvent.h) with optional `int`, `float` and `string`.
// Transitions are checked every frame in file order, those from "*" (any state but their target)
// first; all conditions given must hold: a `trigger` that is set (it is consumed by the
// transition), a `bool` equal to `value` (default true), and `exitTime`, the normalised play time
// (1 = the end of the clip, 2 = the end of its second loop) reached. At least one is required.
//
// Bad content (unknown states or parameters, malformed numbers, missing sprites) is reported as
// "<file>:<line>: <what>" at error level and that element is skipped.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class World;

enum class AnimatedProperty { Position, Rotation, Scale, Color, Sprite };

struct AnimationKey {
    float time = 0.0f;  // seconds
    float value[4] = {0, 0, 0, 0};
};

struct AnimationTrack {
    AnimatedProperty property = AnimatedProperty::Position;
    int binding = 0;                 // index into AnimatorController::Bindings()
    std::vector<AnimationKey> keys;  // sorted by time, at least one
    // The value at `time` (linear between keys, held outside them) into out[0..3].
    void Sample(float time, float out[4]) const;
};

struct AnimationFrames {
    int binding = 0;
    float fps = 12.0f;
    std::vector<Sprite> sprites;
};

struct AnimationEventKey {
    float time = 0.0f;
    std::string method;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

struct AnimatorState {
    std::string name;
    bool loop = true;
    float speed = 1.0f;
    float length = 0.0f;  // seconds
    std::optional<AnimationFrames> frames;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEventKey> events;  // sorted by time
    // By binding: the index of the first track that drives it, or -1 (what the pose of a frame
    // looks up for each binding, instead of searching the tracks).
    std::vector<int> trackOfBinding;
};

struct AnimatorParameter {
    enum class Kind { Trigger, Bool };
    std::string name;
    Kind kind = Kind::Trigger;
    bool defaultValue = false;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1: any state
    int to = 0;
    int trigger = -1;    // parameter index, or -1
    int boolParam = -1;  // parameter index, or -1
    bool boolValue = true;
    float exitTime = -1.0f;  // normalised; below 0: none
};

// What a controller animates: a property of the animated object or of a child by path.
struct AnimationBinding {
    std::string path;  // "" for the animated object itself
    AnimatedProperty property = AnimatedProperty::Position;
};

class AnimatorController {
public:
    // Parses controller XML; `name` is used in messages. Sprites are loaded through the world's
    // SpriteLibrary (from `bundle` when the file came from one). Returns nullptr (after logging)
    // when the file has no usable state.
    static std::shared_ptr<const AnimatorController> Parse(World& world, std::string_view xml,
                                                           const std::string& name,
                                                           std::string_view bundle = {});

    const std::string& Name() const { return name_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    const std::vector<AnimationBinding>& Bindings() const { return bindings_; }
    int DefaultState() const { return defaultState_; }
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

private:
    std::string name_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorTransition> transitions_;  // any-state ones first, then file order
    std::vector<AnimationBinding> bindings_;
    int defaultState_ = 0;
};

}  // namespace engine
