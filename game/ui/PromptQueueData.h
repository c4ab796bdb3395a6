#pragma once
// The prompt requests not shown yet, first in first out.

#include <queue>

#include "game/ui/PromptData.h"

namespace game {

class PromptQueueData {
public:
    void Enqueue(PromptData data) { promptQueue.push(std::move(data)); }
    // The oldest request; the queue must not be empty.
    PromptData Dequeue();
    bool Empty() const { return promptQueue.empty(); }

private:
    std::queue<PromptData> promptQueue;
};

}  // namespace game
