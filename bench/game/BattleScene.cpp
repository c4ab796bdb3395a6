/*
 * Builds a running battle in code for benchmarks and keeps its size steady while frames are
 * stepped. The BattleScene constructor registers the component types, clears the game singletons
 * and adds a Keeper, whose Build makes templates for bullets, zombies and plants, plants the first
 * lawn and spawns the first crowd. From then on the Keeper's Update replaces whatever has died or
 * been spent, taking objects from PoolMgr. Zombies are tracked in ZombieManager's shared list,
 * bullets in the Keeper's own list, and the count methods read those two.
 */
#include "bench/game/BattleScene.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/app/EngineTypes.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/audio/RegisterAudio.h"
#include "game/battle/HpObj.h"
#include "game/battle/PlantManager.h"
#include "game/battle/RegisterBattle.h"
#include "game/combat/AttackPlant.h"
#include "game/combat/BaseBullet.h"
#include "game/combat/BasePlant.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/BuffBullet.h"
#include "game/combat/BuffPlant.h"
#include "game/combat/BulletBombEffect.h"
#include "game/combat/ConvertBullet.h"
#include "game/combat/RegisterCombat.h"
#include "game/combat/ZombieManager.h"
#include "game/core/PoolMgr.h"
#include "game/core/PoolObj.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/PlantInfo.h"
#include "game/data/StageMapUtils.h"
#include "game/data/ZombieInfo.h"
#include "game/resources/RegisterResources.h"

namespace battle_bench {

using Template = std::shared_ptr<engine::ObjectTemplate>;
using TemplateAsset = engine::Asset<engine::ObjectTemplate>;

namespace {

constexpr int kRows = 5;
constexpr int kCols = 9;
constexpr int kZombieHp = 1000;
constexpr int kCrowdPerLawn = 100;       // zombies, and bullets, of each lawn
constexpr float kLawnSpacing = 13.0f;    // between the stacked lawns' rows
constexpr float kPastThePlants = -4.8f;  // where zombies of unplanted lawns are taken off
// One billion still fits a 32-bit int, whose largest value is 2,147,483,647; another zero would
// not.
constexpr int kPlantHp = 1'000'000'000;  // the lawn holds for as long as a benchmark runs

// Lets a template made in memory go into component fields that expect an asset: the address is
// made up from "bench" and the template's name, and the template is handed over directly.
TemplateAsset AsAsset(const Template& t) {
    return TemplateAsset(engine::AssetAddress{"bench", t->Name()}, t);
}

// A template built in code: a root object under the template's holder, shaped by `build`.
Template MakeTemplate(engine::World& world, const std::string& name, const char* tag,
                      const std::function<void(engine::GameObject&)>& build) {
    // `build` runs before this returns, so the callers' lambdas may capture their locals by
    // reference.
    auto t = std::make_shared<engine::ObjectTemplate>(world, "bench:" + name);
    engine::GameObject* root = world.CreateObject(name, t->Holder());
    root->SetTag(tag);
    build(*root);
    return t;
}

void AddLabel(engine::GameObject& root, float y) {
    engine::GameObject* label = root.GetWorld().CreateObject("HpLabel", &root);
    label->SetLocalPosition({0.0f, y, 0.0f});
    label->AddComponent<game::HpObj>();
    label->AddComponent<engine::TextMesh>();
}

void AddCollider(engine::GameObject& root, engine::Vec2 offset, engine::Vec2 size, bool trigger) {
    auto* c = root.AddComponent<engine::BoxCollider2D>();
    c->offset = offset;
    c->size = size;
    c->isTrigger = trigger;
}

}  // namespace

// Tops the crowd up every frame, before the zombies and bullets of the frame move.
class Keeper : public engine::Component {
public:
    // One lawn for each full hundred of the larger crowd, and at least one: 1000 zombies and 1000
    // bullets give 10 lawns, 250 give 2, 50 give 1. Density per lawn thus stays about the same as
    // the crowd grows.
    Keeper(int zombies, int bullets, uint64_t seed)
        : zombies_(zombies),
          bullets_(bullets),
          lawns_(std::max(1, std::max(zombies, bullets) / kCrowdPerLawn)) {
        rng_.seed(seed);
    }

    // Needs GetWorld(), so it is called after AddComponent has returned rather than from the
    // constructor. The order inside matters: templates first, then plants, then info_, then the
    // crowds, because the spawn methods read zombie_, bulletKinds_ and info_.
    void Build() {
        engine::World& world = GetWorld();
        auto effect = MakeTemplate(world, "SplashEffect", "Untagged", [](engine::GameObject& o) {
            o.AddComponent<engine::SpriteRenderer>()->sortingOrder = 510;
            o.AddComponent<game::BulletBombEffect>();
        });
        // Makes a bullet template with the parts shared by all kinds. `more` runs last, so it can
        // change the BaseBullet added here, as firefly and thorn do; an empty function is skipped.
        auto bullet = [&](const char* name, game::EMoveType move, int atk, float speed,
                          const std::function<void(engine::GameObject&)>& more) {
            return MakeTemplate(world, name, "Bullet", [&](engine::GameObject& o) {
                o.AddComponent<engine::SpriteRenderer>()->sortingOrder = 500;
                AddCollider(o, {}, {0.2f, 0.2f}, true);
                auto* b = o.AddComponent<game::BaseBullet>();
                b->moveType = move;
                b->atk = atk;
                b->speed = speed;
                b->boomObj = AsAsset(effect);
                if (more) more(o);
            });
        };
        using game::EMoveType;
        auto ember = bullet("EmberBullet", EMoveType::Line, 15, 4.0f, [](engine::GameObject& o) {
            o.AddComponent<game::BuffBullet>()->buffTypes = {game::EBuffType::Fire};
        });
        // Ember must be built before berry, because berry's ConvertBullet refers to ember's
        // template.
        auto berry = bullet("BerryBullet", EMoveType::Line, 10, 4.0f, [&](engine::GameObject& o) {
            o.AddComponent<game::ConvertBullet>()->buffBullet = AsAsset(ember);
        });
        auto frost = bullet("FrostBullet", EMoveType::Line, 10, 4.0f, [](engine::GameObject& o) {
            o.AddComponent<game::BuffBullet>()->buffTypes = {game::EBuffType::Freeze};
        });
        auto pinecone = bullet("PineconeBullet", EMoveType::Parabola, 40, 1.0f, {});
        auto firefly =
            bullet("FireflyBullet", EMoveType::Track, 10, 3.0f, [](engine::GameObject& o) {
                o.GetComponent<game::BaseBullet>()->autoDestroyTime = 6.0f;
            });
        auto thorn = bullet("ThornBullet", EMoveType::Line, 10, 5.0f, [](engine::GameObject& o) {
            o.GetComponent<game::BaseBullet>()->isPenetrate = true;
        });
        bulletKinds_ = {berry, frost, ember, pinecone, firefly, thorn};

        zombie_ = MakeTemplate(world, "BenchZombie", "Zombie", [](engine::GameObject& o) {
            o.AddComponent<engine::SpriteRenderer>()->sortingOrder = 111;
            AddCollider(o, {}, {0.5f, 1.0f}, false);
            o.AddComponent<game::BaseZombie>()->speed = 0.5f;
            AddLabel(o, 0.1f);
            for (const char* fx : {"FrostFx", "BurnFx"})
                o.GetWorld().CreateObject(fx, &o)->SetActive(false);
        });

        // One column's plant. `bullets` and `offsets` go into AttackPlant as two parallel lists,
        // so keep them the same length: TwinBerry has two berries and the two offsets high and
        // low.
        struct Kind {
            const char* controller;  // of the shipped plant
            std::vector<Template> bullets;
            std::vector<engine::Vec3> offsets;
            bool converts = false;
        };
        const engine::Vec3 one{0.35f, 0.15f, 0.0f}, high{0.35f, 0.3f, 0.0f},
            low{0.35f, 0.05f, 0.0f};
        // One entry per column, in column order. If kCols grows, add an entry too: a missing one
        // would be zero-filled, and its null controller would then be appended to a string below,
        // which is undefined.
        const std::array<Kind, kCols> kinds{{
            {"BerrySpitter", {berry}, {one}},
            {"TwinBerry", {berry, berry}, {high, low}},
            {"FrostBell", {frost}, {one}},
            {"ConeSling", {pinecone}, {{0.3f, 0.1f, 0.0f}}},
            {"ThornReed", {thorn}, {one}},
            {"FireflyGrass", {firefly}, {one}},
            {"FrostFlameThistle", {frost, ember}, {high, low}},
            {"LanternPepper", {}, {}, true},
            {"StoneGourd", {}, {}},
        }};
        engine::GameObject* plantNode = world.CreateObject("Plants");
        for (int col = 0; col < kCols; ++col) {
            const Kind& kind = kinds[static_cast<size_t>(col)];
            auto plant = MakeTemplate(world, kind.controller, "Plant", [&](engine::GameObject& o) {
                o.AddComponent<engine::SpriteRenderer>();
                AddCollider(o, {0.0f, 0.4f}, {0.6f, 0.8f}, false);
                o.AddComponent<engine::Animator>()->controller =
                    std::string("bundles/prefab/plants/anim/") + kind.controller + ".anim.xml";
                o.AddComponent<game::BasePlant>();
                // Kinds without bullets get no AttackPlant; here that is LanternPepper, which gets
                // a BuffPlant instead, and StoneGourd, which gets neither.
                if (!kind.bullets.empty()) {
                    auto* attack = o.AddComponent<game::AttackPlant>();
                    for (const Template& b : kind.bullets)
                        attack->bullets.push_back(AsAsset(b));
                    attack->bulletOffset = kind.offsets;
                }
                if (kind.converts) o.AddComponent<game::BuffPlant>();
                AddLabel(o, 0.55f);
            });
            plants_.push_back(plant);
            // The same kind fills all five rows of its column, so nine columns make 45 plants, all
            // on lawn 0. Ids follow the columns, from 1 for column 0 to 9 for column 8.
            for (int row = 0; row < kRows; ++row) {
                engine::GameObject* obj = plant->Instantiate(nullptr);
                auto* base = obj->GetComponent<game::BasePlant>();
                game::PlantInfo info;
                info.id = col + 1;
                info.hp = kPlantHp;
                base->InitInfo(info);
                obj->SetPosition(game::StageMapUtils::SetPlantPos(row, col));
                game::PlantManager::Instance().PutPlant(row, col, base, plantNode);
            }
        }

        info_.atk = 10;
        info_.hp = kZombieHp;
        // The first crowd spreads over the lawns; later zombies come from the entry points.
        std::uniform_real_distribution<float> anywhere(-4.0f, 6.5f);
        // The x range starts at -4.0, right of kPastThePlants (-4.8), so the first Update does not
        // take off zombies that were only just placed.
        for (int i = 0; i < zombies_; ++i) {
            const int row = RandomRow();
            const int lawn = RandomLawn();
            SpawnZombie(row, {anywhere(rng_), RowY(row, lawn), 0.0f});
        }
        // The list is refilled to bullets_ and no further, so with this reserve it does not
        // reallocate during measured frames.
        liveBullets_.reserve(static_cast<size_t>(bullets_) * 2);
        TopUpBullets();
    }

    void Update() override {
        // A reference, not a copy: Dead and SpawnZombie change this same list, and both loops
        // below rely on seeing its new size.
        auto& list = game::ZombieManager::Instance().Zombies();
        // Past the plants' line on an unplanted lawn (only the first lawn's zombies meet plants).
        for (size_t i = 0; i < list.size();) {
            game::BaseZombie* z = list[i].Get();
            // The y test spares the planted lawn. Its lowest row walks at -2, so the limit is -3,
            // while the highest row of lawn 1 is at -11. Null entries are stepped over.
            if (z != nullptr && z->Pos().x < kPastThePlants && z->Pos().y < RowY(4, 0) - 1.0f) {
                z->Dead(true, false);  // off the list: the next entry moves up
            } else {
                ++i;
            }
        }
        while (static_cast<int>(list.size()) < zombies_) {
            const int row = RandomRow();
            // The entry point supplies the x; only the y is replaced, to move the zombie onto the
            // same row of a randomly chosen lawn.
            engine::Vec3 at = game::StageMapUtils::SetZombiePos(row);
            at.y = RowY(row, RandomLawn());
            SpawnZombie(row, at);
        }
        TopUpBullets();
    }

    // Counts the list as the last top-up left it, so bullets spent since then are still included
    // until the next Update.
    int LiveBullets() const { return static_cast<int>(liveBullets_.size()); }

private:
    int RandomRow() { return std::uniform_int_distribution<int>(0, kRows - 1)(rng_); }
    int RandomLawn() { return std::uniform_int_distribution<int>(0, lawns_ - 1)(rng_); }
    // The walking line of a row of a lawn (lawn 0 is the planted one).
    static float RowY(int row, int lawn) {
        // Rows are one unit apart going down, lawns 13. Row 0 of lawn 0 is at 2, row 4 at -2, and
        // row 0 of lawn 1 at -11, which leaves 9 empty units between neighbouring lawns.
        return 2.0f - static_cast<float>(row) - kLawnSpacing * static_cast<float>(lawn);
    }

    // A pooled object may come back from an earlier life, so position, info, sorting order, row
    // and column are set on every spawn instead of being left to the template. Adding it to
    // ZombieManager's list is what makes Update and ZombieCount see it.
    void SpawnZombie(int row, engine::Vec3 at) {
        engine::GameObject* obj = game::PoolMgr::Instance().GetObj(*zombie_, nullptr);
        obj->SetPosition(at);
        auto* z = obj->GetComponent<game::BaseZombie>();
        z->display = false;
        z->InitInfo(info_);
        z->SetSortingOder(111);
        z->row = row;
        z->col = 0;
        game::ZombieManager::Instance().Zombies().emplace_back(z);
    }

    void TopUpBullets() {
        // Pruning comes before spawning: a bullet already put away could otherwise be handed out
        // again below and hold two entries in the list. The null test comes first because the
        // other two dereference the bullet.
        std::erase_if(liveBullets_, [](const engine::Ref<game::BaseBullet>& b) {
            return !b || b->IsSpent() || !b->Object().ActiveSelf();
        });
        std::uniform_real_distribution<float> x(-4.3f, 6.5f);
        // bulletKinds_ must not be empty, since size() - 1 would wrap round to a huge index.
        std::uniform_int_distribution<size_t> kind(0, bulletKinds_.size() - 1);
        while (static_cast<int>(liveBullets_.size()) < bullets_) {
            const int row = RandomRow();
            const engine::Vec3 at{x(rng_), RowY(row, RandomLawn()) + 0.05f, 0.0f};
            engine::GameObject* obj =
                game::PoolMgr::Instance().GetObj(*bulletKinds_[kind(rng_)], nullptr);
            obj->SetPosition(at);
            auto* b = obj->GetComponent<game::BaseBullet>();
            b->InitInfo(row);
            liveBullets_.emplace_back(b);
        }
    }

    int zombies_;
    int bullets_;
    int lawns_;
    // Rows, lawns, positions and bullet kinds are all drawn from this one generator, so adding or
    // reordering a draw changes the whole crowd that follows for a given seed.
    std::mt19937_64 rng_;
    std::vector<Template> bulletKinds_;
    std::vector<Template> plants_;
    Template zombie_;
    game::ZombieInfo info_;
    std::vector<engine::Ref<game::BaseBullet>> liveBullets_;
};

// The world is only referenced and must outlive the scene. Singletons are reset before Build, so
// nothing from an earlier scene in the same process is counted, and the data directory is set
// before the plants name their animation files. The 150 steps at the end mean that callers receive
// a battle already in motion.
BattleScene::BattleScene(engine::World& world, int zombies, int bullets, uint64_t seed)
    : world_(world) {
    engine::RegisterEngineTypes();
    game::PoolObj::Register();
    game::RegisterAudio();
    game::RegisterBattle();
    game::RegisterCombat();
    game::RegisterResources();
    world_.SetDataDir(LAWNGUARD_BENCH_DATA_DIR);
    game::SingletonRegistry::ResetAllForTests();
    engine::GameObject* keeper = world_.CreateObject("BattleKeeper");
    keeper->AddComponent<Keeper>(zombies, bullets, seed)->Build();
    for (int i = 0; i < 150; ++i)
        Step();
}

BattleScene::~BattleScene() {
    game::SingletonRegistry::ResetAllForTests();
}

int BattleScene::ZombieCount() const {
    return static_cast<int>(game::ZombieManager::Instance().Zombies().size());
}

// Walks the whole list on every call, so it is better kept out of timed code.
int BattleScene::EatingCount() const {
    int n = 0;
    for (const auto& z : game::ZombieManager::Instance().Zombies()) {
        if (z && z->IsAttacking()) ++n;
    }
    return n;
}

int BattleScene::BulletCount() const {
    // Finds the Keeper by the name given in the constructor, so the two strings must match; if it
    // is not found, the count is 0.
    const engine::GameObject* keeper = world_.FindObject("BattleKeeper");
    const Keeper* k = keeper != nullptr ? keeper->GetComponent<Keeper>() : nullptr;
    return k != nullptr ? k->LiveBullets() : 0;
}

}  // namespace battle_bench
