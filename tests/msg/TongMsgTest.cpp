// The guild group and the guild store: the roster with its coalesced event, the guild's
// information, the guild lists, the applications, the change of guild, the viewed guild, the
// histories, the requests with their checks and bodies, and the refreshes of the guild notices.
#include "msg/TongMsg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ZvObjectPool.h"
#include "data/TongData.h"
#include "tests/support/CaseName.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/StoreMsgTestSupport.h"
#include "world/Player.h"

using namespace game;
using namespace zvtest;

namespace {

// The client player's id. The fixture also writes it as the guild's master where a case needs the
// own player to hold that rank.
constexpr uint32_t kRole = 42;
constexpr uint32_t kGuild = 900;

// Builds a fixed-length roster message of 16 bytes: the 2-byte message id, then 4 + 1 + 2 + 4 + 2
// + 1 bytes of fields. It carries no length of its own, so such messages can be joined with Cat
// into one payload, and the reader finds the next one by the known size.
Bytes Member(uint32_t id, uint8_t group, uint16_t donate, uint32_t cup, uint16_t tbCup = 0,
             uint8_t streak = 0) {
    return Cat({U16(s2c_sync_tong_member_info),
                U32(id),
                {group},
                U16(donate),
                U32(cup),
                U16(tbCup),
                {streak}});
}

Bytes Delete(uint32_t id) {
    return Cat({U16(s2c_delete_tong_member_notify), U32(id)});
}

// Builds the message that moves a version count on. Flag 1 sets the count sent with the roster
// request; flag 0 is used beside it where both counts must be non-default before a clear.
Bytes Version(uint8_t flag, uint32_t count) {
    return Cat({U16(s2c_update_tong_client_data_version), {flag}, U32(count)});
}

Bytes ChangeTong(uint32_t tongID, uint8_t reason) {
    return Cat({U16(s2c_change_player_tong_notify), U32(tongID), {reason}});
}

// Builds the information answer of kind 1, which carries the announcement. The length is passed
// apart from the text so that a test can make the two disagree, as with -1 and the three bytes of
// "abc".
Bytes Announcement(int32_t length, const std::string& text) {
    return VarMsg(s2c_apply_tong_info_respond,
                  Cat({{1}, U32(static_cast<uint32_t>(length)), Bytes(text.begin(), text.end())}));
}

// Builds one 18-byte guild row with 10 members, 100 cups to join and 2000 in total. The master's
// id is derived as tongID + 1, so a reader that mixes up the two ids is caught: guild 2 must come
// out with master 3.
Bytes Row(uint8_t level, uint32_t tongID) {
    return Cat({{level, 10}, U32(tongID), U32(tongID + 1), U32(100), U32(2000)});
}

// Builds a guild list of version 12. extraCount raises the count field without adding rows, so
// List(1, {8}, 1) claims two rows and holds one.
Bytes List(uint8_t isRank, std::initializer_list<uint32_t> ids, int extraCount = 0) {
    Bytes rows;
    for (uint32_t id : ids) {
        rows = Cat({rows, Row(3, id)});
    }
    return VarMsg(
        s2c_sync_tong_list_data,
        Cat({U32(12), {isRank}, U16(static_cast<uint16_t>(ids.size() + extraCount)), rows}));
}

// Builds the player's own applications. The count is a single byte, so a list here must stay
// within 255 ids.
Bytes PlayerApplies(uint8_t isClear, std::initializer_list<uint32_t> ids) {
    Bytes body{isClear, static_cast<uint8_t>(ids.size())};
    for (uint32_t id : ids) {
        body = Cat({body, U32(id)});
    }
    return VarMsg(s2c_sync_player_apply_join_tong_list, body);
}

// Lays text into a zero-filled field of a fixed width. The text must not be longer than width, and
// a text of exactly that width leaves no terminating zero.
Bytes Fixed(const std::string& text, std::size_t width) {
    Bytes b(width, 0);
    std::copy(text.begin(), text.end(), b.begin());
    return b;
}

// The fields stand in the order in which Fetch writes them, so {1, 100, 5, 0} means member 1 with
// 100 cups, 5 donated and group 0.
struct FetchMember {
    uint32_t id;
    uint32_t cup;
    uint16_t donate;
    uint8_t group;
};

// Builds the answer about a viewed guild: total cups 5000, cups to join 300, level 4, the member
// count, approve type 1 and a 128-byte announcement, followed by 11 bytes per member. The count
// sits between level and approve type, so a reader that swaps them is caught by the differing
// values.
Bytes Fetch(uint32_t tongID, const std::string& announcement, std::vector<FetchMember> members) {
    Bytes body = Cat({U32(tongID),
                      U32(5000),
                      U32(300),
                      {4, static_cast<uint8_t>(members.size()), 1},
                      Fixed(announcement, 128)});
    for (const FetchMember& m : members) {
        body = Cat({body, U32(m.id), U32(m.cup), U16(m.donate), {m.group}});
    }
    return VarMsg(s2c_respond_fetch_tong_info, body);
}

// Builds a history message whose count byte is taken from the entries. Kind 1 carries MemberEvent
// records of 13 bytes and kind 2 carries ChatLine records of 136 bytes, so the kind must fit the
// entries passed.
Bytes History(uint8_t kind, uint8_t full, int32_t version, const std::vector<Bytes>& entries) {
    Bytes body = Cat({{kind, full},
                      U32(static_cast<uint32_t>(version)),
                      {static_cast<uint8_t>(entries.size())}});
    for (const Bytes& e : entries) {
        body = Cat({body, e});
    }
    return VarMsg(s2c_respond_tong_history, body);
}

Bytes MemberEvent(uint8_t type, uint32_t member, uint32_t op, uint32_t time) {
    return Cat({{type}, U32(member), U32(op), U32(time)});
}

Bytes ChatLine(uint32_t member, uint32_t time, const std::string& text) {
    return Cat({U32(member), U32(time), Fixed(text, 128)});
}

// Fixture in which a client player of group 2 belongs to a guild. Tests push server bytes in
// through m_Client->Receive or call the store directly, then look at the store, the recorded
// events and the bytes sent.
class TongMsgTest : public StoreMsgTest {
protected:
    void SetUp() override {
        StoreMsgTest::SetUp();
        // Request cases compare the notices shown with these texts, so a changed text here must be
        // changed in their expectations too.
        m_Config->m_Languages[LAN_TYPE::Error] = {
            {"61", "already applied"}, {"76", "announcement length"}, {"77", "no right"}};
        m_Player = m_World->NewPlayer(kRole);
        m_World->m_ClientPlayerID = kRole;
        SetGuild(kGuild, 2);
        // Events raised while the fixture was being built are dropped, so the counts in a test
        // start from zero.
        m_Recorder->m_Events.clear();
    }
    // Writes the guild into both the player and the store, since the rights checks draw on the
    // player while the store keeps its own id. It bypasses the server messages, and it leaves
    // m_Master as it was.
    void SetGuild(uint32_t tongID, uint8_t group) {
        m_Player->m_TongID = tongID;
        m_Player->m_TongGroupIndex = group;
        Tong().m_TongID = tongID;
    }
    TongData& Tong() { return m_Data->m_Tong; }
    std::vector<Bytes>& Sent() { return Conn().m_Sent; }
    // The body of the last message sent (after the 6-byte header).
    Bytes LastBody() {
        // The failed expectation does not stop the test, so the empty case returns empty bytes
        // instead of reading the back of an empty vector.
        EXPECT_FALSE(Sent().empty());
        return Sent().empty() ? Bytes{} : Bytes(Sent().back().begin() + 6, Sent().back().end());
    }
    int Events(int32_t evt) const { return m_Recorder->Count(evt); }
    // The session is down and its reconnect step not due.
    void GoOffline() {
        // Both fields are needed: with the state alone, a request could start a reconnect at once,
        // while a connect time 100 ahead leaves it waiting to be replayed.
        m_Client->m_SocketConnectState = State::Invalid;
        m_Client->m_NextConnectTime = Now() + 100;
    }

    Player* m_Player = nullptr;
};

TEST_F(TongMsgTest, ThirtyMemberUpdatesInOnePayloadGiveOneEventAtTheNextTimerRun) {
    Bytes payload;
    for (uint32_t i = 1; i <= 30; ++i) {
        payload = Cat({payload, Member(i, 1, 10, 100 + i)});
    }
    m_Client->Receive(payload);
    EXPECT_EQ(Tong().m_Rosters.size(), 30u);
    EXPECT_EQ(Events(EVENT_TYPE_N_OnSyncTongMemberInfo), 0);
    // The steps add up to 0.05, 0.11 and 0.31 seconds. The event is absent after the first, fires
    // once by the second and does not fire again in the third, so the thirty updates have armed a
    // single event.
    m_Data->FrameLoop(0.05f);
    EXPECT_EQ(Events(EVENT_TYPE_N_OnSyncTongMemberInfo), 0) << "the store timer has not run yet";
    m_Data->FrameLoop(0.06f);
    EXPECT_EQ(Events(EVENT_TYPE_N_OnSyncTongMemberInfo), 1);
    m_Data->FrameLoop(0.2f);
    EXPECT_EQ(Events(EVENT_TYPE_N_OnSyncTongMemberInfo), 1);
}

TEST_F(TongMsgTest, AnUpdateOverwritesAHeldMemberAndADeletionOfAnUnknownOneChangesNothing) {
    m_Client->Receive(Cat({Member(7, 1, 10, 100, 5, 1), Member(8, 0, 1, 50)}));
    m_Client->Receive(Member(7, 3, 20, 300, 40, 6));
    ASSERT_EQ(Tong().m_Rosters.size(), 2u);
    const TongData::TongMemberInfo* m = Tong().GetMember(7);
    ASSERT_NE(m, nullptr);
    // The pointer equality shows that the lookup hands out the held record itself, and that the
    // second update for member 7 kept its place in the roster instead of adding a new entry.
    EXPECT_EQ(m, Tong().m_Rosters[0].get());
    EXPECT_EQ(m->groupID, 3);
    EXPECT_EQ(m->donate, 20);
    EXPECT_EQ(m->cup, 300u);
    EXPECT_EQ(m->tbCup, 40u);
    EXPECT_EQ(m->tbMaxSuccessiveWinCount, 6);

    // The updates above have armed the member event. It has to fire first, because the check on
    // _memberEvtTime could not otherwise tell whether deleting member 99 armed one.
    m_Data->FrameLoop(0.2f);
    m_Client->Receive(Delete(99));
    EXPECT_EQ(Tong().m_Rosters.size(), 2u);
    EXPECT_EQ(Tong()._memberEvtTime, 0.0f) << "no event is armed";
    m_Client->Receive(Delete(7));
    ASSERT_EQ(Tong().m_Rosters.size(), 1u);
    EXPECT_EQ(Tong().m_Rosters[0]->id, 8u);
    EXPECT_GT(Tong()._memberEvtTime, 0.0f);
}

// The members are chosen to tie on each key. By group, 2 leads with 3, then 3 and 1 share group 1
// and are split by 500 against 100 cups, and 4 comes last with group 0. By donation, 1 and 4 share
// 30 and are split by 100 against 50 cups.
TEST_F(TongMsgTest, TheRosterSortsByEachKeyWithTheCupOrderBehind) {
    m_Client->Receive(Cat({Member(1, 1, 30, 100, 9), Member(2, 3, 10, 100, 1),
                           Member(3, 1, 20, 500, 9), Member(4, 0, 30, 50, 2)}));
    auto ids = [this] {
        std::vector<uint32_t> out;
        for (const auto& m : Tong().m_Rosters) {
            out.push_back(m->id);
        }
        return out;
    };
    Tong().SortRoster(0);
    EXPECT_EQ(ids(), (std::vector<uint32_t>{3, 1, 2, 4}));
    Tong().SortRoster(1);
    EXPECT_EQ(ids(), (std::vector<uint32_t>{2, 3, 1, 4}));
    Tong().SortRoster(2);
    EXPECT_EQ(ids(), (std::vector<uint32_t>{1, 4, 3, 2}));
    Tong().SortRoster(3);
    EXPECT_EQ(ids(), (std::vector<uint32_t>{3, 1, 4, 2}));
    // The sorts run one after another on the same roster, so this expects the order left by key 3:
    // key 7 must not disturb it. Moving the call behind another sort would change the expected
    // ids.
    Tong().SortRoster(7);
    EXPECT_EQ(ids(), (std::vector<uint32_t>{3, 1, 4, 2}));
}

TEST_F(TongMsgTest, TheGuildInformationAndItsAnnouncement) {
    // The leading 0 is the kind byte that selects the full information. The values are all
    // different where neighbouring fields have the same width, so a shifted or swapped read shows
    // up.
    m_Client->Receive(VarMsg(s2c_apply_tong_info_respond, Cat({{0, 5, 17, 1},
                                                               U32(800),
                                                               U32(kRole),
                                                               U32(11),
                                                               U32(12),
                                                               U32(13),
                                                               U32(14),
                                                               U32(9000),
                                                               U16(3)})));
    EXPECT_EQ(Tong().m_Level, 5);
    EXPECT_EQ(Tong().m_MemberCount, 17);
    EXPECT_EQ(Tong().m_ApproveType, 1);
    EXPECT_EQ(Tong().m_AutoJoinCup, 800u);
    EXPECT_EQ(Tong().m_Master, kRole);
    EXPECT_EQ(Tong().m_LevelExp, 11);
    EXPECT_EQ(Tong().m_PassportExp, 12);
    EXPECT_EQ(Tong().m_DayPassportExp, 13);
    EXPECT_EQ(Tong().m_nDayExp, 14);
    EXPECT_EQ(Tong().m_TotalCup, 9000u);
    EXPECT_EQ(Tong().m_Rank, 3);
    // The string is built with an explicit size because a plain literal would stop at the zero.
    // The length 6 counts the terminator, yet the stored text must be the five characters of
    // "hello".
    m_Client->Receive(Announcement(6, std::string("hello\0", 6)));
    EXPECT_EQ(Tong().m_Announcement, "hello");
    EXPECT_EQ(Events(EVENT_TYPE_N_TongOnApplyTongInfoRespond), 2);
    m_Client->Receive(VarMsg(s2c_apply_tong_info_respond, {2}));
    EXPECT_EQ(Events(EVENT_TYPE_N_TongOnApplyTongInfoRespond), 3) << "another kind still fires";
}

TEST_F(TongMsgTest, AnAnnouncementOf1024BytesOrANegativeLengthKeepsTheOldOne) {
    m_Client->Receive(Announcement(2, "hi"));
    platform::engine::EngineLog::Instance().ClearRecent();
    // A version message follows in the same payload to prove that the oversized text is skipped to
    // its end. If the reader stopped short, the count 5 would not arrive.
    m_Client->Receive(Cat({Announcement(1024, std::string(1024, 'x')), Version(1, 5)}));
    EXPECT_EQ(CountLines("read bytes trim limit 1024."), 1);
    EXPECT_EQ(Tong().m_Announcement, "hi");
    EXPECT_EQ(Tong()._lastRosterUpdateCount, 5) << "the next message is read";
    // Counted after the oversized message, so the comparison below concerns the negative length
    // alone.
    const int before = Events(EVENT_TYPE_N_TongOnApplyTongInfoRespond);
    m_Client->Receive(Announcement(-1, "abc"));
    EXPECT_EQ(Tong().m_Announcement, "hi");
    EXPECT_EQ(Events(EVENT_TYPE_N_TongOnApplyTongInfoRespond), before) << "malformed";
}

TEST_F(TongMsgTest, TheGuildListsBothFlagsAndACountPastTheMessage) {
    m_Client->Receive(List(0, {1, 2}));
    m_Client->Receive(List(1, {5}));
    ASSERT_EQ(Tong().m_RecommendTongList.size(), 2u);
    ASSERT_EQ(Tong().m_RankTongList.size(), 1u);
    const TongData::TongSimpleInfo& row = *Tong().m_RecommendTongList[1];
    EXPECT_EQ(row.level, 3);
    EXPECT_EQ(row.memberCount, 10);
    EXPECT_EQ(row.tongID, 2u);
    EXPECT_EQ(row.masterID, 3u);
    EXPECT_EQ(row.autoJoinCup, 100u);
    EXPECT_EQ(row.totalCup, 2000u);
    EXPECT_EQ(Tong()._tongListClientVersion, 12);
    // A second list with flag 0 replaces the two recommended rows and does not append to them. It
    // is the third valid list, hence three events.
    m_Client->Receive(List(0, {7}));
    ASSERT_EQ(Tong().m_RecommendTongList.size(), 1u);
    EXPECT_EQ(Tong().m_RecommendTongList[0]->tongID, 7u);
    EXPECT_EQ(Events(EVENT_TYPE_N_OnSyncTongListData), 3);

    // The count says two rows but one is present. The held ranked list with guild 5 must survive,
    // so the old rows may not be dropped before the new ones have proved readable.
    m_Client->Receive(List(1, {8}, 1));
    ASSERT_EQ(Tong().m_RankTongList.size(), 1u) << "a count past the message changes nothing";
    EXPECT_EQ(Tong().m_RankTongList[0]->tongID, 5u);
    EXPECT_EQ(Events(EVENT_TYPE_N_OnSyncTongListData), 3);
}

TEST_F(TongMsgTest, ApplicationListsReplaceOrAppend) {
    // The body is the list's version, a 16-bit count and the ids. The version is kept because the
    // next request for this list sends it back.
    m_Client->Receive(
        VarMsg(s2c_sync_apply_join_list_data, Cat({U32(4), U16(2), U32(71), U32(72)})));
    EXPECT_EQ(Tong().m_TongApplyInfoList, (std::vector<uint32_t>{71, 72}));
    EXPECT_EQ(Tong()._applyJoinListClientVersion, 4);
    EXPECT_EQ(Events(EVENT_TYPE_N_OnSyncApplyJoinListData), 1);

    m_Client->Receive(PlayerApplies(1, {5, 6}));
    m_Client->Receive(PlayerApplies(0, {7}));
    EXPECT_EQ(Tong().m_PlayerApplyTong, (std::vector<uint32_t>{5, 6, 7})) << "clear 0 appends";
    m_Client->Receive(PlayerApplies(1, {8}));
    EXPECT_EQ(Tong().m_PlayerApplyTong, (std::vector<uint32_t>{8}));
    EXPECT_EQ(Events(EVENT_TYPE_N_OnSyncPlayerApplyJoinTongList), 3);
}

TEST_F(TongMsgTest, TheViewedGuildIsSortedAndMayHaveNoMembers) {
    // The expected order is group first, then cups, both descending: member 2 leads with group 3
    // despite its 50 cups, then member 3 with 200 comes before member 1 with 100.
    m_Client->Receive(Fetch(55, "come in", {{1, 100, 5, 0}, {2, 50, 6, 3}, {3, 200, 7, 0}}));
    // A reference to the store's own record, which the second answer refills in place. The checks
    // after it therefore see guild 56 without fetching the record again.
    const TongData::FetchTongInfo& f = Tong().m_FetchTong;
    EXPECT_EQ(f.tongID, 55u);
    EXPECT_EQ(f.totalCup, 5000u);
    EXPECT_EQ(f.autoJoinCup, 300u);
    EXPECT_EQ(f.level, 4);
    EXPECT_EQ(f.approveType, 1);
    EXPECT_EQ(f.announcement, "come in");
    ASSERT_EQ(f.members.size(), 3u);
    EXPECT_EQ(f.members[0]->id, 2u);
    EXPECT_EQ(f.members[1]->id, 3u);
    EXPECT_EQ(f.members[2]->id, 1u);
    EXPECT_EQ(f.members[2]->donate, 5);

    m_Client->Receive(Fetch(56, "empty", {}));
    EXPECT_EQ(f.tongID, 56u);
    EXPECT_EQ(f.announcement, "empty");
    EXPECT_TRUE(f.members.empty());
    EXPECT_EQ(Events(EVENT_TYPE_N_RespondFetchTongInfo), 2);
}

TEST_F(TongMsgTest, SearchingTheHeldGuildAnswersAtOnceAndAnotherResetsFirst) {
    m_Client->Receive(Fetch(55, "x", {{1, 100, 5, 0}}));
    m_Recorder->m_Events.clear();
    Tong().RequestSearchTong(55);
    EXPECT_EQ(Events(EVENT_TYPE_N_RespondFetchTongInfo), 1);
    EXPECT_TRUE(Sent().empty());

    // A different id must empty the record before the request goes out, so the previous guild's
    // members are not left on view while the answer is awaited.
    Tong().RequestSearchTong(60);
    EXPECT_EQ(Tong().m_FetchTong.tongID, 0u);
    EXPECT_TRUE(Tong().m_FetchTong.members.empty());
    EXPECT_TRUE(Tong().m_FetchTong.announcement.empty());
    EXPECT_EQ(m_Client->SentIds(), std::vector<uint16_t>{c2s_fetch_tong_info_request});
    EXPECT_EQ(LastBody(), U32(60));
}

TEST_F(TongMsgTest, AChangeOfGuildEmptiesTheStoreAndSetsTheWelcomeForANewGuild) {
    // A roster entry is needed first, so that the emptiness after the change proves something.
    m_Client->Receive(Member(7, 1, 10, 100));
    m_Client->Receive(ChangeTong(0, TongData::ctrQuit));
    EXPECT_TRUE(Tong().m_Rosters.empty());
    EXPECT_EQ(Tong().m_TongID, 0u);
    EXPECT_FALSE(Tong().m_IsShowWelcome);
    EXPECT_EQ(m_Player->m_TongID, 0u);
    EXPECT_EQ(Events(EVENT_TYPE_N_TongOnChangePlayerTongNotify), 1);
    EXPECT_EQ(EventManager::Inst().m_Arg1, TongData::ctrQuit);

    m_Client->Receive(ChangeTong(77, TongData::ctrJoin));
    EXPECT_EQ(Tong().m_TongID, 77u);
    EXPECT_EQ(m_Player->m_TongID, 77u);
    // The player started in group 2. Joining puts the group back to 0, and the separate group
    // message then raises it to 3.
    EXPECT_EQ(m_Player->m_TongGroupIndex, 0);
    EXPECT_TRUE(Tong().m_IsShowWelcome);
    EXPECT_EQ(EventManager::Inst().m_Arg1, TongData::ctrJoin);

    m_Client->Receive(Cat({U16(s2c_change_player_tong_group_notify), {3}}));
    EXPECT_EQ(m_Player->m_TongGroupIndex, 3);

    // Without a client player, both the guild change and the group change are ignored: the store
    // stays at 77, the player's group at 3, and no event fires.
    m_World->m_ClientPlayerID = 0;
    m_Recorder->m_Events.clear();
    m_Client->Receive(
        Cat({ChangeTong(88, TongData::ctrJoin), U16(s2c_change_player_tong_group_notify), {1}}));
    EXPECT_EQ(Tong().m_TongID, 77u) << "nothing without an own player";
    EXPECT_EQ(m_Player->m_TongGroupIndex, 3);
    EXPECT_EQ(Events(EVENT_TYPE_N_TongOnChangePlayerTongNotify), 0);
}

TEST_F(TongMsgTest, HistoriesReplaceOrAppendAndTheirVersionsGoOut) {
    // The full flag decides between replacing and appending: two lines, then one more with flag 0
    // give three, and the next message with flag 1 leaves a single line. The version is taken over
    // in either case.
    m_Client->Receive(History(2, 1, 8, {ChatLine(1, 100, "a"), ChatLine(2, 101, "b")}));
    m_Client->Receive(History(2, 0, 9, {ChatLine(3, 102, "c")}));
    ASSERT_EQ(Tong().m_ChatHistorys.size(), 3u);
    EXPECT_EQ(Tong().m_ChatHistorys[2]->chatMsg, "c");
    EXPECT_EQ(Tong()._chatVersion, 9);
    m_Client->Receive(History(2, 1, 10, {ChatLine(4, 103, "d")}));
    ASSERT_EQ(Tong().m_ChatHistorys.size(), 1u) << "the full flag replaces";
    EXPECT_EQ(Tong().m_ChatHistorys[0]->memberID, 4u);

    m_Client->Receive(History(1, 1, 3, {MemberEvent(2, 5, 6, 200)}));
    ASSERT_EQ(Tong().m_MemberHistorys.size(), 1u);
    EXPECT_EQ(Tong().m_MemberHistorys[0]->type, 2);
    EXPECT_EQ(Tong().m_MemberHistorys[0]->operateID, 6u);
    EXPECT_EQ(Tong().m_MemberHistorys[0]->time, 200);
    EXPECT_EQ(Tong()._memberVersion, 3);

    // Reset by hand so that the kind 3 message is what sets it again. That kind touches neither
    // version, but it still marks the chat as changed and fires the event.
    Tong()._isChatMsgsChange = false;
    m_Recorder->m_Events.clear();
    m_Client->Receive(History(3, 1, 99, {}));
    EXPECT_TRUE(Tong()._isChatMsgsChange);
    EXPECT_EQ(Events(EVENT_TYPE_N_OnRespondTongHistory), 1);
    EXPECT_EQ(Tong()._memberVersion, 3);
    EXPECT_EQ(Tong()._chatVersion, 10);

    // A count past the message: nothing is taken, no event.
    Bytes cut = History(1, 1, 4, {MemberEvent(1, 1, 1, 1)});
    // Byte 10 is the entry count, after four bytes of message id and length, the kind, the full
    // flag and the four-byte version. It now claims two entries where one is present.
    cut[10] = 2;
    m_Client->Receive(cut);
    EXPECT_EQ(Tong().m_MemberHistorys.size(), 1u);
    EXPECT_EQ(Events(EVENT_TYPE_N_OnRespondTongHistory), 1);

    // The request carries the member version, chat version, room update count and red packet id,
    // in that order. The member version is still 3, because the cut message with version 4 was not
    // taken.
    Tong().m_TongRoomUpdateCount = 6;
    Tong().m_RedPacketInfo.redPacketID = 70;
    Tong().RequestTongHistory();
    EXPECT_EQ(m_Client->SentIds(), std::vector<uint16_t>{c2s_request_tong_history});
    EXPECT_EQ(LastBody(), Cat({U32(3), U32(10), U32(6), U32(70)}));
}

TEST_F(TongMsgTest, ClearingEmptiesTheStoreAndTheRequestsSendMinusOne) {
    // Fills the store in one payload, with both version counts set, so that the clear has
    // something to undo in each part checked below.
    m_Client->Receive(
        Cat({Member(7, 1, 10, 100), Version(0, 4), Version(1, 5), List(0, {1}),
             Fetch(55, "x", {{1, 2, 3, 0}}), History(2, 1, 8, {ChatLine(1, 100, "a")})}));
    Tong().m_IsShowDonateNotice = false;
    Tong().m_TongRoomUpdateCount = 3;
    Tong().ClearData();
    EXPECT_TRUE(Tong().m_Rosters.empty());
    EXPECT_TRUE(Tong().m_RecommendTongList.empty());
    EXPECT_TRUE(Tong().m_ChatHistorys.empty());
    EXPECT_EQ(Tong().m_FetchTong.tongID, 0u);
    EXPECT_TRUE(Tong().m_FetchTong.members.empty());
    EXPECT_EQ(Tong()._tongListClientVersion, -1);
    EXPECT_EQ(Tong()._chatVersion, -1);
    EXPECT_FALSE(Tong().m_IsShowDonateNotice) << "kept";
    EXPECT_EQ(Tong().m_TongRoomUpdateCount, 3) << "kept";

    // After the clear the versions go out as -1, which is 0xFFFFFFFF in the four unsigned bytes.
    // The roster request adds a count of 0, as no members are held.
    Tong().ApplyTongInfo();
    Tong().ApplyTongRoster();
    EXPECT_EQ(m_Client->SentIds(),
              (std::vector<uint16_t>{c2s_apply_tong_info_request, c2s_update_tong_roster_request}));
    // LastBody reads the last message, so the first one is cut out here by skipping its 6-byte
    // header.
    EXPECT_EQ(Bytes(Sent()[0].begin() + 6, Sent()[0].end()), U32(0xFFFFFFFF));
    EXPECT_EQ(LastBody(), Cat({U32(0xFFFFFFFF), U32(0)}));
}

TEST_F(TongMsgTest, TheRosterRequestListsTheHeldMembersAndTakesThemAnewAtReplay) {
    m_Client->Receive(Cat({Member(7, 1, 10, 100), Version(1, 5)}));
    Tong().ApplyTongRoster();
    EXPECT_EQ(LastBody(), Cat({U32(5), U32(1), U32(7)}));
    Sent().clear();

    GoOffline();
    Tong().ApplyTongRoster();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(m_Client->m_NetClientMsg->m_CacheProtoID, c2s_update_tong_roster_request);
    // Arrives while the request is parked. The replay must list 7 and 8, which shows that the body
    // is built from the roster at replay and is not stored when the request is parked.
    m_Client->Receive(Member(8, 1, 10, 90));
    m_Client->m_SocketConnectState = State::ConnectSuccess;
    m_Client->RetrySendCacheProto();
    EXPECT_EQ(m_Client->SentIds(), std::vector<uint16_t>{c2s_update_tong_roster_request});
    EXPECT_EQ(LastBody(), Cat({U32(5), U32(2), U32(7), U32(8)}));
    // This id marks that no request is parked, so the replay has used up the one it held.
    EXPECT_EQ(m_Client->m_NetClientMsg->m_CacheProtoID, client_gs_connection_begin);
}

// A request made from the store, with the rights the client player has.
struct RequestCase {
    // Names the case through CaseName. GoogleTest needs test names to be unique within a suite, so
    // a new row needs a name of its own.
    const char* name;
    uint8_t group;
    std::function<void(TongData&)> request;
    // The message ids expected, in the order of sending. An empty list means the request must be
    // stopped before it reaches the connection.
    std::vector<uint16_t> sent;
    // Compared only when sent is not empty, and then only with the last message, so a case with
    // several messages leaves the earlier bodies unchecked.
    Bytes lastBody;
    std::vector<std::string> notices;
};

// Puts records straight into the roster, without a message or an event: 5 in group 1, 6 in group 2
// and the client player as master in group 4. It returns the store so that a request can be
// chained onto the call.
TongData& AddMembers(TongData& t) {
    auto member = [&t](uint32_t id, int32_t group) {
        auto m = std::make_unique<TongData::TongMemberInfo>();
        m->id = id;
        m->groupID = group;
        t.m_Rosters.push_back(std::move(m));
    };
    member(5, 1);
    member(6, 2);
    member(kRole, 4);
    t.m_Master = kRole;
    return t;
}

// Each ASCII letter counts as one unit and one byte. The cases with three-byte and four-byte
// characters show where the two measures part.
std::string Units(int n) {
    return std::string(static_cast<std::size_t>(n), 'a');
}

// The limits are probed from both sides, and the order of the checks is fixed as well: 128 units
// without the right report the length, not the right. Text lengths on the wire include the
// terminator, so 127 letters go out with 128. In the auto join body, kind 2 and length 5 precede
// the type 1 and 500, written as F4 01 00 00.
const RequestCase kRequests[] = {
    {"announcement of 0 units",
     2,
     [](TongData& t) { t.ApplyModifyAnnouncement(""); },
     {},
     {},
     {"announcement length"}},
    {"announcement of 128 units without the right",
     0,
     [](TongData& t) { t.ApplyModifyAnnouncement(Units(128)); },
     {},
     {},
     {"announcement length"}},
    {"announcement of 127 units without the right",
     1,
     [](TongData& t) { t.ApplyModifyAnnouncement(Units(127)); },
     {},
     {},
     {"no right"}},
    {"announcement of 127 units",
     2,
     [](TongData& t) { t.ApplyModifyAnnouncement(Units(127)); },
     {c2s_modify_tong_info_request},
     Cat({{1}, U16(128), Bytes(127, 'a'), {0}}),
     {}},
    {"announcement of 10 bytes",
     2,
     [](TongData& t) { t.ApplyModifyAnnouncement("\xE4\xBD\xA0\xE5\xA5\xBD\xE5\x95\x8A!"); },
     {c2s_modify_tong_info_request},
     Cat({{1, 11, 0}, {0xE4, 0xBD, 0xA0, 0xE5, 0xA5, 0xBD, 0xE5, 0x95, 0x8A, '!'}, {0}}),
     {}},
    // 43 units in 129 bytes: the 128-byte field with its terminator would cut a character.
    {"announcement of 43 three-byte characters",
     2,
     [](TongData& t) {
         std::string text;
         for (int i = 0; i < 43; ++i) {
             text += "\xE4\xBD\xA0";
         }
         EXPECT_FALSE(t.ApplyModifyAnnouncement(text));
     },
     {},
     {},
     {"announcement length"}},
    {"auto join cup",
     2,
     [](TongData& t) { t.ApplyModifyAutoJoinCup(1, 500); },
     {c2s_modify_tong_info_request},
     {2, 5, 0, 1, 0xF4, 1, 0, 0},
     {}},
    {"auto join cup without the right",
     1,
     [](TongData& t) { t.ApplyModifyAutoJoinCup(1, 500); },
     {},
     {},
     {}},
    {"change group to 3",
     2,
     [](TongData& t) { AddMembers(t).ChangeMemberGroup(5, 3); },
     {c2s_change_tong_member_group_request},
     Cat({U32(5), {3}}),
     {}},
    {"change group to 4",
     2,
     [](TongData& t) { AddMembers(t).ChangeMemberGroup(5, 4); },
     {},
     {},
     {}},
    {"change group of the master",
     2,
     [](TongData& t) { AddMembers(t).ChangeMemberGroup(kRole, 2); },
     {},
     {},
     {}},
    {"change group to the same",
     2,
     [](TongData& t) { AddMembers(t).ChangeMemberGroup(6, 2); },
     {},
     {},
     {}},
    {"change group of someone outside",
     2,
     [](TongData& t) { AddMembers(t).ChangeMemberGroup(99, 2); },
     {},
     {},
     {}},
    {"kick out",
     2,
     [](TongData& t) { AddMembers(t).ApplyKickOutMember(5); },
     {c2s_apply_kick_out_tong_member_request},
     U32(5),
     {}},
    {"kick out the master",
     4,
     [](TongData& t) { AddMembers(t).ApplyKickOutMember(kRole); },
     {},
     {},
     {}},
    {"change master",
     4,
     [](TongData& t) { AddMembers(t).ChangeMaster(6); },
     {c2s_change_tong_master_request},
     U32(6),
     {}},
    {"invite",
     2,
     [](TongData& t) { t.InvitePlayerJoinTong(12); },
     {c2s_invite_player_join_tong_request},
     U32(12),
     {}},
    {"invite without the right", 1, [](TongData& t) { t.InvitePlayerJoinTong(12); }, {}, {}, {}},
    {"recommended list without cool-down, twice",
     0,
     [](TongData& t) {
         // With the second argument false, a call does not start the cool-down, so the next one
         // goes out too.
         t.RequestGetTongListData(false, false);
         t.RequestGetTongListData(false, false);
     },
     {c2s_get_tong_list_data_request, c2s_get_tong_list_data_request},
     Cat({U32(0xFFFFFFFF), {0}}),
     {}},
    {"recommended list with cool-down",
     0,
     [](TongData& t) {
         // The cool-down started here lasts 10 seconds and also holds back calls that did not ask
         // for one, so the call with false at 9.9 seconds is stopped as well.
         t.RequestGetTongListData(false, true);
         t.FrameLoop(9.9f);
         t.RequestGetTongListData(false, true);
         t.RequestGetTongListData(false, false);
     },
     {c2s_get_tong_list_data_request},
     Cat({U32(0xFFFFFFFF), {0}}),
     {}},
    {"recommended list after its cool-down",
     0,
     [](TongData& t) {
         t.RequestGetTongListData(false, true);
         t.FrameLoop(10.0f);
         t.RequestGetTongListData(false, false);
     },
     {c2s_get_tong_list_data_request, c2s_get_tong_list_data_request},
     Cat({U32(0xFFFFFFFF), {0}}),
     {}},
    {"ranked list cools down 300 s",
     0,
     [](TongData& t) {
         // The two lists cool down apart. At 299 seconds the ranked list is still held back while
         // the recommended one goes out; one more second makes 300 and lets the ranked request
         // through, giving three messages in all.
         t.RequestGetTongListData(true, true);
         t.FrameLoop(299.0f);
         t.RequestGetTongListData(true, false);
         t.RequestGetTongListData(false, false);
         t.FrameLoop(1.0f);
         t.RequestGetTongListData(true, false);
     },
     {c2s_get_tong_list_data_request, c2s_get_tong_list_data_request,
      c2s_get_tong_list_data_request},
     Cat({U32(0xFFFFFFFF), {1}}),
     {}},
    {"agree all on an empty list", 2, [](TongData& t) { t.AgreeAllJoinApply(true); }, {}, {}, {}},
    {"agree all",
     2,
     [](TongData& t) {
         // Agreeing to the whole list sends one message per applicant, so two ids give two
         // messages, and the last body names applicant 4.
         t.m_TongApplyInfoList = {3, 4};
         t.AgreeAllJoinApply(false);
     },
     {c2s_agree_join_tong_application, c2s_agree_join_tong_application},
     Cat({U32(4), {0}}),
     {}},
    {"join twice",
     0,
     [](TongData& t) {
         t.RequestJoinTong(5);
         // Stands for the server's list of the player's applications. With guild 5 in it, the
         // second request ends in a notice and is not sent.
         t.m_PlayerApplyTong.push_back(5);
         t.RequestJoinTong(5);
     },
     {c2s_apply_join_tong_request},
     U32(5),
     {"already applied"}},
    {"apply join list",
     2,
     [](TongData& t) {
         t._applyJoinListClientVersion = 9;
         t.RequestGetApplyJoinList();
     },
     {c2s_get_apply_join_list_data_request},
     U32(9),
     {}},
    {"create with 31 units",
     0,
     [](TongData& t) { EXPECT_TRUE(t.ApplyCreateTong(Units(31))); },
     {c2s_apply_create_tong_request},
     Cat({Bytes(31, 'a'), {0}}),
     {}},
    {"create with 32 units",
     0,
     [](TongData& t) { EXPECT_FALSE(t.ApplyCreateTong(Units(32))); },
     {},
     {},
     {}},
    {"create with 8 four-byte characters",
     0,
     [](TongData& t) {
         // Eight characters make 16 units but 32 bytes, which fill the 32-byte name field exactly
         // and leave no terminator. The request still goes out.
         std::string name;
         for (int i = 0; i < 8; ++i) {
             name += "\xF0\x9F\x98\x80";
         }
         EXPECT_TRUE(t.ApplyCreateTong(name));
     },
     {c2s_apply_create_tong_request},
     Cat({{0xF0, 0x9F, 0x98, 0x80},
          {0xF0, 0x9F, 0x98, 0x80},
          {0xF0, 0x9F, 0x98, 0x80},
          {0xF0, 0x9F, 0x98, 0x80},
          {0xF0, 0x9F, 0x98, 0x80},
          {0xF0, 0x9F, 0x98, 0x80},
          {0xF0, 0x9F, 0x98, 0x80},
          {0xF0, 0x9F, 0x98, 0x80}}),
     {}},
    {"create with 16 four-byte characters",
     0,
     [](TongData& t) {
         std::string name;
         // Sixteen characters of two units each make 32, one more than allowed, so the name is
         // refused by its units.
         for (int i = 0; i < 16; ++i) {
             name += "\xF0\x9F\x98\x80";
         }
         EXPECT_FALSE(t.ApplyCreateTong(name)) << "32 units";
     },
     {},
     {},
     {}},
    {"create with 31 three-byte characters",
     0,
     [](TongData& t) {
         std::string name;
         // The 31 units pass the unit limit, but the 93 bytes do not fit the 32-byte field. The
         // call returns true and no message is sent.
         for (int i = 0; i < 31; ++i) {
             name += "\xE4\xBD\xA0";
         }
         EXPECT_TRUE(t.ApplyCreateTong(name)) << "answered as accepted";
     },
     {},
     {},
     {}},
};

class TongRequestTest : public TongMsgTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(TongRequestTest, ChecksThenSends) {
    const RequestCase& c = GetParam();
    // Replaces the group 2 given by SetUp and leaves the guild itself in place, so the rights vary
    // by group alone.
    m_Player->m_TongGroupIndex = c.group;
    c.request(Tong());
    EXPECT_EQ(m_Client->SentIds(), c.sent);
    // LastBody reports a failure when nothing was sent, so the cases that expect no message must
    // skip it.
    if (!c.sent.empty()) {
        EXPECT_EQ(LastBody(), c.lastBody);
    }
    EXPECT_EQ(Notices(), c.notices);
}

INSTANTIATE_TEST_SUITE_P(Requests, TongRequestTest, ::testing::ValuesIn(kRequests), CaseName{});

TEST_F(TongMsgTest, ModificationsOfOtherKindsCarryTheKindByteAndAreNeverParked) {
    // A kind without fields of its own sends its kind byte and nothing more; the cup values and
    // the text are left out of the body.
    EXPECT_TRUE(TongMsg::DoModifyTongInfoRequest(*m_Client, TongData::tmrEnd, 1, 2, "x"));
    EXPECT_EQ(LastBody(), Bytes{3});
    GoOffline();
    // While offline the call reports false and the parked id keeps its idle value, unlike the
    // roster request, which waits for the reconnect.
    EXPECT_FALSE(TongMsg::DoModifyTongInfoRequest(*m_Client, TongData::tmrCupAutoJoin, 1, 2, ""));
    EXPECT_EQ(m_Client->m_NetClientMsg->m_CacheProtoID, client_gs_connection_begin);
}

TEST_F(TongMsgTest, AgreeingOneApplicationRemovesItAndFiresOnlyWhenListed) {
    Tong().m_TongApplyInfoList = {3, 4};
    Tong().AgreeJoinApplication(3, true);
    EXPECT_EQ(Tong().m_TongApplyInfoList, std::vector<uint32_t>{4});
    EXPECT_EQ(Events(EVENT_TYPE_N_RemovePlayerJoinTongApplication), 1);
    // Applicant 9 is not listed, so there is nothing to remove and no event, but the answer is
    // still sent. That is why two messages are expected with one event.
    Tong().AgreeJoinApplication(9, false);
    EXPECT_EQ(Events(EVENT_TYPE_N_RemovePlayerJoinTongApplication), 1);
    EXPECT_EQ(Sent().size(), 2u);
    EXPECT_EQ(LastBody(), Cat({U32(9), {0}}));
}

TEST_F(TongMsgTest, TheRightsFollowTheClientPlayer) {
    SetGuild(kGuild, 1);
    EXPECT_FALSE(Tong().CanOptBase());
    EXPECT_FALSE(Tong().CanOptSchema());
    // The steps build on each other: the player stays master from here on, as SetGuild does not
    // change m_Master. The last check therefore fails for want of a client player, not for want of
    // rank.
    Tong().m_Master = kRole;
    EXPECT_TRUE(Tong().CanOptSchema());
    SetGuild(kGuild, 2);
    EXPECT_TRUE(Tong().CanOptBase());
    SetGuild(0, 3);
    EXPECT_FALSE(Tong().CanOptBase());
    EXPECT_TRUE(Tong().CanOptSchema());
    m_World->m_ClientPlayerID = 0;
    EXPECT_FALSE(Tong().CanOptSchema());
}

struct NotifyCase {
    const char* name;
    uint8_t code;
    // Compared with its order, so a code that refreshes both parts must ask for the roster before
    // the information.
    std::vector<uint16_t> sent;
};

// Codes of the three outcomes: roster alone, roster and information, or information alone. Code 99
// stands for a notice that refreshes nothing.
const NotifyCase kNotifies[] = {
    {"code 1", 1, {c2s_update_tong_roster_request}},
    {"code 13", 13, {c2s_update_tong_roster_request}},
    {"code 20", 20, {c2s_update_tong_roster_request}},
    {"code 30", 30, {c2s_update_tong_roster_request}},
    {"code 22", 22, {c2s_update_tong_roster_request, c2s_apply_tong_info_request}},
    {"code 28", 28, {c2s_update_tong_roster_request, c2s_apply_tong_info_request}},
    {"code 16", 16, {c2s_apply_tong_info_request}},
    {"code 31", 31, {c2s_apply_tong_info_request}},
    {"code 99", 99, {}},
};

class TongNotifyTest : public TongMsgTest, public ::testing::WithParamInterface<NotifyCase> {};

TEST_P(TongNotifyTest, AGuildNoticeRefreshesWhatItsCodeNeeds) {
    const NotifyCase& c = GetParam();
    // Only the code byte varies between the cases; the byte 8 before it and the other fields stay
    // fixed.
    m_Client->Receive(VarMsg(s2c_message_notify, Cat({U32(1), U32(2), U32(3), {8, c.code}, {0}})));
    EXPECT_EQ(m_Client->SentIds(), c.sent);
}

INSTANTIATE_TEST_SUITE_P(Codes, TongNotifyTest, ::testing::ValuesIn(kNotifies), CaseName{});

TEST_F(TongMsgTest, PooledRecordsGoBackOnceWhenTheStoreIsCleared) {
    using Pool = ZvObjectPool<TongData::TongMemberInfo>;
    // The pool is shared by the whole process, so its limit is kept and set again at the end;
    // otherwise later tests would run with 100. Emptying it first makes the counts below start
    // from zero.
    const int32_t max = Pool::GetMaxCount();
    Pool::UnInit();
    Pool::Init(100);
    m_Client->Receive(Cat({Member(1, 1, 1, 1), Member(2, 1, 1, 1), Fetch(5, "", {{3, 1, 1, 0}})}));
    Tong().ClearData();
    // The pool counts the records waiting in it: two from the roster and one from the viewed
    // guild.
    EXPECT_EQ(Pool::GetCount(), 3);
    // Clearing and resetting again must not hand back the same records, as a record held twice by
    // the pool could later be given to two owners.
    Tong().ClearData();
    Tong().m_FetchTong.Reset();
    EXPECT_EQ(Pool::GetCount(), 3);
    m_Client->Receive(Member(4, 1, 1, 1));
    EXPECT_EQ(Pool::GetCount(), 2) << "taken from the pool";
    Pool::UnInit();
    Pool::Init(max);
}

}  // namespace
