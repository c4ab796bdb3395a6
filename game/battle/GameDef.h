#pragma once
// Battle-wide constants: tags, the play area's limits, the house line, cell geometry, the card
// tint, the settings-store keys, bundle names and the sounds most parts share. Positions are
// world units of the battle scene (x to the right, y up; the house at the left).

#include <string_view>

#include "engine/core/Math.h"

namespace game {

struct GameDef {
    // --- tags ---
    static constexpr std::string_view PlantTag = "Plant";
    static constexpr std::string_view ZombieTag = "Zombie";
    static constexpr std::string_view BulletTag = "Bullet";

    // --- play area ---
    // A bullet left of MapMinX or right of MapMaxX (a mower too) has left the lawn.
    static constexpr float MapMinX = -5.0f;
    static constexpr float MapMaxX = 7.0f;
    // The house line: a walking zombie whose x falls below it has entered the house.
    static constexpr float MapHouseX = -5.1f;
    // The widest distance a target search looks (the play area's width, MapMaxX - MapMinX).
    static constexpr float MapWidth = 12.0f;
    // Where a zombie that entered the house is put for the defeat scene.
    static constexpr engine::Vec3 gameOverZombiePos{-5.2f, -0.5f, 0.0f};

    // --- cells ---
    // A plant stands this far right of and below its cell's top-left corner.
    static constexpr engine::Vec3 plantCellOffsetSize{0.5f, 0.4f, 0.0f};
    static constexpr engine::Vec2 cellSize{0.8f, 1.0f};

    // Tint of a battle card whose plant is being held (133/255 grey, opaque).
    static constexpr engine::Color grayColor{133.0f / 255.0f, 133.0f / 255.0f, 133.0f / 255.0f,
                                             1.0f};

    // --- settings-store keys (stored per player: "<key>_1") ---
    static constexpr std::string_view PlayerStageIdKey = "PlayerStageId";
    static constexpr std::string_view PlayerPlantsKey = "PlayerPlantsKey";
    static constexpr std::string_view PlayerNameKey = "PlayerNameKey";
    static constexpr std::string_view PlayerLastSelectPlantsKey = "PlayerLastSelectPlantsKey";
    // The plants a new player owns.
    static constexpr std::string_view PlayerNormalPlantsID = "1_2_3";

    // --- bundles, music, shared sounds ---
    static constexpr std::string_view AbUIPath = "prefab/ui";
    static constexpr std::string_view AbPlantPath = "prefab/plants";
    static constexpr std::string_view LaunchBK = "rootScene.mp3";
    static constexpr std::string_view GameSceneBK = "gameScene.mp3";
    static constexpr std::string_view ButtonClickSound = "buttonclick.ogg";
    static constexpr std::string_view TagClickSound = "tap.ogg";
};

}  // namespace game
