// Prepares a per-user folder as a returning player leaves it, for bench/startup and bench/balance:
// a stored player name (so the game opens on the title alone), and optionally the highest stage
// passed and the plants owned, written through the game's settings store.
//   seed_profile DIR [NAME] [--passed N] [--plants 1_2_3]     (NAME defaults to "园丁")
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "engine/settings/SettingsStore.h"

int main(int argc, char** argv) {
    const char* usage = "usage: seed_profile DIR [NAME] [--passed N] [--plants 1_2_3]\n";
    if (argc < 2) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    std::string name = "园丁";
    std::optional<int> passed;
    std::optional<std::string> plants;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--passed") == 0 && i + 1 < argc) {
            int n = 0;
            const char* text = argv[++i];
            const auto [end, ec] = std::from_chars(text, text + std::strlen(text), n);
            if (ec != std::errc() || *end != '\0' || n < 0) {
                std::fprintf(stderr, "seed_profile: --passed needs a stage number\n");
                return 2;
            }
            passed = n;
        } else if (std::strcmp(argv[i], "--plants") == 0 && i + 1 < argc) {
            plants = argv[++i];
        } else if (i == 2 && argv[i][0] != '-') {
            name = argv[i];
        } else {
            std::fprintf(stderr, "%s", usage);
            return 2;
        }
    }
    engine::SettingsStore store{std::filesystem::path(argv[1])};
    // Every value lives under the per-player key of player 1.
    bool stored = store.Storage() == engine::SettingsStorage::Disk &&
                  store.SetString("PlayerNameKey_1", name);
    if (stored && passed) stored = store.SetInt("PlayerStageId_1", *passed);
    if (stored && plants) stored = store.SetString("PlayerPlantsKey_1", *plants);
    if (!stored) {
        std::fprintf(stderr, "seed_profile: could not store the profile in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
