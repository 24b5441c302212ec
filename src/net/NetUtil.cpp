/*
 * Holds one read buffer and one write buffer that the main-thread message code takes turns using.
 * Loading a payload replaces the previous one, and starting a message discards what was written
 * before, so a message must be finished with GetWriteData before the next begins.
 */
#include "net/NetUtil.h"

#include <memory>

#include "core/ZvLog.h"

namespace game {

namespace {
NetUtil::GameLoopSource& LoopSource() {
    // Built on first use, so a source can be installed before the NetUtil instance exists.
    static NetUtil::GameLoopSource source;
    return source;
}
}  // namespace

NetUtil* NetUtil::GetInstance() {
    static std::unique_ptr<NetUtil> instance = std::make_unique<NetUtil>();
    return instance.get();
}

NetUtil::NetUtil() {
    m_ReadBytesTrimList.reserve(kTrimLimit);
}

void NetUtil::SetGameLoopSource(GameLoopSource source) {
    LoopSource() = std::move(source);
}

bool NetUtil::SetReadData(const uint8_t* data, int64_t length) {
    // A refused payload leaves the previous one loaded.
    if (data == nullptr || length <= 0) {
        return false;
    }
    m_ReadMs.Assign({data, static_cast<std::size_t>(length)});
    m_ReadBr.Reset();
    return true;
}

void NetUtil::ClearReadData() {
    m_ReadMs.Clear();
    m_ReadBr.Reset();
}

bool NetUtil::SetReadPos(int64_t pos) {
    if (pos < 0 || pos > m_ReadMaxSize) {
        return false;
    }
    m_ReadMs.SetPosition(pos);
    return true;
}

bool NetUtil::MoveReadPos(int64_t step) {
    // Moves forward only; going back takes SetReadPos.
    if (step < 0 || m_ReadMs.Position() + step > m_ReadMaxSize) {
        return false;
    }
    m_ReadMs.SetPosition(m_ReadMs.Position() + step);
    return true;
}

bool NetUtil::TrimInto(int32_t size) {
    m_ReadBytesTrimList.clear();
    // The widest accepted field is 1023 bytes; a wider one consumes nothing.
    if (size >= kTrimLimit) {
        ZvLog::Error("read bytes trim limit 1024.");
        return false;
    }
    int64_t start = m_ReadMs.Position();
    for (int32_t i = 0; i < size; ++i) {
        uint8_t byte = 0;
        if (!m_ReadBr.ReadUInt8(byte)) {
            m_ReadMs.SetPosition(start);
            m_ReadBytesTrimList.clear();
            return false;
        }
        if (byte == 0) {
            // Skips the padding. An 8-byte field at position 10 holding two characters and then
            // zeros yields 2 bytes and leaves the position at 18, not 13.
            m_ReadMs.SetPosition(start + size);
            break;
        }
        m_ReadBytesTrimList.push_back(byte);
    }
    return true;
}

std::vector<uint8_t> NetUtil::ReadBytesTrim(int32_t size) {
    // After a failure the list is empty, so the caller gets no bytes.
    TrimInto(size);
    return m_ReadBytesTrimList;
}

bool NetUtil::ReadTextTrim(int32_t size, std::string& text) {
    if (!TrimInto(size)) {
        return false;
    }
    text.assign(m_ReadBytesTrimList.begin(), m_ReadBytesTrimList.end());
    return true;
}

void NetUtil::BeginWrite() {
    m_WriteMs.Clear();
}

void NetUtil::BeginWriteNetUpdateData(uint8_t protocol) {
    BeginWrite();
    m_WriteBw.WriteUInt8(protocol);
}

void NetUtil::BeginWriteNetGatewayData(uint8_t protocol) {
    BeginWrite();
    m_WriteBw.WriteUInt8(protocol);
}

void NetUtil::BeginWriteNetClientData(uint16_t protocol) {
    BeginWrite();
    m_WriteBw.WriteUInt16(protocol);
    // The header is 6 bytes: the 2-byte id, then the 4-byte frame number, fetched anew for each
    // message.
    const auto& source = LoopSource();
    m_WriteBw.WriteUInt32(source ? source() : 0u);
}

std::vector<uint8_t> NetUtil::GetWriteData() {
    // The bytes are copied out before Clear empties the stream they are viewed in.
    auto bytes = m_WriteMs.Bytes();
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    m_WriteMs.Clear();
    return data;
}

}  // namespace game
