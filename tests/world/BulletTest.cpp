// Bullets over real effects: what AddBullet accepts, where a bullet starts, the parabola's flight
// time, height and landing, the rise-and-home and straight tracks, impacts on vanished and dead
// targets, the star-up report and the hit effects' cool-down.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ZvMath.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/engine/EngineLog.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/world/SkillTestSupport.h"

using game::Bullet;
using game::Npc;

namespace {

// These are the ids of the three rows SetUp registers. The second argument given to BulletRow
// picks the track: 1 for the parabola, 2 for rise-and-home, 3 for straight.
constexpr int32_t kParabola = 10;
constexpr int32_t kRise = 11;
constexpr int32_t kStraight = 12;

// Every test starts with three bullet rows and two units 1000 units apart along Y. The manual
// clock and the frame's dt are separate inputs: waits, phases and the landing moment follow the
// clock, while distance moved follows dt. A test must therefore advance both, the clock first.
class BulletTest : public zvtest::SkillFixture {
protected:
    void SetUp() override {
        SkillFixture::SetUp();
        // The last two numbers are the speed in units per logic frame and the start height. At 16
        // logic frames a second, a speed of 20 means 320 units a second.
        Put(BulletRow(kParabola, 1, 20, 50));
        game::BulletRepresent rise = BulletRow(kRise, 2, 10, 100);
        rise.lineeffect = "fx_line";
        rise.targeteffect = "fx_mark";
        Put(rise);
        Put(BulletRow(kStraight, 3, 20, 0));
        m_Caster = Unit(1, 400, 400);
        m_Target = Unit(2, 400, 1400);
    }
    game::BulletManager& Mgr() { return *W().m_BulletMgr; }
    // Returns null unless exactly one bullet is in flight, so a test cannot pick up a leftover.
    // The manager keeps ownership, and the pointer must not be used once the bullet has been
    // removed.
    Bullet* Only() {
        return Mgr().m_BulletList.size() == 1 ? Mgr().m_BulletList[0].get() : nullptr;
    }
    // Frames of dt seconds, each after that much time, until the bullets are gone; the count.
    int FlyOut(float dt, int maxFrames = 400) {
        int n = 0;
        // The frame cap keeps a bullet that never ends from hanging the test. Callers see that
        // case as a list that is not empty or a missing effect.
        while (!Mgr().m_BulletList.empty() && n < maxFrames) {
            AdvanceMs(static_cast<int64_t>(dt * 1000.0f));
            Mgr().FrameMove(dt);
            ++n;
        }
        return n;
    }
    int Effects() const { return static_cast<int>(m_World->m_EffectMgr->m_AllEffects.size()); }
    static int CountLog(const std::string& text) {
        int n = 0;
        for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
            // The comparison adds 0 or 1, so a line counts once however often it contains the
            // text.
            n += line.text.find(text) != std::string::npos;
        }
        return n;
    }

    Npc* m_Caster = nullptr;
    Npc* m_Target = nullptr;
};

TEST_F(BulletTest, AddBulletRefusesOnlyAnUnknownRowAndABulletWithoutAPointIsDroppedQuietly) {
    game::BulletRepresent hidden = BulletRow(20, 3, 20);
    hidden.path.clear();
    Put(hidden);
    // Row id 0 means no bullet at all: the call succeeds and adds nothing, as it does for the row
    // whose path is empty. Row 77 was never registered, and that is the one case reported as a
    // failure.
    EXPECT_TRUE(Mgr().AddBullet(m_Caster, 1, 0, 0, 800, 800, 0));
    EXPECT_TRUE(Mgr().AddBullet(m_Caster, 1, 20, 0, 800, 800, 0)) << "no effect to show";
    EXPECT_TRUE(Mgr().m_BulletList.empty());
    EXPECT_FALSE(Mgr().AddBullet(m_Caster, 1, 77, 0, 800, 800, 0));
    EXPECT_TRUE(Mgr().m_BulletList.empty());

    // With an x of 0 and no target, the bullet still enters the list but gets no engine object. It
    // stays there until the next FrameMove removes it.
    ASSERT_TRUE(Mgr().AddBullet(m_Caster, 1, kParabola, 0, 0, 800, 0));
    ASSERT_NE(Only(), nullptr);
    EXPECT_EQ(Only()->m_RLObj, nullptr);
    Mgr().FrameMove(0.016f);
    EXPECT_TRUE(Mgr().m_BulletList.empty());
    EXPECT_EQ(Effects(), 0) << "no impact, no die effect";
}

TEST_F(BulletTest, ABulletStartsAtTheCasterOrAtTheLocatorOfItsCastAnimation) {
    // The model is placed explicitly because the locator cases measure from it: the head locator
    // lies 64 above this height, which gives 2112.
    m_Caster->m_RLObj->SetPoision(game::ZvMath::LOGIC_TO_ENGINE(400, 400, 2048));
    struct Case {
        const char* name;
        const char* birthpos1;
        const char* birthpos2;
        int32_t aniIndex;
        float z;  // the start's height before the row's height is added
    } cases[] = {
        {"no locator", "", "", 0, 2048},
        {"the first locator", "head", "", 0, 2112},
        {"the second locator in the second animation", "", "head", 2, 2112},
        {"the second locator in another animation", "", "head", 1, 2048},
        {"a locator the model lacks", "hand", "", 0, 2048},
    };
    // Each case registers its row under a fresh id, starting at 31, so no case reuses the row of
    // an earlier one.
    int32_t id = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mgr().RemoveAllBullet();
        game::BulletRepresent row = BulletRow(++id, 3, 20, 16);
        row.birthpos1 = c.birthpos1;
        row.birthpos2 = c.birthpos2;
        Put(row);
        // The animation index must be set before AddBullet, which fixes the start position.
        // birthpos2 counts at index 2 but not at index 1, where the bullet falls back to the
        // caster's own position.
        m_Caster->m_CurSkillAniIndex = c.aniIndex;
        ASSERT_TRUE(Mgr().AddBullet(m_Caster, 1, id, m_Target->m_ID, 400, 1400, 0));
        ASSERT_NE(Only(), nullptr);
        EXPECT_FLOAT_EQ(Only()->m_RLX, 400);
        EXPECT_FLOAT_EQ(Only()->m_RLY, 400);
        // The row's height of 16 is added on top of either start: 2048 + 16 = 2064 from the
        // caster, 2112 + 16 = 2128 from the head.
        EXPECT_FLOAT_EQ(Only()->m_RLZ, c.z + 16);
        EXPECT_EQ(Only()->m_TargetID, m_Target->m_ID);
    }
}

TEST_F(BulletTest, AParabolaFliesItsTimeTopsHalfWayAndLandsOnTheGroundWithItsDieEffect) {
    for (bool speedUp : {false, true}) {
        SCOPED_TRACE(speedUp);
        W().m_IsBattleSpeed = speedUp;
        ASSERT_TRUE(Mgr().AddBullet(m_Caster, 1, kParabola, 0, 1000, 400, 0));
        ASSERT_NE(Only(), nullptr);
        // The distance is 600 units, so 600 / 20 = 30 logic frames of 62.5 ms, or 1875 ms. Battle
        // speed halves that, and the fraction of 937.5 is dropped.
        EXPECT_EQ(Only()->m_DurationTime, speedUp ? 937 : 1875);
        EXPECT_EQ(Only()->m_TargetID, 0u);
        Mgr().RemoveAllBullet();
    }
    W().m_IsBattleSpeed = false;
    ASSERT_TRUE(Mgr().AddBullet(m_Caster, 1, kParabola, 0, 1000, 400, 0));
    Bullet* shell = Only();
    ASSERT_NE(shell, nullptr);
    // 20 units per logic frame, one logic frame at a time: 300 units after 15.
    for (int i = 0; i < 15; ++i) {
        AdvanceMs(62);
        Mgr().FrameMove(1.0f / 16.0f);
    }
    EXPECT_NEAR(shell->m_MoveDis, 300.0f, 1e-3f);
    EXPECT_NEAR(shell->m_RLX, 700.0f, 1e-3f);
    EXPECT_NEAR(shell->m_RLZ, 2048.0f + 50 + 100, 0.01f) << "the top: height + 600 / 6";
    // Thirty frames of 62 ms put the clock at 1860 ms, while dt has already carried the shell the
    // full 600 units. It lies on the ground but does not explode, because the end is decided by
    // the clock and not by the distance.
    for (int i = 0; i < 15; ++i) {
        AdvanceMs(62);
        Mgr().FrameMove(1.0f / 16.0f);
    }
    EXPECT_FLOAT_EQ(shell->m_RLZ, 2048.0f);
    EXPECT_EQ(Live("fx_bullet_die"), 0) << "still in flight at 1860 ms";
    // This takes the clock to 1960 ms, past the 1875 ms flight time, so the next frame ends the
    // bullet.
    AdvanceMs(100);
    Mgr().FrameMove(1.0f / 16.0f);
    EXPECT_TRUE(Mgr().m_BulletList.empty());
    ASSERT_EQ(Live("fx_bullet_die"), 1);
    // The die effect is placed 5 units above the ground height of 2048.
    EXPECT_EQ(First("fx_bullet_die")->Position(), At(1000, 400, 2053));
}

TEST_F(BulletTest, ABulletWithoutASpeedLandsOnItsNextFrame) {
    // A speed of 0 gives a flight time of 0 instead of a division by zero, so the first frame
    // already counts as the landing and shows the die effect.
    Put(BulletRow(40, 1, 0, 50));
    ASSERT_TRUE(Mgr().AddBullet(m_Caster, 1, 40, 0, 1000, 400, 0));
    ASSERT_NE(Only(), nullptr);
    EXPECT_EQ(Only()->m_DurationTime, 0);
    EXPECT_EQ(FlyOut(0.016f), 1);
    EXPECT_EQ(Live("fx_bullet_die"), 1);
}

TEST_F(BulletTest, TheRiseTrackWaitsRisesHoversAndThenHomesInOnItsTarget) {
    ASSERT_TRUE(Mgr().AddBullet(m_Caster, 1, kRise, m_Target->m_ID, 400, 1400, 0));
    Bullet* b = Only();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->m_RLZ, 2148.0f) << "the row's height above the caster";
    // Directions divide the circle into 256 steps, so 64 is a quarter turn and points along +Y,
    // from the caster to the target.
    EXPECT_EQ(b->m_RLDir, 64);

    AdvanceMs(100);
    Mgr().FrameMove(0.05f);
    EXPECT_FLOAT_EQ(b->m_RLZ, 2148.0f) << "waits";
    EXPECT_EQ(b->m_LineEffect, nullptr);
    // At 200 ms on the clock the bullet is in its rising phase. The step uses dt and not the 100
    // ms that passed: 1600 * 0.05 = 80, so 2148 becomes 2228.
    AdvanceMs(100);
    Mgr().FrameMove(0.05f);
    EXPECT_FLOAT_EQ(b->m_RLZ, 2228.0f) << "rises 1600 units a second";
    ASSERT_NE(b->m_LineEffect, nullptr);
    EXPECT_TRUE(b->m_LineEffect->HasRLEffect());
    EXPECT_EQ(Live("fx_mark"), 1) << "the effect on the target";
    AdvanceMs(100);
    Mgr().FrameMove(0.05f);
    EXPECT_FLOAT_EQ(b->m_RLZ, 2228.0f) << "hovers";
    EXPECT_FLOAT_EQ(b->m_RLY, 400.0f);
    EXPECT_EQ(Live("fx_mark"), 1) << "once";

    // The clock now stands at 500 ms, in the homing phase. This frame of 0.1 s adds 19.2 to the
    // row's speed of 10, so the bullet accelerates as it homes.
    AdvanceMs(200);
    Mgr().FrameMove(0.1f);
    EXPECT_FLOAT_EQ(b->m_Velocity, 10.0f + 19.2f);
    EXPECT_GT(b->m_RLY, 400.0f) << "homing";
    EXPECT_LT(b->m_RLZ, 2228.0f);
    FlyOut(0.05f);
    EXPECT_TRUE(Mgr().m_BulletList.empty());
    ASSERT_EQ(Live("fx_bullet_hit"), 1);
    EXPECT_EQ(First("fx_bullet_hit")->Owner(), m_Target->m_RLObj->RLCharacter());
    EXPECT_EQ(Live("fx_mark"), 0) << "released with the bullet";
}

TEST_F(BulletTest, TheStraightTrackHomesAlongTheGroundAndSinksTowardItsTarget) {
    // The raised target separates the aim point from the ground: the bullet steers for 32 above
    // the target's height, 2100 + 32 = 2132.
    m_Target->m_RLZ = 2100.0f;
    ASSERT_TRUE(Mgr().AddBullet(m_Caster, 1, kStraight, m_Target->m_ID, 400, 1400, 0));
    Bullet* b = Only();
    ASSERT_NE(b, nullptr);
    AdvanceMs(20);
    Mgr().FrameMove(0.02f);
    EXPECT_FLOAT_EQ(b->m_RLY, 400.0f) << "waits 30 ms";
    AdvanceMs(20);
    Mgr().FrameMove(0.05f);
    // One frame covers 320 * 0.05 = 16 units. The height closes a tenth of its gap in the same
    // frame: 84 * 0.1 = 8.4, giving 2056.4.
    EXPECT_FLOAT_EQ(b->m_RLY, 416.0f) << "20 units a logic frame";
    EXPECT_FLOAT_EQ(b->m_RLZ, 2048.0f + (2132.0f - 2048.0f) * 0.1f);
    EXPECT_EQ(b->m_RLDir, 64);
    const int frames = FlyOut(0.05f);
    // At 16 units a frame, the remaining 984 units take about 61 frames. The loose bound leaves
    // room for the hit distance but rejects an impact far short of the target.
    EXPECT_GT(frames, 50);
    EXPECT_EQ(Live("fx_bullet_hit"), 1);
}

TEST_F(BulletTest, AVanishedTargetEndsWithoutImpactAndADeadOneGetsTheDieEffect) {
    struct Case {
        const char* name;
        bool deleted;
        bool dead;
        int hits;
        int dies;
    } cases[] = {
        {"deleted first", true, false, 0, 0},
        {"dead", false, true, 0, 1},
        {"alive", false, false, 1, 0},
    };
    uint32_t n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Effects and log lines outlive a bullet, so both are cleared to keep one case's counts
        // out of the next.
        W().m_EffectMgr->RemoveAllEffect();
        platform::engine::EngineLog::Instance().ClearRecent();
        Npc* target = Unit(++n, 400, 500);
        ASSERT_TRUE(Mgr().AddBullet(m_Caster, 1, kRise, target->m_ID, 400, 500, 4));
        // The target changes only after AddBullet has accepted it, so its state has to be looked
        // up during the flight. A deleted target yields one log line and no effect; a dead one
        // still gets the die effect.
        if (c.dead) {
            target->m_MoveState = game::LogicDef::MOVE_STATE::OnDeath;
        }
        if (c.deleted) {
            W().DelNpc(target);
        }
        FlyOut(0.05f);
        EXPECT_EQ(Live("fx_bullet_hit"), c.hits);
        EXPECT_EQ(Live("fx_bullet_die"), c.dies);
        EXPECT_EQ(CountLog("ended without impact"), c.deleted ? 1 : 0);
    }
}

TEST_F(BulletTest, ReleasingTheTowerBirthBulletStopsItsTargetsSkillEffect) {
    game::BulletRepresent birth = BulletRow(992, 2, 10, 0);
    Put(birth);
    m_Target->m_SkillEffect->PlayEffect("fx_mark", nullptr);
    ASSERT_TRUE(m_Target->m_SkillEffect->HasRLEffect());
    ASSERT_TRUE(Mgr().AddBullet(m_Caster, 0, 992, m_Target->m_ID, 400, 1400, 0));
    // No frame has run since AddBullet, so stopping the effect can only come from releasing the
    // bullet and not from an impact.
    Mgr().RemoveAllBullet();
    EXPECT_FALSE(m_Target->m_SkillEffect->HasRLEffect()) << "even though it never arrived";
}

TEST_F(BulletTest, AnImpactWithAResponseParameterReportsTheStarUpEvenWithoutBattleEffects) {
    auto data = std::make_unique<game::DataManager>();
    data->m_ShowBattleEffectTag = false;
    zvtest::TestClient client;
    ASSERT_TRUE(client.Init());
    client.Open(game::NetClient::SOCKET_STATE::ConnectSuccess);
    // The last argument is the response parameter. The value 3 comes back in the message checked
    // below; the other tests that reach an impact on a living target without a report pass 0.
    ASSERT_TRUE(Mgr().AddBullet(m_Caster, 0, kStraight, m_Target->m_ID, 400, 1400, 3));
    FlyOut(0.05f);
    ASSERT_EQ(client.SentIds(), std::vector<uint16_t>{game::c2s_response_add_star_level});
    const zvtest::Bytes& sent = client.Conn().m_Sent.back();
    // The first six bytes of the message are skipped. The rest reads, low byte first, as
    // 0x40000002 in four bytes and the response parameter 3 in two.
    EXPECT_EQ(zvtest::Bytes(sent.begin() + 6, sent.end()),
              (zvtest::Bytes{0x02, 0x00, 0x00, 0x40, 0x03, 0x00}));
    EXPECT_EQ(Effects(), 0) << "battle effects are off";
    client.UnInit();
}

TEST_F(BulletTest, TwoImpactsInOneFrameShowOneHitEffect) {
    // Two identical bullets added before any frame fly the same path and arrive in the same frame.
    // The first impact starts the target's cool-down, which suppresses the second effect.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Mgr().AddBullet(m_Caster, 0, kStraight, m_Target->m_ID, 400, 1400, 0));
    }
    FlyOut(0.05f);
    EXPECT_EQ(Live("fx_bullet_hit"), 1);
    // The cool-down still has its full value because FlyOut moves only the bullets; it runs down
    // in the character's own FrameMove, which is not called here.
    EXPECT_FLOAT_EQ(m_Target->m_BehitEffectCD, 0.1f);
}

}  // namespace
