// The join applications and the guild settings over the guild the bundled server puts the player
// in: rows drawn from the name cache, answers that remove their rows before the server's answer,
// the stored cups read down to the list's value, stepping that wraps both ways, and the save that
// needs management rights.
#include "ui/guild/UITongApply.h"
#include "ui/guild/UITongSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "tests/ui/guild/GuildTestSupport.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kApply = "WT_TongApply";
constexpr const char* kSetting = "WT_TongSetting";
constexpr uint32_t kCached = 3001;
constexpr uint32_t kUncached = 3002;

// Fixture for the applications window and the settings window. SetUp fills the guild data with two
// applicants, one cached and one not, and gives the player management rights. Tests then change
// the store or the group, open a window, click by path, and compare the screen, the store and the
// bodies sent to the server.
class TongApplyTest : public zvtest::GuildTest {
protected:
    void SetUp() override {
        GuildTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Group 4 has management rights, so a test that needs a player without them lowers the
        // group itself before opening the window.
        SetGroup(4);
        // The list the window asks for on show is the store's own here.
        m_Harness.Server().SetRule({c2s_get_apply_join_list_data_request, {}, {{}}});
        // The second applicant is left out of the cache on purpose: its row must be drawn without
        // a name, and its profile asked for.
        m_Harness.Data().m_Cache.UpdateRoleCache(kCached, 0, 5, 420, 2, 1, true, 50, 0, "Asker", 0);
        Tong().m_TongApplyInfoList = {kCached, kUncached};
        // Level 3 with 30 members is what gives the count text "30/35" in the list test.
        Tong().m_Level = 3;
        Tong().m_MemberCount = 30;
    }
    // The group is kept on the client's player and not in the guild data, so it can change without
    // touching the stored guild.
    void SetGroup(uint8_t group) {
        m_Harness.GetWorld().GetClientPlayer()->m_TongGroupIndex = group;
    }
    void Open(UI_WND wnd) {
        m_Harness.Open(wnd);
        m_Harness.Advance(0.2f);
    }
    // The server takes the answers to applications without answering.
    void SilenceAnswers() {
        // These are the two applicants' ids as four bytes, low byte first: 3001 is 0x0bb9, written
        // b9 0b 00 00, and 3002 is 0x0bba. They must be changed together with kCached and
        // kUncached, or the rules no longer match the answers sent.
        for (const char* applicant : {"b90b0000", "ba0b0000"}) {
            m_Harness.Server().SetRule({c2s_agree_join_tong_application, Hex(applicant), {{}}});
        }
    }
    // Reads two hex digits per byte, so "b90b0000" becomes b9 0b 00 00. A last digit without a
    // partner is dropped, and a pair that does not start as a hex number makes std::stoi throw.
    static Bytes Hex(const std::string& text) {
        Bytes out;
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
            out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        }
        return out;
    }
    // The expected body of one answer: the applicant's id, low byte first, then 1 to agree or 0 to
    // ignore. For 3001 agreed that is b9 0b 00 00 01. The upper two id bytes are written as zero,
    // so this holds for ids up to 65535.
    static Bytes Answer(uint32_t applicant, bool agree) {
        return {static_cast<uint8_t>(applicant), static_cast<uint8_t>(applicant >> 8), 0, 0,
                static_cast<uint8_t>(agree ? 1 : 0)};
    }
    std::string Row(int index, const char* child) {
        return RowPath(std::string(kApply) + ".applyList", index) + "." + child;
    }
    std::string Text(const char* wnd, const char* child) {
        return m_Harness.Driver().Text(std::string(wnd) + "." + child);
    }
    // The wait lets the hide finish, so a loop's next Open is a new show which reads the store
    // again.
    void Close(UI_WND wnd) {
        m_Harness.Hide(wnd);
        m_Harness.Advance(0.5f);
    }
    // The settings window shown over these stored choices.
    void OpenSettings(int32_t approve, uint32_t cups) {
        // The choices are stored before the window opens, because it takes them over at show.
        // Changing the store afterwards would not be what these tests check.
        Tong().m_ApproveType = approve;
        Tong().m_AutoJoinCup = cups;
        Open(UI_WND::WT_TongSetting);
    }
    // Presses a button of the settings window by its name. Besides the four arrows this also
    // serves for the save button.
    void Step(const char* button) { Click(std::string(kSetting) + "." + button); }
    // The approval text and the cups on screen.
    std::pair<std::string, std::string> Settings() {
        return {Text(kSetting, "conditionDesc"), Text(kSetting, "scordValue")};
    }
    // The approval text is compared in the game's language through its key, while the cups are
    // compared as plain digits.
    static std::pair<std::string, std::string> Expected(const char* key, const char* cups) {
        return {UICommonFun::GetUIStr(key), cups};
    }
};

TEST_F(TongApplyTest, TheListShowsItsCountsAndTheNoApplicationTextOnlyWhenEmpty) {
    // The count shows members against the limit of the guild's level, not applicants: the 30 from
    // SetUp stays the same in all three rows, and the level alone moves the limit from 35 to 0.
    // The number of applicants has its own text.
    const struct {
        std::vector<uint32_t> applicants;
        int32_t level;
        const char* count;
        bool noApply;
    } cases[] = {{{kCached, kUncached}, 3, "30/35", false},
                 {{}, 3, "30/35", true},
                 {{kCached}, 9, "30/0", false}};  // a level without a row has no limit to show
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Tong().m_TongApplyInfoList = c.applicants;
        Tong().m_Level = c.level;
        Open(UI_WND::WT_TongApply);
        EXPECT_EQ(m_Harness.Driver().NumItems(std::string(kApply) + ".applyList"),
                  static_cast<int>(c.applicants.size()));
        EXPECT_EQ(Text(kApply, "applyValue"), std::to_string(c.applicants.size()));
        EXPECT_EQ(Text(kApply, "count"), c.count);
        EXPECT_EQ(m_Harness.Driver().Visible(std::string(kApply) + ".noApply"), c.noApply);
        Close(UI_WND::WT_TongApply);
    }
}

TEST_F(TongApplyTest, AnApplicantNotCachedIsAskedForAndShownWhenTheProfileComes) {
    Open(UI_WND::WT_TongApply);
    platform::ui::TestDriver& d = m_Harness.Driver();
    EXPECT_EQ(d.Text(Row(0, "playerName")), "Asker");
    EXPECT_EQ(d.Text(Row(0, "scordValue")), "420");
    EXPECT_EQ(d.Text(Row(1, "playerName")), "");
    bool asked = false;
    for (const Bytes& body : m_Harness.SentBodies(c2s_request_get_player_name)) {
        // Answer is borrowed here for its first four bytes, the id. The search stops at begin() +
        // 4 so that the agree byte is not part of what is looked for.
        const Bytes id = Answer(kUncached, false);
        asked = asked ||
                std::search(body.begin(), body.end(), id.begin(), id.begin() + 4) != body.end();
    }
    EXPECT_TRUE(asked) << "the profile of the applicant not cached";

    m_Harness.Data().m_Cache.UpdateRoleCache(kUncached, 0, 3, 150, 1, 1, false, 40, 0, "Late", 0);
    // The event comes after the cache is filled, since the row takes its name and cups from there.
    // The row is read right after it, with no further advance of the clock. Unlike the red packet
    // window, this one redraws while shown.
    m_Harness.Fire(EVENT_TYPE_N_RespondGetPlayerName);
    EXPECT_EQ(d.Text(Row(1, "playerName")), "Late");
    EXPECT_EQ(d.Text(Row(1, "scordValue")), "150");
}

TEST_F(TongApplyTest, AnsweringOneRemovesItsRowBeforeTheServersAnswer) {
    // Each row names the button pressed, the body it must send and the applicant who remains:
    // agreeing to row 0 leaves 3002, ignoring row 1 leaves 3001.
    const struct {
        int row;
        const char* button;
        Bytes sent;
        uint32_t left;
    } cases[] = {{0, "agreeBtn", Answer(kCached, true), kUncached},
                 {1, "ignoreBtn", Answer(kUncached, false), kCached}};
    // With the server silent, a row that disappears can have been removed by the window's own
    // handling alone. An answer from the server would blur that.
    SilenceAnswers();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const std::size_t before = m_Harness.SentBodies(c2s_agree_join_tong_application).size();
        // The case before took one applicant out of the store, so both are put back before the
        // window opens.
        Tong().m_TongApplyInfoList = {kCached, kUncached};
        Open(UI_WND::WT_TongApply);
        Click(Row(c.row, c.button));
        EXPECT_EQ(Tong().m_TongApplyInfoList, (std::vector<uint32_t>{c.left}));
        EXPECT_EQ(m_Harness.Driver().NumItems(std::string(kApply) + ".applyList"), 1);
        EXPECT_EQ(Text(kApply, "applyValue"), "1");
        const auto sent = m_Harness.SentBodies(c2s_agree_join_tong_application);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back(), c.sent);
        Close(UI_WND::WT_TongApply);
    }
}

TEST_F(TongApplyTest, AnsweringAllSendsOneAnswerEachAndTheListStaysEmpty) {
    for (const bool agree : {true, false}) {
        SCOPED_TRACE(agree);
        const std::size_t before = m_Harness.SentBodies(c2s_agree_join_tong_application).size();
        Tong().m_TongApplyInfoList = {kCached, kUncached};
        // Set back to zero for each round, so that the wait for version 4 below counts this
        // round's changes and is not already met by those of the round before.
        Tong()._applyJoinListClientVersion = 0;
        Open(UI_WND::WT_TongApply);
        Click(std::string(kApply) + (agree ? ".agreeBtn" : ".ignoreBtn"));
        const auto sent = m_Harness.SentBodies(c2s_agree_join_tong_application);
        // Fatal on a mismatch, because the two lines below index into the bodies after the earlier
        // ones. The answers must go out in the order of the list.
        ASSERT_EQ(sent.size(), before + 2);
        EXPECT_EQ(sent[before], Answer(kCached, agree));
        EXPECT_EQ(sent[before + 1], Answer(kUncached, agree));
        // The server's answers, one per application, end on the empty list as well.
        ASSERT_TRUE(m_Harness.RunUntil([this] { return Tong()._applyJoinListClientVersion == 4; }));
        // One more tenth of a second lets the window catch up with the last change of the store
        // before its rows are counted.
        m_Harness.Advance(0.1f);
        EXPECT_TRUE(Tong().m_TongApplyInfoList.empty());
        EXPECT_EQ(m_Harness.Driver().NumItems(std::string(kApply) + ".applyList"), 0);
        EXPECT_TRUE(m_Harness.Driver().Visible(std::string(kApply) + ".noApply"));
        Close(UI_WND::WT_TongApply);
    }
}

TEST_F(TongApplyTest, TheListIsAskedAgainOnShowOnlyWithManagementRights) {
    // Groups 4 and 3 may ask for the list and group 0 may not. The values are braced as uint8_t so
    // that the list, and with it the loop variable, has that type.
    for (const uint8_t group : {uint8_t{4}, uint8_t{3}, uint8_t{0}}) {
        SCOPED_TRACE(static_cast<int>(group));
        SetGroup(group);
        const std::size_t before =
            m_Harness.SentBodies(c2s_get_apply_join_list_data_request).size();
        Open(UI_WND::WT_TongApply);
        EXPECT_EQ(m_Harness.SentBodies(c2s_get_apply_join_list_data_request).size(),
                  before + (group > 1 ? 1 : 0));
        EXPECT_EQ(Text(kApply, "applyValue"), "2") << "the store's last list";
        Close(UI_WND::WT_TongApply);
    }
}

TEST_F(TongApplyTest, SettingsShowTheStoredChoicesWithCupsReadDownToTheList) {
    // Cups go down to the nearest value of the list: 4500 lies between 3000 and 5000 and shows as
    // 3000, 999 falls to 0, and 50000 is held at the top value, 20000. The approvals 0, 1 and 2
    // map to the texts L24, L25 and L23, which is not their numeric order.
    const struct {
        int32_t approve;
        uint32_t cups;
        const char* text;
        const char* shown;
    } cases[] = {{0, 4500, "TongL24", "3000"},
                 {1, 999, "TongL25", "0"},
                 {2, 20000, "TongL23", "20000"},
                 {2, 50000, "TongL23", "20000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cups);
        OpenSettings(c.approve, c.cups);
        EXPECT_EQ(Settings(), Expected(c.text, c.shown));
        // Steps not saved are gone at the next show.
        Step("cupRBtn");
        Step("rightBtn");
        // Hidden without saving, so the second comparison can succeed only if the window takes its
        // choices from the store again.
        Close(UI_WND::WT_TongSetting);
        Open(UI_WND::WT_TongSetting);
        EXPECT_EQ(Settings(), Expected(c.text, c.shown));
        Close(UI_WND::WT_TongSetting);
    }
}

TEST_F(TongApplyTest, SteppingWrapsAtBothEndsOfEachList) {
    // For the cups, left from 0 goes to 20000 and right from 20000 goes to 0. For the approval,
    // left from 0 gives 2 and right from 2 gives 0. The two other rows step inside a list, 3000 to
    // 5000 and 1 to 0, and in each row the value not stepped must stay as it was.
    const struct {
        int32_t approve;
        uint32_t cups;
        const char* button;
        const char* text;
        const char* shown;
    } cases[] = {{0, 0, "cupLBtn", "TongL24", "20000"},   {0, 20000, "cupRBtn", "TongL24", "0"},
                 {0, 3000, "cupRBtn", "TongL24", "5000"}, {0, 0, "leftBtn", "TongL23", "0"},
                 {2, 0, "rightBtn", "TongL24", "0"},      {1, 0, "leftBtn", "TongL24", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.approve) + "/" +
                     std::to_string(c.cups));
        OpenSettings(c.approve, c.cups);
        Step(c.button);
        EXPECT_EQ(Settings(), Expected(c.text, c.shown));
        Close(UI_WND::WT_TongSetting);
    }
}

TEST_F(TongApplyTest, SaveSendsTheApprovalAsAByteAndTheCupsAsFourOnlyWithRights) {
    // All three cases start from approval 1 and 4500 cups. Group 0 sends nothing. Without steps
    // the body carries 1 and 3000, which is 0x0bb8 and goes out as b8 0b 00 00. One step right on
    // each list gives 2 and 5000, which is 0x1388 and goes out as 88 13 00 00.
    const struct {
        uint8_t group;
        std::vector<const char*> steps;
        std::vector<Bytes> sent;
    } cases[] = {{0, {}, {}},
                 {4, {}, {{2, 5, 0, 1, 0xb8, 0x0b, 0, 0}}},  // 4500 saved as 3000
                 {4, {"rightBtn", "cupRBtn"}, {{2, 5, 0, 2, 0x88, 0x13, 0, 0}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps.size());
        SetGroup(c.group);
        const std::size_t before = m_Harness.SentBodies(c2s_modify_tong_info_request).size();
        OpenSettings(1, 4500);
        for (const char* step : c.steps) {
            Step(step);
        }
        Step("saveBtn");
        EXPECT_TRUE(Shown(UI_WND::WT_TongSetting)) << "the window stays open";
        auto sent = m_Harness.SentBodies(c2s_modify_tong_info_request);
        // Bodies sent in earlier cases are cut off, so that the whole remainder can be compared.
        // An empty expectation then proves that nothing was sent at all.
        sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(sent, c.sent);
        Close(UI_WND::WT_TongSetting);
    }
    // The bundled server answers with the guild's information carrying the saved choices.
    ASSERT_TRUE(m_Harness.RunUntil(
        [this] { return Tong().m_ApproveType == 2 && Tong().m_AutoJoinCup == 5000; }));
    // Opened directly and not through OpenSettings, which would overwrite the choices that have
    // just come back from the server.
    Open(UI_WND::WT_TongSetting);
    EXPECT_EQ(Settings(), Expected("TongL23", "5000"));
}

}  // namespace
