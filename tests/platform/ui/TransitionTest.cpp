// Transitions on the toolkit's clock: keys set or tweened, completion after delay + duration x
// times, reverse play, stopping, plays of no length, sound and controller keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Packages.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Transition.h"

using namespace platform::ui;

namespace {

// Builds a key aimed at the child named "banner". Types with a single number, such as Alpha, use
// only a. Sound, controller and visibility keys pass 0 here and have their own fields set by the
// caller afterwards.
TransitionItem Key(float time, TransitionAction type, float a, float b = 0.0f, bool tween = false) {
    TransitionItem item;
    item.time = time;
    item.target = "banner";
    item.type = type;
    item.value = {a, b};
    item.tween = tween;
    return item;
}

// A view whose child "banner" slides in from y -120 to 0 over 0.5 s and fades out at 0.25 s.
class TransitionTest : public ::testing::Test {
protected:
    TransitionTest() {
        m_View = std::make_unique<Component>();
        auto banner = std::make_unique<Component>();
        banner->SetName("banner");
        m_Banner = m_View->AddChild(std::move(banner));
        m_Banner->SetXY(64, 0);
        auto show = std::make_unique<Transition>("showIn");
        // Keys name their target by a string, so the transition needs an owner whose child
        // "banner" can be found.
        show->SetOwner(m_View.get());
        show->AddItem(Key(0.0f, TransitionAction::XY, 64, -120));
        show->AddItem(Key(0.5f, TransitionAction::XY, 64, 0, true));
        // Added after the 0.5 s key although it is due earlier, so the order of adding is not the
        // order of time.
        show->AddItem(Key(0.25f, TransitionAction::Alpha, 0.5f));
        m_Show = m_View->AddTransition(std::move(show));
    }

    // Advances in whole steps: 0.5 s at 0.125 s takes four updates. The 1e-4 margin keeps rounding
    // from adding a fifth. Both step sizes used, 0.125 and 0.0625, are exact in binary, so the
    // clock lands on key times such as 0.25 s without drift.
    void Run(float seconds, float step = 0.125f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            m_Toolkit.Update(step);
        }
    }

    // Declared first and therefore destroyed last, so the clock outlives the view and the
    // transitions that play on it.
    Toolkit m_Toolkit;
    std::unique_ptr<Component> m_View;
    // Both raw pointers are borrowed from m_View, which owns the child and the transition.
    Component* m_Banner = nullptr;
    Transition* m_Show = nullptr;
};

TEST_F(TransitionTest, KeysAreSetAtTheirTimeOrTweenedFromThePreviousKey) {
    EXPECT_FLOAT_EQ(m_Show->duration(), 0.5f) << "the last key's time without an authored one";
    m_Show->Play();
    // No update has run yet: Play itself applies the keys at time 0. Alpha stays at 1 because its
    // only key is due at 0.25 s.
    EXPECT_FLOAT_EQ(m_Banner->y(), -120) << "the first keys show at once";
    EXPECT_FLOAT_EQ(m_Banner->alpha(), 1);
    Run(0.125f);
    // A quarter of the way through the tween: -120 + 120 * 0.125 / 0.5 = -90.
    EXPECT_FLOAT_EQ(m_Banner->y(), -90);
    EXPECT_FLOAT_EQ(m_Banner->alpha(), 1) << "a key without tween waits for its time";
    Run(0.125f);
    EXPECT_FLOAT_EQ(m_Banner->y(), -60);
    EXPECT_FLOAT_EQ(m_Banner->alpha(), 0.5f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(m_Banner->y(), 0);
    EXPECT_FLOAT_EQ(m_Banner->x(), 64);
    EXPECT_FALSE(m_Show->IsPlaying());
}

TEST_F(TransitionTest, CompletionComesAfterDelayPlusDurationTimesRounds) {
    struct Case {
        int times;
        float delay;
        float done;
    };
    // The delay counts once, not per round: two rounds after 0.5 s end at 0.5 + 2 * 0.5 = 1.5 s.
    const Case cases[] = {{1, 0.0f, 0.5f}, {3, 0.0f, 1.5f}, {1, 0.25f, 0.75f}, {2, 0.5f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.times << " times after " << c.delay);
        int completions = 0;
        const double start = m_Toolkit.Time();
        m_Show->Play([&] { ++completions; }, c.times, c.delay);
        // Stops one step short of the expected end, so the next step pins the completion to that
        // very update.
        Run(c.done - 0.125f);
        EXPECT_TRUE(m_Show->IsPlaying());
        EXPECT_EQ(completions, 0);
        Run(0.125f);
        EXPECT_FALSE(m_Show->IsPlaying());
        EXPECT_EQ(completions, 1);
        EXPECT_FLOAT_EQ(m_Banner->y(), 0);
        // Each case adds one play to the log, so the last record belongs to the current case.
        const Transition::PlayRecord& last = m_Show->PlayLog().back();
        EXPECT_EQ(last.outcome, Transition::Outcome::Completed);
        EXPECT_DOUBLE_EQ(last.startTime, start);
        // The recorded span includes the delay, because startTime is the moment of the Play call
        // and not that of the first key.
        EXPECT_NEAR(last.endTime - last.startTime, c.done, 1e-6);
        Run(1.0f);
        EXPECT_EQ(completions, 1) << "a finished play stays finished";
    }
}

TEST_F(TransitionTest, ADelayedPlayLeavesItsTargetsAloneUntilTheDelayEnds) {
    // Puts the banner where no key would, so an early write by the waiting play would show.
    m_Banner->SetXY(10, 20);
    m_Show->Play({}, 1, 0.25f);
    Run(0.125f);
    EXPECT_FLOAT_EQ(m_Banner->y(), 20);
    Run(0.125f);
    EXPECT_FLOAT_EQ(m_Banner->y(), -120);
}

TEST_F(TransitionTest, PlayReverseRunsTheKeysBackwards) {
    bool done = false;
    m_Show->PlayReverse([&] { done = true; });
    EXPECT_FLOAT_EQ(m_Banner->y(), 0) << "reverse starts on the last keys";
    EXPECT_FLOAT_EQ(m_Banner->alpha(), 0.5f);
    Run(0.125f);
    // Running back for 0.125 s is the same as standing at 0.375 s forwards: -120 + 120 * 0.75 =
    // -30. After 0.375 s it matches 0.125 s forwards, which is -90.
    EXPECT_FLOAT_EQ(m_Banner->y(), -30);
    Run(0.25f);
    EXPECT_FLOAT_EQ(m_Banner->y(), -90);
    EXPECT_FALSE(done);
    Run(0.125f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(m_Banner->y(), -120) << "and ends on the first";
    EXPECT_TRUE(m_Show->PlayLog().back().reversed);
}

TEST_F(TransitionTest, StopEndsThePlayWithOrWithoutItsFinalStateAndCallback) {
    struct Case {
        bool setToComplete;
        bool processCallback;
        float y;
    };
    // The two flags act independently. Halfway through, y is -60 and stays there without
    // setToComplete, or jumps to the last key's 0 with it; processCallback alone decides whether
    // the completion runs.
    const Case cases[] = {
        {false, false, -60}, {true, false, 0}, {false, true, -60}, {true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setToComplete << c.processCallback);
        int completions = 0;
        // Each play starts from the first keys again, so a case does not depend on where the one
        // before left the banner.
        m_Show->Play([&] { ++completions; });
        Run(0.25f);
        m_Show->Stop(c.setToComplete, c.processCallback);
        EXPECT_FALSE(m_Show->IsPlaying());
        EXPECT_FLOAT_EQ(m_Banner->y(), c.y);
        EXPECT_EQ(completions, c.processCallback ? 1 : 0);
        EXPECT_EQ(m_Show->PlayLog().back().outcome, Transition::Outcome::Stopped);
        Run(0.5f);
        EXPECT_FLOAT_EQ(m_Banner->y(), c.y) << "a stopped play moves nothing";
        EXPECT_EQ(completions, c.processCallback ? 1 : 0);
        // Both flags are set, so a stop that acted on an idle transition would show as an extra
        // completion.
        m_Show->Stop(true, true);
        EXPECT_EQ(completions, c.processCallback ? 1 : 0) << "stopping again does nothing";
    }
}

TEST_F(TransitionTest, PlayingAgainStopsTheRunningPlayWithoutItsCallback) {
    int first = 0;
    int second = 0;
    m_Show->Play([&] { ++first; });
    Run(0.25f);
    m_Show->Play([&] { ++second; });
    // The new play restarts from the first keys and does not continue from the -60 the first one
    // had reached.
    EXPECT_FLOAT_EQ(m_Banner->y(), -120);
    Run(0.5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    ASSERT_EQ(m_Show->PlayLog().size(), 2u);
    // The log runs from oldest to newest, so index 0 is the play that was interrupted.
    EXPECT_EQ(m_Show->PlayLog()[0].outcome, Transition::Outcome::Stopped);
}

TEST_F(TransitionTest, APlayOfNoLengthEndsOnItsFinalKeysAtOnce) {
    Transition flash("flash");
    flash.SetOwner(m_View.get());
    // Both keys lie at time 0, so the duration taken from the last key is 0 and Play completes
    // before it returns.
    flash.AddItem(Key(0.0f, TransitionAction::Alpha, 0.25f));
    flash.AddItem(Key(0.0f, TransitionAction::Scale, 2, 3));
    int completions = 0;
    flash.Play([&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(flash.IsPlaying());
    EXPECT_FLOAT_EQ(m_Banner->alpha(), 0.25f);
    EXPECT_FLOAT_EQ(m_Banner->scaleX(), 2);
    EXPECT_FLOAT_EQ(m_Banner->scaleY(), 3);
    // With a delay it ends when the delay does.
    flash.Play([&] { ++completions; }, 1, 0.25f);
    Run(0.125f);
    EXPECT_EQ(completions, 1);
    Run(0.125f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TransitionTest, ACallbackMayPlayTheTransitionAgain) {
    int rounds = 0;
    // The callback hands itself to Play by reference, so this variable must live until the last
    // round is over.
    std::function<void()> again = [&] {
        if (++rounds < 3) {
            m_Show->Play(again);
        }
    };
    m_Show->Play(again);
    Run(2.0f);
    // The first two completions start another play and the third does not, which makes three plays
    // of 0.5 s, all over within the 2 s run.
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(m_Show->PlayLog().size(), 3u);
    EXPECT_FALSE(m_Show->IsPlaying());
}

TEST_F(TransitionTest, ControllerAndVisibleKeysSwitchAtTheirTime) {
    Controller* state = m_Banner->AddController(
        std::make_unique<Controller>("state", std::vector<std::string>{"off", "on"}));
    Transition turnOn("turnOn");
    turnOn.SetOwner(m_View.get());
    TransitionItem page = Key(0.25f, TransitionAction::Controller, 0);
    // The controller is named by string and belongs to the banner, the key's target. Page 1 is
    // "on", the second of its two pages.
    page.controller = "state";
    page.page = 1;
    turnOn.AddItem(page);
    TransitionItem hide = Key(0.0f, TransitionAction::Visible, 0);
    hide.visible = false;
    // Added after the controller key yet due at time 0, so Play hides the banner at once.
    turnOn.AddItem(hide);
    TransitionItem show = Key(0.5f, TransitionAction::Visible, 0);
    // The visible field is left at its default, and the final check relies on that default being
    // true.
    turnOn.AddItem(show);
    turnOn.Play();
    EXPECT_FALSE(m_Banner->visible());
    EXPECT_EQ(state->selectedIndex(), 0);
    Run(0.25f);
    EXPECT_EQ(state->selectedIndex(), 1);
    // The controller has switched at 0.25 s, but the key that shows the banner is not due before
    // 0.5 s.
    EXPECT_FALSE(m_Banner->visible());
    Run(0.25f);
    EXPECT_TRUE(m_Banner->visible());
}

TEST_F(TransitionTest, SoundKeysPlayTheirPackageSoundOnceEachTimeTheyArePassed) {
    constexpr const char* kFx = R"({"schema": "ui-package/1", "name": "fx", "textures": [],
      "sounds": [{"id": "ding", "asset": "ding_clip"}], "items": []})";
    Package* fx = m_Toolkit.GetPackages().Add(
        kFx, "fx",
        [](const std::string& asset, const std::string&, AssetKind,
           const std::shared_ptr<PackageItem>& item) {
            // The loader answers at once with a clip named after the asset, which is how the sound
            // log can later be checked for "ding_clip".
            item->SetAsset(std::make_shared<platform::engine::AudioClip>(asset, 0.1f),
                           DestroyMethod::None);
        });
    ASSERT_NE(fx, nullptr) << m_Toolkit.GetPackages().LastError();
    // Sounds play only from loaded assets: the last case unloads them and expects silence.
    fx->LoadAllAssets();
    // The key below says just "ding", without a package. The view's source is what ties that id to
    // the package fx.
    m_View->SetSource("fx", "View");
    TransitionItem ding = Key(0.25f, TransitionAction::Sound, 0);
    ding.sound = "ding";
    ding.volume = 0.5f;
    m_Show->AddItem(ding);
    // Neither a sound no package holds nor a path plays anything.
    for (const char* nothing : {"ui://fx/nothing", "/etc/passwd", "ui://../fx/ding"}) {
        // These keys share the 0.25 s of the real sound key, so if one of them played, the counts
        // below would come out too high.
        TransitionItem missing = ding;
        missing.sound = nothing;
        m_Show->AddItem(missing);
    }
    // A reference to the running log, which grows over all cases; each case therefore compares
    // sizes before and after.
    const auto& log = m_Toolkit.GetSounds().Log();

    struct Case {
        bool reverse;
        int times;
        bool unloaded;
        size_t plays;
    };
    // One sound per pass in either direction, and three for three rounds. The unloaded case has to
    // stay last, because nothing loads the assets again.
    const Case cases[] = {
        {false, 1, false, 1}, {true, 1, false, 1}, {false, 3, false, 3}, {false, 1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reverse " << c.reverse << " times " << c.times
                                        << " unloaded " << c.unloaded);
        if (c.unloaded) {
            fx->UnloadAssets();
        }
        const size_t before = log.size();
        if (c.reverse) {
            m_Show->PlayReverse({}, c.times);
        } else {
            m_Show->Play({}, c.times);
        }
        // Two seconds cover the longest case, three rounds of 0.5 s.
        Run(2.0f, 0.0625f);
        ASSERT_EQ(log.size() - before, c.plays);
        if (c.plays > 0) {
            EXPECT_EQ(log.back().clip, "ding_clip");
            EXPECT_FLOAT_EQ(log.back().volumeScale, 0.5f);
        }
    }
}

TEST_F(TransitionTest, AMissingTargetIsSkippedAndADisposedComponentStopsItsPlays) {
    m_Show->Play();
    Run(0.125f);
    // Disposed in the middle of the tween, so the remaining position and alpha keys find no
    // banner. The play still keeps its time and goes on.
    m_Banner->Dispose();
    Run(0.125f);
    EXPECT_TRUE(m_Show->IsPlaying()) << "the other keys' targets are simply absent";
    m_View->Dispose();
    EXPECT_FALSE(m_Show->IsPlaying());
    // Runs the clock past the old end of the play, so anything still registered for the disposed
    // view would be reached here.
    m_Toolkit.Update(1.0f);
}

}  // namespace
