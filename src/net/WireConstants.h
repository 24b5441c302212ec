#pragma once
#include <cstdint>

// The numbers of the frame format that the client and the servers (and the loopback test peer)
// must agree on. Kept in one place so that the two sides are built from the same values.
namespace game::wire {

// The key transform: exclusive-or with the first, then subtract the second (modulo 2^32).
inline constexpr uint32_t kKeyTransformXor = 0x9E3779B9u;
inline constexpr uint32_t kKeyTransformSubtract = 0x7F4A7C15u;

// Width of the little-endian length field that starts every frame and counts itself.
inline constexpr int32_t kPackLenSize = 2;
// No frame, length field included, is longer than this in either direction.
inline constexpr int32_t kMaxPackSize = 32000;
inline constexpr int32_t kMaxPayloadSize = kMaxPackSize - kPackLenSize;

// The first frame of every connection, server to client: length 11, this marker, then the
// receive-key value and the send-key value (uint32 each).
inline constexpr uint8_t kKeyFrameMarker = 0x25;
inline constexpr uint16_t kKeyFrameLength = 11;

}  // namespace game::wire
