#pragma once
// Makes the audio types known to the game's files: the sound players' AudioSource and the
// listener as components of templates and scenes, and audio clips as a resource type of bundles
// (".ogg", ".mp3", ".wav", decoded on the main thread, where the audio decoder lives). Each is
// registered only when nobody has registered it yet. Idempotent.

namespace game {

void RegisterAudio();

}  // namespace game
