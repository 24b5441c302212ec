// The card store against the loopback game server with its bundled answers: the card sync of
// the login, the fall-back to deck 1 it causes in the lobby, the preload list of the deck, and a
// level-up asked through the store and answered by the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/ConfigManager.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "platform/engine/Clock.h"
#include "tests/support/StoreLoopbackTestSupport.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"

using namespace game;

namespace {

// Writes down the events with their first argument; a window that entering the scene leaves shown.
class EventsPanel : public UIBasePanel {
public:
    EventsPanel() : UIBasePanel(UI_WND::WT_RulePanel) {}
    void OnNotifyUI(int32_t evt) override {
        m_Events.push_back({evt, EventManager::Inst().m_Arg1});
    }
    std::vector<std::pair<int32_t, int32_t>> m_Events;
};

class CardSyncLoopbackTest : public zvtest::StoreLoopbackTest {
protected:
    void LoadTables() override {
        m_Config =
            zvtest::BundledTables({"CardSetting.bytes", "CardUpLevel.bytes", "NpcTemplate.bytes",
                                   "NpcRepresent.bytes", "CardSkinSetting.bytes"});
        ASSERT_TRUE(m_Config);
    }
    void SetUp() override {
        StoreLoopbackTest::SetUp();
        platform::engine::Clock::Instance().UseManual(0);
        m_Panel =
            static_cast<EventsPanel*>(m_UI->m_WndMgr->AddPanel(std::make_unique<EventsPanel>()));
        m_UI->m_WndMgr->ShowPanel(UI_WND::WT_RulePanel);
        // The base snapshot's map: the lobby.
        m_World->m_ClientMapID = LogicDef::CITY_MAP_ID;
        ASSERT_TRUE(m_Client->StartConnect("127.0.0.1", m_Peer.Port(), 42));
        ASSERT_TRUE(PumpUntil([&] { return m_Client->CheckSocketValid(); }));
    }
    void TearDown() override {
        StoreLoopbackTest::TearDown();
        m_Config.reset();
    }
    CardData& Cards() { return m_Data->m_Card; }

    std::unique_ptr<ConfigManager> m_Config;
    EventsPanel* m_Panel = nullptr;
};

TEST_F(CardSyncLoopbackTest, TheLoginSyncFillsTheDeckAndALevelUpComesBack) {
    // The scene entered after the handshake asks for the login data, whose answer brings the
    // card sync.
    ASSERT_TRUE(
        PumpUntil([&] { return m_Peer.Requests(c2s_change_battle_group_request).size() == 1; }));
    EXPECT_EQ(m_Peer.Requests(c2s_apply_player_login_data).size(), 1u);
    EXPECT_EQ(Cards().m_CardList.size(), 10u);
    EXPECT_EQ(Cards().m_UseBattleCardGroup, 1);
    EXPECT_EQ(m_Peer.Requests(c2s_change_battle_group_request)[0].m_Body,
              (std::vector<uint8_t>{1}));
    EXPECT_EQ(
        Cards().m_CurUseCardRes,
        (std::vector<std::string>{"model/unit_footman", "model/unit_knight", "model/unit_assassin",
                                  "model/unit_archer", "model/unit_firemage", "model/unit_warlock",
                                  "model/unit_golem", "model/unit_shaman", "model/unit_footman",
                                  "model/unit_assassin"}));
    EXPECT_EQ(Cards().m_UsePetID, 1);
    EXPECT_EQ(Cards().m_UseMachineID, 1);

    m_Data->m_Player.m_Money = 1000;
    Cards().RequestUpCardLevel(1);
    ASSERT_TRUE(PumpUntil([&] { return m_UI->m_WndMgr->IsPanelShow(UI_WND::WT_CardUpSucPanel); }));
    ASSERT_EQ(m_Peer.Requests(c2s_up_card_level_request).size(), 1u);
    EXPECT_EQ(m_Peer.Requests(c2s_up_card_level_request)[0].m_Body, (std::vector<uint8_t>{1}));
    EXPECT_EQ(m_UI->m_WndMgr->GetPanel(UI_WND::WT_CardUpSucPanel)->m_ShowParam1, 1);
    EXPECT_EQ(Cards().GetCardInfo(1)->m_Level, 2);
    const std::pair<int32_t, int32_t> levelUp{EVENT_TYPE_N_OnUpCardLevel, 1};
    EXPECT_NE(std::find(m_Panel->m_Events.begin(), m_Panel->m_Events.end(), levelUp),
              m_Panel->m_Events.end());
    EXPECT_EQ(m_Peer.Requests(c2s_change_battle_group_request).size(), 1u) << "told once";
}

}  // namespace
