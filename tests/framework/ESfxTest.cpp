// The effect player at 60 frames per second: the clock against the three speeds, when tags
// bind and end, the load-end callback's frame, reuse, the game's dispose against the end of
// life (death effect, death phase, dispose callback), the debug switch, failed descriptions,
// recycling while loading, the key pool's destroy and the owner hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/ECharacter.h"
#include "framework/ELoader.h"
#include "framework/ESfx.h"
#include "framework/ITag.h"
#include "framework/PrefabTag.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "tests/framework/SfxFixture.h"
#include "tests/support/CaseName.h"

using namespace platform::engine;
using game::ESfx;
using game::ITag;

namespace {

// A tag that notes each call with the effect clock at that moment.
class ProbeTag final : public ITag {
public:
    // The list is held by reference and must outlive the tag. Head builds the base's argument
    // before m_Calls exists, which is why it is static.
    ProbeTag(float bindTime, float lifeTime, std::vector<std::string>& calls)
        : ITag(Head(bindTime, lifeTime)), m_Calls(calls) {}

protected:
    void OnBind() override { Note("bind"); }
    void OnUpdate(float t) override { Note("update " + std::to_string(t)); }
    void OnDispose() override { Note("dispose"); }
    void OnDestroy() override { Note("destroy"); }
    // A death time of zero asks for no wait after the end, so a probe does not hold back the
    // recycling of its effect.
    float OnDeath() override { return 0.0f; }

private:
    static game::BaseSfx Head(float bindTime, float lifeTime) {
        game::BaseSfx head;
        head.bindTime = bindTime;
        head.lifeTime = lifeTime;
        return head;
    }
    void Note(const std::string& what) {
        // to_string prints six decimals, so a bind one frame in reads "bind at 0.016667". Expected
        // texts are built with the same function or compared by prefix.
        m_Calls.push_back(what + " at " + std::to_string(Effect()->CurrentTime()));
    }
    std::vector<std::string>& m_Calls;
};

class ESfxTest : public zvtest::SfxFixture {
protected:
    // Counts exact matches with Error severity. A line with the same text but a lower severity
    // does not count.
    static std::size_t ErrorCount(const std::string& text) {
        std::size_t count = 0;
        for (const auto& line : EngineLog::Instance().Recent()) {
            count += line.severity == EngineLog::Severity::Error && line.text == text ? 1 : 0;
        }
        return count;
    }
    // Frames until the effect was recycled (its key pool holds it idle), at most 10 s.
    int FramesUntilRecycled(const EffectRef& effect) {
        // The frame runs before the check, so the smallest answer is 1. With no end in 600 frames
        // the answer is -1, which lies far outside the ranges the callers accept.
        for (int frame = 1; frame <= 600; ++frame) {
            Frame();
            // A destroyed effect makes the Ref false and counts as ended. This test has to come
            // first, because the second half reads through the Ref.
            if (!effect || effect->_onDisposed) {
                return frame;
            }
        }
        return -1;
    }
};

// One row of the speed test. The expected time is the life of 2 divided by both speeds: 2 / 2 = 1
// second without an owner, 2 / (2 * 0.5) = 2 seconds with one.
struct SpeedCase {
    const char* name;
    float playSpeed;
    float ownerEffectSpeed;  // 0: no owner
    float seconds;
};

class ESfxSpeedTest : public ESfxTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ESfxSpeedTest, TheClockRunsAtThePlaySpeedTimesTheOwnersEffectSpeed) {
    const SpeedCase& c = GetParam();
    Describe("fx_life", {{"lifeTime", 2}});
    ModelRef owner;
    if (c.ownerEffectSpeed != 0.0f) {
        owner = Model();
        owner->EffectSpeed(c.ownerEffectSpeed);
    }
    int ended = 0;
    EffectRef effect = ESfx::Create("fx_life", owner, nullptr, [&ended] { ++ended; });
    ASSERT_TRUE(effect);
    // Set before the first frame runs, so the whole life passes at this speed.
    effect->PlaySpeed(c.playSpeed);
    int frames = FramesUntilRecycled(effect);
    EXPECT_EQ(ended, 1) << "an effect that ends by its life runs its dispose callback";
    // The clock moves in whole frames, hence the margin of two and a half. For 1 second, 58 to 62
    // frames pass.
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, c.seconds, 2.5f / 60.0f);
    // The count covers effects in use. The recycled one still exists in its key pool but no longer
    // counts.
    EXPECT_EQ(ESfx::sfxCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ESfxSpeedTest,
                         ::testing::Values(SpeedCase{"play speed 2", 2.0f, 0.0f, 1.0f},
                                           SpeedCase{"owner effect speed half", 2.0f, 0.5f, 2.0f}),
                         zvtest::CaseName());

TEST_F(ESfxTest, TagsBindOnTheClockAndALifeOfZeroEndsOnlyAtRecycling) {
    Describe("fx_probe", {{"lifeTime", 1}});
    std::vector<std::string> early;
    std::vector<std::string> late;
    EffectRef effect = ESfx::Create("fx_probe", {});
    ASSERT_TRUE(effect);
    // Tags made before the description arrives are the ones it uses.
    effect->_logicTag.push_back(std::make_unique<ProbeTag>(0.0f, 0.0f, early));
    effect->_logicTag.push_back(std::make_unique<ProbeTag>(0.5f, 0.0f, late));
    Frame();
    const std::string first = std::to_string(1.0f / 60.0f);
    // The clock has already advanced by one frame when the tags are looked at, so a bind time of 0
    // binds at 0.016667, and the first update follows in the same step.
    EXPECT_EQ(early,
              (std::vector<std::string>{"bind at " + first, "update " + first + " at " + first}));
    EXPECT_TRUE(late.empty());

    // With the first frame this brings the clock to about 0.617, past the bind time of 0.5.
    RunSeconds(0.6f);
    ASSERT_FALSE(late.empty());
    // The prefix accepts a bind at 0.500000 as well as one a frame later at 0.516667, since float
    // sums of 1/60 may fall just short of 0.5.
    EXPECT_EQ(late.front().rfind("bind at 0.5", 0), 0u) << late.front();
    // The clock is now near 0.92, still inside the effect's life of 1. A tag with lifeTime 0 has
    // no end of its own, so there is no dispose yet.
    RunSeconds(0.3f);
    EXPECT_EQ(std::count_if(late.begin(), late.end(),
                            [](const std::string& s) { return s.rfind("dispose", 0) == 0; }),
              0);
    // About 1.12 on the clock, so the effect's life has run out and its recycling disposes both
    // tags.
    RunSeconds(0.2f);
    ASSERT_TRUE(effect->_onDisposed);
    EXPECT_EQ(late.back().rfind("dispose", 0), 0u) << "ended by the recycling";
    EXPECT_EQ(early.back().rfind("dispose", 0), 0u);
    effect->_logicTag.clear();  // the probes note into this test's lists
}

TEST_F(ESfxTest, TheLoadEndCallbackRunsOneLateStepBeforeTheClockAdvances) {
    Describe("fx_life", {{"lifeTime", 2}});
    std::vector<float> clockAtCallback;
    EffectRef effect;
    // The callback reads effect, which is assigned when Create returns. That works because the
    // callback waits for a later frame; called inside Create it would find an empty Ref.
    effect = ESfx::Create("fx_life", {}, [&] { clockAtCallback.push_back(effect->CurrentTime()); });
    ASSERT_TRUE(effect);
    EXPECT_GT(effect->waitCreateTime, 0) << "loading";
    Frame();
    // The list checks two things at once: one call so far, and a clock of 0 during it.
    ASSERT_EQ(clockAtCallback, std::vector<float>{0.0f});
    EXPECT_LT(effect->waitCreateTime, 0);
    EXPECT_FLOAT_EQ(effect->CurrentTime(), 0.0f) << "nothing else ran in the callback's step";
    Frame();
    // The clock stands at one frame after two frames, so the callback cost the effect one step.
    EXPECT_NEAR(effect->CurrentTime(), kFrame, 1e-6f);
    EXPECT_EQ(clockAtCallback.size(), 1u);

    // Without a callback the clock starts in the first late step after loading.
    EffectRef plain = ESfx::Create("fx_life", {});
    Frame();
    EXPECT_NEAR(plain->CurrentTime(), kFrame, 1e-6f);
}

TEST_F(ESfxTest, AReusedEffectCallsBackAtOnceAndBindsAgainWithItsOwnTags) {
    Describe("sfx_ball", {{"lifeTime", 0.5}, {"sfxPrefab", {{{"prefab", "fx_ball"}}}}});
    EffectRef first = Loaded("sfx_ball");
    RunSeconds(0.6f);
    ASSERT_TRUE(first->_onDisposed);
    // This raw pointer stays usable over the reuse below because a recycled effect keeps its tag
    // objects.
    auto* tag = TagOf<game::PrefabTag>(first);
    ASSERT_NE(tag, nullptr);
    Ref<Node> instance = tag->_instanced;
    ASSERT_TRUE(instance);

    int calls = 0;
    float clockAtCallback = -1.0f;
    EffectRef again;
    again = ESfx::Create("sfx_ball", {}, [&] {
        ++calls;
        clockAtCallback = again->CurrentTime();
    });
    ASSERT_EQ(again, first) << "the idle display of the key";
    again->SetPosition(1.0f, 0.0f, 0.0f);  // away from the origin, where objects stay hidden
    EXPECT_LT(again->waitCreateTime, 0) << "loading ended inside Create";
    // Although loading ended inside Create, the callback is held back until the next frame. By
    // then again is assigned and the lambda can read it.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(tag->BindEnd);
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(clockAtCallback, 0.0f);
    // The step that runs the callback does nothing else, so the tag binds one frame later.
    EXPECT_FALSE(tag->BindEnd);
    Frame();
    EXPECT_TRUE(tag->BindEnd);
    EXPECT_EQ(TagOf<game::PrefabTag>(again), tag) << "no new tag object";
    // The tag's prefab node survived the recycling and is shown again, which spares a second
    // instantiation.
    EXPECT_EQ(tag->_instanced, instance) << "no new instance";
    EXPECT_TRUE(instance->IsActiveSelf());
}

// One way for an effect to end, with the number of dispose callbacks expected: none when the game
// disposes it, one when its life runs out.
struct EndCase {
    const char* name;
    bool disposedByGame;
    int callbacks;
};

class ESfxEndTest : public ESfxTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ESfxEndTest, TheEndStartsTheDeathEffectAndWaitsForTheDeathTimes) {
    const EndCase& c = GetParam();
    Describe("fx_hit_end", {{"lifeTime", 0.3}});
    Describe("fx_hit", {{"lifeTime", 0.5},
                        {"deathSfx", "fx_hit_end"},
                        {"sfxPrefab", {{{"prefab", "fx_ball"}, {"deleteNow", 0.5}}}}});
    int callbacks = 0;
    EffectRef effect = Loaded("fx_hit", {}, [&callbacks] { ++callbacks; });
    // Position, angle and scale all differ from their defaults, so the checks on the death effect
    // below can tell a copied value from an untouched one.
    effect->SetPosition(1.0f, 0.0f, 2.0f);
    effect->RotateAngle(90.0f);
    effect->Scale(2.0f);
    // Three frames are 0.05 seconds, well inside the life of 0.5, so the effect is still alive in
    // both cases when the branch below ends it.
    Frames(3);
    if (c.disposedByGame) {
        effect->Dispose(0.0f);
    } else {
        // Stops in the first frame that has a death time, so the waits below count from the start
        // of the death phase, as they do after Dispose.
        RunUntil([&] { return effect->deathTime > 0.0f; }, 60);
    }
    EXPECT_EQ(callbacks, c.callbacks);
    EXPECT_FLOAT_EQ(effect->deathTime, 0.5f);
    EXPECT_FALSE(effect->_onDisposed) << "waiting for the death time";
    EXPECT_FALSE(effect->checkLifeTag);

    // The pools are looked up by key. Finding this one shows that the end of fx_hit created the
    // death effect, since the test makes none itself.
    const auto* deaths = ESfx::_maps().Find("fx_hit_end");
    ASSERT_NE(deaths, nullptr);
    // One active item means the end started the death effect once, not again in the frames of the
    // death phase.
    ASSERT_EQ(deaths->activeItems.size(), 1u);
    ESfx& death = *deaths->activeItems.front();
    EXPECT_EQ(death.Position(), (Vec3{1.0f, 0.0f, 2.0f}));
    EXPECT_NEAR(death.RotateAngle(), 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(death.Scale(), 2.0f);
    EXPECT_TRUE(death.LockDirection);
    // The death effect has its own life check switched on, while that of the dying effect is off.
    EXPECT_TRUE(death.CheckLifeTag());

    // 0.45 seconds fall short of the death time of 0.5. The further 0.1 makes 0.55, so there are
    // about three frames of room on both sides.
    RunSeconds(0.45f);
    EXPECT_FALSE(effect->_onDisposed);
    RunSeconds(0.1f);
    EXPECT_TRUE(effect->_onDisposed);
    EXPECT_FALSE(effect->IsEnabled());
    EXPECT_EQ(effect->Position(), Vec3::Zero()) << "its node was reset";
    // Recycling after the death phase adds no second callback: the count stays at 0 or 1.
    EXPECT_EQ(callbacks, c.callbacks);
}

INSTANTIATE_TEST_SUITE_P(Ends, ESfxEndTest,
                         ::testing::Values(EndCase{"disposed by the game", true, 0},
                                           EndCase{"life ended", false, 1}),
                         zvtest::CaseName());

TEST_F(ESfxTest, HiddenAtLoadADisplayStaysWithoutTagsInLaterUses) {
    Describe("sfx_ball", {{"lifeTime", 0.2}, {"sfxPrefab", {{{"prefab", "fx_ball"}}}}});
    // The switch has to be on before the load ends, because that is when the tags would be made
    // from the description.
    ESfx::HideAllSfx = true;
    int ended = 0;
    EffectRef effect = Loaded("sfx_ball", {}, [&ended] { ++ended; });
    EXPECT_TRUE(effect->_logicTag.empty());
    RunSeconds(0.3f);
    EXPECT_EQ(ended, 1) << "it still ends by its life";

    ESfx::HideAllSfx = false;
    EffectRef again = Loaded("sfx_ball", {}, [&ended] { ++ended; });
    ASSERT_EQ(again, effect);
    RunSeconds(0.3f);
    // The switch is off by now, but reuse takes the display as it is and does not build tags from
    // the description again.
    EXPECT_TRUE(again->_logicTag.empty());
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(effect->GetNode()->GetChildCount(), 0) << "nothing was ever instanced";
}

// One dispose of an effect whose load failed: the delay given, and whether that dispose ends it.
struct FailedCase {
    const char* name;
    float delay;
    bool ends;
};

class ESfxFailedTest : public ESfxTest, public ::testing::WithParamInterface<FailedCase> {};

TEST_P(ESfxFailedTest, AFailedDescriptionStaysLoadingUntilDisposedAtOnce) {
    const FailedCase& c = GetParam();
    Describe("fx_broken", {{"lifeTime", 1}});
    // The key is described first and then made to fail, so the failure comes from the load and not
    // from an unknown key.
    Assets().Inject("fx_broken", platform::assets::AssetFault::Fail);
    EffectRef effect = ESfx::Create("fx_broken", {});
    // The result of the load is not known yet, so Create hands out an effect even for a key that
    // will fail.
    ASSERT_TRUE(effect);
    Frames(3);
    EXPECT_EQ(ErrorCount("fx_broken 加载失败."), 1u);
    EXPECT_GT(effect->waitCreateTime, 0) << "still loading";
    EXPECT_FALSE(effect->sfxOrigin);

    effect->Dispose(c.delay);
    // Twice the longer delay. The clock stays at 0 because loading does not end, so a delayed
    // dispose has no effect here, while a delay of 0 recycles at once.
    RunSeconds(2.0f);
    EXPECT_EQ(effect->_onDisposed, c.ends);
    // The effect that did not end goes on counting as one in use.
    EXPECT_EQ(ESfx::sfxCount, c.ends ? 0 : 1);
    EXPECT_FLOAT_EQ(effect->CurrentTime(), 0.0f) << "the clock never ran";
}

INSTANTIATE_TEST_SUITE_P(Disposes, ESfxFailedTest,
                         ::testing::Values(FailedCase{"after a delay", 1.0f, false},
                                           FailedCase{"at once", 0.0f, true}),
                         zvtest::CaseName());

TEST_F(ESfxTest, AnEffectRecycledWhileLoadingAndTakenAgainEndsLoadingOnce) {
    Describe("fx_life", {{"lifeTime", 0.5}});
    EffectRef effect = ESfx::Create("fx_life", {});
    // No frame has run since Create, so the load is still pending when the display goes back to
    // its pool.
    effect->Dispose(0.0f);
    ASSERT_TRUE(effect->_onDisposed);
    int ended = 0;
    EffectRef again = ESfx::Create("fx_life", {}, nullptr, [&ended] { ++ended; });
    ASSERT_EQ(again, effect) << "the same display, with two loads on their way";
    // Both loads arrive in this frame, and the display must take them as one end of loading.
    Frame();
    EXPECT_LT(again->waitCreateTime, 0);
    RunSeconds(0.6f);
    // One callback from the second use. The first use had none, and its dispose was the game's.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ESfx::sfxCount, 0);
}

TEST_F(ESfxTest, APoolDestroyEndsTheTagsAndUnloadsTheKey) {
    Describe("sfx_ball", {{"lifeTime", 0.2}, {"sfxPrefab", {{{"prefab", "fx_ball"}}}}});
    EffectRef effect = Loaded("sfx_ball");
    RunSeconds(0.3f);
    ASSERT_TRUE(effect->_onDisposed);
    // The tag goes away together with the effect, so the Ref to its instance is copied out before
    // the pool is cleared.
    Ref<Node> instance = TagOf<game::PrefabTag>(effect)->_instanced;
    ASSERT_TRUE(instance);
    ASSERT_EQ(game::ELoader::OriginSource().count("sfx_ball"), 1u);

    // The effect is idle at this point. Clearing destroys it, its prefab instance and the loader's
    // entry for the key.
    ESfx::AutoClear(0, {});
    EXPECT_FALSE(effect);
    EXPECT_FALSE(instance);
    EXPECT_EQ(game::ELoader::OriginSource().count("sfx_ball"), 0u);
    // The loader's table and the asset system are checked apart: an entry could be gone while its
    // asset was still held.
    EXPECT_EQ(Assets().HeldCount("sfx_ball"), 0);
}

TEST_F(ESfxTest, AReusedBirthEffectOfLifeZeroEndsAfterASecondAndRevealsTheModel) {
    Describe("sfx_birth", {{"lifeTime", 0}});
    EffectRef warm = Loaded("sfx_birth");
    warm->Dispose(0.0f);
    Model();  // the template is in the table from now on
    // all_of is true for an empty list, so the EXPECT_FALSE further down also proves that the
    // model has renderers.
    auto shown = [](const ModelRef& model) {
        const auto& renderers = model->Locator()->renderArrays;
        return std::all_of(renderers.begin(), renderers.end(),
                           [](const auto& renderer) { return renderer->IsEnabled(); });
    };

    ModelRef model = game::ECharacter::Create("knight", "", nullptr, nullptr, "sfx_birth");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->firstSfx, warm) << "the idle birth effect is reused";
    // The description says 0, which would leave the effect without an end by life. As a birth
    // effect it gets one second instead.
    EXPECT_FLOAT_EQ(warm->maxLifeTime, 1.0f);
    EXPECT_EQ(warm->Owner(), model.Get());
    EXPECT_FALSE(shown(model)) << "hidden while the birth effect plays";
    // The reused effect runs its load-end callback in a step of its own. Once that is cleared, the
    // frames counted below start with the clock at 0.
    ASSERT_TRUE(RunUntil([&] { return !warm->_loadEndCallBack; }, 5));
    int frames = 0;
    // The limit ends the loop for a model that stays hidden. The result would then be 1 second and
    // fail the check against 0.15.
    while (!shown(model) && frames < 60) {
        Frame();
        ++frames;
    }
    // 0.15 seconds are 9 frames, and 8 to 10 pass.
    EXPECT_NEAR(frames / 60.0f, 0.15f, 1.5f / 60.0f);

    frames = FramesUntilRecycled(warm);
    // The count starts anew where the model was revealed, so 0.85 seconds or 51 frames are left.
    // 49 to 53 pass.
    EXPECT_NEAR(frames / 60.0f, 1.0f - 0.15f, 2.5f / 60.0f) << "a life of one second";
}

TEST_F(ESfxTest, OwnerDestoryTakesItsHookOutAndEndsAsByLife) {
    // A life of 5 seconds cannot run out during the test, so the end comes from the owner.
    Describe("fx_life", {{"lifeTime", 5}});
    ModelRef owner = Model();
    int ended = 0;
    EffectRef effect = Loaded("fx_life", owner, [&ended] { ++ended; });
    owner->disposeEvent.push_back([] {});
    owner->disposeEvent.push_back(ESfx::OwnerDestoryHook{effect});
    // Called directly rather than by destroying the owner, so that the owner's list can still be
    // read afterwards.
    effect->OnOwnerDestory();
    // Unlike a dispose by the game, this end runs the dispose callback.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(effect->_onDisposed);
    EXPECT_EQ(owner->disposeEvent.size(), 1u) << "only its own hook left";
}

TEST_F(ESfxTest, RefusesEmptyKeysAndAnUnprimedStockAndWarnsOnAnimationNames) {
    Describe("fx_life", {{"lifeTime", 1}});
    EXPECT_FALSE(ESfx::Create("", {}));
    EffectRef effect = Loaded("fx_life");
    effect->AnimationName("at01");
    EXPECT_EQ(EngineLog::Instance().Count(ESfx::kAnimationChangeWarning), 1u);

    // This takes away the stock itself and not just its items, so even a key that loaded a moment
    // ago is refused.
    ESfx::DestoryAll();
    EXPECT_FALSE(ESfx::Create("fx_life", {})) << "no stock before the next scene load";
}

}  // namespace
