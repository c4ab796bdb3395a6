#include "game/battle/PlantManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/audio/MusicMgr.h"
#include "game/battle/PlantSorting.h"
#include "game/combat/BasePlant.h"
#include "game/combat/IPutPlant.h"
#include "game/core/EventCenter.h"
#include "game/data/GameDataMgr.h"
#include "game/data/PlantInfo.h"
#include "game/data/StageMapUtils.h"
#include "game/resources/ABResMgr.h"

namespace game {
namespace {
bool InGrid(int row, int col) {
    return row >= 0 && row < StageMapUtils::ROW_MAX && col >= 0 && col < StageMapUtils::COL_MAX;
}
}  // namespace

PlantManager::PlantManager() = default;

void PlantManager::ClearAllData() {
    putPlants = {};
    plants.clear();
    ++battle_;
}

void PlantManager::LoadPlantAB(int plantId, TemplateCallback call) {
    const auto& table = GameDataMgr::Instance().plantDataDic;
    const auto it = table.find(plantId);
    if (it == table.end() || it->second == nullptr) {
        engine::Log::Error("未找到植物配置id:" + std::to_string(plantId));
        return;
    }
    std::shared_ptr<const PlantInfo> row = it->second;
    ABResMgr::Instance().LoadResAsync<engine::ObjectTemplate>(
        AbName, row->prefab,
        [row, call = std::move(call)](std::shared_ptr<engine::ObjectTemplate> res) {
            // A template that failed to load was reported by the loader; nobody is called.
            if (res != nullptr && call) call(std::move(res), *row);
        },
        false);
}

void PlantManager::CreatePlant(int plantId, PlantCallback call, engine::GameObject* parent) {
    const bool hasParent = parent != nullptr;
    const engine::ObjectRef parentRef(parent);
    const uint64_t battle = battle_;
    LoadPlantAB(plantId, [this, hasParent, parentRef, battle, call = std::move(call)](
                             std::shared_ptr<engine::ObjectTemplate> res, const PlantInfo& row) {
        // The battle that asked is over (its state was cleared for a scene switch), or the parent
        // went: the plant would have nobody to hold it.
        if (battle != battle_) return;
        engine::GameObject* under = parentRef.Get();
        if (hasParent && under == nullptr) return;
        engine::GameObject* copy = res->Instantiate(under);
        if (copy == nullptr) return;  // an empty template, reported by Instantiate
        BasePlant* plant = copy->GetComponent<BasePlant>();
        if (plant == nullptr) {
            engine::Log::Error("植物模板" + row.prefab + "的根对象上没有BasePlant组件");
            copy->GetWorld().DestroyImmediate(copy);
            return;
        }
        plant->InitInfo(row);
        plants.emplace_back(plant);
        if (call) call(copy);
    });
}

void PlantManager::PutPlant(int row, int col, BasePlant* plant, engine::GameObject* parent) {
    if (plant == nullptr) throw std::invalid_argument("PlantManager::PutPlant: no plant");
    if (!InGrid(row, col)) {
        throw std::out_of_range("PlantManager::PutPlant: cell (" + std::to_string(row) + ", " +
                                std::to_string(col) + ") is not on the 5 × 9 lawn");
    }
    MusicMgr::Instance().PlaySound("plant.ogg");
    engine::GameObject& object = plant->Object();
    object.SetParent(parent, true);
    plant->row = row;
    plant->col = col;
    // A row lower on the screen draws over the rows behind it.
    PlantSorting::SetRowOrder(object, row);
    // OnPut may destroy components or the plant; the list is taken first and each entry checked.
    std::vector<engine::Ref<engine::Component>> handlers;
    for (const auto& component : object.Components()) {
        if (engine::ComponentCast<IPutPlant>(*component) != nullptr)
            handlers.emplace_back(component.get());
    }
    for (const auto& handler : handlers) {
        engine::Component* c = handler.Get();
        if (auto* put = c != nullptr ? engine::ComponentCast<IPutPlant>(*c) : nullptr) put->OnPut();
    }
    putPlants[static_cast<size_t>(row)][static_cast<size_t>(col)] = plant;
    EventCenter::Instance().EventTrigger<int>(E_EventType::E_PUT_PLANT_MAP, plant->plantId);
}

engine::Ref<BasePlant> PlantManager::GetPutPlant(int row, int col) const {
    if (!InGrid(row, col)) return nullptr;
    return putPlants[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void PlantManager::RemovePlant(BasePlant* plant) {
    if (plant == nullptr) return;
    const engine::Ref<BasePlant> ref(plant);
    plants.erase(std::remove(plants.begin(), plants.end(), ref), plants.end());
    // Only the plant's own entry is cleared: a plant that was never put keeps row and column 0,
    // which may be another plant's cell.
    if (InGrid(plant->row, plant->col)) {
        auto& entry = putPlants[static_cast<size_t>(plant->row)][static_cast<size_t>(plant->col)];
        if (entry == ref) entry = nullptr;
    }
    plant->GetWorld().Destroy(&plant->Object());
}

}  // namespace game
