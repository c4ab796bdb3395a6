#pragma once
// A converting plant's behaviour, beside its BasePlant: a bullet passing through the plant that
// names what it becomes (ConvertBullet.buffBullet) is replaced, where it is, by a new bullet of
// that template fired from the same row; other bullets pass unchanged. Contacts reach the plant
// only while it is put and alive (BasePlant switches its collider on at placement, off at death).

#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"

namespace game {

class BuffPlant : public engine::Component, public engine::ContactListener {
public:
    static void Register();

    void OnTriggerEnter2D(const engine::Contact2D& contact) override;
};

}  // namespace game
