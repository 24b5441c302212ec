// The state digest of the session replays: every field the server writes into a store, and
// every object's position, state and hit points, changes it; the display side does not.
#include "tests/support/StateDigest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "data/DataManager.h"
#include "tests/world/CharacterTestSupport.h"

using namespace game;

namespace {

// Compares digests taken before and after a change to one populated world: changes to the data
// stores or to an object's logic fields must alter both the text and the hash, while display
// values and a client timer must leave the text as it was. The client player, the walker NPC and
// the data manager all live in the fixture's world, so the next Digest() sees whatever was done to
// any of them. The table's changes pile up and are not undone, so its order counts: the cups row
// edits the friend added by the row above it, and the NPC is deleted last because earlier rows
// still write through m_Npc.
class StateDigestTest : public zvtest::CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        NewMap(1, 1);
        ASSERT_NE(Load(), nullptr);
        m_Npc = Walker(1, 300, 300);
        m_Npc->m_CurrentLife = 100;
        m_Npc->m_MaxLife = 100;
        m_World->m_DataMgr = std::make_unique<DataManager>();
        ASSERT_TRUE(m_World->m_DataMgr->Init());
    }
    DataManager& D() { return *m_World->m_DataMgr; }
    zvtest::StateDigest Digest() { return zvtest::DigestState(&D(), m_World.get(), nullptr); }

    Npc* m_Npc = nullptr;
};

TEST_F(StateDigestTest, AServerWrittenFieldOrAnObjectsPlaceChangesTheDigest) {
    const zvtest::StateDigest start = Digest();
    EXPECT_EQ(Digest().m_Text, start.m_Text) << "the same state, the same text";
    EXPECT_EQ(Digest().m_Hash, start.m_Hash);

    const struct {
        const char* name;
        // Held as a closure so that the change happens inside the loop, between the two digests,
        // and not while the table is built.
        std::function<void()> change;
    } cases[] = {
        {"money", [this] { D().m_Player.m_Money += 1; }},
        {"a deck slot", [this] { D().m_Card.m_BattleCardGroups[0].m_CardIDs[3] = 7; }},
        {"the opponent's tower", [this] { D().m_Battle.m_DestTowerLife = 2999; }},
        {"a card on the stage",
         [this] {
             D().m_Battle.m_BattleCards.push_back({4, 0x40000301, 1});
         }},
        {"the guild's announcement", [this] { D().m_Tong.m_Announcement = "Hi"; }},
        {"a custom value", [this] { D().m_Player.m_CustomData.m_Uint16s[31] = 1; }},
        {"a friend",
         [this] {
             D().m_Friend.m_FriendInfos.push_back(
                 std::make_unique<FriendData::FriendInfo>(FriendData::FriendInfo{1002, 300}));
         }},
        {"a friend's cups", [this] { D().m_Friend.m_FriendInfos.back()->m_Cup = 301; }},
        {"the client player's x", [this] { m_Client->m_X += 16; }},
        {"an NPC's y", [this] { m_Npc->m_Y += 1; }},
        {"an NPC's hit points", [this] { m_Npc->m_CurrentLife = 99; }},
        {"an NPC's move state", [this] { m_Npc->m_MoveState = LogicDef::MOVE_STATE::OnWalk; }},
        {"an NPC gone", [this] { W().DelNpc(m_Npc); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each row, so a row is measured against the state the rows above left
        // behind, not against the start.
        const zvtest::StateDigest before = Digest();
        c.change();
        const zvtest::StateDigest after = Digest();
        EXPECT_NE(after.m_Text, before.m_Text);
        EXPECT_NE(after.m_Hash, before.m_Hash);
    }
}

TEST_F(StateDigestTest, TheDisplayAndTimersOfTheClientDoNotChangeIt) {
    const zvtest::StateDigest start = Digest();
    // The display position follows the logic one by smoothing, frame rate and all.
    m_Npc->m_RLX += 3.5f;
    m_Npc->m_RepresentY += 1.0f;
    // A timer of the client's own.
    D().m_Battle.m_ShowResultWndTime = 1.5f;
    EXPECT_EQ(Digest().m_Text, start.m_Text);
}

}  // namespace
