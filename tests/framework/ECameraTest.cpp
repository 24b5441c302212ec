// The main camera's clip player as effect tags use it: when a camera clip plays, when it is
// refused, and what Stop puts back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/CameraManager.h"
#include "framework/ECamera.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;
using game::CameraManager;
using game::ECamera;

namespace {

// The camera animation is a static of ECamera, so the fixture sets it for each test and empties it
// afterwards.
class ECameraTest : public zvtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Ref<Node> rig = Node::Create("camera_rig");
        m_Animation = Ref<ClipAnimation>(rig->AddComponent<ClipAnimation>());
        ECamera::cameraAnimation = m_Animation;
        ClipAnimation::ClearRequests();
    }
    void TearDown() override {
        // Emptied before the engine goes down, so that the static does not carry a reference to a
        // destroyed object into the next test.
        ECamera::cameraAnimation = {};
        EngineFixture::TearDown();
    }
    // Makes a new clip at each call, even for a name used before, so a test that compares clips
    // has to keep the one it got.
    Ref<AnimationClip> Clip(const std::string& name) {
        return Ref<AnimationClip>(static_cast<AnimationClip*>(
            Engine().GetObjects().Add(std::make_unique<AnimationClip>(name, 0.4f, false))));
    }
    Ref<ClipAnimation> m_Animation;
};

TEST_F(ECameraTest, PlayAddsTheClipUnderItsNameOnceAndPlaysIt) {
    Ref<AnimationClip> shake = Clip("cam_shake");
    ECamera::Play(shake);
    ECamera::Play(shake);
    // The second call finds the name and adds nothing, yet it still starts the clip again.
    EXPECT_EQ(m_Animation->GetClipCount(), 1);
    EXPECT_EQ(m_Animation->GetClip("cam_shake"), shake.Get());
    EXPECT_TRUE(m_Animation->IsPlaying());
    EXPECT_EQ(m_Animation->GetPlayingName(), "cam_shake");
    EXPECT_EQ(ClipAnimation::GetRequests().size(), 2u) << "the second call plays it again";

    // A rig that is not shaking lets clips through.
    CameraManager rig;
    ECamera::Play(Clip("cam_zoom"));
    EXPECT_EQ(m_Animation->GetPlayingName(), "cam_zoom");
}

// Covers the conditions that refuse a clip, one at a time.
TEST_F(ECameraTest, PlayIsRefusedWithoutAClipOrAnimationAndWhileTheRigShakes) {
    struct Case {
        const char* name;
        bool clip;
        bool animation;
        float bounceLeft;
        float returnLeft;
    };
    const Case cases[] = {
        {"no clip", false, true, 0.0f, 0.0f},
        {"no camera animation", true, false, 0.0f, 0.0f},
        {"during the bounce", true, true, 0.1f, 0.0f},
        {"during the return", true, true, 0.0f, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipAnimation::ClearRequests();
        // Play is not handed a rig, so constructing one here is enough for its timers to count. It
        // ends with the loop pass, which keeps the cases apart.
        CameraManager rig;
        rig._aniTime = c.bounceLeft;
        rig._aniBackTime = c.returnLeft;
        // Either timer above zero counts as shaking.
        EXPECT_EQ(rig.IsPlayAnimation(), c.bounceLeft > 0.0f || c.returnLeft > 0.0f);
        ECamera::cameraAnimation = c.animation ? m_Animation : Ref<ClipAnimation>{};
        ECamera::Play(c.clip ? Clip("cam_shake") : Ref<AnimationClip>{});
        EXPECT_TRUE(ClipAnimation::GetRequests().empty());
        // A refused clip is not added to the list either, so the count stays 0 through the whole
        // loop.
        EXPECT_EQ(m_Animation->GetClipCount(), 0);
    }
}

TEST_F(ECameraTest, StopPutsTheAnimatedNodeBackToRest) {
    Node* node = m_Animation->GetNode();
    node->SetLocalPosition({0.5f, -1.0f, 2.0f});
    node->SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
    node->SetLocalScale({2.0f, 2.0f, 2.0f});
    ECamera::Stop();
    EXPECT_EQ(node->GetLocalPosition(), Vec3::Zero());
    EXPECT_EQ(node->GetLocalEulerAngles(), Vec3::Zero());
    EXPECT_EQ(node->GetLocalScale(), Vec3::One());

    // ECamera still holds its reference, which is now empty, so both calls below have to test it
    // first.
    Object::DestroyImmediate(node);
    ECamera::Stop();  // a camera animation that died with its scene is skipped
    ECamera::Play(Clip("cam_shake"));
    EXPECT_TRUE(ClipAnimation::GetRequests().empty());
}

}  // namespace
