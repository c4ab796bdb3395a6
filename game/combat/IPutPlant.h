#pragma once
// A plant behaviour that acts when its plant is put on the lawn. PlantManager::PutPlant calls
// OnPut once on every component of the plant's object that implements it, in the order the
// components stand on the object.

namespace game {

class IPutPlant {
public:
    virtual ~IPutPlant() = default;
    virtual void OnPut() = 0;
};

}  // namespace game
