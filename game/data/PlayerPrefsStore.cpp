#include "game/data/PlayerPrefsStore.h"

#include "engine/core/Log.h"

namespace game {

PlayerPrefsStore::PlayerPrefsStore(const std::filesystem::path& userDir) {
    if (userDir.empty()) {
        engine::Log::Warning("没有用户文件夹：玩家进度只保存在内存中，退出后丢失");
        store_ = std::make_unique<engine::SettingsStore>();
    } else {
        store_ = std::make_unique<engine::SettingsStore>(userDir);
    }
}

engine::SettingsStore& PlayerPrefsStore::Of(engine::World& world) {
    if (auto* service = world.GetService<PlayerPrefsStore>()) return service->Store();
    return world.AddService<PlayerPrefsStore>(world.UserDir()).Store();
}

engine::SettingsStore& PlayerPrefsStore::Current() {
    if (engine::World* world = engine::World::Current()) return Of(*world);
    static engine::SettingsStore* const detached = [] {
        engine::Log::Warning("没有运行中的世界：玩家进度只保存在内存中");
        return new engine::SettingsStore();  // lives to the end of the process, like the managers
    }();
    return *detached;
}

}  // namespace game
