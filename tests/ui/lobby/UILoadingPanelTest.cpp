// The loading window over the bundled layout: the tip of the map being loaded, its fade, the
// percentages the world's loading events carry, the entry into the scene and the reconnect link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Config.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UICommonFun.h"
#include "ui/lobby/UILoadingPanel.h"

using namespace game;

namespace {

class UILoadingPanelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure(); }

    UILoadingPanel* Open(int32_t mapID) {
        m_Harness.Open(UI_WND::WT_LoadingPanel, 0, mapID);
        auto* panel = m_Harness.Window<UILoadingPanel>(UI_WND::WT_LoadingPanel);
        if (panel != nullptr) {
            panel->m_View->SetName("loading");
        }
        return panel;
    }
    platform::ui::TestDriver& Driver() { return m_Harness.Driver(); }
    int Logged(const std::string& line) const {
        int count = 0;
        for (const std::string& logged : m_Harness.Log()) {
            count += logged == line;
        }
        return count;
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

struct TipCase {
    const char* name;
    int32_t mapID;
    const char* key;
};

class LoadingTipTest : public UILoadingPanelTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(LoadingTipTest, FadesInAtZeroWithTheTipOfTheMap) {
    const TipCase& c = GetParam();
    UILoadingPanel* panel = Open(c.mapID);
    ASSERT_NE(panel, nullptr);
    const std::string tip = UICommonFun::GetUIStr(c.key);
    ASSERT_FALSE(tip.empty());
    EXPECT_EQ(Driver().Text("loading.tips"), tip);
    EXPECT_EQ(Driver().Text("loading.percentage"), "0%");
    EXPECT_FALSE(Driver().Visible("loading.disconnectDesc"));
    EXPECT_FALSE(Driver().Visible("loading.reconnect"));
    EXPECT_EQ(panel->GetReportTexts(), (std::vector<std::string>{tip, "0%"}));
    EXPECT_LT(Driver().Alpha("loading"), 0.1f);
    m_Harness.Advance(0.25f);
    EXPECT_FLOAT_EQ(Driver().Alpha("loading"), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Maps, LoadingTipTest,
                         ::testing::Values(TipCase{"Lobby", 1, "LoadingTips2"},
                                           TipCase{"Arena", 101, "LoadingTips"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UILoadingPanelTest, ShowsTheWorldsPercentagesAndHidesOnceTheSceneIsEntered) {
    UILoadingPanel* panel = Open(101);
    ASSERT_NE(panel, nullptr);
    m_Harness.Fire(EVENT_TYPE_W_OnLoadingScene, 70);
    EXPECT_EQ(Driver().Text("loading.percentage"), "70%");
    m_Harness.Fire(EVENT_TYPE_W_OnLoadingScene, 96);
    EXPECT_EQ(Driver().Text("loading.percentage"), "96%");
    EXPECT_EQ(panel->m_CurPercent, 96);
    m_Harness.Fire(EVENT_TYPE_N_EnterSceneCompleted);
    EXPECT_EQ(panel->m_CurPercent, 100);
    EXPECT_EQ(panel->m_Percent->text(), "100%");
    EXPECT_FALSE(panel->IsShow());
}

TEST_F(UILoadingPanelTest, TheReconnectLinkLogsInAgainUnlessTheServerIsInMaintenance) {
    LoginData& login = DataManager::Inst->m_Login;
    ServerGroupInfo group;
    group.m_Name = "g1";
    group.m_ServerList.emplace_back(5, 3, "five", "127.0.0.1", 1, false);
    login.InitExternServerList({group});
    login.m_CurServerID = 5;
    UILoadingPanel* panel = Open(1);
    ASSERT_NE(panel, nullptr);
    panel->ShowReconnect();
    EXPECT_TRUE(Driver().Visible("loading.disconnectDesc"));
    ASSERT_TRUE(Driver().Tap("loading.reconnect")) << Driver().LastFailure();
    EXPECT_EQ(Logged(std::string("notice: ") + Config::CS1003), 1);
    EXPECT_TRUE(panel->IsShow());

    login.m_GroupList[0].m_ServerList[0].m_State = 1;
    ASSERT_TRUE(Driver().Tap("loading.reconnect")) << Driver().LastFailure();
    EXPECT_FALSE(panel->IsShow());
    EXPECT_EQ(Logged(std::string("notice: ") + Config::CS1003), 1);
}

}  // namespace
