#pragma once
// A logged-in client that takes game-server messages with no sockets, for the game-message fuzz
// target: SessionHost's client (window manager, world with the bundled tables, stores, the
// game-server client) on a scripted transport, given the bundled server's handshake answer and
// the syncs that follow it and run until it has entered the scene. Each payload then goes
// straight into NetClient::ProcessPacket, the dispatch every server message takes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testpeer/GameServerPeer.h"

namespace game {
class NetClient;
}

namespace zvtest {

class FakeConnection;
class SessionHost;

class GameMessageHost {
public:
    GameMessageHost();
    ~GameMessageHost();
    GameMessageHost(const GameMessageHost&) = delete;
    GameMessageHost& operator=(const GameMessageHost&) = delete;

    // Starts the client and logs it in; false with the step that failed in Error().
    bool Start();
    // One payload through the dispatch, then a rendered frame and the file loads it started.
    // A payload that ended the session (a refused handshake state, a kick-out) leaves the client
    // as a reconnect would, so the next one meets a logged-in client again.
    void Deliver(const std::vector<uint8_t>& payload);
    // Rendered frames of 1/60 s each.
    void Frames(int count);

    game::NetClient& Client() const;
    SessionHost& Host() const { return *m_Host; }
    const std::string& Error() const { return m_Error; }

private:
    // The bundled server's rules, answered in process: for each request the client sent, the
    // rule of its id with the longest prefix that starts its body gives its answers in turn, the
    // last one repeating, as the loopback game server does.
    void AnswerRequests();

    std::vector<testpeer::GameServerPeer::Rule> m_Rules;
    std::vector<std::size_t> m_Answered;
    std::unique_ptr<SessionHost> m_Host;
    FakeConnection* m_Connection = nullptr;
    std::string m_Error;
};

}  // namespace zvtest
