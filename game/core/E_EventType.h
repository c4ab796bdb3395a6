/*
 * Gives each bus event a fixed number and pairs that number with its spelling for text output. The
 * enumerators serve as map keys in the bus and in each component's listener tables, while
 * EventName turns one into text for error messages. The enumeration and the name table are
 * separate lists that must be kept in step by hand, as the compiler does not compare them.
 */
#pragma once
// The events of the bus (EventCenter), stored as 32-bit integers; also the keys of input
// bindings (InputMgr). Values are stable.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Field.h"

namespace game {

// Each number is written out, so moving a line changes no value; the next free one is 26. The
// payload kind is not recorded here: the first registration on the bus decides it.
enum class E_EventType : int32_t {
    E_SceneLoadChange = 0,
    E_Input_Skill1 = 1,
    E_Input_Skill2 = 2,
    E_Input_Skill3 = 3,
    E_Input_Horizontal = 4,
    E_Input_Vertical = 5,
    E_START_GAME = 6,
    E_GAME_BEGIN_CAMERA_MOVE_END = 7,
    E_GAME_BEGIN = 8,
    E_TOP_CARD_MOVE_END = 9,
    E_SELECT_CARD = 10,
    E_CANCEL_SELECT_CARD = 11,
    E_ON_POINT_DOWN_CARD = 12,
    E_ON_POINT_UP_CARD = 13,
    E_PUT_PLANT_MAP = 14,
    E_SUN_FLY_END = 15,
    E_SUN_NUM_UPDATE = 16,
    E_PLAYER_STAGE_PASS = 17,
    E_PLAYER_PLANT_GET = 18,
    E_SELECT_STAGE = 19,
    E_MAP_ZOMBIES_DEAD = 20,
    E_DROP_CARD = 21,
    E_GAME_OVER = 22,
    E_PLANT_HP_SHOW = 23,
    E_ZOMBIE_HP_SHOW = 24,
    E_PLAYER_RENAME = 25,
};

// "E_GAME_OVER" for E_EventType::E_GAME_OVER; the number for a value outside the enumeration.
std::string EventName(E_EventType eventType);

}  // namespace game

template <>
struct engine::EnumNames<game::E_EventType> {
    using E = game::E_EventType;
    // Values 0 to 25 make 26 pairs. A 27th pair does not compile until the size is raised, while a
    // size larger than the list fills the tail with value 0 and a null name.
    static constexpr std::array<std::pair<E, const char*>, 26> values{{
        {E::E_SceneLoadChange, "E_SceneLoadChange"},
        {E::E_Input_Skill1, "E_Input_Skill1"},
        {E::E_Input_Skill2, "E_Input_Skill2"},
        {E::E_Input_Skill3, "E_Input_Skill3"},
        {E::E_Input_Horizontal, "E_Input_Horizontal"},
        {E::E_Input_Vertical, "E_Input_Vertical"},
        {E::E_START_GAME, "E_START_GAME"},
        {E::E_GAME_BEGIN_CAMERA_MOVE_END, "E_GAME_BEGIN_CAMERA_MOVE_END"},
        {E::E_GAME_BEGIN, "E_GAME_BEGIN"},
        {E::E_TOP_CARD_MOVE_END, "E_TOP_CARD_MOVE_END"},
        {E::E_SELECT_CARD, "E_SELECT_CARD"},
        {E::E_CANCEL_SELECT_CARD, "E_CANCEL_SELECT_CARD"},
        {E::E_ON_POINT_DOWN_CARD, "E_ON_POINT_DOWN_CARD"},
        {E::E_ON_POINT_UP_CARD, "E_ON_POINT_UP_CARD"},
        {E::E_PUT_PLANT_MAP, "E_PUT_PLANT_MAP"},
        {E::E_SUN_FLY_END, "E_SUN_FLY_END"},
        {E::E_SUN_NUM_UPDATE, "E_SUN_NUM_UPDATE"},
        {E::E_PLAYER_STAGE_PASS, "E_PLAYER_STAGE_PASS"},
        {E::E_PLAYER_PLANT_GET, "E_PLAYER_PLANT_GET"},
        {E::E_SELECT_STAGE, "E_SELECT_STAGE"},
        {E::E_MAP_ZOMBIES_DEAD, "E_MAP_ZOMBIES_DEAD"},
        {E::E_DROP_CARD, "E_DROP_CARD"},
        {E::E_GAME_OVER, "E_GAME_OVER"},
        {E::E_PLANT_HP_SHOW, "E_PLANT_HP_SHOW"},
        {E::E_ZOMBIE_HP_SHOW, "E_ZOMBIE_HP_SHOW"},
        {E::E_PLAYER_RENAME, "E_PLAYER_RENAME"},
    }};
};
