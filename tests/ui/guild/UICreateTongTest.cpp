// The guild creation and the announcement windows against the bundled game server: the name's
// length in UTF-16 units, the gold price, the content check, the bytes on the wire and the window
// staying open until the server puts the player into the new guild; the announcement's length in
// units and bytes, the right to change it and its content check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/NetProtocol.h"
#include "platform/sdk/ChatService.h"
#include "tests/support/CaseName.h"
#include "tests/ui/guild/GuildlessTestSupport.h"
#include "ui/core/UICommonFun.h"
#include "ui/guild/UICreateTong.h"
#include "world/Player.h"

using namespace game;

namespace {

// Drives the two windows through a test harness: each test sets the gold or the guild group, opens
// a window, types and taps, then compares the notice shown with the request bodies the server
// received. The creation tests mostly replace the server's rule for the creation request, so that
// sending a name does not by itself put the player into a guild. The announcement fixture derives
// from the creation fixture and so shares its teardown, which removes any content check a test
// installed. Expected bodies are built byte by byte, which pins the layout as well as the decision
// to send.
constexpr const char* kFlagged = "使用非法字符";

// Appends whole strings, so a multi-byte UTF-8 character stays intact: the three-byte character
// repeated 7 times gives 21 bytes but 7 UTF-16 units. A count of zero or less gives an empty
// string.
std::string Repeat(const std::string& unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += unit;
    }
    return text;
}

class UICreateTongTest : public zvtest::GuildlessTest {
protected:
    // The content check sits in a process-wide singleton. Left in place, the check of a
    // flagged-text test would go on refusing text in the tests that run after it.
    void TearDown() override {
        platform::sdk::ChatService::Instance().SetContentCheck(nullptr);
        GuildlessTest::TearDown();
    }
    // Gold is set before the window opens, so the first drawing already shows it. A failed
    // assertion here ends only this helper, and the test body goes on.
    void OpenCreation(int32_t gold) {
        m_Harness.SetGold(gold);
        ASSERT_NE(m_Harness.Open(UI_WND::WT_CreateTong), nullptr);
        m_Harness.Advance(0.3f);
    }
    void Create(const std::string& name) {
        TypeAndTap("WT_CreateTong.input", name, "WT_CreateTong.sureBtn");
    }
    // Returns the bodies of all creation requests so far, so comparing the whole vector checks the
    // number of requests together with their content.
    std::vector<Bytes> Creations() { return Bodies(c2s_apply_create_tong_request); }
};

struct NameCase {
    const char* name;
    std::string text;
    // The error shown, or 0 when the name goes out.
    int32_t error;
};

class UICreateTongNameTest : public UICreateTongTest,
                             public ::testing::WithParamInterface<NameCase> {};

// The gold equals the price exactly, so a refusal in these cases can only come from the name.
TEST_P(UICreateTongNameTest, IsCountedInUtf16Units) {
    const NameCase& c = GetParam();
    OpenCreation(UICreateTong::GetCostGold());
    m_Harness.Server().SetRule({c2s_apply_create_tong_request, {}, {{}}});
    Create(c.text);
    if (c.error != 0) {
        EXPECT_TRUE(Noticed(ErrorText(c.error)));
        EXPECT_TRUE(Creations().empty());
        return;
    }
    // The name travels as UTF-8 padded with zeros to 32 bytes: "abc" becomes 61 62 63 and 29
    // zeros. The longest accepted name here has 21 bytes, so the resize pads and does not cut.
    Bytes body(c.text.begin(), c.text.end());
    body.resize(32, 0);
    EXPECT_EQ(Creations(), std::vector<Bytes>{body});
}

// The cases put the accepted range at 3 to 7 units, with error 57 below and 58 above. Four astral
// characters make 8 units and are refused, while one plus a letter makes 3 and passes. That
// literal is split before the "a" because a hex escape swallows every hex digit that follows it.
// Blanks count like other characters.
INSTANTIATE_TEST_SUITE_P(
    Names, UICreateTongNameTest,
    ::testing::Values(NameCase{"two units", "ab", 57}, NameCase{"empty", "", 57},
                      NameCase{"three units", "abc", 0}, NameCase{"seven units", "abcdefg", 0},
                      NameCase{"eight units", "abcdefgh", 58},
                      // Characters above U+FFFF count two units each.
                      NameCase{"four astral characters", Repeat("\xF0\x9F\x98\x80", 4), 58},
                      NameCase{"one astral character and one unit",
                               "\xF0\x9F\x98\x80"
                               "a",
                               0},
                      NameCase{"three blanks", "   ", 0},
                      // 21 bytes, far inside the 32-byte field.
                      NameCase{"seven CJK units", Repeat("\xE5\x85\xAC", 7), 0}),
    zvtest::CaseName{});

TEST_F(UICreateTongTest, GoldEqualToThePriceIsEnoughAndOneLessIsNot) {
    const int32_t price = UICreateTong::GetCostGold();
    // A price of zero would make the gold below it negative and the refusal meaningless.
    ASSERT_GT(price, 0);
    OpenCreation(price - 1);
    EXPECT_EQ(m_Harness.Driver().Text("WT_CreateTong.costValue"), std::to_string(price));
    EXPECT_EQ(m_Harness.Driver().Text("WT_CreateTong.currentValue"), std::to_string(price - 1));
    m_Harness.Server().SetRule({c2s_apply_create_tong_request, {}, {{}}});
    Create("Founder");
    EXPECT_TRUE(Noticed(ErrorText(UICommonFun::kGoldError)));
    EXPECT_TRUE(Creations().empty());

    // The window stays open and the name stays typed, so raising the gold and tapping again is
    // enough. The single request counted afterwards also shows that the refused attempt sent
    // nothing later.
    m_Harness.SetGold(price);
    Tap("WT_CreateTong.sureBtn");
    ASSERT_TRUE(m_Harness.Flush());
    EXPECT_EQ(Creations().size(), 1u);
}

// The gold suffices and "Founder" has exactly 7 units, the longest length allowed, which leaves
// the content check as the only reason to refuse. A result of 1 from the check flags the text.
TEST_F(UICreateTongTest, AFlaggedNameIsNotSent) {
    platform::sdk::ChatService::Instance().SetContentCheck([](const std::string&) { return 1; });
    OpenCreation(UICreateTong::GetCostGold());
    Create("Founder");
    EXPECT_TRUE(Noticed(kFlagged));
    EXPECT_TRUE(Creations().empty());
    EXPECT_TRUE(Shown(UI_WND::WT_CreateTong));
}

TEST_F(UICreateTongTest, TheWindowWaitsForTheServersAnswer) {
    OpenCreation(UICreateTong::GetCostGold());
    // With this rule the request is received but the player enters no guild, so the window has no
    // reason to close.
    m_Harness.Server().SetRule({c2s_apply_create_tong_request, {}, {{}}});
    Create("Founder");
    m_Harness.Advance(0.5f);
    EXPECT_EQ(Creations().size(), 1u);
    EXPECT_TRUE(Shown(UI_WND::WT_CreateTong)) << "a refused creation leaves the player here";

    // This second server object serves only as a source of rules. Its creation rule is copied into
    // the running server to undo the override above, and the same typed name is then sent again.
    testpeer::BundledGameServer bundled;
    ASSERT_TRUE(bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
    for (const auto& rule : bundled.m_Rules) {
        if (rule.m_Request == c2s_apply_create_tong_request) {
            m_Harness.Server().SetRule(rule);
        }
    }
    Tap("WT_CreateTong.sureBtn");
    // The guild id in the store is the sign of success. The window is checked only after it has
    // changed, plus a short time to close.
    ASSERT_TRUE(m_Harness.RunUntil([this] { return Tong().m_TongID == 9; }));
    m_Harness.Advance(0.4f);
    EXPECT_FALSE(Shown(UI_WND::WT_CreateTong));
}

class UIModifyTongNoticeTest : public UICreateTongTest {
protected:
    // The player in guild 7 with the group given (3 and up may manage).
    void OpenNotice(int32_t group) {
        // The guild id is written both to the player and to the guild store, and both before the
        // window opens, so that the two agree when it is first drawn.
        Player* player = m_Harness.GetWorld().GetClientPlayer();
        player->m_TongID = 7;
        player->m_TongGroupIndex = group;
        Tong().m_TongID = 7;
        ASSERT_NE(m_Harness.Open(UI_WND::WT_ModifyTongNotice), nullptr);
        m_Harness.Advance(0.3f);
    }
    void Write(const std::string& text) {
        TypeAndTap("WT_ModifyTongNotice.input", text, "WT_ModifyTongNotice.okBtn");
    }
    std::vector<Bytes> Modifications() { return Bodies(c2s_modify_tong_info_request); }
};

struct NoticeCase {
    const char* name;
    std::string text;
    bool sent;
};

class UIModifyTongNoticeLengthTest : public UIModifyTongNoticeTest,
                                     public ::testing::WithParamInterface<NoticeCase> {};

// Group 3 is the lowest that may manage, so the right to edit cannot be what refuses a text here.
TEST_P(UIModifyTongNoticeLengthTest, FitsItsUnitsAndItsBytes) {
    const NoticeCase& c = GetParam();
    OpenNotice(3);
    Write(c.text);
    if (!c.sent) {
        EXPECT_TRUE(Noticed(ErrorText(76)));
        EXPECT_TRUE(Modifications().empty());
        EXPECT_TRUE(Shown(UI_WND::WT_ModifyTongNotice));
        return;
    }
    // The kind, the length with the terminator, the text and the terminator.
    const uint16_t length = static_cast<uint16_t>(c.text.size() + 1);
    // The length goes out low byte first and counts the terminator: 127 letters give 128, sent as
    // 0x80 0x00 after the kind byte 1.
    Bytes body{1, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
    body.insert(body.end(), c.text.begin(), c.text.end());
    body.push_back(0);
    EXPECT_EQ(Modifications(), std::vector<Bytes>{body});
    m_Harness.Advance(0.4f);
    EXPECT_FALSE(Shown(UI_WND::WT_ModifyTongNotice));
}

// Two limits apply together: at most 127 units, and at most 127 bytes so that the terminator still
// fits into 128. 42 characters of three bytes take 126 bytes and pass; 43 take 129 and fail
// although they are far below the unit limit. An empty text is refused with the same error.
INSTANTIATE_TEST_SUITE_P(
    Texts, UIModifyTongNoticeLengthTest,
    ::testing::Values(NoticeCase{"127 ASCII units", std::string(127, 'a'), true},
                      NoticeCase{"128 ASCII units", std::string(128, 'a'), false},
                      NoticeCase{"empty", "", false},
                      // 381 bytes: would be cut inside a character by the 128-byte field.
                      NoticeCase{"127 CJK units", Repeat("\xE5\x85\xAC", 127), false},
                      NoticeCase{"42 CJK units in 126 bytes", Repeat("\xE5\x85\xAC", 42), true},
                      NoticeCase{"43 CJK units in 129 bytes", Repeat("\xE5\x85\xAC", 43), false}),
    zvtest::CaseName{});

// Besides the refusal, the typed text must survive, so the player does not lose what was written.
TEST_F(UIModifyTongNoticeTest, AMemberWithoutRightsIsRefusedAndTheWindowStays) {
    OpenNotice(0);
    Write("Train hard");
    EXPECT_TRUE(Noticed(ErrorText(77)));
    EXPECT_TRUE(Modifications().empty());
    EXPECT_TRUE(Shown(UI_WND::WT_ModifyTongNotice));
    EXPECT_EQ(m_Harness.Driver().Text("WT_ModifyTongNotice.input"), "Train hard");
}

TEST_F(UIModifyTongNoticeTest, AFlaggedAnnouncementIsNotSent) {
    platform::sdk::ChatService::Instance().SetContentCheck([](const std::string&) { return 1; });
    OpenNotice(4);
    Write("Train hard");
    EXPECT_TRUE(Noticed(kFlagged));
    EXPECT_TRUE(Modifications().empty());
    EXPECT_TRUE(Shown(UI_WND::WT_ModifyTongNotice));
}

// Waits for the store rather than the window, because the new announcement has to come back from
// the server before it counts as changed.
TEST_F(UIModifyTongNoticeTest, TheServersAnswerChangesTheStoresAnnouncement) {
    OpenNotice(4);
    Write("Train hard, win together");
    ASSERT_TRUE(
        m_Harness.RunUntil([this] { return Tong().m_Announcement == "Train hard, win together"; }));
}

}  // namespace
