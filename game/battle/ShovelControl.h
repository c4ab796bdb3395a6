#pragma once
// The shovel: tapped, it is picked up and follows the pointer; the next primary press digs up the
// plant in the cell under the pointer ("plant.ogg"), or, with no living plant there or off the
// lawn, puts the shovel back ("shovel.ogg"); a secondary press puts it back too. Digging gives no
// sun back and touches no card.
//
// Two states: resting (tap area on, normalSortingOrder, normalScale, at normalPos) and picked up
// (tap area off, selectSortingOrder, selectScale, following the pointer). normalPos is where the
// shovel stands when the card bar has slid in (E_TOP_CARD_MOVE_END); until then taps on the shovel
// are ignored, since putting it back would have no resting place to go to.
//
// The press that picks the shovel up (a tap: press and release in one frame) is not also read as
// a dig. A primary press the picked-up shovel takes is its own: the battle controller asks
// TakesPrimaryPress and does not read it as a placement of a held plant.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerListener.h"
#include "game/core/BaseEventMono.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
class World;
}  // namespace engine

namespace game {

class ShovelControl : public BaseEventMono, public engine::PointerListener {
public:
    static void Register();

    int normalSortingOrder = 20;
    int selectSortingOrder = 1000;
    float normalScale = 0.55f;
    float selectScale = 0.75f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnPointerClick(const engine::PointerEventData& e) override;

    // Picks the shovel up (select) or puts it back at normalPos; "shovel.ogg" when playSound.
    void SelectShove(bool select, bool playSound);
    // Digs at a world point (see above).
    void RemovePlant(engine::Vec3 worldPosition);

    bool IsSelected() const { return selectShove; }
    bool HasRestingPlace() const { return hasNormalPos_; }
    engine::Vec3 NormalPos() const { return normalPos; }

    // Whether this frame's primary press belongs to the shovel of `world`: it is picked up, or it
    // has just dug or been put back with that press.
    static bool TakesPrimaryPress(engine::World& world);

private:
    bool selectShove = false;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Vec3 normalPos;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;

    bool hasNormalPos_ = false;
    uint64_t pickFrame_ = UINT64_MAX;   // the frame of the press that picked it up
    uint64_t pressFrame_ = UINT64_MAX;  // the frame of the last primary press it took

    static inline engine::Ref<ShovelControl> current_;
};

}  // namespace game
