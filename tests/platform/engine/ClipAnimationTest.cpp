// The clip-list animation: how long a clip plays, looping, missing names, the order of its
// states and the requests it keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;

namespace {

class ClipAnimationTest : public zvtest::EngineFixture {
protected:
    // The engine's object table owns the clip, and the Ref returned here refers to it. The cast is
    // valid because the object was just made as an AnimationClip.
    Ref<AnimationClip> Clip(const std::string& name, float length, bool loop) {
        return Ref<AnimationClip>(static_cast<AnimationClip*>(
            Engine().GetObjects().Add(std::make_unique<AnimationClip>(name, length, loop))));
    }
    // The order of the calls matters: it is the order of the states, and the first one, "hit", is
    // what PlayDefault plays. The tests' frame counts depend on the lengths 0.8, 0.5 and 0.2.
    ClipAnimation* MakeAnimation() {
        ClipAnimation* animation = Node::Create("fx")->AddComponent<ClipAnimation>();
        animation->AddClip(Clip("hit", 0.8f, false), "hit");
        animation->AddClip(Clip("spin", 0.5f, true), "spin");
        animation->AddClip(Clip("appear", 0.2f, false), "appear");
        return animation;
    }
};

TEST_F(ClipAnimationTest, AClipThatDoesNotLoopStopsAtItsLength) {
    ClipAnimation* animation = MakeAnimation();
    ASSERT_TRUE(animation->Play("hit"));
    Frames(15, 0.05f);  // 0.75 s
    EXPECT_TRUE(animation->IsPlaying());
    Frames(2, 0.05f);  // 0.85 s
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(ClipAnimationTest, ALoopingClipPlaysUntilStop) {
    ClipAnimation* animation = MakeAnimation();
    ASSERT_TRUE(animation->Play("spin"));
    // 2 s in all, four full runs of the 0.5 s clip, without the clip ending by itself.
    Frames(40, 0.05f);
    EXPECT_TRUE(animation->IsPlaying());
    animation->Stop();
    Frame();
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(ClipAnimationTest, PlayOfAMissingNameIsFalseAndLeavesTheClipPlaying) {
    ClipAnimation* animation = MakeAnimation();
    animation->Play("spin");
    // The name is looked up before anything is stopped, so a failed Play changes nothing and
    // reports it only through its result.
    EXPECT_FALSE(animation->Play("nope"));
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_EQ(animation->GetPlayingName(), "spin");
    EXPECT_EQ(animation->GetClip("nope"), nullptr);
}

TEST_F(ClipAnimationTest, StatesKeepInsertionOrderAndAClipAddedAgainKeepsItsPlace) {
    ClipAnimation* animation = MakeAnimation();
    // Adding under a name in use replaces the clip in place: "hit" now lasts 1.5 but is still
    // first, and therefore still the default.
    animation->AddClip(Clip("hit2", 1.5f, false), "hit");
    std::vector<std::string> names;
    std::vector<float> lengths;
    for (const ClipAnimation::State& state : animation->GetStates()) {
        names.push_back(state.name);
        lengths.push_back(state.length);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"hit", "spin", "appear"}));
    EXPECT_EQ(lengths, (std::vector<float>{1.5f, 0.5f, 0.2f}));
    EXPECT_TRUE(animation->PlayDefault());
    EXPECT_EQ(animation->GetPlayingName(), "hit");
}

TEST_F(ClipAnimationTest, PlaysAndStopsAreRecordedWithFrameAndComponent) {
    ClipAnimation* animation = MakeAnimation();
    ClipAnimation::ClearRequests();
    animation->Play("hit");
    // Puts one frame between the two plays, so that the recorded frame numbers must differ by
    // exactly one.
    Frame();
    animation->Play("spin");  // stops what played
    animation->Stop();
    std::vector<ClipAnimation::Request> requests = ClipAnimation::GetRequests();
    // Three entries, not four: starting "spin" over "hit" adds no stop entry for "hit". Only the
    // explicit Stop is recorded, under the name of the clip it ended.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].action, "play");
    EXPECT_EQ(requests[0].name, "hit");
    EXPECT_EQ(requests[1].frame, requests[0].frame + 1);
    EXPECT_EQ(requests[1].name, "spin");
    EXPECT_EQ(requests[2].action, "stop");
    EXPECT_EQ(requests[2].name, "spin");
    EXPECT_EQ(requests[2].componentId, animation->GetInstanceId());
}

TEST_F(ClipAnimationTest, ACopyHasTheClipsAndPlaysNothingYet) {
    ClipAnimation* animation = MakeAnimation();
    animation->Play("spin");
    // The copy takes over the clip list but not what is playing, so it stays silent until its own
    // Play.
    Ref<Node> copy = Object::Instantiate(animation->GetNode());
    auto* copied = copy->GetComponent<ClipAnimation>();
    EXPECT_FALSE(copied->IsPlaying());
    EXPECT_EQ(copied->GetClipCount(), 3);
    EXPECT_TRUE(copied->Play("appear"));
}

TEST_F(ClipAnimationTest, OnlyAnEnabledAnimationOnAnActiveNodeAdvances) {
    ClipAnimation* animation = MakeAnimation();
    animation->Play("hit");
    animation->SetEnabled(false);
    // 20 frames are 1 s, more than the 0.8 s of "hit", so the clip would have ended had it
    // advanced. IsPlaying remains true meanwhile: a pause of this kind is not a stop.
    Frames(20, 0.05f);
    EXPECT_TRUE(animation->IsPlaying());
    animation->SetEnabled(true);
    // Enabled again first, so the second pause is due to the inactive node alone. Once both are
    // back on, another 1 s runs the clip out.
    animation->GetNode()->SetActive(false);
    Frames(20, 0.05f);
    EXPECT_TRUE(animation->IsPlaying());
    animation->GetNode()->SetActive(true);
    Frames(20, 0.05f);
    EXPECT_FALSE(animation->IsPlaying());
}

}  // namespace
