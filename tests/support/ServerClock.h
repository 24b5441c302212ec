#pragma once
// The bundled game server on the test's clock. The peer's timed work (its pushes, the timed
// answers, the scripted drop) waits for the clock to pass its time instead of real time, and the
// clock follows the engine's manual Clock: each Step, which a harness runs after every frame,
// moves the peer to the Clock's tick. Around
// the move it brings in the bytes already on their way, so that whatever the client sent before
// the step has been answered and whatever the peer sent (answers and the pushes due) has been
// read by the client's connection before the step returns. Run in order, the steps make the
// client see the same bytes at the same frame on every run, however loaded the machine is.
#include <chrono>
#include <cstdint>
#include <functional>

namespace game {
class NetClient;
class TcpConnection;
}  // namespace game

namespace testpeer {
class GameServerPeer;
}

namespace zvtest {

class ServerClock {
public:
    // How long a wait for bytes on their way may take before it counts as a hang.
    static constexpr std::chrono::seconds kHangGuard{30};

    // The client's game-server client, looked up at every step (it may be made later, or anew).
    using ClientSource = std::function<game::NetClient*()>;
    // Or its real transport straight, where a test puts its own connection around it.
    using ConnectionSource = std::function<game::TcpConnection*()>;

    // Puts the peer on the manual clock, starting at the engine Clock's tick now; call before the
    // peer starts.
    ServerClock(testpeer::GameServerPeer& peer, ClientSource client);
    ServerClock(testpeer::GameServerPeer& peer, ConnectionSource connection);
    ServerClock(const ServerClock&) = delete;
    ServerClock& operator=(const ServerClock&) = delete;

    // Brings in the bytes on their way, moves the peer to the Clock's tick (running what falls
    // due), and brings in what that sent; false when a wait hit the hang guard.
    bool Step();
    // The same for a fixture without the engine's player that keeps its own time: moves the
    // peer by the step, whatever the Clock says.
    bool Advance(std::chrono::milliseconds step);
    // Only the waits for the bytes on their way, both ways, without moving the clock.
    bool Settle();
    // Starts counting from the Clock's tick now, after a test set the Clock anew.
    void Restart();
    // Bytes the client's connection has written and read so far (0 and 0 without one).
    uint64_t BytesMoved();

private:
    testpeer::GameServerPeer& m_Peer;
    ConnectionSource m_Connection;
    uint32_t m_Tick = 0;
};

}  // namespace zvtest
