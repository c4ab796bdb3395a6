// Prepares a per-user folder as a returning player leaves it, for bench/startup: a stored
// player name (so the game opens on the title alone) written through the game's settings store.
//   seed_profile DIR [NAME]      (NAME defaults to "园丁")
#include <cstdio>

#include "engine/settings/SettingsStore.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: seed_profile DIR [NAME]\n");
        return 2;
    }
    engine::SettingsStore store{std::filesystem::path(argv[1])};
    // The name lives under the per-player key of player 1.
    const bool stored = store.Storage() == engine::SettingsStorage::Disk &&
                        store.SetString("PlayerNameKey_1", argc == 3 ? argv[2] : "园丁");
    if (!stored) {
        std::fprintf(stderr, "seed_profile: could not store a name in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
