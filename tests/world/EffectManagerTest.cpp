// The battle's effect registry over real effect displays: ids and their reset, the count limit,
// the refusals, the purge of effects that ended by themselves and where a static effect stands.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/ZvMath.h"
#include "data/DataManager.h"
#include "framework/ESfx.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MathQuat.h"
#include "tests/framework/SfxFixture.h"
#include "world/EffectManager.h"
#include "world/EngineObj.h"
#include "world/World.h"

using namespace platform::engine;
using game::EffectManager;
using game::EngineObj;
using game::ESfx;

namespace {

// Drives the effect registry against real displays, with an owner whose model has finished loading
// before each test body runs. A successful create call returns a positive id and files the display
// in m_AllEffects. RemoveEffect and RemoveAllEffect dispose a display at once, while one that ends
// by itself leaves an entry without a display until Activate purges it. Attached and static
// effects share one id counter and one count. A result of 0 is a refusal, and -1 is the count
// limit.
class EffectManagerTest : public zvtest::SfxFixture {
protected:
    void SetUp() override {
        SfxFixture::SetUp();
        // The id and count tests rely on fx_buff staying alive until it is removed, which a
        // lifeTime of 0 gives; fx_hit has a short life so that it can end by itself.
        Describe("fx_buff", {{"lifeTime", 0}});
        Describe("fx_hit", {{"lifeTime", 0.25}});
        // CountLog reads the shared log, so lines left from earlier work would spoil the exact
        // counts.
        EngineLog::Instance().ClearRecent();
        m_Data = std::make_unique<game::DataManager>();
        m_Effects.Init();
        m_Owner.Init(nullptr);
        bool loaded = false;
        m_Owner.LoadCharacter("knight", [&loaded] { loaded = true; });
        // CreateEffect returns 0 for an owner without a model, so the load has to finish before a
        // test creates anything.
        ASSERT_TRUE(RunUntil([&] { return loaded; }, 10));
    }
    void TearDown() override {
        // Attached effects hang on the owner's model, so the registry is emptied before the owner
        // gives that model up.
        m_Effects.UnInit();
        m_Owner.UnInit();
        m_Data.reset();
        SfxFixture::TearDown();
    }

    // Null has two meanings: the id is not registered, or its entry remains but the display has
    // ended. A test that must tell them apart also checks m_AllEffects.count.
    ESfx* Display(int32_t id) {
        auto it = m_Effects.m_AllEffects.find(id);
        return it == m_Effects.m_AllEffects.end() ? nullptr : it->second->m_RLObj.Get();
    }
    // Counts matching lines, not matches: a line that holds the text twice adds one.
    static int CountLog(const std::string& text) {
        int n = 0;
        for (const auto& line : EngineLog::Instance().Recent()) {
            n += line.text.find(text) != std::string::npos;
        }
        return n;
    }

    std::unique_ptr<game::DataManager> m_Data;
    EffectManager m_Effects;
    EngineObj m_Owner;
};

TEST_F(EffectManagerTest, IdsCountFromOneAndStartAgainAfterRemoveAll) {
    EXPECT_EQ(m_Effects.CreateEffect(&m_Owner, "fx_buff", nullptr, false), 1);
    EXPECT_EQ(m_Effects.NewStaticEffect("fx_buff", 0, 0, 0, 0, false), 2);
    // The last argument of CreateEffect becomes the display's life tag, as the checks on ids 1 and
    // 3 show. For NewStaticEffect the last argument turns on the count limit instead.
    EXPECT_EQ(m_Effects.CreateEffect(&m_Owner, "fx_buff", nullptr, true), 3);
    ESfx* attached = Display(1);
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->Owner(), m_Owner.RLCharacter());
    EXPECT_FALSE(attached->CheckLifeTag());
    EXPECT_TRUE(Display(3)->CheckLifeTag());
    // This reference keeps the display readable after the registry has dropped its entry, so that
    // isDisposed can still be checked.
    const EffectRef kept(attached);

    m_Effects.RemoveAllEffect();
    EXPECT_TRUE(m_Effects.m_AllEffects.empty());
    EXPECT_TRUE(kept->isDisposed) << "disposed at once";
    EXPECT_EQ(m_Effects.CreateEffect(&m_Owner, "fx_buff", nullptr, false), 1);
}

TEST_F(EffectManagerTest, TheCountLimitRefusesALimitedStaticEffectAtTwenty) {
    struct Case {
        int live;
        int32_t expected;  // -1 refused; otherwise the next id
    } cases[] = {{19, 20}, {20, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.live);
        // Also restarts the ids, which makes the expected value exact: 19 live effects hold ids 1
        // to 19, so the limited call gets 20. With 20 live it gets -1.
        m_Effects.RemoveAllEffect();
        for (int i = 0; i < c.live; ++i) {
            // Attached and static effects both count.
            if (i % 2 == 0) {
                m_Effects.CreateEffect(&m_Owner, "fx_buff", nullptr, false);
            } else {
                m_Effects.NewStaticEffect("fx_buff", 0, 0, 0, 0, false);
            }
        }
        EXPECT_EQ(m_Effects.NewStaticEffect("fx_buff", 0, 0, 0, 0, true), c.expected);
        EXPECT_GT(m_Effects.NewStaticEffect("fx_buff", 0, 0, 0, 0, false), 0) << "unlimited";
    }
}

TEST_F(EffectManagerTest, RefusalsGiveZero) {
    // Initialized but never given a model, so it is refused with the same warning as a null owner.
    EngineObj bare;
    bare.Init(nullptr);
    EXPECT_EQ(m_Effects.CreateEffect(&bare, "fx_buff", nullptr, false), 0);
    EXPECT_EQ(m_Effects.CreateEffect(nullptr, "fx_buff", nullptr, false), 0);
    EXPECT_EQ(CountLog("Create Effect Failed. Not Have Owner."), 2);
    EXPECT_EQ(m_Effects.CreateEffect(&m_Owner, "", nullptr, false), 0);
    EXPECT_EQ(m_Effects.NewStaticEffect("", 0, 0, 0, 0, false), 0);

    m_Data->m_ShowBattleEffectTag = false;
    EXPECT_EQ(m_Effects.CreateEffect(&m_Owner, "fx_buff", nullptr, false), 0);
    EXPECT_EQ(m_Effects.NewStaticEffect("fx_buff", 0, 0, 0, 0, false), 0);
    EXPECT_TRUE(m_Effects.m_AllEffects.empty());
    // Still 2 after four more refusals: an empty key and the switched-off display tag both return
    // 0 without this warning.
    EXPECT_EQ(CountLog("Create Effect Failed. Not Have Owner."), 2) << "only the owner warns";
    bare.UnInit();
}

TEST_F(EffectManagerTest, AnAttachedEffectAimsAtTheTargetsModel) {
    EngineObj target;
    target.Init(nullptr);
    bool loaded = false;
    target.LoadCharacter("knight", [&loaded] { loaded = true; });
    ASSERT_TRUE(RunUntil([&] { return loaded; }, 10));
    const int32_t id = m_Effects.CreateEffect(&m_Owner, "fx_buff", &target, false);
    ASSERT_NE(Display(id), nullptr);
    EXPECT_EQ(Display(id)->target.Get(), target.RLCharacter());
    m_Effects.RemoveEffect(id);
    target.UnInit();
}

TEST_F(EffectManagerTest, ASelfEndedEffectLeavesAtTheNextActivateAndAnEarlyRemovalDisposesAtOnce) {
    const int32_t ended = m_Effects.CreateEffect(&m_Owner, "fx_hit", nullptr, false);
    const int32_t removed = m_Effects.CreateEffect(&m_Owner, "fx_hit", nullptr, false);
    const EffectRef removedDisplay(Display(removed));
    m_Effects.RemoveEffect(removed);
    EXPECT_TRUE(removedDisplay->isDisposed);
    EXPECT_EQ(m_Effects.m_AllEffects.count(removed), 0u);
    m_Effects.RemoveEffect(removed);  // an id already gone does nothing

    // The display goes first and the entry stays, so this waits on the display and the next check
    // on the entry.
    ASSERT_TRUE(RunUntil([&] { return Display(ended) == nullptr; }, 120));
    EXPECT_EQ(m_Effects.m_AllEffects.count(ended), 1u) << "kept until the purge";
    m_Effects.Activate();
    EXPECT_TRUE(m_Effects.m_AllEffects.empty());
    EXPECT_TRUE(m_Effects.m_RemoveList.empty());
}

TEST_F(EffectManagerTest, AStaticEffectStandsFiveUnitsUpFacingItsDirectionAndSpeedsUp) {
    game::World world;
    for (bool speedUp : {false, true}) {
        SCOPED_TRACE(speedUp);
        // Set before the effects are created, since each one is expected to have its play speed
        // right after creation.
        world.m_IsBattleSpeed = speedUp;
        const int32_t id = m_Effects.NewStaticEffect("fx_buff", 320, 640, 2048, 64, false);
        ESfx* effect = Display(id);
        ASSERT_NE(effect, nullptr);
        // The effect is created at height 2048, and five units up gives 2053.
        const game::Vector3 want = game::ZvMath::LOGIC_TO_ENGINE(320, 640, 2053);
        EXPECT_EQ(effect->Position(), (Vec3{want.x, want.y, want.z}));
        // Directions are compared as forward vectors because angles a full turn apart face the
        // same way.
        const Vec3 forward =
            Quat::Euler(0.0f, game::ZvMath::DIRECTION_TO_RADIAN(64), 0.0f) * Vec3::Forward();
        EXPECT_NEAR(effect->GetNode()->GetForward().x, forward.x, 1e-4f);
        EXPECT_NEAR(effect->GetNode()->GetForward().z, forward.z, 1e-4f);
        EXPECT_TRUE(effect->CheckLifeTag());
        EXPECT_EQ(effect->PlaySpeed(), speedUp ? 2.0f : 1.0f);
        const int32_t attached = m_Effects.CreateEffect(&m_Owner, "fx_buff", nullptr, false);
        EXPECT_EQ(Display(attached)->PlaySpeed(), speedUp ? 2.0f : 1.0f);
    }
}

}  // namespace
