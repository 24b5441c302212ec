#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace game {

class BinaryReader;

// The length of one whole message from a server, counting its id (and its own length field where
// it has one): what the dispatch tables of the three server clients gate and frame by and what
// their handlers are given.
using MsgLength = std::size_t;

// What a dispatch table asks of an answer's length before its handler runs.
struct LengthGate {
    enum class Kind : uint8_t { kAtLeast, kExactly };

    static constexpr LengthGate AtLeast(MsgLength length) { return {Kind::kAtLeast, length}; }
    static constexpr LengthGate Exactly(MsgLength length) { return {Kind::kExactly, length}; }

    constexpr bool Admits(MsgLength length) const {
        return m_Kind == Kind::kExactly ? length == m_Length : length >= m_Length;
    }

    Kind m_Kind = Kind::kAtLeast;
    MsgLength m_Length = 0;
};

// One answer of a server that sends one answer per payload under a one-byte id (the version
// server, the login gateway): its length gate, the handler, which the reader reaches standing
// after the id, and what the client does when the gate refuses the answer (null: nothing, the
// answer is dropped unread).
template <class Client>
struct AnswerRow {
    using Handler = void (Client::*)(BinaryReader& reader, MsgLength length);
    using Refused = void (Client::*)();

    uint8_t m_ID;
    LengthGate m_Gate;
    Handler m_Handler;
    Refused m_Refused = nullptr;
};

enum class AnswerRoute : uint8_t { kUnknownId, kRefused, kHandled };

// The one place in front of an answer table: finds the id's row, gates the length and runs the
// handler or the refusal. An unknown id is left to the caller.
template <class Client>
AnswerRoute DispatchAnswer(Client& client, std::span<const AnswerRow<Client>> rows, uint8_t id,
                           BinaryReader& reader, MsgLength length) {
    for (const AnswerRow<Client>& row : rows) {
        if (row.m_ID != id) {
            continue;
        }
        if (!row.m_Gate.Admits(length)) {
            if (row.m_Refused != nullptr) {
                (client.*row.m_Refused)();
            }
            return AnswerRoute::kRefused;
        }
        (client.*row.m_Handler)(reader, length);
        return AnswerRoute::kHandled;
    }
    return AnswerRoute::kUnknownId;
}

}  // namespace game
