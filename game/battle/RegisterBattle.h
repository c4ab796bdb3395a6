#pragma once
// Registers the battle field's component types, so the battle scene and templates can use them.

namespace game {

void RegisterBattle();

}  // namespace game
