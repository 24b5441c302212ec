// The world's logic frame, registry, clock, camera calls, start-up and shut-down.
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/ZvObjectPool.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "platform/engine/Task.h"
#include "tests/support/AssetTestSupport.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/world/WorldTestSupport.h"

using namespace game;
using zvtest::Bytes;

namespace {

// A world in a scene with a client player, and a game-server session whose requests are kept.
class WorldActivateTest : public zvtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ASSERT_TRUE(m_Client.Init());
        // Opened straight into the connected state, so the requests a frame makes land in m_Sent,
        // where Sent() reads them.
        m_Client.Open(NetClient::SOCKET_STATE::ConnectSuccess);
    }
    void TearDown() override {
        m_Client.UnInit();
        WorldFixture::TearDown();
    }
    // Runs the logic frame after frame.
    void RunFrameAfter(int32_t frame) {
        // Activate() raises m_GameLoop before its checks, so the frame that runs is frame + 1:
        // passing 52 runs frame 53.
        W().m_GameLoop = frame;
        W().Activate();
    }
    // Each request sent: its id and body (after the id and the frame number).
    std::vector<std::pair<uint16_t, Bytes>> Sent() {
        std::vector<std::pair<uint16_t, Bytes>> sent;
        // A message starts with a two-byte id, low byte first, then four bytes of frame number, so
        // the body begins at byte 6. A message must hold at least those six bytes.
        for (const Bytes& b : m_Client.Conn().m_Sent) {
            sent.emplace_back(static_cast<uint16_t>(b.at(0) | b.at(1) << 8),
                              Bytes(b.begin() + 6, b.end()));
        }
        // Emptied on each read, so the next call returns only what was sent since this one.
        m_Client.Conn().m_Sent.clear();
        return sent;
    }
    // Only appends; ids left over from earlier frames stay in front of the new ones.
    void Queue(std::initializer_list<uint32_t> characters,
               std::initializer_list<uint32_t> doodads) {
        for (uint32_t id : characters) {
            W().AddCheckCharacterInvalid(id);
        }
        for (uint32_t id : doodads) {
            W().AddCheckDoodadInvalid(id);
        }
    }

    zvtest::TestClient m_Client;
};

TEST_F(WorldActivateTest, WithoutAClientPlayerOnlyTheFrameAndTheClockRun) {
    ASSERT_NE(Build(101, zvtest::GroundMap(1, 1)), nullptr);
    W().m_SyncPlayerSN = 3;
    W().AddApplyCharacter(77);
    // Moves the clock away from where it stood at set-up, so a time that was not refreshed by the
    // frame would show.
    platform::engine::Clock::Instance().AdvanceMs(5000);
    RunFrameAfter(9);
    EXPECT_EQ(W().m_GameLoop, 10);
    EXPECT_EQ(W().m_CurTime, ZvTime::GetNowUnixTime());
    EXPECT_TRUE(Sent().empty());
    // The serial is still pending: without a client player it is neither acknowledged nor dropped.
    EXPECT_EQ(W().m_SyncPlayerSN, 3);
}

TEST_F(WorldActivateTest, TheValidityChecksFallOnTheFramesOfTheClientPlayersId) {
    ASSERT_NE(Build(101, zvtest::GroundMap(1, 1)), nullptr);
    ClientPlayerAt(5, 100, 100);
    struct Case {
        int32_t frame;  // the frame that runs
        // What counts is the frame minus the player's id, 5: 53 gives 48 and asks about
        // characters, 45 gives 40 and asks about doodads. 54 gives 49 and 37 gives 32, and neither
        // sends, so being a multiple of 8 or 16 is not enough.
        uint16_t sent;  // 0: nothing
    } cases[] = {{53, 8}, {45, 9}, {54, 0}, {37, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // A row can leave ids waiting, as frame 53 does with three of them, and these would change
        // what the next row sends.
        W().m_CheckCharacterInvalids.clear();
        W().m_CheckDoodadInvalids.clear();
        Queue({101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117,
               118},
              {0x80000001u});
        RunFrameAfter(c.frame - 1);
        auto sent = Sent();
        // The client player queued itself in frame 53 as well (53 - 5 = 48).
        if (c.sent == 0) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].first, c.sent);
        if (c.sent == 8) {
            // A request carries at most 16 ids, as one count byte and four bytes per id, 65 in
            // all. Of the 18 queued here plus the client player's own, the first 16 go out and
            // 117, 118 and 5 wait for a later turn.
            EXPECT_EQ(sent[0].second.at(0), 16);
            EXPECT_EQ(sent[0].second.size(), 1u + 16 * 4);
            EXPECT_EQ(W().m_CheckCharacterInvalids, (std::vector<uint32_t>{117, 118, 5}));
        } else {
            // One id, then 0x80000001 with its low byte first.
            EXPECT_EQ(sent[0].second, (Bytes{1, 1, 0, 0, 0x80}));
            EXPECT_TRUE(W().m_CheckDoodadInvalids.empty());
        }
    }
}

TEST_F(WorldActivateTest, OneCharacterIsAskedForPerFrameAndEachSerialIsAcknowledgedOnce) {
    ASSERT_NE(Build(101, zvtest::GroundMap(1, 1)), nullptr);
    ClientPlayerAt(5, 100, 100);
    W().AddApplyCharacter(0x40000007u);
    W().AddApplyCharacter(0x40000008u);
    // A repeat of an id that is already waiting; it must not lead to a second request, which the
    // empty third frame confirms.
    W().AddApplyCharacter(0x40000007u);
    W().m_SyncPlayerSN = 3;
    W().m_SyncNpcSN = 0x0104;
    W().m_SyncDoodadSN = 5;
    RunFrameAfter(1);
    // Request 7 asks for the character at the head of the queue. Request 10 acknowledges a serial
    // with a leading 1 for players and 0 for NPCs, request 11 does so for doodads. Serials are two
    // bytes, low byte first, so 0x0104 goes out as 4, 1.
    const std::vector<std::pair<uint16_t, Bytes>> first = {
        {7, {7, 0, 0, 0x40}}, {10, {1, 3, 0}}, {10, {0, 4, 1}}, {11, {5, 0}}};
    EXPECT_EQ(Sent(), first);
    RunFrameAfter(2);
    // Only the next character is left to ask for; the serials were used up in the frame before.
    const std::vector<std::pair<uint16_t, Bytes>> second = {{7, {8, 0, 0, 0x40}}};
    EXPECT_EQ(Sent(), second);
    RunFrameAfter(3);
    EXPECT_TRUE(Sent().empty());
    // Zero means nothing to acknowledge, which is what keeps a serial from being sent twice.
    EXPECT_EQ(W().m_SyncPlayerSN + W().m_SyncNpcSN + W().m_SyncDoodadSN, 0);
}

TEST_F(WorldActivateTest, ASceneWithoutSyncSendsNothing) {
    ASSERT_NE(Build(1, zvtest::GroundMap(1, 1)), nullptr);
    ClientPlayerAt(5, 100, 100);
    W().AddApplyCharacter(0x40000007u);
    W().m_SyncPlayerSN = 3;
    // Runs frames 41 to 100, which for player 5 include 45 and 53, the frames on which a scene
    // with sync sends its validity checks.
    for (int32_t frame = 40; frame < 100; ++frame) {
        Queue({1}, {0x80000001u});
        RunFrameAfter(frame);
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(WorldActivateTest, ARotatingEventFortyDaysBehindCatchesUpOnePeriodPerSecondPoint) {
    ASSERT_NE(Build(101, zvtest::GroundMap(1, 1)), nullptr);
    ClientPlayerAt(5, 100, 100);
    const int32_t now = ZvTime::GetNowUnixTime();
    W().m_RecurActivityIndex = 2;
    // A period is 1296000 seconds, or 15 days. From 40 days behind, the finish time moves to 25
    // behind, then 10 behind, then 5 days ahead, where it stops.
    W().m_RecurActivityFinishTime = now - 40 * 86400;
    // Still in the future, so the season must stay as it is while the event catches up.
    W().m_SeasonFinishTime = now + 100;
    zvtest::EventLog events;
    for (int32_t point = 1; point <= 4; ++point) {
        SCOPED_TRACE(point);
        // Second points fall on multiples of 16. For point 1 this call runs frame 15, which must
        // change nothing, and the next runs frame 16, which moves the event by one period.
        RunFrameAfter(point * 16 - 2);  // frame 16k - 1: no second point
        RunFrameAfter(point * 16 - 1);
        // The fourth point finds the finish time ahead of now, so the count stays at three and no
        // further event is raised.
        const int32_t periods = point < 3 ? point : 3;
        EXPECT_EQ(W().m_RecurActivityIndex, 2 + periods);
        EXPECT_EQ(W().m_RecurActivityFinishTime, now - 40 * 86400 + periods * 1296000);
        EXPECT_EQ(events.Count(EVENT_TYPE_W_OnRecurActivityTimeChange), periods);
    }
    EXPECT_EQ(W().m_SeasonFinishTime, now + 100);
    EXPECT_EQ(events.Count(EVENT_TYPE_W_OnSeasonTimeChange), 0);
}

// The data manager's timers run from the world's rendered frame, whether or not a player stands
// in a scene: the mailbox delay armed after the login counts down in the world's steps.
TEST_F(WorldActivateTest, TheRenderedFrameDrivesTheDataManagersTimers) {
    W().m_DataMgr = std::make_unique<DataManager>();
    W().m_DataMgr->_delayApplyPrizeData = 1.0f;
    for (int i = 0; i < 3; ++i) {
        W().FrameLoop(0.04f);
    }
    // Three steps of 0.04 take 0.12 off the 1.0 that was armed.
    EXPECT_NEAR(W().m_DataMgr->_delayApplyPrizeData, 0.88f, 1e-4f);
    EXPECT_EQ(DataManager::s_deltaTime, 0.0f);
}

class WorldRegistryTest : public zvtest::WorldFixture {};

TEST_F(WorldRegistryTest, DelNpcTellsTheWindowsBeforeTheSceneDoes) {
    ASSERT_NE(Build(101, zvtest::GroundMap(1, 1)), nullptr);
    Npc* npc = NpcAt(0x40000021u, 100, 100);
    zvtest::EventLog events;
    EXPECT_TRUE(W().DelNpc(npc));
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {EVENT_TYPE_W_OnRemoveNpc, 0x40000021}, {EVENT_TYPE_S_OnRemoveNpc, 0x40000021}};
    // The whole list is compared, so the order of the two events is fixed and an extra one would
    // fail as well.
    EXPECT_EQ(events.m_Events, expected);
    EXPECT_EQ(W().GetNpc(0x40000021u), nullptr);
}

TEST_F(WorldRegistryTest, DelCharacterGoesByTheObjectType) {
    Npc* missile = W().NewNpc(0x40000031u);
    // The object sits in the NPC registry, but its type is neither NPC nor player, so DelCharacter
    // refuses it and leaves it registered.
    missile->m_ObjectType = LogicDef::SCENE_OBJ_TYPE::Missile;
    EXPECT_FALSE(W().DelCharacter(missile));
    EXPECT_EQ(W().GetCharacter(0x40000031u), missile);
    Npc* npc = W().NewNpc(0x40000032u);
    Player* player = W().NewPlayer(12);
    EXPECT_EQ(W().GetCharacter(12), player);
    EXPECT_TRUE(W().DelCharacter(npc));
    EXPECT_TRUE(W().DelCharacter(player));
    EXPECT_EQ(W().GetCharacter(0x40000032u), nullptr);
    EXPECT_EQ(W().GetCharacter(12), nullptr);
}

TEST_F(WorldRegistryTest, FindNpcIDFindsTheFirstRegisteredOfATemplate) {
    // The ids run downwards on purpose: 0x40000009 is registered before 0x40000002, so the search
    // is shown to go by order of registration and not by the lowest id.
    for (uint32_t id : {0x40000900u, 0x40000009u, 0x40000002u}) {
        W().NewNpc(id)->m_TemplateID = id == 0x40000900u ? 7 : 1001;
    }
    EXPECT_EQ(W().FindNpcID(1001), 0x40000009u);
    EXPECT_EQ(W().FindNpcID(7), 0x40000900u);
    // No match gives 0, not a failure.
    EXPECT_EQ(W().FindNpcID(5), 0u);
}

TEST_F(WorldRegistryTest, AReusedNpcCarriesNoLinksOfItsLastLife) {
    ASSERT_NE(Build(101, zvtest::GroundMap(1, 1)), nullptr);
    Npc* first = NpcAt(0x40000041u, 100, 100);
    first->m_Name = "old";
    first->m_CardID = 3;
    ASSERT_NE(first->m_Region, nullptr);
    W().DelNpc(first);
    // DelNpc unregisters at once, but the object goes back to its pool only at the end of a
    // rendered frame. Without this step NewNpc could not hand out the same object.
    W().FrameLoop(0.0f);
    ASSERT_EQ(ZvObjectPool<Npc>::GetCount(), 1);
    Npc* again = W().NewNpc(0x40000042u);
    // The same address proves the reuse; without it the checks below would merely describe a fresh
    // object.
    ASSERT_EQ(again, first);
    EXPECT_EQ(again->m_ID, 0x40000042u);
    EXPECT_EQ(again->m_Region, nullptr);
    EXPECT_EQ(again->m_Scene, nullptr);
    EXPECT_EQ(again->m_Tile, nullptr);
    EXPECT_FALSE(again->m_ObjectNode.IsLinked());
    EXPECT_EQ(again->m_ObjectNode.m_SceneObject, again);
    EXPECT_EQ(again->m_Name, "");
    EXPECT_EQ(again->m_CardID, 0);
    EXPECT_EQ(again->m_CurrentLife, 255);
    EXPECT_NE(again->m_RLObj, nullptr);
    // The display object and the skill effect must be tied to each other again, or effects would
    // hang on the display object of the last life.
    EXPECT_EQ(again->m_SkillEffect->m_OwnerObj, again->m_RLObj.get());
}

TEST_F(WorldRegistryTest, ATakenIdIsRefusedAndTheObjectGoesBack) {
    ASSERT_NE(W().NewPlayer(12), nullptr);
    EXPECT_EQ(W().NewPlayer(12), nullptr);
    EXPECT_EQ(zvtest::CountLog("Register Player Failed!"), 1);
    // The pool counts idle objects: the refused player is back in it at once, with no frame
    // needed.
    EXPECT_EQ(ZvObjectPool<Player>::GetCount(), 1);
    EXPECT_EQ(W().NewNpc(0x40000001u) != nullptr, true);
    EXPECT_EQ(W().NewNpc(0x40000001u), nullptr);
    EXPECT_EQ(W().m_NpcSet.GetObjCount(), 1);
}

TEST_F(WorldRegistryTest, TheClockFollowsTheServerAndTheDeviceZone) {
    platform::engine::Clock::Instance().SetUtcOffsetSeconds(28800);
    // The day begins at the device's local midnight. With eight hours added the time falls in day
    // 19676, which starts at 1700006400; taking the 28800 seconds off again gives 1699977600.
    EXPECT_EQ(World::GetDayBeginSecond(1700000000), 1699977600);
    W().OnSyncServerTime(ZvTime::GetNowUnixTime() + 90, 3600);
    W().Activate();
    EXPECT_EQ(W().GetServerTime(), ZvTime::GetNowUnixTime() + 90);
    // The device's offset minus the server's, so a device to the east of the server gets a
    // positive value.
    EXPECT_EQ(W().GetTimeZoneDiff(), 28800 - 3600);
}

TEST_F(WorldRegistryTest, TheCameraGetsTheClipAndTheShakeInDegrees) {
    ASSERT_NE(Build(101, zvtest::GroundMap(1, 1)), nullptr);
    ClientPlayerAt(5, 100, 100);
    W().PlayCameraSizeAni(true);
    EXPECT_TRUE(m_Camera->GetCameraAnimation());
    // Direction 32 becomes 45 degrees, so a full turn is 256 steps, and power 40 is divided by 16
    // to give 2.5.
    W().PlayCameraShakeAni(32, 40);
    EXPECT_FLOAT_EQ(m_Camera->m_LastShakeDir, 45.0f);
    EXPECT_FLOAT_EQ(m_Camera->m_LastShakePower, 2.5f);
    W().FrameLoop(0.1f);
    // A rendered frame of 0.1 seconds has come off the shake's 0.4.
    EXPECT_NEAR(W().m_CameraShakeAniTime, 0.3f, 1e-6);
    W().PlayCameraSizeAni(false);
    EXPECT_FALSE(m_Camera->GetCameraAnimation());
}

TEST_F(WorldRegistryTest, TheSceneElementVariantComesFromTheLoadOrTheClientsMap) {
    struct Case {
        int32_t useDynamicIndex, clientMap, variant;
    } cases[] = {{3, 102, 3}, {0, 102, 2}, {0, 101, 1}, {0, 4242, 1}};
    for (const Case& c : cases) {
        W().m_UseDynamicIndex = c.useDynamicIndex;
        W().m_ClientMapID = c.clientMap;
        EXPECT_EQ(W().GetDynamicIndex(), c.variant) << c.clientMap;
    }
}

TEST_F(WorldRegistryTest, UnInitOfAPopulatedSceneLeavesNothingRegistered) {
    ASSERT_NE(Build(102, zvtest::GroundMap(2, 1)), nullptr);
    ClientPlayerAt(5, 100, 100);
    W().AddPlayer(W().NewPlayer(6), W().GetScene(), 2100, 100, 2048);
    NpcAt(0x40000001u, 300, 300);
    NpcAt(0x40000002u, 2500, 300);
    // No scene reaches this one, so clearing the scene alone would leave it behind; UnInit has to
    // go through the registry too.
    W().NewNpc(0x40000003u);  // registered, in no scene
    W().AddDoodad(W().NewDoodad(0x80000001u), W().GetScene(), 700, 700, 2048);
    W().NewDoodad(0x80000002u);
    W().DelNpc(W().GetNpc(0x40000001u));  // waiting for the frame's end
    // The second pass shows that UnInit may be called again on an empty world without returning
    // anything to a pool twice.
    for (int run = 0; run < 2; ++run) {
        W().UnInit();
        EXPECT_EQ(W().GetScene(), nullptr);
        EXPECT_EQ(W().m_PlayerSet.GetObjCount(), 0);
        EXPECT_EQ(W().m_NpcSet.GetObjCount(), 0);
        EXPECT_EQ(W().m_DoodadSet.GetObjCount(), 0);
    }
    EXPECT_EQ(ZvObjectPool<Scene>::GetCount(), 1);
    EXPECT_EQ(ZvObjectPool<Region>::GetCount(), 2);
    EXPECT_EQ(ZvObjectPool<Player>::GetCount(), 2);
    // All three NPCs are back: the one in the scene, the one in no scene, and the one whose
    // deletion was still waiting for the end of a frame.
    EXPECT_EQ(ZvObjectPool<Npc>::GetCount(), 3);
    EXPECT_EQ(ZvObjectPool<Doodad>::GetCount(), 2);
    EXPECT_EQ(ConfigManager::Inst, nullptr);
}

TEST_F(WorldRegistryTest, DeleteSceneReturnsTheCurrentSceneToItsPool) {
    Scene* scene = Build(101, zvtest::GroundMap(1, 1));
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(W().DeleteScene(scene));
    EXPECT_EQ(W().GetScene(), nullptr);
    EXPECT_EQ(ZvObjectPool<Scene>::GetCount(), 1);
    EXPECT_FALSE(W().DeleteScene(nullptr));
}

// A configuration that loads at once, and managers that fail their start when told to.
struct InitScript {
    // The test's table fills these flags by position, so changing their order would make a
    // different manager fail in each row.
    bool configFails = false;
    bool bulletFails = false;
    bool effectFails = false;
    bool skillFails = false;
};

// Replaces only the factories, so World::Init() runs its own steps and its own error handling
// while the script decides which manager reports failure.
class ScriptedWorld : public World {
public:
    explicit ScriptedWorld(const InitScript& script) : m_Script(script) {}

protected:
    struct Config : ConfigManager {
        explicit Config(bool fails) : m_Fails(fails) {}
        // A coroutine because the base returns a task; it awaits nothing, so no tables are read.
        platform::engine::Task<bool> Init() override { co_return !m_Fails; }
        bool m_Fails;
    };
    struct Bullets : BulletManager {
        explicit Bullets(bool fails) : m_Fails(fails) {}
        bool Init() override { return !m_Fails; }
        bool m_Fails;
    };
    struct Effects : EffectManager {
        explicit Effects(bool fails) : m_Fails(fails) {}
        bool Init() override { return !m_Fails; }
        bool m_Fails;
    };
    struct Skills : SkillRepresent {
        explicit Skills(bool fails) : m_Fails(fails) {}
        bool Init() override { return !m_Fails; }
        bool m_Fails;
    };
    std::unique_ptr<ConfigManager> NewConfigManager() override {
        return std::make_unique<Config>(m_Script.configFails);
    }
    std::unique_ptr<BulletManager> NewBulletManager() override {
        return std::make_unique<Bullets>(m_Script.bulletFails);
    }
    std::unique_ptr<EffectManager> NewEffectManager() override {
        return std::make_unique<Effects>(m_Script.effectFails);
    }
    std::unique_ptr<SkillRepresent> NewSkillRepresent() override {
        return std::make_unique<Skills>(m_Script.skillFails);
    }

private:
    InitScript m_Script;
};

TEST(WorldInitTest, EachFailingStepEndsTheStartWithItsLine) {
    struct Case {
        InitScript script;
        const char* line;  // null: the start succeeds
    } cases[] = {
        {{true, false, false, false}, "Init ConfitManager Failed."},
        {{false, true, false, false}, "Init BulletManager Failed."},
        {{false, false, true, false}, "Init EffectManager Failed."},
        {{false, false, false, true}, "Init SkillRepresent Failed."},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line != nullptr ? c.line : "success");
        // Each row builds a whole world, so global state left by the row before must be gone
        // first.
        zvtest::ResetGlobals();
        platform::engine::Clock::Instance().UseManual(0);
        // The row expects its line exactly once, so lines logged earlier must not be counted.
        platform::engine::EngineLog::Instance().ClearRecent();
        ScriptedWorld world(c.script);
        // Both values differ from what a start sets, so the success row can tell that Init()
        // really reset them.
        world.m_GameLoop = 99;
        world.m_LoadSceneFinishResponseServer = false;
        auto task = world.Init();
        // The start is a task, and its result may be read only once it is done; going on without
        // that would dereference an empty result.
        ASSERT_TRUE(zvtest::PumpUntil([&] { return task.IsDone(); }));
        EXPECT_EQ(*task.TryResult(), c.line == nullptr);
        EXPECT_EQ(world.m_InitSuccess, c.line == nullptr);
        if (c.line != nullptr) {
            EXPECT_EQ(zvtest::CountLog(c.line), 1);
        } else {
            EXPECT_EQ(world.m_GameLoop, 0);
            EXPECT_TRUE(world.m_LoadSceneFinishResponseServer);
            // A successful start has loaded no scene yet, and the scene state reads Failed until
            // one is.
            EXPECT_EQ(world.m_SceneResState, World::SCENE_RES_STATE::Failed);
            EXPECT_NE(world.m_SkillRepresent, nullptr);
        }
        // Runs after failed starts as well, when some managers may not have been made, and twice
        // in a row: UnInit must cope with both.
        world.UnInit();
        world.UnInit();
        EXPECT_EQ(world.m_BulletMgr, nullptr);
        EXPECT_EQ(world.m_DataMgr, nullptr);
    }
    zvtest::ResetGlobals();
}

}  // namespace
