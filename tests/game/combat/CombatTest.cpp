/*
 * Brings up the world that the combat tests share and puts plants, zombies and bullets into it by
 * the game's own creation calls. Plants and bullets come from templates loaded on the spot and are
 * ready when the helper returns, while a zombie arrives through ZombieManager and needs frames to
 * be stepped first. Sounds pass through a recording back end into a list that the fixture owns,
 * which is what the sound counts read. The managers are singletons, so they are reset both before
 * and after each test.
 */
#include "tests/game/combat/CombatTest.h"

#include <algorithm>
#include <utility>

#include "engine/app/EngineTypes.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/RegisterAudio.h"
#include "game/battle/HpObj.h"
#include "game/battle/RegisterBattle.h"
#include "game/combat/BaseBullet.h"
#include "game/combat/BasePlant.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/CombatUtils.h"
#include "game/combat/IPutPlant.h"
#include "game/combat/RegisterCombat.h"
#include "game/combat/ZombieManager.h"
#include "game/core/PoolObj.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/PlantInfo.h"
#include "game/data/StageMapUtils.h"
#include "game/resources/ABResMgr.h"
#include "game/resources/RegisterResources.h"

namespace combat_test {
namespace {

// The null back end, noting the name of every clip it is asked to play.
class RecordingBackend final : public engine::AudioBackend {
public:
    explicit RecordingBackend(std::vector<std::string>& played)
        : inner_(engine::CreateNullAudioBackend()), played_(played) {}
    const char* Name() const override { return "recording"; }
    Voice Play(const std::shared_ptr<engine::AudioClip>& clip, bool loop, float volume) override {
        // Noted before the inner back end is asked, so the count is of requests to play, whatever
        // voice comes back. A null clip is passed on but not counted.
        if (clip) played_.push_back(clip->Name());
        return inner_->Play(clip, loop, volume);
    }
    void Stop(Voice voice) override { inner_->Stop(voice); }
    void Pause(Voice voice) override { inner_->Pause(voice); }
    void Resume(Voice voice) override { inner_->Resume(voice); }
    void SetVolume(Voice voice, float volume) override { inner_->SetVolume(voice, volume); }
    bool IsSounding(Voice voice) const override { return inner_->IsSounding(voice); }
    void Advance(double realSeconds) override { inner_->Advance(realSeconds); }

private:
    std::unique_ptr<engine::AudioBackend> inner_;
    std::vector<std::string>& played_;
};

}  // namespace

// The object must have an HpObj at or below it, since the result is used unchecked.
int Hp(const engine::Component* plantOrZombie) {
    return plantOrZombie->Object().GetComponentInChildren<game::HpObj>(true)->hp;
}

engine::Color Tint(const engine::Component* plantOrZombie) {
    return plantOrZombie->Object().GetComponent<engine::SpriteRenderer>()->color;
}

// Compares addresses only; the zombie passed in is not read.
bool Listed(const game::BaseZombie* zombie) {
    for (const auto& z : game::ZombieManager::Instance().Zombies()) {
        if (z.Get() == zombie) return true;
    }
    return false;
}

void RegisterTypes() {
    engine::RegisterEngineTypes();
    game::PoolObj::Register();
    game::RegisterAudio();
    game::RegisterBattle();
    game::RegisterCombat();
    game::RegisterResources();
}

CombatTest::CombatTest() {
    RegisterTypes();
    World().SetDataDir(FixtureData());
    World().AddService<engine::AudioSystem>(World(), std::make_unique<RecordingBackend>(played_));
    game::SingletonRegistry::ResetAllForTests();
}

// The body runs before the members are destroyed, so the managers are reset while the world still
// exists.
CombatTest::~CombatTest() {
    game::SingletonRegistry::ResetAllForTests();
}

std::shared_ptr<engine::ObjectTemplate> CombatTest::Template(std::string_view bundle,
                                                             std::string_view name) {
    std::shared_ptr<engine::ObjectTemplate> found;
    // The callback writes to a local by reference, so it has to run before this function returns;
    // the last argument asks for that synchronous load. A failed load is recorded as a test
    // failure and returned as null, which Put and Fire pass on to their caller.
    game::ABResMgr::Instance().LoadResAsync<engine::ObjectTemplate>(
        bundle, name, [&found](std::shared_ptr<engine::ObjectTemplate> t) { found = std::move(t); },
        true);
    EXPECT_TRUE(found) << bundle << ":" << name;
    return found;
}

game::BasePlant* CombatTest::Put(std::string_view name, int row, int col, int hp) {
    auto plantTemplate = Template("prefab/plants", name);
    if (!plantTemplate) return nullptr;
    engine::GameObject* obj = plantTemplate->Instantiate(nullptr);
    auto* plant = obj->GetComponent<game::BasePlant>();
    // Every plant gets id 1 whatever its template; only the hit points vary between tests.
    game::PlantInfo info;
    info.id = 1;
    info.hp = hp;
    plant->InitInfo(info);
    // Position, row and column are set before OnPut, so that the behaviours find the plant already
    // in its place.
    obj->SetPosition(game::StageMapUtils::SetPlantPos(row, col));
    plant->row = row;
    plant->col = col;
    for (game::IPutPlant* behaviour : obj->GetComponents<game::IPutPlant>())
        behaviour->OnPut();
    return plant;
}

game::BaseZombie* CombatTest::Spawn(int zombieId, int row, float x) {
    auto& zombies = game::ZombieManager::Instance().Zombies();
    const size_t before = zombies.size();
    game::ZombieManager::Instance().CreateZombie(
        zombieId, nullptr, {x, 2.0f - static_cast<float>(row), 0.0f}, false, 111);
    // The reference follows the manager's own list, so its growth shows that the zombie has
    // arrived. Other objects move on during these frames. If nothing arrives within a second of
    // game time, the result is null.
    if (!h.StepUntil([&] { return zombies.size() > before; }, 1.0)) return nullptr;
    game::BaseZombie* zombie = zombies.back().Get();
    zombie->row = row;
    return zombie;
}

game::BaseBullet* CombatTest::Fire(std::string_view name, engine::Vec3 at, int row) {
    auto bulletTemplate = Template("prefab/component", name);
    if (!bulletTemplate) return nullptr;
    engine::GameObject* obj = game::CombatUtils::Spawn(*bulletTemplate, nullptr, at);
    auto* bullet = obj->GetComponent<game::BaseBullet>();
    bullet->InitInfo(row);
    return bullet;
}

std::vector<game::BaseBullet*> CombatTest::Bullets() {
    std::vector<game::BaseBullet*> out;
    for (engine::GameObject* root : World().Roots()) {
        for (game::BaseBullet* b : root->GetComponentsInChildren<game::BaseBullet>()) {
            // A spent bullet can still be found in the scene, so it is left out here.
            if (!b->IsSpent()) out.push_back(b);
        }
    }
    return out;
}

int CombatTest::SoundsPlayed(std::string_view clip) const {
    // Names must match exactly. The list is not cleared within a test, not even by a reset of the
    // managers, so counts add up: the second round of the mine's two-order test expects 2.
    return static_cast<int>(std::count(played_.begin(), played_.end(), clip));
}

}  // namespace combat_test
