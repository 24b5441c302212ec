// The friend messages over a session with the data stores: the friend list's order, received
// applications from blacklisted players, the server's result codes, the player search, the
// blacklist, the sent applications, the recommended players and the friend application.
#include "msg/FriendMsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/StoreMsgTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

// A fixed-size message: id, body.
Bytes FixedMsg(uint16_t id, const Bytes& body) {
    return Cat({U16(id), body});
}

// The count byte holds at most 255, so a longer list would announce fewer ids than it carries.
// IdList({5, 7, 9}) makes 13 bytes: the count 3 and three ids of four bytes.
Bytes IdList(const std::vector<uint32_t>& ids) {
    Bytes b{static_cast<uint8_t>(ids.size())};
    for (uint32_t id : ids) {
        b = Cat({b, U32(id)});
    }
    return b;
}

// One search result of 55 bytes.
Bytes SearchEntry(uint32_t roleID, uint16_t cup, const std::string& name) {
    // The name lies over 32 zero bytes, so a shorter one comes padded; it must not be longer than
    // the field.
    Bytes text(32, 0);
    std::copy(name.begin(), name.end(), text.begin());
    // The widths add up to 4 + 4 + 4 + 4 + 2 + 2 + 3 + 32 = 55, which the size cases of the search
    // test rely on. The 99 is a filler that no test looks at; 1000 is the offline time, 3 the
    // center, 17 the level.
    return Cat({U32(roleID), U32(cup), U32(99), U32(1000), U16(3), U16(17), {1, 4, 5}, text});
}

// Feeds literal messages to the client and reads the outcome in three places: the friend store,
// the recorder's events and the packets kept by the scripted connection.
class FriendMsgTest : public StoreMsgTest {
protected:
    void SetUp() override {
        StoreMsgTest::SetUp();
        // The notice ApplyAddFriend shows for a role whose profile is not cached.
        m_Config->m_Languages[LAN_TYPE::Error]["72"] = "no profile";
        // Drops whatever the set-up sent, so that SentIds and LastSentBody see the test's own
        // messages alone.
        m_Client->Conn().m_Sent.clear();
    }
    // The result texts are keyed by code. Code 3 has one here precisely so that a test can show it
    // stays unused, and code 10 has none. The text of 15 is also used without a server message,
    // when an application is repeated.
    ConfigManager::TextMap UITexts() const override {
        return {{"friendResultError3", "never shown"},
                {"friendResultError4", "friend removed"},
                {"friendResultError5", "no such player"},
                {"friendResultError12", "new application"},
                {"friendResultError15", "already applied"}};
    }
    FriendData& F() { return m_Data->m_Friend; }
    // Keeps the order of the store, so a comparison with this list checks the sorting as well as
    // the members.
    std::vector<uint32_t> FriendIds() {
        std::vector<uint32_t> ids;
        for (const auto& info : F().m_FriendInfos) {
            ids.push_back(info->m_RoleID);
        }
        return ids;
    }
    // Skips the six bytes that precede the body in a sent packet; the refusal of player 7 is 11
    // bytes long and leaves 5. With nothing sent it gives an empty body, which fails a comparison
    // instead of reading a missing packet.
    Bytes LastSentBody() {
        const auto& sent = m_Client->Conn().m_Sent;
        return sent.empty() ? Bytes{} : Bytes(sent.back().begin() + 6, sent.back().end());
    }
};

// Each entry is a cup followed by a role. Cups 50, 300 and 120 for roles 1, 2 and 3 sort to 300,
// 120, 50, hence the roles 2, 3, 1.
TEST_F(FriendMsgTest, TheFriendListIsOrderedByCupHighestFirst) {
    m_Client->Receive(VarMsg(s2c_response_friend_data,
                             Cat({{3}, U16(50), U32(1), U16(300), U32(2), U16(120), U32(3)})));
    EXPECT_EQ(FriendIds(), (std::vector<uint32_t>{2, 3, 1}));
    EXPECT_EQ(F().m_FriendInfos[0]->m_Cup, 300);
    EXPECT_EQ(F().GetFriendCount(), 3);
    EXPECT_TRUE(F().IsFriend(3));
    ASSERT_NE(F().GetFriendInfo(1), nullptr);
    EXPECT_EQ(F().GetFriendInfo(1)->m_Cup, 50);
    EXPECT_EQ(F().GetFriendInfo(4), nullptr);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnResponseFriendData), 1);

    // A count that runs past the message leaves the list as it was.
    m_Client->Receive(VarMsg(s2c_response_friend_data, Cat({{2}, U16(10), U32(9)})));
    // Two entries need 12 bytes after the count and only 6 are there. Even the complete entry of
    // friend 9 is dropped, and no event fires.
    EXPECT_EQ(FriendIds(), (std::vector<uint32_t>{2, 3, 1}));
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnResponseFriendData), 1);
}

TEST_F(FriendMsgTest, ABlacklistedApplicantIsRefusedOnTheWireAndNeverListed) {
    F().m_BlackPlayerIDList = {7};
    m_Client->Receive(VarMsg(s2c_response_friend_be_apply_data, IdList({5, 7, 9})));
    // Of 5, 7, 9 the blacklisted 7 is left out and the rest is reversed.
    EXPECT_EQ(F().m_BeApplyDatas, (std::vector<uint32_t>{9, 5})) << "last received first";
    EXPECT_EQ(m_Client->SentIds(), std::vector<uint16_t>{c2s_reuqest_process_friend_apply});
    EXPECT_EQ(LastSentBody(), Cat({{0}, U32(7)})) << "the agree byte comes first";
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnResponseFriendBeApplyData), 1);

    // Only the blacklisted one: nothing for the red dot.
    m_Client->Receive(VarMsg(s2c_response_friend_be_apply_data, IdList({7})));
    // The 9 and 5 of the previous message are gone too: each received list replaces the stored
    // one.
    EXPECT_TRUE(F().m_BeApplyDatas.empty());
    EXPECT_FALSE(F().IsShowRedHot());

    // Offline the refusal is neither sent nor parked for the next session.
    m_Client->m_SocketConnectState = NetClient::SOCKET_STATE::Invalid;
    m_Client->Conn().m_Sent.clear();
    m_Client->Receive(VarMsg(s2c_response_friend_be_apply_data, IdList({7})));
    EXPECT_TRUE(m_Client->Conn().m_Sent.empty());
    // The cached message id still has its idle value, so a later connection would have no refusal
    // to send.
    EXPECT_EQ(m_Client->m_NetClientMsg->m_CacheProtoID, client_gs_connection_begin);
}

// One result code and what it must leave behind. Every row starts from friends and sent
// applications that are both {11, 12}.
struct CodeCase {
    const char* name;
    uint32_t roleID;
    uint8_t code;
    std::vector<std::string> notices;
    int32_t event;  // 0: none
    bool newFriend;
    bool newApply;
    std::vector<uint32_t> friends;  // after, from {11, 12}
    std::vector<uint32_t> applied;  // after, from {11, 12}
};

class FriendCodeTest : public FriendMsgTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(FriendCodeTest, ActsInItsOrder) {
    const CodeCase& c = GetParam();
    // Cups 20 and 10 keep 11 ahead of 12 after sorting, so an untouched list equals kBoth.
    m_Client->Receive(
        VarMsg(s2c_response_friend_data, Cat({{2}, U16(20), U32(11), U16(10), U32(12)})));
    m_Client->Receive(VarMsg(s2c_sync_role_friend_apply_list, IdList({11, 12})));
    // The two lists just received fired events of their own; without this the exact comparison
    // below would fail.
    m_Recorder->m_Events.clear();
    m_Client->Receive(FixedMsg(s2c_sync_friend_error_code, Cat({U32(c.roleID), {c.code}})));
    EXPECT_EQ(Notices(), c.notices);
    // The whole event list is compared, so an additional event fails the row as surely as a
    // missing one.
    EXPECT_EQ(m_Recorder->m_Events,
              c.event == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.event});
    EXPECT_EQ(F().m_HaveNewFriend, c.newFriend);
    EXPECT_EQ(F().m_HaveNewApply, c.newApply);
    EXPECT_EQ(FriendIds(), c.friends);
    EXPECT_EQ(F().m_ApplyDatas, c.applied);
}

// Has to stand before kCodes, whose rows copy it while they are initialised.
const std::vector<uint32_t> kBoth{11, 12};
// Code 3 takes role 12 off the sent applications but does not add to the friend list; it only sets
// the new-friend mark. Code 4 takes role 11 off the friends and leaves the applications alone.
// Code 5 depends on the role: 0 is ignored, 11 shows the text.
const CodeCase kCodes[] = {
    {"AcceptedShowsNoText",
     12,
     3,
     {},
     EVENT_TYPE_N_OnSyncRoleFriendApplyList,
     true,
     false,
     kBoth,
     {11}},
    {"Removed",
     11,
     4,
     {"friend removed"},
     EVENT_TYPE_N_OnResponseFriendData,
     false,
     false,
     {12},
     kBoth},
    {"FiveWithoutARoleDoesNothing", 0, 5, {}, 0, false, false, kBoth, kBoth},
    {"FiveWithARoleShowsItsText", 11, 5, {"no such player"}, 0, false, false, kBoth, kBoth},
    {"TenMarksANewFriendWithoutAText", 11, 10, {}, 0, true, false, kBoth, kBoth},
    {"TwelveMarksANewApplication",
     11,
     12,
     {"new application"},
     EVENT_TYPE_N_OnFriendRedHotChange,
     false,
     true,
     kBoth,
     kBoth},
};
INSTANTIATE_TEST_SUITE_P(Codes, FriendCodeTest, ::testing::ValuesIn(kCodes), CaseName{});

// The message has no count, so its size decides. Less the 4 bytes of id and size, 58 leaves 54,
// one short of a result; 60 leaves 56, one result and a spare byte; 114 leaves 110, exactly two.
TEST_F(FriendMsgTest, TheSearchTakesAsManyWholeResultsAsTheMessageHolds) {
    struct Case {
        std::size_t size;
        std::vector<uint32_t> ids;
    };
    const Bytes two = Cat({SearchEntry(5, 300, "Ana"), SearchEntry(6, 20, "Bo")});
    for (const Case& c : {Case{58, {}}, Case{60, {5}}, Case{114, {5, 6}}}) {
        SCOPED_TRACE(c.size);
        // An old result is planted before each size, which shows that the list is emptied even
        // when no whole result arrives.
        F().AddSearchData(1, 0, 0, 0, 0, 0, 0, "old");
        m_Recorder->m_Events.clear();
        m_Client->Receive(VarMsg(s2c_apply_search_role_cache_data_respond,
                                 Bytes(two.begin(), two.begin() + (c.size - 4))));
        std::vector<uint32_t> ids;
        for (const auto& found : F().m_SearchDatas) {
            ids.push_back(found->m_RoleID);
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSearchRoleCacheData), 1);
    }
    const FriendData::SearchData& last = *F().m_SearchDatas.back();
    EXPECT_EQ(last.m_RoleName, "Bo");
    EXPECT_EQ(last.m_Cup, 20);
    EXPECT_EQ(last.m_CenterID, 3);
    EXPECT_EQ(last.m_Level, 17);
    EXPECT_EQ(last.m_OfflineTime, 1000);
    EXPECT_EQ(last.m_HeadIndex, 4);
    EXPECT_EQ(last.m_HeadBoxIndex, 5);
}

// The first byte is the type of the list: 1 is ignored without an event, 2 is appended to the
// blacklist.
TEST_F(FriendMsgTest, OnlyBlacklistAnswersAreKeptAndTheyAddUp) {
    m_Client->Receive(VarMsg(s2c_sync_relationship_list, Cat({{1}, IdList({3})})));
    EXPECT_TRUE(F().m_BlackPlayerIDList.empty());
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncBlackFriendData), 0);
    m_Client->Receive(VarMsg(s2c_sync_relationship_list, Cat({{2}, IdList({3, 4})})));
    m_Client->Receive(VarMsg(s2c_sync_relationship_list, Cat({{2}, IdList({5})})));
    EXPECT_EQ(F().m_BlackPlayerIDList, (std::vector<uint32_t>{3, 4, 5}));
    EXPECT_TRUE(F().IsBlack(4));
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncBlackFriendData), 2);
    // Said to hold three ids but carrying one: dropped whole.
    m_Client->Receive(VarMsg(s2c_sync_relationship_list, Cat({{2, 3}, U32(6)})));
    EXPECT_EQ(F().m_BlackPlayerIDList, (std::vector<uint32_t>{3, 4, 5}));
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncBlackFriendData), 2);
}

TEST_F(FriendMsgTest, RecommendationsOfTypeOneReplaceTheListAndEveryTypeFires) {
    F().m_RecommendRoleIDs = {1};
    m_Client->Receive(VarMsg(s2c_response_recommend_friends, Cat({{2}, IdList({8})})));
    EXPECT_EQ(F().m_RecommendRoleIDs, (std::vector<uint32_t>{1}));
    m_Client->Receive(VarMsg(s2c_response_recommend_friends, Cat({{1}, IdList({8, 9})})));
    EXPECT_EQ(F().m_RecommendRoleIDs, (std::vector<uint32_t>{8, 9}));
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_ResponseRecommendFriends), 2);
}

TEST_F(FriendMsgTest, SentApplicationsGiftCountAndGroupNames) {
    // The 1 must vanish: unlike the blacklist, this list is replaced by each message.
    F().m_ApplyDatas = {1};
    m_Client->Receive(VarMsg(s2c_sync_role_friend_apply_list, IdList({4, 5})));
    EXPECT_EQ(F().m_ApplyDatas, (std::vector<uint32_t>{4, 5}));
    EXPECT_TRUE(F().IsApplyRole(5));
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncRoleFriendApplyList), 1);
    m_Client->Receive(FixedMsg(s2c_sync_firend_receive_count, {6}));
    EXPECT_EQ(F().m_DayReceiveGiftCount, 6);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncFriendReceiveCount), 1);
    m_Recorder->m_Events.clear();
    m_Client->Receive(FixedMsg(s2c_sync_relationship_group_name, Bytes(64, 1)));
    EXPECT_TRUE(m_Recorder->m_Events.empty());
}

TEST_F(FriendMsgTest, AnApplicationNeedsACachedProfileAndIsNotRepeated) {
    F().ApplyAddFriend(30);
    EXPECT_EQ(Notices(), std::vector<std::string>{"no profile"});
    // Of these values the 7 matters here: it is the server group that the request must carry ahead
    // of the role.
    m_Data->m_Cache.UpdateRoleCache(30, 7, 10, 100, 1, 1, true, 50, 0, "Cy", 0);
    F().ApplyAddFriend(30);
    EXPECT_EQ(m_Client->SentIds(), std::vector<uint16_t>{c2s_request_add_friend});
    EXPECT_EQ(LastSentBody(), Cat({U16(7), U32(30)})) << "the cached server group";
    // The role is noted as soon as the request is sent, without an answer from the server; the
    // next call relies on this to refuse a repeat.
    EXPECT_EQ(F().m_ApplyDatas, std::vector<uint32_t>{30});
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnFriendApplyListChange), 1);
    Notices().clear();
    F().ApplyAddFriend(30);
    EXPECT_EQ(Notices(), std::vector<std::string>{"already applied"});
    EXPECT_EQ(m_Client->Conn().m_Sent.size(), 1u);
}

TEST_F(FriendMsgTest, AnsweringAnApplicationRemovesItAndSendsTheAnswer) {
    m_Client->Receive(VarMsg(s2c_response_friend_be_apply_data, IdList({5, 6})));
    EXPECT_TRUE(F().IsShowRedHot());
    F().ResponseBeApply(6, true);
    EXPECT_EQ(F().m_BeApplyDatas, std::vector<uint32_t>{5});
    EXPECT_EQ(LastSentBody(), Cat({{1}, U32(6)}));
    // One event comes from the received list, the other from answering.
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnResponseFriendBeApplyData), 2);
}

}  // namespace
