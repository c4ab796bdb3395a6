/*
 * Stores the player's settings and checks them again on reading. An absent value gives the default
 * silently; one of the wrong type or out of range gives the default and a warning. Getters ask for
 * the stored type first, since the value alone cannot tell missing from damaged. Setters bring
 * numbers into range, so what they write passes the getters' checks.
 */
#include "game/data/SettingPrefsUtils.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "game/data/PlayerPrefsUtils.h"

namespace game {

void SettingPrefsUtils::ReportDamaged(std::string_view key) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    std::lock_guard lock(mutex);
    // The set is shared by all settings and lasts for the process, so a key warns once however
    // often it is read.
    if (!reported.emplace(key).second) return;
    engine::Log::Warning("设置项" + std::string(key) + "的存储值无效，已使用默认值");
}

float SettingPrefsUtils::GetVolume(std::string_view key, float defaultValue) {
    const auto type = PlayerPrefsUtils::GetUserDataType(key);
    if (!type) return defaultValue;
    if (*type == engine::SettingsValueType::Float) {
        const float v = PlayerPrefsUtils::GetUserData(key, defaultValue);
        // A stored 1.5 falls through to the report, as does a volume stored as an integer.
        if (std::isfinite(v) && v >= 0.0f && v <= 1.0f) return v;
    }
    ReportDamaged(key);
    return defaultValue;
}

bool SettingPrefsUtils::GetFlag(std::string_view key, bool defaultValue) {
    const auto type = PlayerPrefsUtils::GetUserDataType(key);
    if (!type) return defaultValue;
    // The key is present here, so the false passed in only selects the bool reading, where any
    // non-zero integer is true.
    if (*type == engine::SettingsValueType::Int) return PlayerPrefsUtils::GetUserData(key, false);
    ReportDamaged(key);
    return defaultValue;
}

float SettingPrefsUtils::GetMusicVolume(float defaultValue) {
    return GetVolume(MusicVolumeKey, defaultValue);
}
void SettingPrefsUtils::SetMusicVolume(float volume) {
    // Clamping would let NaN through, so a non-finite volume is stored as 0; 1.7 is stored as 1.
    PlayerPrefsUtils::SetUserData(MusicVolumeKey,
                                  std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f);
}
float SettingPrefsUtils::GetSoundVolume(float defaultValue) {
    return GetVolume(SoundVolumeKey, defaultValue);
}
void SettingPrefsUtils::SetSoundVolume(float volume) {
    PlayerPrefsUtils::SetUserData(SoundVolumeKey,
                                  std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f);
}

bool SettingPrefsUtils::GetDragMapCard(bool defaultValue) {
    return GetFlag(DragMapCardKey, defaultValue);
}
void SettingPrefsUtils::SetDragMapCard(bool drag) {
    PlayerPrefsUtils::SetUserData(DragMapCardKey, drag);
}

bool SettingPrefsUtils::GetHpShow(bool isPlantHp, bool defaultValue) {
    return GetFlag(isPlantHp ? PlantHpShowKey : ZombieHpShowKey, defaultValue);
}
void SettingPrefsUtils::SetHpShow(bool isPlantHp, bool show) {
    PlayerPrefsUtils::SetUserData(isPlantHp ? PlantHpShowKey : ZombieHpShowKey, show);
}

int SettingPrefsUtils::GetGameSpeed() {
    const auto type = PlayerPrefsUtils::GetUserDataType(GameSpeedKey);
    if (!type) return 1;
    if (*type == engine::SettingsValueType::Int) {
        const int speed = PlayerPrefsUtils::GetUserData(GameSpeedKey, 1);
        if (speed >= 1 && speed <= MaxGameSpeed) return speed;
    }
    ReportDamaged(GameSpeedKey);
    return 1;
}
void SettingPrefsUtils::SetGameSpeed(int speed) {
    // A speed of 0 or below is stored as 1, which GetGameSpeed accepts.
    PlayerPrefsUtils::SetUserData(GameSpeedKey, std::clamp(speed, 1, MaxGameSpeed));
}

}  // namespace game
