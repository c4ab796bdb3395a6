#pragma once
// Where the player's progress is kept: one engine::SettingsStore per world, opened on the world's
// per-user folder (World::UserDir, "prefs.sqlite3" in it) the first time the game reads or writes
// a value, and closed when the world goes. PlayerPrefsUtils reaches it through Current().
//
// A world without a per-user folder gets a store in memory for its run (with a warning); so does
// code running with no world at all, which shares one process-wide store in memory. Tests give a
// world a temporary folder; a second world on the same folder is the program started again.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/settings/SettingsStore.h"

namespace game {

class PlayerPrefsStore : public engine::WorldService {
public:
    explicit PlayerPrefsStore(const std::filesystem::path& userDir);

    engine::SettingsStore& Store() { return *store_; }

    // The store of `world`, opened on first use.
    static engine::SettingsStore& Of(engine::World& world);
    // The store of the current world (or the process-wide one in memory when there is none).
    static engine::SettingsStore& Current();
    // For the player, in Chinese: why the progress of this run cannot be saved and what to do,
    // when the store keeps it in memory only; "" when it is saved.
    static std::string UnsavedReason();

private:
    std::unique_ptr<engine::SettingsStore> store_;
    bool noFolder_ = false;  // made in memory: the world has no per-user folder
};

}  // namespace game
