// The friend battle room on the bundled account and the bundled game server (which numbers a
// new room 4711): its views, the join input with its safe number check, the player's own room
// from the create button to the delete on closing, the share of its number in chat and the
// chat layouts it opens.
#include "ui/battle/UIBattleRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/BattleData.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "tests/support/WindowHarness.h"

using namespace game;

namespace {

using Bytes = std::vector<uint8_t>;

class RoomTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a harness
    // that did not start.
    void SetUp() override { ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure(); }

    BattleData& Battle() { return m_Harness.Data().m_Battle; }
    // The 0.2 s give the window time to come up before its pointer is fetched. A number left at 0
    // means none: the join input then stays empty.
    UIBattleRoom* Open(int32_t view, int32_t queue, int32_t number = 0) {
        m_Harness.Open(UI_WND::WT_BattleRoom, view, queue, number);
        m_Harness.Advance(0.2f);
        return m_Harness.Window<UIBattleRoom>(UI_WND::WT_BattleRoom);
    }
    // The button is a path below the window, so nested ones such as "bg.closeBtn" work too. A
    // failed ASSERT leaves only this helper, and the calling test goes on. The 0.1 s afterwards
    // let the click take effect, which also gives a server answer time to arrive.
    void Tap(const std::string& button) {
        ASSERT_TRUE(m_Harness.Driver().Tap("WT_BattleRoom." + button))
            << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.1f);
    }
    int Page(const char* controller) {
        return m_Harness.Driver().Page("WT_BattleRoom", controller);
    }
    // Keeps the bodies of the room operation alone, in the order sent, so other traffic does not
    // disturb the comparisons. The list covers the whole test so far: after a create and a delete
    // it holds both.
    std::vector<Bytes> RoomRequests() const {
        std::vector<Bytes> bodies;
        for (const auto& request : m_Harness.Sent(c2s_request_operate_battle_room)) {
            bodies.push_back(request.m_Body);
        }
        return bodies;
    }
    // The count is a total since the start of the test, not a number of further requests. More
    // than count also ends the wait, so the tests compare the list itself afterwards.
    bool WaitRoomRequests(std::size_t count) {
        return m_Harness.RunUntil([&] { return RoomRequests().size() >= count; });
    }
    // Gives an empty string when no notice has appeared, since back() on an empty vector is
    // undefined.
    std::string LastNotice() const {
        const std::vector<std::string> notices = m_Harness.Notices();
        return notices.empty() ? std::string() : notices.back();
    }

    // Mutable so that the const helpers RoomRequests and LastNotice can call into the harness.
    mutable zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

// The expected body is four bytes: the operation (1 create, 2 delete, 3 join), the queue type,
// then the room number in 16 bits, low byte first. Room 1111 is 0x0457 and so ends in 0x57, 0x04.
struct NumberCase {
    const char* name;
    std::string typed;
    // Empty: error 75 and nothing sent.
    Bytes join;
};

class RoomNumberTest : public RoomTest, public ::testing::WithParamInterface<NumberCase> {};

// Goes the player's way: the entry view, its join button, the input and the confirm button. The
// empty expected body doubles as the switch to the refusal branch.
TEST_P(RoomNumberTest, OnlyAWholeNumberAbove1110ThatFitsSixteenBitsJoins) {
    const NumberCase& c = GetParam();
    Open(UIBattleRoom::kViewEntry, BattleData::smqt1v1Battle);
    Tap("firstJoinBtn");
    EXPECT_EQ(Page("state"), 2);
    ASSERT_TRUE(m_Harness.Driver().Type("WT_BattleRoom.joinRoom", c.typed));

    Tap("joinBtn");

    if (c.join.empty()) {
        EXPECT_EQ(LastNotice(), "房间号不存在");
        // Leaves time for a request that is sent late; without it the empty list would prove
        // little.
        m_Harness.Advance(0.3f);
        EXPECT_TRUE(RoomRequests().empty());
    } else {
        ASSERT_TRUE(WaitRoomRequests(1));
        // Compares the whole list, so a second join would fail as well as a wrong one.
        EXPECT_EQ(RoomRequests(), (std::vector<Bytes>{c.join}));
        EXPECT_TRUE(m_Harness.Notices().empty());
    }
}

// 1110 and 1111 sit on either side of the lower limit, and 65535 is the largest value of 16 bits.
// 4294968407 is 2^32 + 1111: cut to 32 bits it would pass as room 1111, so the check has to notice
// the overflow itself.
INSTANTIATE_TEST_SUITE_P(Numbers, RoomNumberTest,
                         ::testing::Values(NumberCase{"Highest free number", "1110", {}},
                                           NumberCase{"Not a number", "abc", {}},
                                           NumberCase{"Empty", "", {}},
                                           NumberCase{"Trailing text", "1111x", {}},
                                           NumberCase{"Negative", "-1111", {}},
                                           // 70000 sent in 16 bits would join room 4464.
                                           NumberCase{"Above sixteen bits", "70000", {}},
                                           NumberCase{"Beyond thirty-two bits", "4294968407", {}},
                                           NumberCase{"Lowest room", "1111", {3, 0, 0x57, 0x04}},
                                           NumberCase{"Highest room", "65535", {3, 0, 0xff, 0xff}}),
                         [](const auto& info) {
                             // Googletest accepts only letters, digits and underscores in these
                             // names, so blanks and hyphens are dropped: "Beyond thirty-two bits"
                             // becomes "Beyondthirtytwobits". The results must also stay distinct.
                             std::string name = info.param.name;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

TEST_F(RoomTest, JoiningWhileTheOwnRoomIsOpenIsRefusedByTheStore) {
    UIBattleRoom* window = Open(UIBattleRoom::kViewEntry, BattleData::smqt1v1Battle);
    Tap("firstCreateBtn");
    ASSERT_TRUE(WaitRoomRequests(1));
    // The window shows the created room now, so the handler is called directly instead of tapping
    // the first page's button.
    window->OnJoinBtnClick();
    m_Harness.Advance(0.1f);
    // 1111 is a valid number, so the refusal can only come from the open room and not from the
    // number check.
    ASSERT_TRUE(m_Harness.Driver().Type("WT_BattleRoom.joinRoom", "1111"));

    Tap("joinBtn");

    EXPECT_EQ(LastNotice(), "你已创建了房间,无法加入其他房间");
    m_Harness.Advance(0.3f);
    EXPECT_EQ(RoomRequests(), (std::vector<Bytes>{{1, 0, 0, 0}})) << "the create alone";
}

TEST_F(RoomTest, TheEntryViewShowsTheRankedFirstPageOnlyForTheRankedQueue) {
    // The view and the queue go into Open; the other two are the controller pages expected back.
    // The first two rows differ in the queue alone, which ties firstState to it. The third has
    // queue 0 again but another view and stays on 0, so the view counts as well.
    struct Case {
        int32_t view, queue;
        int state, firstState;
    };
    // firstState -1: the page the layout starts on, 0.
    const Case cases[] = {{1, 0, 1, 1}, {1, 1, 1, 0}, {3, 0, 2, 0}, {4, 9, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.view) + ", " + std::to_string(c.queue));
        UIBattleRoom* window = Open(c.view, c.queue);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Page("state"), c.state);
        EXPECT_EQ(Page("firstState"), c.firstState);
        EXPECT_EQ(window->_queueType, c.queue);
        // Each round ends with the window closed, so that the next Open is a fresh show and not a
        // change to a visible window.
        m_Harness.Hide(UI_WND::WT_BattleRoom);
        m_Harness.Advance(0.3f);
    }
}

// Shows the window twice, first with a number and then without. The second show must not keep the
// 4321 of the first.
TEST_F(RoomTest, AGivenRoomNumberIsWrittenIntoTheJoinInput) {
    Open(UIBattleRoom::kViewJoin, BattleData::smqtCooperate, 4321);
    EXPECT_EQ(m_Harness.Driver().Text("WT_BattleRoom.joinRoom"), "4321");
    m_Harness.Hide(UI_WND::WT_BattleRoom);
    m_Harness.Advance(0.3f);
    Open(UIBattleRoom::kViewJoin, BattleData::smqtCooperate);
    EXPECT_EQ(m_Harness.Driver().Text("WT_BattleRoom.joinRoom"), "") << "emptied on each show";
}

TEST_F(RoomTest, ARoomOfAnEventQueueIsNumberedByTheServerSharedAndClosedWithTheWindow) {
    Open(UIBattleRoom::kViewRepeatEntry, BattleData::smqtActivityLoopBoss2);
    EXPECT_EQ(Page("state"), 3);
    // The create request checked below stays {1, 9, 0, 0} with this index at 2.
    m_Harness.Data().m_Activity.m_LoopCardGroupIndex = 2;

    // Within one frame, before the server's answer can come.
    ASSERT_TRUE(m_Harness.Driver().Tap("WT_BattleRoom.firstCreateBtn"));
    // The driver was called directly because the fixture's Tap runs 0.1 s, in which the answer
    // could come. The page therefore changes on the click, not on the answer.
    EXPECT_EQ(Page("state"), 0);
    EXPECT_EQ(m_Harness.Driver().Text("WT_BattleRoom.createRoom"), "0") << "before the answer";
    // Shared before the number is known: nothing.
    ASSERT_TRUE(m_Harness.Driver().FireClick("WT_BattleRoom.shareBtn"));
    // 0 stands for no shared room.
    EXPECT_EQ(m_Harness.Data().m_Chat.m_ShareRoomNum, 0);

    ASSERT_TRUE(m_Harness.RunUntil(
        [&] { return m_Harness.Driver().Text("WT_BattleRoom.createRoom") == "4711"; }));
    // Queue type 9 with number 0: the client leaves the number open and takes it from the answer.
    EXPECT_EQ(RoomRequests(), (std::vector<Bytes>{{1, 9, 0, 0}}));
    // The invitation's text and channel are followed to the chat service in
    // tests/app/BattleRoomLoopbackTest.cpp.
    Tap("shareBtn");
    EXPECT_EQ(m_Harness.Data().m_Chat.m_ShareRoomNum, 4711);

    // Closing deletes the room and withdraws the invitation.
    Tap("bg.closeBtn");
    ASSERT_TRUE(WaitRoomRequests(2));
    // The delete names the room by its queue type; its number bytes stay 0 although the room is
    // 4711.
    EXPECT_EQ(RoomRequests().back(), (Bytes{2, 9, 0, 0}));
    // -1 is the store's value for no open room; 0 would be a room of the 1v1 queue.
    EXPECT_EQ(Battle().m_CreateRoomType, -1);
    EXPECT_EQ(m_Harness.Data().m_Chat.m_ShareRoomNum, 0) << "the invitation withdrawn";
}

// No frame runs between the click and the hide, so the room has no number yet when the window
// closes. The delete must still follow the create, in that order, or the room would be left on the
// server.
TEST_F(RoomTest, ClosingBeforeTheServerAnsweredStillDeletesThePendingRoom) {
    Open(UIBattleRoom::kViewEntry, BattleData::smqtCooperate);
    ASSERT_TRUE(m_Harness.Driver().FireClick("WT_BattleRoom.firstCreateBtn"));
    m_Harness.Hide(UI_WND::WT_BattleRoom);

    ASSERT_TRUE(WaitRoomRequests(2));
    EXPECT_EQ(RoomRequests(), (std::vector<Bytes>{{1, 1, 0, 0}, {2, 1, 0, 0}}));
    EXPECT_EQ(Battle().m_CreateRoomType, -1);
}

TEST_F(RoomTest, TheRoomAnswerRedrawsTheNumberAndOnlyANotQueuedAnswerCloses) {
    UIBattleRoom* window = Open(UIBattleRoom::kViewEntry, BattleData::smqt1v1Battle);
    // The window and the store are put into the created state by hand, without a request. The
    // event carries no number, so the text has to come from the store.
    window->_showType = UIBattleRoom::kViewCreated;
    Battle().m_CreateRoomType = 0;
    Battle().m_CreateRoomID = 1234;

    m_Harness.Fire(EVENT_TYPE_N_OnResponseOperateBattleRoom);
    EXPECT_EQ(m_Harness.Driver().Text("WT_BattleRoom.createRoom"), "1234");

    // The same event with 1 and then with 0: only the second may close the window. The 0.3 s after
    // each give a close time to finish, so the first check would notice a wrong one.
    m_Harness.Fire(EVENT_TYPE_N_OnJoinMatchQueueResponse, 1);
    m_Harness.Advance(0.3f);
    EXPECT_TRUE(window->IsShow());
    m_Harness.Fire(EVENT_TYPE_N_OnJoinMatchQueueResponse, 0);
    m_Harness.Advance(0.3f);
    EXPECT_FALSE(m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_BattleRoom));
}

// The layout and the tab are the two show parameters the chat panel must have been opened with.
struct ChatCase {
    const char* name;
    // -1: no room open.
    int32_t roomType;
    int32_t queue;
    int32_t layout, tab;
};

class RoomChatTest : public RoomTest, public ::testing::WithParamInterface<ChatCase> {};

// An open room decides before the queue does. In the first two cases the two disagree: room type 0
// with queue 9 gives layout 1, room type 5 with queue 0 gives layout 2. Only a room type of -1
// lets the queue choose.
TEST_P(RoomChatTest, TheChatButtonOpensTheLayoutOfTheRoomOrElseOfTheQueue) {
    const ChatCase& c = GetParam();
    Open(UIBattleRoom::kViewEntry, c.queue);
    // Set after the window is open, so the choice has to be made at the tap and not at the show.
    Battle().m_CreateRoomType = c.roomType;
    // Lit by hand, so that the final check proves the tap puts it out.
    m_Harness.Driver().Find("WT_BattleRoom.chatBtn.red")->SetVisible(true);

    Tap("chatBtn");

    UIBasePanel* chat = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_ChatPanel);
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->IsShow());
    EXPECT_EQ(std::vector<int32_t>({chat->m_ShowParam1, chat->m_ShowParam2}),
              std::vector<int32_t>({c.layout, c.tab}));
    EXPECT_FALSE(m_Harness.Driver().Find("WT_BattleRoom.chatBtn.red")->visible());
}

INSTANTIATE_TEST_SUITE_P(Layouts, RoomChatTest,
                         ::testing::Values(ChatCase{"RankedRoom", 0, 9, 1, 2},
                                           ChatCase{"GuildPracticeRoom", 5, 0, 2, 3},
                                           ChatCase{"NoRoomRankedQueue", -1, 0, 1, 2},
                                           ChatCase{"NoRoomEventQueue", -1, 9, 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoomTest, TheChatButtonCarriesTheNewestLineAndThePrivateChatMark) {
    UIBattleRoom* window = Open(UIBattleRoom::kViewEntry, BattleData::smqt1v1Battle);
    // A new line on the button changes its text alone; the red mark has to stay dark until the
    // private message below.
    window->ShowChatBtnMsg("Rival: ready?");
    EXPECT_EQ(m_Harness.Driver().Text("WT_BattleRoom.chatBtn"), "Rival: ready?");
    EXPECT_FALSE(m_Harness.Driver().Visible("WT_BattleRoom.chatBtn.red"));

    m_Harness.Data().m_Chat.AddSingleMsg(1001, 1, zvtest::WindowHarness::kRole, 1, 1767225600,
                                         "hi");
    // The mark is checked only after this event; storing the message is not claimed to light it.
    m_Harness.Fire(EVENT_TYPE_W_OnReceiveNewChatMsg, 3);
    EXPECT_TRUE(m_Harness.Driver().Visible("WT_BattleRoom.chatBtn.red"));
}

}  // namespace
