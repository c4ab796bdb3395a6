#pragma once
// The player's settings (the settings panel, the battle's speed button and hit-point toggles),
// kept per player in the settings store (PlayerPrefsUtils.h) under keys of their own:
//
//   "SettingMusicVolumeKey"   float 0..1   music volume
//   "SettingSoundVolumeKey"   float 0..1   sound-effect volume
//   "SettingDragMapCardKey"   bool         battle cards are dragged onto the lawn (else tapped)
//   "SettingPlantHpShowKey"   bool         the plants' hit-point labels show
//   "SettingZombieHpShowKey"  bool         the zombies' hit-point labels show
//   "SettingGameSpeedKey"     int 1 or 2   the battle's speed
//
// A key is written only when the player changes that setting, so until then the launcher's
// configured value (the caller's default) holds. A stored value that cannot be meant (of another
// type, a volume outside 0..1 or not a number, a speed other than 1 or 2: a damaged store) reads
// as the default, with one warning per key and run; it stays in the store until the player sets
// that setting again. Fullscreen is the window's own (engine::Device, kept with the window's
// place and size).

#include <string_view>

namespace game {

class SettingPrefsUtils {
public:
    static constexpr std::string_view MusicVolumeKey = "SettingMusicVolumeKey";
    static constexpr std::string_view SoundVolumeKey = "SettingSoundVolumeKey";
    static constexpr std::string_view DragMapCardKey = "SettingDragMapCardKey";
    static constexpr std::string_view PlantHpShowKey = "SettingPlantHpShowKey";
    static constexpr std::string_view ZombieHpShowKey = "SettingZombieHpShowKey";
    static constexpr std::string_view GameSpeedKey = "SettingGameSpeedKey";
    static constexpr int MaxGameSpeed = 2;

    static float GetMusicVolume(float defaultValue);
    static void SetMusicVolume(float volume);  // clamped to 0..1
    static float GetSoundVolume(float defaultValue);
    static void SetSoundVolume(float volume);
    static bool GetDragMapCard(bool defaultValue);
    static void SetDragMapCard(bool drag);
    static bool GetHpShow(bool isPlantHp, bool defaultValue);
    static void SetHpShow(bool isPlantHp, bool show);
    // 1 (normal) until the player picks another.
    static int GetGameSpeed();
    static void SetGameSpeed(int speed);  // clamped to 1..MaxGameSpeed

private:
    static float GetVolume(std::string_view key, float defaultValue);
    static bool GetFlag(std::string_view key, bool defaultValue);
    static void ReportDamaged(std::string_view key);
};

}  // namespace game
