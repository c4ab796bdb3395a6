#pragma once
// The plants of the battle: creates a plant from its table row and its template in the bundle
// "prefab/plants", records which plant stands in which lawn cell, puts a plant into a cell
// (notifying its IPutPlant behaviours and raising E_PUT_PLANT_MAP) and removes it again. It also
// carries the hand: the plant ids chosen on the card selection panel, in card-bar order.
//
// Grid entries are handles: a plant that dies destroys itself and keeps its entry, which then
// reads empty, so the cell is free again without anyone clearing it.
//
// A process-wide manager; the scene switch calls ClearAllData before every scene change (the hand
// survives it). Template loads finish frames later: a plant asked for before the last clear, or
// under a parent that is gone by then, is not created (its battle is over).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/BaseManager.h"

namespace engine {
class GameObject;
class ObjectTemplate;
}  // namespace engine

namespace game {

class BasePlant;
struct PlantInfo;

class PlantManager : public BaseManager<PlantManager> {
public:
    using TemplateCallback =
        std::function<void(std::shared_ptr<engine::ObjectTemplate>, const PlantInfo&)>;
    using PlantCallback = std::function<void(engine::GameObject*)>;

    // The hand for the coming battle, in card-bar order.
    const std::vector<int>& PlayerSelectPlants() const { return playerSelectPlants; }
    std::vector<int>& PlayerSelectPlants() { return playerSelectPlants; }
    void SetPlayerSelectPlants(std::vector<int> ids) { playerSelectPlants = std::move(ids); }

    // Every plant created through CreatePlant since the last clear, put or not (destroyed ones
    // read empty).
    std::vector<engine::Ref<BasePlant>> plants;

    // Empties the grid and the plant list; the hand is kept.
    void ClearAllData();
    // Loads the plant's template (never forcing a synchronous load) and hands it with the row to
    // call, if given. An id without a row logs "未找到植物配置id:<id>" and never calls back.
    void LoadPlantAB(int plantId, TemplateCallback call);
    // A new plant of the id, created under parent (the scene root when nullptr) once its template
    // has loaded, initialised from its row and added to `plants`; then call, if given. Nothing is
    // created when the parent is gone by then, or when ClearAllData ran since the request.
    void CreatePlant(int plantId, PlantCallback call, engine::GameObject* parent);
    // Puts a created plant into the cell: plays "plant.ogg", re-parents it under parent keeping its
    // world position, sets its row and column and its row's draw order (PlantSorting), calls OnPut
    // on its IPutPlant components in the order they stand, records it in the grid and raises
    // E_PUT_PLANT_MAP with its plant id. The cell is not tested for a plant (callers do); a cell
    // outside the grid or no plant is a programming error (std::out_of_range,
    // std::invalid_argument) and changes nothing.
    void PutPlant(int row, int col, BasePlant* plant, engine::GameObject* parent);
    // The grid entry as stored: it reads empty when the plant's object is gone, and for a cell
    // outside the 5 × 9 grid.
    engine::Ref<BasePlant> GetPutPlant(int row, int col) const;
    // Takes a plant off the list and off the lawn (its cell is free at once; a cell holding another
    // plant is left alone) and destroys its object at the end of the frame.
    void RemovePlant(BasePlant* plant);

private:
    friend class BaseManager<PlantManager>;
    PlantManager();

    static constexpr std::string_view AbName = "prefab/plants";

    std::vector<int> playerSelectPlants;
    std::array<std::array<engine::Ref<BasePlant>, 9>, 5> putPlants;
    uint64_t battle_ = 0;  // counts ClearAllData calls: loads asked for before one create nothing
};

}  // namespace game
