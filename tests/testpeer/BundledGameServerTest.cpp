// The bundled game server's file: what it scripts for a login, and the load's refusal of a bad
// entry with the entry's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "testpeer/BundledGameServer.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/CaseName.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/ResetGlobals.h"
#include "tests/support/ServiceTestSupport.h"
#include "tests/testpeer/RawGameClient.h"

using namespace zvtest;
using testpeer::BundledGameServer;
using testpeer::GameServerPeer;

namespace {

uint16_t IdOf(const Bytes& message) {
    return static_cast<uint16_t>(message.at(0) | message.at(1) << 8);
}

// The ids of the payloads of one answer, in order.
std::vector<uint16_t> IdsOf(const GameServerPeer::Answer& answer) {
    std::vector<uint16_t> ids;
    for (const auto& payload : answer) {
        ids.push_back(IdOf(payload.m_Bytes));
    }
    return ids;
}

uint32_t U32At(const Bytes& bytes, std::size_t at) {
    return static_cast<uint32_t>(bytes.at(at)) | static_cast<uint32_t>(bytes.at(at + 1)) << 8 |
           static_cast<uint32_t>(bytes.at(at + 2)) << 16 |
           static_cast<uint32_t>(bytes.at(at + 3)) << 24;
}

uint16_t U16At(const Bytes& bytes, std::size_t at) {
    return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

class BundledGameServerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobals(); }
    void TearDown() override { ResetGlobals(); }
};

// A login against the bundled answers, as the client's transport receives them.
TEST_F(BundledGameServerTest, TheBundledFileScriptsTheLoginTheRenameAndTheDrop) {
    constexpr int64_t kNow = 1767225600;
    platform::engine::Clock::Instance().UseManual(0, kNow * 1000, 3600);
    BundledGameServer bundled;
    ASSERT_TRUE(bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
    ASSERT_TRUE(bundled.m_Drop.has_value());
    EXPECT_EQ(bundled.m_Drop->m_Request, 18);
    EXPECT_EQ(bundled.m_Drop->m_Delay, std::chrono::seconds(20));

    // After the enter-scene request the lobby's NPCs walk back and forth; after the
    // matchmaking request the match's battle, and after its first deploy the fight, the rounds,
    // the finish and the way back to the lobby; a second after the login data also a system
    // notice and a scene chat line, and a moment later the player's guild with its versions,
    // information and announcement and a guild notice; after the blacklist request a relation
    // notice; after the login data also the battle-royale room relayed from the center server
    // and the team of each competition; after the roster request the guild's red packet, battle
    // and room; after the battle-royale join the room's game and its end; after the login data
    // the advert counters, after the first deploy the after-battle state of the won battle, and
    // after the login data the bundled period's event passport.
    ASSERT_EQ(bundled.m_Pushes.size(), 13u);
    EXPECT_EQ(bundled.m_Pushes[9].m_After, 66);
    EXPECT_EQ(bundled.m_Pushes[9].m_Answers.size(), 2u);
    EXPECT_EQ(bundled.m_Pushes[10].m_After, 18);
    ASSERT_EQ(bundled.m_Pushes[10].m_Answers.size(), 1u);
    for (const auto& counter : bundled.m_Pushes[10].m_Answers[0]) {
        EXPECT_EQ(IdOf(counter.m_Bytes), 117);
    }
    EXPECT_EQ(bundled.m_Pushes[11].m_After, 59);
    ASSERT_EQ(bundled.m_Pushes[11].m_Answers.size(), 1u);
    EXPECT_EQ(bundled.m_Pushes[11].m_Answers[0].at(0).m_Bytes,
              (std::vector<uint8_t>{119, 0, 1, 0}));
    // The enter-scene requests of the lobby, the arena and the lobby again: each entry into the
    // lobby brings its three NPCs with the completion.
    const auto enter = std::find_if(bundled.m_Rules.begin(), bundled.m_Rules.end(),
                                    [](const GameServerPeer::Rule& rule) {
                                        return rule.m_Request == 3 && rule.m_Prefix.empty();
                                    });
    ASSERT_NE(enter, bundled.m_Rules.end());
    ASSERT_EQ(enter->m_Answers.size(), 3u);
    for (std::size_t entry : {0u, 2u}) {
        EXPECT_EQ(IdsOf(enter->m_Answers[entry]), (std::vector<uint16_t>{5, 12, 12, 12})) << entry;
    }
    EXPECT_EQ(IdsOf(enter->m_Answers[1]), (std::vector<uint16_t>{5})) << "the arena";
    EXPECT_TRUE(bundled.m_Pushes[0].m_Repeat);
    EXPECT_EQ(bundled.m_Pushes[0].m_Every, std::chrono::seconds(2));
    for (const auto& answer : bundled.m_Pushes[0].m_Answers) {
        ASSERT_EQ(answer.size(), 3u);
        EXPECT_EQ(IdOf(answer[0].m_Bytes), 16);
    }
    EXPECT_EQ(bundled.m_Pushes[3].m_After, 18);
    EXPECT_FALSE(bundled.m_Pushes[3].m_Repeat);
    ASSERT_EQ(bundled.m_Pushes[3].m_Answers.size(), 1u);
    ASSERT_EQ(bundled.m_Pushes[3].m_Answers[0].size(), 2u);
    for (const auto& chat : bundled.m_Pushes[3].m_Answers[0]) {
        EXPECT_EQ(IdOf(chat.m_Bytes), 61);
        EXPECT_EQ(U16At(chat.m_Bytes, 2), chat.m_Bytes.size()) << "its own size";
    }

    const auto& room = bundled.m_Pushes[5];
    EXPECT_EQ(room.m_After, 18);
    ASSERT_EQ(room.m_Answers.size(), 2u);
    std::vector<uint8_t> roomSubIds;
    for (const auto& answer : room.m_Answers) {
        for (const auto& relayed : answer) {
            EXPECT_EQ(IdOf(relayed.m_Bytes), 78);
            EXPECT_EQ(relayed.m_Bytes.at(4), 1) << "from the center server";
            roomSubIds.push_back(relayed.m_Bytes.at(5));
        }
    }
    EXPECT_EQ(roomSubIds, (std::vector<uint8_t>{6, 7, 8, 9}));
    EXPECT_EQ(bundled.m_Pushes[6].m_After, 86);
    ASSERT_EQ(bundled.m_Pushes[6].m_Answers.size(), 1u);
    EXPECT_EQ(IdOf(bundled.m_Pushes[6].m_Answers[0][0].m_Bytes), 59);

    const auto& battle = bundled.m_Pushes[1];
    EXPECT_EQ(battle.m_After, 63);
    EXPECT_EQ(battle.m_Prefix, (Bytes{0, 1})) << "a join of the ranked queue";
    EXPECT_FALSE(battle.m_Repeat);
    std::vector<uint16_t> battleIds;
    for (const auto& answer : battle.m_Answers) {
        for (const auto& payload : answer) {
            battleIds.push_back(IdOf(payload.m_Bytes));
        }
    }
    EXPECT_EQ(battleIds,
              (std::vector<uint16_t>{4, 8, 92, 93, 89, 97, 12, 12, 97, 94, 88, 87, 96, 90, 12}));
    const Bytes& self = battle.m_Answers[1][0].m_Bytes;
    ASSERT_EQ(self.size(), 12u);
    EXPECT_EQ(self.at(3), 5) << "a player battle";
    EXPECT_EQ(U16At(self, 10), 1) << "its seed";
    // The fight: moves, a skill with its bullet, hit and damage, tower bullets and coins, the
    // opponent's second card, the rounds, the finish and, after a pause, the way back to map 1.
    const auto& fight = bundled.m_Pushes[2];
    EXPECT_EQ(fight.m_After, 59);
    EXPECT_FALSE(fight.m_Repeat);
    ASSERT_EQ(fight.m_Answers.size(), 9u);
    EXPECT_EQ(IdsOf(fight.m_Answers[0]), (std::vector<uint16_t>{16, 16, 51, 106}));
    EXPECT_EQ(IdsOf(fight.m_Answers[1]), (std::vector<uint16_t>{97, 50, 48, 35, 95, 106}));
    EXPECT_EQ(IdsOf(fight.m_Answers[2]), (std::vector<uint16_t>{90, 12, 97, 48, 48, 94}));
    EXPECT_EQ(IdsOf(fight.m_Answers[3]), (std::vector<uint16_t>{98, 43}));
    for (std::size_t i = 4; i < 8; ++i) {
        EXPECT_TRUE(fight.m_Answers[i].empty()) << i;
    }
    EXPECT_EQ(IdsOf(fight.m_Answers[8]), (std::vector<uint16_t>{4, 8}));
    EXPECT_EQ(fight.m_Answers[8][0].m_Bytes, (Bytes{4, 0, 1, 0})) << "the lobby's loading advice";
    EXPECT_EQ(U16At(fight.m_Answers[8][1].m_Bytes, 3), 1) << "the switch to the lobby's map";
    const auto& guild = bundled.m_Pushes[4];
    EXPECT_EQ(guild.m_After, 18);
    ASSERT_EQ(guild.m_Answers.size(), 1u);
    std::vector<uint16_t> guildIds;
    for (const auto& payload : guild.m_Answers[0]) {
        guildIds.push_back(IdOf(payload.m_Bytes));
    }
    EXPECT_EQ(guildIds, (std::vector<uint16_t>{155, 153, 153, 152, 152, 59}));
    const auto& teams = bundled.m_Pushes[7];
    EXPECT_EQ(teams.m_After, 18);
    ASSERT_EQ(teams.m_Answers.size(), 1u);
    ASSERT_EQ(teams.m_Answers[0].size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Bytes& team = teams.m_Answers[0][i].m_Bytes;
        ASSERT_EQ(team.size(), 17u);
        EXPECT_EQ(IdOf(team), 173);
        EXPECT_EQ(team.at(14), i + 1) << "the competition type";
    }
    EXPECT_EQ(bundled.m_Pushes[8].m_After, 103);
    ASSERT_EQ(bundled.m_Pushes[8].m_Answers.size(), 1u);
    EXPECT_EQ(IdsOf(bundled.m_Pushes[8].m_Answers[0]), (std::vector<uint16_t>{165, 166, 167, 170}));

    GameServerPeer peer;
    bundled.Apply(peer);
    peer.SetDrop(18, std::chrono::hours(1));
    // The pushes run on their own clock; the answers below are the rules' alone.
    peer.ClearPushes();
    ASSERT_TRUE(peer.Start());
    RawGameClient client;
    ASSERT_TRUE(client.Connect(peer.Port()));
    ASSERT_TRUE(client.Handshake(5001));
    ASSERT_TRUE(client.WaitPayloads(10));
    const std::vector<Bytes> login = client.Take();
    std::vector<uint16_t> ids;
    for (const Bytes& message : login) {
        ids.push_back(IdOf(message));
    }
    // The scene is entered only when the client asks (request 3, below).
    EXPECT_EQ(ids, (std::vector<uint16_t>{1, 3, 24, 25, 29, 31, 32, 33, 41, 43}));
    EXPECT_EQ(login[1], GameServerPeer::ServerTime(0, kNow, 3600));

    // The base snapshot: the role's player on map 1 at level 1 with 120 cups, no guild and no
    // nick name, the clocks now, the season and the rotating event ending later.
    const Bytes& snapshot = login[2];
    ASSERT_EQ(snapshot.size(), 94u);
    const std::size_t body = 2;
    EXPECT_EQ(U32At(snapshot, body + 0), 5001u);
    EXPECT_EQ(U32At(snapshot, body + 8), static_cast<uint32_t>(kNow));
    EXPECT_EQ(U32At(snapshot, body + 12), 3600u);
    EXPECT_GT(U32At(snapshot, body + 16), static_cast<uint32_t>(kNow));
    EXPECT_GT(U32At(snapshot, body + 32), static_cast<uint32_t>(kNow));
    EXPECT_EQ(U16At(snapshot, body + 40), 1) << "map";
    EXPECT_EQ(U16At(snapshot, body + 42), 1) << "level";
    EXPECT_EQ(U32At(snapshot, body + 44), 120u) << "cups";
    EXPECT_EQ(U32At(snapshot, body + 48), 0u) << "guild";
    EXPECT_EQ(Bytes(snapshot.begin() + body + 60, snapshot.end()), Bytes(32, 0)) << "nick name";

    // The currencies carry one type beyond the last one, 14.
    const Bytes& currencies = login[7];
    bool beyond = false;
    for (std::size_t entry = 5; entry + 5 <= currencies.size(); entry += 5) {
        beyond = beyond || currencies[entry] > 14;
    }
    EXPECT_TRUE(beyond);

    // The requests of a login, answered in the order they come.
    ASSERT_TRUE(client.Send(3));
    ASSERT_TRUE(client.Send(18, {0}));
    ASSERT_TRUE(client.Send(19, Bytes(32, 'a')));
    ASSERT_TRUE(client.Send(5, U32(0)));
    ASSERT_TRUE(client.WaitPayloads(28));
    std::vector<Bytes> answers = client.Take();
    ASSERT_EQ(answers.size(), 28u);
    EXPECT_EQ(answers[0], GameServerPeer::EnterSceneCompleted());
    // The lobby's three NPCs come with the entry into it.
    for (std::size_t npc = 1; npc <= 3; ++npc) {
        EXPECT_EQ(IdOf(answers[npc]), 12) << npc;
    }
    answers.erase(answers.begin() + 1, answers.begin() + 4);
    // The login data: the card sync, the pet and the machine in use, the new-mail notice, the
    // awards, the role notices, the reward state, the season pass, the drawn card packs, the shop
    // sync, the quest sync and the activity state, then its completion.
    EXPECT_EQ(IdOf(answers[1]), 79);
    EXPECT_EQ(U16At(answers[1], 2), answers[1].size());
    EXPECT_EQ(answers[2], GameServerPeer::Message(83, Bytes{1}));
    EXPECT_EQ(answers[3], GameServerPeer::Message(85, Bytes{1}));
    EXPECT_EQ(answers[4], GameServerPeer::VariableMessage(78, Bytes{1, 3, 1}));
    EXPECT_EQ(IdOf(answers[5]), 108);
    EXPECT_EQ(IdOf(answers[6]), 175);
    // The reward sync: its size field and its byte count agree with the message.
    EXPECT_EQ(IdOf(answers[7]), 109);
    EXPECT_EQ(U16At(answers[7], 2), answers[7].size());
    EXPECT_EQ(U16At(answers[7], 4) + 6u, answers[7].size());
    EXPECT_EQ(IdOf(answers[8]), 117);
    EXPECT_EQ(answers[9], GameServerPeer::Message(118, Bytes{0, 0, 0})) << "limits cleared";
    EXPECT_EQ(IdOf(answers[10]), 121);
    EXPECT_EQ(IdOf(answers[11]), 125);
    EXPECT_GT(U32At(answers[11], 4), static_cast<uint32_t>(kNow)) << "the offer ends later";
    EXPECT_EQ(IdOf(answers[12]), 113);
    EXPECT_EQ(answers[12].size(), 28u);
    // The store's card packs drawn for today: pack 71 card 5, pack 72 card 3.
    EXPECT_EQ(answers[13], GameServerPeer::Message(124, Cat({U16(71), Bytes{3}, U32(5), U32(1)})));
    EXPECT_EQ(answers[14], GameServerPeer::Message(124, Cat({U16(72), Bytes{3}, U32(3), U32(1)})));
    // The shop sync: its size field and its byte count agree with the message.
    EXPECT_EQ(IdOf(answers[15]), 67);
    EXPECT_EQ(U16At(answers[15], 2), answers[15].size());
    EXPECT_EQ(U16At(answers[15], 4) + 6u, answers[15].size());
    // The quest sync: its size field and its byte count agree with the message.
    EXPECT_EQ(IdOf(answers[16]), 126);
    EXPECT_EQ(U16At(answers[16], 2), answers[16].size());
    EXPECT_EQ(U16At(answers[16], 4) + 6u, answers[16].size());
    // The activity sync: its size field and its byte count agree with the message; arena seed
    // 1 and no card picked. Then the rune, the server's rune list, the arena and the rotating
    // event.
    EXPECT_EQ(IdOf(answers[17]), 132);
    EXPECT_EQ(U16At(answers[17], 2), answers[17].size());
    EXPECT_EQ(U16At(answers[17], 4) + 6u, answers[17].size());
    EXPECT_EQ(U16At(answers[17], 12 + 14), 1) << "arena seed";
    EXPECT_EQ(Bytes(answers[17].begin() + 12 + 19, answers[17].begin() + 12 + 29), Bytes(10, 0));
    std::vector<uint16_t> activity;
    for (std::size_t i = 18; i < 22; ++i) {
        activity.push_back(IdOf(answers[i]));
    }
    EXPECT_EQ(activity, (std::vector<uint16_t>{133, 134, 136, 101}));
    EXPECT_EQ(answers[22], GameServerPeer::Message(34, Bytes{1}));
    EXPECT_EQ(IdOf(answers[23]), 30);
    EXPECT_EQ(answers[23].size(), 34u);
    EXPECT_NE(answers[23][2], 0) << "a nick name";
    EXPECT_EQ(answers[24], GameServerPeer::PingSignal(0)) << "the peer's own ping rule stays";

    // A purchase: the pre-pay order with the pay flag, then the same order without it.
    for (uint8_t flag : {1, 0, 0}) {
        ASSERT_TRUE(client.Send(30, Cat({U32(0), U16(2), Bytes{0}})));
        ASSERT_TRUE(client.WaitPayloads(1));
        const std::vector<Bytes> order = client.Take();
        ASSERT_EQ(order.size(), 1u);
        ASSERT_EQ(order[0].size(), 587u);
        EXPECT_EQ(IdOf(order[0]), 58);
        EXPECT_EQ(U32At(order[0], 2), 30u) << "amount";
        EXPECT_EQ(U16At(order[0], 6), 1) << "server";
        EXPECT_EQ(U16At(order[0], 8), 2) << "package";
        EXPECT_EQ(order[0][10], flag) << "pay flag";
    }

    // The mailbox: four mails, the last of a size its text length does not add up to.
    ASSERT_TRUE(client.Send(37));
    ASSERT_TRUE(client.WaitPayloads(4));
    const std::vector<Bytes> mails = client.Take();
    ASSERT_EQ(mails.size(), 4u);
    for (std::size_t i = 0; i < mails.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(IdOf(mails[i]), 64);
        EXPECT_EQ(U16At(mails[i], 2), mails[i].size());
        const std::size_t n = U16At(mails[i], 53);
        const std::size_t m = mails[i][55];
        EXPECT_EQ(n + m + 56 == mails[i].size(), i < 3);
    }

    // The rotating event's queue 7: the join is answered as queued, the leave as no longer
    // queued (the relayed join-queue answer).
    for (const uint8_t join : {1, 0}) {
        SCOPED_TRACE(join);
        ASSERT_TRUE(client.Send(63, Bytes{7, join}));
        ASSERT_TRUE(client.WaitPayloads(1));
        const std::vector<Bytes> queued = client.Take();
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0], GameServerPeer::VariableMessage(78, Bytes{1, 1, join}));
    }

    // A reconnect gets the server time only.
    RawGameClient again;
    ASSERT_TRUE(again.Connect(peer.Port()));
    Bytes reconnect = Cat({U32(5001), Bytes(16, 0), Bytes{1, 1, 0, 0}});
    ASSERT_TRUE(again.Send(2, reconnect));
    ASSERT_TRUE(again.WaitPayloads(2));
    const std::vector<Bytes> reconnected = again.Take();
    EXPECT_EQ(IdOf(reconnected[0]), 1);
    EXPECT_EQ(reconnected[1], GameServerPeer::ServerTime(0, kNow, 3600));
    peer.Stop();
}

// Every purchase rule of one package orders that package and then syncs it back as bought once,
// so that a paid road ends in the window that took it; only a free pack goes without the pay flag.
TEST_F(BundledGameServerTest, EachPackagesPurchaseIsOrderedForItAndSyncedBackAsBoughtOnce) {
    BundledGameServer bundled;
    ASSERT_TRUE(bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
    std::size_t packages = 0;
    for (const GameServerPeer::Rule& rule : bundled.m_Rules) {
        if (rule.m_Request != 30 || rule.m_Prefix.empty()) {
            continue;
        }
        ASSERT_EQ(rule.m_Prefix.size(), 6u) << "four zero bytes and the package id";
        const uint16_t package = U16At(rule.m_Prefix, 4);
        SCOPED_TRACE(package);
        ASSERT_EQ(rule.m_Answers.size(), 1u);
        const GameServerPeer::Answer& answer = rule.m_Answers[0];
        ASSERT_GE(answer.size(), 2u);
        const Bytes& order = answer[0].m_Bytes;
        ASSERT_EQ(order.size(), 587u);
        EXPECT_EQ(IdOf(order), 58);
        EXPECT_EQ(U16At(order, 6), 1) << "server";
        EXPECT_EQ(U16At(order, 8), package);
        EXPECT_EQ(order[10] == 0, U32At(order, 2) == 0) << "the pay flag unless free";
        EXPECT_EQ(answer[1].m_Bytes, GameServerPeer::Message(111, Cat({U16(package), Bytes{1}})));
        ++packages;
    }
    EXPECT_GT(packages, 1u);
}

struct BadCase {
    const char* name;
    const char* text;
    // What the error line says after the source's name.
    const char* says;
};

std::vector<BadCase> BadCases() {
    return {
        {"not json", R"({"rules": [})", "is malformed: case.json: [json.exception.parse_error"},
        {"unknown key", R"({"afterHandshakes": []})",
         "case.json:1: /afterHandshakes: not a key of the format"},
        {"top level not an object", R"([])", "case.json:1: /: not an object"},
        {"not a hex digit", R"({"afterHandshake": ["05zz"]})",
         "case.json:1: /afterHandshake/0: 'z' is not a hex digit at character 3"},
        {"half a byte", R"({"afterHandshake": ["0500 0"]})",
         "/afterHandshake/0: a byte needs two hex digits at character 6"},
        {"no bytes", R"({"afterHandshake": [" "]})", "/afterHandshake/0: no bytes"},
        {"unknown placeholder", R"({"afterHandshake": ["0300 {time} 00000000 00000000"]})",
         "/afterHandshake/0: unknown placeholder {time} at character 6"},
        {"placeholder offset not a number", R"({"afterHandshake": ["0300 {now+x}"]})",
         "unknown placeholder {now+x}"},
        {"body placeholder without its byte", R"({"afterHandshake": ["0300 {body}"]})",
         "unknown placeholder {body}"},
        {"body placeholder with a sign", R"({"afterHandshake": ["0300 {body-1}"]})",
         "unknown placeholder {body-1}"},
        {"unclosed placeholder", R"({"afterReconnect": ["0300 {now"]})",
         "/afterReconnect/0: a placeholder without its closing brace at character 6"},
        {"unknown message", R"({"afterHandshake": ["b000"]})",
         "/afterHandshake/0: no server message has id 176 at byte 0"},
        {"short fixed message", R"({"afterHandshake": ["0300 00000000"]})",
         "/afterHandshake/0: message 3 at byte 0 needs 14 bytes, 6 are left"},
        {"second message short", R"({"afterHandshake": ["0500 2200"]})",
         "message 34 at byte 2 needs 3 bytes, 2 are left"},
        {"variable size smaller than the bytes",
         R"({"afterHandshake": ["2100 0800 01 03 01000000"]})",
         "no server message has id 0 at byte 8"},
        {"variable size below its header", R"({"afterHandshake": ["2100 0200"]})",
         "message 33 at byte 0 gives the size 2, less than its id and size field"},
        {"rule for a handshake", R"({"rules": [{"request": 1, "answers": ["0500"]}]})",
         "/rules/0/request: the handshakes are answered by afterHandshake and afterReconnect"},
        {"request beyond the table", R"({"rules": [{"request": 134, "answers": ["0500"]}]})",
         "/rules/0/request: not a request id from 1 to 133"},
        {"request as text", R"({"rules": [{"request": "3", "answers": ["0500"]}]})",
         "/rules/0/request: not a request id"},
        {"rule without request", R"({"rules": [{"answers": ["0500"]}]})",
         "/rules/0: a rule needs its request"},
        {"no answers", R"({"rules": [{"request": 3, "answers": []}]})",
         "/rules/0/answers: a rule needs a list of one answer or more"},
        {"bad payload in an answer", R"({"rules": [{"request": 3, "answers": [["0500", "zz"]]}]})",
         "/rules/0/answers/0/1: 'z' is not a hex digit at character 1"},
        {"prefix with a placeholder",
         R"({"rules": [{"request": 18, "prefix": "{role}", "answers": ["0500"]}]})",
         "/rules/0/prefix: a prefix has no placeholders"},
        {"log that is no text", R"({"rules": [{"request": 3, "answers": ["0500"], "log": 5}]})",
         "/rules/0/log: not a text"},
        {"empty log", R"({"rules": [{"request": 3, "answers": ["0500"], "log": ""}]})",
         "/rules/0/log: not a text"},
        {"unknown key in a rule", R"({"rules": [{"request": 3, "answer": ["0500"]}]})",
         "/rules/0/answer: not a key of the format"},
        {"second rule with the same prefix",
         R"({"rules": [{"request": 3, "answers": ["0500"]}, {"request": 3, "answers": ["0500"]}]})",
         "/rules/1: a second rule of request 3 with that prefix"},
        {"drop without seconds", R"({"drop": {"after": 18}})",
         "/drop: a drop needs the request it follows and its seconds"},
        {"negative drop", R"({"drop": {"after": 18, "seconds": -1}})",
         "/drop/seconds: not a number of seconds from 0 to 86400"},
        {"drop after an unknown request", R"({"drop": {"after": 0, "seconds": 1}})",
         "/drop/after: not a request id from 1 to 133"},
        {"push without its pace", R"({"pushes": [{"after": 3, "answers": ["0500"]}]})",
         "/pushes/0: a push needs the request it follows and its everyMs"},
        {"push at no pace", R"({"pushes": [{"after": 3, "everyMs": 0, "answers": ["0500"]}]})",
         "/pushes/0/everyMs: not a whole number of milliseconds from 1 to 86400000"},
        {"push without answers", R"({"pushes": [{"after": 3, "everyMs": 5}]})",
         "/pushes/0/answers: a push needs a list of one answer or more"},
        {"push repeat as text",
         R"({"pushes": [{"after": 3, "everyMs": 5, "answers": ["0500"], "repeat": "yes"}]})",
         "/pushes/0/repeat: not true or false"},
        {"push after a handshake",
         R"({"pushes": [{"after": 1, "everyMs": 5, "answers": ["0500"]}]})",
         "/pushes/0/after: the handshakes are answered by afterHandshake and afterReconnect"},
    };
}

class BadEntryTest : public ::testing::TestWithParam<BadCase> {
protected:
    void SetUp() override { ResetGlobals(); }
    void TearDown() override { ResetGlobals(); }
};

TEST_P(BadEntryTest, IsRefusedWithItsPlaceAndLeavesWhatWasReadBefore) {
    BundledGameServer bundled;
    ASSERT_TRUE(bundled.Parse(R"({"rules": [{"request": 3, "answers": ["0500"]}]})", "good.json"));
    EXPECT_FALSE(bundled.Parse(GetParam().text, "case.json"));
    EXPECT_EQ(CountLines(GetParam().says), 1) << GetParam().says;
    EXPECT_EQ(bundled.m_Rules.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Entries, BadEntryTest, ::testing::ValuesIn(BadCases()), CaseName{});

TEST_F(BundledGameServerTest, AMissingOrBrokenFileFailsTheLoadNamingTheFile) {
    TempDir data;
    const std::string file = data.Path() + "/testpeer/game-server.json";
    BundledGameServer bundled;
    EXPECT_FALSE(bundled.Load(data.Path()));
    EXPECT_EQ(CountLines("bundled game server file not found: " + file), 1);

    std::filesystem::create_directories(data.Path() + "/testpeer");
    std::ofstream(file) << "// comments are allowed\n"
                           "{\n"
                           "  \"afterHandshake\": [\"0300 00000000 {now} {zone}\"],\n"
                           "  \"rules\": [{\"request\": 18, \"answers\": [\"2200\"]}]\n"
                           "}\n";
    EXPECT_FALSE(bundled.Load(data.Path()));
    EXPECT_EQ(CountLines("bundled game server file has a bad entry: " + file +
                         ":4: /rules/0/answers/0: message 34 at byte 0 needs 3 bytes, 2 are left"),
              1);
}

// A tester's script names the line of its slip, wherever it sits: inside a list of payloads, a
// key the format does not know, a rule missing a key (reported at the rule).
TEST_F(BundledGameServerTest, ABadEntryIsReportedAtItsLine) {
    const std::string script =
        "// a tester's session\n"
        "{\n"
        "  \"rules\": [\n"
        "    { \"request\": 3, /* entered */ \"answers\": [\"0500\"] },\n"
        "    { \"request\": 18,\n"
        "      \"answers\": [[\"2200 01\",\n"
        "                   \"b000\"]] },\n"
        "    { \"answers\": [\"0500\"] }\n"
        "  ],\n"
        "  \"pushes\": [{ \"after\": 3, \"everyMs\": 5, \"answers\": [\"0500\"],\n"
        "                \"ripeat\": true }]\n"
        "}\n";
    struct Case {
        std::string pointer;
        int line;
    };
    for (const Case& c : std::vector<Case>{{"/rules/1/answers/0/1", 7},
                                           {"/rules/0/answers/0", 4},
                                           {"/pushes/0/ripeat", 11},
                                           {"/rules/2/request", 8},
                                           {"/", 2},
                                           {"/nothing/here", 2}}) {
        EXPECT_EQ(BundledGameServer::LineOf(script, c.pointer), c.line) << c.pointer;
    }

    BundledGameServer bundled;
    EXPECT_FALSE(bundled.Parse(script, "session.json"));
    EXPECT_EQ(CountLines("bundled game server file has a bad entry: session.json:7: "
                         "/rules/1/answers/0/1: no server message has id 176 at byte 0"),
              1);
}

}  // namespace
