#pragma once
// The battle screen on the bundled data, logged in against the bundled game server, with the
// battle written straight into the battle store as the battle messages write it. The server's
// answers to the battle requests and its timed battle are switched off, so the store keeps what
// a test wrote; the requests still reach it and are read back from there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/CardSetting.h"
#include "config/tables/ConfigSetting.h"
#include "core/EventType.h"
#include "data/BattleData.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/TestDriver.h"
#include "tests/support/WindowHarness.h"
#include "ui/battle/UIBattleMain.h"
#include "world/World.h"

namespace zvtest {

class BattleMainTest : public ::testing::Test {
protected:
    using Bytes = std::vector<uint8_t>;
    static constexpr const char* kView = "WT_BattleMain";

    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        testpeer::GameServerPeer& server = m_Harness.Server();
        server.ClearPushes();
        for (uint16_t id :
             {game::c2s_refresh_hand_cards_request, game::c2s_add_battle_card_count_request,
              game::c2s_add_card_in_stage_request}) {
            server.SetRule({id, {}, {testpeer::GameServerPeer::Answer{}}});
        }
    }

    game::BattleData& B() { return m_Harness.Data().m_Battle; }
    game::World& W() { return m_Harness.GetWorld(); }
    game::ConfigExport& Tables() { return *game::ConfigManager::Inst->m_Configs; }
    platform::ui::TestDriver& D() { return m_Harness.Driver(); }
    static std::string P(const std::string& child) { return std::string(kView) + "." + child; }

    game::UIBattleMain* Open() {
        m_Harness.Open(game::UI_WND::WT_BattleMain);
        m_Harness.Advance(0.05f);
        return Window();
    }
    game::UIBattleMain* Window() const {
        return m_Harness.Window<game::UIBattleMain>(game::UI_WND::WT_BattleMain);
    }
    // The hand as its sync writes it, and the sync's event.
    void Hand(int32_t a, int32_t b = 0, int32_t c = 0, int32_t refreshes = 0) {
        B().UpdateHandCard(a, b, c, refreshes);
        m_Harness.Fire(game::EVENT_TYPE_N_OnSyncHandCards);
    }
    void SetConfig(int32_t key, int32_t value, std::vector<int32_t> values = {}) {
        game::ConfigSetting row{key, value, std::move(values)};
        if (game::ConfigSetting* found = Tables().m_ConfigSettings.Find(key)) {
            *found = row;
        } else {
            Tables().m_ConfigSettings.Insert(key, row);
        }
    }
    void AddCard(int32_t id, int32_t occupation, int32_t quality) {
        game::CardSetting card;
        card.cardid = id;
        card.occupation = occupation;
        card.quality = quality;
        card.isplayercard = 1;
        card.bigiconname = "card_big_1";
        card.name = 1;
        Tables().m_CardSettings.Insert(id, card);
    }

    // The bodies of the requests of that id the server has received, once every request sent
    // so far has arrived (a ping sent last has come in).
    std::vector<Bytes> Sent(uint16_t id) {
        const std::size_t pings = m_Harness.Sent(game::c2s_ping_signal).size();
        EXPECT_TRUE(m_Harness.Client().DoPingSignal());
        EXPECT_TRUE(m_Harness.RunUntil(
            [&] { return m_Harness.Sent(game::c2s_ping_signal).size() > pings; }));
        std::vector<Bytes> bodies;
        for (const auto& request : m_Harness.Sent(id)) {
            bodies.push_back(request.m_Body);
        }
        return bodies;
    }
    // What the card-detail window was opened with; empty when it is not shown.
    std::vector<int32_t> CardDetail() const {
        const game::UIBasePanel* detail =
            m_Harness.UI().m_WndMgr->GetPanel(game::UI_WND::WT_CardDetailBattle);
        if (detail == nullptr || !detail->IsShow()) {
            return {};
        }
        return {detail->m_ShowParam1, detail->m_ShowParam2, detail->m_ShowParam3,
                detail->m_ShowParam4};
    }
    std::string ErrorText(int32_t number) const {
        return game::ConfigManager::Inst->GetStr(game::LAN_TYPE::Error, number);
    }
    std::string UIText(const std::string& key) const {
        return game::ConfigManager::Inst->GetStr(game::LAN_TYPE::UI, key);
    }
    int Plays(const std::string& path, const std::string& transition) {
        return static_cast<int>(D().TransitionPlays(P(path), transition).size());
    }

    WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

}  // namespace zvtest
