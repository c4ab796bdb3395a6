/*
 * Shows short prompts as a stack of cards that pop in, stay for a while and fade out. ShowTips
 * queues a prompt and OnPromptUpdate drains the queue into ShowPrompt, which makes or recycles a
 * card and has PlayPromptAnim animate it. CompletePrompt removes the card when its sequence ends.
 * promptObjs and promptSeqs are parallel lists, oldest first: a card and its sequence share one
 * index, so whatever changes one list must change the other.
 */
#include "game/ui/TipsPanel.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"

namespace game {
namespace {

// Null when the card has no FadeGroup on its root; the callers then skip the fades, and the card
// is still scaled and timed.
engine::FadeGroup* FadeOf(engine::GameObject& card) {
    return card.GetComponent<engine::FadeGroup>();
}

}  // namespace

void TipsPanel::Register() {
    engine::RegisterComponent<TipsPanel>("TipsPanel")
        .Field("promptTemplate", &TipsPanel::promptTemplate);
}

void TipsPanel::Awake() {
    BasePanel::Awake();
    promptQueueData = PromptQueueData();
    tweenCache.clear();
    viewData = PromptViewData();  // the template's values, if any, give way to the defaults
    viewData.Init();
    if (engine::GameObject* card = promptTemplate.Get()) {
        if (engine::FadeGroup* fade = FadeOf(*card)) fade->SetAlpha(0.0f);
    } else {
        engine::Log::Error("TipsPanel: promptTemplate 未设置");
    }
}

void TipsPanel::ShowTips(const std::string& tips, float showTime) {
    promptQueueData.Enqueue(PromptData{tips, std::nullopt, showTime});
    OnPromptUpdate();
}

void TipsPanel::OnPromptUpdate() {
    while (!promptQueueData.Empty())
        ShowPrompt(promptQueueData.Dequeue());
}

void TipsPanel::ShowPrompt(const PromptData& data) {
    engine::GameObject* source = promptTemplate.Get();
    if (source == nullptr) return;  // logged at creation
    engine::GameObject* card = nullptr;
    auto& objs = viewData.promptObjs;
    auto& seqs = viewData.promptSeqs;
    if (objs.size() < static_cast<size_t>(viewData.MaxPromptCount)) {
        card = GetWorld().Instantiate(*source, &Object());
        objs.push_back(card);
    } else {
        // The oldest card moves to the back and its sequence is dropped from the front.
        // PlayPromptAnim then pushes the new sequence to the back, which brings both lists into
        // step again.
        engine::ObjectRef oldest = objs.front();
        objs.erase(objs.begin());
        objs.push_back(oldest);
        card = oldest.Get();
        engine::Sequence seq = seqs.front();
        seq.Kill(false);  // the card stays: it shows the new prompt
        ReleaseTween(seq);
        seqs.erase(seqs.begin());
    }
    if (card == nullptr) return;
    if (!card->ActiveSelf()) card->SetActive(true);
    ResetPrompt(*card);
    PlayPromptAnim(*card, data);
    const size_t n = objs.size();
    for (size_t i = 0; i < n; ++i) {
        if (engine::GameObject* o = objs[i].Get()) {
            // The newest card has the last index and so lands at 0. With three cards and an offset
            // of 50, indexes 0, 1 and 2 get y 100, 50 and 0.
            o->SetLocalPosition(
                {0.0f,
                 static_cast<float>((n - 1 - i) * static_cast<size_t>(viewData.PromptOffsetY)),
                 0.0f});
        }
    }
}

// A recycled card still has the alpha and scale its last prompt left, so both go back to their
// start values before the animation begins.
void TipsPanel::ResetPrompt(engine::GameObject& card) {
    if (engine::FadeGroup* fade = FadeOf(card)) fade->SetAlpha(0.0f);
    card.SetLocalScale({viewData.StartScale, viewData.StartScale, viewData.StartScale});
}

void TipsPanel::PlayPromptAnim(engine::GameObject& card, const PromptData& data) {
    // Zero or less selects the default; TipsUtils::ShowTips passes 0 and relies on this.
    const float stay = data.showTime > 0.0f ? data.showTime : viewData.StayTime;
    if (engine::GameObject* content = card.FindChild("_Content")) {
        if (auto* label = content->GetComponentInChildren<engine::Label>(true))
            label->SetText(data.content);
    }
    engine::FadeGroup* fade = FadeOf(card);
    // The pop and the fade-in run beside the sequence, from its start.
    if (fade) engine::tween::Fade(fade, 1.0f, viewData.FadeInTime).SetEase(engine::Ease::InOutSine);
    // The callbacks below run later, when the card may already be destroyed, so they hold a
    // reference that can be tested.
    const engine::ObjectRef cardRef(&card);
    const float scaleOut = viewData.ScaleOutTime;
    engine::tween::Scale(&card, viewData.MiniScale, viewData.ScaleInTime)
        .OnComplete([cardRef, scaleOut] {
            if (engine::GameObject* c = cardRef.Get()) engine::tween::Scale(c, 1.0f, scaleOut);
        });
    // The stay is counted from the start and includes the fade-in: a stay of 2 s and a fade-out of
    // 0.5 s complete after 2.5 s.
    engine::Sequence seq = engine::tween::NewSequence();
    seq.AppendInterval(stay);
    if (fade)
        seq.Append(
            engine::tween::Fade(fade, 0.0f, viewData.FadeOutTime).SetEase(engine::Ease::InOutSine));
    const engine::Ref<TipsPanel> self(this);
    seq.OnComplete([self, cardRef] {
        if (TipsPanel* panel = self.Get()) panel->CompletePrompt(cardRef);
    });
    RegistTween(seq);
    viewData.promptSeqs.push_back(seq);
}

// The card is looked up by identity because its index shifts as older cards leave or are recycled.
// The remaining cards keep their places until the next ShowPrompt stacks them anew.
void TipsPanel::CompletePrompt(engine::ObjectRef card) {
    auto& objs = viewData.promptObjs;
    auto it = std::find(objs.begin(), objs.end(), card);
    if (it == objs.end()) return;
    const auto index = it - objs.begin();
    // Must come before the erase below, since the handle is read from promptSeqs.
    ReleaseTween(viewData.promptSeqs[static_cast<size_t>(index)]);
    objs.erase(it);
    viewData.promptSeqs.erase(viewData.promptSeqs.begin() + index);
    if (engine::GameObject* o = card.Get()) GetWorld().Destroy(o);
}

void TipsPanel::ReleaseTween(const engine::TweenHandle& tween) {
    std::erase(tweenCache, tween);
}

void TipsPanel::KillAllTween() {
    for (engine::TweenHandle& tween : tweenCache)
        tween.Kill(false);
    ClearTweenCache();
}

}  // namespace game
