#pragma once
// The prompt panel (System layer, above every other panel; never hidden). Each prompt is a copy
// of promptTemplate (a card with a FadeGroup on its root and a child "_Content" holding the
// label) placed under the panel. Up to MaxPromptCount cards are live, stacked upward with the
// newest at y 0 and each older one PromptOffsetY higher; one more prompt recycles the oldest
// card (its sequence is killed, the card shows the new text at the bottom).
//
// tweenCache holds the sequences the panel started and still runs: a sequence leaves it when it
// completes or is killed by a recycle, so a long run does not collect dead handles.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/TweenManager.h"
#include "game/ui/BasePanel.h"
#include "game/ui/PromptQueueData.h"
#include "game/ui/PromptViewData.h"

namespace game {

class TipsPanel : public BasePanel {
public:
    static void Register();

    TipsPanel() = default;
    TipsPanel(const TipsPanel& other) : BasePanel(other), promptTemplate(other.promptTemplate) {}

    engine::ObjectRef promptTemplate;  // set in the panel template

    // Queues the prompt and shows it at once (the queue is empty again on return).
    void ShowTips(const std::string& tips, float showTime = 0.0f);

    void Awake() override;
    void ShowMe() override {}
    void HideMe() override {}

    // For tests: the live cards and the started sequences still held.
    const PromptViewData& ViewData() const { return viewData; }
    size_t TweenCacheCount() const { return tweenCache.size(); }

protected:
    void RegistTween(const engine::TweenHandle& tween) { tweenCache.push_back(tween); }
    // Kills every held sequence without completing it and forgets them.
    void KillAllTween();

private:
    void ClearTweenCache() { tweenCache.clear(); }
    void ReleaseTween(const engine::TweenHandle& tween);

    void OnPromptUpdate();
    void ShowPrompt(const PromptData& data);
    void PlayPromptAnim(engine::GameObject& card, const PromptData& data);
    void ResetPrompt(engine::GameObject& card);
    void CompletePrompt(engine::ObjectRef card);

    PromptQueueData promptQueueData;
    PromptViewData viewData;
    std::vector<engine::TweenHandle> tweenCache;
};

}  // namespace game
