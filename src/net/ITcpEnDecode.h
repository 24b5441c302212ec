#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "net/BinaryReader.h"
#include "net/BinaryWriter.h"

namespace game {

// Receives one decoded payload (the frame without its length field, unscrambled). A receiver
// may move the vector away to keep it; one that leaves it lends its buffer to the next payload.
using TcpRespondData = std::function<void(std::vector<uint8_t>&& payload)>;

// The frame codec a connection uses: cuts the received stream into payloads and builds frames.
class ITcpEnDecode {
public:
    virtual ~ITcpEnDecode() = default;
    // The next frame decoded is this connection's key frame.
    virtual void ResetConnectKey() = 0;
    // Decodes every whole frame of the reader's stream, calling respondData once per payload and
    // keeping an unfinished frame in the stream; false when the bytes are malformed.
    virtual bool Decode(BinaryReader& reader, const TcpRespondData& respondData) = 0;
    // What the bytes of the last refused Decode were, for the log line of the closed connection.
    virtual std::string GetDecodeError() const { return {}; }
    // Writes one frame for the payload into the writer's stream; false when it would be longer
    // than the largest frame.
    virtual bool Encode(BinaryWriter& writer, std::span<const uint8_t> data) = 0;
};

}  // namespace game
