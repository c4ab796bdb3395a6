/*
 * Hands out the oldest request, moving it before pop destroys the element.
 */
#include "game/ui/PromptQueueData.h"

namespace game {

PromptData PromptQueueData::Dequeue() {
    PromptData data = std::move(promptQueue.front());
    promptQueue.pop();
    return data;
}

}  // namespace game
