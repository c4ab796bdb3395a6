/*
 * Walks the active scene objects depth first and folds what it reads into one running 64-bit hash,
 * then adds the sun total and the wave index. The order of the walk and of the hashed values is
 * part of the result, so reordering either changes the fingerprint of an unchanged battle.
 */
#include "game/bot/BattleHash.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/HpObj.h"
#include "game/battle/SunManager.h"
#include "game/combat/BasePlant.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/ZombieCreate.h"

namespace game {
namespace {

class Fnv1a {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    void Text(std::string_view text) {
        const auto size = static_cast<uint64_t>(text.size());
        Bytes(&size, sizeof size);  // "ab","c" and "a","bc" differ
        Bytes(text.data(), text.size());
    }
    // Hashes the raw bytes of the object, so T must have no padding or pointers; floats differing
    // only in the sign of zero hash differently.
    template <class T>
    void Value(const T& value) {
        Bytes(&value, sizeof value);
    }
    uint64_t Get() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The hit points of a plant or a zombie (its label may be hidden: inactive), or nothing.
const HpObj* HitPoints(const engine::GameObject& object) {
    // Without this test, a parent of several plants would also find a label below it and hash
    // those hit points again.
    if (object.GetComponent<BasePlant>() == nullptr && object.GetComponent<BaseZombie>() == nullptr)
        return nullptr;
    return object.GetComponentInChildren<HpObj>(true);
}

}  // namespace

uint64_t BattleHash::Of(engine::World& world) {
    Fnv1a h;
    std::vector<const engine::GameObject*> stack;
    for (const engine::GameObject* root : world.Roots()) {
        if (root->IsPersistent() || !root->ActiveInHierarchy()) continue;
        stack.push_back(root);
        while (!stack.empty()) {
            const engine::GameObject* o = stack.back();
            stack.pop_back();
            h.Text(o->Name());
            const engine::Vec3 p = o->Position();
            h.Value(p.x);
            h.Value(p.y);
            h.Value(p.z);
            if (const HpObj* hp = HitPoints(*o)) h.Value(hp->hp);
            const auto& children = o->Children();
            // Pushed last to first because the stack pops the newest: children A, B, C are visited
            // as A, B, C.
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                if ((*it)->ActiveInHierarchy()) stack.push_back(*it);
            }
        }
    }
    h.Value(SunManager::Instance().TotalSunNum());
    const ZombieCreate* waves = world.FindComponent<ZombieCreate>();
    // -1 keeps a value in the hash when the scene has no ZombieCreate.
    h.Value(waves != nullptr ? waves->curWaves : -1);
    return h.Get();
}

std::string BattleHash::Hex(uint64_t hash) {
    // Sixteen digits and the terminating null; 255 gives 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace game
