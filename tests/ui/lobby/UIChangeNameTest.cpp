// The rename window on the bundled data (rename costs 0, 100 and 200 gold): the player name's
// length in UTF-16 units and its wire field, the cost by the renames made, the content check,
// and the deck name's length; what is sent and whether the window stays.
#include "ui/lobby/UIChangeName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CardData.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/sdk/ChatService.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIBind.h"
#include "world/Player.h"
#include "world/World.h"

using namespace game;

namespace {

using Bytes = std::vector<uint8_t>;

// The notice for a refused player name. It says that at least 3 characters are needed, yet the
// cases below expect the same text for a name too long for the wire field.
constexpr const char* kShort = "名字至少需要3个字";
constexpr const char* kDeckName = "卡组名称需要1到2个字";

// Runs the rename window against a logged-in client. Most tests go through Open and Enter and then
// look at three things: the bodies sent, the notices and whether the window is still shown.
class ChangeNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        ASSERT_TRUE(m_Harness.AwaitHandshakeSyncs());
    }
    void TearDown() override {
        // The content check is installed on a shared service object, so it is removed here;
        // otherwise a later test could have its name refused by it.
        platform::sdk::ChatService::Instance().SetContentCheck(nullptr);
        // Any entry in the bind log fails the test, whatever the test itself looked at.
        EXPECT_TRUE(BindLog::Entries().empty());
    }

    Player& Self() { return *m_Harness.GetWorld().GetClientPlayer(); }
    // The type chooses between player name and deck name, and the group is the deck's number
    // counted from 1. Half a second passes before the window is handed back.
    UIChangeName* Open(int32_t type, int32_t group = 0) {
        m_Harness.Open(UI_WND::WT_ChangeName, type, group);
        m_Harness.Advance(0.5f);
        return m_Harness.Window<UIChangeName>(UI_WND::WT_ChangeName);
    }
    // Types the text and taps the OK button, leaving the outcome to the caller. If typing fails,
    // the assertion returns before the tap.
    void Enter(const std::string& text) {
        ASSERT_TRUE(m_Harness.Driver().Type("WT_ChangeName.rename", text))
            << m_Harness.Driver().LastFailure();
        ASSERT_TRUE(m_Harness.Driver().Tap("WT_ChangeName.OkBtn"))
            << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.5f);
    }
    bool Shown() const { return m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_ChangeName); }
    // Lays the text's bytes into a field of fixed size filled up with zeros: "abc" in 32 gives 3
    // bytes and 29 zeros. Longer text would be cut by the resize, so accepted names are expected
    // to fit.
    static Bytes Field(const std::string& text, std::size_t size) {
        Bytes field(text.begin(), text.end());
        field.resize(size, 0);
        return field;
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

TEST_F(ChangeNameTest, ShowsTheNextRenamesCostOrHidesItForADeck) {
    // Page 0 of the controller shows the cost and page 1 hides it for a deck. A null cost skips
    // the check of the text, which has no meaning on page 1.
    struct Case {
        int32_t type;
        int32_t renames;
        int page;
        const char* cost;
    };
    // The last value repeats past the end of the list.
    for (const Case& c : {Case{1, 0, 0, "0"}, Case{1, 1, 0, "100"}, Case{1, 2, 0, "200"},
                          Case{1, 7, 0, "200"}, Case{2, 1, 1, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.renames));
        // The renames already made select the next cost from 0, 100, 200: one rename gives 100,
        // two give 200, and seven run past the end and stay at 200.
        Self().m_ChangeNickName = c.renames;
        UIChangeName* window = Open(c.type, 1);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->_costCtrl->selectedIndex(), c.page);
        if (c.cost != nullptr) {
            EXPECT_EQ(window->_goldValue->text(), c.cost);
        }
        EXPECT_EQ(window->_input->text(), "") << "every opening starts empty";
        // Text left in the field before hiding makes the next round's check for an empty field
        // meaningful.
        window->_input->SetText("left over");
        m_Harness.Hide(UI_WND::WT_ChangeName);
        m_Harness.Advance(0.5f);
    }
}

// The typed text, the renames already made and the gold owned, then whether a request goes out and
// which notice appears; a null notice means none.
struct NickCase {
    const char* name;
    std::string text;
    int32_t renames;
    int32_t gold;
    bool sent;
    const char* notice;
};

class ChangeNickNameTest : public ChangeNameTest, public ::testing::WithParamInterface<NickCase> {};

// A name must pass the length check and the cost check before it is sent. On a refusal nothing
// goes out, one notice appears and the window stays for another try.
TEST_P(ChangeNickNameTest, SendsANameOfThreeUnitsTheWireFieldHoldsAndThePlayerCanPayFor) {
    const NickCase& c = GetParam();
    Self().m_ChangeNickName = c.renames;
    m_Harness.SetGold(c.gold);
    Open(UIChangeName::kTypeNickName);

    Enter(c.text);

    // Compares the whole list of requests, so a second one or a field not filled with zeros up to
    // 32 bytes would fail as well.
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_modify_nick_name),
              c.sent ? std::vector<Bytes>{Field(c.text, 32)} : std::vector<Bytes>{});
    EXPECT_EQ(Shown(), !c.sent) << "the window goes once the name is sent";
    EXPECT_EQ(m_Harness.Notices(), c.notice != nullptr ? std::vector<std::string>{c.notice}
                                                       : std::vector<std::string>{});
}

// A name of 31 bytes leaves one zero at the end of the 32-byte field, and 32 bytes leave none and
// are refused. The emoji alone is 4 bytes but 2 units; with a letter it reaches 3. That literal is
// split in two because the letter a would otherwise be read as part of the hex escape. For the
// cost, 99 gold misses the 100 of a second rename by one, and 199 misses 200.
INSTANTIATE_TEST_SUITE_P(
    Names, ChangeNickNameTest,
    ::testing::Values(NickCase{"TwoUnits", "ab", 0, 0, false, kShort},
                      NickCase{"ThreeUnitsFirstRenameFree", "abc", 0, 0, true, nullptr},
                      NickCase{"ThreeChineseCharacters", "三个字", 1, 150, true, nullptr},
                      // A character above U+FFFF counts two units.
                      NickCase{"AnEmojiIsTwoUnits", "\xF0\x9F\x98\x80", 0, 0, false, kShort},
                      NickCase{"AnEmojiAndALetter",
                               "\xF0\x9F\x98\x80"
                               "a",
                               0, 0, true, nullptr},
                      NickCase{"ThirtyOneBytes", std::string(31, 'n'), 0, 0, true, nullptr},
                      NickCase{"ThirtyTwoBytes", std::string(32, 'n'), 0, 0, false, kShort},
                      // The gold check's own shortage notice.
                      NickCase{"CostNotAffordable", "abcd", 1, 99, false, "钻石不足"},
                      NickCase{"CostPastTheListIsTheLast", "abcd", 9, 199, false, "钻石不足"},
                      NickCase{"CostPastTheListPaid", "abcd", 9, 200, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangeNameTest, ARefusedNameIsToldAndNotSent) {
    // A nonzero answer refuses the text. The name used is 7 units long and the first rename is
    // free, so the content check is the one thing that can stop it.
    platform::sdk::ChatService::Instance().SetContentCheck(
        [](const std::string& text) { return text == "badword" ? 1 : 0; });
    Self().m_ChangeNickName = 0;
    Open(UIChangeName::kTypeNickName);
    Enter("badword");
    EXPECT_TRUE(m_Harness.SentBodies(c2s_request_modify_nick_name).empty());
    EXPECT_EQ(m_Harness.Notices(), std::vector<std::string>{UIChangeName::kIllegalText});
    // Unlike a refusal for length or cost, this one does not leave the window open.
    EXPECT_FALSE(Shown()) << "the window has gone before the check answers";
}

TEST_F(ChangeNameTest, DeckNamesOfOneOrTwoUnitsAreSentAndSetAtOnce) {
    struct Case {
        std::string text;
        bool sent;
    };
    // Grows over the loop, because the recorded requests of earlier cases are still in the list
    // that is compared.
    std::vector<Bytes> expected;
    for (const Case& c : {Case{"A", true}, Case{"中文", true}, Case{"\xF0\x9F\x98\x80", true},
                          Case{"abc", false}, Case{"三个字", false}, Case{"", false}}) {
        SCOPED_TRACE(c.text);
        // Deck 3 is stored at index 2. The name is put back each round, so a refused case must
        // show it untouched.
        m_Harness.Data().m_Card.m_BattleCardGroups[2].m_Name = "old";
        Open(UIChangeName::kTypeCardGroupName, 3);
        Enter(c.text);
        if (c.sent) {
            // The body is 10 bytes: the deck number and then 9 bytes of name. The field is made 10
            // long, 3 is put in front and the last zero dropped, so "A" becomes 3, 65 and eight
            // zeros.
            expected.push_back(Field(c.text, 10));
            expected.back().insert(expected.back().begin(), 3);
            expected.back().pop_back();
        }
        EXPECT_EQ(m_Harness.SentBodies(c2s_change_battle_card_name_request), expected);
        // The local name changes as soon as the request is sent, with no wait for the server's
        // answer.
        EXPECT_EQ(m_Harness.Data().m_Card.m_BattleCardGroups[2].m_Name, c.sent ? c.text : "old");
        EXPECT_EQ(Shown(), !c.sent);
        EXPECT_EQ(m_Harness.Notices(),
                  c.sent ? std::vector<std::string>{} : std::vector<std::string>{kDeckName});
        m_Harness.Hide(UI_WND::WT_ChangeName);
        // Time for a notice on screen to go, since the next case expects at most its own.
        m_Harness.Advance(3.0f);
    }
}

// The typed name would pass the length check, so the button alone is the reason that nothing is
// sent.
TEST_F(ChangeNameTest, TheCancelAndCloseButtonsLeaveWithoutSending) {
    for (const char* button : {"WT_ChangeName.cancellBtn", "WT_ChangeName.bg.closeBtn"}) {
        SCOPED_TRACE(button);
        Open(UIChangeName::kTypeNickName);
        ASSERT_TRUE(m_Harness.Driver().Type("WT_ChangeName.rename", "abcdef"));
        ASSERT_TRUE(m_Harness.Driver().Tap(button)) << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.5f);
        EXPECT_FALSE(Shown());
    }
    EXPECT_TRUE(m_Harness.SentBodies(c2s_request_modify_nick_name).empty());
}

}  // namespace
