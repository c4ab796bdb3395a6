// The launcher's panels: first run and naming, the title's labels and buttons, the stage list's
// entries for different progress and tables, and the stage entry tap with the sun counter.
#include <gtest/gtest.h>

#include "engine/app/Device.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichInputField.h"
#include "engine/ui/RichLabel.h"
#include "game/battle/SunManager.h"
#include "game/core/EventCenter.h"
#include "game/core/FailureTexts.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/DataFaults.h"
#include "game/data/PlantUtils.h"
#include "game/data/PlayerPrefsStore.h"
#include "game/data/PlayerUtils.h"
#include "game/data/SettingManager.h"
#include "game/data/StageManager.h"
#include "game/data/StageMapUtils.h"
#include "game/ui/BeginPanel.h"
#include "game/ui/RenamePanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/StageItem.h"
#include "game/ui/StagePanel.h"
#include "game/ui/TipsPanel.h"
#include "game/ui/UIMgr.h"
#include "tests/game/ui/UiTest.h"

namespace ui_test {
namespace {

using game::Callback;
using game::E_UILayer;
using game::UIMgr;

// Panels are reached through UIMgr and their buttons are driven by raising onClick, so these tests
// need no pointer position. The frames a change needs are run by hand with h.Step, which lets a
// test check what holds within a click and what only holds some frames later.
class PanelsTest : public UiTest {
protected:
    template <class T>
    T* Get() {
        // The result is whatever the callback has stored by the time GetPanel returns. Null means
        // no panel was handed over, which the tests read as the panel not being there.
        T* panel = nullptr;
        UIMgr::Instance().GetPanel<T>(Callback<T*>([&](T* p) { panel = p; }));
        return panel;
    }
    void Launch() {
        // ASSERT_TRUE leaves only this function, so after a failed load the calling test runs on.
        // That is why the tests check the panels they fetch for null before using them.
        ASSERT_TRUE(World().Scenes().LoadSceneNow("LaunchScene"));
        h.Step(4);
    }
    std::vector<std::string> PromptTexts() {
        // The texts come in the order of promptObjs, which the tests expect to be oldest first.
        // Without a TipsPanel the list is empty, so "no prompt was ever shown" and "no panel for
        // prompts" look the same to a test.
        std::vector<std::string> out;
        if (auto* tips = Get<game::TipsPanel>()) {
            for (const auto& card : tips->ViewData().promptObjs) {
                out.push_back(card->FindChild("_Content")
                                  ->GetComponentInChildren<engine::Label>(true)
                                  ->Text());
            }
        }
        return out;
    }
    static void Click(game::BasePanel& panel, const std::string& name) {
        // The handlers run inside this call, so their direct effects can be checked without a
        // step. The name has to belong to a button of the panel, as the control is used unchecked.
        panel.GetControl<engine::Button>(name)->onClick.Invoke();
    }
    std::vector<game::StageItem*> Entries() {
        std::vector<game::StageItem*> out;
        auto* panel = Get<game::StagePanel>();
        if (panel == nullptr) return out;
        // An entry marked for destruction can still be a child of the content, so it is left out
        // of the count. A missing panel gives an empty list, and a test's size check then covers
        // that case too.
        for (engine::GameObject* c : panel->content->Children()) {
            if (!c->IsDestroying()) out.push_back(c->GetComponent<game::StageItem>());
        }
        return out;
    }
    static std::string Rows(const std::vector<int>& ids) {
        // Rows keep the order of ids, so a case can put the stages out of order. The values follow
        // from the id: stage 3 is named 关3, starts with 30 sun and wins plant 6. The list test
        // derives the pictures it expects from that same id + 3.
        std::string rows;
        for (int id : ids) {
            rows += "    <StageInfo id=\"" + std::to_string(id) + "\" name=\"关" +
                    std::to_string(id) + "\" defaultSun=\"" + std::to_string(id * 10) +
                    "\" zombieWaves=\"101\" getPlant=\"" + std::to_string(id + 3) +
                    "\" bk=\"meadow.mp3\" bk2=\"meadowRush.mp3\"/>\n";
        }
        return rows;
    }
    static std::string IconName(int plantId) {
        // The id has to be in the plant table. The icon is looked up there and not written into
        // the tests, so they hold when a picture is renamed in the table.
        return game::PlantUtils::GetPlantInfoById(plantId)->icon;
    }
};

TEST_F(PanelsTest, FirstRunShowsTheNamingPanelOverTheTitleAndLaterRunsDoNot) {
    Launch();
    auto* title = Get<game::BeginPanel>();
    auto* rename = Get<game::RenamePanel>();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(rename, nullptr);
    // The layers are what puts the naming panel over the title: Middle is drawn above Bottom.
    EXPECT_EQ(title->Object().Parent(), UIMgr::Instance().GetLayerFather(E_UILayer::Bottom));
    EXPECT_EQ(rename->Object().Parent(), UIMgr::Instance().GetLayerFather(E_UILayer::Middle));
    EXPECT_EQ(title->GetControl<engine::RichLabel>("Version")->Text(),
              "V" + engine::Device::Version());
    EXPECT_EQ(title->GetControl<engine::RichLabel>("PlayerName")->Text(), "");

    // A name of spaces is a name; it is stored as typed and shown on the title at once.
    rename->GetControl<engine::RichInputField>("Input")->onEndEdit.Invoke("  ");
    // OK takes the name the panel was given through onEndEdit, so that event has to be raised
    // before the click.
    Click(*rename, "btnOK");
    h.Step(3);
    EXPECT_EQ(game::PlayerUtils::GetPlayerName(), "  ");
    EXPECT_EQ(Get<game::RenamePanel>(), nullptr);
    // This is the title fetched before the naming, so the name reaches a panel that is already
    // open.
    EXPECT_EQ(title->GetControl<engine::RichLabel>("PlayerName")->Text(), "  ");
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"创建成功！"});
}

TEST_F(PanelsTest, WithAStoredNameOnlyTheTitleIsShownWithTheName) {
    // The name has to be stored before the launch, because that is when it is decided whether the
    // naming panel opens.
    game::PlayerUtils::SetPlayerName("小明Lee");
    Launch();
    auto* title = Get<game::BeginPanel>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Get<game::RenamePanel>(), nullptr);
    // This asks for more than the null above: UIMgr must not even hold an entry for the panel.
    EXPECT_FALSE(UIMgr::Instance().HasEntry("RenamePanel"));
    EXPECT_EQ(title->GetControl<engine::RichLabel>("PlayerName")->Text(), "小明Lee");
}

TEST_F(PanelsTest, OkWithoutANameIsRefusedAndThePanelStays) {
    Launch();
    auto* rename = Get<game::RenamePanel>();
    ASSERT_NE(rename, nullptr);
    Click(*rename, "btnOK");  // no edit yet
    rename->GetControl<engine::RichInputField>("Input")->onEndEdit.Invoke("");
    Click(*rename, "btnOK");  // an edit that left the field empty
    h.Step(3);
    EXPECT_EQ(game::PlayerUtils::GetPlayerName(), "");
    // Comparing with the earlier pointer shows that the panel stayed open, not that it was closed
    // and a new one opened.
    EXPECT_EQ(Get<game::RenamePanel>(), rename);
    // Each refusal adds a prompt of its own, so the same text is expected twice.
    EXPECT_EQ(PromptTexts(), (std::vector<std::string>{"请输入名字！", "请输入名字！"}));
}

// The naming panel as a player at a keyboard meets it: the field takes typing at once, Return
// with nothing typed is refused as OK is (and the field has the focus again), Return after a
// name confirms it as OK does.
TEST_F(PanelsTest, ReturnConfirmsTheNameAsOkDoes) {
    Launch();
    auto* rename = Get<game::RenamePanel>();
    ASSERT_NE(rename, nullptr);
    auto* field = rename->GetControl<engine::RichInputField>("Input");
    ASSERT_TRUE(field->IsFocused());
    auto key = [&](engine::KeyCode k) {
        // Press and release are both fed before the one step, so a key tapped within a single
        // frame has to count.
        engine::Input::Of(World()).FeedKey(k, true);
        engine::Input::Of(World()).FeedKey(k, false);
        h.Step();
    };
    key(engine::KeyCode::Return);
    h.Step();
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"请输入名字！"});
    EXPECT_EQ(Get<game::RenamePanel>(), rename);
    EXPECT_TRUE(field->IsFocused());

    // The text goes in as typed input this time, not through onEndEdit, so the field's own path
    // from typing to Return is covered.
    engine::Input::Of(World()).FeedText("WWWWWWWWWWWW");
    h.Step();
    key(engine::KeyCode::Return);
    h.Step(3);
    EXPECT_EQ(game::PlayerUtils::GetPlayerName(), "WWWWWWWWWWWW");
    EXPECT_EQ(Get<game::RenamePanel>(), nullptr);
    EXPECT_EQ(PromptTexts(), (std::vector<std::string>{"请输入名字！", "创建成功！"}));
    // The longest name fits the title's name board.
    auto* name = Get<game::BeginPanel>()->GetControl<engine::RichLabel>("PlayerName");
    EXPECT_EQ(name->Text(), "WWWWWWWWWWWW");
    EXPECT_FALSE(name->IsCut());
    // The width of the first laid-out line is held against the label's rectangle. The text is not
    // empty, so there is a first line to measure.
    EXPECT_LE(name->Layout().front().width, engine::RectTransform::Of(name->Object())->Size().x);
}

TEST_F(PanelsTest, TitleButtonsOpenTheStageListAndTheSettingsOverTheTitle) {
    // With a name stored the naming panel stays away, and the prompts read below can only come
    // from the buttons.
    game::PlayerUtils::SetPlayerName("p");
    Launch();
    auto* title = Get<game::BeginPanel>();
    ASSERT_NE(title, nullptr);
    Click(*title, "btnSetting");
    h.Step(3);
    auto* settings = Get<game::SettingPanel>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->Object().Parent(), UIMgr::Instance().GetLayerFather(E_UILayer::Top));
    Click(*settings, "btnClose");
    // No frame is run between the click and this check: closing has to take effect within the
    // click.
    EXPECT_FALSE(game::SettingPanel::IsShown());
    Click(*title, "btnBegin");
    h.Step(3);
    // Both buttons have to open their panel without answering with a prompt.
    EXPECT_TRUE(PromptTexts().empty());
    auto* stages = Get<game::StagePanel>();
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->Object().Parent(), UIMgr::Instance().GetLayerFather(E_UILayer::Middle));
    EXPECT_TRUE(title->Object().ActiveSelf());  // the title stays under the list

    // Back and start again: the same list instance, entries built once.
    const size_t entries = Entries().size();
    Click(*stages, "btnBack");
    EXPECT_FALSE(stages->Object().ActiveSelf());
    EXPECT_TRUE(title->Object().ActiveSelf());
    Click(*title, "btnBegin");
    h.Step(2);
    // The same pointer shows that going back only hid the list. The equal entry count then shows
    // that reopening it did not append the stages a second time.
    EXPECT_EQ(Get<game::StagePanel>(), stages);
    EXPECT_TRUE(stages->Object().ActiveSelf());
    EXPECT_EQ(Entries().size(), entries);
}

TEST_F(PanelsTest, TheStageListHoldsThePassedStagesAndTheNextOne) {
    struct Case {
        const char* what;
        std::vector<int> table;
        int passed;
        bool unlockAll;
        std::vector<int> listed;
        // Damaged progress written to the real store in place of `passed`.
        void (*damage)(engine::SettingsStore&) = nullptr;
    };
    // The list follows the table's order and ends at the first stage beyond the next one. In the
    // out of order case with 2 passed, stage 5 ends it, so stage 3 behind it is not listed. A
    // stored -1 or a text counts as nothing passed. The greatest int lists the whole table,
    // although the next stage's number, one more, would not fit an int.
    const std::vector<Case> cases = {
        {"nothing passed", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, false, {1}},
        {"passed 2 of 10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2, false, {1, 2, 3}},
        {"all unlocked", {1, 2, 3, 4, 5}, 0, true, {1, 2, 3, 4, 5}},
        {"out of order", {1, 2, 5, 3, 4}, 2, false, {1, 2}},
        {"damaged: -1",
         {1, 2, 3},
         0,
         false,
         {1},
         [](engine::SettingsStore& s) { s.SetInt("PlayerStageId_1", -1); }},
        {"damaged: the text 2",
         {1, 2, 3},
         0,
         false,
         {1},
         [](engine::SettingsStore& s) { s.SetString("PlayerStageId_1", "2"); }},
        {"damaged: huge",
         {1, 2, 3},
         0,
         false,
         {1, 2, 3},
         [](engine::SettingsStore& s) { s.SetInt("PlayerStageId_1", 2147483647); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Singletons outlive a case, so they are dropped before the new table is written; the next
        // use then reads that table.
        game::SingletonRegistry::ResetAllForTests();
        WriteStages(Rows(c.table));
        game::StageMapUtils::SetPlayerStageId(c.passed);
        // The damage goes in after SetPlayerStageId, which would otherwise overwrite it.
        if (c.damage) c.damage(game::PlayerPrefsStore::Of(World()));
        // This is set in every case, also to false, so no case depends on the one before.
        game::SettingManager::Instance().unlockAllStage = c.unlockAll;
        UIMgr::Instance().ShowPanel<game::StagePanel>(E_UILayer::Middle);
        h.Step(4);  // the panel, then the icons
        const auto entries = Entries();
        // The loop indexes both lists with one counter, so a difference in size has to end the
        // test here.
        ASSERT_EQ(entries.size(), c.listed.size());
        // The progress is taken as the game reads it, not from c.passed, which is 0 in the damaged
        // cases whatever was stored.
        const int passed = game::StageMapUtils::GetPlayerStageId();
        for (size_t i = 0; i < entries.size(); ++i) {
            const int id = c.listed[i];
            EXPECT_EQ(entries[i]->StageId(), id);
            EXPECT_EQ(entries[i]->nameTxt->Text(), "关" + std::to_string(id));
            // Passed stages carry the mark and the next one does not: with 2 passed it shows on
            // stages 1 and 2 but not on 3.
            EXPECT_EQ(entries[i]->get->ActiveSelf(), passed >= id) << id;
            // Plant 1 for the first stage, else the plant won in the stage before.
            const int plant = id < 2 ? 1 : id - 1 + 3;
            // Stage 3 has to show plant 5, the reward of stage 2 (2 + 3). The icon's name only
            // needs to occur within the sprite's name.
            EXPECT_NE(entries[i]->image->sprite.Name().find(IconName(plant)), std::string::npos)
                << id << ": " << entries[i]->image->sprite.Name();
        }
        UIMgr::Instance().HidePanel<game::StagePanel>(true);
        h.Step();
    }
}

// A stage whose reward plant is not in the plant table leaves the game usable: the entry after
// it is listed without its picture, the fault is logged once however often it is met, and the
// player is told with a prompt.
TEST_F(PanelsTest, ADanglingPlantIdIsLoggedOnceAndThePlayerIsPrompted) {
    WriteStages(R"(    <StageInfo id="1" name="一" zombieWaves="101" getPlant="99"/>
    <StageInfo id="2" name="二" zombieWaves="101" getPlant="4"/>
)");
    // Progress 1 brings stage 2 into the list, and its picture is plant 99, the reward of stage 1.
    game::StageMapUtils::SetPlayerStageId(1);
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    for (int show = 0; show < 2; ++show) {
        UIMgr::Instance().ShowPanel<game::StagePanel>(E_UILayer::Middle);
        h.Step(4);
        EXPECT_EQ(Entries().size(), 2u);
        UIMgr::Instance().HidePanel<game::StagePanel>(true);  // built afresh at the next show
        h.Step();
    }
    engine::Log::SetConsoleEnabled(true);
    // The total of one and the match on the text belong together: the fault is logged once, and
    // nothing else is logged as an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[Force Log] 未找到植物配置数据-id99"), 1);
    // One prompt is expected although the list was built twice.
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{game::DataFaults::kPrompt});
    EXPECT_FALSE(World().Failed());
    RestoreStages();
}

// A table the game cannot be played without ends the run with one line for the fault.
TEST_F(PanelsTest, AStageListWithNothingToListEndsTheRun) {
    const struct {
        const char* what;
        std::string rows;
        const char* fault;
    } cases[] = {
        {"no stage", "", "配置表 StageData.xml 中没有关卡"},
        {"a stage id twice",
         R"(<StageInfo id="1" zombieWaves="101"/><StageInfo id="1" zombieWaves="101"/>)",
         "配置表 StageData.xml 中 id 1 重复"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game::SingletonRegistry::ResetAllForTests();
        testing_support::Harness fresh;  // a world of its own: a failed run stays failed
        // The fresh world reads the same data folder that WriteStages writes to, so it meets the
        // faulty table.
        fresh.World().SetDataDir(DataDir());
        WriteStages(c.rows);
        engine::LogCapture log;
        engine::Log::SetConsoleEnabled(false);
        UIMgr::Instance().ShowPanel<game::StagePanel>(E_UILayer::Middle);
        fresh.Step(4);
        engine::Log::SetConsoleEnabled(true);
        EXPECT_TRUE(fresh.World().Failed());
        // The player gets the general message about damaged tables, while the log line names the
        // exact fault.
        EXPECT_EQ(fresh.World().FailureMessage(), game::FailureTexts::kDamagedTables);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.fault), 1);
        // The singletons used with the fresh world are dropped before that world is destroyed at
        // the end of the loop body.
        game::SingletonRegistry::ResetAllForTests();
    }
    RestoreStages();
}

TEST_F(PanelsTest, AStageTapSetsTheStageAndItsSunThenOpensTheBattleWithoutTheLauncherPanels) {
    game::PlayerUtils::SetPlayerName("p");
    // One passed stage makes two entries, and the second, at index 1, is stage 2.
    game::StageMapUtils::SetPlayerStageId(1);
    Launch();
    Click(*Get<game::BeginPanel>(), "btnBegin");
    h.Step(4);
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    entries[1]->btn->onClick.Invoke();
    const auto stage2 = game::StageMapUtils::GetStageInfoById(2);
    EXPECT_EQ(game::StageManager::Instance().StageId(), 2);
    EXPECT_EQ(game::SunManager::Instance().TotalSunNum(), stage2->defaultSun);
    // Both entries are gone as soon as the tap returns, while the new scene is only expected after
    // the steps below.
    EXPECT_FALSE(UIMgr::Instance().HasEntry("BeginPanel"));
    EXPECT_FALSE(UIMgr::Instance().HasEntry("StagePanel"));
    h.Step(2);
    EXPECT_EQ(World().Scenes().ActiveSceneName(), "GameScene");
    // An entry could be dropped while its object stays on screen, so the layers are searched as
    // well.
    EXPECT_TRUE(
        ChildrenNamed(UIMgr::Instance().GetLayerFather(E_UILayer::Bottom), "BeginPanel").empty());
    EXPECT_TRUE(
        ChildrenNamed(UIMgr::Instance().GetLayerFather(E_UILayer::Middle), "StagePanel").empty());
}

TEST_F(PanelsTest, TheSunCounterFollowsStageChoiceCollectionsAndPayments) {
    // The result is not used: the call makes sure the manager exists before the events are raised.
    game::StageManager::Instance();
    game::SunManager& sun = game::SunManager::Instance();
    EXPECT_EQ(sun.TotalSunNum(), 0);
    std::vector<int> olds;
    game::EventCenter::Instance().AddEventListener<int>(
        game::E_EventType::E_SUN_NUM_UPDATE, Callback<int>([&](int old) { olds.push_back(old); }));
    auto& events = game::EventCenter::Instance();
    events.EventTrigger(game::E_EventType::E_SELECT_STAGE, 1);
    const int start = game::StageMapUtils::GetStageInfoById(1)->defaultSun;
    EXPECT_EQ(sun.TotalSunNum(), start);
    events.EventTrigger(game::E_EventType::E_SUN_FLY_END, 25);
    const int cost = game::PlantUtils::GetPlantInfoById(1)->costSun;
    events.EventTrigger(game::E_EventType::E_PUT_PLANT_MAP, 1);
    EXPECT_EQ(sun.TotalSunNum(), start + 25 - cost);
    // The listener is handed the total before the change. Three events were raised but two values
    // came: choosing the stage reports nothing, the collection reports start and the payment start
    // + 25.
    EXPECT_EQ(olds, (std::vector<int>{start, start + 25}));
    EXPECT_TRUE(sun.CheckSunEnough(sun.TotalSunNum()));  // exactly enough is enough
    EXPECT_FALSE(sun.CheckSunEnough(sun.TotalSunNum() + 1));
    {
        engine::LogCapture cap;  // an unknown plant is logged and costs nothing
        events.EventTrigger(game::E_EventType::E_PUT_PLANT_MAP, 9999);
        EXPECT_EQ(sun.TotalSunNum(), start + 25 - cost);
    }
    events.EventTrigger(game::E_EventType::E_SELECT_STAGE, 1);  // a replay starts afresh
    // The total is set to the stage's sun, not added to what was left.
    EXPECT_EQ(sun.TotalSunNum(), start);
}

}  // namespace
}  // namespace ui_test
