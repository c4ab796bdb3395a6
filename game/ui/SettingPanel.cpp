/*
 * Shows the current settings in sliders and toggles and applies each change at once, so closing
 * has nothing left to save. Volumes and health bar switches go both to the running game and to the
 * preferences, while fullscreen goes to the device. The placing choice differs in a battle: only
 * the preference changes there, and the mode in force stays. The code sets its own controls
 * without notification, which keeps a refresh from coming back as a player's change.
 */
#include "game/ui/SettingPanel.h"

#include <cmath>

#include "engine/app/Device.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/audio/MusicMgr.h"
#include "game/battle/GameDef.h"
#include "game/battle/GameMain.h"
#include "game/core/EventCenter.h"
#include "game/data/SettingManager.h"
#include "game/data/SettingPrefsUtils.h"
#include "game/ui/UIMgr.h"

namespace game {

void SettingPanel::Register() {
    engine::RegisterComponent<SettingPanel>("SettingPanel");
}

bool SettingPanel::InBattle() {
    return GameMain::Instance() != nullptr;
}

void SettingPanel::Close() {
    UIMgr::Instance().HidePanel<SettingPanel>();
}

// A panel that exists but is inactive counts as not shown, and the result stays false if the
// callback is not run.
bool SettingPanel::IsShown() {
    bool shown = false;
    UIMgr::Instance().GetPanel<SettingPanel>(Callback<SettingPanel*>(
        [&shown](SettingPanel* panel) { shown = panel->Object().ActiveInHierarchy(); }));
    return shown;
}

void SettingPanel::ShowMe() {
    const MusicMgr& music = MusicMgr::Instance();
    const SettingManager& settings = SettingManager::Instance();
    if (auto* s = GetControl<engine::Slider>("sldMusic"))
        s->SetValueWithoutNotify(music.BKMusicValue());
    // A notifying set would enter SliderValueChange, which saves the volume again and can play the
    // sample sound just from opening the panel.
    if (auto* s = GetControl<engine::Slider>("sldSound"))
        s->SetValueWithoutNotify(music.SoundValue());
    ShowPercent("MusicValue", music.BKMusicValue());
    ShowPercent("SoundValue", music.SoundValue());
    // In a battle the cards were dealt for the mode in force; the stored choice is the player's.
    ShowPlacing(InBattle() ? SettingPrefsUtils::GetDragMapCard(settings.isDragMapCard)
                           : settings.isDragMapCard);
    if (auto* note = GetControl<engine::RichLabel>("PlaceNote")) {
        note->Object().SetActive(InBattle());
    }
    if (auto* t = GetControl<engine::Toggle>("tglPlantHp"))
        t->SetIsOnWithoutNotify(settings.plantHpShow);
    if (auto* t = GetControl<engine::Toggle>("tglZombieHp"))
        t->SetIsOnWithoutNotify(settings.zombieHpShow);
    // The device is asked for its present state, so the box follows the window and not a stored
    // wish.
    if (auto* t = GetControl<engine::Toggle>("tglFullscreen")) {
        t->SetIsOnWithoutNotify(engine::Device::Of(GetWorld()).Fullscreen());
    }
}

void SettingPanel::Update() {
    // In a battle Esc belongs to the pause control, which closes this panel first.
    if (!InBattle() && engine::Input::Of(GetWorld()).GetKeyDown(engine::KeyCode::Escape)) Close();
}

// One value drives both boxes, so they show opposite states.
void SettingPanel::ShowPlacing(bool drag) {
    if (auto* t = GetControl<engine::Toggle>("tglTap")) t->SetIsOnWithoutNotify(!drag);
    if (auto* t = GetControl<engine::Toggle>("tglDrag")) t->SetIsOnWithoutNotify(drag);
}

void SettingPanel::ShowPercent(const std::string& label, float value) {
    if (auto* text = GetControl<engine::RichLabel>(label)) {
        // Rounds to the nearest whole percent: 0.756 becomes 75.6 and shows as 76%, where a plain
        // cast would give 75%.
        text->SetText(std::to_string(static_cast<int>(std::lround(value * 100.0f))) + "%");
    }
}

void SettingPanel::ClickBtn(const std::string& btnName) {
    BasePanel::ClickBtn(btnName);
    if (btnName == "btnDone" || btnName == "btnClose") Close();
}

void SettingPanel::SliderValueChange(const std::string& sliderName, float value) {
    MusicMgr& music = MusicMgr::Instance();
    if (sliderName == "sldMusic") {
        music.ChangeBKMusicValue(value);
        SettingPrefsUtils::SetMusicVolume(value);
        ShowPercent("MusicValue", value);
    } else if (sliderName == "sldSound") {
        music.ChangeSoundValue(value);
        SettingPrefsUtils::SetSoundVolume(value);
        ShowPercent("SoundValue", value);
        const double now = GetWorld().Time().realTime;
        // Dragging the slider can report many changes in quick succession, so samples are kept at
        // least kSampleSoundSeconds apart. A negative lastSampleSound lets one play at once. The
        // volume is changed beforehand, so the sample is heard at the new level.
        if (lastSampleSound < 0.0 || now - lastSampleSound >= kSampleSoundSeconds) {
            lastSampleSound = now;
            music.PlaySound(std::string(GameDef::TagClickSound));
        }
    }
}

void SettingPanel::ToggleValueChange(const std::string& name, bool value) {
    SettingManager& settings = SettingManager::Instance();
    if (name == "tglTap" || name == "tglDrag") {
        // Two boxes, one choice: a tap picks its box's way, also when it was on already.
        (void)value;
        // The box's name decides, not its state. Tapping tglDrag while it is on arrives as false,
        // yet drag is true and ShowPlacing switches the box back on.
        const bool drag = name == "tglDrag";
        ShowPlacing(drag);
        SettingPrefsUtils::SetDragMapCard(drag);
        // During a battle the setting keeps its value; ShowMe reads the choice from the
        // preferences then, so reopening the panel still shows it.
        if (!InBattle()) settings.isDragMapCard = drag;
    } else if (name == "tglPlantHp" || name == "tglZombieHp") {
        const bool plant = name == "tglPlantHp";
        (plant ? settings.plantHpShow : settings.zombieHpShow) = value;
        SettingPrefsUtils::SetHpShow(plant, value);
        // Raised after the setting and the preference are written, so a listener reading either
        // one finds the new value.
        EventCenter::Instance().EventTrigger<bool>(
            plant ? E_EventType::E_PLANT_HP_SHOW : E_EventType::E_ZOMBIE_HP_SHOW, value);
    } else if (name == "tglFullscreen") {
        engine::Device& device = engine::Device::Of(GetWorld());
        device.SetFullscreen(value);
        // A window that could not change says so in the log; the box shows what is.
        if (auto* t = GetControl<engine::Toggle>(name))
            t->SetIsOnWithoutNotify(device.Fullscreen());
    }
}

}  // namespace game
