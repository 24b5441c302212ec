// The five tags as an effect drives them: object tags (placement at a socket, speeds, the
// origin rule, random clips, death times), caster tags (rim priorities, ramps, the restored
// look), the camera tag, the sound tag's channel and the line tag's ends and stretch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/CameraManager.h"
#include "framework/CameraTag.h"
#include "framework/CasterTag.h"
#include "framework/DisplayStocks.h"
#include "framework/ECamera.h"
#include "framework/ECharacter.h"
#include "framework/ELocator.h"
#include "framework/EScene.h"
#include "framework/ESfx.h"
#include "framework/ESound.h"
#include "framework/LineTag.h"
#include "framework/PrefabTag.h"
#include "framework/SoundTag.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Node.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Random.h"
#include "platform/engine/Renderer.h"
#include "tests/framework/SfxFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/SoundScene.h"

using namespace platform::engine;
using game::CasterTag;
using game::ESfx;
using game::LineTag;
using game::PrefabTag;

namespace {

// Runs effects built from JSON descriptions and checks what their tags do to instanced objects,
// the owner model, the camera, the sound channels and the lines. A test writes a description with
// Describe, may load an owner with Model, gets the effect from Loaded and then steps frames. The
// effect's clock starts in the frame after Loaded, so place, speed and target are set before the
// first Frame, in which tags without a bind time bind. Dispose ends an effect and its pool may
// hand it out again, which some tests use by loading the same key twice. Request histories are
// shared by the engine, so plays and stops are counted per component.
class SfxTagTest : public zvtest::SfxFixture {
protected:
    // Plays of a clip's state on the object tag's controller.
    static int StatePlays(const Animator& animator, const std::string& state) {
        // The list is held in one local so that begin and end belong to the same list.
        const auto requests = Animator::GetRequests();
        return static_cast<int>(std::count_if(requests.begin(), requests.end(), [&](const auto& r) {
            // Requests of other animators are in the list too, hence the id check. The state is
            // recorded as a hash, so the name is hashed before comparing.
            return r.componentId == animator.GetInstanceId() && r.action == "play" &&
                   r.state == Animator::StringToHash(state);
        }));
    }
    // A caster record ramping the rim light under a priority.
    static Json Rim(int priority) {
        // A braced list whose entries are pairs starting with a string becomes a JSON object,
        // while the curve's pairs of numbers stay arrays. Both keys have the value 0.5, so the
        // ramp reads 0.5 in whichever frame a test looks.
        return {{"rimEnable", true},
                {"rimPriority", priority},
                {"rimColor", {1, 0, 0, 1}},
                {"rimIntensityCure", {{0, 0.5}, {1, 0.5}}}};
    }
};

struct DeathCase {
    const char* name;
    Json record;
    // The expected time in seconds; 0 stands for an effect that is recycled within the Dispose
    // call.
    float deathTime;
};

class SfxDeathTest : public SfxTagTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(SfxDeathTest, AnObjectTagGivesItsDeathTime) {
    const DeathCase& c = GetParam();
    Json record = c.record;
    // The object is added here so that a case lists just the members that decide its death time.
    record["prefab"] = "fx_ball";
    Describe("sfx_death", {{"sfxPrefab", {record}}});
    EffectRef effect = Loaded("sfx_death");
    // Two frames are enough for a tag without a bind time to bind, and far too few for the case
    // that binds at 5 seconds.
    Frames(2);
    // Zero is passed in, so a death time above zero must come from the tag.
    effect->Dispose(0.0f);
    if (c.deathTime == 0.0f) {
        EXPECT_TRUE(effect->_onDisposed) << "recycled at once";
        EXPECT_FLOAT_EQ(effect->deathTime, 0.0f);
    } else {
        EXPECT_FALSE(effect->_onDisposed);
        EXPECT_FLOAT_EQ(effect->deathTime, c.deathTime);
    }
}

// A deleteNow of 3 is cut to 2. The clip "die" lasts 0.8 in the controller and 0.5 in its own
// file, so the expected 0.8 shows that the controller's length counts. "vanish" exists as a file
// but not in the controller and gives 0. The last case never binds within the test and still gives
// its deleteNow.
INSTANTIATE_TEST_SUITE_P(
    Times, SfxDeathTest,
    ::testing::Values(DeathCase{"delete now half a second", {{"deleteNow", 0.5}}, 0.5f},
                      DeathCase{"delete now at most two seconds", {{"deleteNow", 3}}, 2.0f},
                      DeathCase{"death clip of the controller", {{"deathClip", "die"}}, 0.8f},
                      DeathCase{"death clip the controller lacks", {{"deathClip", "vanish"}}, 0.0f},
                      DeathCase{"never bound", {{"bindTime", 5}, {"deleteNow", 0.5}}, 0.5f}),
    zvtest::CaseName());

TEST_F(SfxTagTest, TheDeathClipPlaysAndDeleteNowStopsTheParticles) {
    Describe("sfx_die", {{"sfxPrefab", {{{"prefab", "fx_ball"}, {"deathClip", "die"}}}}});
    Describe("sfx_fade", {{"sfxPrefab", {{{"prefab", "fx_ball"}, {"deleteNow", 0.5}}}}});
    EffectRef die = Loaded("sfx_die");
    EffectRef fade = Loaded("sfx_fade");
    Frame();
    die->Dispose(0.0f);
    fade->Dispose(0.0f);
    // No frame runs between Dispose and these checks: the death clip is played and the particles
    // are stopped inside the call.
    EXPECT_EQ(StatePlays(*TagOf<PrefabTag>(die)->_animator, "die"), 1);
    EXPECT_FALSE(TagOf<PrefabTag>(fade)->_particleSystems.front()->IsPlaying());
}

TEST_F(SfxTagTest, AnObjectFollowsItsSocketAtTheCombinedSpeed) {
    Describe("sfx_head", {{"sfxPrefab", {{{"prefab", "fx_ball"}, {"locator", "head"}}}}});
    // The "head" socket sits 2 above the model's root, so an owner at (2, 0, 0) puts it at (2, 2,
    // 0).
    ModelRef owner = Model({2.0f, 0.0f, 0.0f});
    owner->PlaySpeed(1.5f);
    EffectRef effect = Loaded("sfx_head", owner);
    // The speeds of owner and effect multiply: 1.5 * 2 = 3, which both the particles and the
    // animator must show.
    effect->PlaySpeed(2.0f);
    Frame();
    // The tag stays with its pooled effect, so this reference can still be read after the Dispose
    // below.
    PrefabTag& tag = *TagOf<PrefabTag>(effect);
    ASSERT_TRUE(tag._hasLocator);
    // The instance hangs under the effect's node and not under the socket. It follows because the
    // tag updates its position and rotation, so a skipped update would leave it behind.
    EXPECT_EQ(tag._instanced->GetParent(), effect->GetNode());
    EXPECT_EQ(tag._instanced->GetPosition(), (Vec3{2.0f, 2.0f, 0.0f}));
    EXPECT_FLOAT_EQ(tag._particleSystems.front()->GetSimulationSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(tag._animator->GetSpeed(), 3.0f);
    EXPECT_EQ(tag._trailRenders.front()->GetClearCount(), 1) << "cleared at the bind";

    owner->SetPosition(5.0f, 0.0f, 1.0f);
    // The socket is straight above the root, so a turn about the vertical axis does not move it.
    // The expected point is just the new place plus 2 in height.
    owner->RotateAngle(90.0f);
    Frame();
    EXPECT_EQ(tag._instanced->GetPosition(), (Vec3{5.0f, 2.0f, 1.0f}));
    EXPECT_NEAR(tag._instanced->GetEulerAngles().y, 90.0f, 1e-3f);

    effect->Dispose(0.0f);
    EXPECT_FALSE(tag._instanced->IsActiveSelf()) << "idle instances wait inactive";
    // The local place is reset and the socket forgotten, so the next use of the instance does not
    // start from this owner.
    EXPECT_EQ(tag._instanced->GetLocalPosition(), Vec3::Zero());
    EXPECT_FALSE(tag._hasLocator);
}

struct OriginCase {
    const char* name;
    bool withOwner;
    Vec3 where;  // of the effect, or of the owner's socket
    bool active;
};

class SfxOriginTest : public SfxTagTest, public ::testing::WithParamInterface<OriginCase> {};

TEST_P(SfxOriginTest, AnObjectAtTheOriginStaysInactiveUnlessItFollowsASocket) {
    const OriginCase& c = GetParam();
    zvtest::TemplateBuilder hidden("hidden");
    // The template is saved inactive, so an active instance below means that the tag switched it
    // on.
    hidden.Set(".", "active", false);
    Package().Add("fx_hidden", "effects/objects/hidden.prefab.json", hidden.Text());
    Describe("sfx_hidden", {{"sfxPrefab", {{{"prefab", "fx_hidden"}, {"locator", "head"}}}}});
    ModelRef owner;
    if (c.withOwner) {
        // The case gives the place of the socket, which is 2 above the root, so the owner goes 2
        // below it. For a socket at (0, 0, 0) the owner stands at (0, -2, 0).
        owner = Model(c.where - Vec3{0.0f, 2.0f, 0.0f});
    }
    EffectRef effect = Loaded("sfx_hidden", owner);
    if (!c.withOwner) {
        effect->Position(c.where);
    }
    Frames(3);
    const PrefabTag& tag = *TagOf<PrefabTag>(effect);
    ASSERT_TRUE(tag._instanced);
    EXPECT_EQ(tag._instanced->IsActiveSelf(), c.active);
}

// The first and the last case put the object at the same point, the origin. They differ only in
// having a socket to follow, and that decides whether the object is shown.
INSTANTIATE_TEST_SUITE_P(
    Places, SfxOriginTest,
    ::testing::Values(OriginCase{"no owner at the origin", false, Vec3::Zero(), false},
                      OriginCase{"no owner elsewhere", false, Vec3{1.0f, 0.0f, 0.0f}, true},
                      OriginCase{"a socket at the origin", true, Vec3::Zero(), true}),
    zvtest::CaseName());

TEST_F(SfxTagTest, ARandomClipIsChosenWhenTheObjectIsFirstMadeOnly) {
    // The short life lets the effect end by itself and go back to its pool, so the second half can
    // get the same one again.
    Describe("sfx_spin", {{"lifeTime", 0.1},
                          {"sfxPrefab",
                           {{{"prefab", "fx_ball"},
                             {"randomAnimation", true},
                             {"randomClipList", {"spin_a", "spin_b"}}}}}});
    // The next draw is fixed at 1, which picks the second clip of the list, spin_b.
    Random::Script({1});
    EffectRef effect = Loaded("sfx_spin");
    Frame();
    const Animator& animator = *TagOf<PrefabTag>(effect)->_animator;
    EXPECT_EQ(StatePlays(animator, "spin_b"), 1);
    // 0.2 seconds are 12 frames at 60 per second, past the 6 frames of the effect's life.
    RunSeconds(0.2f);
    ASSERT_TRUE(effect->_onDisposed);

    // A new draw would now pick spin_a, so a count of 0 for it proves that no choice was made.
    Random::Script({0});
    // The same effect has to come back from the pool, since the check is about the instance its
    // tag has kept.
    ASSERT_EQ(Loaded("sfx_spin"), effect);
    Frames(2);
    EXPECT_EQ(StatePlays(animator, "spin_a"), 0) << "the kept instance is not played again";
    EXPECT_EQ(StatePlays(animator, "spin_b"), 1);
}

TEST_F(SfxTagTest, ACasterPlaysItsClipUnderTheClipsOwnName) {
    Describe("sfx_swing", {{"sfxOwner", {{{"animationClip", "swing"}, {"animationPriority", 2}}}}});
    ModelRef owner = Model();
    EffectRef effect = Loaded("sfx_swing", owner);
    Frame();
    // The description gives no clipName, so the name of the clip is filled in when the tags are
    // built. The clip file has no name either, which leaves its address, "swing".
    EXPECT_EQ(effect->sfxOrigin->sfxOwner.front().clipName, "swing") << "written into the record";
    EXPECT_EQ(owner->AniPriority, 2);
    // The owner stores the id of the tag that drives its animation next to the priority, which
    // ties the playing clip to this one tag.
    EXPECT_EQ(owner->ClassID, TagOf<CasterTag>(effect)->_sfxId);
    EXPECT_EQ(owner->AnimationName(), "swing");
}

TEST_F(SfxTagTest, TheRimLightGoesToTheHigherPriorityUntilItIsReleased) {
    Describe("sfx_rim5", {{"sfxOwner", {Rim(5)}}});
    Describe("sfx_rim3", {{"sfxOwner", {Rim(3)}}});
    ModelRef owner = Model();
    game::ELocator& locator = LocatorOf(owner);
    // The higher priority comes first, so the later effect with 3 meets a light that is already
    // held by 5.
    EffectRef high = Loaded("sfx_rim5", owner);
    Frame();
    EXPECT_EQ(locator.rimPriority, 5);
    EXPECT_TRUE(TagOf<CasterTag>(high)->EnableRimPriority);

    EffectRef low = Loaded("sfx_rim3", owner);
    Frame();
    EXPECT_FALSE(TagOf<CasterTag>(low)->EnableRimPriority) << "refused while 5 holds it";
    EXPECT_EQ(locator.rimPriority, 5);

    high->Dispose(0.0f);
    // A priority of -1 marks a free rim light. Against it the priority 3, refused a moment ago, is
    // accepted.
    EXPECT_EQ(locator.rimPriority, -1);
    EffectRef next = Loaded("sfx_rim3", owner);
    Frame();
    EXPECT_TRUE(TagOf<CasterTag>(next)->EnableRimPriority);
    EXPECT_EQ(locator.rimPriority, 3);
    EXPECT_FLOAT_EQ(locator.RimPower(), 0.5f);
}

TEST_F(SfxTagTest, ALowerPriorityCasterStillRampsAndRestoresTheScaleItNeverCaptured) {
    Describe("sfx_rim5", {{"sfxOwner", {Rim(5)}}});
    // The record starts as a rim record with a priority that will be refused, and the other ramps
    // are merged into it. Each of these curves has a single key, so its value does not depend on
    // the frame in which it is read.
    Json ramps = Rim(3);
    ramps.update({{"enableAlpha", true},
                  {"alphaCure", {{0, 0.25}}},
                  {"enableOutLine", true},
                  {"outLineColor", {0, 1, 0, 1}},
                  {"outLineWidth", {{0, 3}}},
                  {"enableScale", true},
                  {"scaleCure", {{0, 2}}},
                  {"enableMaskTexture", true},
                  {"maskTexture", "mask_tex"},
                  {"maskCure", {{0, 0.7}}}});
    Describe("sfx_ramps", {{"sfxOwner", {ramps}}});
    ModelRef owner = Model();
    game::ELocator& locator = LocatorOf(owner);
    // The returned reference is dropped on purpose: the effect goes on without it and still holds
    // the rim light at the end of the test.
    Loaded("sfx_rim5", owner);
    Frame();
    // 1.5 differs from the ramp's 2 and from the default 1, so the scale after Dispose tells which
    // value was restored.
    locator.GetNode()->SetLocalScale(Vec3{1.5f, 1.5f, 1.5f});
    EffectRef effect = Loaded("sfx_ramps", owner);
    Frame();
    // The rest of the test rests on this refusal: the rim light is denied, yet alpha, outline,
    // scale and mask must still ramp.
    ASSERT_FALSE(TagOf<CasterTag>(effect)->EnableRimPriority);
    EXPECT_FLOAT_EQ(locator.Alpha(), 0.25f);
    EXPECT_FLOAT_EQ(locator.OutLineWidth(), 3.0f);
    EXPECT_EQ(locator.GetNode()->GetLocalScale(), (Vec3{2.0f, 2.0f, 2.0f}));
    EXPECT_FLOAT_EQ(locator.MaskPower(), 0.7f);
    EXPECT_TRUE(locator.MaskTexture());

    effect->Dispose(0.0f);
    EXPECT_EQ(locator.GetNode()->GetLocalScale(), Vec3::One())
        << "the refused bind captured no scale, so a new tag restores 1";
    EXPECT_FLOAT_EQ(locator.MaskPower(), 0.0f);
    EXPECT_FLOAT_EQ(locator.Alpha(), 1.0f);
    EXPECT_EQ(locator.rimPriority, 5) << "the holder keeps the rim light";
}

TEST_F(SfxTagTest, TagsThatNeverBoundStillRestoreTheOwnerAndTheCamera) {
    // A bind time of 5 seconds lies far beyond the two frames run below, so neither tag binds
    // before the effect is disposed.
    Describe("sfx_late", {{"sfxOwner", {{{"bindTime", 5}, {"enableAlpha", true}}}},
                          {"sfxShark", {{{"bindTime", 5}, {"animationClip", "cam_shake"}}}}});
    Ref<Node> camera = Node::Create("camera");
    game::ECamera::cameraAnimation = Ref<ClipAnimation>(camera->AddComponent<ClipAnimation>());
    // The camera is moved off its zero position by hand, so that a reset by the camera tag can be
    // seen.
    camera->SetLocalPosition(Vec3{0.0f, 1.0f, -3.0f});
    ModelRef owner = Model();
    game::ELocator& locator = LocatorOf(owner);
    // The look of the owner is disturbed directly, without an effect. Each value differs from the
    // one expected after Dispose, so a restoring step left out by the caster tag shows up.
    locator.Alpha(0.3f);
    locator.RimPower(2.0f);
    locator.EnableOutLine(true);
    locator.Show(false, true);
    owner->AniPriority = 7;

    EffectRef effect = Loaded("sfx_late", owner);
    Frames(2);
    effect->Dispose(0.0f);
    ASSERT_TRUE(effect->_onDisposed);
    EXPECT_FALSE(TagOf<CasterTag>(effect)->BindEnd);
    EXPECT_FLOAT_EQ(locator.Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(locator.RimPower(), 0.0f);
    EXPECT_FALSE(locator.EnableOutLine());
    for (const auto& renderer : locator.renderArrays) {
        EXPECT_TRUE(renderer->IsEnabled());
    }
    EXPECT_EQ(owner->AniPriority, 0);
    EXPECT_EQ(camera->GetLocalPosition(), Vec3::Zero()) << "the camera tag stopped the camera";
}

TEST_F(SfxTagTest, ACameraClipRefusedDuringAShakeIsStillStopped) {
    Describe("sfx_cam", {{"lifeTime", 0.2}, {"sfxShark", {{{"animationClip", "cam_shake"}}}}});
    Ref<Node> camera = Node::Create("camera");
    game::ECamera::cameraAnimation = Ref<ClipAnimation>(camera->AddComponent<ClipAnimation>());
    game::CameraManager rig;
    // A time left on the rig stages a running shake, during which the clip of the tag is refused.
    rig._aniTime = 0.1f;
    // Earlier requests are cleared, so the empty list checked below speaks for this effect alone.
    ClipAnimation::ClearRequests();

    EffectRef effect = Loaded("sfx_cam");
    Frame();
    // The tag counts as bound although its clip was refused, and so it still has to stop the
    // camera when the effect ends.
    ASSERT_TRUE(TagOf<game::CameraTag>(effect)->BindEnd);
    EXPECT_TRUE(ClipAnimation::GetRequests().empty()) << "refused while the camera shakes";
    camera->SetLocalPosition(Vec3{0.0f, 0.5f, 0.0f});
    RunSeconds(0.3f);
    ASSERT_TRUE(effect->_onDisposed);
    EXPECT_EQ(camera->GetLocalPosition(), Vec3::Zero());
    // The camera's animation is a static member, so it is cleared here to keep later tests from
    // seeing this one.
    game::ECamera::cameraAnimation = {};
}

TEST_F(SfxTagTest, ASoundThatEndedByItsLifeReleasesItsChannelOnce) {
    zvtest::SoundScene scene;
    Describe("sfx_hit",
             {{"lifeTime", 0.5}, {"sfxSound", {{{"audioClip", "hit_wav"}, {"lifeTime", 0.2}}}}});
    EffectRef effect = Loaded("sfx_hit");
    Frame();
    game::SoundTag& tag = *TagOf<game::SoundTag>(effect);
    ASSERT_EQ(tag._index, 0);
    EXPECT_TRUE(scene.Channel(0).IsPlaying());
    // The lambda reads the history afresh at each call and counts the stops of channel 0 alone,
    // which makes a second release visible as a count of 2.
    auto stops = [&] {
        const int32_t id = scene.Channel(0).GetInstanceId();
        const auto history = AudioSource::GetHistory();
        return std::count_if(history.begin(), history.end(), [&](const auto& r) {
            return r.componentId == id && r.action == "stop";
        });
    };
    // 0.25 seconds are 15 frames, past the tag's life of 0.2 (12 frames) but well before the
    // effect's end at 0.5 (30 frames).
    RunSeconds(0.25f);
    EXPECT_TRUE(tag.LifeEnd);
    // -1 means that the tag holds no channel. The later recycling must see it and leave channel 0
    // alone.
    EXPECT_EQ(tag._index, -1);
    EXPECT_EQ(stops(), 1);
    RunSeconds(0.3f);
    ASSERT_TRUE(effect->_onDisposed);
    EXPECT_EQ(stops(), 1) << "the recycling releases nothing again";
    EXPECT_EQ(EngineLog::Instance().Count("error release sound."), 0u);
    // Despite its name, playingIndex lists the free channels, so 8 entries mean that none is in
    // use.
    EXPECT_EQ(scene.Sound().playingIndex.size(), 8u) << "every channel is free";
}

// A scene switch frees every channel while effects of the old scene may still sound; one that
// ends afterwards must not free its channel again: by then a newer effect may play on it, whose
// own release would then log "error release sound." (once on every arena load).
TEST_F(SfxTagTest, AnEffectThatOutlivesASceneSwitchLeavesItsChannelToTheNextOne) {
    zvtest::SoundScene scene;
    // Neither the effect nor the sound has a life time and the sound loops, so the channels stay
    // taken until something frees them.
    Describe("sfx_hum", {{"sfxSound", {{{"audioClip", "hit_wav"}, {"loop", true}}}}});
    auto channelOf = [](const EffectRef& effect) { return TagOf<game::SoundTag>(effect)->_index; };
    // Counts how often a channel stands in the free list: 0 while it is held, 1 when it is free,
    // and more if it was released twice.
    auto timesFree = [&scene](int32_t index) {
        const auto& free = scene.Sound().playingIndex;
        return std::count(free.begin(), free.end(), index);
    };
    EffectRef before = Loaded("sfx_hum");
    EffectRef stale = Loaded("sfx_hum");
    Frame();
    ASSERT_EQ(channelOf(before), 0);
    ASSERT_EQ(channelOf(stale), 1);

    // The switch: the pools are emptied, every channel is free again, the new scene's stock is
    // primed.
    game::EScene::UnLoad();
    // The switch has emptied the pools, so the stock of effects is filled again before the next
    // one is created.
    game::DisplayStocks::Prime(game::DisplayStocks::Kind::Effect, 4);
    EffectRef after = Loaded("sfx_hum");
    Frame();
    ASSERT_EQ(channelOf(after), 0) << "the freed channel is handed out again";

    // The old effect on the channel the new one holds leaves it alone; the other old one stops
    // its leftover sound on its free channel and frees nothing.
    before->Dispose(0.0f);
    stale->Dispose(0.0f);
    Frame();
    EXPECT_TRUE(scene.Channel(0).IsPlaying()) << "the newer effect's sound goes on";
    EXPECT_FALSE(scene.Channel(1).IsPlaying());
    // Channel 0 must be missing from the free list although its earlier holder has just ended. If
    // it were listed, it could be handed out while the newer effect still plays on it.
    EXPECT_EQ(timesFree(0), 0);
    EXPECT_EQ(timesFree(1), 1);

    // The newer effect is the real holder, so its end does stop the sound and give the channel
    // back.
    after->Dispose(0.0f);
    Frame();
    EXPECT_FALSE(scene.Channel(0).IsPlaying());
    EXPECT_EQ(EngineLog::Instance().Count("error release sound."), 0u);
    for (int32_t index = 0; index < zvtest::SoundScene::kChannels; ++index) {
        EXPECT_EQ(timesFree(index), 1) << "channel " << index << " freed once";
    }
}

TEST_F(SfxTagTest, ALineStretchesFromItsStartToTheTargetAndStaysWhenTheTargetDies) {
    Describe("sfx_beam", {{"sfxLines", {{{"prefab", "fx_beam"}}}}});
    ModelRef target = Model({3.0f, 0.0f, 4.0f});
    EffectRef effect = Loaded("sfx_beam");
    // The target is set before the first frame, in which the line tag binds and draws its ends.
    effect->target = target;
    Frame();
    LineTag& tag = *TagOf<LineTag>(effect);
    ASSERT_TRUE(tag._instanced);
    EXPECT_TRUE(tag._instanced->IsActiveSelf());
    const LineRenderer& line = *tag._lineRenders.front();
    EXPECT_EQ(line.GetPosition(0), Vec3::Zero());
    EXPECT_EQ(line.GetPosition(1), (Vec3{3.0f, 0.0f, 4.0f}));
    const Node& spark = *tag._particleSystems.front()->GetNode();
    EXPECT_FLOAT_EQ(spark.GetLocalScale().z, 4.0f) << "the z difference, not the length";
    // The line runs along (3, 0, 4), whose length is 5, so the direction is (3/5, 0, 4/5) = (0.6,
    // 0, 0.8).
    EXPECT_EQ(spark.GetForward(), (Vec3{0.6f, 0.0f, 0.8f}));

    Object::DestroyImmediate(Ref<Node>(target->GetNode()));
    // The effect is moved after the target is gone. A line that was still updated would now start
    // at (-1, 0, 0).
    effect->SetPosition(-1.0f, 0.0f, 0.0f);
    Frame();
    EXPECT_EQ(line.GetPosition(0), Vec3::Zero()) << "the line stays as drawn";
    EXPECT_EQ(line.GetPosition(1), (Vec3{3.0f, 0.0f, 4.0f}));
    effect->Dispose(0.0f);
    EXPECT_FALSE(tag._instanced->IsActiveSelf());
}

struct LineStartCase {
    const char* name;
    bool withOwner;
    const char* locator;
    // The expected world position of the line's first point.
    Vec3 start;
};

class SfxLineStartTest : public SfxTagTest, public ::testing::WithParamInterface<LineStartCase> {};

TEST_P(SfxLineStartTest, TheLineStartsAtTheOwnersSocketTheOwnerOrTheEffect) {
    const LineStartCase& c = GetParam();
    Describe("sfx_beam", {{"sfxLines", {{{"prefab", "fx_beam"}, {"locator", c.locator}}}}});
    ModelRef owner;
    if (c.withOwner) {
        owner = Model({1.0f, 0.0f, 0.0f});
    }
    ModelRef target = Model({1.0f, 0.0f, 5.0f});
    EffectRef effect = Loaded("sfx_beam", owner);
    // The effect stands apart from the owner and its socket, so the three possible starts are
    // different points and cannot be mistaken for each other.
    effect->SetPosition(0.0f, 0.0f, -1.0f);
    effect->target = target;
    Frame();
    EXPECT_EQ(TagOf<LineTag>(effect)->_lineRenders.front()->GetPosition(0), c.start);
}

// The socket is 2 above the owner at (1, 0, 0), which gives (1, 2, 0); "none" takes the owner's
// own position. Without an owner the locator "head" has nothing to refer to, and the line starts
// at the effect.
INSTANTIATE_TEST_SUITE_P(
    Starts, SfxLineStartTest,
    ::testing::Values(LineStartCase{"the owners socket", true, "head", Vec3{1.0f, 2.0f, 0.0f}},
                      LineStartCase{"the owner for none", true, "none", Vec3{1.0f, 0.0f, 0.0f}},
                      LineStartCase{"the effect without owner", false, "head",
                                    Vec3{0.0f, 0.0f, -1.0f}}),
    zvtest::CaseName());

struct MissingCase {
    const char* name;
    // The list of the description that gets a record without a prefab.
    const char* member;
    const char* line;
};

class SfxMissingTest : public SfxTagTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(SfxMissingTest, ATagWithoutItsTemplateLogsAtEachBindAndDoesNothing) {
    const MissingCase& c = GetParam();
    Describe("sfx_empty", {{"lifeTime", 0.1}, {c.member, {{{"bindTime", 0}}}}});
    ModelRef target = Model({0.0f, 0.0f, 3.0f});
    EffectRef effect = Loaded("sfx_empty");
    effect->target = target;
    // The log line begins with the name of the effect's node, so the text is put together while
    // the effect is at hand.
    const std::string line = effect->GetNode()->GetName() + c.line;
    Frame();
    EXPECT_EQ(EngineLog::Instance().Count(line), 1u) << line;
    EXPECT_EQ(effect->GetNode()->GetChildCount(), 0);
    // 12 frames take the effect past its life of 0.1, so it is recycled and the next load can
    // return the same one.
    RunSeconds(0.2f);
    ASSERT_TRUE(Loaded("sfx_empty") == effect);
    // The target is given again before the second bind, so both binds start under the same
    // conditions.
    effect->target = target;
    Frame();
    EXPECT_EQ(EngineLog::Instance().Count(line), 2u);
}

// The texts have to match the logged lines character for character. The one for objects ends with
// the key of the description, the one for lines does not.
INSTANTIATE_TEST_SUITE_P(
    Records, SfxMissingTest,
    ::testing::Values(MissingCase{"object", "sfxPrefab",
                                  "标签中的SFXPrefab引用的特效预制件丢失。sfx_empty"},
                      MissingCase{"line", "sfxLines", "标签中的SFXLine引用的特效预制件丢失。"}),
    zvtest::CaseName());

}  // namespace
