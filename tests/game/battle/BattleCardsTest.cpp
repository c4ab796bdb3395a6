// The battle cards: cooldown, then the sun decides whether a card can be picked; the cooldown
// overlay and the not-enough-sun sheet; clicks and presses only on pickable cards, releases
// always; payments turning other cards to Sun and restarting only the put plant's cooldown; the
// grey tint; the reward card; a plant without a table row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/battle/GameDef.h"
#include "game/battle/MapPlantCard.h"
#include "game/core/EventCenter.h"
#include "game/data/PlantUtils.h"
#include "tests/game/battle/SunCardsTest.h"

namespace {

using engine::Vec3;
using game::E_EventType;
using game::EMapCrdState;
using game::MapPlantCard;

// Adds card helpers to the shared sun fixture. The cards react to events on a global bus, so a
// test that makes cards in a loop destroys each before the next case.
class BattleCardsTest : public suncards_test::SunCardsTest {
protected:
    // Makes a card from its template, places it and gives it its plant. Passing false for
    // checkState gives the reward card, which has no cooldown and no sun check.
    MapPlantCard* MakeCard(int id, Vec3 at = {}, bool checkState = true) {
        engine::GameObject* copy = Component("MapPlantCard")->Instantiate(nullptr);
        copy->SetPosition(at);
        auto* card = copy->GetComponent<MapPlantCard>();
        card->InitInfo(id, checkState);
        return card;
    }
    static bool CdShown(const MapPlantCard* c) {
        return c->cdSpriteRenderer->Object().ActiveSelf();
    }
    static bool SunMaskShown(const MapPlantCard* c) {
        return c->sunNotEnoughMask->Object().ActiveSelf();
    }
    // 1 means the shade covers the whole card; the value falls towards 0 as the cooldown runs.
    static float Progress(const MapPlantCard* c) {
        return c->CdMaterial()->GetFloat(engine::Material::kProgress);
    }
    // Announces a planted plant on the event bus. The sun counter answers by paying, and that
    // plant's card by restarting its cooldown.
    static void Put(int plantId) {
        game::EventCenter::Instance().EventTrigger(E_EventType::E_PUT_PLANT_MAP, plantId);
    }
};

TEST_F(BattleCardsTest, NoCardCanBePickedBeforeItsCooldownEndsThenTheSunDecides) {
    const auto daisy = game::PlantUtils::GetPlantInfoById(2);
    ASSERT_TRUE(daisy);
    ASSERT_EQ(daisy->cd, 5) << "the frame counts below assume the daisy's 5 s";
    struct Case {
        const char* name;
        int sun;
        EMapCrdState after;
    };
    // The two cases sit on either side of the limit: a sun total equal to the cost is enough, one
    // less is not.
    const Case cases[] = {{"exactly enough", daisy->costSun, EMapCrdState::CanPlant},
                          {"one short", daisy->costSun - 1, EMapCrdState::Sun}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSun(c.sun);
        MapPlantCard* card = MakeCard(2);
        EXPECT_EQ(card->costSun, daisy->costSun);
        EXPECT_EQ(card->costSunTxt->text, std::to_string(daisy->costSun));
        // Holds in both cases: even with enough sun, a new card starts in its cooldown.
        EXPECT_EQ(card->State(), EMapCrdState::Cd);
        EXPECT_FALSE(card->CheckCanPut());
        EXPECT_TRUE(CdShown(card));
        EXPECT_FLOAT_EQ(Progress(card), 1.0f) << "the shade covers the whole card at first";
        EXPECT_EQ(card->cdTxt->text, "5");
        EXPECT_EQ(SunMaskShown(card), c.sun < daisy->costSun) << "shown during the cooldown too";

        // 160 steps are 2.5 s, so one step is 1/64 s. The 2.5 s left are shown as "3".
        h.Step(160);  // half the cooldown
        EXPECT_NEAR(Progress(card), 0.5f, 1e-4f);
        EXPECT_EQ(card->cdTxt->text, "3") << "whole seconds left, rounded up";
        // One scale factor serves both sides, because the icon is scaled evenly.
        const engine::Vec2 icon =
            card->sprite->sprite.WorldSize() * card->sprite->Object().LocalScale().x;
        EXPECT_TRUE(card->sprite->sprite) << "the icon arrived";
        EXPECT_LE(icon.x, card->iconSize.x + 1e-4f);
        EXPECT_LE(icon.y, card->iconSize.y + 1e-4f);
        // At least one side has to touch its limit; without this check an icon that is far too
        // small would pass.
        EXPECT_TRUE(icon.x > card->iconSize.x - 1e-3f || icon.y > card->iconSize.y - 1e-3f)
            << "fitted to the card, whatever the art's own size";

        // 160 + 159 = 319 steps, one short of the 320 that make up 5 s.
        h.Step(159);
        EXPECT_EQ(card->State(), EMapCrdState::Cd) << "one frame before the end";
        h.Step();
        EXPECT_EQ(card->State(), c.after);
        EXPECT_FALSE(CdShown(card));
        if (c.after == EMapCrdState::Sun) {
            SetSun(daisy->costSun);  // the first change that makes it affordable
            EXPECT_EQ(card->State(), EMapCrdState::CanPlant);
            EXPECT_FALSE(SunMaskShown(card));
        }
        // Removes the card so that it does not react to the next case's sun changes.
        World().DestroyImmediate(&card->Object());
    }
}

TEST_F(BattleCardsTest, ACooldownOfZeroEndsAtItsFirstStep) {
    for (int sun : {0, 1000}) {
        SetSun(sun);
        MapPlantCard* card = MakeCard(2);
        // A new card does not react to events until it has had a step, so without this one the Put
        // below would go unheard.
        h.Step();  // listening from now on
        // Set after InitInfo, which takes the cooldown from the table, and before Put, which
        // restarts it with the new value.
        card->cd = 0;
        Put(2);
        // No frame passes after Put, so a zero cooldown has to settle within the event itself.
        // With 1000 sun the card is still affordable after the payment.
        EXPECT_EQ(card->State(), sun == 0 ? EMapCrdState::Sun : EMapCrdState::CanPlant) << sun;
        EXPECT_FALSE(CdShown(card));
        World().DestroyImmediate(&card->Object());
    }
}

TEST_F(BattleCardsTest, OnlyAPickableCardPassesClicksAndPressesButReleasesAlwaysPass) {
    struct Case {
        const char* name;
        int cd, sun;
        bool passes;
    };
    // Each case is named after the state it produces: a long cooldown, no cooldown without sun,
    // and no cooldown with plenty.
    const Case cases[] = {
        {"Cd", 30, 1000, false}, {"Sun", 0, 0, false}, {"CanPlant", 0, 1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSun(c.sun);
        MapPlantCard* card = MakeCard(2, {-3.0f, 2.0f, 0.0f});
        // Must come before StartUpdateCd, so that the restarted cooldown uses the case's length
        // and not the table's.
        card->cd = c.cd;
        card->StartUpdateCd(2);
        std::vector<std::string> calls;
        card->SetBtnClickCall([&](int id) { calls.push_back("click " + std::to_string(id)); });
        card->SetBtnPointCall([&](int id) { calls.push_back("down " + std::to_string(id)); },
                              [&](int id) { calls.push_back("up " + std::to_string(id)); });
        // Press and release fall on different points of the same card, which still counts as a
        // click.
        Press({-3.1f, 2.2f, 0.0f});
        Release({-2.9f, 1.8f, 0.0f});
        Press({-3.0f, 2.0f, 0.0f});
        Release({1.0f, -1.0f, 0.0f});  // a drag that ends on the lawn
        // On a pickable card the release is reported before the click. The second press ends away
        // from the card, so it gives a release but no click. On the other cards both releases come
        // through and nothing else.
        const std::vector<std::string> expected =
            c.passes ? std::vector<std::string>{"down 2", "up 2", "click 2", "down 2", "up 2"}
                     : std::vector<std::string>{"up 2", "up 2"};
        EXPECT_EQ(calls, expected);
        World().DestroyImmediate(&card->Object());
    }
}

TEST_F(BattleCardsTest, PayingTurnsOtherCardsToSunAndRestartsOnlyThePutPlantsCooldown) {
    const int shooterCost = game::PlantUtils::GetPlantInfoById(1)->costSun;  // 100
    const int daisyCost = game::PlantUtils::GetPlantInfoById(2)->costSun;    // 50
    const int gourdCost = game::PlantUtils::GetPlantInfoById(3)->costSun;    // 50
    // With equal costs, paying for the daisy is sure to take away the sun the gourd would need.
    ASSERT_EQ(daisyCost, gourdCost);
    MapPlantCard* shooter = MakeCard(1, {-4.0f, 2.5f, 0.0f});
    MapPlantCard* daisy = MakeCard(2, {-3.5f, 2.5f, 0.0f});
    MapPlantCard* gourd = MakeCard(3, {-3.0f, 2.5f, 0.0f});
    // The cards' own table cooldowns run out here, so the state after each later event comes from
    // sun and payments alone.
    h.Advance(21.0);  // past every cooldown
    // 100 + 50 = 150: planting the shooter leaves 50, exactly the price of either other card, and
    // planting the daisy then leaves 0.
    SetSun(shooterCost + daisyCost);
    for (MapPlantCard* c : {shooter, daisy, gourd})
        ASSERT_EQ(c->State(), EMapCrdState::CanPlant);

    Put(1);  // the counter pays, every card hears the new total, the shooter cools down
    EXPECT_EQ(TotalSun(), daisyCost);
    EXPECT_EQ(shooter->State(), EMapCrdState::Cd);
    EXPECT_TRUE(CdShown(shooter));
    EXPECT_EQ(daisy->State(), EMapCrdState::CanPlant) << "exactly enough is enough";
    EXPECT_EQ(gourd->State(), EMapCrdState::CanPlant);

    Put(2);
    EXPECT_EQ(TotalSun(), 0);
    EXPECT_EQ(daisy->State(), EMapCrdState::Cd);
    EXPECT_EQ(gourd->State(), EMapCrdState::Sun) << "turned by the payment, not cooling down";
    EXPECT_FALSE(CdShown(gourd));
    EXPECT_TRUE(SunMaskShown(gourd));
    // The sun sheet does not depend on the cooldown: the daisy is cooling down and shows it as
    // well.
    EXPECT_TRUE(SunMaskShown(daisy));
}

TEST_F(BattleCardsTest, ACardIsGreyWhileItsPlantIsHeldAndCanStillBePicked) {
    SetSun(1000);
    MapPlantCard* daisy = MakeCard(2);
    MapPlantCard* gourd = MakeCard(3);
    // With a zero cooldown, the step and the Put below bring the daisy to CanPlant without waiting
    // out its table time.
    daisy->cd = 0;
    h.Step();
    Put(2);  // an ended cooldown: pickable
    auto& bus = game::EventCenter::Instance();
    const engine::Color gray = game::GameDef::grayColor;
    // Either event greys the card, once by selecting and once by pressing. The cancel at the end
    // of each pass restores white, so the second pass starts clean.
    for (E_EventType select : {E_EventType::E_SELECT_CARD, E_EventType::E_ON_POINT_DOWN_CARD}) {
        bus.EventTrigger(select, 2);
        EXPECT_EQ(daisy->sprite->color, gray);
        EXPECT_EQ(daisy->bgSprite->color, gray);
        EXPECT_EQ(gourd->bgSprite->color, engine::Color::White()) << "only that plant's card";
        // The tint is for show only and leaves the card's state alone.
        EXPECT_EQ(daisy->State(), EMapCrdState::CanPlant);
        bus.EventTrigger(E_EventType::E_CANCEL_SELECT_CARD, 2);
        EXPECT_EQ(daisy->sprite->color, engine::Color::White());
        EXPECT_EQ(daisy->bgSprite->color, engine::Color::White());
    }
}

TEST_F(BattleCardsTest, TheRewardCardShowsNoOverlaysIgnoresTheBarsEventsAndPassesEveryClick) {
    SetSun(0);
    MapPlantCard* reward = MakeCard(4, {0.0f, 0.0f, 0.0f}, false);
    // The given order goes to the background, while icon and text sit one above it.
    reward->SetSpriteOder(1000);
    EXPECT_EQ(reward->bgSprite->sortingOrder, 1000);
    EXPECT_EQ(reward->sprite->sortingOrder, 1001);
    EXPECT_EQ(reward->txtSortingGroup->sortingOrder, 1001);
    EXPECT_GT(reward->cdSpriteRenderer->sortingOrder, 1001) << "the overlays stay on top";
    EXPECT_GT(reward->sunNotEnoughMask->sortingOrder, 1001);
    // Gives the card the step after which an ordinary card would react, so that ignoring the
    // events below means something.
    h.Step();

    auto& bus = game::EventCenter::Instance();
    // The events carry the card's own plant id, so they cannot have been ignored for naming
    // another plant.
    bus.EventTrigger(E_EventType::E_SELECT_CARD, 4);
    Put(4);
    SetSun(10);
    EXPECT_FALSE(CdShown(reward));
    EXPECT_FALSE(SunMaskShown(reward));
    EXPECT_EQ(reward->bgSprite->color, engine::Color::White());
    // Pickable although the sun total is far below what the other tests pay for a plant.
    EXPECT_TRUE(reward->CheckCanPut());
    int clicks = 0;
    // The comparison adds 1 only when the callback receives the card's own id, so the total also
    // checks the argument.
    reward->SetBtnClickCall([&](int id) { clicks += id == 4; });
    Tap({0.0f, 0.0f, 0.0f});
    Tap({0.1f, -0.2f, 0.0f});
    EXPECT_EQ(clicks, 2);
}

TEST_F(BattleCardsTest, ACardForAPlantWithoutARowCanNeverBePicked) {
    // With plenty of sun, a lack of it cannot be what keeps the card from being picked.
    SetSun(1000);
    // Declared before the card is made, so that an error logged during InitInfo is counted.
    engine::LogCapture log;
    MapPlantCard* card = MakeCard(999);
    h.Advance(1.0);
    // Exactly one error after a full second of steps: the missing row is reported once and not
    // again in each frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "999"), 1);
    // Without a row there is no cooldown to finish, so the card stays in its starting state.
    EXPECT_EQ(card->State(), EMapCrdState::Cd);
    EXPECT_FALSE(card->CheckCanPut());
    EXPECT_EQ(card->costSun, 0);
}

}  // namespace
