// Tweens: values over time with eases, completion, sequences, kill, and targets that die.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Fadeable.h"
#include "engine/tween/Tween.h"
#include "tests/common/Harness.h"

namespace {

// Starts tweens on an object, a fadeable component or a plain float, advances the world in frames
// of 0.125 s and compares values and callback counts at chosen moments. A tween runs by itself
// once created; its settings are chained on before the first Step, and a handle is kept only where
// the test kills it or builds a sequence. Callbacks write to locals of the test, so their order
// and number can be checked.
class Glow : public engine::Component, public engine::Fadeable {
public:
    float alpha = 1.0f;
    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

class TweenTest : public ::testing::Test {
protected:
    testing_support::Harness h{0.125};  // exact in binary: no rounding at thresholds
    engine::GameObject* obj = h.World().CreateObject("obj");
};

TEST_F(TweenTest, MoveFollowsTheEaseAndCompletesOnce) {
    int completed = 0;
    engine::tween::Move(obj, {10, 0, 0}, 1.0f).SetEase(engine::Ease::Linear).OnComplete([&] {
        ++completed;
    });
    // Four frames are 0.5 s, half of the duration; with a linear ease that is x = 5.
    h.Step(4);
    EXPECT_NEAR(obj->Position().x, 5.0f, 1e-4f);
    h.Step(4);
    EXPECT_FLOAT_EQ(obj->Position().x, 10.0f);
    EXPECT_EQ(completed, 1);
    h.Step(3);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartIsReadAfterTheDelay) {
    // No ease is set, so the default one applies. The target 4 is an absolute height, not a
    // distance.
    engine::tween::LocalMoveY(obj, 4.0f, 1.0f).SetDelay(0.5f);
    h.Step(2);
    obj->SetLocalPosition({0, 2, 0});  // moved before the tween starts: it starts from here
    h.Step(2);                         // 0.5 s: starts
    h.Step(4);                         // halfway: out-quad gives 0.75
    // The start is 2 and the distance 2, so 2 + 1.5 = 3.5. A start read at creation, from height
    // 0, would give 3.
    EXPECT_NEAR(obj->LocalPosition().y, 2.0f + 2.0f * 0.75f, 1e-4f);
}

TEST_F(TweenTest, SequenceRunsItemsInOrderWithIntervalsJoinsAndCallbacks) {
    std::vector<std::string> order;
    // Timeline: x runs from 0 to 0.25 and the joined scale from 0 to 0.5. The interval follows the
    // longer of the two and ends at 0.75, where the callback fires; y then runs to 1.0.
    auto seq = engine::tween::NewSequence();
    seq.Append(
           engine::tween::LocalMoveX(obj, 1.0f, 0.25f).OnComplete([&] { order.push_back("x"); }))
        .Join(engine::tween::Scale(obj, 2.0f, 0.5f).OnComplete([&] { order.push_back("scale"); }))
        .AppendInterval(0.25f)
        .AppendCallback([&] { order.push_back("callback"); })
        .Append(
            engine::tween::LocalMoveY(obj, 1.0f, 0.25f).OnComplete([&] { order.push_back("y"); }));
    seq.OnComplete([&] { order.push_back("sequence"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    // 0.375 s: x is finished, the joined scale is not.
    h.Step(3);
    EXPECT_EQ(order, (std::vector<std::string>{"x"}));
    h.Step(3);  // 0.75 s: the interval after the join is over
    EXPECT_EQ(order, (std::vector<std::string>{"x", "scale", "callback"}));
    h.Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"x", "scale", "callback", "y", "sequence"}));
}

TEST_F(TweenTest, KillWithoutAndWithCompletion) {
    int completed = 0;
    auto t =
        engine::tween::LocalMoveX(obj, 10.0f, 1.0f).SetEase(engine::Ease::Linear).OnComplete([&] {
            ++completed;
        });
    h.Step(2);
    t.Kill();
    // Read after the kill and compared ten frames later: the value stays at the point reached and
    // does not jump to 10.
    const float where = obj->LocalPosition().x;
    h.Step(10);
    EXPECT_FLOAT_EQ(obj->LocalPosition().x, where);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t.IsActive());

    auto u = engine::tween::LocalMoveX(obj, -3.0f, 1.0f).OnComplete([&] { ++completed; });
    // Killing with completion sets the end value and runs the callback within the call; no Step
    // follows before the checks.
    u.Kill(true);
    EXPECT_FLOAT_EQ(obj->LocalPosition().x, -3.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, TargetDestroyedEndsSilentlyAndSequenceGoesOn) {
    auto* doomed = h.World().CreateObject("doomed");
    bool doomedCompleted = false, seqCompleted = false;
    auto seq = engine::tween::NewSequence();
    seq.Append(
           engine::tween::Move(doomed, {1, 1, 0}, 0.5f).OnComplete([&] { doomedCompleted = true; }))
        .Join(engine::tween::Move(obj, {2, 0, 0}, 0.5f));
    seq.OnComplete([&] { seqCompleted = true; });
    h.Step(2);
    // 0.25 s into two moves of 0.5 s, so the target vanishes halfway. The joined move of the other
    // object still has to finish and bring the sequence to its end.
    h.World().DestroyImmediate(doomed);
    h.Step(5);
    EXPECT_FALSE(doomedCompleted);
    EXPECT_TRUE(seqCompleted);
    EXPECT_FLOAT_EQ(obj->Position().x, 2.0f);
}

TEST_F(TweenTest, KillTweensOfEndsOneObjectsChannelAloneEvenInsideASequence) {
    auto* other = h.World().CreateObject("other");
    // Shared by the move and the sequence, so a final value of 1 shows that just one of the two
    // callbacks ran.
    int completed = 0;
    auto seq = engine::tween::NewSequence();
    seq.Append(engine::tween::LocalMoveY(obj, 4.0f, 1.0f).OnComplete([&] { ++completed; }));
    seq.OnComplete([&] { ++completed; });
    engine::tween::Scale(obj, 2.0f, 0.5f).SetEase(engine::Ease::Linear);
    engine::tween::Move(other, {3, 0, 0}, 0.5f);
    h.Step(2);
    const float y = obj->LocalPosition().y;
    // One tween ends: the scale belongs to another channel and the second move to another object.
    EXPECT_EQ(engine::tween::KillTweensOf(obj, engine::TweenChannel::Position), 1u);
    // Ten frames in all, 1.25 s, go past the sequence's full second although its only item was
    // killed.
    h.Step(8);
    EXPECT_FLOAT_EQ(obj->LocalPosition().y, y) << "the move stopped where it was";
    EXPECT_EQ(completed, 1) << "only the sequence completes, without its killed move";
    EXPECT_FLOAT_EQ(obj->LocalScale().x, 2.0f) << "the scale tween ran on";
    EXPECT_FLOAT_EQ(other->Position().x, 3.0f) << "other objects' tweens are untouched";

    engine::tween::Scale(obj, 5.0f, 1.0f);
    engine::tween::LocalMoveX(obj, 5.0f, 1.0f);
    // With no channel given both kinds count. The earlier tweens have run out by now, so only the
    // two just made are found.
    EXPECT_EQ(engine::tween::KillTweensOf(obj), 2u);
    EXPECT_EQ(engine::tween::KillTweensOf(nullptr), 0u);
}

TEST_F(TweenTest, FadeAndFloatAndRealTimeTweens) {
    auto* glow = obj->AddComponent<Glow>();
    float value = 0.0f;
    engine::tween::Fade(glow, 0.0f, 0.5f).SetEase(engine::Ease::InOutSine);
    engine::tween::Float(
        0.0f, 8.0f, 0.5f, [&](float v) { value = v; }, obj)
        .SetEase(engine::Ease::Linear)
        .SetIgnoreTimeScale();
    h.World().SetTimeScale(0.0f);
    // 0.25 s of real time is half of 0.5 s, so the linear float stands at 4 of 8, while the fade
    // has not moved.
    h.Step(2);
    EXPECT_NEAR(value, 4.0f, 1e-4f) << "real-time tweens run under time scale 0";
    EXPECT_FLOAT_EQ(glow->alpha, 1.0f) << "game-time tweens do not";
    h.World().SetTimeScale(1.0f);
    // 0.625 s under normal time scale covers the whole fade, which had used up none of its time
    // before.
    h.Step(5);
    EXPECT_FLOAT_EQ(glow->alpha, 0.0f);
    EXPECT_FLOAT_EQ(value, 8.0f);
}

// Between the ends the curves differ, and OutBack even passes 1 on its way. The shared rule is
// that each starts at 0 and ends at 1, so a finished tween rests on its target.
TEST(Ease, EndpointsAndShapes) {
    for (engine::Ease e : {engine::Ease::Linear, engine::Ease::OutQuad, engine::Ease::InOutSine,
                           engine::Ease::InCubic, engine::Ease::OutBack, engine::Ease::OutBounce}) {
        EXPECT_NEAR(engine::Evaluate(e, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(engine::Evaluate(e, 1.0f), 1.0f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(engine::Evaluate(engine::Ease::InOutSine, 0.5f), 0.5f);
    // 1 - (1 - 0.5)² = 0.75, the factor used in the delay test above.
    EXPECT_FLOAT_EQ(engine::Evaluate(engine::Ease::OutQuad, 0.5f), 0.75f);
}

}  // namespace
