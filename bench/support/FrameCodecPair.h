#pragma once
// Both ends of the game-server frame codec, past the key frame, for the benchmarks that put
// payloads through it: the server side encodes with the client's receive key, so the client's
// codec unscrambles what it gets.

#include <cstdint>
#include <vector>

#include "net/BinaryReader.h"
#include "net/BinaryWriter.h"
#include "net/ByteStream.h"
#include "net/TcpEnDecode.h"

namespace zvbench {

struct FrameCodecPair {
    static constexpr uint32_t kRecvValue = 0x11223344u;
    static constexpr uint32_t kSendValue = 0x55667788u;

    FrameCodecPair() : sender(nullptr), receiver(nullptr), decodeBr(decodeMs), encodeBw(encodeMs) {
        sender.UseWorkingKeys(game::TcpEnDecode::GetEncryptKey(kSendValue),
                              game::TcpEnDecode::GetEncryptKey(kRecvValue));
        decodeMs.Write(game::TcpEnDecode::MakeKeyFrame(kRecvValue, kSendValue));
        receiver.Decode(decodeBr, [](std::vector<uint8_t>&&) {});
    }

    // Encodes one payload and hands its frame to the receiving side (decoded on its next Decode).
    void Send(const std::vector<uint8_t>& payload) {
        sender.Encode(encodeBw, payload);
        decodeMs.SetPosition(decodeMs.Length());
        decodeMs.Write(encodeMs.Bytes());
    }

    game::TcpEnDecode sender;
    game::TcpEnDecode receiver;
    game::ByteStream decodeMs;
    game::BinaryReader decodeBr;
    game::ByteStream encodeMs;
    game::BinaryWriter encodeBw;
};

}  // namespace zvbench
