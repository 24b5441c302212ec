/*
 * Layers hand-written config tables and a data manager over the base fixture's session, so that
 * player messages find the rows they refer to. SetUp leaves the client at ConnectSuccess without
 * having sent it a snapshot; a test then delivers the bytes of BaseInfoMessage and reads the
 * outcome through ClientPlayer and Notices. Both managers also have a static Inst pointer, which
 * TearDown clears by hand.
 */
#pragma once
// A session over the scripted transport with the stores and the few table rows the client
// player needs (map 1 and map 2, levels 1 and 2), and the base snapshot that creates the client
// player, for the tests of the player-state and session messages.
#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "data/DataManager.h"
#include "tests/support/NetClientTestSupport.h"
#include "ui/core/UINotifyPanel.h"

namespace zvtest {

// The whole s2c 24 message of a first login at logic frame 300, at (1024, 2048), head 3, head
// box 4, guild group 2, VIP experience 9.
inline Bytes BaseInfoMessage(uint32_t id, uint16_t mapID = 1, uint16_t level = 1, int32_t cup = 120,
                             uint32_t tongID = 0, const std::string& nickName = "") {
    // Read once, so the message's times share one base: with now at 1000000 the first is 1000060
    // and the one in the past 999900.
    const uint32_t now = static_cast<uint32_t>(game::ZvTime::GetNowUnixTime());
    Bytes nick(32, 0);
    // nickName must fit in 32 bytes; a shorter one keeps zeros behind it, so "Ann" becomes three
    // letters and 29 zeros.
    std::copy(nickName.begin(), nickName.end(), nick.begin());
    // The order here is the wire order. A negative cup goes out as its two's complement, so -1 is
    // sent as FF FF FF FF.
    return Cat({U16(24),
                U32(id),
                U32(300),
                U32(now + 60),
                U32(3600),
                U32(now + 604800),
                U32(now - 100),
                U32(1024),
                U32(2048),
                U32(now + 259200),
                U16(4),
                U16(5),
                U16(mapID),
                U16(level),
                U32(static_cast<uint32_t>(cup)),
                U32(tongID),
                U32(9),
                {3},
                {4},
                {2},
                {1},
                nick});
}

class ClientPlayerTest : public NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        m_Config = std::make_unique<game::ConfigManager>();
        m_Config->m_Configs = std::make_unique<game::ConfigExport>();
        m_Config->m_Languages[game::LAN_TYPE::Error] = {{"50", "renamed"}, {"77", "no such card"}};
        m_Config->m_Languages[game::LAN_TYPE::UI] = {{"OnAccountKickout", "kicked out"},
                                                     {"okBtn", "OK"}};
        Load(&game::ConfigExport::LoadMapList, "MapList.bytes", "Id\tType\n1\t3\n2\t1\n");
        Load(&game::ConfigExport::LoadLevelData, "LevelData.bytes",
             "Level\tMoveSpeedBase\tTouchRange\n1\t40\t70\n2\t44\t72\n");
        ASSERT_TRUE(m_UI->GameInit());
        m_Data = std::make_unique<game::DataManager>();
        m_Data->Init();
        m_Client->Open(State::ConnectSuccess);
        // Drops what the steps above raised, so a test sees its own events alone.
        m_Listener->m_Events.clear();
    }
    // The config outlives the base fixture's teardown, and the cleared pointers keep the next test
    // from finding a destroyed manager.
    void TearDown() override {
        m_Data.reset();
        game::DataManager::Inst = nullptr;
        NetClientTest::TearDown();
        m_Config.reset();
        game::ConfigManager::Inst = nullptr;
    }
    void Load(bool (game::ConfigExport::*load)(const std::string&, std::span<const uint8_t>),
              const std::string& file, std::string_view rows) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(rows.data());
        // A failed ASSERT returns from Load alone: the test is marked as failed, yet SetUp goes on
        // to its next line.
        ASSERT_TRUE((m_Config->m_Configs.get()->*load)(file, {bytes, rows.size()}));
    }
    game::Player* ClientPlayer() const { return m_World->GetClientPlayer(); }
    std::vector<std::string>& Notices() {
        return dynamic_cast<game::UINotifyPanel*>(
                   m_UI->m_WndMgr->GetPanel(game::UI_WND::WT_NotifyPanel))
            ->m_ErrorNotices;
    }

    std::unique_ptr<game::ConfigManager> m_Config;
    std::unique_ptr<game::DataManager> m_Data;
};

}  // namespace zvtest
