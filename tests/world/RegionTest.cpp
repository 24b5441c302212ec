// Regions: re-arming, going stale, objects deleted during their own walk, the object lists, and
// the scene's add and remove events.
#include <gtest/gtest.h>

#include "core/ZvObjectPool.h"
#include "tests/world/WorldTestSupport.h"

using namespace game;

namespace {

// Drives regions through their life on small ground maps and checks who is linked where after each
// step. A region stays active for a number of frames after it was last armed, is then emptied
// once, and is skipped until it is armed again. Objects enter and leave through the world, which
// passes them to the scene, and the scene to the region under their point; the tests compare the
// pointers, lists, counts and events on that path. Since activity is measured against the world's
// m_GameLoop, the tests set that counter by hand before a call that reads it.
class RegionTest : public zvtest::WorldFixture {};

// The square reaches m_BroadcastRegion + 1 regions to each side and is clipped at the grid's edge.
// In the middle of a 5 x 5 grid, broadcast 0 gives 3 x 3 = 9 and broadcast 1 gives 5 x 5 = 25; at
// corner (0, 0) these shrink to 2 x 2 = 4 and 3 x 3 = 9.
TEST_F(RegionTest, ValidateRegionReArmsTheSquareAroundARegion) {
    struct Case {
        int32_t broadcast, regionX, regionY, rearmed;
    } cases[] = {{0, 2, 2, 9}, {1, 2, 2, 25}, {0, 0, 0, 4}, {1, 0, 0, 9}, {0, 4, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.broadcast << " at " << c.regionX << "," << c.regionY);
        Scene* scene = Build(101, zvtest::GroundMap(5, 5));
        ASSERT_NE(scene, nullptr);
        scene->m_BroadcastRegion = c.broadcast;
        for (int32_t x = 0; x < 5; ++x) {
            for (int32_t y = 0; y < 5; ++y) {
                // With each region stale beforehand, a cleared flag afterwards can only come from
                // the call under test.
                scene->GetRegion(x, y)->m_DeleteAllObject = true;
            }
        }
        W().m_GameLoop = 7;
        EXPECT_TRUE(scene->ValidateRegion(c.regionX, c.regionY));
        int32_t rearmed = 0;
        for (int32_t x = 0; x < 5; ++x) {
            for (int32_t y = 0; y < 5; ++y) {
                const Region* region = scene->GetRegion(x, y);
                const bool near = std::abs(x - c.regionX) <= c.broadcast + 1 &&
                                  std::abs(y - c.regionY) <= c.broadcast + 1;
                EXPECT_EQ(!region->m_DeleteAllObject, near) << x << "," << y;
                // A region counts when its flag is cleared and its frame is the 7 set above, so
                // clearing the flag without a new frame would fail the total.
                rearmed += region->m_ActiveFrame == 7 && !region->m_DeleteAllObject;
            }
        }
        EXPECT_EQ(rearmed, c.rearmed);
    }
}

TEST_F(RegionTest, ARegionReArmedAtFrame100IsEmptiedInFrame116) {
    Scene* scene = Build(101, zvtest::GroundMap(1, 1));
    ASSERT_NE(scene, nullptr);
    Npc* npc = NpcAt(0x40000010u, 500, 500);
    Region* region = scene->GetRegion(0, 0);
    W().m_GameLoop = 100;
    // Arming stores the current frame, so m_GameLoop has to be set first. Frame 115 is 15 frames
    // later and still active; at 116 the distance is 16 and the region is emptied.
    region->SetActive();
    // Starts after the NPC was added, so the log holds what the walk itself causes.
    zvtest::EventLog events;
    for (int32_t frame = 101; frame <= 115; ++frame) {
        W().m_GameLoop = frame;
        scene->Activate();
        ASSERT_TRUE(region->IsActive()) << frame;
    }
    EXPECT_EQ(W().GetNpc(0x40000010u), npc);
    W().m_GameLoop = 116;
    scene->Activate();
    EXPECT_EQ(W().GetNpc(0x40000010u), nullptr);
    EXPECT_TRUE(region->m_DeleteAllObject);
    EXPECT_TRUE(region->m_NpcList.IsEmpty());
    EXPECT_EQ(events.Count(EVENT_TYPE_W_OnRemoveNpc), 1);
    // A stale region stays out of the walk until it is re-armed.
    NpcAt(0x40000011u, 500, 500);
    W().m_GameLoop = 117;
    scene->Activate();
    // Adding an NPC does not arm the region. This one survives frame 117 because the stale region
    // is passed over, not because it is active.
    EXPECT_NE(W().GetNpc(0x40000011u), nullptr);
}

TEST_F(RegionTest, AnNpcThatDeletesItselfDuringTheWalkLeavesTheOthersRunning) {
    ASSERT_NE(Build(101, zvtest::GroundMap(1, 1)), nullptr);
    ClientPlayerAt(5, 300, 300);
    Npc* before = NpcAt(0x40000001u, 400, 400);
    Npc* leaving = NpcAt(0x40000002u, 420, 400);
    Npc* after = NpcAt(0x40000003u, 440, 400);
    // The NPC in the middle is the one to go: the walk has to find its way from a node that is
    // being unlinked to the next one.
    leaving->m_NeedRemove = true;
    // The pool is read before the frame, as the removed NPC must come back to it exactly once.
    const int32_t pooled = ZvObjectPool<Npc>::GetCount();
    W().m_GameLoop = 40;
    W().Activate();
    EXPECT_EQ(W().GetNpc(0x40000002u), nullptr);
    // Both remaining NPCs carry 41, one more than the counter set above, which shows that the walk
    // reached them on either side of the removed one.
    EXPECT_EQ(before->m_LastActivateFrame, 41);
    EXPECT_EQ(after->m_LastActivateFrame, 41);
    EXPECT_EQ(W().GetScene()->GetRegion(0, 0)->m_NpcList.GetNodeCount(), 2);
    // Back in its pool once the frame was over.
    EXPECT_EQ(ZvObjectPool<Npc>::GetCount(), pooled + 1);
}

TEST_F(RegionTest, TheNodeListsLinkAndUnlinkOnlyWhatTheyShould) {
    SceneObjectNodeList list;
    Npc a;
    Npc b;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.RemoveHead(), nullptr);
    a.m_ObjectNode.Remove();  // unlinked: nothing happens
    EXPECT_FALSE(a.m_ObjectNode.IsLinked());
    list.AddTail(&a.m_ObjectNode);
    list.AddTail(&a.m_ObjectNode);  // already linked: nothing happens
    EXPECT_EQ(list.GetNodeCount(), 1);
    // The order is now b, a. Each outer neighbour must be null, since a walk over the list ends
    // there.
    list.AddHead(&b.m_ObjectNode);
    EXPECT_EQ(list.GetHead(), &b.m_ObjectNode);
    EXPECT_EQ(list.GetTail(), &a.m_ObjectNode);
    EXPECT_EQ(a.m_ObjectNode.GetNext(), nullptr);
    EXPECT_EQ(b.m_ObjectNode.GetPrev(), nullptr);
    EXPECT_EQ(list.RemoveTail(), &a.m_ObjectNode);
    // A node takes itself out without being told its list. As the last node it must also reset the
    // list's head, or the list would not count as empty.
    b.m_ObjectNode.Remove();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_FALSE(b.m_ObjectNode.IsLinked());
}

TEST_F(RegionTest, TheSceneFiresItsEventsWithTheObjectsIds) {
    Scene* scene = Build(101, zvtest::GroundMap(1, 1));
    ASSERT_NE(scene, nullptr);
    zvtest::EventLog events;
    Player* player = ClientPlayerAt(9, 100, 100);
    Npc* npc = NpcAt(0x40000004u, 200, 200);
    Doodad* doodad = W().NewDoodad(0x80000006u);
    W().AddDoodad(doodad, scene, 300, 300, 2048);
    EXPECT_EQ(scene->GetDoodadCount(), 1);
    W().RemoveDoodad(doodad);
    W().RemoveNpc(npc);
    W().RemovePlayer(player);
    EXPECT_EQ(scene->GetDoodadCount(), 0);
    EXPECT_EQ(scene->m_PlayerCount, 0);
    // The whole log is compared, so order matters and an extra event fails the test. Ids travel as
    // signed numbers: 0x80000006 does not fit and arrives as -2147483642, hence the casts.
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {EVENT_TYPE_S_OnAddPlayer, 9},
        {EVENT_TYPE_S_OnAddNpc, 0x40000004},
        {EVENT_TYPE_S_OnAddDoodad, static_cast<int32_t>(0x80000006u)},
        {EVENT_TYPE_S_RemoveDoodad, static_cast<int32_t>(0x80000006u)},
        {EVENT_TYPE_S_OnRemoveNpc, 0x40000004},
        {EVENT_TYPE_S_OnRemovePlayer, 9},
    };
    EXPECT_EQ(events.m_Events, expected);
    // Removing only detaches an object. It still exists and can be read here, with its links to
    // the scene cleared.
    EXPECT_EQ(npc->m_Region, nullptr);
    EXPECT_EQ(npc->m_Scene, nullptr);
    EXPECT_EQ(doodad->m_Tile, nullptr);
}

TEST_F(RegionTest, RemovingAPlayerTouchesItsRegionOnlyInASyncScene) {
    for (uint32_t map : {1u, 101u}) {
        SCOPED_TRACE(map);
        Scene* scene = Build(map, zvtest::GroundMap(1, 1));
        ASSERT_NE(scene, nullptr);
        Player* player = ClientPlayerAt(9, 100, 100);
        Region* region = scene->GetRegion(0, 0);
        ASSERT_EQ(player->m_Region, region);
        W().RemovePlayer(player);
        EXPECT_TRUE(region->m_PlayerList.IsEmpty());
        // Holds for both maps, while the region and tile pointers checked next depend on the map:
        // 1 is the scene without sync, 101 the one with it.
        EXPECT_EQ(player->m_Scene, nullptr);
        // Without sync the region and tile stay as they were.
        EXPECT_EQ(player->m_Region != nullptr, map == 1u);
        EXPECT_EQ(player->m_Tile != nullptr, map == 1u);
        // Frees id 9 for the next round, and does so while the region the player may still point
        // to exists.
        W().DelPlayer(player);
    }
}

TEST_F(RegionTest, AnObjectWithoutARegionIsAddedAndRemovedWithoutOne) {
    Scene* scene = Build(101, zvtest::GroundMap(1, 1));
    ASSERT_NE(scene, nullptr);
    zvtest::EventLog events;
    // Left of the grid: no region at all.
    Npc* outside = NpcAt(0x40000001u, -2048, 10);
    EXPECT_EQ(zvtest::CountLog("AddNpc region is null. x: -2048y: 10"), 1);
    EXPECT_EQ(outside->m_Region, nullptr);
    EXPECT_EQ(outside->m_Scene, nullptr);
    // Removing an NPC that never got a region still succeeds, so callers need not check for one.
    EXPECT_TRUE(scene->RemoveNpc(outside));
    // A region, but a tile coordinate outside it.
    Npc* edge = NpcAt(0x40000002u, -32, 10);
    // -32 / 2048 truncates to region 0, but -32 / 32 is tile -1. The region lookup succeeds and
    // the tile lookup inside it fails, so the NPC must not stay linked to that region.
    EXPECT_EQ(zvtest::CountLog("region add npc : tile is null. xtile:-1, ytile:0."), 1);
    EXPECT_EQ(edge->m_Region, nullptr);
    EXPECT_FALSE(edge->m_ObjectNode.IsLinked());
    EXPECT_TRUE(W().DelNpc(edge));
    // Both NPCs raise the add event although neither was placed. A player is treated differently:
    // its add is refused.
    EXPECT_EQ(events.Count(EVENT_TYPE_S_OnAddNpc), 2);
    // A player off the grid is not taken into the scene at all.
    Player* player = W().NewPlayer(9);
    EXPECT_FALSE(W().AddPlayer(player, scene, -2048, 10, 2048));
    EXPECT_EQ(player->m_Scene, nullptr);
    EXPECT_EQ(player->m_Region, nullptr);
    EXPECT_TRUE(W().DelPlayer(player));
    EXPECT_EQ(scene->m_PlayerCount, 0);
    // A player that was never added must not announce a removal when it is deleted.
    EXPECT_EQ(events.Count(EVENT_TYPE_S_OnRemovePlayer), 0);
}

// The cases fail at different lookups. For a single region, -2048 and 2048 give the region indices
// -1 and 1, both off the grid, while -32 finds region 0 and fails on tile -1.
TEST_F(RegionTest, APlayerThatCannotBePlacedKeepsNoLinkToTheSceneThatOutlivesIt) {
    struct Case {
        const char* name;
        int32_t x, y;
    } cases[] = {{"left of the grid", -2048, 10},
                 {"below the grid", 10, 2048},
                 {"off its region's tiles", -32, 10}};
    uint32_t id = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Build(101, zvtest::GroundMap(1, 1));
        ASSERT_NE(scene, nullptr);
        zvtest::EventLog events;
        Player* player = W().NewPlayer(id++);
        ASSERT_NE(player, nullptr);
        EXPECT_FALSE(W().AddPlayer(player, scene, c.x, c.y, 2048));
        EXPECT_EQ(player->m_Scene, nullptr);
        EXPECT_EQ(player->m_Region, nullptr);
        EXPECT_FALSE(player->m_ObjectNode.IsLinked());
        EXPECT_EQ(player->m_X, c.x) << "the position asked for is kept";
        EXPECT_EQ(scene->m_PlayerCount, 0);
        EXPECT_EQ(events.Count(EVENT_TYPE_S_OnAddPlayer), 0);
        // The scene is freed, not pooled: a link left in the player would point into freed
        // memory when the player goes.
        ZvObjectPool<Scene>::Init(0);
        // The scene goes before the player, which is the order in which a leftover link would be
        // followed.
        ASSERT_TRUE(W().DeleteScene(scene));
        EXPECT_TRUE(W().DelPlayer(player));
        EXPECT_EQ(events.Count(EVENT_TYPE_S_OnRemovePlayer), 0);
    }
}

}  // namespace
