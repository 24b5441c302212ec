#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "net/BinaryReader.h"
#include "net/BinaryWriter.h"
#include "net/ByteStream.h"

namespace game {

// The one message reader and writer of the client, shared by the three server clients and every
// message handler on the main thread. A payload is loaded with SetReadData and read through
// m_ReadBr; a message is started with the Begin of its server, written through m_WriteBw and
// taken with GetWriteData. A read past the end of the payload fails (m_ReadBr.Failed()) instead
// of yielding zeros; the dispatcher stops handling that payload.
class NetUtil {
public:
    static constexpr int32_t m_ReadMaxSize = 32500;
    static constexpr int32_t m_WriteMaxSize = 1024;
    // Fixed texts are narrower than this.
    static constexpr int32_t kTrimLimit = 1024;

    static NetUtil* GetInstance();

    // The logic-frame number written into every game-server message header; the world installs
    // a source reading its frame counter. Without one the number is 0.
    using GameLoopSource = std::function<uint32_t()>;
    static void SetGameLoopSource(GameLoopSource source);

    // Read side.
    bool SetReadData(const uint8_t* data, int64_t length);
    bool SetReadData(std::span<const uint8_t> data) {
        return SetReadData(data.data(), static_cast<int64_t>(data.size()));
    }
    void ClearReadData();
    int64_t GetReadCurPos() const { return m_ReadMs.Position(); }
    bool SetReadPos(int64_t pos);
    bool MoveReadPos(int64_t step);
    // A fixed text field of size bytes: the bytes before the first 0 byte (all of them when
    // there is none); the position then stands at the field's end. A field running past the
    // payload fails the reader and consumes nothing.
    std::vector<uint8_t> ReadBytesTrim(int32_t size);
    // ReadBytesTrim as text; false when the field is too wide or runs past the payload.
    bool ReadTextTrim(int32_t size, std::string& text);

    // Write side.
    void BeginWriteNetUpdateData(uint8_t protocol);
    void BeginWriteNetGatewayData(uint8_t protocol);
    void BeginWriteNetClientData(uint16_t protocol);
    int64_t GetWriteCurPos() const { return m_WriteMs.Position(); }
    std::vector<uint8_t> GetWriteData();

    ByteStream m_ReadMs{static_cast<std::size_t>(m_ReadMaxSize)};
    BinaryReader m_ReadBr{m_ReadMs};
    ByteStream m_WriteMs{static_cast<std::size_t>(m_WriteMaxSize)};
    BinaryWriter m_WriteBw{m_WriteMs};
    std::vector<uint8_t> m_ReadBytesTrimList;

    NetUtil();
    NetUtil(const NetUtil&) = delete;
    NetUtil& operator=(const NetUtil&) = delete;

private:
    void BeginWrite();
    // Reads a fixed text field into m_ReadBytesTrimList; false when too wide or past the end.
    bool TrimInto(int32_t size);
};

}  // namespace game
