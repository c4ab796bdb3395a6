#pragma once
// The settings panel (Top layer), opened from the title's "设置" and from the pause panel. Every
// change applies at once and is stored for the next runs (SettingPrefsUtils.h):
//   "sldMusic", "sldSound"       the music and sound volumes (0..1, shown in per cent), heard
//                                while the handle moves; the sound slider plays a short tap now
//                                and then, so the new loudness can be judged
//   "tglTap", "tglDrag"          how battle cards are placed: a tap on the card, then on a cell,
//                                or a drag onto the lawn (one of the two is always on). During a
//                                battle the choice holds from the next battle on, as "PlaceNote"
//                                says: the cards on the lawn were dealt for the other way
//   "tglPlantHp", "tglZombieHp"  the hit-point labels of plants and zombies (the battle's two
//                                toggles show the same switches)
//   "tglFullscreen"              the window fills the screen (engine::Device; F11 does the same)
// "btnDone", "btnClose" and Esc close it (in a battle Esc is the pause control's: it closes this
// panel first). The panel shows the values in force each time it is shown.

#include <string>

#include "game/ui/BasePanel.h"

namespace game {

class SettingPanel : public BasePanel {
public:
    static void Register();
    // The seconds of real time between two sample taps of the sound slider.
    static constexpr double kSampleSoundSeconds = 0.3;

    SettingPanel() = default;
    SettingPanel(const SettingPanel& other) : BasePanel(other) {}

    void ShowMe() override;
    void HideMe() override {}
    void Update() override;

    // Hides the panel (kept for the next show).
    static void Close();
    // Whether the panel is on screen.
    static bool IsShown();

protected:
    void ClickBtn(const std::string& btnName) override;
    void SliderValueChange(const std::string& sliderName, float value) override;
    void ToggleValueChange(const std::string& name, bool value) override;

private:
    static bool InBattle();
    void ShowPlacing(bool drag);
    void ShowPercent(const std::string& label, float value);

    double lastSampleSound = -1.0;  // real time of the last sample tap
};

}  // namespace game
