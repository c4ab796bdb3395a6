/*
 * Builds the world that the battle tests run in and gives them pointer input and read-outs. The
 * first case makes a temporary copy of the data folder, adds plant templates, table rows and a
 * scene to it, and later cases in the same process reuse it. The constructor registers the
 * component types, points the world at that copy and clears the probe log and the singletons. The
 * pointer helpers turn world points into window points and feed them as input, which takes effect
 * when the harness steps. Sound, music and object helpers read the state at the moment of the
 * call, while recorded events gather in vectors that the fixture owns.
 */
#include "tests/game/battle/BattleTest.h"

#include <any>
#include <filesystem>
#include <memory>

#include "engine/app/EngineTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/MusicMgr.h"
#include "game/audio/RegisterAudio.h"
#include "game/battle/RegisterBattle.h"
#include "game/combat/RegisterCombat.h"
#include "game/core/EventCenter.h"
#include "game/core/PoolObj.h"
#include "game/core/SingletonRegistry.h"
#include "game/resources/RegisterResources.h"
#include "game/ui/RegisterUI.h"
#include "tests/common/TempDir.h"
#include "tests/common/TextFile.h"

namespace battle_test {
namespace {

// The probes sit on either side of BasePlant, so their log entries can show whether the collider
// was already on when each one was told of the put. Moving a probe to the other side changes what
// its label stands for.
constexpr const char* kSproutTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<template>
  <object name="TestSproutPlant" tag="Plant">
    <component type="PutProbe" label="before"/>
    <component type="SpriteRenderer" sortingOrder="5"/>
    <component type="BoxCollider2D" offset="0 0.4" size="0.6 0.8"/>
    <component type="BasePlant" putEffect="TestPutEffect"/>
    <component type="PutProbe" label="after"/>
    <object name="HpLabel" position="0 0.55 0">
      <component type="HpObj"/>
      <component type="TextMesh" size="0.2"/>
    </object>
  </object>
</template>
)";

// Leaves out the putEffect attribute that the sprout has, so it covers a plant put without an
// effect.
constexpr const char* kReedTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<template>
  <object name="TestReedPlant" tag="Plant">
    <component type="SpriteRenderer" sortingOrder="2"/>
    <component type="BoxCollider2D" offset="0 0.4" size="0.6 0.8"/>
    <component type="BasePlant"/>
    <object name="HpLabel" position="0 0.55 0">
      <component type="HpObj"/>
      <component type="TextMesh" size="0.2"/>
    </object>
  </object>
</template>
)";

constexpr const char* kPutEffectTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<template>
  <object name="TestPutEffect"><component type="SpriteRenderer" sortingOrder="500"/></object>
</template>
)";

// The ids must stay equal to kSprout, kReed and kNoTemplate in the header. Row 903 names a prefab
// that none of the templates here supplies. The text ends in a newline, so the closing tag it is
// inserted before keeps its own line.
constexpr const char* kPlantRows =
    R"(    <PlantInfo id="901" name="测芽" hp="50" costSun="25" cd="0" icon="SunDaisyIcon" prefab="TestSproutPlant" />
    <PlantInfo id="902" name="测苇" hp="80" costSun="50" cd="0" icon="SunDaisyIcon" prefab="TestReedPlant" />
    <PlantInfo id="903" name="无模" hp="10" costSun="10" cd="0" icon="SunDaisyIcon" prefab="NoSuchPlant" />
)";

// The battle controller's scene in small: the camera at the lawn, the parents, the banner, the
// highlights and the shovel in its slot above the lawn.
constexpr const char* kBattleScene = R"(<?xml version="1.0" encoding="utf-8"?>
<scene>
  <object name="Main Camera" tag="MainCamera" position="-0.5 0 -10">
    <component type="Camera" orthographicSize="3"/>
  </object>
  <object name="GameMain">
    <component type="GameMain" zombieNode="@zombies" bulletNode="@bullets" plantNode="@plants"
               sunNode="@suns" sunNumNode="@sunNum" gameOverNode="@banner"
               rowSelectEffect="@rowFx" colSelectEffect="@colFx"/>
  </object>
  <object name="Zombies" id="zombies"/>
  <object name="Bullets" id="bullets"/>
  <object name="Plants" id="plants" position="0.25 0 0"/>
  <object name="Suns" id="suns"/>
  <object name="SunNum" id="sunNum" position="-5 2.6 0"/>
  <object name="Banner" id="banner" active="false"><component type="SpriteRenderer"/></object>
  <object name="RowSelect" id="rowFx" position="-0.9 0 0"><component type="SpriteRenderer"/></object>
  <object name="ColSelect" id="colFx" position="0 -0.2 0"><component type="SpriteRenderer"/></object>
  <object name="Shovel" position="0.3 2.62 0" scale="0.55 0.55 0.55">
    <component type="SpriteRenderer"/>
    <component type="BoxCollider2D" size="0.8 0.8"/>
    <component type="ShovelControl"/>
  </object>
</scene>
)";

// Inserts before the first occurrence of the marker, so with a closing tag the text becomes the
// last content of that element. A missing marker fails the test and leaves the file as it was, but
// ASSERT returns only from this function and the caller carries on.
void InsertBefore(const std::filesystem::path& file, const std::string& marker,
                  const std::string& text) {
    std::string content = testing_support::ReadTextFile(file);
    const auto at = content.find(marker);
    ASSERT_NE(at, std::string::npos) << file << " has no " << marker;
    content.insert(at, text);
    testing_support::WriteTextFile(file, content);
}

// Both statics are initialised on the first call only, and dir comes first because the lambda
// fills it. Every case shares the folder, so a test that wrote into it would change what later
// ones read.
const std::filesystem::path& DataDir() {
    static testing_support::TempDir dir("lawnguard-battle-data");
    static const bool made = [] {
        namespace fs = std::filesystem;
        // The copy has to come before the edits below: index.xml and PlantData.xml are changed in
        // place, and the source folder must stay untouched.
        fs::copy(LAWNGUARD_TEST_DATA_DIR, dir.Path(), fs::copy_options::recursive);
        const fs::path plants = dir.Path() / "bundles" / "prefab" / "plants";
        testing_support::WriteTextFile(plants / "TestSproutPlant.xml", kSproutTemplate);
        testing_support::WriteTextFile(plants / "TestReedPlant.xml", kReedTemplate);
        testing_support::WriteTextFile(plants / "TestPutEffect.xml", kPutEffectTemplate);
        InsertBefore(plants / "index.xml", "</bundle>",
                     "  <resource file=\"TestSproutPlant.xml\"/>\n"
                     "  <resource file=\"TestReedPlant.xml\"/>\n"
                     "  <resource file=\"TestPutEffect.xml\"/>\n");
        InsertBefore(dir.Path() / "PlantData.xml", "</plantInfoList>", kPlantRows);
        testing_support::WriteTextFile(dir.Path() / "scenes" / "BattleFixture.xml", kBattleScene);
        return true;
    }();
    (void)made;
    return dir.Path();
}

}  // namespace

void PutProbe::Register() {
    engine::RegisterComponent<PutProbe>("PutProbe").Field("label", &PutProbe::label);
}

// A plant without a collider is logged just like one whose collider is off: colliderOn is false in
// both cases.
void PutProbe::OnPut() {
    const auto* box = Object().GetComponent<engine::BoxCollider2D>();
    Log().push_back({label, box != nullptr && box->Enabled()});
}

// One log for all probes, in the order they were told. It outlives a single case, which is why the
// fixture's constructor clears it.
std::vector<PutProbe::Entry>& PutProbe::Log() {
    static std::vector<Entry> log;
    return log;
}

BattleTest::BattleTest() {
    engine::RegisterEngineTypes();
    game::PoolObj::Register();
    game::RegisterAudio();
    game::RegisterResources();
    game::RegisterUI();
    game::RegisterBattle();
    game::RegisterCombat();
    PutProbe::Register();
    PutProbe::Log().clear();
    h.World().SetDataDir(DataDir());
    engine::PointerRouter::Of(h.World());
    game::SingletonRegistry::ResetAllForTests();
}

// The body runs before the members are destroyed, so the singletons are reset while the world in h
// and the vectors in records_ still exist. Listeners made by Record point into those vectors.
BattleTest::~BattleTest() {
    game::SingletonRegistry::ResetAllForTests();
}

void BattleTest::LoadBattle() {
    ASSERT_TRUE(World().Scenes().LoadSceneNow("BattleFixture"));
    h.Step();
}

// Uses the main camera where it stands now, so the same world point gives another window point
// after a pan. Without a main camera the result is a default Vec2, whatever the argument.
engine::Vec2 BattleTest::Screen(engine::Vec3 world) {
    engine::Camera* camera = engine::Camera::Main(World());
    return camera != nullptr ? camera->WorldToScreenPoint(world) : engine::Vec2{};
}

void BattleTest::MoveTo(engine::Vec3 world) {
    engine::Input::Of(World()).FeedPointerMove(Screen(world));
}

void BattleTest::Press(engine::Vec3 world, int button) {
    MoveTo(world);
    engine::Input::Of(World()).FeedPointerButton(button, true, Screen(world));
}

void BattleTest::Release(engine::Vec3 world, int button) {
    MoveTo(world);
    engine::Input::Of(World()).FeedPointerButton(button, false, Screen(world));
}

// Press and release are fed with no step between them, so both wait for the same next frame.
void BattleTest::Tap(engine::Vec3 world) {
    Press(world);
    Release(world);
}

// Skips sources that are gone, stopped or without a clip. Duplicates stay: two sources playing one
// clip give its name twice.
std::vector<std::string> BattleTest::Sounds() {
    std::vector<std::string> out;
    for (const auto& ref : game::MusicMgr::Instance().SoundList()) {
        const engine::AudioSource* source = ref.Get();
        if (source != nullptr && source->IsPlaying() && source->Clip())
            out.push_back(source->Clip()->Name());
    }
    return out;
}

bool BattleTest::Playing(const std::string& clip) {
    for (const std::string& s : Sounds()) {
        if (s == clip) return true;
    }
    return false;
}

std::string BattleTest::Music() {
    const engine::AudioSource* music = game::MusicMgr::Instance().BKMusic();
    if (music == nullptr || !music->IsPlaying() || !music->Clip()) return {};
    return music->Clip()->Name();
}

// Each vector has its own heap allocation, so the captured pointer and the returned reference stay
// valid when records_ grows. The event must carry an int, since any_cast throws on another type. A
// second call for the same event adds a separate recorder that starts empty.
std::vector<int>& BattleTest::Record(game::E_EventType event) {
    records_.push_back(std::make_unique<std::vector<int>>());
    std::vector<int>* into = records_.back().get();
    game::EventCenter::Instance().AddEventListener<std::any>(
        event, game::Callback<std::any>(
                   [into](const std::any& v) { into->push_back(std::any_cast<int>(v)); }));
    return *into;
}

// Searches every root depth first, parents before children, and matches any object, not only
// plants: "HpLabel" finds one for each fixture plant. An object being destroyed is skipped
// together with everything below it.
std::vector<engine::GameObject*> BattleTest::ObjectsNamed(const std::string& name) {
    std::vector<engine::GameObject*> out;
    // A lambda cannot refer to itself by name, so it receives itself as the first argument in
    // order to recurse.
    auto visit = [&](auto&& self, engine::GameObject* o) -> void {
        if (o->IsDestroying()) return;
        if (o->Name() == name) out.push_back(o);
        for (engine::GameObject* c : o->Children())
            self(self, c);
    };
    for (engine::GameObject* root : World().Roots())
        visit(visit, root);
    return out;
}

}  // namespace battle_test
