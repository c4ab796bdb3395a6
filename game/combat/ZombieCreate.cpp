/*
 * Drives a battle from line-up to reward as a chain of events, timers and coroutines. Start splits
 * the stage's wave list into wavesCfg, and the camera event starts OpeningRoutine, which schedules
 * the first wave. From there CreateWavesZombies and ReleaseRoutine call each other in turn, with
 * curWaves as their shared position in the list, until the list is used up and zombiesAllCome is
 * set. That flag arms OnZombiesDead, which ignores the empty-lawn event before then. The reward
 * card it drops leads to WinStep when tapped.
 */
#include "game/combat/ZombieCreate.h"

#include <algorithm>
#include <any>
#include <set>
#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/audio/MusicMgr.h"
#include "game/battle/GameMain.h"
#include "game/battle/MapPlantCard.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/ZombieManager.h"
#include "game/core/EventCenter.h"
#include "game/core/TimerMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/data/IdListUtils.h"
#include "game/data/StageMapUtils.h"
#include "game/resources/ABResMgr.h"
#include "game/ui/GetNewPlantPanel.h"
#include "game/ui/UIMgr.h"

namespace game {
namespace {
constexpr float kRewardDropScale = 1.4f;
constexpr float kRewardDropSeconds = 0.5f;
constexpr float kRewardWinScale = 3.0f;
constexpr float kRewardFlySeconds = 2.5f;
constexpr int kRewardSortingOrder = 1000;
// The reward card stays this far inside the lawn's edges, so it can always be tapped.
constexpr float kRewardMarginX = 0.4f;
// Each margin comes off both sides and std::clamp needs its low bound not above its high one, so
// the lawn must measure at least 0.8 by 1.0 units.
constexpr float kRewardMarginY = 0.5f;

void LogMissingWave(const std::string& id) {
    engine::Log::Error("未找到僵尸波数id:" + id);
}

// The wave row of a wave-list entry, or nullptr after logging the entry as not found.
std::shared_ptr<const ZombieWavesInfo> FindWave(const std::string& entry) {
    // A piece that does not parse and an id that is not in the table end in the same log line.
    int id = 0;
    if (IdListUtils::ParseId(entry, id)) {
        const auto& waves = GameDataMgr::Instance().zombieWavesDataDic;
        if (auto it = waves.find(id); it != waves.end()) return it->second;
    }
    LogMissingWave(entry);
    return nullptr;
}

// The zombie ids of a wave, in order; pieces that are not ids are logged and skipped.
std::vector<int> WaveZombies(const ZombieWavesInfo& wave) {
    const IdListUtils::Result parsed = IdListUtils::Parse(wave.zombies);
    for (const std::string& bad : parsed.badPieces) {
        engine::Log::Error("僵尸波数" + std::to_string(wave.id) + "中的僵尸id无效:\"" + bad + "\"");
    }
    return parsed.ids;
}

// Empty pieces are kept: "3__5" gives "3", "" and "5", and an empty text gives one empty piece, so
// the result holds at least one element. After a trailing "_" start equals the text's length,
// which find and substr both accept.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t sep = text.find('_', start);
        out.push_back(
            text.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
        if (sep == std::string::npos) break;
        start = sep + 1;
    }
    return out;
}
}  // namespace

// These are the same four fields the copy constructor carries over; the rest is battle state,
// which begins at its defaults in a copy.
void ZombieCreate::Register() {
    engine::RegisterComponent<ZombieCreate>("ZombieCreate")
        .Field("playSoundTime", &ZombieCreate::playSoundTime)
        .Field("gameBeginList", &ZombieCreate::gameBeginList)
        .Field("gameGetPlantEffectNode", &ZombieCreate::gameGetPlantEffectNode)
        .Field("startSortingOder", &ZombieCreate::startSortingOder);
}

void ZombieCreate::Start() {
    // Has to come before BuildLineUp, which hands this node to the manager as the parent of the
    // line-up zombies.
    if (GameMain* main = GameMain::Instance()) zombieNode = main->zombieNode;
    BuildLineUp();
    AddEventListener(E_EventType::E_GAME_BEGIN_CAMERA_MOVE_END,
                     Callback<>(this, &ZombieCreate::OnCameraMoveEnd));
    AddEventListener(E_EventType::E_MAP_ZOMBIES_DEAD,
                     Callback<std::any>([this](const std::any& position) {
                         // The pointer form of any_cast yields nullptr for another payload type
                         // instead of throwing, so an event without a Vec3 is ignored.
                         if (const auto* p = std::any_cast<engine::Vec3>(&position)) {
                             OnZombiesDead(*p);
                         }
                     }));
}

void ZombieCreate::OnDestroy() {
    BaseEventMono::OnDestroy();
    // A timerId of 0 means no wave is waiting on a timer.
    if (timerId > 0) TimerMgr::Instance().RemoveTimer(timerId);
    timerId = 0;
}

// Besides showing the line-up, this fills wavesCfg for the whole battle. Without a stage the list
// stays empty, so CreateWavesZombies returns at once and no wave is scheduled.
void ZombieCreate::BuildLineUp() {
    const auto stage = StageMapUtils::GetStageInfo();
    if (stage == nullptr) return;  // logged by the lookup
    wavesCfg = Split(stage->zombieWaves);
    std::set<int> seen;
    for (const std::string& entry : wavesCfg) {
        const auto wave = FindWave(entry);
        if (wave == nullptr) continue;
        for (const int zombieId : WaveZombies(*wave)) {
            if (seen.count(zombieId) != 0) continue;
            // Read before the insert, so the first kind gets slot 0. Waves of 1, 1, 2 and then 2,
            // 3 put kinds 1, 2 and 3 in slots 0, 1 and 2.
            const size_t slot = seen.size();
            seen.insert(zombieId);
            // Four places in the yard: further kinds of a stage are not shown.
            if (slot >= std::size(kDisplaySlots)) continue;
            ZombieManager::Instance().CreateZombie(zombieId, zombieNode.Get(), kDisplaySlots[slot],
                                                   true, kDisplaySortingOrder);
        }
    }
}

void ZombieCreate::OnCameraMoveEnd() {
    if (openingStarted) return;
    openingStarted = true;
    if (engine::GameObject* node = zombieNode.Get()) {
        for (BaseZombie* zombie : node->GetComponentsInChildren<BaseZombie>()) {
            // Taking the last one off the list raises E_MAP_ZOMBIES_DEAD, which reaches
            // OnZombiesDead too; it does nothing there because zombiesAllCome is still false.
            ZombieManager::Instance().RemoveZombie(zombie, true);
            GetWorld().DestroyImmediate(&zombie->Object());
        }
    }
    StartRoutine(OpeningRoutine());
}

engine::Routine ZombieCreate::OpeningRoutine() {
    MusicMgr::Instance().PlaySound("readysetplant.ogg", false, true);
    const size_t n = gameBeginList.size();
    // Each pass switches on prompt i and switches off the others. Three prompts bring E_GAME_BEGIN
    // after about 2.1 seconds; an empty list brings it without a wait.
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            if (engine::GameObject* item = gameBeginList[j].Get()) item->SetActive(i == j);
        }
        co_await engine::WaitSeconds{kPromptSeconds};
    }
    // No further pass follows to switch the last prompt off.
    if (n > 0) {
        if (engine::GameObject* last = gameBeginList[n - 1].Get()) last->SetActive(false);
    }
    EventCenter::Instance().EventTrigger(E_EventType::E_GAME_BEGIN);
    if (const auto stage = StageMapUtils::GetStageInfo(); stage && !stage->bk.empty()) {
        MusicMgr::Instance().PlayBKMusic(stage->bk);
    }
    CreateWavesZombies();
}

void ZombieCreate::CreateWavesZombies() {
    if (curWaves < 0 || static_cast<size_t>(curWaves) >= wavesCfg.size()) return;
    const auto wave = FindWave(wavesCfg[static_cast<size_t>(curWaves)]);
    if (wave == nullptr) return;  // no later wave comes
    std::vector<int> zombieIds = WaveZombies(*wave);
    // The ids travel inside the callback, and mutable is what lets it move them on into the
    // coroutine. WhileAlive ties the callback to this component, whose members it uses.
    timerId = TimerMgr::Instance().CreateTimer(
        false, wave->time, Callback<>([this, zombieIds]() mutable {
                               // The timer has fired, so OnDestroy must no longer try to remove
                               // it.
                               timerId = 0;
                               StartRoutine(ReleaseRoutine(std::move(zombieIds)));
                               // Relies on curWaves still naming the announced wave:
                               // ReleaseRoutine advances it only after its wait.
                               CreateTips();
                           }).WhileAlive(*this));
}

void ZombieCreate::CreateTips() {
    // Also guards the subtraction below, which is unsigned and would wrap around for a list of
    // one.
    if (wavesCfg.size() < 2) return;
    // The music changes as the last wave but one is announced: with 5 waves, when curWaves is 3.
    if (static_cast<size_t>(curWaves) != wavesCfg.size() - 2) return;
    if (const auto stage = StageMapUtils::GetStageInfo(); stage && !stage->bk2.empty()) {
        MusicMgr::Instance().PlayBKMusic(stage->bk2);
    }
}

// The ids are taken by value so that they live in the coroutine's own frame; a reference could
// dangle across the wait.
engine::Routine ZombieCreate::ReleaseRoutine(std::vector<int> zombieIds) {
    MusicMgr::Instance().PlaySound("awooga.ogg", false, true);
    ++announcedWaves;
    co_await engine::WaitSeconds{playSoundTime};
    for (const int zombieId : zombieIds) {
        // Counted up before use and never reset between waves: from 110, a wave of three gets 111
        // to 113 and the next one starts at 114.
        ++startSortingOder;
        // The zero position asks the manager for a random entry point in the zombie's row.
        ZombieManager::Instance().CreateZombie(zombieId, zombieNode.Get(), engine::Vec3{}, false,
                                               startSortingOder);
    }
    // The next wave's timer starts only here, so its delay counts from this release and not from
    // the warning. With 3 waves curWaves goes from 2 to 3 after the last one, which ends the
    // chain.
    ++curWaves;
    if (static_cast<size_t>(curWaves) < wavesCfg.size()) {
        CreateWavesZombies();
    } else {
        zombiesAllCome = true;
        engine::Log::Info("僵尸全部出完");
    }
}

void ZombieCreate::OnZombiesDead(engine::Vec3 position) {
    // An event turned away here or below is not remembered; the reward then waits for the next
    // time the list empties.
    if (!zombiesAllCome || rewardDropped) return;
    // The last wave's zombies must all have appeared (their templates load a frame or so after
    // the request), and a lost battle drops nothing.
    if (ZombieManager::Instance().PendingCount() > 0) return;
    if (const GameMain* main = GameMain::Instance(); main != nullptr && main->isGameOver) return;
    // Set before the card is requested, because its template loads asynchronously and a second
    // event could arrive meanwhile.
    rewardDropped = true;
    MusicMgr::Instance().StopBKMusic();
    DropRewardCard(position);
}

void ZombieCreate::DropRewardCard(engine::Vec3 position) {
    MusicMgr::Instance().PlaySound("potato_mine.ogg", false, true);
    // Where the last zombie fell, kept inside the lawn: it may have died right of it.
    const engine::Vec3 p{std::clamp(position.x, StageMapUtils::GRID_LEFT + kRewardMarginX,
                                    StageMapUtils::GRID_RIGTH - kRewardMarginX),
                         std::clamp(position.y, StageMapUtils::GRID_BOTTOM + kRewardMarginY,
                                    StageMapUtils::GRID_TOP - kRewardMarginY),
                         position.z};
    // The glow appears at once, slightly below the card's place, while the card itself follows
    // when its template has loaded.
    if (engine::GameObject* effect = gameGetPlantEffectNode.Get()) {
        effect->SetPosition({p.x, p.y - 0.3f, p.z + 0.3f});
        effect->SetActive(true);
    }
    // The load and the tap both come later, when this component may be gone, so the callbacks hold
    // a Ref and check it instead of capturing this.
    const engine::Ref<ZombieCreate> self(this);
    ABResMgr::Instance().LoadResAsync<engine::ObjectTemplate>(
        "prefab/component", "MapPlantCard",
        [self, p](std::shared_ptr<engine::ObjectTemplate> cardTemplate) {
            ZombieCreate* spawner = self.Get();
            if (spawner == nullptr || cardTemplate == nullptr) return;
            engine::GameObject* card = cardTemplate->Instantiate(nullptr);
            if (card == nullptr) return;
            card->SetPosition(p);
            // WinStep finds the card through this reference and does nothing while it is empty.
            spawner->rewardCard = card;
            engine::tween::Scale(card, kRewardDropScale, kRewardDropSeconds);
            const auto stage = StageMapUtils::GetStageInfo();
            spawner->rewardPlantId = stage ? stage->getPlant : 0;
            MapPlantCard* mapCard = card->GetComponent<MapPlantCard>();
            if (mapCard == nullptr) {
                engine::Log::Error("奖励卡片模板 MapPlantCard 上没有 MapPlantCard 组件");
                return;
            }
            mapCard->InitInfo(spawner->rewardPlantId, false);
            mapCard->SetSpriteOder(kRewardSortingOrder);
            EventCenter::Instance().EventTrigger(E_EventType::E_DROP_CARD);
            mapCard->SetBtnClickCall([self](int) {
                if (ZombieCreate* s = self.Get()) s->WinStep();
            });
        },
        false);
}

void ZombieCreate::WinStep() {
    engine::GameObject* card = rewardCard.Get();
    if (card == nullptr) return;
    MusicMgr::Instance().PlaySound("winmusic.ogg", false, true);
    // A second tap restarts the flight from where the card is; the first flight is dropped so
    // the two never pull at the card together.
    rewardScaleTween.Kill();
    rewardMoveTween.Kill();
    rewardScaleTween = engine::tween::Scale(card, kRewardWinScale, kRewardFlySeconds);
    // The card flies to the world origin, and the new-plant panel opens only when the 2.5 second
    // flight completes.
    rewardMoveTween = engine::tween::Move(card, engine::Vec3{}, kRewardFlySeconds).OnComplete([] {
        UIMgr::Instance().ShowPanel<GetNewPlantPanel>(E_UILayer::Middle);
    });
    // Both events go out on the tap itself, without waiting for the flight, so their listeners run
    // before the panel is shown.
    EventCenter::Instance().EventTrigger(E_EventType::E_PLAYER_STAGE_PASS);
    EventCenter::Instance().EventTrigger(E_EventType::E_PLAYER_PLANT_GET, rewardPlantId);
}

}  // namespace game
