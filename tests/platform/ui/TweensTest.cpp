// Property tweens on the toolkit's clock: end values, eases, kills, repeats and disposed targets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Tweens.h"

using platform::engine::Vec2;
using platform::ui::Component;
using platform::ui::Ease;
using platform::ui::Object;
using platform::ui::Toolkit;
using platform::ui::TweenProperty;
using platform::ui::Tweens;

namespace {

// A kind with a number of its own, as a progress bar has.
class Gauge : public Object, public platform::ui::TweenValueTarget {
public:
    // Tweens of TweenProperty::Value read their start through this method and write each step
    // through SetTweenValue.
    double tweenValue() const override { return m_Value; }
    void SetTweenValue(double value) override { m_Value = value; }
    // Starts at 10 rather than 0, so a tween that ignored the current value would give a different
    // midpoint.
    double m_Value = 10;
};

void Advance(Toolkit& toolkit, float seconds, float step = 1.0f / 60.0f) {
    for (float t = 0; t < seconds - 1e-6f; t += step) {
        toolkit.Update(step);
    }
}

class TweensTest : public testing::Test {
protected:
    // Must stay ahead of m_Tweens, which is bound to a member of it; members are initialised in
    // the order they are declared.
    Toolkit m_Toolkit;
    Tweens& m_Tweens = m_Toolkit.GetTweens();
    Object m_Obj;
};

TEST_F(TweensTest, EveryPropertyEndsExactlyOnItsTargetAtDelayPlusDuration) {
    struct Case {
        TweenProperty property;
        Vec2 to;
        // A plain function pointer is enough because the readers capture nothing. Those for
        // properties with one number put 0 in the second place, to match the 0 in the target.
        Vec2 (*read)(const Object&);
    };
    const std::vector<Case> cases = {
        {TweenProperty::X,
         {101.3f, 0},
         [](const Object& o) {
             return Vec2{o.x(), 0};
         }},
        {TweenProperty::Y,
         {-7.7f, 0},
         [](const Object& o) {
             return Vec2{o.y(), 0};
         }},
        {TweenProperty::XY, {64, -120}, [](const Object& o) { return o.xy(); }},
        {TweenProperty::Width,
         {333.3f, 0},
         [](const Object& o) {
             return Vec2{o.width(), 0};
         }},
        {TweenProperty::Height,
         {0.1f, 0},
         [](const Object& o) {
             return Vec2{o.height(), 0};
         }},
        {TweenProperty::Size,
         {20.5f, 40.25f},
         [](const Object& o) {
             return Vec2{o.width(), o.height()};
         }},
        {TweenProperty::Scale,
         {1.1f, 0.9f},
         [](const Object& o) {
             return Vec2{o.scaleX(), o.scaleY()};
         }},
        {TweenProperty::Alpha,
         {0.3f, 0},
         [](const Object& o) {
             return Vec2{o.alpha(), 0};
         }},
        {TweenProperty::Rotation,
         {-15, 0},
         [](const Object& o) {
             return Vec2{o.rotation(), 0};
         }},
    };
    for (const Case& c : cases) {
        Object obj;
        // Gives the size properties a start that differs from each of their targets.
        obj.SetSize(50, 50);
        int completed = 0;
        // Without a start value the tween begins at the current one. Delay and duration add up to
        // 0.9 s, so the checks at 0.85 s and 0.95 s lie on either side of the end.
        m_Tweens.To(obj.Weak(), c.property, c.to, 0.7f)
            .SetDelay(0.2f)
            .SetEase(Ease::SineInOut)
            .OnComplete([&] { ++completed; });
        EXPECT_TRUE(m_Tweens.IsTweening(&obj, c.property));
        Advance(m_Toolkit, 0.85f);
        EXPECT_EQ(completed, 0) << static_cast<int>(c.property);
        Advance(m_Toolkit, 0.1f);
        EXPECT_EQ(completed, 1) << static_cast<int>(c.property);
        // Exact equality on purpose: interpolating to numbers such as 101.3 can miss the last bit,
        // so the end has to be the target value itself.
        EXPECT_EQ(c.read(obj), c.to) << static_cast<int>(c.property);
        EXPECT_FALSE(m_Tweens.IsTweening(&obj));
    }
}

TEST_F(TweensTest, BackOutOvershootsThenSettlesOnTheTarget) {
    m_Obj.SetScale(0.5f, 0.5f);
    m_Tweens.To(m_Obj.Weak(), TweenProperty::Scale, Vec2{1, 1}, 0.3f).SetEase(Ease::BackOut);
    float highest = 0;
    for (int i = 0; i < 30; ++i) {
        m_Toolkit.Update(0.01f);
        highest = std::max(highest, m_Obj.scaleX());
    }
    // BackOut passes its end by about a tenth of the distance. Going from 0.5 to 1, that is 0.05,
    // a peak near 1.05, and the bound leaves room for sampling every 0.01 s.
    EXPECT_GT(highest, 1.04f);
    EXPECT_EQ(m_Obj.scaleX(), 1.0f);
    EXPECT_EQ(m_Obj.scaleY(), 1.0f);
}

TEST_F(TweensTest, KillStopsWhereItIsOrCompletes) {
    for (bool complete : {false, true}) {
        Object obj;
        int completed = 0;
        // Five arguments give start, end and duration: from 0 to 100 in 1 s, so x is 50 when the
        // kill comes at 0.5 s.
        m_Tweens.To(obj.Weak(), TweenProperty::X, 0.0f, 100.0f, 1.0f).OnComplete([&] {
            ++completed;
        });
        // Four arguments give end and duration only: alpha goes from its current 1 to 0 in 1 s. It
        // does not go from 0 to 1.
        m_Tweens.To(obj.Weak(), TweenProperty::Alpha, 0.0f, 1.0f).SetDelay(2.0f).OnComplete([&] {
            ++completed;
        });
        m_Toolkit.Update(0.5f);
        EXPECT_FLOAT_EQ(obj.x(), 50.0f);
        // Without a property, the kill takes in both tweens of the object. Completing also reaches
        // the one still in its delay, so alpha jumps to 0 and both callbacks run.
        m_Tweens.Kill(&obj, complete);
        EXPECT_FALSE(m_Tweens.IsTweening(&obj));
        EXPECT_EQ(obj.x(), complete ? 100.0f : 50.0f);
        EXPECT_EQ(obj.alpha(), complete ? 0.0f : 1.0f) << "the second tween had not started";
        EXPECT_EQ(completed, complete ? 2 : 0);
        m_Toolkit.Update(1.0f);
        EXPECT_EQ(obj.x(), complete ? 100.0f : 50.0f) << "a killed tween moves no more";
    }
}

TEST_F(TweensTest, RepeatWithReversalRunsBackAndEndsOnTheLastCycle) {
    int completed = 0;
    // Two repeats mean three cycles, 3 s in all. Reversal turns every second cycle round, so the
    // third runs forward and the tween ends on 100.
    m_Tweens.To(m_Obj.Weak(), TweenProperty::X, 0.0f, 100.0f, 1.0f)
        .SetRepeat(2, true)
        .OnComplete([&] { ++completed; });
    m_Toolkit.Update(0.25f);
    EXPECT_FLOAT_EQ(m_Obj.x(), 25.0f);
    m_Toolkit.Update(1.0f);
    // At 1.25 s the second cycle is a quarter through on its way back: 100 - 25 = 75.
    EXPECT_FLOAT_EQ(m_Obj.x(), 75.0f) << "the second cycle runs back";
    m_Toolkit.Update(1.0f);
    EXPECT_FLOAT_EQ(m_Obj.x(), 25.0f) << "the third runs forward again";
    EXPECT_EQ(completed, 0);
    m_Toolkit.Update(0.75f);
    EXPECT_EQ(m_Obj.x(), 100.0f);
    EXPECT_EQ(completed, 1);

    // An odd number of cycles with reversal ends back on the start.
    Object other;
    m_Tweens.To(other.Weak(), TweenProperty::Y, 0.0f, 100.0f, 1.0f).SetRepeat(1, true);
    // One repeat makes two cycles, and this single update spans both: out to 100 and back to 0.
    m_Toolkit.Update(2.0f);
    EXPECT_EQ(other.y(), 0.0f);
    EXPECT_FALSE(m_Tweens.IsTweening(&other));
}

TEST_F(TweensTest, RepeatForEverKeepsRunningAcrossLongFrames) {
    // A repeat count of -1 never runs out, so only the Kill below ends this tween.
    m_Tweens.To(m_Obj.Weak(), TweenProperty::Rotation, -5.0f, 5.0f, 0.5f).SetRepeat(-1, true);
    m_Toolkit.Update(10.125f);  // twenty cycles and a quarter: forward again
    EXPECT_TRUE(m_Tweens.IsTweening(&m_Obj, TweenProperty::Rotation));
    // A quarter of the forward way from -5 to 5: -5 + 10 * 0.25 = -2.5. Half a second later it is
    // a quarter of the way back: 5 - 2.5 = 2.5.
    EXPECT_FLOAT_EQ(m_Obj.rotation(), -2.5f);
    m_Toolkit.Update(0.5f);
    EXPECT_FLOAT_EQ(m_Obj.rotation(), 2.5f) << "the next cycle runs back";
    m_Tweens.Kill(&m_Obj);
    EXPECT_EQ(m_Tweens.Count(), 0u);
}

TEST_F(TweensTest, DurationZeroEndsOnTheTargetAtOnce) {
    int completed = 0;
    m_Tweens.To(m_Obj.Weak(), TweenProperty::Alpha, 1.0f, 0.0f, 0.0f).OnComplete([&] {
        ++completed;
    });
    // Cycles of no length would never use up an endless repeat, so the tween ends on its target
    // instead. The reversal does not take it back to 0 either.
    m_Tweens.To(m_Obj.Weak(), TweenProperty::X, 0.0f, 9.0f, 0.0f).SetRepeat(-1, true);
    // An update by no time at all is enough to finish both tweens.
    m_Toolkit.Update(0.0f);
    EXPECT_EQ(m_Obj.alpha(), 0.0f);
    EXPECT_EQ(m_Obj.x(), 9.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(m_Tweens.Count(), 0u);
}

TEST_F(TweensTest, ConvenienceFormsStartFromTheCurrentValue) {
    m_Obj.SetXY(10, 20);
    Gauge gauge;
    m_Tweens.To(m_Obj.Weak(), TweenProperty::XY, Vec2{30, 60}, 1.0f);
    m_Tweens.To(gauge.Weak(), TweenProperty::Value, 20.0f, 1.0f);
    m_Toolkit.Update(0.5f);
    // Halfway values show the starts: x between 10 and 30, y between 20 and 60, and the gauge
    // between 10 and 20.
    EXPECT_FLOAT_EQ(m_Obj.x(), 20.0f);
    EXPECT_FLOAT_EQ(m_Obj.y(), 40.0f);
    EXPECT_DOUBLE_EQ(gauge.m_Value, 15.0);
    m_Toolkit.Update(0.5f);
    EXPECT_DOUBLE_EQ(gauge.m_Value, 20.0);
}

TEST_F(TweensTest, OverlappingPropertiesCountAsTweening) {
    // XY drives both coordinates, so a question about either one finds this tween, while one about
    // Size does not.
    m_Tweens.To(m_Obj.Weak(), TweenProperty::XY, Vec2{1, 1}, 1.0f);
    EXPECT_TRUE(m_Tweens.IsTweening(&m_Obj, TweenProperty::X));
    EXPECT_TRUE(m_Tweens.IsTweening(&m_Obj, TweenProperty::Y));
    EXPECT_FALSE(m_Tweens.IsTweening(&m_Obj, TweenProperty::Size));
    EXPECT_FALSE(m_Tweens.IsTweening(nullptr, TweenProperty::X));
}

TEST_F(TweensTest, ACompletionMayStartTheNextTween) {
    m_Tweens.To(m_Obj.Weak(), TweenProperty::X, 0.0f, 10.0f, 0.5f).OnComplete([&] {
        // Ends on 0 after 0.5 s, starting from wherever x stands, which is 10 once the first tween
        // has finished.
        m_Tweens.To(m_Obj.Weak(), TweenProperty::X, 0.0f, 0.5f);
    });
    m_Toolkit.Update(0.5f);
    // The new tween has not moved x within the update that started it.
    EXPECT_EQ(m_Obj.x(), 10.0f);
    EXPECT_TRUE(m_Tweens.IsTweening(&m_Obj, TweenProperty::X));
    m_Toolkit.Update(0.5f);
    EXPECT_EQ(m_Obj.x(), 0.0f);
}

// Completions run inside the update's walk: what they kill further on must not move, what they
// complete must complete once, and what they start waits for the next update.
TEST_F(TweensTest, ACompletionMayKillAndStartTweensTheUpdateHasStillToReach) {
    Object killed;
    Object completed;
    int killedDone = 0;
    int completedDone = 0;
    // Added first, so the walk reaches this tween before the two below, and its completion acts on
    // tweens whose turn is still to come.
    m_Tweens.To(m_Obj.Weak(), TweenProperty::X, 0.0f, 10.0f, 0.5f).OnComplete([&] {
        m_Tweens.Kill(&killed);
        // Puts y on 100 and runs the callback right here, in the middle of the walk. The walk must
        // then pass the tween by, or completedDone would reach 2.
        m_Tweens.Kill(&completed, true);
        m_Tweens.To(m_Obj.Weak(), TweenProperty::X, 0.0f, 0.5f);
    });
    m_Tweens.To(killed.Weak(), TweenProperty::X, 0.0f, 100.0f, 1.0f).OnComplete([&] {
        ++killedDone;
    });
    m_Tweens.To(completed.Weak(), TweenProperty::Y, 0.0f, 100.0f, 1.0f).OnComplete([&] {
        ++completedDone;
    });
    m_Toolkit.Update(0.5f);
    EXPECT_EQ(killed.x(), 0.0f) << "killed before the walk reached it";
    EXPECT_EQ(completed.y(), 100.0f);
    EXPECT_EQ(completedDone, 1);
    EXPECT_EQ(m_Obj.x(), 10.0f) << "the new tween waits for the next update";
    // Only the tween started by the completion is left; the finished, the killed and the completed
    // one no longer count.
    EXPECT_EQ(m_Tweens.Count(), 1u);
    m_Toolkit.Update(0.25f);
    // Half of 0.5 s on the way from 10 down to 0.
    EXPECT_FLOAT_EQ(m_Obj.x(), 5.0f);
    m_Toolkit.Update(1.0f);
    EXPECT_EQ(m_Obj.x(), 0.0f);
    EXPECT_EQ(killedDone, 0);
    EXPECT_EQ(completedDone, 1);
    EXPECT_EQ(m_Tweens.Count(), 0u);
}

TEST_F(TweensTest, ADisposedTargetDropsItsTweensUncompleted) {
    // A child tweening while its parent is disposed; both are freed by the toolkit's update.
    auto parent = std::make_unique<Component>();
    Object* child = parent->AddChild(std::make_unique<Object>());
    // The root takes over ownership, and the returned raw pointer is what the test keeps to
    // dispose the parent later.
    Component* holder = m_Toolkit.GetRoot().AddChild(std::move(parent));
    int completed = 0;
    m_Tweens.To(child->Weak(), TweenProperty::Alpha, 1.0f, 0.0f, 1.0f).OnComplete([&] {
        ++completed;
    });
    m_Toolkit.Update(0.5f);
    holder->Dispose();
    EXPECT_FALSE(m_Tweens.IsTweening(child)) << "a disposed object tweens no more";
    m_Toolkit.Update(0.5f);
    // The first of these two updates brings the tween to its full second and the second goes
    // beyond, so a surviving tween would have completed. From here on child must not be used,
    // since the updates free it.
    m_Toolkit.Update(0.5f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(m_Tweens.Count(), 0u);
}

}  // namespace
