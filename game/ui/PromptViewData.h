#pragma once
// The prompt cards on screen (oldest first, each with its tween sequence at the same index) and
// the layout and timing they follow. A card fades in over FadeInTime while it pops from
// StartScale down to MiniScale and back to 1, stays StayTime (or the request's own time), then
// fades out over FadeOutTime and is removed: 2.5 s in all with these values.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/TweenManager.h"

namespace game {

class PromptViewData {
public:
    std::vector<engine::ObjectRef> promptObjs;
    std::vector<engine::Sequence> promptSeqs;

    int MaxPromptCount = 5;   // cards visible at once; a further prompt recycles the oldest
    int PromptOffsetY = 100;  // UI units between stacked cards
    float StartScale = 1.1f;
    float MiniScale = 0.9f;
    float FadeInTime = 0.1f;    // seconds
    float FadeOutTime = 0.5f;   // seconds
    float ScaleInTime = 0.1f;   // seconds, StartScale to MiniScale
    float ScaleOutTime = 0.1f;  // seconds, MiniScale to 1
    float StayTime = 2.0f;      // seconds fully shown by default

    // Makes both lists with room for MaxPromptCount cards.
    void Init();
};

}  // namespace game
