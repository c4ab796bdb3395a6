#pragma once
// Makes the resources subsystem known to the rest of the game (idempotent):
// - the launcher component "GameLaunch" and its fields, for scene files;
// - the object pool's template loader: templates of pooled objects ("Sound/SoundObj") are
//   built-in resources, loaded synchronously and kept for the run.

namespace game {

void RegisterResources();

}  // namespace game
