// The session's own messages from the game server, from literal bytes through the dispatch of
// a session over a scripted transport: the handshake answer, the server time, the entered scene,
// the kick-out, the switch of server and the remote reconnect notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "framework/CameraManager.h"
#include "msg/SessionMsg.h"
#include "platform/sdk/PublisherBridge.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/ClientPlayerTestSupport.h"
#include "tests/support/NetClientTestSupport.h"
#include "tools/logicmap/LogicMapWriter.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UIWndClassTable.h"

using namespace game;
using namespace zvtest;
using platform::engine::Clock;

namespace {

// Each test feeds the client a whole message as literal bytes, a two-byte id followed by its body,
// through Receive. It then reads the result from the world, the scripted connection, the
// listener's events or the log lines. Nothing is handed to the handlers directly, so objects such
// as the scene or the data store must exist before the message arrives.
class SessionMsgTest : public NetClientTest {};

TEST_F(SessionMsgTest, HandshakeAnswersSetTheStateAndTheKey) {
    struct Case {
        uint8_t state;
        bool valid;
        bool closed;
        bool newKey;
    };
    // Answers 1 and 3 make the session valid and take the new key. Answers 2, 6 and 7 close the
    // connection. Answers 4, 5 and 8 do neither: the session stays open but not valid, and the key
    // is kept.
    const Case cases[] = {
        {1, true, false, true},   {2, false, true, false},  {3, true, false, true},
        {4, false, false, false}, {5, false, false, false}, {6, false, true, false},
        {7, false, true, false},  {8, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        // Every round starts from the old key, otherwise the 0xB2 key taken in round 1 would still
        // be there in round 2 and look newly accepted.
        UtilManager::GetInstance()->m_Guid = KeyOf(0xA1);
        m_Client->Open(State::Invalid);
        // Closes recorded up to here, by an earlier round or by opening, must not count for this
        // answer.
        Conn().m_Closes.clear();
        m_Client->Receive(Cat({U16(1), {c.state}, KeyBytes(0xB2)}));
        EXPECT_EQ(m_Client->CheckSocketValid(), c.valid);
        EXPECT_EQ(!Conn().m_Closes.empty(), c.closed);
        EXPECT_EQ(UtilManager::GetInstance()->m_Guid == KeyOf(0xB2), c.newKey);
        // A closing answer does not stay visible as the state: it falls back to Invalid. Any other
        // answer is stored as it came, so answer 4 leaves state 4.
        EXPECT_EQ(m_Client->m_SocketConnectState,
                  c.closed ? State::Invalid : static_cast<State>(c.state));
    }
}

TEST_F(SessionMsgTest, AReconnectSuccessFiresTheReconnectEvent) {
    m_Client->Open(State::Invalid);
    m_Client->Receive(Cat({U16(1), {1}, KeyBytes(0xB2)}));
    // A first success (1) fires nothing; only the later answer 3 does, which is what tells a
    // reconnect from a first connect.
    EXPECT_TRUE(m_Listener->m_Events.empty());
    m_Client->Receive(Cat({U16(1), {3}, KeyBytes(0xB3)}));
    EXPECT_EQ(m_Listener->m_Events, std::vector<int32_t>{EVENT_TYPE_N_OnReconnectSuc});
}

TEST_F(SessionMsgTest, TheServerTimeSetsTheLogicFrameClock) {
    Clock::Instance().SetTickMs(5000);
    // The body holds the logic frame, the server's time and its zone offset. The difference is the
    // server's time less the local one: (Now() + 60) - Now() = 60.
    m_Client->Receive(Cat({U16(3), U32(1234), U32(static_cast<uint32_t>(Now()) + 60), U32(3600)}));
    EXPECT_EQ(m_World->m_GameLoop, 1234);
    EXPECT_EQ(m_World->m_StartLoop, 1234);
    EXPECT_EQ(m_World->m_StartTime, ZvTime::GetTickCount());
    EXPECT_EQ(m_World->m_ServerTimeDiff, 60);
    EXPECT_EQ(m_World->m_ServerZone, 3600);
}

TEST_F(SessionMsgTest, EnterSceneCompletedFiresItsEventAndAsksForTheLoginData) {
    // Outside the lobby the UI root shows the battle screen, whose layout this fixture does not
    // load: a bare window stands in for it.
    UIWndClassTable::Register(UI_WND::WT_BattleMain,
                              [] { return std::make_unique<UIBasePanel>(); });
    m_Client->Open(State::ConnectSuccess);
    DataManager data;
    data.Init();
    m_Client->Receive(Cat({U16(5)}));
    EXPECT_EQ(m_Listener->m_Events, std::vector<int32_t>{EVENT_TYPE_N_EnterSceneCompleted});
    // The list is compared whole, so message 18 must be the only one sent.
    EXPECT_EQ(m_Client->SentIds(), std::vector<uint16_t>{18});
}

TEST_F(SessionMsgTest, AKickOutClosesTheSessionAndFiresItsEvent) {
    // The login store remembers the kick-out for the reconnect window.
    DataManager data;
    // The scene is put in the world by hand; the session under test only needs one to be there.
    m_World->m_ClientScene = std::make_unique<Scene>();
    m_Client->Open(State::ConnectSuccess);
    m_Client->Receive(Cat({U16(2)}));
    EXPECT_FALSE(m_Client->CheckSocketValid());
    EXPECT_EQ(Conn().m_Closes, std::vector<std::string>{"client_reset"});
    // Only the first event is pinned down, so closing the session may fire others after it.
    EXPECT_EQ(m_Listener->m_Events.front(), EVENT_TYPE_N_OnKickAccount);
    EXPECT_TRUE(data.m_Login.m_IsKickOutAccount);
}

TEST_F(SessionMsgTest, ASwitchWithNeitherAddressNorIpLeavesTheSessionClosed) {
    m_World->m_ClientScene = std::make_unique<Scene>();
    m_World->m_ClientPlayerID = 9;
    m_Client->Open(State::ConnectSuccess);
    // The body is the role id, the key, 128 bytes of address text, four bytes of IP and the port.
    // Address and IP are both zero here, which leaves no place to connect to even though the port
    // is set.
    Bytes body = Cat({U32(42), KeyBytes(0xC3), Bytes(128, 0), U32(0), U16(7001)});
    m_Client->Receive(Cat({U16(7), body}));
    EXPECT_EQ(CountLines("Invalid switch server ip error."), 1);
    EXPECT_FALSE(m_Client->IsConnected());
    EXPECT_EQ(Conn().m_Connects.size(), 1u);  // only the first StartConnect
    // The failure comes late: by then the new key has been taken and the client player's id
    // cleared, so the old session cannot simply carry on.
    EXPECT_EQ(UtilManager::GetInstance()->m_Guid, KeyOf(0xC3));
    EXPECT_EQ(m_World->m_ClientPlayerID, 0u);
    EXPECT_TRUE(m_World->m_FrameLoopUpdate);
}

TEST_F(SessionMsgTest, ASwitchToAnIpConnectsThereWithAFreshLogin) {
    m_World->m_ClientScene = std::make_unique<Scene>();
    m_Client->Open(State::ConnectSuccess);
    Bytes body = Cat({U32(42), KeyBytes(0xC3), Bytes(128, 0), {127, 0, 0, 2}, U16(7001)});
    m_Client->Receive(Cat({U16(7), body}));
    // This has to be an ASSERT, since the next line indexes the second connect.
    ASSERT_EQ(Conn().m_Connects.size(), 2u);
    EXPECT_EQ(Conn().m_Connects[1], (std::pair<std::string, int32_t>{"127.0.0.2", 7001}));
    EXPECT_TRUE(m_Client->m_StartConn);
    // The connect has only been started; the state stays Invalid until the new server answers the
    // handshake.
    EXPECT_EQ(m_Client->m_SocketConnectState, State::Invalid);
}

TEST_F(SessionMsgTest, ASwitchOfRoleZeroOrWithoutASceneChangesNothing) {
    m_Client->Open(State::ConnectSuccess);
    // The 150 zero bytes stand for the rest of the body: 16 of key, 128 of address, 4 of IP and 2
    // of port. There is no scene in either message, so the role id is checked first: id 0 logs the
    // role error, and only id 42 gets as far as the scene error.
    m_Client->Receive(Cat({U16(7), U32(0), Bytes(150, 0)}));
    EXPECT_EQ(CountLines("switch server the player id :0 error 01."), 1);
    m_Client->Receive(Cat({U16(7), U32(42), Bytes(150, 0)}));
    EXPECT_EQ(CountLines("switch server get scene error."), 1);
    EXPECT_TRUE(m_Client->CheckSocketValid());
}

TEST_F(SessionMsgTest, TheRemoteReconnectNoticeRestartsTheLoginAndEmptiesTheCache) {
    m_World->m_ClientScene = std::make_unique<Scene>();
    m_World->m_ClientPlayerID = 9;
    m_World->m_GameLoop = 50;
    // Something has to be cached first, or finding client_gs_connection_begin in the cache
    // afterwards would prove nothing.
    m_Client->m_NetClientMsg->CacheSend(c2s_request_buy_shop_goods, 1, 2, 3, 0, 0, "");
    m_Client->Open(State::ConnectSuccess);
    m_Client->Receive(Cat({U16(9)}));
    EXPECT_FALSE(m_Client->IsConnected());
    EXPECT_EQ(m_Client->m_NetClientMsg->m_CacheProtoID, client_gs_connection_begin);
    EXPECT_EQ(m_World->m_ClientPlayerID, 0u);
    EXPECT_EQ(m_World->m_GameLoop, 0);
    // The scene set up above is dropped along with the player's id and the frame count, so the
    // next login starts from an empty world.
    EXPECT_EQ(m_World->GetScene(), nullptr);
}

// The session's messages once the base snapshot has made the client player.
class SessionWithPlayerTest : public ClientPlayerTest {
protected:
    // Gives the running total of calls by name, so a total that stays at 1 after a second round
    // shows that the round made no call.
    static std::size_t Calls(const std::string& name) {
        return platform::sdk::PublisherBridge::Instance().CallCount(name);
    }
};

TEST_F(SessionWithPlayerTest, AKickOutDeletesTheClientPlayerAndItsBoxQuitsWithoutReconnecting) {
    m_Client->Receive(BaseInfoMessage(7));
    m_World->m_ClientScene = std::make_unique<Scene>();
    m_Client->Receive(Cat({U16(2)}));
    EXPECT_EQ(m_World->GetPlayer(7), nullptr);
    auto* box = dynamic_cast<UIMessageBox*>(m_UI->m_WndMgr->GetPanel(UI_WND::WT_MessageBox));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsShow());
    EXPECT_EQ(box->m_Content, "kicked out");
    EXPECT_EQ(box->GetButtonCount(), 1);
    box->OnClickBtn1();
    // The connects are counted after the box is closed, so a reconnect started by its button would
    // have to show up before this point and one by the keep-alive after it.
    EXPECT_FALSE(box->IsShow());
    // A kicked-out account is not logged in again by the keep-alive's check.
    const std::size_t connects = Conn().m_Connects.size();
    // This is well past the 8 that is enough for the check to notice a drop in the next test, so
    // the silence is not just a wait cut short.
    Advance(20);
    m_Client->Update();
    EXPECT_EQ(Conn().m_Connects.size(), connects);
    EXPECT_FALSE(ReconnectShown());
}

TEST_F(SessionWithPlayerTest, AServerDropWhileIdleInTheGameIsNoticedByTheKeepAliveCheck) {
    m_Client->Receive(BaseInfoMessage(7));
    // Only the transport's flag changes and the client is not told, so nothing but its own check
    // in Update can find the drop.
    Conn().m_Connected = false;
    const std::size_t connects = Conn().m_Connects.size();
    Advance(8);
    m_Client->Update();
    EXPECT_TRUE(ReconnectShown());
    EXPECT_EQ(Conn().m_Connects.size(), connects + 1);
}

TEST_F(SessionWithPlayerTest, TheRoleReportsGoOutOnceAfterARoleCreationAndNeverForARemoteId) {
    m_Client->m_ServerID = 3;
    m_Client->m_ServerName = "s1";
    m_Client->m_IsCreateRole = true;
    m_Client->Receive(BaseInfoMessage(7));
    m_Client->Receive(Cat({U16(5)}));
    // The same message a second time: the totals below must still be 1, which
    // m_IsReportToLoginRoleLog, set by then, goes with.
    m_Client->Receive(Cat({U16(5)}));
    EXPECT_EQ(Calls("createRoleLog"), 1u);
    EXPECT_EQ(Calls("roleUpLevelLog"), 1u);
    EXPECT_TRUE(m_Data->m_Player.m_LoginIsNewRole);
    EXPECT_TRUE(m_Client->m_IsReportToLoginRoleLog);

    const uint32_t remote = 0x20000008u;
    m_World->ResetSession();
    m_Client->m_IsCreateRole = true;
    // Both flags are put back as they were before the first report, leaving the id as the only
    // reason for the reports to stay away.
    m_Client->m_IsReportToLoginRoleLog = false;
    m_Client->Receive(BaseInfoMessage(remote));
    ASSERT_NE(ClientPlayer(), nullptr);
    m_Client->Receive(Cat({U16(5)}));
    EXPECT_EQ(Calls("createRoleLog"), 1u);
    EXPECT_EQ(Calls("roleUpLevelLog"), 1u);
    // The creation flag is used up even though nothing was reported, so it cannot cause a report
    // later.
    EXPECT_FALSE(m_Client->m_IsCreateRole);
}

TEST_F(SessionWithPlayerTest, ARestartThenASnapshotOfTheSameIdGivesAClientPlayer) {
    m_Client->Receive(BaseInfoMessage(7));
    ASSERT_NE(ClientPlayer(), nullptr);
    m_Client->RestartSession();
    EXPECT_EQ(m_World->m_ClientPlayerID, 0u);
    EXPECT_EQ(m_World->GetPlayer(7), nullptr);
    // The restart must leave no player registered. A leftover player 7 would collide with the
    // second snapshot of the same id, which is what the last check of this test rules out.
    EXPECT_EQ(CountLines("retry player set count is not 0"), 0);
    m_Client->Open(State::ConnectSuccess);
    m_Client->Receive(BaseInfoMessage(7));
    EXPECT_NE(ClientPlayer(), nullptr);
    EXPECT_EQ(CountLines("Register Player Failed!"), 0);
}

TEST_F(SessionWithPlayerTest, ASwitchClearsTheFirstLoginAndLogsThePlayersLeft) {
    m_Client->Receive(BaseInfoMessage(7));
    m_World->m_ClientScene = std::make_unique<Scene>();
    Bytes body = Cat({U32(7), KeyBytes(0xC3), Bytes(128, 0), {127, 0, 0, 2}, U16(7001)});
    m_Client->Receive(Cat({U16(7), body}));
    EXPECT_FALSE(m_Data->m_Player.m_IsFirstLogin);
    // The one object counted is the client player made by the snapshot.
    EXPECT_EQ(CountLines("switch server get object count is  :1."), 1);
}

// The map switch's message, written out: load-finish flag, map, an unused int32, x, y, z.
Bytes SwitchMapMessage(uint8_t loadFinish, uint16_t mapID, int32_t x, int32_t y, int32_t z) {
    return Cat({U16(8),
                {loadFinish},
                U16(mapID),
                U32(0),
                U32(static_cast<uint32_t>(x)),
                U32(static_cast<uint32_t>(y)),
                U32(static_cast<uint32_t>(z))});
}

// The scene-creation callback and the map switch once the client player exists; scenes are
// built from a small ground map.
class SceneEntryTest : public SessionWithPlayerTest {
protected:
    void SetUp() override {
        // The base fixture comes up first and goes down last, so the camera manager lives strictly
        // inside its lifetime.
        SessionWithPlayerTest::SetUp();
        m_Camera = std::make_unique<CameraManager>();
    }
    void TearDown() override {
        m_Camera.reset();
        SessionWithPlayerTest::TearDown();
    }
    // The returned scene belongs to the world; a test gets rid of it with DeleteScene, not delete.
    Scene* BuildScene(uint32_t mapID) {
        // Two regions each way, so that the snapshot's position (1024, 2048) lies inside.
        logicmap::LogicMapWriter writer(2, 2);
        writer.Fill(0x80000000u);
        return m_World->CreateSceneRaw(mapID, writer.Write());
    }
    // The client player of a first login standing in the scene of map 1.
    Player* PlayerInLobby() {
        m_Client->Receive(BaseInfoMessage(7, 1, 1, 130));
        Scene* scene = BuildScene(1);
        Player* player = ClientPlayer();
        if (scene != nullptr && player != nullptr) {
            // The player is placed directly and not through the scene callback, so the camera and
            // the recorded map are left alone. Events are then cleared so that a test sees only
            // its own.
            m_World->AddPlayer(player, scene, player->m_X, player->m_Y, player->m_Z);
        }
        m_Listener->m_Events.clear();
        return player;
    }
    // A panel that was never created counts as not shown.
    bool Shown(UI_WND wnd) const {
        UIBasePanel* panel = m_UI->m_WndMgr->GetPanel(wnd);
        return panel != nullptr && panel->IsShow();
    }

    std::unique_ptr<CameraManager> m_Camera;
};

TEST_F(SceneEntryTest, TheCallbackRefusesWithoutASceneAClientPlayerOrARegionForThePlayer) {
    EXPECT_FALSE(SessionMsg::CreateSceneCallBack(*m_Client, nullptr));
    EXPECT_EQ(CountLines("call back scene error ."), 1);
    Scene* scene = BuildScene(1);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(m_Client->m_CreateSceneHandler);
    // There is a scene now but no snapshot has come, so the refusal is about the player, and the
    // map id must stay 0.
    EXPECT_FALSE(m_Client->m_CreateSceneHandler(scene));
    EXPECT_EQ(CountLines("call back player error ."), 1);
    EXPECT_EQ(m_World->m_ClientMapID, 0);

    // The snapshot's (1024, 2048) lies past a map of one region: the player cannot be placed.
    m_World->DeleteScene(scene);
    m_Client->Receive(BaseInfoMessage(7, 1, 1, 130));
    Player* player = ClientPlayer();
    ASSERT_NE(player, nullptr);
    logicmap::LogicMapWriter small(1, 1);
    small.Fill(0x80000000u);
    scene = m_World->CreateSceneRaw(1, small.Write());
    ASSERT_NE(scene, nullptr);
    // Camera type -1 and map 0 are marks: if the callback did any of its later work before failing
    // to place the player, one of them would change.
    m_Camera->SetCameraType(-1);
    m_World->m_ClientMapID = 0;
    m_Listener->m_Events.clear();
    EXPECT_FALSE(m_Client->m_CreateSceneHandler(scene));
    EXPECT_EQ(CountLines("add player error x:1024, y:2048 ."), 1);
    EXPECT_EQ(player->m_Scene, nullptr);
    EXPECT_EQ(scene->m_PlayerCount, 0);
    EXPECT_EQ(m_Camera->GetCameraType(), -1);
    EXPECT_EQ(m_World->m_ClientMapID, 0);
    for (int32_t evt : {EVENT_TYPE_S_OnAddPlayer, EVENT_TYPE_N_OnEnterScene}) {
        EXPECT_EQ(std::count(m_Listener->m_Events.begin(), m_Listener->m_Events.end(), evt), 0)
            << evt;
    }
    // The refused scene goes; the player keeps no link into it.
    EXPECT_TRUE(m_World->DeleteScene(scene));
    EXPECT_TRUE(m_World->DelPlayer(player));
}

TEST_F(SceneEntryTest, TheCallbackPlacesThePlayerRecordsTheMapAndFiresTheEnterSceneEvent) {
    struct Case {
        uint32_t mapID;
        int32_t cameraType;
    };
    m_Client->Receive(BaseInfoMessage(7, 1, 1, 130));
    Player* player = ClientPlayer();
    ASSERT_NE(player, nullptr);
    // Map 2 leaves the camera at the -1 set below, while map 1, the lobby, sets type 4. The second
    // round also finds the first round's scene and has to clear it.
    for (const Case& c : {Case{2, -1}, Case{1, 4}}) {
        SCOPED_TRACE(c.mapID);
        // Out of the scene before, as a map switch takes it.
        if (Scene* old = m_World->GetScene()) {
            // The player leaves before the scene is deleted, because the same player object is
            // placed again in the next one.
            m_World->RemovePlayer(player);
            m_World->DeleteScene(old);
        }
        m_Camera->SetCameraType(-1);
        Scene* scene = BuildScene(c.mapID);
        ASSERT_NE(scene, nullptr);
        m_Listener->m_Events.clear();
        ASSERT_TRUE(m_Client->m_CreateSceneHandler(scene));
        EXPECT_EQ(player->m_Scene, scene);
        EXPECT_EQ(player->m_X, 1024);
        EXPECT_EQ(player->m_Y, 2048);
        EXPECT_EQ(m_Camera->GetCameraType(), c.cameraType);
        EXPECT_EQ(m_World->m_ClientMapID, static_cast<int32_t>(c.mapID));
        EXPECT_EQ(std::count(m_Listener->m_Events.begin(), m_Listener->m_Events.end(),
                             EVENT_TYPE_N_OnEnterScene),
                  1);
    }
}

TEST_F(SceneEntryTest, ASwitchMapLogsEachStepItCannotTake) {
    // No client player yet.
    m_Client->Receive(SwitchMapMessage(1, 2, 64, 64, 2048));
    EXPECT_EQ(CountLines("switch map get player error id :0."), 1);
    // A client player but no scene.
    m_Client->Receive(BaseInfoMessage(7, 1, 1, 130));
    m_Client->Receive(SwitchMapMessage(1, 2, 64, 64, 2048));
    EXPECT_EQ(CountLines("switch map scene error player id:7."), 1);
    // The new position is written before the scene is looked up, so it changes even when the
    // switch fails at that step.
    EXPECT_EQ(ClientPlayer()->m_X, 64);
    // A map the world does not know: the old scene is gone and the change is refused.
    ASSERT_NE(BuildScene(1), nullptr);
    m_Client->Receive(SwitchMapMessage(1, 999, 64, 64, 2048));
    // The old scene is deleted before the new map is looked up, so a refused map leaves the world
    // with no scene at all.
    EXPECT_EQ(m_World->GetScene(), nullptr);
    EXPECT_EQ(CountLines("switch map create scene error id :999, player id :7."), 1);
}

TEST_F(SceneEntryTest, ASwitchMapDeletesTheSceneRecordsTheCupsAndStartsTheChange) {
    Player* player = PlayerInLobby();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(m_World->GetScene(), nullptr);
    m_UI->m_WndMgr->ShowPanel(UI_WND::WT_Main);
    // Zeroed so that the 130 below can only come from the player's cups, given in the snapshot.
    m_Data->m_Player.m_LoadMapCup = 0;
    m_Client->Receive(SwitchMapMessage(0, 2, 320, 640, 2080));
    EXPECT_FALSE(m_World->m_LoadSceneFinishResponseServer);
    EXPECT_EQ(player->m_X, 320);
    EXPECT_EQ(player->m_Y, 640);
    EXPECT_EQ(player->m_Z, 2080);
    EXPECT_EQ(player->m_Scene, nullptr);
    EXPECT_EQ(m_World->GetPlayer(7), player) << "the player outlives its old scene";
    EXPECT_FALSE(m_Data->m_Player.m_IsFirstLogin);
    EXPECT_EQ(m_Data->m_Player.m_LoadMapCup, 130);
    // The switch only records map 2 and sets the handler to be called later; the loading panel
    // stands in front until the scene is made.
    EXPECT_EQ(m_World->m_CreateMapID, 2);
    EXPECT_TRUE(m_World->m_CreateSceneHandler);
    EXPECT_FALSE(Shown(UI_WND::WT_Main));
    EXPECT_TRUE(Shown(UI_WND::WT_LoadingPanel));
    // All three refusals in the test before begin with these words, so one check excludes them
    // all.
    EXPECT_EQ(CountLines("switch map"), 0);
}

TEST_F(SceneEntryTest, TheTestPeersSwitchMapBuilderWritesTheSameBytes) {
    // The peer's builder is held against bytes written out by hand here, so a mistake in it cannot
    // hide by being used on both sides. The negative y covers the sign.
    EXPECT_EQ(testpeer::GameServerPeer::SwitchMap(true, 102, 1024, -32, 2048),
              SwitchMapMessage(1, 102, 1024, -32, 2048));
}

}  // namespace
