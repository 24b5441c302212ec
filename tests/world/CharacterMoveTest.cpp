// The logic layer of characters: the mover's steps, arrivals, obstacles, the map's edge, the
// broadcast radius, placements by the server, turning and the timed states.
#include <gtest/gtest.h>

#include <vector>

#include "core/ZvMath.h"
#include "tests/world/CharacterTestSupport.h"

using namespace game;
using MS = LogicDef::MOVE_STATE;
using MR = LogicDef::MOVE_RESULT;
using logicmap::LogicMapWriter;

namespace {

// Takes every refused step without moving, and writes down its length.
class StepRecorder : public Npc {
public:
    // Answering true lets the mover go on to the frame's next step, which is why a velocity of 40
    // leaves three entries and not one. The position stays as it was, so each later step starts
    // from the same point.
    bool OnMoveObstacle(int32_t distance, int32_t) override {
        m_Steps.push_back(distance);
        return true;
    }
    std::vector<int32_t> m_Steps;
};

class CharacterMoveTest : public zvtest::CharacterFixture {};

// A velocity of 40 is cut into 16 + 16 + 8, while 15 and 16 each fit in one step. A velocity of 1
// at direction 32 gives about 0.7 on each axis, which is cut to 0, so no tile is entered and
// nothing is refused or recorded.
TEST_F(CharacterMoveTest, AFrameIsCutIntoStepsOfSixteenUnits) {
    NewMap(1, 1);
    // Everything from tile column 4 on blocks, so each step is refused and recorded where it
    // starts, at x = 127.
    m_Map.FillRect(4, 0, 63, 63, LogicMapWriter::MakeWord(0, true, 2048));
    ASSERT_NE(Load(), nullptr);
    struct Case {
        int32_t velocity, direction;
        std::vector<int32_t> steps;
    } cases[] = {{40, 0, {16, 16, 8}}, {15, 0, {15}}, {16, 0, {16}}, {1, 32, {}}, {0, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.velocity);
        StepRecorder npc;
        npc.m_ID = zvtest::kNpcBase + 9;
        ASSERT_TRUE(npc.Init());
        // A tile is 32 units wide, so x = 127 is the last unit of column 3 and column 4 starts at
        // 128. Even the 8-unit rest of the frame therefore ends in a blocking tile.
        W().AddNpc(&npc, W().GetScene(), 127, 300, 2048);
        npc.m_VelocityXY = c.velocity;
        npc.m_DirectionXY = c.direction;
        npc.ProcessMove();
        EXPECT_EQ(npc.m_Steps, c.steps);
        EXPECT_EQ(npc.m_X, 127);
        EXPECT_EQ(npc.m_Y, 300);
        // The recorder lives on the stack of this pass, so it has to leave its list before it goes
        // out of scope; the list would otherwise keep the node of a dead object.
        npc.m_ObjectNode.Remove();
        npc.UnInit();
    }
}

// A full turn has 256 directions, so 32 is 45 degrees, and one unit along it is 0.7 on each axis,
// cut to 0. The mover has to call that a success, because a refused step would make a slow walker
// stand.
TEST_F(CharacterMoveTest, AStepShorterThanAUnitOnBothAxesSucceedsInPlace) {
    NewMap(1, 1);
    ASSERT_NE(Load(), nullptr);
    Npc* npc = Walker(1, 500, 500);
    EXPECT_EQ(npc->TryMove(1, 32), MR::Succeed);
    EXPECT_EQ(npc->m_X, 500);
    EXPECT_EQ(npc->m_Y, 500);
    EXPECT_EQ(npc->TryMove(2, 32), MR::Succeed);  // 1.4 units: one on each axis
    EXPECT_EQ(npc->m_X, 501);
    EXPECT_EQ(npc->m_Y, 501);
}

// The arrival is decided before the step is taken. With 15 units to go at velocity 16, the walker
// ends at x = 200 and is not snapped to 215, so a walk may end a little short of its destination.
TEST_F(CharacterMoveTest, FifteenUnitsFromTheDestinationEndsTheWalk) {
    NewMap(1, 1);
    ASSERT_NE(Load(), nullptr);
    // A walker stands.
    Npc* walker = Walker(1, 200, 200);
    Send(walker, 215, 200, 16);
    // One with a next destination stops, turns toward it and keeps walking.
    Npc* relay = Walker(2, 200, 400);
    Send(relay, 215, 400, 16);
    relay->m_NextDestX = 215;
    relay->m_NextDestY = 600;
    // A missile is gone in the same frame.
    Npc* missile = Walker(3, 200, 800);
    missile->m_ObjectType = LogicDef::SCENE_OBJ_TYPE::Missile;
    Send(missile, 215, 800, 16);
    // Read the id now: the frame removes the missile, and the pointer must not be used after that.
    const uint32_t missileID = missile->m_ID;

    Frame();

    EXPECT_EQ(walker->m_MoveState, MS::OnStand);
    EXPECT_EQ(walker->m_VelocityXY, 0);
    EXPECT_EQ(walker->m_X, 200);
    EXPECT_EQ(relay->m_MoveState, MS::OnWalk);
    // The arriving frame only prepares the next leg. The state stays OnWalk and the second
    // destination becomes the current one, but the velocity drops from 16 to 0.
    EXPECT_EQ(relay->m_VelocityXY, 0);
    EXPECT_EQ(relay->m_DestX, 215);
    EXPECT_EQ(relay->m_DestY, 600);
    EXPECT_EQ(relay->m_FaceDirection, ZvMath::GetDirection(200, 400, 215, 600));
    EXPECT_EQ(relay->m_DirectionXY, relay->m_FaceDirection);
    EXPECT_EQ(W().GetNpc(missileID), nullptr);
}

// Sixteen units at 45 degrees are 11 whole units on each axis, so the step aims at (131, 111), and
// x = 131 lies in the wall. A jumper, a corpse and an ignorer pass, a walker stands where it was,
// and a player keeps the y part of the step, ending at (120, 111).
TEST_F(CharacterMoveTest, ABlockingTileStopsOnlyThoseItShould) {
    NewMap(1, 1);
    // A wall along tile column 4 (x 128..159).
    m_Map.FillRect(4, 0, 4, 63, LogicMapWriter::MakeWord(0, true, 2048));
    ASSERT_NE(Load(0, 1000, 1000), nullptr);
    enum Kind { kNpc, kPlayer, kMissile };
    struct Case {
        const char* name;
        Kind kind;
        MS state;
        bool ignoreObstacle;
        int32_t x, y;  // where the 16-unit step at direction 32 from (120, 100) ends
        MS after;
        int32_t velocity;
    } cases[] = {
        {"walker", kNpc, MS::OnWalk, false, 120, 100, MS::OnStand, 0},
        {"jumper", kNpc, MS::OnJump, false, 131, 111, MS::OnJump, 16},
        {"corpse", kNpc, MS::OnDeath, false, 131, 111, MS::OnDeath, 16},
        {"ignorer", kNpc, MS::OnWalk, true, 131, 111, MS::OnWalk, 16},
        {"player slides on y", kPlayer, MS::OnWalk, false, 120, 111, MS::OnWalk, 16},
        {"missile", kMissile, MS::OnWalk, false, 120, 100, MS::OnWalk, 16},
    };
    uint32_t n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Character* ch = nullptr;
        if (c.kind == kPlayer) {
            ch = OtherPlayer(n++, 120, 100);
        } else {
            Npc* npc = Walker(n++, 120, 100);
            if (c.kind == kMissile) {
                npc->m_ObjectType = LogicDef::SCENE_OBJ_TYPE::Missile;
            }
            ch = npc;
        }
        ch->m_IgnoreObstacle = c.ignoreObstacle;
        // A jump or a death ends once its counter has run out, as the countdown test below shows,
        // so 10 keeps both states running through this step.
        ch->m_MoveFrameCounter = 10;
        // From (120, 100) the destination is 180 units away on both axes, which gives the
        // direction 32 that the end points in the table rely on.
        Send(ch, 300, 280, 16, c.state);
        ch->ProcessMove();
        EXPECT_EQ(ch->m_X, c.x);
        EXPECT_EQ(ch->m_Y, c.y);
        EXPECT_EQ(ch->m_MoveState, c.after);
        EXPECT_EQ(ch->m_VelocityXY, c.velocity);
        // Each character is taken out before the next one starts from the same spot. For a missile
        // that has hit the wall, the result of the removal does not matter.
        ASSERT_TRUE(W().DelCharacter(ch) || c.kind == kMissile);
    }
}

// The words give type, blocking flag and height. Type 5 is refused although its blocking flag is
// false, so the type decides there, and m_IgnoreWater does not open it. One region is 64 tiles of
// 32 units, so 0 to 2047 is inside and 2048 is out, whichever flags are set.
TEST_F(CharacterMoveTest, WaterOutPlainAndTheMapsEdgeAskForTheirFlags) {
    NewMap(1, 1);
    m_Map.SetTile(10, 10, LogicMapWriter::MakeWord(1, true, 2048));   // water
    m_Map.SetTile(12, 10, LogicMapWriter::MakeWord(5, false, 2048));  // outer plain
    ASSERT_NE(Load(), nullptr);
    struct Case {
        const char* name;
        int32_t x, y;
        bool ignoreWater, outBattleGround;
        MR result;
    } cases[] = {
        {"water", 10 * 32 + 5, 10 * 32 + 5, false, false, MR::Obstacle},
        {"water, ignored", 10 * 32 + 5, 10 * 32 + 5, true, false, MR::Succeed},
        {"outer plain", 12 * 32 + 5, 10 * 32 + 5, false, false, MR::Obstacle},
        {"outer plain, allowed", 12 * 32 + 5, 10 * 32 + 5, false, true, MR::Succeed},
        {"outer plain, water flag", 12 * 32 + 5, 10 * 32 + 5, true, false, MR::Obstacle},
        {"beyond the width", 2048, 100, true, true, MR::OutOfMap},
        {"beyond the height", 100, 2048, true, true, MR::OutOfMap},
        {"negative", -1, 100, true, true, MR::OutOfMap},
    };
    Npc* npc = Walker(1, 300, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that succeeds leaves the NPC on the tested tile, so each case first returns it to
        // (300, 300).
        ASSERT_TRUE(npc->MoveTo(300, 300, 2048));
        npc->m_IgnoreWater = c.ignoreWater;
        npc->m_IsOutBattleGround = c.outBattleGround;
        EXPECT_EQ(npc->TryMove2(c.x, c.y), c.result);
        EXPECT_EQ(npc->m_X, c.result == MR::Succeed ? c.x : 300);
    }
}

// A character is deleted when the region it enters lies further from the client player's region
// than the radius. The step goes from 2040 to 2056, and 2056 / 2048 is region 1, so radius 0
// deletes the character and radius 1 keeps it. The rule is the same for a placement, where MoveTo
// also answers false.
TEST_F(CharacterMoveTest, TheBroadcastRadiusDeletesFarCharacters) {
    struct Case {
        int32_t radius;
        bool byStep;      // else by MoveTo into the region
        int32_t regionX;  // the region the character goes into; the client player is in 0
        bool survives;
    } cases[] = {
        {0, true, 1, false}, {1, true, 1, true},   {0, false, 1, false},
        {1, false, 1, true}, {1, false, 2, false}, {0, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "radius " << c.radius << (c.byStep ? " step" : " placement") << " into "
                     << c.regionX);
        NewMap(3, 1);
        ASSERT_NE(Load(c.radius), nullptr);
        Npc* npc = Walker(1, 2040, 100);
        const uint32_t id = npc->m_ID;
        bool placed = false;
        if (c.byStep) {
            Send(npc, 3000, 100, 16);
            Frame();
        } else {
            placed = npc->MoveTo(c.regionX * 2048 + 100, 100, 2048);
        }
        EXPECT_EQ(W().GetNpc(id) != nullptr, c.survives);
        if (!c.byStep) {
            EXPECT_EQ(placed, c.survives);
        }
        // Use npc only if the lookup by id found it; in the other cases it has been deleted.
        if (c.survives) {
            ASSERT_NE(npc->m_Region, nullptr);
            EXPECT_EQ(npc->m_Region->m_RegionX, c.byStep ? 1 : c.regionX);
            EXPECT_EQ(npc->m_Region->m_NpcList.GetHead(), &npc->m_ObjectNode);
        }
    }
}

// A refused placement differs from one beyond the broadcast radius: MoveTo answers false for both,
// but here the NPC stays registered at its old position.
TEST_F(CharacterMoveTest, APlacementOutsideTheSceneIsRefused) {
    NewMap(1, 1);
    ASSERT_NE(Load(), nullptr);
    Npc* npc = Walker(1, 300, 300);
    EXPECT_FALSE(npc->MoveTo(2048 * 3, 100, 2048));  // no such region
    EXPECT_FALSE(npc->MoveTo(-5, 100, 2048));
    EXPECT_FALSE(npc->MoveTo(100, -5, 2048));
    EXPECT_EQ(npc->m_X, 300);
    EXPECT_NE(W().GetNpc(npc->m_ID), nullptr);
    EXPECT_TRUE(m_Client->MoveTo(500, 500, 2048));
    EXPECT_FALSE(m_Client->MoveTo(-1, 500, 2048));
}

// MoveTo trusts the height it is given, 1234, even though the tile below has 2100, and copies it
// to the drawn height at once. The next step, one unit along x on the same tile, replaces it with
// the tile's 2100.
TEST_F(CharacterMoveTest, APlacementKeepsItsHeightAndAStepTakesTheTiles) {
    NewMap(1, 1);
    m_Map.FillRect(20, 0, 63, 63, LogicMapWriter::MakeWord(0, false, 2100));
    ASSERT_NE(Load(), nullptr);
    Npc* npc = Walker(1, 20 * 32 + 5, 100);
    ASSERT_TRUE(npc->MoveTo(20 * 32 + 5, 100, 1234));
    EXPECT_EQ(npc->m_Z, 1234);
    EXPECT_EQ(npc->m_RLZ, 1234.0f);
    EXPECT_EQ(npc->m_XTile, 20);
    EXPECT_EQ(npc->TryMove2(20 * 32 + 6, 100), MR::Succeed);
    EXPECT_EQ(npc->m_Z, 2100);
}

// Directions wrap at 256: -1 becomes 255, 300 becomes 44 and 519 becomes 7. Death and halt refuse
// the turn. A sitting character stands up first, which also moves its destination to where it is,
// so m_DestX goes from 900 to 300.
TEST_F(CharacterMoveTest, TurnToReducesTheDirectionAndHonoursTheState) {
    NewMap(1, 1);
    ASSERT_NE(Load(), nullptr);
    Npc* npc = Walker(1, 300, 300);
    struct Case {
        MS state;
        int32_t direction;
        int32_t facing;
        MS after;
    } cases[] = {
        {MS::OnStand, -1, 255, MS::OnStand},  {MS::OnStand, 300, 44, MS::OnStand},
        {MS::OnWalk, 512 + 7, 7, MS::OnWalk}, {MS::OnEntrap, 90, 90, MS::OnEntrap},
        {MS::OnDeath, 90, 0, MS::OnDeath},    {MS::OnHalt, 90, 0, MS::OnHalt},
        {MS::OnSit, 90, 90, MS::OnStand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        npc->m_FaceDirection = 0;
        npc->m_ImmediateTurn = false;
        npc->m_DestX = 900;
        npc->SetMoveState(c.state, true);
        npc->TurnTo(c.direction, true);
        EXPECT_EQ(npc->m_FaceDirection, c.facing);
        // This works because each accepted direction in the table reduces to something other than
        // 0. A new row that turns to 0 would need its own expectation.
        EXPECT_EQ(npc->m_ImmediateTurn, c.facing != 0);
        EXPECT_EQ(npc->m_MoveState, c.after);
        EXPECT_EQ(npc->m_DestX, c.state == MS::OnSit ? 300 : 900);
    }
}

// Stand ends a walk but leaves a halt alone, with its velocity of 20 intact. Stop is stronger: it
// ends a halt, clears the counter and pulls the destination back to the character, yet it does not
// touch a death.
TEST_F(CharacterMoveTest, StandAndStopApplyOnlyInTheirStates) {
    NewMap(1, 1);
    ASSERT_NE(Load(), nullptr);
    Npc* npc = Walker(1, 300, 300);
    for (MS state : {MS::OnWalk, MS::OnHalt}) {
        Send(npc, 900, 300, 20, state);
        npc->m_MoveFrameCounter = 5;
        npc->Stand(true);
        EXPECT_EQ(npc->m_MoveState, state == MS::OnWalk ? MS::OnStand : MS::OnHalt);
        EXPECT_EQ(npc->m_VelocityXY, state == MS::OnWalk ? 0 : 20);
    }
    for (MS state : {MS::OnHalt, MS::OnDeath}) {
        Send(npc, 900, 300, 20, state);
        npc->m_MoveFrameCounter = 5;
        npc->Stop();
        EXPECT_EQ(npc->m_MoveState, state == MS::OnHalt ? MS::OnStand : MS::OnDeath);
        EXPECT_EQ(npc->m_MoveFrameCounter, state == MS::OnHalt ? 0 : 5);
        EXPECT_EQ(npc->m_DestX, state == MS::OnHalt ? 300 : 900);
    }
}

// The logic state and the drawn state each log their own message once, and both still take the
// invalid value instead of keeping the former one.
TEST_F(CharacterMoveTest, AnInvalidStateIsLoggedByBothLayersAndKept) {
    NewMap(1, 1);
    ASSERT_NE(Load(), nullptr);
    Npc* npc = Walker(1, 300, 300);
    npc->SetMoveState(MS::Invalid, true);
    EXPECT_EQ(npc->m_MoveState, MS::Invalid);
    EXPECT_EQ(zvtest::CountLog("SetMoveState is invalid move state."), 1);
    EXPECT_EQ(zvtest::CountLog("Invalid Move State. state is Invalid"), 1);
    EXPECT_EQ(npc->m_RLMoveState, MS::Invalid);
}

// The counter is tested before it is lowered. A count of 3 goes to 2, 1 and 0 in frames 1 to 3
// while the state holds, and frame 4 finds the 0 and ends it.
TEST_F(CharacterMoveTest, ACountdownOfNStandsInFrameNPlusOne) {
    NewMap(1, 1);
    ASSERT_NE(Load(), nullptr);
    Npc* jumper = Walker(1, 300, 300);
    Send(jumper, 900, 300, 0, MS::OnJump);
    jumper->m_MoveFrameCounter = 3;
    Npc* corpse = Walker(2, 300, 600);
    Send(corpse, 900, 600, 4, MS::OnDeath);
    corpse->m_MoveFrameCounter = 3;
    for (int frame = 1; frame <= 3; ++frame) {
        Frame();
        EXPECT_EQ(jumper->m_MoveState, MS::OnJump) << frame;
        EXPECT_EQ(jumper->m_MoveFrameCounter, 3 - frame);
    }
    EXPECT_EQ(corpse->m_VelocityXY, 4);
    Frame();
    EXPECT_EQ(jumper->m_MoveState, MS::OnStand);
    // A corpse only stops; it stays dead.
    EXPECT_EQ(corpse->m_MoveState, MS::OnDeath);
    EXPECT_EQ(corpse->m_VelocityXY, 0);
}

// The first frame takes the NPC from 2040 to 2056 and links it into region 1, which is still to be
// walked in that frame. A second move there would give 2072 one frame too early. Radius 1 keeps
// the NPC alive after the crossing.
TEST_F(CharacterMoveTest, CrossingIntoALaterWalkedRegionActivatesOnce) {
    NewMap(2, 1);
    ASSERT_NE(Load(1), nullptr);
    Npc* npc = Walker(1, 2040, 100);
    Send(npc, 3000, 100, 16);
    Frame();
    EXPECT_EQ(npc->m_X, 2056);
    EXPECT_EQ(npc->m_Region->m_RegionX, 1);
    EXPECT_EQ(npc->m_PreviousX, 2040);
    Frame();
    EXPECT_EQ(npc->m_X, 2072);
}

// At velocity 40 the frame has steps of 16, 16 and 8. The first one takes the NPC to 2056, and
// with radius 0 that deletes it, so the other two must not run on it.
TEST_F(CharacterMoveTest, ASelfDeletingStepTouchesNothingAfterwards) {
    NewMap(2, 1);
    // The player's diagonal step is refused here, and its slide along x leaves the region.
    m_Map.SetTile(63, 9, LogicMapWriter::MakeWord(0, true, 2048));
    ASSERT_NE(Load(0), nullptr);
    Npc* npc = Walker(1, 2040, 100);
    Send(npc, 3000, 100, 40);
    Player* player = OtherPlayer(7, 2030, 300);
    Send(player, 3030, 1300, 40);
    // The blocked tile is in the way only on the diagonal: 11 units on each axis from (2030, 300)
    // give (2041, 311), which is column 63, row 9.
    ASSERT_EQ(player->m_DirectionXY, 32);
    const uint32_t npcID = npc->m_ID;
    // Further frames and world loops run after the deletions, so that anything still linked to a
    // removed character would be visited.
    for (int i = 0; i < 3; ++i) {
        Frame();
        W().FrameLoop(1.0f / 60.0f);
    }
    EXPECT_EQ(W().GetNpc(npcID), nullptr);
    EXPECT_EQ(W().GetPlayer(7), nullptr);
    EXPECT_EQ(W().GetScene()->GetRegion(1, 0)->m_NpcList.GetHead(), nullptr);
    EXPECT_EQ(W().GetScene()->GetRegion(1, 0)->m_PlayerList.GetHead(), nullptr);
    // The NPC has to be gone from the region it left as well as from the one it entered.
    EXPECT_EQ(W().GetScene()->GetRegion(0, 0)->m_NpcList.GetHead(), nullptr);
    // A placement that deletes ends there too.
    Npc* far = Walker(2, 100, 100);
    const uint32_t farID = far->m_ID;
    EXPECT_FALSE(far->MoveTo(3000, 100, 2048));
    EXPECT_EQ(W().GetNpc(farID), nullptr);
    Frame();
}

// The broadcast radius is measured from the client player, so radius 0 does not delete it when it
// changes region. PlayerMove takes it from 2040 to 2056, links it into region 1 and stamps that
// region with the current loop count.
TEST_F(CharacterMoveTest, TheClientPlayerMovesInTheWorldsOwnLoopAndCarriesItsRegions) {
    NewMap(2, 1);
    ASSERT_NE(Load(0, 2040, 100), nullptr);
    Send(m_Client, 3000, 100, 16);
    Frame();
    EXPECT_EQ(m_Client->m_X, 2040);  // not moved by the logic frame
    W().PlayerMove();
    EXPECT_EQ(m_Client->m_X, 2056);
    EXPECT_EQ(m_Client->m_PreviousX, 2040);
    ASSERT_NE(m_Client->m_Region, nullptr);
    EXPECT_EQ(m_Client->m_Region->m_RegionX, 1);
    EXPECT_EQ(m_Client->m_Region->m_PlayerList.GetHead(), &m_Client->m_ObjectNode);
    EXPECT_EQ(m_Client->m_Region->m_ActiveFrame, W().m_GameLoop);
}

// Off the map, the position and tile checks answer blocked: columns run from 0 to 63, so 64 is the
// first one outside. OnCheckObstacle answers false there, so a false from it does not prove that a
// tile exists.
TEST_F(CharacterMoveTest, TileChecksAnswerBlockedWhereThereIsNoTile) {
    NewMap(1, 1);
    m_Map.SetTile(3, 2, LogicMapWriter::MakeWord(0, true, 2048));
    ASSERT_NE(Load(), nullptr);
    Npc* npc = Walker(1, 300, 300);
    EXPECT_TRUE(npc->CheckPosIsBlockCharacter(3 * 32 + 1, 2 * 32 + 1));
    EXPECT_FALSE(npc->CheckPosIsBlockCharacter(300, 300));
    EXPECT_TRUE(npc->CheckPosIsBlockCharacter(5000, 300));
    EXPECT_TRUE(npc->CheckTileIsBlockCharacter(3, 2));
    EXPECT_FALSE(npc->CheckTileIsBlockCharacter(4, 2));
    EXPECT_TRUE(npc->CheckTileIsBlockCharacter(64, 2));
    EXPECT_TRUE(npc->OnCheckObstacle(3 * 32 + 1, 2 * 32 + 1, true));
    EXPECT_FALSE(npc->OnCheckObstacle(5000, 300, true));
    int32_t x = -4, y = 200000;
    // The clamp is static and does not look at the loaded map, which is 2048 units wide here. Its
    // upper bound is 64 * 2048 - 1 = 131071.
    Character::EmendateDestCoordinate(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 131071);
}

}  // namespace
