#pragma once
// The game side of the client (window manager, world with the bundled tables, data manager,
// the game-server client and the bundled run's player) under the engine's manual player and
// clock, started as the application starts it after the gateway's game login. The transport of
// the game-server client is the caller's: the real one to record a session, a recording's to
// replay it. Every run of the same session sees the same clock at the same frame: the start-up
// and every file load wait in real time between frames, and the asset system of a manual player
// completes its typed loads in a known frame, so worker threads never decide in which frame
// something happens.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/ITcpConnection.h"
#include "tests/support/ServiceTestSupport.h"
#include "tests/support/StateDigest.h"

namespace platform::engine {
class Player;
}

namespace game {
class App;
}

namespace zvtest {

class SessionHost {
public:
    static constexpr uint32_t kRole = 77;
    // The engine's host renders 60 frames per simulated second; the client runs 16 logic frames.
    static constexpr int kRenderedFramesPerSecond = 60;

    explicit SessionHost(game::TcpConnectionFactory transport);
    ~SessionHost();
    SessionHost(const SessionHost&) = delete;
    SessionHost& operator=(const SessionHost&) = delete;

    // Starts the client's parts; false (with the reason in Error()) when one fails.
    bool Start();
    // The game login: the game-server client connects to port on the loopback address.
    bool Connect(int32_t port);
    // One rendered frame, 1/60 s of the manual clock, then the file loads it started.
    void Frame();

    // Logic frames run since Start.
    uint32_t LogicFrames() const;
    // Runs after every logic frame with the count of logic frames so far.
    void OnLogicFrame(std::function<void(uint32_t)> hook);
    game::App& App();
    const std::string& Error() const { return m_Error; }

private:
    bool WaitUntil(const std::function<bool()>& done, const char* what);
    bool WaitForLoads();

    TempDir m_UserData;
    std::unique_ptr<platform::engine::Player> m_Host;
    std::unique_ptr<game::App> m_App;
    game::TcpConnectionFactory m_Transport;
    std::string m_Error;
};

// The host's client: its stores, world and shown windows.
StateDigest DigestSession(SessionHost& host);

}  // namespace zvtest
