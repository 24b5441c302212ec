// The name cache over a scripted session: what it asks the server for, in which batches, and
// when a pending, stale or fetched profile lets it ask again.
#include "data/CacheData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/StoreMsgTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

// Moves the engine clock, which the age of a cached profile is measured by. The frame counter
// stays where it is, so pending marks don't lapse through this call. The LL factor makes the
// product 64-bit.
void AdvanceSeconds(int seconds) {
    platform::engine::Clock::Instance().AdvanceMs(seconds * 1000LL);
}

// The case table's lambdas are not members and get the fixture as a plain reference, so whatever
// they use has to be reachable through the public accessors here.
class CacheDataTest : public StoreMsgTest {
public:
    CacheData& Cache() { return m_Data->m_Cache; }
    TestClient& Client() { return *m_Client; }
    FakeConnection& Connection() { return Conn(); }
    // Puts a profile straight into the cache, as an answer would, without a message passing
    // through the client. The center id matters where a later fetch sends it back to the server.
    void Answer(uint32_t roleID, int32_t centerID = 0) {
        Cache().UpdateRoleCache(roleID, centerID, 3, 100, 1, 1, true, 50.0, 0, "player", 0);
    }
    // Advances the frame counter that the pending marks are measured by. It is independent of
    // AdvanceSeconds: a case that needs both a stale profile and a lapsed mark would have to move
    // both.
    void Frames(int32_t n) { m_World->m_GameLoop += n; }

protected:
    // The ids each request of the id carried, in order: the count byte of each body (after the
    // request type for the profile names).
    std::vector<int> Counts(uint16_t id, std::size_t countAt) {
        // A recorded message starts with a two-byte id, low byte first, and its body starts at
        // byte 6. countAt is an offset into that body: 1 reads byte 7 for the profile names, 0
        // reads byte 6 for the guild names. at() throws on a message that is too short, so a
        // truncated request fails the test.
        std::vector<int> counts;
        for (const Bytes& sent : Conn().m_Sent) {
            if ((sent.at(0) | sent.at(1) << 8) == id) {
                counts.push_back(sent.at(6 + countAt));
            }
        }
        return counts;
    }
};

struct NameCase {
    const char* name;
    std::function<void(CacheDataTest&)> act;
    // The ids in each c2s 35 sent, in order.
    std::vector<int> batches;
    // Ids left in the queue afterwards.
    std::size_t queued;
};

class NameCacheCases : public CacheDataTest, public ::testing::WithParamInterface<NameCase> {};

// Every case starts at frame 1000 with an empty cache, so Frames(80) ends at 1080 and Frames(81)
// at 1081. Requests sent one at a time for another server group carry a different id and do not
// appear in the batches.
TEST_P(NameCacheCases, AskAsTheCacheAllows) {
    const NameCase& c = GetParam();
    m_World->m_GameLoop = 1000;
    c.act(*this);
    EXPECT_EQ(Counts(c2s_request_get_player_name, 1), c.batches);
    EXPECT_EQ(Cache()._requstRoleIDs.size(), c.queued);
}

const NameCase kNameCases[] = {
    {"120 ids in three batches",
     [](CacheDataTest& t) {
         for (uint32_t id = 1; id <= 120; ++id) {
             t.Cache().AddRequestRoleCache(id, 0);
         }
         EXPECT_EQ(t.Cache()._requstRoleIDs.size(), 120u);
         t.Cache().DoRequestRoleCache();
         EXPECT_EQ(t.Cache()._waitRespondRoleIDs.size(), 120u) << "sent ids stay pending";
         EXPECT_TRUE(t.Cache()._requestHeadRoleIDs.empty());
     },
     {50, 50, 20},
     0},
    {"one id twice within 80 frames",
     [](CacheDataTest& t) {
         t.Cache().AddRequestRoleCache(7, 0);
         t.Cache().DoRequestRoleCache();
         // At exactly 80 frames the mark still holds. The second add is dropped, the second send
         // finds an empty queue, and the single batch of one id comes from the first round.
         t.Frames(80);
         t.Cache().AddRequestRoleCache(7, 0);
         t.Cache().DoRequestRoleCache();
     },
     {1},
     0},
    {"the same id queued once",
     [](CacheDataTest& t) {
         t.Cache().AddRequestRoleCache(7, 0);
         t.Cache().AddRequestRoleCache(7, 0);
     },
     {},
     1},
    {"a mark lapses after 81 frames and the next call asks",
     [](CacheDataTest& t) {
         t.Cache().AddRequestRoleCache(7, 0);
         t.Cache().DoRequestRoleCache();
         // One frame past the limit. The add that notices the lapse removes the mark without
         // queueing the id, so the send after it has nothing to do; the following add queues 7 and
         // produces the second batch.
         t.Frames(81);
         t.Cache().AddRequestRoleCache(7, 0);
         EXPECT_FALSE(t.Cache()._waitRespondRoleIDs.contains(7)) << "the lapse only drops";
         t.Cache().DoRequestRoleCache();
         t.Cache().AddRequestRoleCache(7, 0);
         t.Cache().DoRequestRoleCache();
     },
     {1, 1},
     0},
    {"a cached profile is not asked for",
     [](CacheDataTest& t) {
         t.Answer(7);
         t.Cache().AddRequestRoleCache(7, 0);
         // Id 0 is turned away as well, which is why the queue is empty afterwards.
         t.Cache().AddRequestRoleCache(0, 0);
         t.Cache().DoRequestRoleCache();
     },
     {},
     0},
    {"a stale read re-queues once",
     [](CacheDataTest& t) {
         t.Answer(7);
         // One second past the 600 a profile stays fresh. The stale profile is still returned
         // while its replacement is asked for. The first read queues 7, the second finds it
         // queued, and the one after the send finds it pending, so one request covers all three.
         AdvanceSeconds(601);
         ASSERT_NE(t.Cache().GetRoleCache(7), nullptr);
         ASSERT_NE(t.Cache().GetRoleCache(7), nullptr);
         EXPECT_EQ(t.Cache()._requstRoleIDs, std::vector<uint32_t>{7});
         t.Cache().DoRequestRoleCache();
         ASSERT_NE(t.Cache().GetRoleCache(7), nullptr);
     },
     {1},
     0},
    {"a fresh read queues nothing",
     [](CacheDataTest& t) {
         t.Answer(7);
         // An age of exactly 600 seconds still counts as fresh. Reading the unknown id 8 gives
         // null and queues nothing: a caller that wants a missing profile has to add the request
         // itself.
         AdvanceSeconds(600);
         ASSERT_NE(t.Cache().GetRoleCache(7), nullptr);
         EXPECT_EQ(t.Cache().GetRoleCache(8), nullptr);
     },
     {},
     0},
    {"another server group is asked at once",
     [](CacheDataTest& t) {
         // A center id other than 0 bypasses the queue, and the add itself sends the message: a
         // count of 1, the 16-bit center id, then the 32-bit player id. The pending mark still
         // applies, so the repeat sends nothing.
         t.Cache().AddRequestRoleCache(7, 3);
         EXPECT_EQ(t.Client().SentIds(), std::vector<uint16_t>{c2s_get_player_name_by_centerid});
         EXPECT_EQ(Bytes(t.Connection().m_Sent[0].begin() + 6, t.Connection().m_Sent[0].end()),
                   Cat({{1}, U16(3), U32(7)}));
         t.Cache().AddRequestRoleCache(7, 3);
         t.Cache().DoRequestRoleCache();
         EXPECT_EQ(t.Connection().m_Sent.size(), 1u) << "pending";
     },
     {},
     0},
    {"batches leave the queue while the session is down",
     [](CacheDataTest& t) {
         // Nothing reaches the transport, yet the id leaves the queue and is marked pending. It
         // can't be asked for again until the mark lapses or is cleared.
         t.Client().m_SocketConnectState = TestClient::SOCKET_STATE::Invalid;
         t.Cache().AddRequestRoleCache(7, 0);
         t.Cache().DoRequestRoleCache();
         EXPECT_TRUE(t.Cache()._waitRespondRoleIDs.contains(7));
     },
     {},
     0},
};
INSTANTIATE_TEST_SUITE_P(Ids, NameCacheCases, ::testing::ValuesIn(kNameCases), CaseName{});

TEST_F(CacheDataTest, AnAnswerDropsThePendingMarkAndAnythingClearsTheRequests) {
    Cache().AddRequestRoleCache(7, 0);
    Cache().AddRequestTongCache(5);
    Answer(7);
    EXPECT_FALSE(Cache()._waitRespondRoleIDs.contains(7));
    Cache().AddRequestRoleCache(8, 0);
    // Clears queued and pending ids for players and guilds alike but leaves the profiles.
    // ClearData, further down, removes the profiles too and spares m_FetchPlayer.
    Cache().ClearRequestMap();
    EXPECT_TRUE(Cache()._requstRoleIDs.empty());
    EXPECT_TRUE(Cache()._waitRespondRoleIDs.empty());
    EXPECT_TRUE(Cache()._requestTongIDs.empty());
    EXPECT_TRUE(Cache()._waitRespondTongIDs.empty());
    EXPECT_NE(Cache().GetRoleCache(7), nullptr) << "what is cached stays";
    Cache().m_FetchPlayer.RoleID = 7;
    Cache().ClearData();
    EXPECT_EQ(Cache().GetRoleCache(7), nullptr);
    EXPECT_EQ(Cache().m_FetchPlayer.RoleID, 7u) << "the fetched profile stays";
    EXPECT_EQ(Cache().GetHeadPath(7), "");
}

TEST_F(CacheDataTest, GuildIdsAskedOnceUntilAnswered) {
    struct Case {
        const char* name;
        uint32_t id;
        bool queued;
    };
    Cache().UpdateTongCache(3, 1, "cached");
    Cache().AddRequestTongCache(4);  // queued
    Cache().AddRequestTongCache(6);
    Cache().DoRequestTongCache();  // 6 pending from now on, 4 too
    EXPECT_EQ(Counts(c2s_get_tong_name_request, 0), (std::vector<int>{2}));
    // Each id is tried against the state built above: 3 is cached, 4 and 6 went out together in
    // the batch of two, and 9 is unknown. Only 9 may enter the queue.
    for (const Case& c : {Case{"zero", 0, false}, Case{"cached", 3, false},
                          Case{"pending", 6, false}, Case{"new", 9, true}}) {
        SCOPED_TRACE(c.name);
        Cache().AddRequestTongCache(c.id);
        EXPECT_EQ(std::count(Cache()._requestTongIDs.begin(), Cache()._requestTongIDs.end(), c.id),
                  c.queued ? 1 : 0);
    }
    Cache().AddRequestTongCache(9);
    EXPECT_EQ(Cache()._requestTongIDs, std::vector<uint32_t>{9}) << "queued once";
    // Pending guild ids have no lapse; only an answer frees them.
    Frames(1000);
    Cache().AddRequestTongCache(6);
    EXPECT_EQ(Cache()._requestTongIDs.size(), 1u);
    Cache().UpdateTongCache(6, 2, "six");
    EXPECT_EQ(Cache().GetTongCache(6)->Name, "six");
    EXPECT_EQ(std::count(Cache()._waitRespondTongIDs.begin(), Cache()._waitRespondTongIDs.end(), 6),
              0);

    // Adds 70 ids to the 9 still queued from above, 71 in all, which split into batches of 50 and
    // 21.
    for (uint32_t id = 100; id < 170; ++id) {
        Cache().AddRequestTongCache(id);
    }
    // Forgets the earlier batch of two, so the counts below belong to this send alone.
    Conn().m_Sent.clear();
    Cache().DoRequestTongCache();
    EXPECT_EQ(Counts(c2s_get_tong_name_request, 0), (std::vector<int>{50, 21}));
}

TEST_F(CacheDataTest, AFetchWithinSixtySecondsOfItsAnswerOnlyFiresTheEvent) {
    // The center id 4 stored here is what the fetch below puts in its body.
    Answer(9, 4);
    Cache().RequestFetchPlayer(LogicDef::FETCH_PLAYER_TYPE::NormalView, 9);
    Cache().RequestFetchPlayer(LogicDef::FETCH_PLAYER_TYPE::NormalView, 9);
    ASSERT_EQ(Conn().m_Sent.size(), 2u) << "before the answer each fetch is sent";
    EXPECT_EQ(Bytes(Conn().m_Sent[0].begin() + 6, Conn().m_Sent[0].end()),
              Cat({U32(5), U32(4), U32(9)}))
        << "the type, the cached center id, the player";

    // The answer (type 5, no skins) names the player.
    Bytes deck(20, 1);
    m_Client->Receive(VarMsg(s2c_response_fetch_player_data,
                             Cat({{5, 0}, U16(3), U32(9), U32(0), U32(1), U32(2), U32(3), deck})));
    ASSERT_EQ(Cache().m_FetchPlayer.RoleID, 9u);
    // Drops the events recorded so far, so the count of one belongs to the repeated fetch and not
    // to the answer.
    m_Recorder->m_Events.clear();
    Advance(59);
    Cache().RequestFetchPlayer(LogicDef::FETCH_PLAYER_TYPE::NormalView, 9);
    EXPECT_EQ(Conn().m_Sent.size(), 2u);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncFetchPlayerData), 1);
    // The bus still holds the arguments of the last event, and a fetch served from the stored
    // profile leaves all five at 0.
    const EventManager& bus = EventManager::Inst();
    EXPECT_EQ(std::vector<int32_t>({bus.m_Arg1, bus.m_Arg2, bus.m_Arg3, bus.m_Arg4, bus.m_Arg5}),
              std::vector<int32_t>(5, 0));
    EXPECT_EQ(Cache().m_FetchPlayer.BattleCardIDs.size(), 10u) << "the stored profile is kept";

    // The sixty-second rule holds per player. Asking for player 10 sends at once and empties the
    // stored profile before any answer arrives, so a reader can't mistake player 9's deck for
    // player 10's.
    Cache().RequestFetchPlayer(LogicDef::FETCH_PLAYER_TYPE::NormalView, 10);
    EXPECT_EQ(Conn().m_Sent.size(), 3u) << "another player is fetched";
    EXPECT_TRUE(Cache().m_FetchPlayer.BattleCardIDs.empty());
}

}  // namespace
