/*
 * Draws the battle's wave progress: a bar with a moving head, flags at marked waves, a caption and
 * a banner for the last wave. The first Update finds the spawner and has Build turn its wave list
 * into waiting times and flag places. Each later Update compares the spawner's announced count
 * with the stored one, restarts the clock when it changes, derives progress and passes it to Show.
 */
#include "game/ui/WaveMeter.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"
#include "game/combat/ZombieCreate.h"
#include "game/data/GameDataMgr.h"
#include "game/data/IdListUtils.h"

namespace game {

void WaveMeter::Register() {
    engine::RegisterComponent<WaveMeter>("WaveMeter")
        .Field("fill", &WaveMeter::fill)
        .Field("head", &WaveMeter::head)
        .Field("flagTemplate", &WaveMeter::flagTemplate)
        .Field("caption", &WaveMeter::caption)
        .Field("banner", &WaveMeter::banner);
}

// Collects one interval per usable wave, in seconds. Without any the meter is deactivated; the
// flags are copied only after the number of waves is known.
bool WaveMeter::Build(const ZombieCreate& spawner) {
    intervals.clear();
    flagPlaces.clear();
    const auto& rows = GameDataMgr::Instance().zombieWavesDataDic;
    const size_t n = spawner.wavesCfg.size();
    for (size_t k = 0; k < n; ++k) {
        int id = 0;
        std::shared_ptr<const ZombieWavesInfo> wave;
        if (IdListUtils::ParseId(spawner.wavesCfg[k], id)) {
            if (auto it = rows.find(id); it != rows.end()) wave = it->second;
        }
        // A wave the spawner cannot find ends its waves there (it logged why).
        if (wave == nullptr) break;
        // The table value is divided by 1000, and waves after the first add the spawner's
        // playSoundTime: 25000 with a sound time of 3 gives 28, or 25 for the first wave.
        const float wait = static_cast<float>(wave->time) / 1000.0f;
        intervals.push_back(k == 0 ? wait : wait + spawner.playSoundTime);
        if (wave->tips) flagPlaces.push_back(static_cast<float>(k + 1));
    }
    // Turns wave numbers into fractions of the bar: with 10 waves, flags on waves 5 and 10 stand
    // at 0.5 and 1.0. A flag implies an interval, so the divisor is not zero here.
    for (float& place : flagPlaces)
        place /= static_cast<float>(intervals.size());
    Object().SetActive(!intervals.empty());
    if (engine::GameObject* flag = flagTemplate.Get()) {
        for (const float place : flagPlaces) {
            engine::GameObject* copy = GetWorld().Instantiate(*flag, flag->Parent());
            if (auto* rect = engine::RectTransform::Of(*copy)) {
                // Both x anchors get the same value, which pins the flag to that point of the bar;
                // the template's y anchors are kept.
                rect->SetAnchors({place, rect->AnchorMin().y}, {place, rect->AnchorMax().y});
            }
            copy->SetActive(true);
        }
    }
    // The first wave's wait is measured from this moment.
    lastAnnounceAt = GetWorld().Time().time;
    return true;
}

bool WaveMeter::BannerShown() const {
    const engine::GameObject* b = banner.Get();
    return b != nullptr && b->ActiveSelf();
}

void WaveMeter::Update() {
    // The flag is set before the search, so a scene without a spawner is not searched again.
    if (!built) {
        // The battle scene's spawner, looked for once: a scene without one has no waves.
        built = true;
        ZombieCreate* found = GetWorld().FindComponent<ZombieCreate>();
        if (found == nullptr) {
            Object().SetActive(false);
            return;
        }
        spawner_ = found;
        Build(*found);
    }
    ZombieCreate* spawner = spawner_.Get();
    if (spawner == nullptr) return;
    const int n = Waves();
    if (n == 0) return;
    const double now = GetWorld().Time().time;
    // Capped at n, because the spawner's list can be longer than the part Build accepted.
    const int heard = std::min(spawner->AnnouncedWaves(), n);
    if (heard != announced) {
        announced = heard;
        lastAnnounceAt = now;
        // Reached only when the count changes, so the banner is started once and not on each frame
        // after the last announcement.
        if (announced == n) {
            if (engine::GameObject* b = banner.Get()) {
                b->SetActive(true);
                b->SetLocalScale({0.6f, 0.6f, 1.0f});
                engine::tween::Scale(b, 1.0f, 0.3f);
                bannerUntil = now + kBannerSeconds;
            }
        }
    }
    // A negative bannerUntil means no banner is waiting to be hidden.
    if (bannerUntil >= 0.0 && now >= bannerUntil) {
        bannerUntil = -1.0;
        if (engine::GameObject* b = banner.Get()) b->SetActive(false);
    }
    if (announced >= n) {
        progress = 1.0f;
    } else {
        // The entry at index announced is the wait before the next wave, since that many waves
        // have already been announced.
        const float interval = intervals[static_cast<size_t>(announced)];
        const float lead =
            interval > 0.0f ? static_cast<float>(now - lastAnnounceAt) / interval : kMaxLead;
        // With 10 waves, 3 announced and 5 s of a 20 s interval gone, lead is 0.25 and progress
        // 0.325. The clamp holds the bar at kMaxLead when the announcement comes later than the
        // interval says.
        progress = (static_cast<float>(announced) + std::clamp(lead, 0.0f, kMaxLead)) /
                   static_cast<float>(n);
    }
    Show();
}

void WaveMeter::Show() {
    if (engine::RectTransform* f = fill.Get()) {
        f->SetAnchors({0.0f, 0.0f}, {progress, 1.0f});
    }
    if (engine::RectTransform* h = head.Get()) {
        // The head has no width in anchors: both x values follow progress, so it moves along the
        // bar without stretching.
        h->SetAnchors({progress, h->AnchorMin().y}, {progress, h->AnchorMax().y});
    }
    if (engine::RichLabel* text = caption.Get()) {
        const int n = Waves();
        std::string line;
        if (announced >= n) {
            line = "最后一波";
        } else {
            line = "波次 ";
            line += std::to_string(announced);
            line += '/';
            line += std::to_string(n);
        }
        // Update calls this each frame, so the label is set only when the text differs.
        if (text->Text() != line) text->SetText(std::move(line));
    }
}

}  // namespace game
