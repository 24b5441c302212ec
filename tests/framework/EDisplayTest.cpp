// The display base over a tiny concrete display that records its hooks: the setter rules, Init,
// Dispose at once and after a delay in scaled time, the dispose event, and the id holder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/EDisplay.h"
#include "framework/IEObjectID.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "tests/support/CaseName.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;
using game::EDisplay;

namespace {

// Records every change hook as text made of the incoming value and the field's value at the moment
// of the call. The second half still shows the old value, which is how the tests see that a setter
// calls its hook before it stores. The change hooks do not forward to the base; only OnDispose
// does.
class ProbeDisplay final : public BehaviourOf<ProbeDisplay, EDisplay> {
public:
    std::vector<std::string> hooks;
    // Counts entries into OnDispose by whatever route: Dispose at once, a delay running out, or
    // EndByItself. Init does not reset it, so a test that reuses the display sees a running total.
    int disposeSteps = 0;

    // What an effect does when its life time runs out.
    void EndByItself() { OnDispose(); }

protected:
    // The bool is promoted to int by std::to_string, so the text holds 1 or 0, as in "color 1 was
    // 0".
    void OnChangeColor(bool value) override {
        hooks.push_back("color " + std::to_string(value) + " was " + std::to_string(_changeColor));
    }
    // std::to_string prints a float with six decimals, so going from 1 to 2 gives "speed 2.000000
    // was 1.000000".
    void OnSpeedChange(float value) override {
        hooks.push_back("speed " + std::to_string(value) + " was " + std::to_string(playSpeed));
    }
    void OnActiveChange(bool value) override {
        hooks.push_back("active " + std::to_string(value) + " was " + std::to_string(_active));
    }
    // A fresh display has an empty name, so its first entry ends in a blank: "animation run was ".
    void OnAnimationChange(const std::string& value) override {
        hooks.push_back("animation " + value + " was " + _animationName);
    }
    // The forward to the base matters: EndByItself reaches the base only through it, and without
    // it no dispose callback would run and isDisposed would stay false.
    void OnDispose() override {
        ++disposeSteps;
        EDisplay::OnDispose();
    }
};

// Gives each test its own node carrying one ProbeDisplay.
class EDisplayTest : public zvtest::EngineFixture {
protected:
    // The static counter is set back before AddComponent, because creating the display already
    // draws a number from it. In the other order the ID would depend on which tests ran earlier in
    // the process.
    void SetUp() override {
        EngineFixture::SetUp();
        EDisplay::instanceID = EDisplay::kFirstInstanceId;
        m_Node = Node::Create("display");
        m_Display = m_Node->AddComponent<ProbeDisplay>();
    }

    ProbeDisplay& Display() { return *m_Display; }

    Ref<Node> m_Node;
    Ref<ProbeDisplay> m_Display;
};

// No test code calls Init here, so the values seen come from creation alone. The empty hook list
// shows that the starting speed and active state are set without going through the hooks.
TEST_F(EDisplayTest, CreationRunsInitAndTakesTheFirstInstanceNumber) {
    EXPECT_EQ(Display().ID, EDisplay::kFirstInstanceId);
    EXPECT_EQ(EDisplay::instanceID, EDisplay::kFirstInstanceId + 1);
    EXPECT_TRUE(Display().Active());
    EXPECT_FLOAT_EQ(Display().PlaySpeed(), 1.0f);
    EXPECT_FALSE(Display().isDisposed);
    EXPECT_TRUE(Display().hooks.empty());
}

TEST_F(EDisplayTest, DisposeAtOnceRunsTheStepOnceOnly) {
    Display().Dispose(0.0f);
    EXPECT_EQ(Display().disposeSteps, 1);
    EXPECT_TRUE(Display().isDisposed);
    // Both later requests must be ignored. The 20 frames add up to 2.5 s, well past the 1 s delay,
    // so a second step that had been scheduled would show in the count.
    Display().Dispose(0.0f);
    Display().Dispose(1.0f);
    Frames(20, 0.125f);
    EXPECT_EQ(Display().disposeSteps, 1);
}

// Each frame adds 0.125 * 2 = 0.25 to the waited time. After four frames that is 1.0, and the
// fifth makes 1.25, which is more than the delay of 1. These values are exact in binary, so the
// boundary check does not hang on rounding.
TEST_F(EDisplayTest, DelayedDisposeRunsInScaledDisplayTime) {
    Display().PlaySpeed(2.0f);
    Display().Dispose(1.0f);
    EXPECT_EQ(Display().disposeSteps, 0);
    // 0.125 s frames at speed 2: four make exactly the delay, which is not yet more than it.
    Frames(4, 0.125f);
    EXPECT_EQ(Display().disposeSteps, 0);
    Frame(0.125f);
    EXPECT_EQ(Display().disposeSteps, 1);
    // Both timer fields are back at zero once the step has run, and the ten frames after that must
    // not run it again.
    EXPECT_FLOAT_EQ(Display()._delayTime, 0.0f);
    EXPECT_FLOAT_EQ(Display().dureationDelayTIme, 0.0f);
    Frames(10, 0.125f);
    EXPECT_EQ(Display().disposeSteps, 1);
}

// At speed 0 each frame adds nothing to the waited time, so 100 frames leave it at 0. The flag
// isDisposed is still true, because it is set when the disposal is requested and not when the step
// runs.
TEST_F(EDisplayTest, DelayedDisposeAtSpeedZeroNeverEnds) {
    Display().PlaySpeed(0.0f);
    Display().Dispose(1.0f);
    Frames(100, 0.125f);
    EXPECT_EQ(Display().disposeSteps, 0);
    EXPECT_TRUE(Display().isDisposed);
}

// The 20 frames cover 2.5 s, five times the delay, so a delay that survived Init would have ended
// the display by then.
TEST_F(EDisplayTest, InitDropsAPendingDelay) {
    Display().Dispose(0.5f);
    Display().Init();
    Frames(20, 0.125f);
    EXPECT_EQ(Display().disposeSteps, 0);
    EXPECT_FALSE(Display().isDisposed);
}

// Callbacks run in the order they were added, and only when OnDispose is reached without a Dispose
// call. Both ways out leave the display disposed, so Init has to come before each reuse.
TEST_F(EDisplayTest, DisposeEventRunsOnlyWhenTheDisplayEndsByItself) {
    std::vector<int> ran;
    Display().disposeEvent.push_back([&] { ran.push_back(1); });
    Display().disposeEvent.push_back([&] { ran.push_back(2); });
    // A callable is stored first so that the later check shows the ending display cleared it, and
    // not that it was empty all along.
    Display().OnAnimationPlayEnd = [](const std::string&) {};
    Display().EndByItself();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Display().disposeEvent.empty());
    EXPECT_FALSE(Display().OnAnimationPlayEnd);
    EXPECT_TRUE(Display().isDisposed);

    // Reused and disposed by the game: the callbacks added before are dropped unrun.
    Display().Init();
    // The entries 1 and 2 from the first ending are removed, so an empty list below means that
    // callback 3 did not run.
    ran.clear();
    Display().disposeEvent.push_back([&] { ran.push_back(3); });
    Display().Dispose(0.0f);
    EXPECT_TRUE(ran.empty());
    // One step came from EndByItself and one from this Dispose.
    EXPECT_EQ(Display().disposeSteps, 2);

    Display().Init();
    Display().disposeEvent.push_back([&] { ran.push_back(4); });
    // Init put the speed back to 1, so the waited time passes 0.25 on the third frame, at 0.375.
    // The delayed route must leave callback 4 unrun just as the immediate one does.
    Display().Dispose(0.25f);
    Frames(10, 0.125f);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(Display().disposeSteps, 3);
}

// One row of the property table: set acts on a fresh display, hooks is the complete list of
// entries expected from it, and check then reads the stored state.
struct HookCase {
    const char* name;
    std::function<void(ProbeDisplay&)> set;
    std::vector<std::string> hooks;
    std::function<void(ProbeDisplay&)> check;
};

// The parameter interface is mixed in on its own because EDisplayTest already brings the gtest
// base class; TestWithParam would add a second one.
class EDisplayHookTest : public EDisplayTest, public ::testing::WithParamInterface<HookCase> {};

// The hook texts are compared before check runs, so anything check does to the display cannot
// disturb the recorded list.
TEST_P(EDisplayHookTest, CallsTheHookBeforeStoring) {
    const HookCase& c = GetParam();
    c.set(Display());
    EXPECT_EQ(Display().hooks, c.hooks);
    c.check(Display());
}

// An empty hooks list is an assertion too: the setter must stay silent. The last argument makes
// test names from the case names, which contain blanks that gtest does not accept in a name.
INSTANTIATE_TEST_SUITE_P(
    Properties, EDisplayHookTest,
    ::testing::Values(HookCase{"play speed unchanged still copies",
                               [](ProbeDisplay& d) {
                                   // Effect speed is moved away from 1 first. Setting the play
                                   // speed to the 1 it already has calls no hook, yet effect speed
                                   // falls from 3 to 1, so the copy happens outside the change
                                   // check.
                                   d.EffectSpeed(3.0f);
                                   d.PlaySpeed(1.0f);
                               },
                               {},
                               [](ProbeDisplay& d) { EXPECT_FLOAT_EQ(d.EffectSpeed(), 1.0f); }},
                      HookCase{"play speed changed",
                               [](ProbeDisplay& d) { d.PlaySpeed(2.0f); },
                               {"speed 2.000000 was 1.000000"},
                               [](ProbeDisplay& d) {
                                   EXPECT_FLOAT_EQ(d.PlaySpeed(), 2.0f);
                                   EXPECT_FLOAT_EQ(d.EffectSpeed(), 2.0f);
                               }},
                      HookCase{"effect speed has no hook",
                               [](ProbeDisplay& d) { d.EffectSpeed(4.0f); },
                               {},
                               [](ProbeDisplay& d) { EXPECT_FLOAT_EQ(d.PlaySpeed(), 1.0f); }},
                      HookCase{"change colour same",
                               [](ProbeDisplay& d) { d.ShowChangeColor(false); },
                               {},
                               [](ProbeDisplay& d) { EXPECT_FALSE(d.ShowChangeColor()); }},
                      HookCase{"change colour other",
                               [](ProbeDisplay& d) { d.ShowChangeColor(true); },
                               {"color 1 was 0"},
                               [](ProbeDisplay& d) { EXPECT_TRUE(d.ShowChangeColor()); }},
                      HookCase{"active same",
                               [](ProbeDisplay& d) { d.Active(true); },
                               {},
                               [](ProbeDisplay& d) { EXPECT_TRUE(d.Active()); }},
                      HookCase{"active other",
                               [](ProbeDisplay& d) { d.Active(false); },
                               {"active 0 was 1"},
                               [](ProbeDisplay& d) {
                                   EXPECT_FALSE(d.Active());
                                   // The base leaves the scene object alone; models hide their
                                   // renderers.
                                   EXPECT_TRUE(d.GetNode()->IsActiveSelf());
                               }},
                      HookCase{"animation name twice",
                               [](ProbeDisplay& d) {
                                   // The same name is set twice on purpose: unlike speed, colour
                                   // and active state, this setter calls its hook for an equal
                                   // value as well.
                                   d.AnimationName("run");
                                   d.AnimationName("run");
                               },
                               {"animation run was ", "animation run was run"},
                               [](ProbeDisplay& d) { EXPECT_EQ(d.AnimationName(), "run"); }}),
    zvtest::CaseName());

// Writing the yaw that is already there leaves the rotation alone, roll of 20 included. A
// different yaw keeps the pitch and sets the roll to zero: (10, 30, 20) becomes (10, 90, 0).
TEST_F(EDisplayTest, RotateAngleKeepsAnUnchangedYawAndDropsTheRollOtherwise) {
    Display().EulerAngle(Vec3{10.0f, 30.0f, 20.0f});
    Quat before = m_Node->GetRotation();
    Display().RotateAngle(Display().RotateAngle());
    // The components are compared exactly, because rebuilding the rotation from its angles could
    // shift the last bits even at an equal yaw.
    EXPECT_EQ(m_Node->GetRotation().x, before.x);
    EXPECT_EQ(m_Node->GetRotation().y, before.y);
    EXPECT_EQ(m_Node->GetRotation().z, before.z);
    EXPECT_EQ(m_Node->GetRotation().w, before.w);

    Display().RotateAngle(90.0f);
    Vec3 angles = Display().EulerAngle();
    EXPECT_NEAR(angles.x, 10.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 90.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 0.0f, 1e-3f);
}

// Every property is moved off its starting value first, so that each check below tells a reset
// from a value that was merely left alone.
TEST_F(EDisplayTest, InitResetsForReuseAndKeepsSpeedColourAndEvent) {
    Display().PlaySpeed(2.0f);
    Display().EffectSpeed(3.0f);
    Display().ShowChangeColor(true);
    Display().Active(false);
    Display().AnimationName("win");
    Display().updatedTime = 4.0f;
    Display().waitCreateTime = -7;
    // This callback is dropped by the Dispose that follows. The one added after Dispose is still
    // there after Init, hence the size of 1 below: Init itself does not empty the list.
    Display().disposeEvent.push_back([] {});
    Display().Dispose(0.0f);
    Display().disposeEvent.push_back([] {});
    m_Node->SetActive(false);
    // The setters above filled the list, so it is emptied to show that Init writes the fields
    // without calling hooks.
    Display().hooks.clear();

    Display().Init();
    EXPECT_TRUE(Display().hooks.empty());
    EXPECT_FLOAT_EQ(Display().PlaySpeed(), 1.0f);
    // Init does not go through the PlaySpeed setter, which would have copied 1 over this 3.
    EXPECT_FLOAT_EQ(Display().EffectSpeed(), 3.0f);
    EXPECT_TRUE(Display().ShowChangeColor());
    EXPECT_TRUE(Display().Active());
    EXPECT_TRUE(Display().AnimationName().empty());
    EXPECT_FLOAT_EQ(Display().updatedTime, 0.0f);
    EXPECT_EQ(Display().waitCreateTime, 0);
    EXPECT_FALSE(Display().isDisposed);
    EXPECT_EQ(Display().disposeEvent.size(), 1u);
    EXPECT_TRUE(m_Node->IsActiveSelf());
    // Each Init draws a new number: creation took the first, this call the second, and the counter
    // stands one further.
    EXPECT_EQ(Display().ID, EDisplay::kFirstInstanceId + 1);
    EXPECT_EQ(EDisplay::instanceID, EDisplay::kFirstInstanceId + 2);
}

// The parent sits at x = 10, so world and local values differ: world x 1 is local -9, and local x
// 1 is world 11.
TEST_F(EDisplayTest, PlacementGoesToTheDisplaysNode) {
    Ref<Node> parent = Node::Create("parent");
    parent->SetPosition(Vec3{10.0f, 0.0f, 0.0f});
    m_Node->SetParent(parent.Get(), false);

    Display().SetPosition(game::Vector3{1.0f, 2.0f, 3.0f});
    EXPECT_EQ(Display().Position(), (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(Display().LocalPosition(), (Vec3{-9.0f, 2.0f, 3.0f}));
    Display().SetLocalPosition(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(Display().Position(), (Vec3{11.0f, 0.0f, 0.0f}));
    Display().Scale(2.0f);
    EXPECT_EQ(Display().LocalScale(), (Vec3{2.0f, 2.0f, 2.0f}));
    Display().SetScale(3.0f, 1.0f, 1.0f);
    // With unequal axes the single-number getter answers with x: 3 out of (3, 1, 1).
    EXPECT_FLOAT_EQ(Display().Scale(), 3.0f);
    // Without a locator the base answers with its own node and ignores the centre angle.
    EXPECT_EQ(Display().GetLocator("head"), m_Node.Get());
    Display().SetCenterAngle(0.0f, 45.0f, 0.0f);
    EXPECT_EQ(m_Node->GetLocalEulerAngles(), Vec3::Zero());
}

// Disposal raises the number by one, so a number noted earlier no longer equals the current one.
// The setter takes a value as given.
TEST(IEObjectIDTest, DisposalMovesTheIdOn) {
    game::IEObjectID id;
    EXPECT_EQ(id.ObjectID(), -99999);
    id.ObjectDispose();
    EXPECT_EQ(id.ObjectID(), -99998);
    id.ObjectID(5);
    EXPECT_EQ(id.ObjectID(), 5);
}

}  // namespace
