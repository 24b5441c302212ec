#pragma once
// The whole client idling in the lobby, for the benchmarks that measure its frames: the window
// manager, the world with the bundled tables, the data manager and the game-server client
// (tests/support/SessionHost.h) log in to the loopback game server with the bundled rules and
// enter the lobby, where the server walks its NPCs. The scripted player stays off, so nothing
// but the lobby runs. Rendered frames are paced to 60 Hz deadlines as the real client paces them,
// so the server's pushes arrive at their rate.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/App.h"
#include "app/BundledPlayer.h"
#include "net/ITcpConnection.h"
#include "platform/engine/EngineLog.h"
#include "testpeer/BundledGameServer.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/SessionHost.h"

namespace zvbench {

class IdleLobby {
public:
    using SteadyClock = std::chrono::steady_clock;
    static constexpr auto kFrameInterval = std::chrono::microseconds(1000000 / 60);

    // Made once per program: the login and the lobby's settling take seconds.
    static IdleLobby& Instance() {
        static IdleLobby lobby;
        return lobby;
    }

    // Empty when the client is in the lobby, else why it is not.
    const std::string& Error() const { return m_Error; }
    zvtest::SessionHost& Host() { return *m_Host; }

    // One rendered frame, then a sleep to the next 60 Hz deadline.
    void PacedFrame() {
        m_Host->Frame();
        SleepToNextDeadline();
    }
    void SleepToNextDeadline() {
        m_Next += kFrameInterval;
        std::this_thread::sleep_until(m_Next);
    }
    // The deadlines count from now on (after time spent outside the frames).
    void RestartPacing() { m_Next = SteadyClock::now(); }

    ~IdleLobby() {
        m_Host.reset();
        m_Server.Stop();
    }

private:
    // Frames after the lobby is entered before any is measured: the login's pop-ups, the lobby's
    // stores and its fight settle in them. The fight's first rounds load each kind of effect's
    // description once (the last about five seconds in); an idle frame is one after that.
    static constexpr int kSettleFrames = 12 * 60;
    static constexpr int kLobbyLimitFrames = 60 * 60;

    IdleLobby() {
        platform::engine::EngineLog::Instance().SetEcho(false);
        testpeer::BundledGameServer bundled;
        if (!bundled.Load(std::string(ZV_SOURCE_DIR) + "/data")) {
            m_Error = "the bundled game server's rules do not load";
            return;
        }
        bundled.Apply(m_Server);
        if (!m_Server.Start()) {
            m_Error = "the game server does not start";
            return;
        }
        m_Host = std::make_unique<zvtest::SessionHost>(game::MakeTcpConnection);
        if (!m_Host->Start()) {
            m_Error = m_Host->Error();
            return;
        }
        // The session host makes the bundled run's scripted player; an idle client has none.
        m_Host->App().m_BundledPlayer.reset();
        game::BundledPlayer::SetEnabled(false);
        if (!m_Host->Connect(m_Server.Port())) {
            m_Error = "the client does not connect";
            return;
        }
        RestartPacing();
        int frame = 0;
        for (; frame < kLobbyLimitFrames && !LobbyEntered(); ++frame) {
            PacedFrame();
        }
        if (frame == kLobbyLimitFrames) {
            m_Error = "the client did not enter the lobby";
            return;
        }
        for (int i = 0; i < kSettleFrames; ++i) {
            PacedFrame();
        }
    }

    static bool LobbyEntered() {
        for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
            if (line.text.find("story: entered the lobby") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    testpeer::GameServerPeer m_Server;
    std::unique_ptr<zvtest::SessionHost> m_Host;
    SteadyClock::time_point m_Next = SteadyClock::now();
    std::string m_Error;
};

}  // namespace zvbench
