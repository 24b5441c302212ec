// The rule and announcement windows on the bundled layouts: the rule text by type with the
// guild's daily values, the announcement and the login notice, and the frame that follows the
// text, centred in the window with the text 120 below its top.
#include "ui/lobby/UIRulePanel.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/EventLogListener.h"
#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "data/DataManager.h"
#include "data/TongData.h"
#include "tests/support/WindowHarness.h"
#include "ui/lobby/UIAnnouncePanel.h"

using namespace game;

namespace {

// Shared by the tests of both windows. An ASSERT that fails in SetUp keeps the test body from
// running, so a body can rely on a started harness and a loaded guild row.
class TextWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        // A guild level whose row gives a daily passport limit of 5000 and a daily limit of 2500.
        const std::string_view rows =
            "Level\tMaxMemberCount\tRequireExp\tDayExpLimit\tDayPassportExpLimit\n"
            "9\t40\t9000\t2500\t5000\n";
        ASSERT_TRUE(ConfigManager::Inst->m_Configs->LoadTongLevelSetting(
            "TongLevelSetting.bytes",
            {reinterpret_cast<const uint8_t*>(rows.data()), rows.size()}));
    }
    TongData& Guild() { return DataManager::Inst->m_Tong; }
    // Writes straight into the UI language map. The index operator adds a missing key or
    // overwrites an existing one, which lets a test invent rules such as rule97 beside the bundled
    // ones.
    void SetUIText(const std::string& key, const std::string& text) {
        ConfigManager::Inst->m_Languages[LAN_TYPE::UI][key] = text;
    }
    std::string Text(std::string_view path) { return m_Harness.Driver().Text(path); }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

// One opening of the rule window. type goes in as the window's show parameter, guildLevel decides
// whether the level row added in SetUp applies (only 9 does), and text is the complete expected
// string.
struct RuleCase {
    const char* name;
    int32_t type;
    int32_t guildLevel;
    std::string text;
};

class RuleTextTest : public TextWindowTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleTextTest, ShowsTheRuleOfItsTypeWithTheGuildsValuesOfToday) {
    const RuleCase& c = GetParam();
    // The guild's values are set before the window opens, because the expected text already
    // contains them: 1200 is the passport experience of type 5 and 800 the guild experience of
    // type 8.
    Guild().m_Level = c.guildLevel;
    Guild().m_DayPassportExp = 1200;
    Guild().m_nDayExp = 800;

    m_Harness.Open(UI_WND::WT_RulePanel, c.type);

    EXPECT_EQ(Text("WT_RulePanel.desc.desc"), c.text);
    EXPECT_EQ(m_Harness.Window<UIRulePanel>(UI_WND::WT_RulePanel)->_showType, c.type);
}

// With level 9 the limits come from the loaded row, giving 1200/5000 and 800/2500. Levels 4 and 0
// have no row there, and the limits fall back to 8000 and 3200. Type 3 has no values to fill in,
// and type 99 has no text, which must give an empty string instead of a key or an old text.
INSTANTIATE_TEST_SUITE_P(
    Types, RuleTextTest,
    ::testing::Values(
        RuleCase{"GuildPassportWithARow", 5, 9, "公会通行证:今日已获得通行证经验1200/5000。"},
        RuleCase{"GuildPassportWithoutARow", 5, 4, "公会通行证:今日已获得通行证经验1200/8000。"},
        RuleCase{"GuildWithARow", 8, 9, "公会规则:今日公会已获得经验800/2500。"},
        RuleCase{"GuildWithoutARow", 8, 0, "公会规则:今日公会已获得经验800/3200。"},
        RuleCase{"PlainRule", 3, 9, "抽卡规则:每次抽取必得一张卡牌,十连抽必得稀有卡牌。"},
        RuleCase{"TypeWithoutAText", 99, 9, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextWindowTest, TheFrameFollowsTheTextAndStaysCentredWithTheTextInside) {
    // 26 units a character on a line 600 wide: one line, then three.
    SetUIText("rule97", "短");
    std::string longText;
    for (int i = 0; i < 50; ++i) {
        longText += "中";
    }
    SetUIText("rule98", longText);
    // The window is 800 x 1200: the frame sits at x 50, its y centres it.
    struct Case {
        int32_t type;
        float textHeight;
        float frameY;
    };
    // Type 97 is one line of 26, so the frame is 26 + 180 = 206 high and sits at (1200 - 206) / 2
    // = 497. For type 98, 23 characters fit on a line (598 of 600), so 50 characters take three
    // lines; the height of 84 gives a frame of 264 at (1200 - 264) / 2 = 468. Type 99 has no text
    // but still keeps the height of one line.
    for (const Case& c : {Case{97, 26, 497}, Case{98, 84, 468}, Case{99, 26, 497}}) {
        SCOPED_TRACE(c.type);
        m_Harness.Open(UI_WND::WT_RulePanel, c.type);
        const auto* rule = m_Harness.Window<UIRulePanel>(UI_WND::WT_RulePanel);
        ASSERT_NE(rule->_bg, nullptr);
        EXPECT_FLOAT_EQ(rule->_descCom->height(), c.textHeight);
        EXPECT_EQ(rule->_bg->xy(), (platform::engine::Vec2{50, c.frameY}));
        EXPECT_FLOAT_EQ(rule->_bg->width(), 700);
        EXPECT_FLOAT_EQ(rule->_bg->height(), c.textHeight + 180);
        EXPECT_EQ(rule->_descCom->xy(), (platform::engine::Vec2{50, c.frameY + 120}));
        ASSERT_TRUE(m_Harness.Driver().Tap("WT_RulePanel.bg.closeBtn"));
        // The window needs time to finish closing before IsShow is read, and the next case must
        // start from a closed window.
        m_Harness.Advance(0.3f);
        EXPECT_FALSE(rule->IsShow());
    }
}

TEST_F(TextWindowTest, EachShowOfTheRuleWindowIsLoggedWithTheTextOfItsType) {
    // The listener has to exist before the first opening, since it is what turns each show into a
    // log line.
    EventLogListener listener;
    for (int32_t type : {3, 9}) {
        m_Harness.Open(UI_WND::WT_RulePanel, type);
        // Hiding between the two openings makes the second one a new show; a window that is merely
        // shown again while open is not logged a second time.
        m_Harness.Hide(UI_WND::WT_RulePanel);
        m_Harness.Advance(0.3f);
    }
    std::vector<std::string> shown;
    for (const std::string& line : m_Harness.Log()) {
        // The bar after the number is part of the prefix, so other windows and shows without a
        // text are left out of the comparison.
        if (line.starts_with("window shown: 74 |")) {
            shown.push_back(line);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "window shown: 74 | 抽卡规则:每次抽取必得一张卡牌,十连抽必得稀有卡牌。",
                         "window shown: 74 | 头像规则:获得卡牌即可使用其头像。"}));
}

TEST_F(TextWindowTest,
       TheAnnouncementWindowShowsTheAnnouncementOrTheLoginNoticeAndKeepsThemOtherwise) {
    const std::string desc = "WT_AnnouncePanel.desc.desc";
    const std::string title = "WT_AnnouncePanel.bg.title";
    // Type 3 is neither an announcement nor a login notice. It must be opened first, while no
    // other type has yet replaced the empty texts of the layout.
    m_Harness.Open(UI_WND::WT_AnnouncePanel, 3);
    EXPECT_EQ(Text(desc), "") << "the layout's texts on the first opening";
    EXPECT_EQ(Text(title), "");

    struct Step {
        int32_t type;
        const char* title;
        const char* desc;
    };
    // The order matters: the last step opens type 3 again and expects the title and text that the
    // login notice left behind.
    const Step steps[] = {
        {UIAnnouncePanel::kAnnounce, "公告",
         "欢迎来到游戏!服务器每周二凌晨四点维护,维护期间无法登录。"},
        {UIAnnouncePanel::kLoginNotice, "通知", "登录公告:请妥善保管账号,切勿将密码告诉他人。"},
        {3, "通知", "登录公告:请妥善保管账号,切勿将密码告诉他人。"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.type);
        m_Harness.Hide(UI_WND::WT_AnnouncePanel);
        m_Harness.Advance(0.3f);
        m_Harness.Open(UI_WND::WT_AnnouncePanel, step.type);
        EXPECT_EQ(Text(title), step.title);
        EXPECT_EQ(Text(desc), step.desc);
        const auto* window = m_Harness.Window<UIAnnouncePanel>(UI_WND::WT_AnnouncePanel);
        // The same frame rule as in the rule window, checked through relations, so it holds for
        // whatever height each text takes.
        EXPECT_FLOAT_EQ(window->_bg->height(), window->_descCom->height() + 180);
        EXPECT_FLOAT_EQ(window->_descCom->y(), window->_bg->y() + 120);
    }
}

}  // namespace
