// The bundled session recorded once against the loopback game server and replayed into fresh
// clients without sockets: the replays agree with each other frame by frame and with what the
// recorded client asked for, and a recording that was cut is refused before any of it is used.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "net/NetProtocol.h"
#include "tests/support/FakeConnection.h"
#include "tests/support/ServiceTestSupport.h"
#include "tests/support/SessionHost.h"
#include "tests/support/SessionRecorder.h"
#include "tests/support/SessionReplayer.h"

using namespace zvtest;

namespace {

using Bytes = std::vector<uint8_t>;
using Kind = SessionEvent::Kind;

// Long enough for the bundled battles, the scripted drop and the reconnection after it.
constexpr double kSessionSeconds = 18;

// A transport whose connection never comes up.
game::TcpConnectionFactory FakeConnectionFactoryNeverUp() {
    return [](game::ITcpEnDecode*, game::INet* net) -> std::unique_ptr<game::ITcpConnection> {
        auto connection = std::make_unique<FakeConnection>(net);
        connection->m_ConnectSucceeds = false;
        return connection;
    };
}

std::vector<uint16_t> Ids(const std::vector<SessionEvent>& events) {
    std::vector<uint16_t> ids;
    for (const SessionEvent& e : events) {
        if (e.m_Kind == Kind::Sent && e.m_Bytes.size() >= 2) {
            ids.push_back(static_cast<uint16_t>(e.m_Bytes[0] | e.m_Bytes[1] << 8));
        }
    }
    return ids;
}

TEST(SessionReplayTest, TheRecordedBundledSessionReplaysToTheSameStateEveryTime) {
    SessionRecording recording;
    std::string error;
    std::vector<StateDigest> recorded;
    ASSERT_TRUE(RecordBundledSession(kSessionSeconds, recording, error, &recorded)) << error;
    // The session reached the game: the handshake went out on a key frame, and the server's
    // answers came.
    ASSERT_GE(recording.Count(Kind::Connected), 1u);
    ASSERT_GE(recording.Count(Kind::KeyFrame), 1u);
    ASSERT_GT(recording.Count(Kind::Received), 20u);
    const Bytes file = recording.Encode();

    SessionReplay first;
    SessionReplay second;
    ASSERT_TRUE(ReplaySession(file, first, error)) << error;
    ASSERT_TRUE(ReplaySession(file, second, error)) << error;

    ASSERT_FALSE(first.m_Every16.empty());
    ASSERT_EQ(first.m_Every16.size(), second.m_Every16.size());
    for (std::size_t i = 0; i < first.m_Every16.size(); ++i) {
        ASSERT_EQ(first.m_Every16[i].m_Text, second.m_Every16[i].m_Text)
            << "after logic frame " << (i + 1) * 16;
        EXPECT_EQ(first.m_Every16[i].m_Hash, second.m_Every16[i].m_Hash);
    }
    EXPECT_EQ(first.m_End.m_Text, second.m_End.m_Text);
    // And both are the recorded client, frame by frame, as long as the replay runs.
    ASSERT_LE(first.m_Every16.size(), recorded.size());
    for (std::size_t i = 0; i < first.m_Every16.size(); ++i) {
        ASSERT_EQ(first.m_Every16[i].m_Text, recorded[i].m_Text)
            << "after logic frame " << (i + 1) * 16;
    }
    // The session changed the client: the state at the end is not the state after the first
    // second.
    EXPECT_NE(first.m_End.m_Text, first.m_Every16.front().m_Text);

    // A replayed client asks for what the recorded one asked for, in the same order. The
    // recording ends when its time is up: on a busy machine a request of its last moment falls
    // after the end, and the replay, which runs every recorded frame to its end, asks for it.
    const std::vector<uint16_t> asked = Ids(recording.m_Events);
    const std::vector<uint16_t> replayed = Ids(first.m_Sent);
    ASSERT_GE(replayed.size(), asked.size());
    EXPECT_EQ(std::vector<uint16_t>(replayed.begin(), replayed.begin() + asked.size()), asked);
    EXPECT_EQ(Ids(first.m_Sent), Ids(second.m_Sent));

    // Without one NPC's first walk the replay keeps in step but its state is not the same.
    SessionRecording missing = recording;
    const auto walk =
        std::find_if(missing.m_Events.begin(), missing.m_Events.end(), [](const SessionEvent& e) {
            return e.m_Kind == Kind::Received && e.m_Bytes.size() >= 2 &&
                   e.m_Bytes[0] == game::s2c_sync_move_state && e.m_Bytes[1] == 0;
        });
    ASSERT_NE(walk, missing.m_Events.end());
    missing.m_Events.erase(walk);
    SessionReplay without;
    ASSERT_TRUE(ReplaySession(missing.Encode(), without, error)) << error;
    ASSERT_EQ(without.m_Every16.size(), first.m_Every16.size());
    bool differs = false;
    for (std::size_t i = 0; i < first.m_Every16.size(); ++i) {
        differs = differs || without.m_Every16[i].m_Text != first.m_Every16[i].m_Text;
    }
    EXPECT_TRUE(differs);
}

// Records of every kind, small enough to cut at any byte.
SessionRecording SmallRecording() {
    SessionRecording r;
    r.m_Events = {{Kind::Connected, 3, 0, {}},
                  {Kind::KeyFrame, 4, 0, {}},
                  {Kind::Sent, 4, 0, {1, 0, 77, 0, 0, 0}},
                  {Kind::Received, 5, 1, {0x0a, 0x00, 1, 2, 3, 4}},
                  {Kind::Disconnected, 9, 2, {}}};
    return r;
}

TEST(SessionRecordingTest, ARecordingReadsBackAsItWasWritten) {
    const SessionRecording written = SmallRecording();
    SessionRecording read;
    std::string error;
    ASSERT_TRUE(read.Decode(written.Encode(), error)) << error;
    EXPECT_EQ(read.m_Events, written.m_Events);
}

TEST(SessionRecordingTest, ACutOrDamagedRecordingIsRefusedWholeWithItsPlace) {
    const Bytes whole = SmallRecording().Encode();
    // The second record (the key frame) starts at byte 19, the payload record at byte 51.
    const auto cut = [&](std::size_t size) { return Bytes(whole.begin(), whole.begin() + size); };
    Bytes wrongCount = whole;
    wrongCount[wrongCount.size() - 4] = 9;
    Bytes trailing = whole;
    trailing.push_back(0);
    Bytes wrongVersion = whole;
    wrongVersion[4] = 2;
    Bytes unknownKind = whole;
    unknownKind[19] = 'X';
    const struct {
        const char* name;
        Bytes bytes;
        std::string error;
    } cases[] = {
        {"in the header", cut(3), "not a session recording"},
        {"in a record's head", cut(25),
         "cut in record 1 at byte 19: its head needs 13 bytes, 6 are left"},
        {"in the middle of a payload", cut(whole.size() - 33),
         "cut in record 3 at byte 51: it needs 6 bytes, 3 are left"},
        {"between records", cut(whole.size() - 17), "cut before record 5 at byte"},
        {"end record miscounted", wrongCount, "does not count the 5 records before it"},
        {"bytes after the end", trailing, "bytes after its end record"},
        {"another version", wrongVersion, "version 2, this reads 1"},
        {"unknown kind", unknownKind, "record 1 at byte 19 of unknown kind 88"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionReplayer replayer;
        EXPECT_FALSE(replayer.Load(c.bytes));
        EXPECT_NE(replayer.Error().find(c.error), std::string::npos) << replayer.Error();
        EXPECT_TRUE(replayer.Recording().m_Events.empty()) << "nothing of it is kept";
        EXPECT_FALSE(replayer.Done());
        EXPECT_TRUE(LogMentions("session replay refused: " + replayer.Error()));
    }
}

// A recording cut in the middle of a message, handed to a fresh client: refused with its line,
// and a client on the replayer's transport stays as a client that never heard of the session.
TEST(SessionReplayTest, ARecordingCutInAMessageLeavesTheClientUntouched) {
    SessionRecording recording;
    std::string error;
    ASSERT_TRUE(RecordBundledSession(3, recording, error)) << error;
    Bytes file = recording.Encode();
    // Into the last payload: every record but its last byte and the end record.
    const auto last =
        std::find_if(recording.m_Events.rbegin(), recording.m_Events.rend(),
                     [](const SessionEvent& e) { return e.m_Kind == Kind::Received; });
    ASSERT_NE(last, recording.m_Events.rend());
    std::size_t tail = 17;
    for (auto it = recording.m_Events.rbegin(); it != last; ++it) {
        tail += 13 + it->m_Bytes.size();
    }
    file.resize(file.size() - tail - 1);

    SessionReplay replay;
    EXPECT_FALSE(ReplaySession(file, replay, error));
    EXPECT_NE(error.find("it needs " + std::to_string(last->m_Bytes.size()) + " bytes, " +
                         std::to_string(last->m_Bytes.size() - 1) + " are left"),
              std::string::npos)
        << error;
    EXPECT_TRUE(LogMentions("session replay refused: session recording cut in record"));
    EXPECT_TRUE(replay.m_Every16.empty());

    // The refused replayer's transport gives a client nothing: it never connects, and its
    // state stays that of a client that ran without any transport at all.
    SessionReplayer refused;
    ASSERT_FALSE(refused.Load(file));
    StateDigest fed;
    {
        SessionHost host(refused.Transport());
        ASSERT_TRUE(host.Start()) << host.Error();
        ASSERT_TRUE(host.Connect(1));
        for (int frame = 0; frame < 120; ++frame) {
            host.Frame();
        }
        fed = DigestSession(host);
    }
    StateDigest fresh;
    {
        SessionHost host(FakeConnectionFactoryNeverUp());
        ASSERT_TRUE(host.Start()) << host.Error();
        ASSERT_TRUE(host.Connect(1));
        for (int frame = 0; frame < 120; ++frame) {
            host.Frame();
        }
        fresh = DigestSession(host);
    }
    EXPECT_EQ(fed.m_Text, fresh.m_Text);
}

}  // namespace
