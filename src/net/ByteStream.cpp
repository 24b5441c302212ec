/*
 * Keeps a vector of bytes and one position shared by reading and writing. Write overwrites or
 * grows at the position, Extend appends at the end whatever the position was, and Read advances
 * only by what it copied.
 */
#include "net/ByteStream.h"

#include <algorithm>
#include <cstring>

namespace game {

void ByteStream::Assign(std::span<const uint8_t> bytes) {
    m_Data.assign(bytes.begin(), bytes.end());
    m_Position = 0;
}

void ByteStream::Write(std::span<const uint8_t> bytes) {
    std::size_t at = static_cast<std::size_t>(m_Position);
    std::size_t end = at + bytes.size();
    if (end > m_Data.size()) {
        std::size_t held = m_Data.size();
        m_Data.resize(end);
        // DefaultInitAllocator leaves resized bytes unset, so the gap needs zeroing: with 4 bytes
        // held and the position at 10, bytes 4 to 9 are cleared.
        if (at > held) {
            std::memset(m_Data.data() + held, 0, at - held);
        }
    }
    if (!bytes.empty()) {
        std::memcpy(m_Data.data() + at, bytes.data(), bytes.size());
    }
    m_Position = static_cast<int64_t>(end);
}

uint8_t* ByteStream::Extend(std::size_t count) {
    std::size_t at = m_Data.size();
    m_Data.resize(at + count);
    m_Position = static_cast<int64_t>(at + count);
    // Valid only until the buffer next reallocates.
    return m_Data.data() + at;
}

std::size_t ByteStream::Read(std::span<uint8_t> out) {
    std::size_t n = std::min<std::size_t>(out.size(), static_cast<std::size_t>(Remaining()));
    if (n > 0) {
        std::memcpy(out.data(), m_Data.data() + m_Position, n);
        m_Position += static_cast<int64_t>(n);
    }
    return n;
}

void ByteStream::DropConsumed() {
    std::size_t consumed =
        std::min<std::size_t>(static_cast<std::size_t>(m_Position), m_Data.size());
    if (consumed > 0) {
        m_Data.erase(m_Data.begin(), m_Data.begin() + static_cast<std::ptrdiff_t>(consumed));
    }
    m_Position = 0;
}

}  // namespace game
