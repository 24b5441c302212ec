// Interval timers on toolkit time and the ease curves tweens use.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/Ease.h"
#include "platform/ui/Timers.h"

using platform::ui::Ease;
using platform::ui::Timers;

namespace {

// Timers are keyed by address here, so only the distinct addresses of these two matter and their
// values are never read.
const int kOwner = 1;
const int kOther = 2;

TEST(TimersTest, RepeatZeroFiresEveryIntervalAtMostOncePerUpdate) {
    Timers timers;
    int fired = 0;
    timers.Add(
        0.05f, 0, [&] { ++fired; }, &kOwner);
    // Sixty frames of 1/60 s hold twenty intervals of 0.05 s.
    for (int i = 0; i < 60; ++i) {
        timers.Update(1.0f / 60.0f);
    }
    // Three frames of 1/60 s fill one interval of 0.05 s, so 60 / 3 = 20. The exact count leaves
    // no room for a firing lost to rounding in the summed floats.
    EXPECT_EQ(fired, 20);

    // A long frame fires once and does not make the timer catch up.
    fired = 0;
    timers.Update(0.5f);
    EXPECT_EQ(fired, 1);
    timers.Update(0.01f);
    EXPECT_EQ(fired, 1);
    // 0.01 + 0.04 s make up one fresh interval after the long frame. Had the rest of the 0.5 s
    // been carried over, the 0.01 s update above would already have fired.
    timers.Update(0.04f);
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(timers.Exists(&kOwner));
}

TEST(TimersTest, CountedTimerEndsAfterItsRepeats) {
    Timers timers;
    int fired = 0;
    timers.Add(
        1.0f, 2, [&] { ++fired; }, &kOwner);
    for (int i = 0; i < 5; ++i) {
        timers.Update(1.0f);
    }
    // Five updates each span a whole interval, but the repeat count of 2 allows only the first two
    // to fire.
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timers.Exists(&kOwner));
}

TEST(TimersTest, SameKeyReArmsInsteadOfAddingASecond) {
    Timers timers;
    std::vector<int> fired;
    timers.Add(
        1.0f, 1, [&] { fired.push_back(1); }, &kOwner);
    timers.Update(0.8f);
    timers.Add(
        1.0f, 1, [&] { fired.push_back(2); }, &kOwner);
    EXPECT_EQ(timers.Count(), 1u);
    // The first add would be due by now, at 0.8 + 0.8 = 1.6 s. The re-armed timer has counted only
    // 0.8 s and needs the next 0.2 s.
    timers.Update(0.8f);
    EXPECT_TRUE(fired.empty()) << "re-arming counts from the new add";
    timers.Update(0.2f);
    EXPECT_EQ(fired, std::vector<int>{2});
    EXPECT_FALSE(timers.Exists(&kOwner));
}

TEST(TimersTest, CallbacksMayRemoveAndAddTimers) {
    Timers timers;
    int own = 0;
    int other = 0;
    int added = 0;
    timers.Add(
        1.0f, 0,
        [&] {
            ++own;
            timers.Remove(&kOwner);
            timers.Remove(&kOther);
            // The null key belongs to no owner, so the two removals above cannot touch this timer
            // and it is the one left in the final count.
            timers.Add(
                1.0f, 0, [&] { ++added; }, static_cast<const void*>(nullptr));
        },
        &kOwner);
    // Added second, so the first timer's callback runs before this one's turn and can still take
    // it away.
    timers.Add(
        1.0f, 0, [&] { ++other; }, &kOther);
    timers.Update(1.0f);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(other, 0) << "removed before its turn in the same update";
    EXPECT_EQ(added, 0) << "a timer added during an update waits for the next";
    EXPECT_FALSE(timers.Exists(&kOwner));
    timers.Update(1.0f);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(timers.Count(), 1u);
}

TEST(TimersTest, ACallbackReArmingItsOwnTimerKeepsIt) {
    Timers timers;
    int fired = 0;
    // The lambda reaches itself through this variable by reference, so the variable has to be
    // alive whenever the timer fires.
    std::function<void()> again = [&] {
        ++fired;
        timers.Add(2.0f, 1, again, &kOwner);
    };
    timers.Add(1.0f, 1, again, &kOwner);
    timers.Update(1.0f);
    EXPECT_TRUE(timers.Exists(&kOwner)) << "the re-armed timer is not used up";
    // The re-armed interval is 2 s, counted from the firing at 1 s, so nothing is due at 2 s and
    // the second firing comes at 3 s.
    timers.Update(1.0f);
    EXPECT_EQ(fired, 1);
    timers.Update(1.0f);
    EXPECT_EQ(fired, 2);
}

TEST(TimersTest, ADisposedOwnerDropsItsTimers) {
    Timers timers;
    platform::ui::Component parent;
    platform::ui::Object* child = parent.AddChild(std::make_unique<platform::ui::Object>());
    int fired = 0;
    timers.Add(
        1.0f, 0, [&] { ++fired; }, child);
    EXPECT_TRUE(timers.Exists(child));
    parent.Dispose();
    EXPECT_FALSE(timers.Exists(child));
    timers.Update(1.0f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(timers.Count(), 0u);
    // Comes last because child still serves as a key in the checks above.
    platform::ui::Object::FreeDisposed();
}

TEST(EaseTest, EndsAreExactAndBackOutOvershoots) {
    for (Ease ease : {Ease::Linear, Ease::SineIn, Ease::SineOut, Ease::SineInOut, Ease::QuadOut,
                      Ease::BackOut}) {
        // Compared without tolerance, since a tween that ends on an ease value of almost 1 would
        // stop short of its target.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(ease, 2.0f), 1.0f) << "time past the end stays on the end";
    }
    struct Case {
        Ease ease;
        float t;
        float value;
    };
    // The sine rows follow from cos(pi/4) = 0.70711: SineIn gives 1 - 0.70711, and SineInOut at a
    // quarter gives (1 - 0.70711) / 2 = 0.14645. QuadOut at half gives 1 - 0.5 * 0.5 = 0.75.
    const std::vector<Case> cases = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::SineIn, 0.5f, 0.29289f},
        {Ease::SineOut, 0.5f, 0.70711f},
        {Ease::SineInOut, 0.25f, 0.14645f},
        {Ease::QuadOut, 0.5f, 0.75f},
        // 1 + 2.70158 * (-0.3)^3 + 1.70158 * (-0.3)^2
        {Ease::BackOut, 0.7f, 1.0802f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-4f) << static_cast<int>(c.ease);
    }
}

}  // namespace
