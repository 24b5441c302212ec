// Another player's profile on the bundled data: the summary from the role cache or its request,
// the relation buttons by black list, friend list and pending application, the guild actions of
// the leader and the officers from a guild list, the confirmations and the requests they send,
// the fetched record and deck, the fetch kept for a minute, and the whole road from a tap on an
// avatar to the bundled server's answer.
#include "ui/lobby/UIFetchPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/CacheData.h"
#include "data/ChatData.h"
#include "data/DataManager.h"
#include "data/FriendData.h"
#include "data/TongData.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Packages.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/guild/UIChatPanel.h"
#include "ui/widgets/UIAvatarCom.h"
#include "world/Player.h"
#include "world/World.h"

using namespace game;

namespace {

using Bytes = std::vector<uint8_t>;

// A player of the account's server whom the bundled server does not know.
constexpr uint32_t kOther = 5005;
// Guild of both the client and the viewed player in the guild tests; a role cached with guild 0
// has none.
constexpr int32_t kGuild = 7;

// Builds the wire form of a 32-bit number, lowest byte first, for comparison with request bodies:
// 5005 is 0x138D and becomes {0x8D, 0x13, 0, 0}.
Bytes Le32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}
// Takes the first part by value and appends to that copy, so calls can be nested to write a body
// field by field.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Fixture for the profile window tests. A test first puts the viewed role, the relation and the
// guild into the client's data, then opens the window, which draws from that data and sends its
// requests; expectations are read from the window's fields and from the bodies sent.
class FetchPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        ASSERT_TRUE(m_Harness.AwaitHandshakeSyncs());
        // The client starts without a guild, so guild buttons can come only from a test that calls
        // JoinGuild.
        Self().m_TongID = 0;
    }
    void TearDown() override { EXPECT_TRUE(BindLog::Entries().empty()); }

    Player& Self() { return *m_Harness.GetWorld().GetClientPlayer(); }
    CacheData& Cache() { return m_Harness.Data().m_Cache; }
    FriendData& Friends() { return m_Harness.Data().m_Friend; }
    TongData& Tong() { return m_Harness.Data().m_Tong; }
    // Writes a role named "Other" of server 0 with 640 cups and head 3, so the drawn icon is
    // card_icon_3. Calling it again for the same id replaces the guild, which lets one test view
    // the player in two guilds.
    void CacheRole(uint32_t id, uint32_t tongID = 0, double winPct = 55.0) {
        Cache().UpdateRoleCache(id, 0, 5, 640, 3, 2, true, winPct, 0, "Other", tongID);
    }
    // The first parameter tells where the profile was opened from: 1 for an avatar, 2 for a guild
    // list, which is the one that brings the guild actions. The id is cast because show parameters
    // are signed.
    UIFetchPlayer* Open(int32_t p1, uint32_t id) {
        m_Harness.Open(UI_WND::WT_FetchPlayer, p1, static_cast<int32_t>(id));
        m_Harness.Advance(0.3f);
        return m_Harness.Window<UIFetchPlayer>(UI_WND::WT_FetchPlayer);
    }
    // The wait lets the hiding finish, so that the next Open is a new showing that reads the
    // changed data.
    void Close() {
        m_Harness.Hide(UI_WND::WT_FetchPlayer);
        m_Harness.Advance(0.5f);
    }
    // The client leads guild 7 (or is an officer of it) with the viewed player in its roster.
    void JoinGuild(bool leader, int32_t viewedGroup) {
        // The client asks for guild 7's information, and the bundled server's answer names its
        // own leader (1001); held back, so the roster written here stays.
        m_Harness.Server().SetRule({c2s_apply_tong_info_request, {}, {{}}});
        // The player and the guild data must agree on the guild and the rank. Group 4 is the
        // leader, 2 an officer, 3 an elder and 0 a plain member.
        Self().m_TongID = kGuild;
        Self().m_TongGroupIndex = leader ? 4 : 2;
        Tong().m_TongID = kGuild;
        Tong().m_Master = leader ? zvtest::WindowHarness::kRole : 1001;
        Tong().m_Rosters.clear();
        // Three members: the client, player 1001 and the viewed player. The client and 1001 swap
        // the groups 4 and 2 between them, so the roster has one leader in both setups, the same
        // one that m_Master names.
        for (auto [id, group] :
             {std::pair<uint32_t, int32_t>{zvtest::WindowHarness::kRole, leader ? 4 : 2},
              {1001, leader ? 2 : 4},
              {kOther, viewedGroup}}) {
            auto member = std::make_unique<TongData::TongMemberInfo>();
            member->id = id;
            member->groupID = group;
            // The roster owns its entries, so each is moved in and the local pointer is empty
            // afterwards.
            Tong().m_Rosters.push_back(std::move(member));
        }
    }
    // The buttons that show, "Btn1" to "Btn6", with their titles.
    std::vector<std::string> Buttons(UIFetchPlayer* window) {
        std::vector<std::string> shown;
        int i = 1;
        for (platform::ui::Button* b :
             {window->_blackBtn, window->_chatBtn, window->_friendBtn, window->_masterBtn,
              window->_upGroupBtn, window->_kickoutBtn}) {
            // A missing button counts as hidden. Hidden ones still advance the number below, so
            // "Btn6" keeps its name when 4 and 5 don't show.
            if (b != nullptr && b->visible()) {
                shown.push_back("Btn" + std::to_string(i) +
                                (b->title().empty() ? "" : " " + b->title()));
            }
            ++i;
        }
        return shown;
    }
    // Takes the path below the window's own name. As in the other helpers, a failed ASSERT ends
    // the helper only and the test goes on.
    void Tap(const std::string& child) {
        ASSERT_TRUE(m_Harness.Driver().Tap("WT_FetchPlayer." + child))
            << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.1f);
    }
    // Presses the message box's OK. The wait after it leaves time for the confirmed action to send
    // its request, which the callers check next.
    void ConfirmBox() {
        ASSERT_TRUE(m_Harness.Driver().FireClick("WT_MessageBox.n9"))
            << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.3f);
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

TEST_F(FetchPlayerTest, ShowsTheCachedSummaryAndAsksForTheFullProfile) {
    CacheRole(kOther, 0, 41.5);
    UIFetchPlayer* window = Open(1, kOther);
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(window->_name->text(), "Other");
    EXPECT_EQ(window->_cup->text(), "640");
    EXPECT_EQ(window->_server->text(), "服务器:" + UICommonFun::GetServerName(0));
    EXPECT_EQ(window->_idValue->text(), "ID:" + UICommonFun::GetShowID(kOther));
    // The rate is cached as a percentage, not as a fraction: 41.5 is shown with its decimal and a
    // percent sign.
    EXPECT_EQ(window->_rateValue->text(), "41.5%");
    EXPECT_EQ(window->_guildCtrl->selectedIndex(), UIProfileBase::kGuildPageNone);
    auto* icon = dynamic_cast<platform::ui::Loader*>(window->_avator->GetChildByPath("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->url(), "ui://avatar/card_icon_3");
    EXPECT_TRUE(window->_avator->onClick.IsEmpty()) << "the other player's head does nothing";

    // Twelve bytes: the numbers 1 and 0 and the player's id, each in four bytes. The cached
    // summary doesn't stand in for this request; the record and the deck come with its answer.
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_fetch_player_data),
              std::vector<Bytes>{Concat(Concat(Le32(1), Le32(0)), Le32(kOther))});
}

// One relation to the viewed player with the buttons expected for it. Btn2 is listed without a
// title because that button has none.
struct RelationCase {
    const char* name;
    // 0 none, 1 black-listed, 2 friend, 3 asked to be friends.
    int relation;
    std::vector<std::string> buttons;
};

class FetchPlayerRelationTest : public FetchPlayerTest,
                                public ::testing::WithParamInterface<RelationCase> {};

TEST_P(FetchPlayerRelationTest, ShowsTheRelationButtonsByTheRelation) {
    const RelationCase& c = GetParam();
    CacheRole(kOther);
    // The relation is set before the window opens, since the buttons are drawn from it at that
    // moment.
    if (c.relation == 1) {
        Friends().m_BlackPlayerIDList.push_back(kOther);
    } else if (c.relation == 2) {
        Friends().UpdateFriendInfo(kOther, 640);
    } else if (c.relation == 3) {
        Friends().AddApplyData(kOther);
    }
    UIFetchPlayer* window = Open(1, kOther);
    EXPECT_EQ(Buttons(window), c.buttons);
}

// The black list takes away the chat and friend buttons and turns Btn1 into the way off the list.
// The other three relations keep the same three buttons and differ in the title of Btn3 alone.
INSTANTIATE_TEST_SUITE_P(
    Relations, FetchPlayerRelationTest,
    ::testing::Values(RelationCase{"Anyone", 0, {"Btn1 拉黑", "Btn2", "Btn3 加好友"}},
                      RelationCase{"BlackListed", 1, {"Btn1 移出黑名单"}},
                      RelationCase{"Friend", 2, {"Btn1 拉黑", "Btn2", "Btn3 删除好友"}},
                      RelationCase{"Asked", 3, {"Btn1 拉黑", "Btn2", "Btn3 已申请"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FetchPlayerTest, TheOwnIdShowsTheSummaryWithoutButtons) {
    CacheRole(zvtest::WindowHarness::kRole);
    // Leader, guild list and a shared guild are the setup that offers another member the full set
    // of guild actions, so the empty button list can only be due to the id being the client's own.
    JoinGuild(true, 0);
    UIFetchPlayer* window = Open(2, zvtest::WindowHarness::kRole);
    EXPECT_EQ(window->_name->text(), "Other");
    EXPECT_TRUE(Buttons(window).empty());
}

TEST_F(FetchPlayerTest, TheBlackListButtonRemovesAtOnceAndAddsAfterTheConfirmation) {
    CacheRole(kOther);
    Friends().m_BlackPlayerIDList.push_back(kOther);
    Open(1, kOther);
    Tap("Btn1");
    EXPECT_FALSE(m_Harness.MessageBox().shown);
    // The id is followed by one byte, 2, which the add request further down carries as well; the
    // two differ by message and not by body.
    EXPECT_EQ(m_Harness.SentBodies(c2s_del_relationship_request),
              std::vector<Bytes>{Concat(Le32(kOther), {2})});
    Close();

    // The list is emptied by hand, so that the second opening meets a player who isn't
    // black-listed and Btn1 means adding.
    Friends().m_BlackPlayerIDList.clear();
    Open(1, kOther);
    Tap("Btn1");
    const auto box = m_Harness.MessageBox();
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(box.text, "确定将该玩家加入黑名单吗?");
    EXPECT_TRUE(m_Harness.SentBodies(c2s_add_relationship_request).empty())
        << "nothing before the OK";
    // Confirming sends the request that the first tap held back.
    ConfirmBox();
    EXPECT_EQ(m_Harness.SentBodies(c2s_add_relationship_request),
              std::vector<Bytes>{Concat(Le32(kOther), {2})});
}

TEST_F(FetchPlayerTest, TheFriendButtonRemovesAFriendAtOnceAndAsksAnyoneElse) {
    CacheRole(kOther);
    Friends().UpdateFriendInfo(kOther, 640);
    Open(1, kOther);
    Tap("Btn3");
    EXPECT_FALSE(m_Harness.MessageBox().shown);
    // Unlike the black-list requests, this body is the bare id with no kind byte after it.
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_remove_friend), std::vector<Bytes>{Le32(kOther)});
    Close();

    // Ends the friendship in the client's data, so the same button now means applying.
    Friends().RemoveFriendInfo(kOther);
    UIFetchPlayer* window = Open(1, kOther);
    Tap("Btn3");
    // The application is noted in the friend data, and the button's new title is read from there
    // while the window stays open.
    EXPECT_TRUE(Friends().IsApplyRole(kOther));
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_add_friend).size(), 1u);
    EXPECT_EQ(window->_friendBtn->title(), "已申请") << "the application redraws the button";
}

// One view of a guild member: where it was opened from, the client's rank, the member's group, and
// the guild buttons that come after the three relation buttons.
struct GuildCase {
    const char* name;
    int32_t p1;
    bool leader;
    int32_t viewedGroup;
    std::vector<std::string> buttons;
    // The button tapped, the confirmation and the group asked for (-1: none).
    const char* tapped;
    const char* confirm;
    int32_t group;
};

class FetchPlayerGuildTest : public FetchPlayerTest,
                             public ::testing::WithParamInterface<GuildCase> {};

TEST_P(FetchPlayerGuildTest, OffersTheGuildActionsOfTheClientsRank) {
    const GuildCase& c = GetParam();
    CacheRole(kOther, kGuild);
    JoinGuild(c.leader, c.viewedGroup);
    UIFetchPlayer* window = Open(c.p1, kOther);
    // The viewed player is neither friend nor black-listed, so these three come first in each case
    // and the case lists just what the guild adds.
    std::vector<std::string> buttons = {"Btn1 拉黑", "Btn2", "Btn3 加好友"};
    buttons.insert(buttons.end(), c.buttons.begin(), c.buttons.end());
    EXPECT_EQ(Buttons(window), buttons);
    // Cases without a tap must end here, since the steps below would build a string from the null
    // pointer.
    if (c.tapped == nullptr) {
        return;
    }
    Tap(c.tapped);
    EXPECT_EQ(m_Harness.MessageBox().text, c.confirm);
    ConfirmBox();
    // A group of 0 is a real request, the demotion to member, so -1 is what marks a case that
    // kicks out. A group change sends the id and one byte for the new group; a kick sends the id
    // alone.
    if (c.group >= 0) {
        EXPECT_EQ(m_Harness.SentBodies(c2s_change_tong_member_group_request),
                  std::vector<Bytes>{Concat(Le32(kOther), {static_cast<uint8_t>(c.group)})});
    } else {
        EXPECT_EQ(m_Harness.SentBodies(c2s_apply_kick_out_tong_member_request),
                  std::vector<Bytes>{Le32(kOther)});
    }
}

// Btn5 goes both ways for the leader: an elder, group 3, is lowered to 0, and a member, group 0,
// is raised to 3. An officer may kick out a member but gets no button for an elder. Opened from an
// avatar, even the leader sees no guild action for a player of the same guild.
INSTANTIATE_TEST_SUITE_P(
    Ranks, FetchPlayerGuildTest,
    ::testing::Values(
        GuildCase{"LeaderViewsElder",
                  2,
                  true,
                  3,
                  {"Btn4", "Btn5 降为成员", "Btn6"},
                  "Btn5",
                  "确定将Other降为成员吗?",
                  0},
        GuildCase{"LeaderViewsMember",
                  2,
                  true,
                  0,
                  {"Btn4", "Btn5 升为长老", "Btn6"},
                  "Btn5",
                  "确定将Other升为长老吗?",
                  3},
        GuildCase{"LeaderKicksOut",
                  2,
                  true,
                  0,
                  {"Btn4", "Btn5 升为长老", "Btn6"},
                  "Btn6",
                  "确定将Other踢出公会吗?",
                  -1},
        GuildCase{
            "OfficerViewsMember", 2, false, 0, {"Btn6"}, "Btn6", "确定将Other踢出公会吗?", -1},
        GuildCase{"OfficerViewsElder", 2, false, 3, {}, nullptr, nullptr, -1},
        GuildCase{"LeaderFromAnAvatar", 1, true, 0, {}, nullptr, nullptr, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Handing over the guild goes through the same steps as the other guild actions: the box names the
// player, and the request, with the new leader's id as its whole body, waits for the OK.
TEST_F(FetchPlayerTest, TheLeaderHandsOverAfterTheConfirmation) {
    CacheRole(kOther, kGuild);
    JoinGuild(true, 3);
    Open(2, kOther);
    Tap("Btn4");
    EXPECT_EQ(m_Harness.MessageBox().text, "确定将会长转让给Other吗?");
    EXPECT_TRUE(m_Harness.SentBodies(c2s_change_tong_master_request).empty());
    ConfirmBox();
    EXPECT_EQ(m_Harness.SentBodies(c2s_change_tong_master_request),
              std::vector<Bytes>{Le32(kOther)});
}

TEST_F(FetchPlayerTest, AnUncachedRoleIsAskedForAndLeavesTheTextsEmpty) {
    UIFetchPlayer* window = Open(1, kOther);
    for (platform::ui::TextField* field :
         {window->_name, window->_cup, window->_server, window->_idValue, window->_rateValue}) {
        EXPECT_EQ(field->text(), "");
    }
    const auto names = m_Harness.SentBodies(c2s_request_get_player_name);
    // Five empty texts lead to one request for the role, not one for each text. Being an ASSERT,
    // the size check also guards the access to names[0].
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], Concat({1, 1}, Le32(kOther)));

    // The chat button has no role to talk to.
    const auto chats = m_Harness.Data().m_Chat.m_SingleChatDatas.size();
    // With no cached role the tap is ignored: the window stays open and no conversation is added.
    Tap("Btn2");
    EXPECT_TRUE(m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_FetchPlayer));
    EXPECT_EQ(m_Harness.Data().m_Chat.m_SingleChatDatas.size(), chats);
}

TEST_F(FetchPlayerTest, TheChatButtonStartsAPrivateChatAndLeaves) {
    // Written out instead of using CacheRole, to give the role server 3. That value must reach the
    // chat, and a default of 0 couldn't be told from a lost one.
    Cache().UpdateRoleCache(kOther, 3, 5, 640, 3, 2, true, 55.0, 0, "Other", 0);
    // The show parameters tell the two ways apart. A chat opened by the button carries the private
    // tab, the player and server 3; one that was already open keeps the parameters of its own
    // opening, {1, world, 0, 0}.
    const struct {
        const char* what;
        bool chatShown;  // on its world tab, before the profile opens
        std::vector<int32_t> params;
    } cases[] = {
        {"the chat window opens on the conversation",
         false,
         {1, UIChatPanel::kPrivate, static_cast<int32_t>(kOther), 3}},
        {"a shown chat window switches to it without a new show",
         true,
         {1, UIChatPanel::kWorld, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.chatShown) {
            m_Harness.Open(UI_WND::WT_ChatPanel, 1, UIChatPanel::kWorld);
            m_Harness.Advance(0.3f);
        }
        Open(1, kOther);
        Tap("Btn2");
        m_Harness.Advance(0.5f);
        EXPECT_FALSE(m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_FetchPlayer));
        EXPECT_EQ(m_Harness.Data().m_Chat.m_SingleChatDatas.count(kOther), 1u);
        auto* chat = m_Harness.Window<UIChatPanel>(UI_WND::WT_ChatPanel);
        ASSERT_NE(chat, nullptr);
        EXPECT_TRUE(chat->IsShow());
        EXPECT_EQ((std::vector<int32_t>{chat->m_ShowParam1, chat->m_ShowParam2, chat->m_ShowParam3,
                                        chat->m_ShowParam4}),
                  c.params);
        // The same in both rounds: the tab and the conversation are private even where the show
        // parameters still name the world tab.
        EXPECT_EQ(chat->_tabIndex, UIChatPanel::kPrivate);
        EXPECT_EQ(chat->_curShowFriendID, kOther);
        EXPECT_EQ(chat->_curShowFriendServerID, 3u);
        // Hidden again so that the next round decides for itself whether the chat is open before
        // the tap.
        m_Harness.Hide(UI_WND::WT_ChatPanel);
        m_Harness.Advance(0.5f);
    }
}

TEST_F(FetchPlayerTest, AGuildMemberIsShownWithTheGuildNameOrItsRequest) {
    // Name and level of guild 7 are cached beforehand, so the first opening can draw them without
    // asking.
    Cache().UpdateTongCache(kGuild, 3, "Seven");
    CacheRole(kOther, kGuild);
    UIFetchPlayer* window = Open(1, kOther);
    EXPECT_EQ(window->_tongName->text(), "Seven");
    EXPECT_EQ(window->_tongLv->text(), "3");
    EXPECT_EQ(window->_guildCtrl->selectedIndex(), UIProfileBase::kGuildPageIn);
    Close();

    // Guild 9 has no cached name. The list compared below holds its request alone, which also
    // proves that guild 7 was not asked for.
    CacheRole(kOther, 9);
    Open(1, kOther);
    EXPECT_EQ(m_Harness.SentBodies(c2s_get_tong_name_request),
              std::vector<Bytes>{Concat({1}, Le32(9))});
}

TEST_F(FetchPlayerTest, RelationAndGuildEventsRedrawTheSummaryAndBlackListSyncsAreFolded) {
    CacheRole(kOther);
    UIFetchPlayer* window = Open(1, kOther);
    int renames = 0;
    // Each round changes the name straight in the cache, which by itself redraws nothing. The new
    // name can therefore reach the window only through the event fired after it, and a different
    // name per round keeps an earlier redraw from passing for a later one.
    for (int32_t evt : {EVENT_TYPE_N_OnResponseFriendData, EVENT_TYPE_N_OnResponseFriendBeApplyData,
                        EVENT_TYPE_N_OnSyncRoleFriendApplyList,
                        EVENT_TYPE_N_OnFriendApplyListChange, EVENT_TYPE_N_OnSyncTongMemberInfo,
                        EVENT_TYPE_N_TongOnApplyTongInfoRespond, EVENT_TYPE_N_RespondGetTongName}) {
        SCOPED_TRACE(evt);
        const std::string name = "Name" + std::to_string(++renames);
        Cache().GetRoleCache(kOther)->RoleName = name;
        m_Harness.Fire(evt);
        EXPECT_EQ(window->_name->text(), name) << "at once";
    }
    // The role-cache answer itself is not one of them.
    Cache().GetRoleCache(kOther)->RoleName = "Unseen";
    m_Harness.Fire(EVENT_TYPE_N_RespondGetPlayerName);
    // The field still holds the name from the last round of the loop.
    EXPECT_NE(window->_name->text(), "Unseen");

    // A run of black-list syncs gives one redraw, 0.05 s after the last.
    Cache().GetRoleCache(kOther)->RoleName = "Folded";
    Friends().m_BlackPlayerIDList.push_back(kOther);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncBlackFriendData);
    m_Harness.Advance(0.03f);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncBlackFriendData);
    m_Harness.Advance(0.03f);
    // At 0.06 s after the first sync and 0.03 s after the second: a delay counted from the first
    // would have ended at 0.05 s, so the second sync must have started it anew. The next 0.05 s
    // carry it past its end.
    EXPECT_NE(window->_name->text(), "Folded");
    m_Harness.Advance(0.05f);
    EXPECT_EQ(window->_name->text(), "Folded");
    // The delayed redraw covers the buttons too, and the player put on the black list above now
    // has Btn1 alone.
    EXPECT_EQ(Buttons(window), std::vector<std::string>{"Btn1 移出黑名单"});
}

TEST_F(FetchPlayerTest, ShowsTheFetchedDeckWithLevelsAndSkins) {
    CacheRole(kOther);
    UIFetchPlayer* window = Open(1, kOther);
    // A reference into the cache, so the fields set below are the ones the window reads once the
    // event is fired. This stands in for the server's answer.
    CacheData::FetchPlayerInfo& fetched = Cache().m_FetchPlayer;
    fetched.RoleID = kOther;
    fetched.TotalWinCount = 8;
    fetched.TotalLoseCount = 2;
    fetched.HistoryCupCount = 900;
    fetched.HistoryRoundCount = 14;
    // Ten cards, with 4 first so that row and card id differ, and 1 and 2 repeated at the end to
    // fill the list.
    fetched.BattleCardIDs = {4, 1, 2, 3, 5, 6, 7, 8, 1, 2};
    // Shorter than the deck: the others are drawn at level 0.
    fetched.BattleCardLevels = {3, 2};
    // A skin of no row, then card 4's skin.
    fetched.BattleSkinIDs = {999, 81};
    m_Harness.Fire(EVENT_TYPE_N_OnSyncFetchPlayerData);

    EXPECT_EQ(window->_winValue->text(), "8");
    EXPECT_EQ(window->_loseValue->text(), "2");
    EXPECT_EQ(window->_maxCup->text(), "900");
    EXPECT_EQ(window->_maxCooperate->text(), "14");
    ASSERT_EQ(window->_cardList->numItems(), 10);
    struct Row {
        int index;
        const char* icon;
        // Empty: drawn without a level (level 0).
        const char* level;
    };
    // Row 0 is card 4 at level 3. It gets skin 81 although that is the second skin in the list, so
    // skins are matched by the card they belong to and not by position, and 999 is passed over.
    // Row 1 is card 1 with its plain icon and level 2; row 2 has no level left to take.
    for (const Row& r :
         {Row{0, "ui://avatar/skin_icon_81", "Lv.3"}, Row{1, "ui://avatar/card_icon_1", "Lv.2"},
          Row{2, "ui://avatar/card_icon_2", ""}}) {
        SCOPED_TRACE(r.index);
        auto* row = dynamic_cast<platform::ui::Component*>(window->_cardList->GetChildAt(r.index));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(dynamic_cast<platform::ui::Loader*>(row->GetChildByPath("icon"))->url(), r.icon);
        // Page 0 of this controller is the one with the level; on the other page the text isn't
        // looked at, as it isn't shown.
        const bool levelShown = UIBind::Ctrl(row, "showLevel")->selectedIndex() == 0;
        EXPECT_EQ(levelShown
                      ? dynamic_cast<platform::ui::TextField*>(row->GetChildByPath("level"))->text()
                      : std::string(),
                  r.level);
        EXPECT_TRUE(row->visible());
    }

    // A deck shorter than the list hides the rows past it.
    fetched.BattleCardIDs = {1, 2};
    m_Harness.Fire(EVENT_TYPE_N_OnSyncFetchPlayerData);
    // Rows 1 and 2 lie on either side of the end of a two-card deck. The rows past it remain in
    // the list, hidden, so they can be shown again for a longer deck.
    EXPECT_TRUE(window->_cardList->GetChildAt(1)->visible());
    EXPECT_FALSE(window->_cardList->GetChildAt(2)->visible());
}

TEST_F(FetchPlayerTest, FromAnAvatarTapToTheServersProfile) {
    // An avatar of player 1001 somewhere on screen, drawn from the role cache.
    platform::ui::Toolkit& toolkit = *platform::ui::Toolkit::Inst();
    auto made = toolkit.GetPackages().CreateObjectFromURL("ui://avatar/AvatarCom");
    ASSERT_NE(made, nullptr);
    // The name is what the driver finds the avatar by when it is clicked below.
    made->SetName("rivalAvatar");
    // The root takes ownership; the plain pointer kept here is for drawing into the avatar.
    auto* avatar = toolkit.GetRoot().AddChild(std::move(made));
    UIAvatarCom::PlayerComRender(1001, 0, dynamic_cast<platform::ui::Component*>(avatar), nullptr);
    // Sends the request for the role that the drawing above found missing. The wait that follows
    // matters, since the profile's name is checked soon after the tap and comes from this cache.
    Cache().DoRequestRoleCache();
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Cache().GetRoleCache(1001) != nullptr; }))
        << "the bundled server names player 1001";

    ASSERT_TRUE(m_Harness.Driver().FireClick("rivalAvatar")) << m_Harness.Driver().LastFailure();
    m_Harness.Advance(0.1f);
    auto* window = m_Harness.Window<UIFetchPlayer>(UI_WND::WT_FetchPlayer);
    ASSERT_NE(window, nullptr);
    // The tap hands over type 1, the same value the other tests pass to Open for an avatar.
    EXPECT_EQ(window->_fetchType, 1);
    EXPECT_EQ(window->_showPlayerID, 1001u);
    EXPECT_EQ(window->_name->text(), "Rival");

    // The win count marks the arrival of the answer. The other numbers and the deck come with the
    // same record, so they can be checked right after it without another wait.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return window->_winValue->text() == "30"; }))
        << "the record of the server's answer";
    EXPECT_EQ(window->_loseValue->text(), "12");
    EXPECT_EQ(window->_maxCup->text(), "300");
    EXPECT_EQ(window->_maxCooperate->text(), "42");
    ASSERT_EQ(window->_cardList->numItems(), 10);
    EXPECT_EQ(Cache().m_FetchPlayer.BattleCardIDs,
              (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The deck runs from 1 to 10, so card 4 is at index 3.
    auto* fourth = dynamic_cast<platform::ui::Component*>(window->_cardList->GetChildAt(3));
    EXPECT_EQ(dynamic_cast<platform::ui::Loader*>(fourth->GetChildByPath("icon"))->url(),
              "ui://avatar/skin_icon_81")
        << "card 4 in the player's skin 81";

    // Opened again within the minute: the kept profile, no new request.
    Close();
    // Blanked by hand because the window object outlives its hiding and would still show the old
    // 30; the text can come back only if the reopening draws the kept profile.
    window->_winValue->SetText("");
    Open(1, 1001);
    EXPECT_EQ(window->_winValue->text(), "30");
    // One request in the whole test, the one from the first opening.
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_fetch_player_data).size(), 1u);
}

}  // namespace
