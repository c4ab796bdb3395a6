/*
 * Answers presence and type queries for per-player keys and builds those keys for the typed
 * accessors. Empty keys are turned away before UserKey runs, because it would turn an empty key
 * into "_1", which the store would treat as an ordinary key.
 */
#include "game/data/PlayerPrefsUtils.h"

namespace game {

bool PlayerPrefsUtils::HasUserData(std::string_view key) {
    if (key.empty()) {
        engine::Log::Info("GetUserData: key is null or empty");
        return false;
    }
    return PlayerPrefsStore::Current().HasKey(UserKey(key));
}

std::optional<engine::SettingsValueType> PlayerPrefsUtils::GetUserDataType(std::string_view key) {
    if (key.empty()) return std::nullopt;
    return PlayerPrefsStore::Current().TypeOf(UserKey(key));
}

std::string PlayerPrefsUtils::UserKey(std::string_view key) {
    std::string formatted(key);
    formatted += '_';
    formatted += std::to_string(GetPlayerUid());
    return formatted;
}

void PlayerPrefsUtils::ReportUnsupported(const std::string& typeName) {
    std::string message = "不支持的数据类型：";
    message += typeName;
    engine::Log::Error(message);
}

}  // namespace game
