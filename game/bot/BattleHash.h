#pragma once
// A 64-bit fingerprint of a battle's state: every live object of the battle scene (active, in
// hierarchy order: name and world position; a plant's or a zombie's hit points), the sun total
// and the index of the wave being scheduled or released. Two runs of a stage with the same seed,
// frame time and input end on the same fingerprint; a difference anywhere in the battle shows.
//
// Objects kept across scene loads (the UI, the sound players, the managers' objects) are left
// out: they are not the battle's, and in a window the sound players' lifetimes follow the audio
// device's clock. The hash is FNV-1a over the values' bytes, which is all a fingerprint needs;
// positions are hashed by their float bits, so the answer holds for one build on one machine.

#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace game {

class BattleHash {
public:
    static uint64_t Of(engine::World& world);
    // The 16 lower-case hex digits of a hash.
    static std::string Hex(uint64_t hash);
};

}  // namespace game
