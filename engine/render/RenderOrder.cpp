/*
 * Packs draw order into one signed 64-bit number made of four 16-bit fields, so sorting needs just
 * an integer comparison. KeyFor does the work for both public functions by walking up the parents
 * for enabled groups; RenderOrderOf first chooses the component that supplies the order.
 */
#include "engine/render/RenderOrder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {
namespace {

// Shifts the range to start at zero: -32768 becomes 0, 0 becomes 32768 and 32767 becomes 65535.
uint64_t Order16(int order) {
    return static_cast<uint64_t>(std::clamp(order, -32768, 32767) + 32768);
}
uint64_t Tie16(const GameObject& o) {
    return o.Id().index & 0xFFFFu;
}

// Each argument must fit in 16 bits, or it would spill into the field above.
int64_t Compose(uint64_t outer, uint64_t group, uint64_t inner, uint64_t self) {
    const uint64_t u = (outer << 48) | (group << 32) | (inner << 16) | self;
    return static_cast<int64_t>(u ^ (uint64_t{1} << 63));  // unsigned order kept as signed
}

// `inner` is the renderer's order inside its group, or for a group's own key its lowest place.
int64_t KeyFor(const GameObject& object, bool hasOrder, int sortingOrder) {
    const SortingGroup* outermost = nullptr;
    const SortingGroup* belowOutermost = nullptr;
    // With groups A over B over C, the walk meets C, B, then A, ending with A outermost and B just
    // below it; C's order is not used.
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const SortingGroup* g = o->GetComponent<SortingGroup>(); g && g->Enabled()) {
            belowOutermost = outermost;
            outermost = g;
        }
    }
    if (!outermost) return Compose(Order16(sortingOrder), Tie16(object), 0, Tie16(object));
    // Zero is the lowest place, so a group's own key never sorts above its renderers.
    uint64_t inner = 0;
    if (belowOutermost) {
        inner = Order16(belowOutermost->sortingOrder);
    } else if (hasOrder) {
        inner = Order16(sortingOrder);
    }
    return Compose(Order16(outermost->sortingOrder), Tie16(outermost->Object()), inner,
                   hasOrder ? Tie16(object) : 0);
}

}  // namespace

int64_t RenderOrderKey(const GameObject& object, int sortingOrder) {
    return KeyFor(object, true, sortingOrder);
}

// A sprite is preferred to a text on the same object; `key` is left untouched when the result is
// false.
bool RenderOrderOf(const GameObject& object, int64_t& key) {
    if (const auto* s = object.GetComponent<SpriteRenderer>(); s && s->Enabled()) {
        key = KeyFor(object, true, s->sortingOrder);
        return true;
    }
    if (const auto* t = object.GetComponent<TextMesh>(); t && t->Enabled()) {
        key = KeyFor(object, true, t->sortingOrder);
        return true;
    }
    if (const SortingGroup* g = object.GetComponent<SortingGroup>(); g && g->Enabled()) {
        key = KeyFor(object, false, 0);
        return true;
    }
    return false;
}

}  // namespace engine
