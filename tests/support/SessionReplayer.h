#pragma once
// Plays a session recording (tests/support/SessionRecorder.h) into a fresh client with no
// sockets: its transport comes up, goes down, gets its key frame and hands over each payload at
// the transport call the recording names, and keeps what the client sends to set beside the
// recorded requests.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/ITcpConnection.h"
#include "tests/support/SessionRecorder.h"
#include "tests/support/StateDigest.h"

namespace zvtest {

class SessionReplayer {
public:
    // Takes a whole recording file. A bad or cut file is refused as a whole, with a clear error
    // line in the log: nothing of it is ever handed to a client.
    bool Load(const std::vector<uint8_t>& bytes);
    bool LoadFile(const std::string& path);

    // The client's connection factory; the transport reads from this replayer.
    game::TcpConnectionFactory Transport();
    // Every recorded record but the requests has been given to the client.
    bool Done() const;
    // Empty while the client keeps in step with the recording.
    const std::string& Error() const { return m_Error; }
    const SessionRecording& Recording() const { return m_Recording; }
    // What the replayed client sent, stamped as the recorder stamps.
    const std::vector<SessionEvent>& Sent() const { return m_Sent; }
    // The last logic frame the recording names.
    uint32_t LastFrame() const;

    // Main thread, from the replay transport.
    void BeginCall(game::INet& client, bool& connected);
    void Deliver(game::INet& client);
    void AddSent(std::vector<uint8_t> bytes);
    void SetFrameSource(std::function<uint32_t()> frame) { m_Frame = std::move(frame); }

private:
    void SkipSent();

    SessionRecording m_Recording;
    bool m_Loaded = false;
    std::size_t m_Next = 0;
    uint32_t m_Call = 0;
    std::string m_Error;
    std::vector<SessionEvent> m_Sent;
    std::function<uint32_t()> m_Frame;
};

// What one replay into a fresh client saw.
struct SessionReplay {
    // The digest after every 16th logic frame, the first after frame 16.
    std::vector<StateDigest> m_Every16;
    StateDigest m_End;
    std::vector<SessionEvent> m_Sent;
    uint32_t m_LogicFrames = 0;
};

// Replays a recording file into a fresh client (tests/support/SessionHost.h) until every record
// is given and 16 logic frames more have run. False with the reason in error for a refused file,
// a client that does not start, or one that fell out of step with the recording.
bool ReplaySession(const std::vector<uint8_t>& file, SessionReplay& replay, std::string& error);

}  // namespace zvtest
