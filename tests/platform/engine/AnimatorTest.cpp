// The state-machine animator over one controller: playing at a time, cross-fades, speed, states
// without clips, stopping, state behaviours, and the requests it keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/StateBehaviourTypes.h"
#include "platform/engine/Time.h"
#include "tests/platform/engine/EngineRecorder.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/EngineAssets.h"

using namespace platform::engine;

namespace {

// Counts how often its state was entered.
class EnterCounter : public StateBehaviour {
public:
    // Static because the controller names the behaviour only by type, so a test holds no instance
    // it could ask. The count spans the whole process, which is why SetUp sets it back to zero.
    static inline int s_Entries = 0;
    void OnStateEnter(Animator&) override { ++s_Entries; }
};

// The tests' numbers come from these lengths in seconds: idle 1, at01 0.8, run 2. Only at01 does
// not loop, only at01 carries a behaviour, and "empty" has no clip. There is a single layer, so
// layer 0 is the one valid index.
const char* const kController = R"({"format": "controller/1",
  "clips": [{"name": "idle", "length": 1, "loop": true}, {"name": "at01", "length": 0.8},
            {"name": "run", "length": 2, "loop": true}],
  "layers": [{"states": [{"name": "idle", "clip": "idle"},
                         {"name": "at01", "clip": "at01", "behaviours": [{"type": "EnterCounter"}]},
                         {"name": "run", "clip": "run"}, {"name": "empty"}]}],
  "parameters": [{"name": "blend", "type": "float", "value": 0.5}]})";

int32_t Hash(const char* name) {
    return Animator::StringToHash(name);
}

// Gives each test a fresh animator on a node named "knight" with the controller above set and
// nothing playing yet. The node's name matters, since the log text expected further down contains
// it.
class AnimatorTest : public zvtest::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        // The type registry outlives a single test, so SetUp finds the type already there when
        // several tests run in one process. The check keeps it from being registered twice, and it
        // comes before the read of the controller that names the type.
        if (StateBehaviourTypes::Find("EnterCounter") == nullptr) {
            StateBehaviourTypes::Register<EnterCounter>("EnterCounter");
        }
        EnterCounter::s_Entries = 0;
        std::string error;
        m_Controller = zvtest::ReadEngineAsset<AnimatorController>("knight", kController, &error);
        // A fatal failure here makes gtest skip the test body, so no test runs with m_Animator
        // still null.
        ASSERT_TRUE(m_Controller) << error;
        m_Animator = Node::Create("knight")->AddComponent<Animator>();
        m_Animator->SetController(m_Controller);
    }
    // Reads the current state, which during a cross-fade is still the source. The target's time
    // has to be read through GetNextState.
    float Now() const { return m_Animator->GetCurrentState().normalizedTime; }

    Ref<AnimatorController> m_Controller;
    Animator* m_Animator = nullptr;
    // Outlives the player, whose shutdown still reaches the recorders.
    enginetest::Calls m_Calls;
};

TEST_F(AnimatorTest, PlaysAStateAtOnceAtTheGivenNormalizedTime) {
    // A normalized time counts whole runs of the clip, so 2.0 means two finished loops and is kept
    // as given, not wrapped to 0. A frame of 0.25 s on the 1 s clip then adds 0.25 and gives 2.25.
    m_Animator->Play(Hash("idle"), 0, 2.0f);
    Animator::StateInfo state = m_Animator->GetCurrentState();
    EXPECT_EQ(state.shortNameHash, Hash("idle"));
    EXPECT_FLOAT_EQ(state.normalizedTime, 2.0f);
    EXPECT_FLOAT_EQ(state.length, 1.0f);
    EXPECT_TRUE(state.loop);
    Frame(0.25f);
    EXPECT_NEAR(Now(), 2.25f, 1e-5f);
    EXPECT_EQ(m_Animator->GetFloat("blend"), 0.5f);
}

TEST_F(AnimatorTest, ACrossFadeReportsTheSourceUntilItHasRunThenTheTarget) {
    m_Animator->Play(Hash("idle"));
    m_Animator->CrossFade(Hash("run"), 0.05f);  // 0.05 of the idle's 1 s
    // Three frames make 0.03 s, short of the 0.05 s fade, so both states are live. They advance by
    // the same seconds over their own lengths: idle reaches 0.03 / 1 and run 0.03 / 2 = 0.015.
    Frames(3, 0.01f);
    EXPECT_EQ(m_Animator->GetCurrentState().shortNameHash, Hash("idle"));
    EXPECT_NEAR(Now(), 0.03f, 1e-5f);
    EXPECT_TRUE(m_Animator->IsInTransition());
    EXPECT_EQ(m_Animator->GetNextState().shortNameHash, Hash("run"));
    EXPECT_NEAR(m_Animator->GetNextState().normalizedTime, 0.03f / 2.0f, 1e-5f);
    // Now 0.07 s have passed and the fade is over. The target keeps the time it gathered since the
    // fade began, 0.07 / 2 = 0.035, and does not restart when it becomes current.
    Frames(4, 0.01f);
    EXPECT_EQ(m_Animator->GetCurrentState().shortNameHash, Hash("run"));
    EXPECT_NEAR(Now(), 0.07f / 2.0f, 1e-5f);
    EXPECT_FALSE(m_Animator->IsInTransition());
    // A hash of 0 stands for no state, here because no transition is left.
    EXPECT_EQ(m_Animator->GetNextState().shortNameHash, 0);
}

TEST_F(AnimatorTest, ANewCrossFadeReplacesTheTargetAndPlayCancelsIt) {
    m_Animator->Play(Hash("idle"));
    m_Animator->CrossFade(Hash("run"), 0.5f);
    Frames(3, 0.1f);
    // The first fade has run 0.3 s of its 0.5 s. The new one counts from zero: after 0.3 s more it
    // is still under way, whereas a clock carried over would stand at 0.6 s and have ended it.
    m_Animator->CrossFade(Hash("at01"), 0.5f);
    Frames(3, 0.1f);
    EXPECT_EQ(m_Animator->GetNextState().shortNameHash, Hash("at01"));
    // Play takes effect in the call itself, with no frame in between: the pending fade to at01 is
    // dropped and run becomes current at the given time.
    m_Animator->Play(Hash("run"), 0, 0.25f);
    EXPECT_FALSE(m_Animator->IsInTransition());
    EXPECT_FLOAT_EQ(Now(), 0.25f);
}

TEST_F(AnimatorTest, SpeedScalesTheGrowthWhichGoesPastOneWhetherItLoopsOrNot) {
    m_Animator->SetSpeed(2.0f);
    m_Animator->Play(Hash("idle"));
    // 50 frames of 0.01 s at speed 2 make 1.0 s of the 1 s clip. One more frame adds 0.02, and the
    // result stays above 1 instead of wrapping.
    Frames(50, 0.01f);
    EXPECT_NEAR(Now(), 1.0f, 1e-4f);
    Frame(0.01f);
    EXPECT_NEAR(Now(), 1.02f, 1e-4f);
    m_Animator->Play(Hash("at01"));  // not looping
    // 1 s at speed 2 is 2 s of a 0.8 s clip, so the time reads 2.5. A clip that does not loop is
    // not held at 1 either, so a value of 1 or more is what tells that it has ended.
    Frames(10, 0.1f);
    EXPECT_NEAR(Now(), 2.0f / 0.8f, 1e-4f);
}

// With a length of 0 there is nothing to divide the step by. The time goes to 1 on the first step
// and stays there, so code that waits for a normalized time of 1 still gets on.
TEST_F(AnimatorTest, AStateWithoutClipReadsOneAfterOneStep) {
    m_Animator->Play(Hash("empty"));
    EXPECT_EQ(m_Animator->GetCurrentState().length, 0.0f);
    Frame();
    EXPECT_EQ(Now(), 1.0f);
    Frames(3);
    EXPECT_EQ(Now(), 1.0f);
}

TEST_F(AnimatorTest, UnknownStatesAreIgnoredAndRecorded) {
    m_Animator->Play(Hash("idle"), 0, 0.5f);
    // Drops the entry of the play above, so that just the three refused calls are left to count.
    Animator::ClearRequests();
    m_Animator->Play(Hash("nope"));
    m_Animator->CrossFade(Hash("nope"), 0.05f);
    m_Animator->Play(Hash("idle"), 3);  // no such layer
    // None of the refused calls disturbed idle: neither its state nor its time of 0.5 changed.
    EXPECT_EQ(m_Animator->GetCurrentState().shortNameHash, Hash("idle"));
    EXPECT_FLOAT_EQ(Now(), 0.5f);
    std::vector<Animator::Request> requests = Animator::GetRequests();
    ASSERT_EQ(requests.size(), 3u);
    for (const Animator::Request& request : requests) {
        EXPECT_EQ(request.action, "ignored");
        EXPECT_EQ(request.componentId, m_Animator->GetInstanceId());
        EXPECT_EQ(request.frame, Time::GetFrameCount());
    }
    // The hash is kept as it was asked for, even though no state has it, so the history shows
    // which request failed.
    EXPECT_EQ(requests[0].state, Hash("nope"));
    EXPECT_FALSE(m_Animator->HasState(0, Hash("nope")));
    EXPECT_TRUE(m_Animator->HasState(0, Hash("empty")));
}

TEST_F(AnimatorTest, StopPlaybackFreezesUntilTheNextPlay) {
    m_Animator->Play(Hash("idle"));
    Frame(0.1f);
    // The state stays current and its time stays at 0.1 while the next five frames pass. The later
    // Play both sets the new time and lifts the freeze, so a single 0.1 s frame takes 0.5 to 0.6.
    m_Animator->StopPlayback();
    Frames(5, 0.1f);
    EXPECT_NEAR(Now(), 0.1f, 1e-5f);
    m_Animator->Play(Hash("idle"), 0, 0.5f);
    Frame(0.1f);
    EXPECT_NEAR(Now(), 0.6f, 1e-5f);
    std::vector<std::string> actions;
    for (const Animator::Request& request : Animator::GetRequests()) {
        actions.push_back(request.action);
    }
    // The history belongs to the class, not to one animator, and holds requests only: the frames
    // in between leave no entry.
    EXPECT_EQ(actions, (std::vector<std::string>{"play", "stop", "play"}));
}

TEST_F(AnimatorTest, StateBehavioursAreToldOncePerEntryByPlayOrCrossFade) {
    m_Animator->Play(Hash("at01"));
    Frames(3);
    EXPECT_EQ(EnterCounter::s_Entries, 1);
    m_Animator->Play(Hash("idle"));
    // Entry is told when the fade starts, not when it completes: the count is already 2 before any
    // frame has run. The ten frames after that finish the fade and must not count the state a
    // second time.
    m_Animator->CrossFade(Hash("at01"), 0.05f);
    EXPECT_EQ(EnterCounter::s_Entries, 2);
    Frames(10);
    EXPECT_EQ(m_Animator->GetCurrentState().shortNameHash, Hash("at01"));
    EXPECT_EQ(EnterCounter::s_Entries, 2);
}

TEST_F(AnimatorTest, NonFiniteTimesStartAtZeroAndBadDurationsAreImmediate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A NaN start would spread into every later time, since adding to NaN gives NaN. It is
    // replaced by 0 and logged once.
    m_Animator->Play(Hash("idle"), 0, nan);
    EXPECT_EQ(Now(), 0.0f);
    EXPECT_EQ(EngineLog::Instance().Count(
                  "Animator.Play on knight: normalized time is not a finite number; starting at 0"),
              1u);
    // A negative, NaN or infinite duration leaves no fade to run: the target is current right
    // after the call, at its own start time of 0.25. Playing idle first gives every round the same
    // source state.
    for (float duration : {-1.0f, nan, inf}) {
        m_Animator->Play(Hash("idle"));
        m_Animator->CrossFade(Hash("run"), duration, 0, 0.25f);
        EXPECT_EQ(m_Animator->GetCurrentState().shortNameHash, Hash("run")) << duration;
        EXPECT_FLOAT_EQ(Now(), 0.25f) << duration;
        EXPECT_FALSE(m_Animator->IsInTransition()) << duration;
    }
}

TEST_F(AnimatorTest, AStatePlayedInAnUpdateAdvancesInThatFramesAnimationStep) {
    auto* driver = m_Animator->GetNode()->AddComponent<enginetest::Recorder>(&m_Calls, "driver");
    // The hook is set after this frame, so it first runs in the measured frame below.
    Frame();  // the driver starts
    driver->onUpdate = [this](enginetest::Recorder&) { m_Animator->Play(Hash("idle")); };
    Frame(0.1f);
    // Updates run before the animation step, so a state begun in Update gets that frame's full 0.1
    // s. With the opposite order this would read 0.
    EXPECT_NEAR(Now(), 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, ACopyHasTheControllerAndPlaysNothingYet) {
    m_Animator->SetSpeed(0.5f);
    m_Animator->Play(Hash("run"), 0, 0.5f);
    // Settings travel with a copy, here the controller (the same object, not a second one) and the
    // speed. The playing state does not, hence a current hash of 0 although the source is halfway
    // through run.
    Ref<Node> copy = Object::Instantiate(m_Animator->GetNode());
    auto* animator = copy->GetComponent<Animator>();
    EXPECT_EQ(animator->GetController(), m_Controller.Get());
    EXPECT_EQ(animator->GetSpeed(), 0.5f);
    EXPECT_EQ(animator->GetCurrentState().shortNameHash, 0);
    animator->Play(Hash("at01"));
    EXPECT_EQ(animator->GetCurrentState().shortNameHash, Hash("at01"));
}

TEST_F(AnimatorTest, TheControllerListsInlineAndFileClips) {
    // Both files go into the package before the load starts, because the controller refers to this
    // clip by its address.
    Package().Add("anim/hit", "anim/hit.clip.json",
                  R"({"format": "clip/1", "length": 0.4, "loop": true})");
    Package().Add("knight_ctrl", "anim/knight.controller.json", R"({"format": "controller/1",
        "clips": [{"name": "idle", "length": 1}, "anim/hit"],
        "layers": [{"states": [{"name": "hit", "clip": "anim/hit"}]}]})");
    auto handle = Assets().LoadObjectAsync<AnimatorController>("knight_ctrl");
    RunUntil([&] { return handle.IsDone(); }, 10);
    AnimatorController* controller = handle.GetResult().Get();
    ASSERT_NE(controller, nullptr) << handle.GetError();
    // The list keeps the order of the file and mixes both forms. An inline clip goes by its own
    // name, while a clip from a file goes by the address it was listed under.
    const auto& clips = controller->GetClips();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].name, "idle");
    EXPECT_EQ(clips[0].length, 1.0f);
    EXPECT_EQ(clips[1].name, "anim/hit");
    EXPECT_FLOAT_EQ(clips[1].length, 0.4f);
    const AnimatorController::State* hit = controller->FindState(0, Hash("hit"));
    ASSERT_NE(hit, nullptr);
    // The state has no length or loop of its own in the file: both come from the clip file it
    // points to.
    EXPECT_FLOAT_EQ(hit->length, 0.4f);
    EXPECT_TRUE(hit->loop);
}

}  // namespace
