// The scene-object group from literal bytes through the dispatch of a session over a scripted
// transport: players, NPCs and scene items joining, moving, dying and leaving in the arena map
// (map 101, one region, object by object), and the group's custom senders.
#include "msg/SceneObjectMsg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvPoolManager.h"
#include "data/DataManager.h"
#include "tests/support/NetClientTestSupport.h"
#include "tools/logicmap/LogicMapWriter.h"

using namespace game;
using namespace zvtest;
using MOVE_STATE = LogicDef::MOVE_STATE;

namespace {

constexpr uint32_t kClient = 1;
// In these tests NPC ids start from 0x40000000 and item ids from 0x80000000, while players have
// small numbers.
constexpr uint32_t kNpc = 0x40000001u;

// The file is read in binary so that no byte is translated. A file that cannot be opened yields
// empty bytes, which the callers' assertions have to catch.
Bytes SourceFile(const std::string& relative) {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A packed word: a 17-bit coordinate and the fields above it.
uint32_t Word(int32_t coord, uint32_t high = 0) {
    // The coordinate must lie between 0 and 131071, or it would run into the fields above it. The
    // caller shifts those fields by 17 or more before passing them.
    return static_cast<uint32_t>(coord) | high;
}

// The field is padded with zeros to 32 bytes, and the name must not be longer than that, since it
// is copied without a length check.
Bytes Name32(const std::string& name) {
    Bytes out(32, 0);
    std::copy(name.begin(), name.end(), out.begin());
    return out;
}

// s2c 11 for a player at (x, y) walking to (destX, destY).
Bytes NewPlayer(uint32_t id, int32_t x, int32_t y, uint16_t serial = 7) {
    // The five single bytes are head 3, head box 4, facing 64, direction 32 and win percentage 55.
    // The first word carries the height 2048 above x, and the third the speed 6 above the
    // destination x + 100.
    return Cat({U16(s2c_sync_new_player),
                U32(id),
                U32(150),
                U32(88),
                U16(serial),
                {3, 4, 64, 32, 55},
                U32(Word(x, 2048u << 17)),
                U32(Word(y, 2u << 17)),
                U32(Word(x + 100, 6u << 17)),
                U32(Word(y, 2u << 17)),
                Name32("Rival")});
}

// The 40 body bytes of s2c 12 before the optional name.
Bytes NpcBody(uint32_t id, uint32_t employer, uint16_t templateID, uint16_t model, uint32_t wordA,
              uint32_t objectType, uint16_t serial = 9, uint8_t card = 0, uint8_t star = 0) {
    // The fields before the four words take 24 bytes and the words 16. Word A is left to the
    // caller because its bit 31 announces a name; the object type sits from bit 22 of word B.
    return Cat({U32(id),
                U32(employer),
                U16(templateID),
                U16(model),
                U16(serial),
                U16(2),
                U16(1000),
                {1, 16, 32, card, star, 5},
                U32(wordA),
                U32(Word(1000, 1u << 17 | objectType << 22)),
                U32(Word(1100, 4u << 17)),
                U32(Word(1000, 1u << 25))});
}

Bytes Variable(uint16_t id, const Bytes& body) {
    // The length counts the whole message, so it adds 4 for the id and the length itself: a body
    // of 40 gives 44.
    return Cat({U16(id), U16(static_cast<uint16_t>(body.size() + 4)), body});
}

Bytes NewNpc(uint32_t id, uint16_t templateID = 1001, uint32_t type = 2, uint16_t model = 0,
             uint32_t employer = 0) {
    // Word A holds x 1000 and height 2048 with bit 31 clear, so no name may follow.
    return Variable(s2c_sync_new_npc,
                    NpcBody(id, employer, templateID, model, Word(1000, 2048u << 17), type));
}

// Builds a world with the map, NPC and card tables read from the source tree, the managers that
// the handlers reach through it, and a connected session. Arena adds the scene and the client
// player, which each test does for itself.
class SceneObjectMsgTest : public NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        // The pools are started before a test creates its first character or item.
        ZvPoolManager::Inst().Init();
        m_World->m_ConfigMgr = std::make_unique<ConfigManager>();
        m_World->m_ConfigMgr->m_Configs = std::make_unique<ConfigExport>();
        ConfigExport& c = *m_World->m_ConfigMgr->m_Configs;
        ASSERT_TRUE(c.LoadMapList("MapList.bytes", SourceFile("data/tables/MapList.bytes")));
        ASSERT_TRUE(
            c.LoadNpcTemplate("NpcTemplate.bytes", SourceFile("data/tables/NpcTemplate.bytes")));
        ASSERT_TRUE(
            c.LoadCardSetting("CardSetting.bytes", SourceFile("data/tables/CardSetting.bytes")));
        // The data manager comes after the configuration and its tables are in place.
        m_World->m_DataMgr = std::make_unique<DataManager>();
        m_World->m_DataMgr->Init();
        m_World->m_EffectMgr = std::make_unique<EffectManager>();
        m_World->m_BulletMgr = std::make_unique<BulletManager>();
        m_World->m_SkillRepresent = std::make_unique<SkillRepresent>();
        // The session is opened last, when the world is complete. Handlers that ask the server for
        // something need it.
        m_Client->Open(State::ConnectSuccess);
    }
    void TearDown() override {
        // The world is taken down first and the pools last, so that the objects it still holds are
        // released while the pools exist.
        m_World->UnInit();
        NetClientTest::TearDown();
        ZvPoolManager::Inst().UnInit();
    }

    // The arena (or, without a scene, nowhere) with the client player at (1024, 1024) and
    // the players accepted.
    void Arena(bool withScene = true,
               const Bytes& map = SourceFile("data/maps/Map_101_Logic.bytes")) {
        if (withScene) {
            // A failed assertion here leaves Arena but not the calling test, which would then run
            // without a client player.
            ASSERT_NE(m_World->CreateSceneRaw(101, map), nullptr);
        }
        Player* client = m_World->NewPlayer(kClient);
        m_World->m_ClientPlayerID = kClient;
        m_World->AddPlayer(client, m_World->GetScene(), 1024, 1024, 2048);
        // Until this flag is set, arriving players are ignored; one case below turns it off to
        // show that.
        m_World->m_CreatePlayer = true;
    }
    // Every object and the scene gone, for the next case.
    void ClearWorld() {
        // A case need not have created all these objects. An absent id gives null, which is passed
        // on to the delete call.
        for (uint32_t id : {kClient, 5u}) {
            m_World->DelPlayer(m_World->GetPlayer(id));
        }
        for (uint32_t n = 0; n < 4; ++n) {
            m_World->DelNpc(m_World->GetNpc(kNpc + n));
        }
        if (m_World->GetScene() != nullptr) {
            m_World->DeleteScene(m_World->GetScene());
        }
        // Some cases move the counter to 100 to make the region inactive. It goes back to 0 before
        // one frame runs, so the next case does not inherit it.
        m_World->m_GameLoop = 0;
        m_World->FrameLoop(0.0f);
    }
    void Receive(const Bytes& message) {
        // What the connection holds afterwards was sent in answer to this one message.
        Conn().m_Sent.clear();
        m_Client->Receive(message);
    }
    BattleData& Battle() { return m_World->m_DataMgr->m_Battle; }
    CacheData& Cache() { return m_World->m_DataMgr->m_Cache; }
};

// The first word is 0x100003E8: its low 17 bits give x 1000 and the rest the height 2048. The
// second, 0x900405DC, gives y 1500, state 2 for walking, facing 64 from bit 22 and the obstacle
// flag in bit 31. The third, 0x001004B0, gives destination 1200 with speed 8. Tile bytes 3 and 4
// become the tile centres 3 * 32 + 16 = 112 and 4 * 32 + 16 = 144.
TEST_F(SceneObjectMsgTest, AMoveStateDecodesEveryFieldAndPlacesTheCharacter) {
    Arena();
    Npc* npc = m_World->NewNpc(kNpc);
    m_World->AddNpc(npc, m_World->GetScene(), 900, 900, 2048);
    m_Client->Receive({0x10, 0x00, 0x01, 0x00, 0x00, 0x40, 0x00, 0x03, 0x04, 0xE8, 0x03, 0x00, 0x10,
                       0xDC, 0x05, 0x04, 0x90, 0xB0, 0x04, 0x10, 0x00, 0xDC, 0x05, 0x00, 0x00});
    EXPECT_EQ(npc->m_X, 1000);
    EXPECT_EQ(npc->m_Z, 2048);
    EXPECT_EQ(npc->m_Y, 1500);
    EXPECT_EQ(npc->m_MoveState, MOVE_STATE::OnWalk);
    EXPECT_EQ(npc->m_FaceDirection, 64);
    EXPECT_TRUE(npc->m_IgnoreObstacle);
    EXPECT_EQ(npc->m_DestX, 1200);
    EXPECT_EQ(npc->m_DestY, 1500);
    EXPECT_EQ(npc->m_VelocityXY, 8);
    EXPECT_EQ(npc->m_MoveFrameCounter, 0);
    EXPECT_EQ(npc->m_NextDestX, 112);
    EXPECT_EQ(npc->m_NextDestY, 144);

    // Only one tile byte set: no next destination.
    m_Client->Receive({0x10, 0x00, 0x01, 0x00, 0x00, 0x40, 0x00, 0x03, 0x00, 0xE8, 0x03, 0x00, 0x10,
                       0xDC, 0x05, 0x04, 0x90, 0xB0, 0x04, 0x10, 0x00, 0xDC, 0x05, 0x00, 0x00});
    // The 112 and 144 of the first message are cleared, not left standing.
    EXPECT_EQ(npc->m_NextDestX, 0);
    EXPECT_EQ(npc->m_NextDestY, 0);
}

TEST_F(SceneObjectMsgTest, AMoveStateOfTheClientPlayerChangesNothingAndAnUnknownIdIsAskedOnce) {
    Arena();
    Player* client = m_World->GetClientPlayer();
    const Bytes own = {0x10, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x03, 0x04, 0xE8, 0x03, 0x00, 0x10,
                       0xDC, 0x05, 0x04, 0x90, 0xB0, 0x04, 0x10, 0x00, 0xDC, 0x05, 0x00, 0x00};
    m_Client->Receive(own);
    // The message names 1000 as x, so the old 1024 shows that it was not applied.
    EXPECT_EQ(client->m_X, 1024);
    EXPECT_EQ(client->m_DestX, 0);
    EXPECT_EQ(client->m_MoveState, MOVE_STATE::OnStand);
    // The client's own id is not put on the list of characters to ask for either.
    EXPECT_TRUE(m_World->m_ApplyCharacterList.empty());

    Bytes unknown = own;
    // The id is little-endian in bytes 2 to 5, so setting the last to 0x40 and the first to 0x09
    // makes it 0x40000009.
    unknown[5] = 0x40;
    unknown[2] = 0x09;
    for (int i = 0; i < 3; ++i) {
        m_Client->Receive(unknown);
    }
    // Three messages leave one entry, so repeated moves of an unknown character do not lengthen
    // the request list.
    EXPECT_EQ(m_World->m_ApplyCharacterList, std::vector<uint32_t>{0x40000009u});
    EXPECT_EQ(m_World->GetNpc(0x40000009u), nullptr);
}

// Each case but the last breaks one condition for placing a player. A refused player must leave no
// object, no name cache entry and no request behind.
TEST_F(SceneObjectMsgTest, ANewPlayerIsPlacedAskedForItsDisplayAndCachedOnlyWhenItCanStand) {
    struct Case {
        const char* name;
        bool created;
        uint32_t id;
        bool scene;
        bool activeRegion;
        bool session;
        bool placed;
    };
    const Case cases[] = {
        {"before the client player exists", false, 5, true, true, true, false},
        {"the client's own id", true, kClient, true, true, true, false},
        {"no scene", true, 5, false, true, true, false},
        {"an inactive region", true, 5, true, false, true, false},
        {"the session down", true, 5, true, true, false, false},
        {"placed", true, 5, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena(c.scene);
        m_World->m_CreatePlayer = c.created;
        // The serial starts from 0 so that the case with the client's own id can show that it was
        // not recorded.
        m_World->m_SyncPlayerSN = 0;
        Cache().ClearData();
        // At loop 100 the region no longer counts as active, which is enough to refuse the player.
        m_World->m_GameLoop = c.activeRegion ? 0 : 100;
        if (!c.session) {
            // Without a session the display request cannot be sent, and then the player is not
            // kept either.
            m_Client->Reset();
        }
        Receive(NewPlayer(c.id, 1200, 1300));
        // The client player does exist under its own id, so a lookup would look like a placed
        // newcomer. That case is checked separately below.
        Player* player = c.id == kClient ? nullptr : m_World->GetPlayer(c.id);
        EXPECT_EQ(player != nullptr, c.placed);
        EXPECT_EQ(Cache()._roleCacheData.count(5), c.placed ? 1u : 0u);
        if (c.placed) {
            EXPECT_EQ(m_Client->SentIds(), std::vector<uint16_t>{c2s_apply_player_display_data});
            const Bytes& sent = Conn().m_Sent.at(0);
            // The body starts after a header of 6 bytes and holds just the id of the player asked
            // about.
            EXPECT_EQ(Bytes(sent.begin() + 6, sent.end()), U32(5));
            EXPECT_EQ(player->m_X, 1200);
            EXPECT_EQ(player->m_Y, 1300);
            EXPECT_EQ(player->m_Z, 2048);
            EXPECT_EQ(player->m_Cup, 150);
            EXPECT_EQ(player->m_TongID, 88u);
            EXPECT_EQ(player->m_HeadIndex, 3);
            EXPECT_EQ(player->m_FaceDirection, 64);
            EXPECT_EQ(player->m_DirectionXY, 32);
            EXPECT_EQ(player->m_VelocityXY, 6);
            EXPECT_EQ(player->m_DestX, 1300);
            EXPECT_EQ(player->m_ForceID, 2);
            EXPECT_EQ(player->m_MoveState, MOVE_STATE::OnWalk);
            EXPECT_EQ(player->m_NickName, "Rival");
            EXPECT_EQ(m_World->m_SyncPlayerSN, 7);
            const CacheData::RoleNameCache& role = Cache()._roleCacheData.at(5);
            EXPECT_EQ(role.RoleName, "Rival");
            EXPECT_EQ(role.Cup, 150);
            EXPECT_EQ(role.HeadIndex, 3);
            EXPECT_EQ(role.HeadBoxIndex, 4);
            EXPECT_EQ(role.TongID, 88u);
            EXPECT_TRUE(role.IsOnline);
            // The message carries no level, so the cached one is 0.
            EXPECT_EQ(role.Level, 0);
            EXPECT_DOUBLE_EQ(role.WinPct, 55.0);
            // The cached name runs out 600 seconds after its arrival.
            EXPECT_EQ(role.TimeOut, ZvTime::GetNowUnixTime() + 600);
        } else {
            EXPECT_TRUE(Conn().m_Sent.empty());
        }
        if (c.id == kClient) {
            EXPECT_EQ(m_World->GetClientPlayer()->m_Cup, 0) << "the client player is untouched";
            EXPECT_EQ(m_World->m_SyncPlayerSN, 0);
        }
        ClearWorld();
        // Opened again for the next case, since a case may have dropped the session.
        m_Client->Open(State::ConnectSuccess);
    }
}

TEST_F(SceneObjectMsgTest, ANewPlayerOfAKnownIdReplacesTheOldOne) {
    Arena();
    Player* old = m_World->NewPlayer(5);
    m_World->AddPlayer(old, m_World->GetScene(), 500, 500, 2048);
    // The message has no level, so this 9 tells the old object from a new one: it would survive an
    // update in place.
    old->m_Level = 9;
    Receive(NewPlayer(5, 1200, 1300));
    Player* now = m_World->GetPlayer(5);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->m_Level, 0);
    EXPECT_EQ(now->m_X, 1200);
    // The client and the new player. The old one has left the scene's count, or it would be 3.
    EXPECT_EQ(m_World->GetScene()->m_PlayerCount, 2);
}

TEST_F(SceneObjectMsgTest, ANewNpcWithANameCarriesIt) {
    Arena();
    // Bit 31 of word A is set here, and the 32 bytes of the name are appended to match it.
    Bytes named = NpcBody(kNpc, 0, 1001, 0, Word(1000, 2048u << 17 | 1u << 31), 2);
    Bytes name = Name32("Boss");
    named.insert(named.end(), name.begin(), name.end());
    Receive(Variable(s2c_sync_new_npc, named));
    ASSERT_NE(m_World->GetNpc(kNpc), nullptr);
    EXPECT_EQ(m_World->GetNpc(kNpc)->m_Name, "Boss");
    // The body of 40 bytes, the name of 32 and the header of 4 make 76. Without a name the message
    // ends at 44.
    EXPECT_EQ(named.size() + 4, 76u);

    Receive(NewNpc(kNpc + 1));
    ASSERT_EQ(NewNpc(kNpc + 1).size(), 44u);
    Npc* plain = m_World->GetNpc(kNpc + 1);
    ASSERT_NE(plain, nullptr);
    // The absent name leaves an empty text, not the one of the NPC before it.
    EXPECT_EQ(plain->m_Name, "");
    EXPECT_EQ(plain->m_X, 1000);
    EXPECT_EQ(plain->m_Y, 1000);
    EXPECT_EQ(plain->m_DestX, 1100);
    EXPECT_EQ(plain->m_VelocityXY, 4);
    EXPECT_EQ(plain->m_ForceID, 1);
    EXPECT_EQ(plain->m_DirectionXY, 16);
    EXPECT_EQ(plain->m_FaceDirection, 32);
    EXPECT_EQ(plain->m_PosIndex, 5);
    EXPECT_EQ(plain->m_AttackSpeed, 1000);
    EXPECT_EQ(plain->m_CardLevel, 2);
    EXPECT_TRUE(plain->m_IsOutBattleGround);
    // The serial of the latest NPC is kept for the acknowledgement sent from a later frame.
    EXPECT_EQ(m_World->m_SyncNpcSN, 9);
}

TEST_F(SceneObjectMsgTest, ATruncatedNpcCreatesDeletesAndRecordsNothing) {
    Arena();
    Npc* old = m_World->NewNpc(kNpc);
    m_World->AddNpc(old, m_World->GetScene(), 900, 900, 2048);
    // Bit 31 says a name follows, but the body ends after word D; a tower template.
    Receive(Variable(s2c_sync_new_npc,
                     NpcBody(kNpc, 0, 1010, 0, Word(1000, 2048u << 17 | 1u << 31), 2)));
    // The same object stays at its old place, so the length is checked before an NPC of the same
    // id is deleted.
    EXPECT_EQ(m_World->GetNpc(kNpc), old);
    EXPECT_EQ(old->m_X, 900);
    // Template 1010 would be recorded as a tower, so 0 shows that the handler stopped before that
    // step.
    EXPECT_EQ(Battle().m_DestTowerNpcID, 0u);
    EXPECT_EQ(m_World->m_SyncNpcSN, 0);
}

// A missile, type 3, takes 777 from the message and ignores obstacles. For type 2 the same 777 is
// passed over: template 1002 gives 102, and 4242, which has no row, falls back on row 0 with 101.
TEST_F(SceneObjectMsgTest, TheNpcModelComesFromTheMessageOrTheTemplate) {
    struct Case {
        const char* name;
        uint16_t templateID;
        uint32_t type;
        uint16_t model;
        bool exists;
        int32_t modelID;
        bool ignoresObstacles;
    };
    const Case cases[] = {
        {"a missile keeps the message's model", 4001, 3, 777, true, 777, true},
        {"an NPC takes its template's", 1002, 2, 777, true, 102, false},
        {"without its row, row 0's", 4242, 2, 777, true, 101, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena();
        Receive(NewNpc(kNpc, c.templateID, c.type, c.model));
        Npc* npc = m_World->GetNpc(kNpc);
        ASSERT_EQ(npc != nullptr, c.exists);
        EXPECT_EQ(npc->m_ModelID, c.modelID);
        EXPECT_EQ(npc->m_IgnoreObstacle, c.ignoresObstacles);
        EXPECT_EQ(npc->m_TemplateID, c.templateID);
        ClearWorld();
    }
    // With neither row the NPC goes again.
    Arena();
    // An empty configuration removes the fallback row as well, so there is no model to take.
    m_World->m_ConfigMgr->m_Configs = std::make_unique<ConfigExport>();
    Receive(NewNpc(kNpc, 1002, 2));
    EXPECT_EQ(m_World->GetNpc(kNpc), nullptr);
}

// The employer decides the side: the client's own id fills the self tower, and another id the
// opposing one. Both are recorded before the placement fails, so the battle store knows the towers
// even without their objects.
TEST_F(SceneObjectMsgTest, ATowerKeepsItsIdRecordedEvenWhereItCannotStand) {
    Arena();
    // Makes the region inactive, so neither NPC can be placed.
    m_World->m_GameLoop = 100;
    Receive(NewNpc(kNpc, 1010, 2, 0, kClient));
    Receive(NewNpc(kNpc + 1, 1011, 2, 0, 5));
    EXPECT_EQ(m_World->GetNpc(kNpc), nullptr) << "an inactive region";
    EXPECT_EQ(Battle().m_SelfTowerNpcID, kNpc);
    EXPECT_EQ(Battle().m_DestTowerNpcID, kNpc + 1);
    Receive(NewNpc(kNpc + 2, 1009, 2, 0, 5));
    // The message has the same employer as the tower before it, so template 1009 alone keeps the
    // id from being replaced.
    EXPECT_EQ(Battle().m_DestTowerNpcID, kNpc + 1) << "1009 is no tower";
}

// The card number 1 and star level 2 are sent in each message. What differs is the employer:
// another player's card is recorded, while the client's own and one of nobody are not.
TEST_F(SceneObjectMsgTest, AnotherEmployersCardReachesTheBattleStore) {
    Arena();
    Player* rival = m_World->NewPlayer(5);
    m_World->AddPlayer(rival, m_World->GetScene(), 1100, 1100, 2048);
    Receive(
        Variable(s2c_sync_new_npc, NpcBody(kNpc, 5, 1001, 0, Word(1000, 2048u << 17), 2, 9, 1, 2)));
    ASSERT_EQ(Battle().m_DestBattleCards.size(), 1u);
    EXPECT_EQ(Battle().m_DestBattleCards[0].m_CardID, 1);
    EXPECT_EQ(Battle().m_DestBattleCards[0].m_NpcID, kNpc);
    EXPECT_EQ(Battle().m_DestBattleCards[0].m_StarLevel, 2);
    // The client's own card and an NPC without employer report nothing.
    Receive(Variable(s2c_sync_new_npc,
                     NpcBody(kNpc + 1, kClient, 1001, 0, Word(1000, 2048u << 17), 2, 9, 1, 2)));
    Receive(Variable(s2c_sync_new_npc,
                     NpcBody(kNpc + 2, 0, 1001, 0, Word(1000, 2048u << 17), 2, 9, 1, 2)));
    EXPECT_EQ(Battle().m_DestBattleCards.size(), 1u);
    // The client's own list is not filled from this message either.
    EXPECT_TRUE(Battle().m_BattleCards.empty());
}

// Types 1 and 4 create nothing. Types 2 and 3, NPC and missile, are the ones the other tests
// place.
TEST_F(SceneObjectMsgTest, AnNpcOfAnotherObjectTypeIsRefused) {
    Arena();
    Receive(NewNpc(kNpc, 1001, 1));
    Receive(NewNpc(kNpc + 1, 1001, 4));
    EXPECT_EQ(m_World->GetNpc(kNpc), nullptr);
    EXPECT_EQ(m_World->GetNpc(kNpc + 1), nullptr);
}

TEST_F(SceneObjectMsgTest, ThreeAnnouncementsBetweenTwoFramesAreAcknowledgedOnceWithTheLast) {
    Arena();
    // A frame in which no validity check falls.
    m_World->m_GameLoop = 5;
    // Each announcement has its own NPC id, so the serial is what they compete for.
    for (uint16_t serial : {11, 12, 13}) {
        m_Client->Receive(Variable(s2c_sync_new_npc, NpcBody(kNpc + serial, 0, 1001, 0,
                                                             Word(1000, 2048u << 17), 2, serial)));
    }
    // Anything the announcements caused is dropped, leaving what the frame itself sends.
    Conn().m_Sent.clear();
    m_World->Activate();
    EXPECT_EQ(m_Client->SentIds(), std::vector<uint16_t>{c2s_sync_new_character_respond});
    const Bytes& sent = Conn().m_Sent.at(0);
    // The body is a byte of 0 followed by the last serial, 13; the serials 11 and 12 are covered
    // by it.
    EXPECT_EQ(Bytes(sent.begin() + 6, sent.end()), Cat({{0}, U16(13)}));
    Conn().m_Sent.clear();
    // The acknowledgement clears what was pending, so a second frame without news stays silent.
    m_World->Activate();
    EXPECT_TRUE(Conn().m_Sent.empty());
}

TEST_F(SceneObjectMsgTest, ANewDoodadKeepsItsSerialWithoutAScene) {
    // The first word packs x 700, the height 2048 and kind 5 in its top three bits. The second
    // packs y 800, facing 96 and, from bit 25, state 4, which is the special idle state.
    const Bytes doodad =
        Cat({U16(s2c_sync_new_doodad), U32(0x80000001u), U16(21), U16(31),
             U32(Word(700, 2048u << 17 | 5u << 29)), U32(Word(800, 96u << 17 | 4u << 25))});
    m_Client->Receive(doodad);
    // The serial is recorded although the item could not be created.
    EXPECT_EQ(m_World->m_SyncDoodadSN, 31);
    EXPECT_EQ(m_World->GetDoodad(0x80000001u), nullptr);

    Arena();
    m_Client->Receive(doodad);
    Doodad* item = m_World->GetDoodad(0x80000001u);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_Kind, 5);
    EXPECT_EQ(item->m_TemplateID, 21);
    EXPECT_EQ(item->m_FaceDirection, 96);
    EXPECT_EQ(item->m_State, Doodad::DOODAD_STATE::dsSpecialIdle);
    EXPECT_EQ(item->m_X, 700);
    EXPECT_EQ(item->m_Y, 800);
    EXPECT_EQ(item->m_Z, 2048);

    // s2c 21 sets a known item's state; s2c 15 removes it.
    m_Client->Receive(Cat({U16(s2c_sync_doodad_state), U32(0x80000001u), {3}}));
    EXPECT_EQ(item->m_State, Doodad::DOODAD_STATE::dsIdle);
    // A state for an unknown item is ignored, and the session goes on to read the removal after
    // it.
    m_Client->Receive(Cat({U16(s2c_sync_doodad_state), U32(0x80000002u), {3}}));
    m_Client->Receive(Cat({U16(s2c_remove_doodad), U32(0x80000001u)}));
    EXPECT_EQ(m_World->GetDoodad(0x80000001u), nullptr);
    // The scene's own count has to drop too, not just the lookup by id.
    EXPECT_EQ(m_World->GetScene()->m_DoodadCount, 0);
}

TEST_F(SceneObjectMsgTest, ARemovalDeletesNpcsPlayersAndMissilesButNotTheClientPlayer) {
    Arena();
    Receive(NewNpc(kNpc));
    Receive(NewNpc(kNpc + 1, 4001, 3));
    Player* rival = m_World->NewPlayer(5);
    m_World->AddPlayer(rival, m_World->GetScene(), 1100, 1100, 2048);
    // The list covers an NPC, a missile, another player, the client and an id that is not there.
    // The last two must pass without effect.
    for (uint32_t id : {kNpc, kNpc + 1, 5u, kClient, 0x40000099u}) {
        m_Client->Receive(Cat({U16(s2c_remove_character), U32(id), {0}}));
    }
    EXPECT_EQ(m_World->GetNpc(kNpc), nullptr);
    EXPECT_EQ(m_World->GetNpc(kNpc + 1), nullptr) << "the missile goes as well";
    EXPECT_EQ(m_World->GetPlayer(5), nullptr);
    EXPECT_NE(m_World->GetClientPlayer(), nullptr);
}

// A turn made before a skill is protected from one move message, then the facing follows the
// messages again. An NPC takes its speed from the message, a player does not.
TEST_F(SceneObjectMsgTest, AMoveKeepsAPreCastTurnAndAFarPlacementDeletes) {
    // Two regions of ground side by side.
    logicmap::LogicMapWriter ground(2, 1);
    ground.Fill(0x80000000u);
    Arena(true, ground.Write());
    Player* rival = m_World->NewPlayer(5);
    m_World->AddPlayer(rival, m_World->GetScene(), 1100, 1100, 2048);
    rival->m_FaceDirection = 10;
    rival->m_PreCastSkillTurn = true;
    // The bytes are facing, direction 48 and state 2. The speed 9 sits above x and the height 2050
    // above y.
    auto move = [](uint32_t id, uint8_t face, int32_t x, int32_t y) {
        return Cat({U16(s2c_move_character),
                    U32(id),
                    {face, 48, 2},
                    U32(Word(x, 9u << 17)),
                    U32(Word(y, 2050u << 17))});
    };
    m_Client->Receive(move(5, 20, 1200, 1250));
    EXPECT_EQ(rival->m_FaceDirection, 10);
    // The first move uses up the flag, which is why the second one below turns the character from
    // 10 to 20.
    EXPECT_FALSE(rival->m_PreCastSkillTurn);
    EXPECT_EQ(rival->m_X, 1200);
    EXPECT_EQ(rival->m_Y, 1250);
    EXPECT_EQ(rival->m_Z, 2050);
    EXPECT_EQ(rival->m_VelocityXY, 0) << "a player's speed is not the message's";
    EXPECT_EQ(rival->m_MoveState, MOVE_STATE::OnWalk);
    m_Client->Receive(move(5, 20, 1200, 1250));
    EXPECT_EQ(rival->m_FaceDirection, 20);

    Receive(NewNpc(kNpc));
    Npc* npc = m_World->GetNpc(kNpc);
    m_Client->Receive(move(kNpc, 40, 1300, 1300));
    EXPECT_EQ(npc->m_FaceDirection, 40);
    EXPECT_EQ(npc->m_DirectionXY, 48);
    EXPECT_EQ(npc->m_VelocityXY, 9);
    // Beyond the region of the client player (the arena's radius is 0): deleted.
    m_Client->Receive(move(kNpc, 40, 2100, 1300));
    EXPECT_EQ(m_World->GetNpc(kNpc), nullptr);
}

TEST_F(SceneObjectMsgTest, DeathFiresItsEventOnlyForAKnownCharacter) {
    Arena();
    Receive(NewNpc(kNpc));
    // The arrival of the NPC may have fired events of its own, so they are cleared first.
    m_Listener->m_Events.clear();
    // The 5 after the character's id names the killer. The facing of 77 is in the upper bits of
    // the last word.
    auto death = [](uint32_t id) {
        return Cat(
            {U16(s2c_character_death), U32(id), U32(5), U16(0), U32(0), U32(Word(0, 77u << 17))});
    };
    m_Client->Receive(death(0x40000077u));
    EXPECT_TRUE(m_Listener->m_Events.empty());
    m_Client->Receive(death(kNpc));
    EXPECT_EQ(m_Listener->m_Events, std::vector<int32_t>{EVENT_TYPE_N_OnCharacterDeath});
    EXPECT_EQ(EventManager::Inst().m_Arg1, 5);
    EXPECT_EQ(static_cast<uint32_t>(EventManager::Inst().m_Arg2), kNpc);
    Npc* npc = m_World->GetNpc(kNpc);
    // No player 5 exists in this world: the killer's id is stored as sent, without a lookup.
    EXPECT_EQ(npc->m_KillerID, 5u);
    EXPECT_EQ(npc->m_FaceDirection, 77);
    EXPECT_EQ(npc->m_VelocityXY, 0);
}

TEST_F(SceneObjectMsgTest, ModelAttackSpeedAndForceChangeAKnownCharacter) {
    Arena();
    Receive(NewNpc(kNpc));
    Npc* npc = m_World->GetNpc(kNpc);
    m_Client->Receive(Cat({U16(s2c_sync_model_id), U32(kNpc), U16(555)}));
    m_Client->Receive(Cat({U16(s2c_sync_attack_interval), U32(kNpc), U16(1250)}));
    m_Client->Receive(Cat({U16(s2c_set_force), U32(kNpc), {3}}));
    EXPECT_EQ(npc->m_ModelID, 555);
    EXPECT_EQ(npc->m_AttackSpeed, 1250);
    EXPECT_EQ(npc->m_ForceID, 3);
    // The same messages for an unknown id must neither create a character nor stop the session.
    for (uint16_t id : {s2c_sync_model_id, s2c_sync_attack_interval}) {
        m_Client->Receive(Cat({U16(id), U32(0x40000077u), U16(1)}));
    }
    m_Client->Receive(Cat({U16(s2c_set_force), U32(0x40000077u), {3}}));
    EXPECT_EQ(m_World->GetNpc(0x40000077u), nullptr);
    // None of the messages was reported as lacking a handler, so the ones without effect did reach
    // theirs.
    EXPECT_EQ(CountLines("no handler yet"), 0);
}

TEST_F(SceneObjectMsgTest, BackToTheLobbyOnlyFromADungeonOrABirthMap) {
    // Called before Arena, while the world has no scene whose type could be read.
    EXPECT_FALSE(SceneObjectMsg::DoPlayerBackCity(*m_Client)) << "no scene";
    Arena();
    for (int type = 0; type <= 3; ++type) {
        SCOPED_TRACE(type);
        Conn().m_Sent.clear();
        m_World->GetScene()->m_Type = static_cast<LogicDef::MAP_TYPE>(type);
        // Of the types 0 to 3, 1 and 3 send the request. The other two return false and send
        // nothing.
        const bool sends = type == 1 || type == 3;
        EXPECT_EQ(SceneObjectMsg::DoPlayerBackCity(*m_Client), sends);
        if (sends) {
            EXPECT_EQ(m_Client->SentIds(), std::vector<uint16_t>{c2s_player_back_city});
            EXPECT_EQ(Conn().m_Sent.at(0).size(), 6u) << "an empty body";
        } else {
            EXPECT_TRUE(Conn().m_Sent.empty());
        }
    }
}

TEST_F(SceneObjectMsgTest, AMoveCtrlOfTheStandingClientPlayerReportsItsOwnPosition) {
    Arena();
    Player* client = m_World->GetClientPlayer();
    client->m_X = 1000;
    client->m_Y = 2000;
    Conn().m_Sent.clear();
    // The destination passed in is (5, 6), but a standing player reports where it is, so the body
    // starts with 1000 and 2000.
    EXPECT_TRUE(SceneObjectMsg::DoMoveCtrl(*m_Client, client, 5, 6, MOVE_STATE::OnStand, 12, 3));
    ASSERT_EQ(m_Client->SentIds(), std::vector<uint16_t>{c2s_move_ctrl});
    const Bytes& sent = Conn().m_Sent.at(0);
    // After the two positions come state 1 for standing and then the last two arguments, 12 and 3,
    // as single bytes.
    EXPECT_EQ(Bytes(sent.begin() + 6, sent.end()),
              (Bytes{0xE8, 0x03, 0x00, 0x00, 0xD0, 0x07, 0x00, 0x00, 0x01, 0x0C, 0x03}));

    // A player other than the client is refused even though it exists, and so is null.
    Player* rival = m_World->NewPlayer(5);
    Conn().m_Sent.clear();
    EXPECT_FALSE(SceneObjectMsg::DoMoveCtrl(*m_Client, rival, 5, 6, MOVE_STATE::OnWalk, 12, 3));
    EXPECT_FALSE(SceneObjectMsg::DoMoveCtrl(*m_Client, nullptr, 5, 6, MOVE_STATE::OnWalk, 12, 3));
    EXPECT_TRUE(Conn().m_Sent.empty());
}

// The list senders need a client and its connection but no world, so this uses the lighter sender
// fixture.
class SceneObjectListTest : public SenderTest {};

// The limit caps how many ids are sent. With 3 of 5 the body starts with the count 3, and the ids
// sent leave the list, so the next call goes on with 4 and 5.
TEST_F(SceneObjectListTest, ListSendersTakeTheirIdsFromTheFront) {
    std::vector<uint32_t> ids{1, 2, 3, 4, 5};
    EXPECT_TRUE(SceneObjectMsg::DoCheckCharactersInvalid(m_Client, ids, 3));
    EXPECT_EQ(m_Client.SentIds(), std::vector<uint16_t>{c2s_check_characters_invalid});
    EXPECT_EQ(SentBody(), Cat({{3}, U32(1), U32(2), U32(3)}));
    EXPECT_EQ(ids, (std::vector<uint32_t>{4, 5}));

    std::vector<uint32_t> none;
    // With nothing to ask about the call returns false.
    EXPECT_FALSE(SceneObjectMsg::DoCheckDoodadsInvalid(m_Client, none, 16));
    m_Client.Conn().m_Sent.clear();
    // The limit of 16 exceeds the two ids left, so the count written is 2 and the list ends up
    // empty.
    EXPECT_TRUE(SceneObjectMsg::DoCheckDoodadsInvalid(m_Client, ids, 16));
    EXPECT_EQ(m_Client.SentIds(), std::vector<uint16_t>{c2s_check_doodads_invalid});
    EXPECT_EQ(SentBody(), Cat({{2}, U32(4), U32(5)}));
    EXPECT_TRUE(ids.empty());
}

TEST_F(SceneObjectListTest, WithoutASessionTheListStaysWhole) {
    m_Client.Reset();
    std::vector<uint32_t> ids{1, 2};
    EXPECT_FALSE(SceneObjectMsg::DoCheckCharactersInvalid(m_Client, ids, 16));
    // The ids are taken off only once they are sent, so a failed call loses none of them.
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2}));
    EXPECT_TRUE(m_Client.Conn().m_Sent.empty());
}

}  // namespace
