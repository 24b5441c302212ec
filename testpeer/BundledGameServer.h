#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testpeer/GameServerPeer.h"

namespace testpeer {

// What the bundled game server answers, read from data/testpeer/game-server.json (its format is
// in data/testpeer/README.md): the payloads that follow a plain and a reconnect handshake, the
// answer rules and the one scripted drop. Every payload must be whole server messages of the
// client's message table, so that a slip in the file stops the peer instead of a run.
class BundledGameServer {
public:
    static constexpr const char kFile[] = "testpeer/game-server.json";

    struct Drop {
        uint16_t m_Request = 0;
        std::chrono::milliseconds m_Delay{0};
    };

    // Reads the file below the data folder; false (with an error line naming the place of the
    // first bad entry) when it is missing or has a bad entry.
    bool Load(const std::string& dataFolder);
    // The same for the text of such a file; source names it in the error line.
    bool Parse(std::string_view text, const std::string& source);
    // Scripts the game server with what was read; its own rules (the ping answer) stay unless
    // the file has a rule of the same request and prefix.
    void Apply(GameServerPeer& peer) const;

    // The line (1 for the first) on which the value a JSON pointer names starts in the text of
    // such a file; the first value's line for "/" or a pointer to nothing.
    static int LineOf(std::string_view text, const std::string& pointer);

    // A payload written as hex digits: two per byte, blanks anywhere between bytes, and the
    // placeholders {role}, {now}, {now+N}, {now-N} and {zone} for four bytes each. False, with
    // the reason, for anything else.
    static bool ParsePayload(std::string_view text, GameServerPeer::Payload& payload,
                             std::string& error);
    // Whether the bytes are one or more whole messages of the game server's message table:
    // a known id, and the table's size or, for a message of variable size, its own size field.
    static bool CheckMessages(const GameServerPeer::Bytes& bytes, std::string& error);

    std::vector<GameServerPeer::Payload> m_AfterHandshake;
    std::vector<GameServerPeer::Payload> m_AfterReconnect;
    std::vector<GameServerPeer::Rule> m_Rules;
    std::vector<GameServerPeer::Push> m_Pushes;
    std::optional<Drop> m_Drop;
};

}  // namespace testpeer
