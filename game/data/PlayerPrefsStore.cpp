/*
 * Picks the settings store that holds the player's progress: the current world's own, created on
 * first request, or a shared one in memory when no world is current. Current goes through Of, so
 * both reach the same store for a world. UnsavedReason opens that store if needed and turns its
 * fallback state into a message.
 */
#include "game/data/PlayerPrefsStore.h"

#include "engine/core/Log.h"

namespace game {

PlayerPrefsStore::PlayerPrefsStore(const std::filesystem::path& userDir) {
    if (userDir.empty()) {
        engine::Log::Warning("没有用户文件夹：玩家进度只保存在内存中，退出后丢失");
        store_ = std::make_unique<engine::SettingsStore>();
        noFolder_ = true;
    } else {
        store_ = std::make_unique<engine::SettingsStore>(userDir);
    }
}

engine::SettingsStore& PlayerPrefsStore::Of(engine::World& world) {
    // The lookup comes before the add, so the user folder is opened once per world and later calls
    // share that store.
    if (auto* service = world.GetService<PlayerPrefsStore>()) return service->Store();
    return world.AddService<PlayerPrefsStore>(world.UserDir()).Store();
}

engine::SettingsStore& PlayerPrefsStore::Current() {
    if (engine::World* world = engine::World::Current()) return Of(*world);
    // The initialiser runs on the first call without a world only, so the warning is logged once.
    static engine::SettingsStore* const detached = [] {
        engine::Log::Warning("没有运行中的世界：玩家进度只保存在内存中");
        return new engine::SettingsStore();  // lives to the end of the process, like the managers
    }();
    return *detached;
}

std::string PlayerPrefsStore::UnsavedReason() {
    engine::World* world = engine::World::Current();
    PlayerPrefsStore* service = world ? world->GetService<PlayerPrefsStore>() : nullptr;
    if (world != nullptr && service == nullptr) {
        Of(*world);  // opened now: the answer is about the store the game will use
        service = world->GetService<PlayerPrefsStore>();
    }
    // The service is null here only when there is no world, which makes Current() return the
    // shared store in memory.
    const engine::SettingsStore& store = service ? service->Store() : Current();
    if (store.Storage() == engine::SettingsStorage::Disk) return {};
    const std::string file = store.FilePath().string();
    const std::string folder = store.FilePath().parent_path().string();
    std::string why;
    switch (store.Fallback()) {
        case engine::SettingsFallback::FolderUnusable:
            why = "存档文件夹无法创建（" + folder + "）。请检查它的位置和权限，然后重新启动游戏。";
            break;
        case engine::SettingsFallback::FileUnusable:
            why =
                "存档文件无法写入（" + file + "）。请检查它和所在文件夹的权限，然后重新启动游戏。";
            break;
        case engine::SettingsFallback::FileDamaged:
            why = "存档文件已损坏，也无法移到一旁（" + file +
                  "）。请检查所在文件夹的权限，然后重新启动游戏。";
            break;
        // These two cases share a text that names no path.
        case engine::SettingsFallback::NoFolder:
        case engine::SettingsFallback::None:
            why = "没有可以存档的文件夹。";
            break;
    }
    return "本次游戏进度无法保存：" + why;
}

}  // namespace game
