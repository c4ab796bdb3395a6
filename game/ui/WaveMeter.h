#pragma once
// The wave meter of the battle's HUD (BattleHudPanel): how far the stage's waves have come. The
// fill and the zombie head at its front advance towards the next wave's warning as game time
// passes (the spawner's own schedule: the wave's time after the previous warning and its release
// 3 s later), and stand at k / n once the k-th of n waves has been announced. A flag marks every
// big wave (a wave row with tips set: the last, largest wave of each shipped stage). The caption
// says "波次 k/n"; when the last wave is announced it says "最后一波" and the banner "最后一波！"
// shows for kBannerSeconds, so the last wave is read as well as heard.
//
// It reads the wave spawner of the scene (ZombieCreate) and the wave table; a stage without
// waves hides the meter.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class RichLabel;
}  // namespace engine

namespace game {

class ZombieCreate;

class WaveMeter : public engine::Component {
public:
    static void Register();
    static constexpr float kBannerSeconds = 3.0f;
    // The fill never reaches a wave's mark before the wave is really announced.
    static constexpr float kMaxLead = 0.97f;

    engine::Ref<engine::RectTransform> fill;  // stretched from the left to the progress
    engine::Ref<engine::RectTransform> head;  // placed at the progress
    engine::ObjectRef flagTemplate;           // inactive: one copy per big wave
    engine::Ref<engine::RichLabel> caption;
    engine::ObjectRef banner;  // inactive: "最后一波！"

    void Update() override;

    // 0..1: the waves announced, and the way to the next announcement.
    float Progress() const { return progress; }
    int Waves() const { return static_cast<int>(intervals.size()); }
    int Announced() const { return announced; }
    // The fractions (0..1) where the flags stand.
    const std::vector<float>& FlagPlaces() const { return flagPlaces; }
    bool BannerShown() const;

private:
    bool Build(const ZombieCreate& spawner);
    void Show();

    engine::Ref<ZombieCreate> spawner_;
    bool built = false;
    std::vector<float> intervals;  // game seconds before each wave's warning, from the last one
    std::vector<float> flagPlaces;
    int announced = 0;
    double lastAnnounceAt = 0.0;  // game time of the last warning (or of the start)
    double bannerUntil = -1.0;
    float progress = 0.0f;
};

}  // namespace game
