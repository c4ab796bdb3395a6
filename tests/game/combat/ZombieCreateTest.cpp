// The wave spawner: the line-up of a stage's zombie kinds, the opening, the waves on game-time
// timers, the music near the end, and the reward card: when it drops (every wave out, every
// zombie of the last one arrived and dead, the battle not lost), where, and what its tap records.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/PointerListener.h"
#include "game/audio/MusicMgr.h"
#include "game/battle/GameMain.h"
#include "game/battle/MapPlantCard.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/ZombieCreate.h"
#include "game/combat/ZombieManager.h"
#include "game/core/EventCenter.h"
#include "game/data/PlayerPlantManager.h"
#include "game/data/StageManager.h"
#include "game/data/StageMapUtils.h"
#include "tests/game/combat/CombatTest.h"

namespace combat_test {
namespace {

using game::E_EventType;
using game::EventCenter;
using game::ZombieCreate;

class ZombieCreateTest : public CombatTest {
protected:
    // A battle of `stage`: its controller with the zombies' parent, and the spawner with three
    // prompts and the reward glow. The spawner builds its line-up in its first frame.
    void Battle(int stage) {
        game::StageManager::Instance();
        EventCenter::Instance().EventTrigger(E_EventType::E_SELECT_STAGE, stage);
        for (E_EventType e : {E_EventType::E_GAME_BEGIN, E_EventType::E_DROP_CARD,
                              E_EventType::E_PLAYER_STAGE_PASS}) {
            EventCenter::Instance().AddEventListener(e,
                                                     game::Callback<>([this, e] { ++raised[e]; }));
        }
        zombieNode = World().CreateObject("Zombies");
        auto* mainObject = World().CreateObject("GameMain");
        main = mainObject->AddComponent<game::GameMain>();
        main->zombieNode = zombieNode;
        auto* spawnerObject = World().CreateObject("ZombieCreate");
        for (const char* name : {"Ready", "Set", "Plant"}) {
            engine::GameObject* prompt = World().CreateObject(name);
            prompt->SetActive(false);
            prompts.push_back(prompt);
        }
        glow = World().CreateObject("RewardGlow");
        glow->SetActive(false);
        spawner = spawnerObject->AddComponent<ZombieCreate>();
        for (engine::GameObject* p : prompts)
            spawner->gameBeginList.emplace_back(p);
        spawner->gameGetPlantEffectNode = glow;
        h.Step(3);  // the line-up's templates arrive
    }
    std::vector<game::BaseZombie*> Zombies(bool display) {
        std::vector<game::BaseZombie*> out;
        for (const auto& z : game::ZombieManager::Instance().Zombies()) {
            if (z && z->display == display && !z->isDead) out.push_back(z.Get());
        }
        return out;
    }
    void KillAll() {
        for (game::BaseZombie* z : Zombies(false))
            z->Dead(false, true);
    }
    // Ends the camera's pan back to the lawn: the opening starts.
    void StartOpening() {
        EventCenter::Instance().EventTrigger(E_EventType::E_GAME_BEGIN_CAMERA_MOVE_END);
    }
    std::string Music() {
        engine::AudioSource* player = game::MusicMgr::Instance().BKMusic();
        return player != nullptr && player->Clip() ? player->Clip()->Name() : "";
    }
    game::MapPlantCard* RewardCard() { return World().FindComponent<game::MapPlantCard>(); }
    static void Click(game::MapPlantCard* card) {
        engine::PointerEventData e;
        e.button = 0;
        card->OnPointerClick(e);
    }

    std::map<E_EventType, int> raised;
    engine::GameObject* zombieNode = nullptr;
    game::GameMain* main = nullptr;
    ZombieCreate* spawner = nullptr;
    std::vector<engine::GameObject*> prompts;
    engine::GameObject* glow = nullptr;
};

TEST_F(ZombieCreateTest, TheLineUpShowsEachKindOnceInSlotOrderAndAtMostFour) {
    Battle(3);  // kinds in order of appearance: 5, 1, 3, 6, 7 (7 has no place)
    const auto shown = Zombies(true);
    ASSERT_EQ(shown.size(), 4u);
    std::vector<engine::Vec3> places;
    for (game::BaseZombie* z : shown) {
        places.push_back(z->Object().Position());
        EXPECT_EQ(z->Object().Parent(), zombieNode);
    }
    for (size_t slot = 0; slot < 4; ++slot) {
        EXPECT_NE(std::find(places.begin(), places.end(), ZombieCreate::kDisplaySlots[slot]),
                  places.end())
            << "slot " << slot;
    }
    EXPECT_EQ(spawner->wavesCfg, (std::vector<std::string>{"301", "302", "301"}));
}

TEST_F(ZombieCreateTest, TheOpeningShowsThePromptsInTurnThenBeginsAndTheWavesFollowOnTime) {
    Battle(2);  // waves 201 (2 s, two zombies) and 202 (1 s, one zombie)
    ASSERT_EQ(Zombies(true).size(), 1u);
    StartOpening();
    EXPECT_TRUE(Zombies(true).empty()) << "the line-up leaves at once";
    EXPECT_EQ(SoundsPlayed("readysetplant.ogg"), 1);
    const double t0 = Now();
    for (size_t i = 0; i < 3; ++i) {
        StepTo(t0 + 0.35 + 0.7 * static_cast<double>(i));
        for (size_t j = 0; j < 3; ++j)
            EXPECT_EQ(prompts[j]->ActiveSelf(), i == j) << i << "," << j;
    }
    EXPECT_EQ(raised[E_EventType::E_GAME_BEGIN], 0);
    StepTo(t0 + 2.1 + 0.02);
    EXPECT_EQ(raised[E_EventType::E_GAME_BEGIN], 1);
    for (engine::GameObject* p : prompts)
        EXPECT_FALSE(p->ActiveSelf());
    h.Step(3);
    EXPECT_EQ(Music(), "meadow.mp3");

    // A second pan end (nothing raises one, but nothing must double either) changes nothing.
    StartOpening();
    const double begin = Now();
    StepTo(begin + 1.85);
    EXPECT_EQ(SoundsPlayed("awooga.ogg"), 0);
    StepTo(begin + 2.15);
    EXPECT_EQ(SoundsPlayed("awooga.ogg"), 1) << "the first wave's warning after its 2 s";
    EXPECT_EQ(SoundsPlayed("readysetplant.ogg"), 1);
    h.Step(3);
    // The first of two waves is the second-to-last: the music of the end starts with its warning.
    EXPECT_EQ(Music(), "meadowRush.mp3");
    StepTo(begin + 2.0 + 2.9);
    EXPECT_TRUE(Zombies(false).empty()) << "its zombies follow 3 s after the warning";
    StepTo(begin + 2.0 + 3.2);
    EXPECT_EQ(Zombies(false).size(), 2u);
    for (game::BaseZombie* z : Zombies(false)) {
        EXPECT_GT(z->Object().Position().x, 4.4f);  // from a row's entry point, walking
        EXPECT_FALSE(z->display);
    }
    // The second wave comes 1 s after the first wave's zombies.
    EXPECT_FALSE(spawner->zombiesAllCome);
    StepTo(begin + 2.0 + 3.0 + 1.0 + 3.2);
    EXPECT_EQ(Zombies(false).size(), 3u);
    EXPECT_TRUE(spawner->zombiesAllCome);
}

TEST_F(ZombieCreateTest, WavesRunOnGameTimeAtAnySpeed) {
    struct Case {
        float timeScale;
        double realSeconds;  // from the opening's end to the first wave's zombies, or a bound
        size_t zombies;
    };
    const Case cases[] = {{1.0f, 5.3, 2}, {2.0f, 2.7, 2}, {2.0f, 2.3, 0}, {0.0f, 30.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        game::SingletonRegistry::ResetAllForTests();
        World().DestroySceneObjects();
        prompts.clear();
        raised.clear();
        Battle(2);
        StartOpening();
        const double opened = Now();
        StepTo(opened + 2.15);
        World().SetTimeScale(c.timeScale);
        h.Advance(c.realSeconds);
        EXPECT_EQ(Zombies(false).size(), c.zombies);
        World().SetTimeScale(1.0f);
    }
}

TEST_F(ZombieCreateTest, TheRewardDropsOnceWhereTheLastZombieFellKeptOnTheLawn) {
    Battle(1);  // one wave of one zombie
    StartOpening();
    h.Advance(2.2 + 1.0 + 3.2);
    ASSERT_TRUE(spawner->zombiesAllCome);
    auto zombies = Zombies(false);
    ASSERT_EQ(zombies.size(), 1u);
    zombies[0]->Object().SetPosition({6.0f, 9.0f, 0.0f});  // fell off the lawn
    zombies[0]->Dead(false, true);
    EXPECT_EQ(SoundsPlayed("potato_mine.ogg"), 1);
    EXPECT_TRUE(glow->ActiveSelf());
    h.Step(3);  // the card's template arrives
    game::MapPlantCard* card = RewardCard();
    ASSERT_NE(card, nullptr);
    const engine::Vec3 at = card->Object().Position();
    EXPECT_TRUE(game::StageMapUtils::IsPointInMap(at)) << at.x << "," << at.y;
    EXPECT_FLOAT_EQ(glow->Position().y, at.y - 0.3f);
    EXPECT_EQ(card->plantId, 2);
    EXPECT_FALSE(card->IsCheckState());
    EXPECT_EQ(raised[E_EventType::E_DROP_CARD], 1);

    // Another emptying of the list drops nothing more.
    EventCenter::Instance().EventTrigger(E_EventType::E_MAP_ZOMBIES_DEAD, engine::Vec3{0, 0, 0});
    h.Step(3);
    EXPECT_EQ(raised[E_EventType::E_DROP_CARD], 1);
}

TEST_F(ZombieCreateTest, TheRewardWaitsForTheLastWavesZombiesAndNeverComesAfterADefeat) {
    Battle(2);
    StartOpening();
    const double begin = Now() + 2.1;
    StepTo(begin + 2.0 + 3.0 + 0.1);  // the first wave's two zombies are out
    KillAll();
    h.Step(3);
    EXPECT_EQ(raised[E_EventType::E_DROP_CARD], 0) << "a wave is still to come";
    // The last wave is asked for: every wave is out, but its zombie has not arrived yet.
    StepTo(begin + 2.0 + 3.0 + 1.0 + 3.0);
    while (!spawner->zombiesAllCome)
        h.Step();
    EXPECT_GT(game::ZombieManager::Instance().PendingCount(), 0);
    EventCenter::Instance().EventTrigger(E_EventType::E_MAP_ZOMBIES_DEAD, engine::Vec3{0, 0, 0});
    h.Step(3);
    EXPECT_EQ(raised[E_EventType::E_DROP_CARD], 0) << "not before the last zombie arrived";

    main->isGameOver = true;  // the battle is lost meanwhile
    KillAll();
    h.Step(3);
    EXPECT_EQ(raised[E_EventType::E_DROP_CARD], 0) << "no reward after a defeat";
    EXPECT_EQ(RewardCard(), nullptr);
}

TEST_F(ZombieCreateTest, ZombiesThatCannotComeDoNotHoldTheRewardBack) {
    engine::LogCapture log;
    Battle(5);  // wave 501: "1_y_99_4_1": a piece that is no id, an unknown id, a lost template
    StartOpening();
    h.Advance(2.2 + 0.5 + 3.3);
    ASSERT_TRUE(spawner->zombiesAllCome);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"y\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "未找到僵尸配置id:99"));
    EXPECT_EQ(Zombies(false).size(), 2u);
    EXPECT_EQ(game::ZombieManager::Instance().PendingCount(), 0);
    KillAll();
    h.Step(3);
    EXPECT_EQ(raised[E_EventType::E_DROP_CARD], 1);
}

TEST_F(ZombieCreateTest, AMissingWaveStopsTheStageAfterTheWavesBeforeIt) {
    engine::LogCapture log;
    Battle(4);  // "401_999_401"
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "未找到僵尸波数id:999"), 1) << "in the line-up";
    StartOpening();
    h.Advance(2.2 + 0.5 + 3.2);
    EXPECT_EQ(Zombies(false).size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "未找到僵尸波数id:999"), 2)
        << "when its turn came";
    h.Advance(5.0);
    EXPECT_EQ(Zombies(false).size(), 1u) << "no later wave comes";
    EXPECT_FALSE(spawner->zombiesAllCome);
}

TEST_F(ZombieCreateTest, TappingTheRewardRecordsThePassAndThePlantOnce) {
    Battle(1);
    StartOpening();
    h.Advance(2.2 + 1.0 + 3.2);
    KillAll();
    h.Step(3);
    game::MapPlantCard* card = RewardCard();
    ASSERT_NE(card, nullptr);
    int gets = 0;
    EventCenter::Instance().AddEventListener<int>(E_EventType::E_PLAYER_PLANT_GET,
                                                  game::Callback<int>([&](int id) {
                                                      EXPECT_EQ(id, 2);
                                                      ++gets;
                                                  }));
    const auto ownedBefore = game::PlayerPlantManager::Instance().PlayerPlants();
    Click(card);
    EXPECT_EQ(SoundsPlayed("winmusic.ogg"), 1);
    EXPECT_EQ(raised[E_EventType::E_PLAYER_STAGE_PASS], 1);
    EXPECT_EQ(gets, 1);
    EXPECT_EQ(game::StageMapUtils::GetPlayerStageId(), 1);
    h.Advance(1.0);
    Click(card);  // again, mid-flight: the step repeats, the records do not grow
    EXPECT_EQ(raised[E_EventType::E_PLAYER_STAGE_PASS], 2);
    EXPECT_EQ(game::StageMapUtils::GetPlayerStageId(), 1);
    auto owned = game::PlayerPlantManager::Instance().PlayerPlants();
    EXPECT_EQ(std::count(owned.begin(), owned.end(), 2), 1);
    EXPECT_GE(owned.size(), ownedBefore.size());
    // The card flies to the middle of the lawn, growing.
    h.Advance(2.6);
    EXPECT_NEAR(card->Object().Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(card->Object().Position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(card->Object().LocalScale().x, 3.0f, 1e-3f);
}

}  // namespace
}  // namespace combat_test
