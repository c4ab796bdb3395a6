#pragma once
// Registers the combatants' component types (plants, bullets, zombies, mine, mowers), so the
// battle scene and templates can use them.

namespace game {

void RegisterCombat();

}  // namespace game
