// The display layer of characters at 60 rendered frames per second: prediction and smoothing,
// heights, the turn, the jump and hit arcs, and the hit-effect cool-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Clock.h"
#include "tests/world/CharacterTestSupport.h"

using namespace game;
using MS = LogicDef::MOVE_STATE;
using logicmap::LogicMapWriter;

namespace {

// A rendered frame is 16.67 ms, a little over a quarter of the 62.5 ms logic frame.
constexpr float kFrame = 1.0f / 60.0f;

// Tests call FrameMove directly when only dt matters and Render when the clock matters too. The
// hit and death arcs are timed by the manual clock, whereas the jump adds up dt.
class CharacterDisplayTest : public zvtest::CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        NewMap(1, 1);
        // A raised floor from tile column 10 on.
        m_Map.FillRect(10, 0, 63, 63, LogicMapWriter::MakeWord(0, false, 2100));
        ASSERT_NE(Load(), nullptr);
    }
    // Runs rendered frames of dt, moving the manual clock with them.
    static void Render(Character* c, int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            // The cast drops the fraction, so a 1/60 s frame moves the clock by 16 ms: 30 frames
            // are 480 ms on the clock but 500 ms of dt.
            platform::engine::Clock::Instance().AdvanceMs(static_cast<int64_t>(dt * 1000.0f));
            c->FrameMove(dt);
        }
    }
};

TEST_F(CharacterDisplayTest, PredictionSpreadsTheLastStepAndSmoothingClosesTheGap) {
    struct Case {
        MS state;
        float k;
    } cases[] = {{MS::OnWalk, 0.3f}, {MS::OnPassiveWalk, 0.1f}};
    // k is the share of the gap between the drawn and the predicted position that closes in each
    // frame, 0.3 when walking and 0.1 when being moved passively.
    uint32_t n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Npc* npc = Walker(n++, 100, 100);
        npc->SetMoveState(c.state, true);
        npc->m_X = 116;  // the last logic frame moved it 16 units
        npc->FrameMove(kFrame);
        // The last step of 16 units is spread over one logic frame: 16 * 16.67 / 62.5 = 4.2667
        // units per rendered frame. For a walk, the drawn x then becomes 100 + 0.3 * 4.2667 =
        // 101.28.
        EXPECT_NEAR(npc->m_RLX, 104.2667f, 1e-3f);
        EXPECT_NEAR(npc->m_RepresentX, 100.0f + c.k * 4.2667f, 1e-3f);
        npc->FrameMove(kFrame);
        EXPECT_NEAR(npc->m_RLX, 108.5333f, 1e-3f);
        const float before = 100.0f + c.k * 4.2667f;
        EXPECT_NEAR(npc->m_RepresentX, before + c.k * (108.5333f - before), 1e-3f);
        EXPECT_EQ(npc->m_RLY, 100.0f);
        // A placement by the server snaps the drawn position onto the logic one.
        npc->UpdatePosition(true);
        EXPECT_EQ(npc->m_RepresentX, 116.0f);
        EXPECT_EQ(npc->m_RLX, 116.0f);
    }
}

TEST_F(CharacterDisplayTest, TheClientPlayerTakesItsTileHeightWhileOthersGlide) {
    // Tiles are 32 units wide, so x = 325 lies in column 10, on the raised floor. All three
    // characters are given the old height of 2048, which leaves 52 units to climb.
    const int32_t x = 10 * 32 + 5;
    ASSERT_TRUE(m_Client->MoveTo(x, 100, 2048));
    Player* other = OtherPlayer(2, 200, 100);
    ASSERT_TRUE(other->MoveTo(x, 100, 2048));
    Npc* npc = Walker(1, 200, 100);
    ASSERT_TRUE(npc->MoveTo(x, 100, 2048));
    for (Character* c : {static_cast<Character*>(m_Client), static_cast<Character*>(other),
                         static_cast<Character*>(npc)}) {
        c->FrameMove(kFrame);
    }
    EXPECT_EQ(m_Client->m_RLZ, 2100.0f);
    // Other characters close a tenth of the gap per frame, reaching 2053.2 after the first one.
    EXPECT_NEAR(other->m_RLZ, 2048.0f + 0.1f * 52.0f, 1e-3f);
    EXPECT_NEAR(npc->m_RLZ, 2048.0f + 0.1f * 52.0f, 1e-3f);
}

TEST_F(CharacterDisplayTest, TheTurnTakesTheShortWayAcrossTheWrap) {
    Npc* npc = Walker(1, 100, 100);
    // From 250 to 10 the short way is 16 steps forward through 256, not 240 back.
    npc->m_RLDir = 250;
    npc->m_FaceDirection = 10;
    std::vector<int32_t> shown;
    for (int i = 0; i < 3; ++i) {
        npc->FrameMove(kFrame);
        shown.push_back(npc->m_RLDir);
    }
    // Each frame adds 0.3 of the remaining angle and drops the fraction: 250 + 4.8 gives 254, 254
    // + 3.6 wraps to 1, and 1 + 2.7 gives 3.
    EXPECT_EQ(shown, (std::vector<int32_t>{254, 1, 3}));
    Render(npc, 60);
    EXPECT_EQ(npc->m_RLDir, 10);

    // An immediate turn skips the smoothing and is good for one frame only; the flag clears itself
    // so that later turns are smoothed again.
    npc->TurnTo(140, true);
    npc->FrameMove(kFrame);
    EXPECT_EQ(npc->m_RLDir, 140);
    EXPECT_FALSE(npc->m_ImmediateTurn);
}

TEST_F(CharacterDisplayTest, NoTurnIsShownInDeathOrHitRecovery) {
    for (MS state : {MS::OnDeath, MS::OnHitRecover, MS::OnHitRecover2}) {
        Npc* npc = Walker(static_cast<uint32_t>(state), 100, 100);
        npc->SetMoveState(state, true);
        npc->m_FaceDirection = 64;
        npc->FrameMove(kFrame);
        // In a state that shows turns, the first frame would already have moved the direction to
        // 19, which is 0.3 * 64.
        EXPECT_EQ(npc->m_RLDir, 0) << static_cast<int>(state);
    }
}

TEST_F(CharacterDisplayTest, ASecondOfJumpPeaksHalfWayAndNeverSinksBelowTheTile) {
    Npc* npc = Walker(1, 100, 100);
    // The duration counts whole seconds only: 24 logic frames are 1.5 s and are cut to 1 s. The
    // counter must be set before SetMoveState, which sets up the arc on entry.
    npc->m_MoveFrameCounter = 24;  // T = 1000 ms, not 1500
    npc->SetMoveState(MS::OnJump, true);
    std::vector<float> z;
    for (int i = 0; i < 66; ++i) {
        npc->FrameMove(kFrame);
        z.push_back(npc->m_RLZ);
    }
    const auto top = std::max_element(z.begin(), z.end());
    // The clock is not moved in this test, so the jump's progress comes from dt alone: 66 frames
    // of 1/60 s make 1100, past the 1000 ms duration. The last frames therefore check that the
    // character stays on the floor.
    EXPECT_NEAR(npc->m_JumpParam.moveDis, 1100.0f, 0.05f);
    EXPECT_EQ(top - z.begin() + 1, 30);  // 500 ms
    EXPECT_NEAR(*top, 2048.0f + 286.0f, 0.5f);
    EXPECT_GE(*std::min_element(z.begin(), z.end()), 2048.0f);
    EXPECT_EQ(z.back(), 2048.0f);
}

TEST_F(CharacterDisplayTest, AJumpUnderASecondStaysAtItsStartHeight) {
    Npc* npc = Walker(1, 100, 100);
    npc->m_RLZ = 2070.0f;          // taking off from above the floor
    // Ten logic frames are less than a whole second, so the duration is 0 and there is no arc. The
    // height must hold at 2070 and must not glide down to the tile at 2048 either.
    npc->m_MoveFrameCounter = 10;  // T = 0
    npc->SetMoveState(MS::OnJump, true);
    Render(npc, 20);
    EXPECT_EQ(npc->m_RLZ, 2070.0f);
}

TEST_F(CharacterDisplayTest, HitRecoveriesHopAndTheFirstKindTurnsOnceASecond) {
    Npc* npc = Walker(1, 100, 100);
    // Fifteen frames are T = 0: no arc is set.
    npc->m_HitRecoverParam.beginTime = 7;
    npc->m_HitRecoverParam.rotateAdd = 3.0f;
    npc->m_MoveFrameCounter = 15;
    npc->SetMoveState(MS::OnHitRecover, true);
    EXPECT_EQ(npc->m_HitRecoverParam.beginTime, 7u);
    EXPECT_EQ(npc->m_HitRecoverParam.rotateAdd, 3.0f);

    for (MS state : {MS::OnHitRecover, MS::OnHitRecover2}) {
        SCOPED_TRACE(static_cast<int>(state));
        npc->SetMoveState(MS::OnStand, true);
        npc->m_MoveFrameCounter = 16;
        npc->SetMoveState(state, true);
        // The rotation is stored per millisecond, 0.36 degrees, which makes a full turn in 1000
        // ms.
        EXPECT_FLOAT_EQ(npc->m_HitRecoverParam.rotateAdd * 1000.0f, 360.0f);
        Render(npc, 30);  // 500 ms: the top of the hop
        const float peak = state == MS::OnHitRecover2 ? 32.0f : 48.0f;
        // The peak is a base height plus a sixth of the duration: 48 + 166.7 = 214.7 for the first
        // kind and 32 + 166.7 = 198.7 for the second. The clock is at 480 ms here, just short of
        // the top, hence the tolerance of 2.
        EXPECT_NEAR(npc->m_RLZ, 2048.0f + std::max(peak + 1000.0f / 6.0f, 60.0f), 2.0f);
        EXPECT_EQ(npc->m_RepresentX, 100.0f);  // the drawn position stays
        // Seventy frames put the clock at 1120 ms, past the end of the 1000 ms arc.
        Render(npc, 40);
        EXPECT_EQ(npc->m_RLZ, 2048.0f);
    }
}

TEST_F(CharacterDisplayTest, AGlidingCorpseStaysDownLongAfterItsArc) {
    Npc* npc = Walker(1, 100, 100);
    npc->m_MoveFrameCounter = 16;
    // The destination must be in place before the state is entered, like the frame counter, since
    // the glide starts there.
    npc->m_DestX = 300;
    npc->m_DestY = 100;
    npc->SetMoveState(MS::OnDeath, true);
    Render(npc, 30);  // 480 ms
    EXPECT_GT(npc->m_RLZ, 2100.0f);
    // 65,536 ms after the start the square of the time wraps to 0 in 32 bits.
    platform::engine::Clock::Instance().AdvanceMs(65536 - 480);
    // A dt of 0 shows that the clock alone decides the height. With the squared time wrapped to 0,
    // an arc formula would lose its falling term and lift the corpse again, so the end of the arc
    // has to be recognised from the elapsed time.
    npc->FrameMove(0.0f);
    EXPECT_EQ(npc->m_RLZ, 2048.0f);
}

TEST_F(CharacterDisplayTest, OneHitEffectPerTenthOfASecond) {
    Npc* npc = Walker(1, 100, 100);
    // Asking does not start the cool-down; only OnPlayBeHitEffect does. The frames below use up
    // 0.05 s and then 0.11 s of the 0.1 s, so the second one frees it.
    EXPECT_TRUE(npc->CanPlayBeHitEffect());
    npc->OnPlayBeHitEffect();
    EXPECT_FALSE(npc->CanPlayBeHitEffect());
    npc->FrameMove(0.05f);
    EXPECT_FALSE(npc->CanPlayBeHitEffect());
    npc->FrameMove(0.06f);
    EXPECT_TRUE(npc->CanPlayBeHitEffect());
    // The first tower always shows them.
    npc->m_TemplateID = 1000;
    npc->OnPlayBeHitEffect();
    EXPECT_TRUE(npc->CanPlayBeHitEffect());
}

TEST_F(CharacterDisplayTest, AStateIsShownOnceUnlessForced) {
    Npc* npc = Walker(1, 100, 100);
    npc->SetMoveState(MS::OnWalk, true);
    EXPECT_EQ(npc->m_RLMoveState, MS::OnWalk);
    // The logic state is written directly, leaving the shown state behind at OnWalk. An update
    // without force must still pick up the difference.
    npc->m_MoveState = MS::OnHalt;
    npc->UpdateMoveState(false, false);
    EXPECT_EQ(npc->m_RLMoveState, MS::OnHalt);
    // Without the model handle nothing is shown.
    Npc* bare = Walker(2, 100, 100);
    bare->m_RLObj.reset();
    bare->m_MoveState = MS::OnHalt;
    // Even a forced update leaves the shown state alone when there is no model. The FrameMove that
    // follows checks that a character in this condition can still be moved without a crash.
    bare->UpdateMoveState(true, false);
    EXPECT_NE(bare->m_RLMoveState, MS::OnHalt);
    bare->FrameMove(kFrame);
}

}  // namespace
