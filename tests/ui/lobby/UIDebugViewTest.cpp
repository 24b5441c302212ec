// The debug overlay over the bundled command table: the console's log and its two targets, the
// command search and parameters, the client commands, the menu switches and the panel drags.
#include "ui/lobby/UIDebugView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "framework/ESfx.h"
#include "net/NetProtocol.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIManager.h"

using namespace game;

namespace {

// Drives the debug overlay through its menu, console and command panels, and checks both the
// window's own lists and the commands that reach the server. SetUp opens the overlay with
// parameter 1, which unfolds the menu that Menu() taps to switch panels. In the command panel a
// test usually goes through Select(), Param() and Run(), in that order, since the parameter rows
// belong to the selected command. Sending is asynchronous, so WaitCommands() comes before
// Commands() wherever a command is expected.
class DebugViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        m_Harness.Open(UI_WND::WT_DebugView, 1);
        m_Harness.Advance(0.3f);
        m_View = m_Harness.Window<UIDebugView>(UI_WND::WT_DebugView);
        ASSERT_NE(m_View, nullptr);
    }

    platform::ui::TestDriver& Driver() { return m_Harness.Driver(); }
    // Items used here are 0 for the console, 1 for the commands, 2 for the NPC cards and 4 for the
    // effect switch. Tapping the item of an open panel closes it again.
    void Menu(int item) {
        ASSERT_TRUE(Driver().TapItem("WT_DebugView.DebugList", item)) << Driver().LastFailure();
        m_Harness.Advance(0.1f);
    }
    // The command texts the server received, without the player id in front.
    std::vector<std::string> Commands() {
        std::vector<std::string> texts;
        for (const auto& request : m_Harness.Sent(c2s_gm_command)) {
            // Skips the four id bytes and drops one closing zero if there is one. The body must be
            // at least four bytes long, or the range would be invalid.
            texts.emplace_back(request.m_Body.begin() + 4,
                               request.m_Body.end() - (request.m_Body.back() == 0 ? 1 : 0));
        }
        return texts;
    }
    // Waits for at least this many; the full comparison with Commands() afterwards also catches a
    // surplus that has arrived.
    bool WaitCommands(std::size_t count) {
        return m_Harness.RunUntil([&] { return m_Harness.Sent(c2s_gm_command).size() >= count; });
    }
    void Search(const std::string& text) {
        ASSERT_TRUE(Driver().Type("WT_DebugView.GMWnd.input", text));
        m_Harness.Advance(0.1f);
    }
    // Selects the listed command of that id.
    void Select(int32_t id) {
        const auto& ids = m_View->_gmSearchBtns;
        const auto it = std::find(ids.begin(), ids.end(), id);
        // An id's position in _gmSearchBtns is also its row in the list on screen, so a command
        // filtered out by the current search cannot be selected.
        ASSERT_NE(it, ids.end()) << id;
        ASSERT_TRUE(
            Driver().TapItem("WT_DebugView.GMWnd.Btnlist", static_cast<int>(it - ids.begin())))
            << Driver().LastFailure();
        m_Harness.Advance(0.1f);
    }
    void Param(int row, const std::string& value) {
        auto* item = dynamic_cast<platform::ui::Component*>(
            Driver().Find("WT_DebugView.GMWnd.paramList", row));
        ASSERT_NE(item, nullptr);
        // Expects the row to hold a text input named "value"; the cast is used without a check.
        dynamic_cast<platform::ui::TextInput*>(item->GetChildByPath("value"))->UserType(value);
    }
    // A text of a list row's child.
    std::string RowText(const std::string& list, int index, const char* child) {
        auto* row = dynamic_cast<platform::ui::Component*>(Driver().Find(list, index));
        auto* text = row != nullptr
                         ? dynamic_cast<platform::ui::TextField*>(row->GetChildByPath(child))
                         : nullptr;
        return text != nullptr ? text->text() : "<none>";
    }
    void Run() {
        ASSERT_TRUE(Driver().Tap("WT_DebugView.GMWnd.okBtn")) << Driver().LastFailure();
        m_Harness.Advance(0.1f);
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
    // Not owned: it points at the harness's window, and stays null until SetUp has opened it.
    UIDebugView* m_View = nullptr;
};

TEST_F(DebugViewTest, TheLogKeepsTheLastHundredLines) {
    for (int i = 1; i <= 101; ++i) {
        m_View->AddDebugMsg("line " + std::to_string(i));
    }
    ASSERT_EQ(m_View->_debugMsgList.size(), 100u);
    EXPECT_EQ(m_View->_debugMsgList.front(), "line 2");
    EXPECT_EQ(m_View->_debugMsgList.back(), "line 101");
    // The list on screen must be trimmed together with the stored lines.
    EXPECT_EQ(m_View->_debugContentList->numItems(), 100);
}

TEST_F(DebugViewTest, TheConsoleSendsToTheServerOrWrapsForTheCenter) {
    Menu(0);
    ASSERT_TRUE(Driver().Visible("WT_DebugView.DebugWnd"));
    ASSERT_TRUE(Driver().Tap("WT_DebugView.DebugWnd.sendBtn"));
    EXPECT_TRUE(m_View->_debugCMDHistory.empty()) << "an empty input sends nothing";

    ASSERT_TRUE(Driver().Type("WT_DebugView.DebugWnd.input", "who"));
    ASSERT_TRUE(Driver().Tap("WT_DebugView.DebugWnd.sendBtn"));
    // Row 1 switches the target to the center; "who" above went out with the server as the initial
    // target.
    ASSERT_TRUE(Driver().TapItem("WT_DebugView.DebugWnd.chooselist", 1));
    ASSERT_TRUE(Driver().Type("WT_DebugView.DebugWnd.input", "abc"));
    ASSERT_TRUE(Driver().Tap("WT_DebugView.DebugWnd.sendBtn"));
    ASSERT_TRUE(WaitCommands(2));

    // For the center the typed text is wrapped in a call that first sets the player id, so "abc"
    // arrives as the part after the semicolon.
    const std::string wrapped =
        "Logic_ExecuteGCCMD('dwPlayerID = " + std::to_string(zvtest::WindowHarness::kRole) +
        ";abc')";
    EXPECT_EQ(Commands(), (std::vector<std::string>{"who", wrapped}));
    // The log and the history keep what was typed, not the wrapped form.
    EXPECT_EQ(m_View->_debugMsgList, (std::vector<std::string>{"[Color=#00FF00][Server]:who",
                                                               "[Color=#0066FF][Center]:abc"}));
    EXPECT_EQ(m_View->_debugCMDHistory, (std::vector<std::string>{"who", "abc"}));
    // Index of the newest of the two entries.
    EXPECT_EQ(m_View->_useHistoryIndex, 1);
    EXPECT_EQ(Driver().Text("WT_DebugView.DebugWnd.input"), "");
    EXPECT_EQ(RowText("WT_DebugView.DebugWnd.commondlist", 1, "title"),
              "[Color=#0066FF][Center]:abc");
}

TEST_F(DebugViewTest, ErrorLinesAreAppendedInRed) {
    m_Harness.Fire(EVENT_TYPE_UI_LogError, 0, 0, 0, 0, 0, "boom");
    // Fatal, because back() on an empty list would be undefined.
    ASSERT_FALSE(m_View->_debugMsgList.empty());
    EXPECT_EQ(m_View->_debugMsgList.back(), "[Color=#FF0000][Error]:boom");
}

TEST_F(DebugViewTest, TheSearchKeepsMatchingCommandsInTableOrder) {
    Menu(1);
    EXPECT_EQ(m_View->_gmSearchBtns, (std::vector<int32_t>{1, 2, 3, 4, 5, 10, 15, 21, 31}));
    EXPECT_EQ(m_View->_gmBtnList->selectedIndex(), 0);
    EXPECT_EQ(m_View->_selectGMID, 0) << "the first row is marked, not chosen";
    Search("card");
    EXPECT_EQ(m_View->_gmSearchBtns, (std::vector<int32_t>{2, 5, 10, 15, 31}));
    // Clearing the text brings back all nine commands, so a search filters the whole table and not
    // the previous result.
    Search("");
    EXPECT_EQ(m_View->_gmSearchBtns.size(), 9u);
}

TEST_F(DebugViewTest, ParametersFillThePlaceholdersWithTheirDefaults) {
    Menu(1);
    Select(2);
    EXPECT_EQ(Driver().Text("WT_DebugView.GMWnd.commndtitle"), "加卡牌");
    EXPECT_EQ(m_View->_gmParamList->numItems(), 2);
    // Row 0 keeps its default 1 and row 1 becomes 3, which gives "addcard 1 3".
    Param(1, "3");
    Run();
    // One default for two placeholders: one row, the second placeholder stays.
    Select(5);
    // The number of rows follows the defaults, not the placeholders: the single default fills {0},
    // and {1} goes out literally as "setlevel 1 {1}".
    EXPECT_EQ(m_View->_gmParamList->numItems(), 1);
    Run();
    // No parameters at all.
    Select(4);
    // The row of the command chosen before must be gone. This command is not run, so two commands
    // remain the expected total.
    EXPECT_EQ(m_View->_gmParamList->numItems(), 0);
    EXPECT_EQ(Driver().Text("WT_DebugView.GMWnd.commndtitle"), "显示帧率");
    ASSERT_TRUE(WaitCommands(2));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"addcard 1 3", "setlevel 1 {1}"}));
    EXPECT_EQ(m_View->_debugMsgList.back(), "[Color=#FFFF00][GM]:setlevel 1 {1}");
}

struct ClientCase {
    const char* name;
    int32_t id;
    std::string text;
    std::vector<std::string> sent;
    std::vector<int32_t> drawCards;
};

class ClientCommandTest : public DebugViewTest, public ::testing::WithParamInterface<ClientCase> {};

TEST_P(ClientCommandTest, RunsInTheClient) {
    const ClientCase& c = GetParam();
    // A marker value: a command that is rejected leaves 99 in place, while one that sets an empty
    // list removes it.
    m_Harness.Data().m_Shop.m_GMSetDrawCards = {99};
    // Called directly, without the panel, so malformed texts can be passed as they are.
    m_View->ExcuteClientCMD(c.id, c.text);
    m_Harness.Advance(0.2f);
    if (!c.sent.empty()) {
        ASSERT_TRUE(WaitCommands(c.sent.size()));
    }
    EXPECT_EQ(Commands(), c.sent);
    EXPECT_EQ(m_Harness.Data().m_Shop.m_GMSetDrawCards, c.drawCards);
}

// "1|x|3" keeps the numbers and skips the rest, giving {1, 3}. Empty parentheses clear the list,
// but with no parentheses at all nothing is changed.
INSTANTIATE_TEST_SUITE_P(
    Commands, ClientCommandTest,
    ::testing::Values(
        ClientCase{"DrawOverrideSkipsNonNumbers", 31, "SetDrawCards(1|x|3)", {}, {1, 3}},
        ClientCase{"DrawOverrideEmptied", 31, "SetDrawCards()", {}, {}},
        ClientCase{"NoParenthesesDoNothing", 31, "SetDrawCards 1|2", {}, {99}},
        ClientCase{"LevelNeedsANumericQuality", 15, "SetAllCardQualityLv(x,3)", {}, {99}},
        ClientCase{"LevelNeedsTwoArguments", 15, "SetAllCardQualityLv(1)", {}, {99}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DebugViewTest, SpineSwitchTakesANumber) {
    m_View->ExcuteClientCMD(21, "ChangeSpine(1)");
    EXPECT_TRUE(m_Harness.UI().m_UseSpineModel);
    // Tried while the switch is on, because a bad argument read as 0 would then show as a change.
    m_View->ExcuteClientCMD(21, "ChangeSpine(x)");
    EXPECT_TRUE(m_Harness.UI().m_UseSpineModel) << "unchanged";
    m_View->ExcuteClientCMD(21, "ChangeSpine(0)");
    EXPECT_FALSE(m_Harness.UI().m_UseSpineModel);
}

TEST_F(DebugViewTest, TheEffectSwitchFlipsItsTitle) {
    // The flag is static and outlives a single test, so the starting state is set explicitly.
    ESfx::HideAllSfx = false;
    Menu(4);
    EXPECT_TRUE(ESfx::HideAllSfx);
    // The title names the present state, not what the next tap will do.
    EXPECT_EQ(RowText("WT_DebugView.DebugList", 4, "title"), "HideSfx");
    Menu(4);
    EXPECT_FALSE(ESfx::HideAllSfx);
    EXPECT_EQ(RowText("WT_DebugView.DebugList", 4, "title"), "ShowSfx");
}

TEST_F(DebugViewTest, OpeningOnePanelClosesTheOthers) {
    Menu(0);
    Menu(1);
    EXPECT_FALSE(Driver().Visible("WT_DebugView.DebugWnd"));
    EXPECT_TRUE(Driver().Visible("WT_DebugView.GMWnd"));
    Menu(2);
    EXPECT_FALSE(Driver().Visible("WT_DebugView.GMWnd"));
    EXPECT_TRUE(Driver().Visible("WT_DebugView.EditNpc"));
    EXPECT_EQ(m_View->_npcList->numItems(), static_cast<int>(m_View->_npcShowCardIDs.size()));
    // Without this the comparison above would also hold for an empty list, 0 against 0.
    EXPECT_FALSE(m_View->_npcShowCardIDs.empty());
    Menu(2);
    EXPECT_FALSE(Driver().Visible("WT_DebugView.EditNpc"));
}

TEST_F(DebugViewTest, DraggingAPanelsStripMovesThePanel) {
    Menu(1);
    const auto before = Driver().Pos("WT_DebugView.GMWnd");
    ASSERT_TRUE(Driver().Drag("WT_DebugView.GMWnd.drag", 40.0f, 60.0f)) << Driver().LastFailure();
    m_Harness.Advance(0.1f);
    const auto after = Driver().Pos("WT_DebugView.GMWnd");
    // The drag is in screen pixels, the position in layout units of the scaled root.
    const float scale = (after.x - before.x) / 40.0f;
    // Rules out a panel that did not move at all, for which the factor would be 0 and the vertical
    // check would pass too.
    EXPECT_GT(scale, 0.5f);
    EXPECT_NEAR(after.y - before.y, 60.0f * scale, 0.01f);
    EXPECT_FLOAT_EQ(Driver().Pos("WT_DebugView.GMWnd.drag").x, 0.0f) << "the strip stays put";
}

TEST_F(DebugViewTest, OnlyTheFirstShowParameterOpensTheMenu) {
    EXPECT_TRUE(Driver().Visible("WT_DebugView.DebugList"));
    // Hidden first, so that the next opening is a new showing with its own parameter, 0 in place
    // of SetUp's 1.
    m_Harness.Hide(UI_WND::WT_DebugView);
    m_Harness.Advance(0.3f);
    m_Harness.Open(UI_WND::WT_DebugView, 0);
    m_Harness.Advance(0.3f);
    EXPECT_FALSE(Driver().Visible("WT_DebugView.DebugList"));
    // With the menu folded, this button is the way to bring it back.
    ASSERT_TRUE(Driver().Tap("WT_DebugView.openBtn"));
    EXPECT_TRUE(Driver().Visible("WT_DebugView.DebugList"));
}

}  // namespace
