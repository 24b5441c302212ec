// The card store against the loopback game server with its bundled answers: the card sync of
// the login, the fall-back to deck 1 it causes in the lobby, the preload list of the deck, and a
// level-up asked through the store and answered by the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "platform/engine/Clock.h"
#include "platform/engine/MainThread.h"
#include "testpeer/BundledGameServer.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/ResetGlobals.h"
#include "tests/support/StoreLoopbackTestSupport.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

using namespace game;
using namespace std::chrono_literals;
using testpeer::GameServerPeer;

namespace {

// A file that cannot be opened gives an empty vector and no error, because the first stream
// iterator then already equals the end iterator. Binary mode keeps the table bytes unchanged on
// every platform.
std::vector<uint8_t> ReadTable(const std::string& name) {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/data/tables/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes down the events with their first argument; a window that entering the scene leaves shown.
class EventsPanel : public UIBasePanel {
public:
    // The panel registers under the WT_RulePanel id, so the ShowPanel and GetPanel calls for that
    // id reach this recorder.
    EventsPanel() : UIBasePanel(UI_WND::WT_RulePanel) {}
    // The argument is not passed in but read from the EventManager singleton while the event is
    // being delivered, so it is stored here together with the event id.
    void OnNotifyUI(int32_t evt) override {
        m_Events.push_back({evt, EventManager::Inst().m_Arg1});
    }
    // Pairs of event id and first argument, in order of arrival.
    std::vector<std::pair<int32_t, int32_t>> m_Events;
};

// Each test gets its own stores, peer and client. SetUp builds the tables, the UI, the world and
// the data before it connects, so that the messages of the login find everything they write to.
class CardSyncLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        // The engine clock stands at 0 and moves only by hand. The timeout of PumpUntil reads
        // steady_clock instead and still runs out.
        platform::engine::Clock::Instance().UseManual(0);
        m_Config = std::make_unique<ConfigManager>();
        m_Config->m_Configs = std::make_unique<ConfigExport>();
        ConfigExport& t = *m_Config->m_Configs;
        ASSERT_TRUE(t.LoadCardSetting("CardSetting.bytes", ReadTable("CardSetting.bytes")));
        ASSERT_TRUE(t.LoadCardUpLevel("CardUpLevel.bytes", ReadTable("CardUpLevel.bytes")));
        ASSERT_TRUE(t.LoadNpcTemplate("NpcTemplate.bytes", ReadTable("NpcTemplate.bytes")));
        ASSERT_TRUE(t.LoadNpcRepresent("NpcRepresent.bytes", ReadTable("NpcRepresent.bytes")));
        ASSERT_TRUE(
            t.LoadCardSkinSetting("CardSkinSetting.bytes", ReadTable("CardSkinSetting.bytes")));
        ASSERT_TRUE(m_Config->ParseMultKeySetting());

        m_UI = std::make_unique<UIManager>();
        ASSERT_TRUE(m_UI->Init());
        // The window manager takes over the panel. m_Events is a borrowed pointer and must not be
        // used once m_UI is reset.
        m_Events =
            static_cast<EventsPanel*>(m_UI->m_WndMgr->AddPanel(std::make_unique<EventsPanel>()));
        m_UI->m_WndMgr->ShowPanel(UI_WND::WT_RulePanel);
        m_World = std::make_unique<World>();
        // The base snapshot's map: the lobby.
        m_World->m_ClientMapID = LogicDef::CITY_MAP_ID;
        m_Data = std::make_unique<DataManager>();

        testpeer::BundledGameServer bundled;
        ASSERT_TRUE(bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
        zvtest::ApplyEnteringAtHandshake(bundled, m_Peer);
        m_Peer.ClearDrop();
        ASSERT_TRUE(m_Peer.Start());
        ASSERT_TRUE(m_Client.Init());
        // The port is asked from the peer, so the peer has to be started first.
        ASSERT_TRUE(m_Client.StartConnect("127.0.0.1", m_Peer.Port(), 42));
        // The handshake is finished when SetUp returns, but the login data may still be on its
        // way, so a test has to wait for the effects it checks.
        ASSERT_TRUE(PumpUntil([&] { return m_Client.CheckSocketValid(); }));
    }
    void TearDown() override {
        // The client goes first, so that no message is dispatched into stores that are already
        // destroyed. The window system is shut down with UnInit before its object is freed.
        m_Client.UnInit();
        m_Peer.Stop();
        m_Data.reset();
        m_World.reset();
        m_UI->UnInit();
        m_UI.reset();
        m_Config.reset();
        zvtest::ResetGlobals();
    }

    // Pumps the client until done holds, for at most 5 s.
    bool PumpUntil(const std::function<bool()>& done) {
        // Even a condition that already holds costs one Update, because it is tested only after
        // pumping. The short sleep leaves the peer time to answer, and false means that the time
        // ran out.
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            m_Client.Update();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    CardData& Cards() { return m_Data->m_Card; }

    std::unique_ptr<ConfigManager> m_Config;
    std::unique_ptr<UIManager> m_UI;
    EventsPanel* m_Events = nullptr;
    std::unique_ptr<World> m_World;
    std::unique_ptr<DataManager> m_Data;
    GameServerPeer m_Peer;
    NetClient m_Client;
};

// The wait is for the last link of the chain: login data asked, sync received, deck 1 chosen and
// told to the server. Once the peer has that request the client has handled the sync, so the
// checks after it need no waiting.
TEST_F(CardSyncLoopbackTest, TheLoginSyncFillsTheDeckAndALevelUpComesBack) {
    // The scene entered after the handshake asks for the login data, whose answer brings the
    // card sync.
    ASSERT_TRUE(
        PumpUntil([&] { return m_Peer.Requests(c2s_change_battle_group_request).size() == 1; }));
    EXPECT_EQ(m_Peer.Requests(c2s_apply_player_login_data).size(), 1u);
    EXPECT_EQ(Cards().m_CardList.size(), 5u);
    EXPECT_EQ(Cards().m_UseBattleCardGroup, 1);
    // The body is a single byte, the number of the deck that m_UseBattleCardGroup now holds.
    EXPECT_EQ(m_Peer.Requests(c2s_change_battle_group_request)[0].m_Body,
              (std::vector<uint8_t>{1}));
    EXPECT_EQ(Cards().m_CurUseCardRes,
              (std::vector<std::string>{"model/unit_footman", "model/unit_knight",
                                        "model/unit_assassin", "model/unit_archer"}));
    EXPECT_EQ(Cards().m_UsePetID, 1);
    EXPECT_EQ(Cards().m_UseMachineID, 1);

    // Overwrites the money the login left, so that the level-up starts from a known amount.
    m_Data->m_Player.m_Money = 1000;
    Cards().RequestUpCardLevel(1);
    // The success window stands for the handled answer, so card level, event and request can be
    // read right after it appears.
    ASSERT_TRUE(PumpUntil([&] { return m_UI->m_WndMgr->IsPanelShow(UI_WND::WT_CardUpSucPanel); }));
    ASSERT_EQ(m_Peer.Requests(c2s_up_card_level_request).size(), 1u);
    EXPECT_EQ(m_Peer.Requests(c2s_up_card_level_request)[0].m_Body, (std::vector<uint8_t>{1}));
    // The window is given the number of the card that was raised, 1, and not its new level, which
    // is 2.
    EXPECT_EQ(m_UI->m_WndMgr->GetPanel(UI_WND::WT_CardUpSucPanel)->m_ShowParam1, 1);
    EXPECT_EQ(Cards().GetCardInfo(1)->m_Level, 2);
    // The event is searched for anywhere in the record, since the panel also writes down other
    // events it is notified of.
    const std::pair<int32_t, int32_t> levelUp{EVENT_TYPE_N_OnUpCardLevel, 1};
    EXPECT_NE(std::find(m_Events->m_Events.begin(), m_Events->m_Events.end(), levelUp),
              m_Events->m_Events.end());
    // The count is taken again at the end: the level-up must not make the client announce its deck
    // a second time.
    EXPECT_EQ(m_Peer.Requests(c2s_change_battle_group_request).size(), 1u) << "told once";
}

}  // namespace
