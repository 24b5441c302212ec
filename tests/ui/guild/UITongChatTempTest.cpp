// The guild chat tab on its component in a host of the guild home: one list of chat lines,
// member events and room invitations of equal times drawn by kind, its place kept when scrolled
// up, the sends with their checks and cool-down, and the rooms the tab opens and joins.
#include "ui/guild/UITongChatTemp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/sdk/ChatService.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextInput.h"
#include "tests/ui/guild/GuildTestSupport.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

// Each test writes chat lines, events and rooms straight into the guild store, raises the store's
// change flag, fires the history event and runs a frame. It then reads the drawn rows through the
// test driver by their path. What the tab sends is read from the request bodies the harness
// records, while the role cache filled in the set-up supplies the names in the rows. The order
// matters: the tab must be open before a redraw, and the flag must be up before the event is
// fired.
constexpr const char* kTab = "guildChat";
// Entries carrying this id count as the player's own, so they draw on side 0, and the join button
// of a room under this id sends nothing.
constexpr uint32_t kSelf = zvtest::WindowHarness::kRole;
using ChatHost = zvtest::TongTabHost<UITongChatTemp>;

class TongChatTabTest : public zvtest::GuildTest {
protected:
    void SetUp() override {
        GuildTest::SetUp();
        // The lobby asks for the guild's histories on its own timer while the home shows; the
        // answers would replace the lines a test puts in the store, so they are held back.
        m_Harness.Server().SetRule({c2s_request_tong_history, {}, {{}}});
        // Three profiles are cached and 1003 is left out on purpose: the type-2 event names that
        // member, and its expected text has an empty name there.
        CacheData& cache = m_Harness.Data().m_Cache;
        cache.UpdateRoleCache(kSelf, 0, 5, 120, 1, 1, true, 50.0, 0, "Me", 7);
        cache.UpdateRoleCache(1001, 0, 5, 150, 2, 1, true, 55.0, 0, "Rival", 7);
        cache.UpdateRoleCache(1002, 0, 5, 150, 2, 1, true, 55.0, 0, "Bob", 7);
    }
    void TearDown() override {
        // The chat service is a singleton, so a check left in place by one test would go on
        // judging the texts of the tests after it.
        platform::sdk::ChatService::Instance().SetContentCheck(nullptr);
        GuildTest::TearDown();
    }
    ChatHost* Open() {
        ChatHost* host = Host<UITongChatTemp>("TongChatTemp", kTab);
        m_Harness.Advance(0.5f);
        return host;
    }
    static std::string At(const std::string& path) { return TabPath(kTab, path); }
    // Without a child the path is that of the row itself, which is what the page and height checks
    // need.
    std::string Row(int index, const char* child = nullptr) {
        const std::string row = RowPath(At("msgList"), index);
        return child != nullptr ? row + "." + child : row;
    }
    // The histories as the store holds them once their answers came, all at one time.
    void Histories(int32_t time) {
        // All three stores are emptied first so the row count is exact: four events, three lines
        // and two rooms make nine.
        TongData& tong = Tong();
        tong.m_MemberHistorys.clear();
        tong.m_ChatHistorys.clear();
        tong.m_TongRoomList.clear();
        // The member is given before the one who acted, but the drawn text names the actor first:
        // type 5 with 1002 and 1001 reads "Rival", then "Bob".
        const auto event = [&](int32_t type, uint32_t member, uint32_t by) {
            tong.m_MemberHistorys.push_back(std::make_unique<TongData::TongMemberHistory>(
                TongData::TongMemberHistory{type, member, by, time}));
        };
        event(1, 1002, 0);
        event(2, 1003, 1001);
        event(5, 1002, 1001);
        event(7, 1002, 0);
        Line(kSelf, "hi", time);
        Line(1002, "hello there", time);
        Line(1002, "{emoji='2'}", time);
        Room(1002, 5, 4321, time);
        Room(kSelf, 0, 777, time);
    }
    // Stores the line and marks the merged list as changed. A test that edits a stored entry in
    // place has to raise the flag itself before redrawing.
    void Line(uint32_t who, const std::string& text, int32_t time) {
        Tong().m_ChatHistorys.push_back(std::make_unique<TongData::TongChatHistory>(
            TongData::TongChatHistory{who, time, text}));
        Tong()._isChatMsgsChange = true;
    }
    void Room(uint32_t owner, int32_t type, int32_t number, int32_t time) {
        // The fields are filled in the order owner, time, type, number, which differs from the
        // order of the parameters.
        auto room = std::make_unique<TongData::TongRoomInfo>();
        *room = {owner, time, type, number};
        // Rooms are keyed by owner, so a second room of the same owner replaces the first and adds
        // no row.
        Tong().m_TongRoomList[owner] = std::move(room);
        Tong()._isChatMsgsChange = true;
    }
    void Redraw() {
        m_Harness.Fire(EVENT_TYPE_N_OnRespondTongHistory);
        m_Harness.Advance(0.1f);
    }
    // The merged list's row of the owner's invitation; -1 for none.
    int RoomRow(uint32_t owner) const {
        const auto& all = Tong().m_AllTongChatMsgs;
        for (std::size_t i = 0; i < all.size(); ++i) {
            // In the merged list an invitation is told from the other entries by the type -1, and
            // its playerID is the room's owner.
            if (all[i]->type == -1 && all[i]->playerID == owner) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    std::string SendTitle() {
        auto* label = dynamic_cast<platform::ui::Label*>(m_Harness.Driver().Find(At("sendBtn")));
        // The marker keeps a missing button apart from one whose title is empty.
        return label != nullptr ? label->title() : "<none>";
    }
    void Type(const std::string& text) {
        // A failed assertion here leaves only this helper; the calling test runs on, with the
        // failure recorded.
        ASSERT_TRUE(m_Harness.Driver().Type(At("input"), text)) << m_Harness.Driver().LastFailure();
    }
    std::string Input() {
        auto* input = dynamic_cast<platform::ui::TextInput*>(m_Harness.Driver().Find(At("input")));
        return input != nullptr ? input->text() : "<none>";
    }
    // The bodies are copied byte for byte, so each text keeps the zero that ends it on the wire
    // and the expected strings must append one.
    std::vector<std::string> ChatSent() {
        std::vector<std::string> lines;
        for (const auto& body : m_Harness.SentBodies(c2s_request_tong_chat)) {
            lines.emplace_back(body.begin(), body.end());
        }
        return lines;
    }
    std::string LastNotice() {
        const auto notices = m_Harness.Notices();
        return notices.empty() ? "<none>" : notices.back();
    }
    static std::string Error(int32_t number) {
        return UICommonFun::FormatStr2(LAN_TYPE::Error, std::to_string(number));
    }
};

// With every time equal, the rows fall into blocks: 0 to 3 are the events, 4 to 6 the lines and 7
// to 8 the rooms.
TEST_F(TongChatTabTest, EachKindDrawsItsRowAtItsPlaceInArrivalOrderForEqualTimes) {
    const int32_t time = Now() - 60;
    Open();
    Histories(time);
    Redraw();
    platform::ui::TestDriver& d = m_Harness.Driver();
    ASSERT_EQ(d.NumItems(At("msgList")), 9);
    const std::string when = UICommonFun::FormatLinuxTime(time);
    // The arguments go into the template after the time, so the names must be passed in the order
    // the text uses them.
    const auto history = [&](int type, auto... names) {
        return UICommonFun::FormatStr(UICommonFun::GetUIStr("tonghistory" + std::to_string(type)),
                                      when, names...);
    };
    const struct {
        int row;
        int side;
        std::string sysMsg;
        std::string sysBg;
    } events[] = {{0, 2, history(1, "Bob"), "ui://chat/i_chatnotice_bg2"},
                  {1, 2, history(2, "Rival", ""), "ui://chat/i_chatnotice_bg1"},
                  {2, 2, history(5, "Rival", "Bob"), "ui://chat/i_chatnotice_bg3"},
                  {3, 2, history(7, "Bob"), ""}};
    for (const auto& c : events) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(d.Page(Row(c.row), "side"), c.side);
        EXPECT_EQ(d.Text(Row(c.row, "sysMsg")), c.sysMsg);
        EXPECT_EQ(d.Url(Row(c.row, "sysBg")), c.sysBg);
        // An event row grows with its text: the height of the message plus a fixed 50.
        EXPECT_EQ(d.Height(Row(c.row)), d.Height(Row(c.row, "sysMsg")) + 50);
    }
    // A type without a background of its own keeps the picture its row had: the first row, drawn
    // for a type-1 event, now draws a type-7 one.
    Tong().m_MemberHistorys[0]->type = 7;
    // The event was changed in place, past the helpers, so the flag is raised by hand.
    Tong()._isChatMsgsChange = true;
    Redraw();
    EXPECT_EQ(d.Text(Row(0, "sysMsg")), history(7, "Bob"));
    EXPECT_EQ(d.Url(Row(0, "sysBg")), "ui://chat/i_chatnotice_bg2");

    // The player's own line against the right, another's at the left, an emoji 172 high.
    EXPECT_EQ(d.Page(Row(4), "side"), 0);
    EXPECT_EQ(d.Page(Row(4), "type"), 0);
    // The width is read from the drawn row because an own line is placed from its right edge: the
    // text starts at 585 less its width, and the bubble 19 further left, at 566 less the same
    // width.
    const float own = d.Width(Row(4, "msg"));
    EXPECT_GT(own, 0.0f);
    EXPECT_EQ(d.Pos(Row(4, "msg")).x, 585 - own);
    EXPECT_EQ(d.Pos(Row(4, "msgBg")).x, 566 - own);
    EXPECT_EQ(d.Height(Row(4)), d.Height(Row(4, "msg")) + 112);
    EXPECT_EQ(d.Text(Row(4, "name")), "Me");

    EXPECT_EQ(d.Page(Row(5), "side"), 1);
    EXPECT_EQ(d.Text(Row(5, "msg")), "hello there");
    // Another member's line starts at a fixed place whatever its width, with the bubble 22 to the
    // left of the text and 14 above it.
    EXPECT_EQ(d.Pos(Row(5, "msg")).x, 171.0f);
    EXPECT_EQ(d.Pos(Row(5, "msg")).y, 67.0f);
    EXPECT_EQ(d.Pos(Row(5, "msgBg")).x, 149.0f);
    EXPECT_EQ(d.Pos(Row(5, "msgBg")).y, 53.0f);
    EXPECT_EQ(d.Text(Row(5, "name")), "Bob");

    // The stored text "{emoji='2'}" is drawn as picture 2 and not as words, and the row's height
    // no longer depends on a message.
    EXPECT_EQ(d.Page(Row(6), "type"), 1);
    EXPECT_EQ(d.Url(Row(6, "emoji")), UICommonFun::GetEmojiPath(2));
    EXPECT_EQ(d.Height(Row(6)), 172.0f);

    // The rooms of one time come in the store's order, by their owners' ids.
    EXPECT_EQ(d.Page(Row(7), "type"), 2);
    // The player's room was stored after Bob's but comes first, since the smaller owner id leads.
    // Its type 0 gives room page 1.
    EXPECT_EQ(d.Page(Row(7), "side"), 0);
    EXPECT_EQ(d.Page(Row(7), "roomType"), 1);
    EXPECT_EQ(d.Page(Row(8), "type"), 2);
    EXPECT_EQ(d.Page(Row(8), "side"), 1);
    EXPECT_EQ(d.Page(Row(8), "roomType"), 0) << "queue 5 is no battle room";
}

TEST_F(TongChatTabTest, AListScrolledUpKeepsItsPlaceAndOneAtTheBottomFollowsNewLines) {
    const int32_t time = Now() - 600;
    Open();
    Histories(time);
    // Twenty lines on top of the nine entries make the list long enough to be scrolled to 200 and
    // still be away from its bottom.
    for (int i = 0; i < 20; ++i) {
        Line(1002, "line " + std::to_string(i), time + i);
    }
    Redraw();
    auto* list = dynamic_cast<platform::ui::List*>(m_Harness.Driver().Find(At("msgList")));
    ASSERT_NE(list, nullptr);
    platform::ui::ScrollPane* pane = list->scrollPane();
    ASSERT_NE(pane, nullptr);
    m_Harness.Advance(0.5f);
    EXPECT_TRUE(pane->IsBottomMost());

    // A time later than all the others puts the line at the very end, where a list that did not
    // follow would no longer be at its bottom.
    Line(1001, "new at the bottom", time + 100);
    Redraw();
    m_Harness.Advance(0.5f);
    EXPECT_TRUE(pane->IsBottomMost());

    pane->SetPosY(200);
    Line(1001, "one more", time + 101);
    Redraw();
    m_Harness.Advance(0.5f);
    EXPECT_EQ(pane->posY(), 200.0f);
    // 9 + 20 + 2 rows: the last line did arrive, so the unchanged position is not the result of a
    // redraw that never happened.
    EXPECT_EQ(m_Harness.Driver().NumItems(At("msgList")), 31);
}

TEST_F(TongChatTabTest, SendsAreCheckedThenCoolDownForThreeSeconds) {
    Open();
    // An empty input is refused with a notice and starts no cool-down, as the very next send goes
    // through.
    Click(At("sendBtn"));
    EXPECT_EQ(LastNotice(), Error(79));

    Type("hello guild");
    Click(At("sendBtn"));
    ASSERT_EQ(ChatSent(), (std::vector<std::string>{std::string("hello guild") + '\0'}));
    // The history is asked for right behind the line (the lobby asks for it on its own timer
    // too, so only the order tells this one apart).
    m_Harness.Flush();
    const auto sent = m_Harness.Sent();
    const auto line = std::find_if(sent.begin(), sent.end(), [](const auto& request) {
        return request.m_ID == c2s_request_tong_chat;
    });
    // Both iterators are checked before the following request is read, since the line could be
    // missing or be the last one sent.
    ASSERT_NE(line, sent.end());
    ASSERT_NE(line + 1, sent.end());
    EXPECT_EQ((line + 1)->m_ID, c2s_request_tong_history);
    EXPECT_EQ(Input(), "");
    // The title already reads 2 right after the send, so the three seconds show as 2s, 1s and 0s,
    // and the third further second brings the usual title back.
    EXPECT_EQ(SendTitle(), "2s");
    EXPECT_TRUE(m_Harness.Driver().Grayed(At("sendBtn")));

    Type("again");
    Click(At("sendBtn"));
    EXPECT_EQ(LastNotice(), Error(80));
    // Emojis share the cool-down with typed lines: both taps get the same notice and the number of
    // sent lines stays at one.
    Click(At("emojiBox.laugh"));
    EXPECT_EQ(LastNotice(), Error(80));
    EXPECT_EQ(ChatSent().size(), 1u);

    m_Harness.Advance(1.0f);
    EXPECT_EQ(SendTitle(), "1s");
    m_Harness.Advance(1.0f);
    EXPECT_EQ(SendTitle(), "0s");
    m_Harness.Advance(1.0f);
    EXPECT_EQ(SendTitle(), UICommonFun::GetUIStr("SendBtn"));
    EXPECT_FALSE(m_Harness.Driver().Grayed(At("sendBtn")));

    // An emoji travels as an ordinary chat line holding its tag, here number 5, and not the text
    // typed before.
    Click(At("emojiBox.laugh"));
    ASSERT_EQ(ChatSent().size(), 2u);
    EXPECT_EQ(ChatSent()[1], std::string("{emoji='5'}") + '\0');
}

TEST_F(TongChatTabTest, FlaggedAndOverlongTextsAreNotSent) {
    platform::ui::TestDriver& d = m_Harness.Driver();
    // The check returns nonzero for a flagged text and 0 for one that may go out, so only this
    // exact word is held back.
    platform::sdk::ChatService::Instance().SetContentCheck(
        [](const std::string& text) { return text == "badword" ? 1 : 0; });
    Open();
    Type("badword");
    Click(At("sendBtn"));
    EXPECT_EQ(LastNotice(), UITongChatTemp::kFlaggedText);
    EXPECT_EQ(Input(), "");
    EXPECT_TRUE(ChatSent().empty());
    EXPECT_FALSE(d.Grayed(At("sendBtn"))) << "a flagged text starts no cool-down";

    // 41 UTF-16 units: 39 letters and one character outside the basic plane.
    Type(std::string(39, 'a') + "\xF0\x9F\x98\x80");
    // The same text is 40 code points and 43 bytes, so the three ways of counting its length give
    // different results.
    Click(At("sendBtn"));
    EXPECT_EQ(LastNotice(), Error(78));
    EXPECT_EQ(Input(), "");
    EXPECT_TRUE(ChatSent().empty());
    EXPECT_EQ(SendTitle(), "2s") << "the cool-down starts all the same";
}

TEST_F(TongChatTabTest, TheTabOpensAndClosesItsRoomAndJoinsOnlyAnothersNumberedRoom) {
    platform::ui::TestDriver& d = m_Harness.Driver();
    Open();
    // The bodies are fetched anew at each call, so the list includes whatever the latest tap sent.
    const auto rooms = [&] { return m_Harness.SentBodies(c2s_request_operate_battle_room); };
    Click(At("operateBox.InviteBattle"));
    ASSERT_EQ(rooms().size(), 1u);
    // The first byte is the operation: 1 opens a room here, 2 closes it and 3 joins one further
    // down.
    EXPECT_EQ(rooms()[0], (std::vector<uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(m_Harness.Data().m_Battle.m_CreateRoomType, 0);
    EXPECT_EQ(m_Harness.Data().m_Battle.m_CreateRoomUIType, UITongChatTemp::kGuildRoomUI);
    EXPECT_EQ(d.Page(std::string("WT_TongMain.") + kTab, "roomType"), 1);
    m_Harness.Advance(0.2f);
    const std::string shown = d.Text(At("passTime"));
    EXPECT_FALSE(shown.empty());
    m_Harness.Advance(1.0f);
    EXPECT_NE(d.Text(At("passTime")), shown) << "the time since the invitation counts on";
    // A room made from the guild chat is told to the guild once the server has made it.
    ASSERT_TRUE(m_Harness.RunUntil(
        [&] { return !m_Harness.SentBodies(c2s_request_create_tong_room).empty(); }));
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_create_tong_room)[0],
              (std::vector<uint8_t>{0, 0x67, 0x12, 0, 0}));

    Click(At("cancelBtn"));
    EXPECT_EQ(d.Page(std::string("WT_TongMain.") + kTab, "roomType"), 0);
    // Only a lower bound is asserted, and the closing request is found by its place right behind
    // the opening one.
    ASSERT_GE(rooms().size(), 2u);
    EXPECT_EQ(rooms()[1][0], 2);

    // The guild's answers to the room's opening and closing come first.
    m_Harness.Advance(0.5f);
    // Another member's room, the player's own, and one whose number no join can carry.
    Tong().m_TongRoomList.clear();
    const int32_t time = Now() - 60;
    Room(1002, 5, 4321, time);
    Room(kSelf, 1, 777, time);
    Room(1001, 0, 70000, time);
    Redraw();
    // Counted from here, the requests of the opening and closing above do not mix with those of
    // the three join taps.
    const std::size_t before = rooms().size();
    for (uint32_t owner : {1002u, kSelf, 1001u}) {
        // The row is looked up by owner because the tab may order the invitations differently from
        // the loop.
        const int row = RoomRow(owner);
        ASSERT_GE(row, 0) << owner;
        Click(Row(row, "joinBtn"));
    }
    const auto sent = rooms();
    ASSERT_EQ(sent.size(), before + 1);
    // Only Bob's room is joined: operation 3, room type 5, then 4321 as 0x10e1 with the low byte
    // first. The number 70000 does not fit into those two bytes.
    EXPECT_EQ(sent.back(), (std::vector<uint8_t>{3, 5, 0xe1, 0x10}));
}

// The parser is static, so no window or harness is needed. The cases cover both sides of the upper
// bound, 65535 and 65536, and a number too large even for 32 bits. An empty optional means no
// room, which keeps a refused text apart from the valid room 0.
TEST(TongChatRoomNumberTest, OnlyPlainNumbersWithinSixteenBitsAreRooms) {
    const struct {
        const char* text;
        std::optional<int32_t> room;
    } cases[] = {{"4321", 4321},        {"0", 0},
                 {"65535", 65535},      {"65536", std::nullopt},
                 {"-1", std::nullopt},  {"+5", std::nullopt},
                 {"12a", std::nullopt}, {"", std::nullopt},
                 {" 7", std::nullopt},  {"99999999999", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(UITongChatTemp::ParseRoomNumber(c.text), c.room) << c.text;
    }
}

}  // namespace
