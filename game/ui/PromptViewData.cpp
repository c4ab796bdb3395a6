/*
 * Empties both lists together so their indices stay matched, and reserves space without creating
 * cards.
 */
#include "game/ui/PromptViewData.h"

namespace game {

void PromptViewData::Init() {
    promptObjs.clear();
    promptSeqs.clear();
    promptObjs.reserve(static_cast<size_t>(MaxPromptCount));
    promptSeqs.reserve(static_cast<size_t>(MaxPromptCount));
}

}  // namespace game
