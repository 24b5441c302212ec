#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

// Leaves the bytes that a resize adds as they are: every byte of a ByteStream below its length is
// written before it is read, so zeroing what is about to be overwritten is wasted work.
template <class T>
struct DefaultInitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    using std::allocator<T>::allocator;
    template <class U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// A growable byte buffer with a read/write position: the storage under every message reader and
// writer, the connection's decode and encode buffers and the message buffers of NetUtil. The
// length is the number of bytes held; the position may stand past it (reading there fails).
class ByteStream {
public:
    ByteStream() = default;
    explicit ByteStream(std::size_t capacity) { m_Data.reserve(capacity); }

    const uint8_t* Data() const { return m_Data.data(); }
    uint8_t* Data() { return m_Data.data(); }
    int64_t Length() const { return static_cast<int64_t>(m_Data.size()); }
    std::size_t Capacity() const { return m_Data.capacity(); }
    int64_t Position() const { return m_Position; }
    // Negative positions are taken as 0.
    void SetPosition(int64_t position) { m_Position = position < 0 ? 0 : position; }
    // Bytes between the position and the end; 0 when the position stands past the end.
    int64_t Remaining() const { return m_Position >= Length() ? 0 : Length() - m_Position; }

    // Empties the buffer and rewinds it; the storage stays for reuse.
    void Clear() {
        m_Data.clear();
        m_Position = 0;
    }
    // The buffer becomes exactly these bytes, positioned at 0.
    void Assign(std::span<const uint8_t> bytes);
    // Writes at the position (a gap before it is filled with 0 bytes), growing as needed.
    void Write(std::span<const uint8_t> bytes);
    // Adds count bytes after the end for the caller to fill, moves the position past them and
    // returns where they start.
    uint8_t* Extend(std::size_t count);
    // Copies up to out.size() bytes from the position; returns how many were copied.
    std::size_t Read(std::span<uint8_t> out);
    // Drops the bytes before the position, so the unread tail starts at 0.
    void DropConsumed();
    // The bytes held, from 0 to the length.
    std::span<const uint8_t> Bytes() const { return {m_Data.data(), m_Data.size()}; }

private:
    std::vector<uint8_t, DefaultInitAllocator<uint8_t>> m_Data;
    int64_t m_Position = 0;
};

}  // namespace game
