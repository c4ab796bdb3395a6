#pragma once
// Makes the UI's component types and their fields known to template and scene files.

namespace game {

void RegisterUI();

}  // namespace game
