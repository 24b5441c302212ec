#pragma once
// What the game-server client lived through in one session, as one file, and the transport that
// records it.
//
// A recording is a timeline of the client's transport: every payload it handed to the client,
// every request the client sent, and the moments the connection came up, went down and got its
// key frame. A moment is told by the transport call it happened in (the client asks its
// transport IsConnected and Update in a fixed order, so the n-th call of a replay is the n-th
// call of the recording), beside the logic frame that was current then.
//
// File format "session recording" version 1, all numbers little-endian:
//   header   4 bytes "ZVSR", uint16 version (1)
//   records  uint8 kind, uint32 transport call, uint32 logic frame, uint32 length, the bytes
//              'C' the connection came up          (no bytes)
//              'D' the connection went down        (no bytes)
//              'K' the key frame arrived           (no bytes)
//              'R' a payload reached the client    (the whole payload: messages back to back)
//              'S' the client sent a request       (the payload: id and body, before the codec)
//   end      uint8 'E', uint32 0, uint32 0, uint32 4, uint32 the count of records before it
// Nothing may follow the end record; a file without one was cut.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/ITcpConnection.h"
#include "tests/support/StateDigest.h"

namespace game {
class TcpConnection;
}

namespace zvtest {

struct SessionEvent {
    enum class Kind : uint8_t {
        Connected = 'C',
        Disconnected = 'D',
        KeyFrame = 'K',
        Received = 'R',
        Sent = 'S',
    };
    Kind m_Kind = Kind::Received;
    uint32_t m_Call = 0;
    uint32_t m_Frame = 0;
    std::vector<uint8_t> m_Bytes;

    bool operator==(const SessionEvent&) const = default;
};

struct SessionRecording {
    static constexpr uint16_t kVersion = 1;
    std::vector<SessionEvent> m_Events;

    // The file's bytes.
    std::vector<uint8_t> Encode() const;
    // Reads a whole file; on a bad or cut file, false with the reason in error and nothing kept.
    bool Decode(const std::vector<uint8_t>& bytes, std::string& error);
    std::size_t Count(SessionEvent::Kind kind) const;
};

// Records the game-server client's session while it runs over the real transport. Transport()
// is the client's connection factory; the recording lives here and outlasts the client.
class SessionRecorder {
public:
    // The logic frame to stamp each record with.
    explicit SessionRecorder(std::function<uint32_t()> frame) : m_Frame(std::move(frame)) {}

    game::TcpConnectionFactory Transport();
    const SessionRecording& Recording() const { return m_Recording; }
    bool Save(const std::string& path) const;

    // Main thread, from the recording transport.
    void Add(SessionEvent::Kind kind, uint32_t call, std::vector<uint8_t> bytes = {});
    // The real transport under the recording one, for a clock that waits on its bytes; null
    // while there is none.
    game::TcpConnection* Live() const { return m_Live; }
    void SetLive(game::TcpConnection* live) { m_Live = live; }

private:
    std::function<uint32_t()> m_Frame;
    SessionRecording m_Recording;
    game::TcpConnection* m_Live = nullptr;
};

// The bundled session: a fresh client (tests/support/SessionHost.h) against the loopback game
// server with the bundled rules (data/testpeer/game-server.json), recorded for the given
// simulated seconds with the clock kept beside real time, as the server's timed pushes expect.
// False with the reason in error when the client or the server does not start. every16, when
// given, gets the recorded client's digest after every 16th logic frame.
bool RecordBundledSession(double seconds, SessionRecording& recording, std::string& error,
                          std::vector<StateDigest>* every16 = nullptr);

}  // namespace zvtest
