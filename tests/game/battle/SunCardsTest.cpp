/*
 * Builds a small world for tests of the sun counter and cards, and gives them ways to drive it and
 * to listen to it. The constructor registers the types, resets the singletons and sets up a
 * camera, and a test adds the battle controller when it needs one. Pointer input is given in world
 * positions, turned into screen points by the current main camera and fed to the input before a
 * frame is stepped. Events are watched through Count, which has to be called before the events it
 * should hear; Raised and LastInt then read what it noted.
 */
#include "tests/game/battle/SunCardsTest.h"

#include <any>

#include "engine/app/EngineTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/Camera.h"
#include "game/audio/RegisterAudio.h"
#include "game/battle/GameMain.h"
#include "game/battle/RegisterBattle.h"
#include "game/battle/SunManager.h"
#include "game/combat/RegisterCombat.h"
#include "game/core/EventCenter.h"
#include "game/core/PoolObj.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/StageManager.h"
#include "game/resources/RegisterResources.h"
#include "game/ui/RegisterUI.h"

namespace suncards_test {

SunCardsTest::SunCardsTest() {
    engine::RegisterEngineTypes();
    game::PoolObj::Register();
    game::RegisterAudio();
    game::RegisterResources();
    game::RegisterBattle();
    game::RegisterCombat();
    game::RegisterUI();
    // Clears what an earlier test left in the singletons, before the two managers below are
    // created for this world.
    game::SingletonRegistry::ResetAllForTests();
    engine::GameObject* cam = World().CreateObject("Main Camera");
    cam->SetTag(engine::Camera::kMainCameraTag);
    cam->SetPosition({-0.5f, 0.0f, -10.0f});
    cam->AddComponent<engine::Camera>()->orthographicSize = 3.0f;
    engine::PointerRouter::Of(World());
    game::StageManager::Instance();  // as the stage entry does: then the counter
    game::SunManager::Instance();
}

// A destructor's body runs before the members and bases are destroyed, so the singletons are reset
// while the fixture is still whole.
SunCardsTest::~SunCardsTest() {
    game::SingletonRegistry::ResetAllForTests();
}

game::GameMain* SunCardsTest::AddBattleController() {
    engine::GameObject* root = World().CreateObject("GameMain");
    // Kept inactive until both nodes are assigned, so that the controller does not go live half
    // filled.
    root->SetActive(false);
    auto* main = root->AddComponent<game::GameMain>();
    main->sunNode = World().CreateObject("Suns");
    engine::GameObject* counter = World().CreateObject("SunNum");
    counter->SetPosition({-5.47f, 2.62f, 0.0f});
    main->sunNumNode = counter;
    root->SetActive(true);
    return main;
}

engine::Asset<engine::ObjectTemplate> SunCardsTest::Component(const std::string& name) {
    auto tpl =
        engine::Assets::Of(World()).LoadNow<engine::ObjectTemplate>("prefab/component", name);
    // This check does not stop the test: a missing template is reported by name and an empty
    // handle is returned.
    EXPECT_TRUE(tpl) << name;
    return engine::Asset<engine::ObjectTemplate>({}, tpl);
}

engine::Vec2 SunCardsTest::Screen(engine::Vec3 world) {
    // The main camera of the moment: a loaded scene brings its own.
    engine::Camera* main = engine::Camera::Main(World());
    return main != nullptr ? main->WorldToScreenPoint(world) : engine::Vec2{};
}

// The button stays down after the step, so a Release has to follow before the next press.
void SunCardsTest::Press(engine::Vec3 world) {
    engine::Input::Of(World()).FeedPointerButton(0, true, Screen(world));
    h.Step();
}

void SunCardsTest::Release(engine::Vec3 world) {
    engine::Input::Of(World()).FeedPointerButton(0, false, Screen(world));
    h.Step();
}

// All the taps are fed before the single step, so several points are pressed and released within
// one frame.
void SunCardsTest::Tap(std::initializer_list<engine::Vec3> points) {
    engine::Input& in = engine::Input::Of(World());
    for (engine::Vec3 world : points) {
        in.FeedPointerButton(0, true, Screen(world));
        in.FeedPointerButton(0, false, Screen(world));
    }
    h.Step();
}

void SunCardsTest::Count(game::E_EventType event) {
    // Shared by the map and the listener, so the listener's target stays valid even if the entry
    // is replaced. Counting the same event again starts from a new record.
    auto heard = std::make_shared<Heard>();
    heard_[event] = heard;
    auto note = [heard](const std::any& payload) {
        ++heard->count;
        // A payload that is not an int still counts, but leaves the last value as it was.
        if (const int* v = std::any_cast<int>(&payload)) heard->last = *v;
    };
    game::EventCenter& bus = game::EventCenter::Instance();
    if (event == game::E_EventType::E_SUN_FLY_END) {  // the counter hears it as a plain int
        bus.AddEventListener<int>(event, game::Callback<int>([note](int v) { note(v); }));
    } else if (event == game::E_EventType::E_TOP_CARD_MOVE_END ||
               event == game::E_EventType::E_GAME_BEGIN ||
               event == game::E_EventType::E_GAME_OVER ||
               event == game::E_EventType::E_DROP_CARD) {  // events without a payload
        bus.AddEventListener(event, game::Callback<>([note] { note(std::any()); }));
    } else {
        bus.AddEventListener<std::any>(event, game::Callback<std::any>(note));
    }
}

// An event that was never passed to Count gives 0, just like one that was never raised.
int SunCardsTest::Raised(game::E_EventType event) const {
    auto it = heard_.find(event);
    return it == heard_.end() ? 0 : it->second->count;
}

int SunCardsTest::LastInt(game::E_EventType event) const {
    auto it = heard_.find(event);
    return it == heard_.end() ? 0 : it->second->last;
}

int SunCardsTest::TotalSun() const {
    return game::SunManager::Instance().TotalSunNum();
}

void SunCardsTest::SetSun(int total) {
    // The counter has no setter: a collection of the difference gets it there, as in play.
    game::EventCenter::Instance().EventTrigger<int>(game::E_EventType::E_SUN_FLY_END,
                                                    total - TotalSun());
}

}  // namespace suncards_test
