// Cameras and their overlay stack, audio sources and how long they play, and the one cap of the
// engine's histories.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "tests/support/EngineAssets.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;

namespace {

class CameraAudioTest : public zvtest::EngineFixture {
protected:
    // Always sets a render type, so a test of the default type has to add its camera without this
    // helper.
    Camera* MakeCamera(const std::string& name, Camera::RenderType type) {
        Camera* camera = Node::Create(name)->AddComponent<Camera>();
        camera->SetRenderType(type);
        return camera;
    }
    Ref<AudioClip> Clip(const std::string& name, float length) {
        // The object table takes ownership through the unique_ptr and hands back a pointer that
        // has to be cast down. The static cast is valid because the object was made as an
        // AudioClip in the same expression.
        return Ref<AudioClip>(static_cast<AudioClip*>(
            Engine().GetObjects().Add(std::make_unique<AudioClip>(name, length))));
    }
    // An empty clip is allowed and gives a source that has nothing to play.
    AudioSource* Source(const std::string& name, const Ref<AudioClip>& clip, bool loop) {
        AudioSource* source = Node::Create(name)->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetLoop(loop);
        return source;
    }
};

TEST_F(CameraAudioTest, ACameraStartsWithTheEnginesDefaults) {
    Camera* camera = MakeCamera("main", Camera::RenderType::Base);
    EXPECT_EQ(camera->GetFieldOfView(), 60.0f);
    EXPECT_FLOAT_EQ(camera->GetNearClipPlane(), 0.3f);
    EXPECT_EQ(camera->GetFarClipPlane(), 1000.0f);
    // Made without MakeCamera, which would set the type and so hide the default.
    EXPECT_EQ(Node::Create("plain")->AddComponent<Camera>()->GetRenderType(),
              Camera::RenderType::Base);
    EXPECT_TRUE(camera->GetStack().empty());
}

TEST_F(CameraAudioTest, TheStackTakesAnOverlayOnceAndRefusesTheRest) {
    Camera* main = MakeCamera("main", Camera::RenderType::Base);
    Camera* ui = MakeCamera("ui", Camera::RenderType::Overlay);
    Camera* other = MakeCamera("other", Camera::RenderType::Base);
    // Only the first call changes the stack. The rest are refused for four different reasons:
    // already there, a base camera, the camera itself, and null. A refusal returns false and
    // leaves the one entry in place.
    EXPECT_TRUE(main->AddToStack(ui));
    EXPECT_FALSE(main->AddToStack(ui));
    EXPECT_FALSE(main->AddToStack(other));
    EXPECT_FALSE(main->AddToStack(main));
    EXPECT_FALSE(main->AddToStack(nullptr));
    ASSERT_EQ(main->GetStack().size(), 1u);
    EXPECT_EQ(main->GetStack()[0].Get(), ui);
    // Each refusal is logged with its own reason. For main itself the reason is that it is the
    // same camera, although it is a base camera too, so that reason takes precedence.
    EXPECT_EQ(
        EngineLog::Instance().Count("camera stack of main: ui refused (already in the stack)"), 1u);
    EXPECT_EQ(EngineLog::Instance().Count("camera stack of main: other refused (a base camera)"),
              1u);
    EXPECT_EQ(EngineLog::Instance().Count("camera stack of main: main refused (the camera itself)"),
              1u);
    // Destroying the node takes its camera along. The stack needs no explicit removal and never
    // shows the dead entry.
    Object::DestroyImmediate(ui->GetNode());
    EXPECT_TRUE(main->GetStack().empty()) << "a dead camera drops out";
    Camera* again = MakeCamera("ui2", Camera::RenderType::Overlay);
    EXPECT_TRUE(main->AddToStack(again));
    EXPECT_TRUE(main->RemoveFromStack(again));
    // Removing a camera that is no longer in the stack returns false.
    EXPECT_FALSE(main->RemoveFromStack(again));
}

TEST_F(CameraAudioTest, PlayAndStopAreRecordedWithClipVolumeAndLoop) {
    AudioSource* source = Source("Channel3", Clip("hit", 1.0f), true);
    source->SetVolume(0.4f);
    // The history is shared by all sources, so it is emptied to leave just this play and stop.
    AudioSource::ClearHistory();
    source->Play();
    source->Stop();
    std::vector<AudioSource::Record> history = AudioSource::GetHistory();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].action, "play");
    EXPECT_EQ(history[0].node, "Channel3");
    EXPECT_EQ(history[0].clip, "hit");
    // Volume and loop are stored in the entry along with the names of node and clip, so a reader
    // of the history needs no access to the source.
    EXPECT_FLOAT_EQ(history[0].volume, 0.4f);
    EXPECT_TRUE(history[0].loop);
    EXPECT_EQ(history[0].componentId, source->GetInstanceId());
    EXPECT_EQ(history[1].action, "stop");
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(CameraAudioTest, VolumeIsClampedIntoZeroToOne) {
    AudioSource* source = Source("s", {}, false);
    // Values outside the range go to the nearer end. NaN needs its own care: comparisons with it
    // are false, so a plain clamp would let it through, and here it must become 0.
    for (auto [given, kept] :
         {std::pair{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.25f, 0.25f}, {std::nanf(""), 0.0f}}) {
        source->SetVolume(given);
        EXPECT_EQ(source->GetVolume(), kept) << given;
    }
}

TEST_F(CameraAudioTest, APlayLastsTheClipsLengthUnlessItLoops) {
    // Clips read from their bytes: any bytes last half a second, {"length": 2} two seconds.
    AudioSource* plain =
        Source("a", zvtest::ReadEngineAsset<AudioClip>("plain.ogg", "OggS\x01"), false);
    AudioSource* two =
        Source("b", zvtest::ReadEngineAsset<AudioClip>("two.ogg", R"({"length": 2})"), false);
    ASSERT_EQ(plain->GetClip()->GetLength(), 0.5f);
    AudioSource* looping = Source("c", Clip("loop", 0.5f), true);
    AudioSource* silent = Source("d", {}, false);
    // All four start together, so the frames below add up on one clock. Each check lies 0.1 s to
    // either side of a clip's end, which keeps float rounding from deciding it: 0.4 and 0.6 s
    // around 0.5, then 1.9 and 2.1 s around 2.
    for (AudioSource* source : {plain, two, looping, silent}) {
        source->Play();
    }
    EXPECT_FALSE(silent->IsPlaying()) << "nothing plays without a clip";
    Frames(4, 0.1f);
    EXPECT_TRUE(plain->IsPlaying());
    Frames(2, 0.1f);
    EXPECT_FALSE(plain->IsPlaying());
    Frames(13, 0.1f);
    EXPECT_TRUE(two->IsPlaying());
    Frames(2, 0.1f);
    EXPECT_FALSE(two->IsPlaying());
    // 7.1 s in all, about fourteen runs of the 0.5 s clip, and the looping source still plays.
    Frames(50, 0.1f);
    EXPECT_TRUE(looping->IsPlaying());
}

TEST_F(CameraAudioTest, EveryEngineHistoryKeepsItsLastTwoThousandEntries) {
    ClipAnimation* clips = Node::Create("c")->AddComponent<ClipAnimation>();
    Animator* animator = Node::Create("a")->AddComponent<Animator>();
    AudioSource* source = Source("s", Clip("hit", 1.0f), false);
    // One row per history: how to make the i-th request, how to count the entries, and how to tell
    // that the newest is at the end.
    struct Case {
        const char* what;
        std::function<void(int)> request;
        std::function<std::size_t()> count;
        std::function<bool()> newestIsLast;
    };
    const std::size_t cap = EngineLog::kRecentMax;
    // None of the components needs to be able to play: the clip animation has no clips and the
    // animator no controller, yet their requests are recorded. Only the animator's entries differ
    // from each other, through the state number, so only that row proves that the oldest were
    // dropped.
    std::vector<Case> cases = {
        {"clip animation", [&](int) { clips->Stop(); },
         [] { return ClipAnimation::GetRequests().size(); },
         [] { return ClipAnimation::GetRequests().back().action == "stop"; }},
        {"animator", [&](int i) { animator->Play(i); },
         [] { return Animator::GetRequests().size(); },
         [cap] { return Animator::GetRequests().back().state == static_cast<int32_t>(cap + 9); }},
        {"audio source", [&](int) { source->Play(); },
         [] { return AudioSource::GetHistory().size(); },
         [] { return AudioSource::GetHistory().back().action == "play"; }},
    };
    for (const Case& c : cases) {
        // Ten requests beyond the cap. The last i is cap + 9, which is the state the animator's
        // newest entry must hold.
        for (int i = 0; i < static_cast<int>(cap) + 10; ++i) {
            c.request(i);
        }
        EXPECT_EQ(c.count(), cap) << c.what;
        EXPECT_TRUE(c.newestIsLast()) << c.what;
    }
    // A new player starts with empty histories.
    m_Player.reset();
    // The old player has to be gone before this line. A plain assignment would build the new one
    // first, while the old one still existed.
    m_Player = std::make_unique<Player>(Player::Mode::Manual);
    EXPECT_TRUE(Animator::GetRequests().empty());
    EXPECT_TRUE(AudioSource::GetHistory().empty());
}

}  // namespace
