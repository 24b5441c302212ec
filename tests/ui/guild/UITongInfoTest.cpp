// The guild info window against the bundled game server: only the id until the guild's details
// come, at once for the guild the store already holds, members master first and by cups within
// their group, profiles that come later filling rows without touching their rank and donation,
// and the application to join.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/NetProtocol.h"
#include "tests/ui/guild/GuildlessTestSupport.h"

using namespace game;

namespace {

// The window takes a guild id when it opens and draws the guild's details only if the store holds
// that same guild. The tests fill the store in two ways: by a search the bundled server answers,
// or by pushing a hand-built details message for a chosen set of members. Each then waits until
// the store holds the guild and runs a little longer so the window can draw. Rows are read by
// position, so the checks also cover the sorting.
constexpr const char* kInfo = "WT_TongInfo";

std::string I(const std::string& child) {
    return std::string(kInfo) + "." + child;
}

class UITongInfoTest : public zvtest::GuildlessTest {
protected:
    // The id travels as the window's show parameter. A failed assertion leaves only this helper,
    // not the test that called it.
    void OpenFor(uint32_t tongID) {
        ASSERT_NE(m_Harness.Open(UI_WND::WT_TongInfo, static_cast<int32_t>(tongID)), nullptr);
        m_Harness.Advance(0.3f);
    }
    std::string Text(const std::string& child) { return m_Harness.Driver().Text(I(child)); }
    std::string RowText(int row, const std::string& child) {
        return m_Harness.Driver().Text(RowPath(I("memberList"), row) + "." + child);
    }
    // Writes the low byte first, so 1000 becomes e8 03 00 00.
    static void Put32(Bytes& bytes, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    }
    // The server's details of a guild: level 1, its members as (id, cups, donation, group) in
    // the order given.
    static Bytes Details(uint32_t tongID, const std::vector<std::array<uint32_t, 4>>& members) {
        Bytes body;
        Put32(body, tongID);
        Put32(body, 1000);
        Put32(body, 0);
        // Level, member count and a zero byte follow the three 32-bit values. The count is cut to
        // one byte, so a list must stay below 256 members.
        body.insert(body.end(), {1, static_cast<uint8_t>(members.size()), 0});
        // The announcement has a fixed length on the wire and must be padded in full, or the
        // members after it would be read from the wrong place.
        body.resize(body.size() + TongData::TONG_ANNOUNCEMENT_LEN, 0);
        for (const auto& [id, cup, donate, group] : members) {
            Put32(body, id);
            Put32(body, cup);
            // The donation takes two bytes, low one first, and the group one, so with id and cups
            // each member is 11 bytes long.
            body.insert(body.end(),
                        {static_cast<uint8_t>(donate), static_cast<uint8_t>(donate >> 8),
                         static_cast<uint8_t>(group)});
        }
        // The size in the header counts the four header bytes as well as the body.
        const auto size = static_cast<uint16_t>(body.size() + 4);
        Bytes payload{static_cast<uint8_t>(s2c_respond_fetch_tong_info), 0,
                      static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8)};
        payload.insert(payload.end(), body.begin(), body.end());
        return payload;
    }
};

TEST_F(UITongInfoTest, ShowsOnlyTheIdUntilTheDetailsComeThenAtOnceOnAReopen) {
    // The store may hold a guild already, and one with this id would be drawn at once.
    Tong().m_FetchTong.Reset();
    OpenFor(8);
    EXPECT_EQ(Text("idValue"), "8");
    EXPECT_EQ(Text("peopleValue"), "");
    EXPECT_EQ(Text("noticeLabel"), "");
    EXPECT_EQ(m_Harness.Driver().NumItems(I("memberList")), 0);

    // The test sends the search itself; the window draws once the answer is in the store.
    Tong().RequestSearchTong(8);
    ASSERT_TRUE(m_Harness.RunUntil([this] { return Tong().m_FetchTong.tongID == 8; }));
    m_Harness.Advance(0.1f);
    EXPECT_EQ(Text("peopleValue"), "3/30");
    EXPECT_EQ(Text("totalValue"), "5000");
    EXPECT_EQ(Text("lvlValue"), "2");
    EXPECT_EQ(Text("noticeLabel"), "Guild eight welcomes you");
    EXPECT_EQ(m_Harness.Driver().NumItems(I("memberList")), 3);

    m_Harness.Hide(UI_WND::WT_TongInfo);
    m_Harness.Advance(0.4f);
    OpenFor(8);
    EXPECT_EQ(Text("peopleValue"), "3/30") << "the guild held draws as the window shows";
    Tong().RequestSearchTong(8);
    // Flushing first lets a second request, had there been one, reach the server before the
    // requests are counted.
    ASSERT_TRUE(m_Harness.Flush());
    EXPECT_EQ(Bodies(c2s_fetch_tong_info_request).size(), 1u)
        << "the held guild is not asked again";
}

TEST_F(UITongInfoTest, TheDetailsOfAnotherGuildLeaveTheWindowCleared) {
    OpenFor(5);
    Tong().RequestSearchTong(8);
    ASSERT_TRUE(m_Harness.RunUntil([this] { return Tong().m_FetchTong.tongID == 8; }));
    m_Harness.Advance(0.1f);
    EXPECT_EQ(Text("idValue"), "5");
    EXPECT_EQ(Text("peopleValue"), "");
    EXPECT_EQ(m_Harness.Driver().NumItems(I("memberList")), 0);
}

TEST_F(UITongInfoTest, MembersComeMasterFirstThenEldersThenMembersByCups) {
    OpenFor(12);
    // Group 4 is the master, 3 an elder and 0 a plain member. The master has the fewest cups, 100,
    // so sorting by cups alone would put him last. The donations 1 to 5 differ, so each one
    // identifies its member in the rows.
    Push(Details(
        12, {{31, 300, 1, 0}, {32, 900, 2, 3}, {33, 100, 3, 4}, {34, 700, 4, 0}, {35, 950, 5, 3}}));
    ASSERT_TRUE(m_Harness.RunUntil([this] { return Tong().m_FetchTong.tongID == 12; }));
    m_Harness.Advance(0.1f);
    ASSERT_EQ(m_Harness.Driver().NumItems(I("memberList")), 5);
    // Each pair is a donation and a leader page. The elders with 950 and 900 cups give 5 and 2,
    // then the members with 700 and 300 give 4 and 1.
    const std::vector<std::pair<std::string, int>> expected = {
        {"3", 0}, {"5", 1}, {"2", 1}, {"4", 2}, {"1", 2}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(RowText(i, "rankValue"), std::to_string(i + 1));
        EXPECT_EQ(RowText(i, "DonateValue"), expected[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(m_Harness.Driver().Page(RowPath(I("memberList"), i), "leader"),
                  expected[static_cast<std::size_t>(i)].second);
    }
}

TEST_F(UITongInfoTest, AProfileArrivingLaterKeepsRankAndDonation) {
    Tong().m_FetchTong.Reset();
    OpenFor(8);
    Tong().RequestSearchTong(8);
    ASSERT_TRUE(m_Harness.RunUntil([this] { return Tong().m_FetchTong.tongID == 8; }));
    // A single frame is enough to draw the rows from the details, but leaves the names still to
    // come.
    m_Harness.Frames(1);
    EXPECT_EQ(RowText(0, "playerName"), "") << "the profile is on its way";
    EXPECT_EQ(RowText(0, "DonateValue"), "50");

    // Each attempt runs a little time before reading, so that an arrived profile can also be drawn
    // into its row.
    ASSERT_TRUE(m_Harness.RunUntil([&] {
        m_Harness.Advance(0.05f);
        return RowText(0, "playerName") == "Octavia";
    }));
    EXPECT_EQ(RowText(0, "scordVlaue"), "900");
    EXPECT_EQ(RowText(0, "playerState"), UIText("online"));
    EXPECT_EQ(RowText(1, "playerName"), "Elder Oak");
    // Rank and donation come from the guild's details and not from the profile, so filling in the
    // name must leave them as they were.
    EXPECT_EQ(RowText(0, "rankValue"), "1");
    EXPECT_EQ(RowText(0, "DonateValue"), "50");
    EXPECT_EQ(RowText(1, "DonateValue"), "30");
    EXPECT_EQ(m_Harness.Driver().Page(RowPath(I("memberList"), 1), "leader"), 1);
    EXPECT_EQ(Text("name"), "Guild Eight");
}

TEST_F(UITongInfoTest, ApplyingTurnsTheStateAndASecondApplicationIsRefused) {
    Tong().RequestSearchTong(8);
    ASSERT_TRUE(m_Harness.RunUntil([this] { return Tong().m_FetchTong.tongID == 8; }));
    OpenFor(8);
    EXPECT_EQ(m_Harness.Driver().Page(kInfo, "apply"), 0);
    Tap(I("applyBtn"));
    // The page turns after the store has recorded the application, so the test waits for that
    // before it reads the window.
    ASSERT_TRUE(m_Harness.RunUntil([this] { return Tong().IsPlayerApplyJoinTong(8); }));
    m_Harness.Advance(0.1f);
    EXPECT_EQ(m_Harness.Driver().Page(kInfo, "apply"), 1);
    Tap(I("applyBtn"));
    EXPECT_TRUE(Noticed(ErrorText(61)));
    // The count of one shows that the second tap ended at the notice and sent nothing.
    EXPECT_EQ(Bodies(c2s_apply_join_tong_request).size(), 1u);

    // The guild joined is 7 while the window shows 8, so it closes on entering a guild other than
    // the one displayed.
    PushJoined(7);
    m_Harness.Advance(0.4f);
    EXPECT_FALSE(Shown(UI_WND::WT_TongInfo)) << "entering a guild closes the window";
}

}  // namespace
