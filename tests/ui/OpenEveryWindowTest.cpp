// Every window id opens in the client logged in against the bundled game server, with the
// account that holds one of everything the windows list: with its class from the window class
// table or as a bare window, it runs a second of UI time, renders the first row of each list
// that has rows, hides, plays out its hide animation and is destroyed, without a bind failure,
// a dangling URL or an error line.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIBind.h"
#include "ui/core/UIWndClassTable.h"
#include "ui/core/UIWndManager.h"

using namespace game;

namespace {

const std::string kData = std::string(ZV_SOURCE_DIR) + "/data";

// Show parameters where a window needs more than the first tab: the chest slot, the mail.
struct ShowParams {
    int32_t p1 = 1, p2 = 0, p3 = 0, p4 = 0;
};
const std::map<UI_WND, ShowParams> kShowParams = {
    {UI_WND::WT_ChestMainPanel, {1}},
    {UI_WND::WT_GuidePanel, {22}},           // a step with a hole and a tip
    {UI_WND::WT_PrizeInfoPanel, {1}},        // the bundled account's "Welcome" mail
    {UI_WND::WT_FetchPlayer, {1, 1001}},     // the bundled server's "Rival"
    {UI_WND::WT_ActivityAwardPanel, {0}},    // the arena's rewards
    {UI_WND::WT_ActivityRankPanel, {2, 1}},  // the rune ranking
    {UI_WND::WT_NewCardPanel, {1}},          // a bundled card
    {UI_WND::WT_CardDetail, {1, 1}},         // card 1 with the operation buttons
    {UI_WND::WT_CardSkinPanel, {4}},         // the bundled card with skins
    {UI_WND::WT_BattleGroupDetail, {5}},     // a core card of the bundled card groups
    {UI_WND::WT_QuestPanel, {3}},            // the main line, as the lobby opens it
    {UI_WND::WT_AdMessageBox, {1, 1}},       // the bundled day quest ready to claim
    {UI_WND::WT_RankMain, {1}},              // the cup ranking
    {UI_WND::WT_ActivityNotifyWnd, {1}},     // the first team competition
    {UI_WND::WT_ShopPanel, {3}},             // the store tab
    // The daily shop's first box.
    {UI_WND::WT_ShopConfirmPanel, {2, 2, 1}},
    {UI_WND::WT_ActivityShopPanel, {4}},  // the rune shop
    {UI_WND::WT_TimedPopUpPanel, {1}},    // the bundled account's timed offer
    {UI_WND::WT_ChatPanel, {1, 2}},       // the lobby's social tab
    {UI_WND::WT_PassportMain, {1}},       // the season passport
    {UI_WND::WT_TongInfo, {8}},           // the bundled second guild
    {UI_WND::WT_TongMain, {0}},           // the guild home on its chat tab, as the lobby opens it
    {UI_WND::WT_LoopPassportMain, {2}},   // the first PvP period's passport
};

std::vector<std::string> ErrorLines() {
    std::vector<std::string> errors;
    for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
        if (line.severity == platform::engine::EngineLog::Severity::Error) {
            errors.push_back(line.text);
        }
    }
    return errors;
}

// Brings the first row of every list with rows into view, so its renderer has run on it.
void RenderFirstRows(platform::ui::Object* object) {
    auto* component = dynamic_cast<platform::ui::Component*>(object);
    if (component == nullptr) {
        return;
    }
    if (auto* list = dynamic_cast<platform::ui::List*>(component);
        list != nullptr && list->numItems() > 0) {
        list->ScrollToView(0);
    }
    for (int i = 0; i < component->numChildren(); ++i) {
        RenderFirstRows(component->GetChildAt(i));
    }
}

class OpenEveryWindowTest : public ::testing::TestWithParam<int32_t> {
protected:
    // One logged-in client serves every window: logging in is the slow part.
    static void SetUpTestSuite() {
        s_Harness = std::make_unique<zvtest::WindowHarness>(kData);
        s_Started = s_Harness->Start() && s_Harness->RichAccount();
    }
    static void TearDownTestSuite() { s_Harness.reset(); }
    void SetUp() override {
        ASSERT_TRUE(s_Started) << s_Harness->Failure();
        BindLog::Clear();
        UrlLog::Clear();
        s_Harness->ClearLog();
    }

    static inline std::unique_ptr<zvtest::WindowHarness> s_Harness;
    static inline bool s_Started = false;
};

TEST_P(OpenEveryWindowTest, OpensRunsHidesAndIsDestroyedCleanly) {
    const auto wnd = static_cast<UI_WND>(GetParam());
    zvtest::WindowHarness& h = *s_Harness;
    UIWndManager& windows = *h.UI().m_WndMgr;
    const auto params = kShowParams.find(wnd);
    const ShowParams show = params != kShowParams.end() ? params->second : ShowParams{};
    UIBasePanel* panel = h.Open(wnd, show.p1, show.p2, show.p3, show.p4);
    ASSERT_NE(panel, nullptr) << UIWndClassTable::MemberName(wnd);
    EXPECT_TRUE(windows.IsPanelShow(wnd));
    if (const UIWndClassTable::Factory* factory = UIWndClassTable::Find(wnd)) {
        EXPECT_EQ(typeid(*panel), typeid(*(*factory)())) << "made by its class";
    }
    h.Advance(1.0f);
    if (UIBasePanel* shown = windows.GetPanel(wnd)) {
        RenderFirstRows(shown->m_View);
    }
    h.Hide(wnd);
    h.Advance(0.3f);
    EXPECT_FALSE(windows.IsPanelShow(wnd));
    if (UIBasePanel* still = windows.GetPanel(wnd)) {
        still->Destory();
    }
    EXPECT_EQ(windows.GetPanel(wnd), nullptr);
    for (const BindMiss& miss : BindLog::Entries()) {
        ADD_FAILURE() << "bind miss: " << miss.package << "/" << miss.component << " " << miss.child
                      << " (" << miss.kind << ")";
    }
    EXPECT_EQ(UrlLog::Entries(), std::vector<std::string>{});
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Ids, OpenEveryWindowTest, ::testing::Range(1, 104), [](const auto& info) {
    return UIWndClassTable::MemberName(static_cast<UI_WND>(info.param));
});

}  // namespace
