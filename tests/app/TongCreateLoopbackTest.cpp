// A player without a guild founds one through the lobby against the bundled game server: the
// lobby's guild tab opens the guild list, its create button the creation window, and the
// server's answer to the creation puts the player into the new guild, on whose home the client
// lands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "tests/support/GuildlessPeer.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIWndManager.h"
#include "ui/guild/UICreateTong.h"
#include "world/Player.h"
#include "world/World.h"

using namespace game;

namespace {

class TongCreateLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        ASSERT_TRUE(zvtest::LeaveWithoutGuild(m_Harness.Server(), kData));
        // The bundled server answers any guild info request with its own guild 7; the new
        // guild's info comes with the creation's answer, so the guild home's own request stays
        // unanswered here.
        m_Harness.Server().SetRule({c2s_apply_tong_info_request, {}, {{}}});
        ASSERT_TRUE(m_Harness.RichAccount()) << "missing " << m_Harness.Failure();
        ASSERT_TRUE(m_Harness.CloseLoginPopUps());
    }
    bool Shown(UI_WND wnd) const { return m_Harness.UI().m_WndMgr->IsPanelShow(wnd); }
    void Tap(const std::string& path) {
        ASSERT_TRUE(m_Harness.Driver().Tap(path)) << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.4f);
    }

    const std::string kData = std::string(ZV_SOURCE_DIR) + "/data";
    zvtest::WindowHarness m_Harness{kData};
};

TEST_F(TongCreateLoopbackTest, TheLobbysGuildTabLeadsThroughTheCreationIntoTheNewGuild) {
    const auto* sys = ConfigManager::Inst->m_Configs->GetSysOpenSetting(
        static_cast<int32_t>(LogicDef::SYS_TYPE::Tong));
    ASSERT_NE(sys, nullptr);
    m_Harness.GetWorld().GetClientPlayer()->m_Cup = sys->opencup;
    m_Harness.SetGold(UICreateTong::GetCostGold());
    ASSERT_EQ(m_Harness.Data().m_Tong.m_TongID, 0u);
    ASSERT_NE(m_Harness.Open(UI_WND::WT_Main), nullptr);
    m_Harness.Advance(0.5f);

    Tap("WT_Main.tabTong");
    ASSERT_TRUE(Shown(UI_WND::WT_RecommendTong));
    Tap("WT_RecommendTong.createBtn");
    ASSERT_TRUE(Shown(UI_WND::WT_CreateTong));
    const auto typed = m_Harness.Driver().Type("WT_CreateTong.input", "Founder");
    ASSERT_TRUE(typed) << typed;
    Tap("WT_CreateTong.sureBtn");

    ASSERT_TRUE(m_Harness.RunUntil([this] { return Shown(UI_WND::WT_TongMain); }));
    m_Harness.Advance(0.4f);
    EXPECT_FALSE(Shown(UI_WND::WT_RecommendTong));
    EXPECT_FALSE(Shown(UI_WND::WT_CreateTong));
    EXPECT_EQ(m_Harness.Data().m_Tong.m_TongID, 9u);
    EXPECT_EQ(m_Harness.Data().m_Tong.m_Master, m_Harness.GetWorld().m_ClientPlayerID);
    std::vector<uint8_t> name = {'F', 'o', 'u', 'n', 'd', 'e', 'r'};
    name.resize(32, 0);
    EXPECT_EQ(m_Harness.SentBodies(c2s_apply_create_tong_request),
              std::vector<std::vector<uint8_t>>{name});
}

}  // namespace
