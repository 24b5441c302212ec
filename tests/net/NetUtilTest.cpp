/*
 * Checks the byte-level reading and writing of messages through the one shared NetUtil instance. A
 * message is begun with a header writer, filled through m_WriteBw and taken out with GetWriteData,
 * which also empties the writer. Payloads go in through SetReadData and are read back through
 * m_ReadBr or the trimmed-text calls, which share one read position. Because that instance
 * outlives a test, the fixture clears both directions before each test and removes the game-loop
 * source afterwards.
 */
#include "net/NetUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"

using namespace game;
using platform::engine::EngineLog;

namespace {

using Bytes = std::vector<uint8_t>;

// Yields the characters alone, without a closing 0, which is the form ReadBytesTrim returns.
Bytes B(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

class NetUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineLog::Instance().SetEcho(false);
        EngineLog::Instance().ClearRecent();
        platform::engine::MainThread::Instance().BindToCurrentThread();
        m_Util = NetUtil::GetInstance();
        m_Util->ClearReadData();
        // Called for its side effect: taking the data empties the writer, so bytes left by an
        // earlier test cannot lead the next message.
        m_Util->GetWriteData();
    }
    void TearDown() override {
        // HeaderWriters installs a lambda that refers to a local variable, so the source must not
        // outlive that test.
        NetUtil::SetGameLoopSource(nullptr);
        m_Util->ClearReadData();
        platform::engine::MainThread::Instance().Clear();
        EngineLog::Instance().SetEcho(true);
    }
    // Matches part of a line. It searches the recent lines, which SetUp clears so that a message
    // from an earlier test cannot satisfy it.
    static bool Logged(const std::string& text) {
        for (const auto& line : EngineLog::Instance().Recent()) {
            if (line.text.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    // Starts a new payload at position 0 with the failure mark cleared. A failing ASSERT here
    // leaves only this helper, not the calling test.
    void Load(const Bytes& bytes) { ASSERT_TRUE(m_Util->SetReadData(bytes)); }

    NetUtil* m_Util = nullptr;
};

TEST_F(NetUtilTest, IsOneSharedInstance) {
    EXPECT_EQ(NetUtil::GetInstance(), m_Util);
}

// Null data, size 0 and a negative size are refused; one byte is the smallest payload accepted.
TEST_F(NetUtilTest, SetReadDataRefusesNothing) {
    uint8_t byte = 1;
    EXPECT_FALSE(m_Util->SetReadData(nullptr, 4));
    EXPECT_FALSE(m_Util->SetReadData(&byte, 0));
    EXPECT_FALSE(m_Util->SetReadData(&byte, -1));
    EXPECT_TRUE(m_Util->SetReadData(&byte, 1));
    EXPECT_EQ(m_Util->m_ReadMs.Length(), 1);
    EXPECT_EQ(m_Util->GetReadCurPos(), 0);
}

TEST_F(NetUtilTest, IntegersAreLittleEndian) {
    m_Util->BeginWriteNetUpdateData(9);
    auto& w = m_Util->m_WriteBw;
    w.WriteInt8(-2);
    w.WriteUInt16(0x1234);
    w.WriteUInt32(0xA1B2C3D4u);
    w.WriteInt32(-2);
    Bytes data = m_Util->GetWriteData();
    EXPECT_EQ(data,
              (Bytes{0x09, 0xFE, 0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0xFE, 0xFF, 0xFF, 0xFF}));

    Load(data);
    auto& r = m_Util->m_ReadBr;
    uint8_t id = 0;
    int8_t i8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    int32_t i32 = 0;
    ASSERT_TRUE(r.ReadUInt8(id) && r.ReadInt8(i8) && r.ReadUInt16(u16) && r.ReadUInt32(u32) &&
                r.ReadInt32(i32));
    EXPECT_EQ(id, 9);
    EXPECT_EQ(i8, -2);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(u32, 0xA1B2C3D4u);
    EXPECT_EQ(i32, -2);
    EXPECT_FALSE(r.Failed());
}

// Four bytes are wanted and three are there, so the read fails whole: target and position stay as
// they were, and a smaller read from the same place still works.
TEST_F(NetUtilTest, ReadPastTheEndFailsWithoutMovingOrZeroing) {
    Load({0x01, 0x02, 0x03});
    auto& r = m_Util->m_ReadBr;
    uint32_t value = 0xDEADBEEFu;
    EXPECT_FALSE(r.ReadUInt32(value));
    EXPECT_EQ(value, 0xDEADBEEFu);
    EXPECT_EQ(m_Util->GetReadCurPos(), 0);
    EXPECT_TRUE(r.Failed());
    uint16_t two = 0;
    EXPECT_TRUE(r.ReadUInt16(two));
    EXPECT_EQ(two, 0x0201);
    EXPECT_TRUE(r.Failed()) << "the failure mark stays for the dispatcher";
    Bytes rest;
    // The position is 2 of 3, so two bytes are too many but skipping one reaches the end exactly.
    EXPECT_FALSE(r.ReadBytes(2, rest));
    EXPECT_TRUE(r.Skip(1));
    uint8_t none = 0;
    EXPECT_FALSE(r.ReadUInt8(none));

    Load({0x05});
    EXPECT_FALSE(r.Failed()) << "a new payload starts unmarked";
}

TEST_F(NetUtilTest, FixedTextFields) {
    struct Case {
        const char* what;
        Bytes field;
        int32_t size;
        Bytes text;
        // The position moves by the full width, wherever the 0 byte stands. In the last case it
        // ends at 9 although the payload has 2 bytes, because the 0 was found before the payload
        // ran out.
        int64_t endPos;
    };
    const std::vector<Case> cases = {
        {"padded", {'a', 'b', 'c', 0, 0, 0, 'x'}, 6, B("abc"), 6},
        {"no 0 byte", {'a', 'b', 'c', 'd', 'e', 'f', 'x'}, 6, B("abcdef"), 6},
        {"empty", {0, 'b', 'c', 'd', 'e', 'f', 'x'}, 6, {}, 6},
        {"bytes after the 0 ignored", {'a', 0, 'c', 0, 'x'}, 4, B("a"), 4},
        {"width 0", {'a'}, 0, {}, 0},
        {"0 byte near the end of a short payload", {'a', 0}, 9, B("a"), 9},
    };
    for (const Case& c : cases) {
        Load(c.field);
        EXPECT_EQ(m_Util->ReadBytesTrim(c.size), c.text) << c.what;
        EXPECT_EQ(m_Util->GetReadCurPos(), c.endPos) << c.what;
        EXPECT_FALSE(m_Util->m_ReadBr.Failed()) << c.what;
    }
}

// Unlike the short payload above, there is no 0 byte before the end, so the field counts as cut
// off.
TEST_F(NetUtilTest, FixedTextRunningPastThePayloadFails) {
    Load({'a', 'b', 'c'});
    std::string text = "before";
    EXPECT_FALSE(m_Util->ReadTextTrim(6, text));
    EXPECT_EQ(text, "before");
    EXPECT_EQ(m_Util->GetReadCurPos(), 0);
    EXPECT_TRUE(m_Util->m_ReadBr.Failed());
}

TEST_F(NetUtilTest, FixedTextWidthLimitIs1024) {
    Bytes field(1100, 'z');
    Load(field);
    EXPECT_EQ(m_Util->ReadBytesTrim(1023).size(), 1023u);
    EXPECT_FALSE(Logged("read bytes trim limit 1024."));

    // Rewinding leaves all 1100 bytes ahead, so the refusal comes from the width limit and not
    // from a lack of data.
    ASSERT_TRUE(m_Util->SetReadPos(0));
    EXPECT_TRUE(m_Util->ReadBytesTrim(1024).empty());
    EXPECT_EQ(m_Util->GetReadCurPos(), 0);
    EXPECT_TRUE(Logged("read bytes trim limit 1024."));
    std::string text;
    EXPECT_FALSE(m_Util->ReadTextTrim(2000, text));
}

// The count byte includes the closing 0: "qeb" is written as 4 and "" as 1. That makes 254
// characters the longest counted text, since 255 would need a count of 256. Fixed text is padded
// with 0 bytes and has no closing 0 when it fills its width.
TEST_F(NetUtilTest, CountedAndFixedTextWriters) {
    m_Util->BeginWriteNetGatewayData(4);
    auto& w = m_Util->m_WriteBw;
    EXPECT_TRUE(w.WriteCountedText("qeb"));
    EXPECT_TRUE(w.WriteCountedText(""));
    EXPECT_TRUE(w.WriteFixedText("ab", 4));
    EXPECT_TRUE(w.WriteFixedText("abcd", 4));
    EXPECT_FALSE(w.WriteFixedText("abcde", 4));
    EXPECT_FALSE(w.WriteCountedText(std::string(255, 'x')));
    EXPECT_TRUE(w.WriteCountedText(std::string(254, 'x')));
    Bytes data = m_Util->GetWriteData();
    Bytes head(data.begin(), data.begin() + 16);
    EXPECT_EQ(head,
              (Bytes{0x04, 0x04, 'q', 'e', 'b', 0, 0x01, 0, 'a', 'b', 0, 0, 'a', 'b', 'c', 'd'}));
    // The head is 1 + 5 + 2 + 4 + 4 = 16 bytes and the long text 1 + 254 + 1 = 256, so the two
    // refused writes left nothing behind.
    ASSERT_EQ(data.size(), 16u + 256u);
    EXPECT_EQ(data[16], 255);
    EXPECT_EQ(data.back(), 0);

    Load(data);
    auto& r = m_Util->m_ReadBr;
    ASSERT_TRUE(r.Skip(1));
    std::string a, b;
    ASSERT_TRUE(r.ReadCountedText(a));
    ASSERT_TRUE(r.ReadCountedText(b));
    EXPECT_EQ(a, "qeb");
    EXPECT_EQ(b, "");

    // A count of 0 lacks even the closing 0, the second text does not end in 0, and the third
    // claims 5 bytes where 2 follow.
    for (const Bytes& bad : {Bytes{0x00, 'a'}, Bytes{0x03, 'a', 'b', 'c'}, Bytes{0x05, 'a', 0}}) {
        Load(bad);
        std::string text;
        EXPECT_FALSE(r.ReadCountedText(text));
        EXPECT_EQ(m_Util->GetReadCurPos(), 0);
        EXPECT_TRUE(r.Failed());
    }
}

// The position is bounded by 0 and 32500, not by the 4 bytes loaded; going past those shows up
// only when a read is tried.
TEST_F(NetUtilTest, PositionLimits) {
    Load({1, 2, 3, 4});
    EXPECT_TRUE(m_Util->SetReadPos(32500));
    EXPECT_EQ(m_Util->GetReadCurPos(), 32500);
    EXPECT_FALSE(m_Util->SetReadPos(32501));
    EXPECT_FALSE(m_Util->SetReadPos(-1));
    EXPECT_EQ(m_Util->GetReadCurPos(), 32500);
    uint8_t byte = 0;
    EXPECT_FALSE(m_Util->m_ReadBr.ReadUInt8(byte)) << "past the loaded bytes";

    ASSERT_TRUE(m_Util->SetReadPos(1));
    // A step backwards is refused even though position 0 would be in range; SetReadPos is the way
    // back.
    EXPECT_FALSE(m_Util->MoveReadPos(-1));
    EXPECT_TRUE(m_Util->MoveReadPos(2));
    EXPECT_EQ(m_Util->GetReadCurPos(), 3);
    EXPECT_TRUE(m_Util->MoveReadPos(32497));
    EXPECT_FALSE(m_Util->MoveReadPos(1));
    EXPECT_EQ(m_Util->GetReadCurPos(), 32500);
}

TEST_F(NetUtilTest, HeaderWriters) {
    uint32_t loop = 0xA0B0C0D0u;
    NetUtil::SetGameLoopSource([&] { return loop; });

    m_Util->BeginWriteNetUpdateData(1);
    m_Util->m_WriteBw.WriteUInt8(0xEE);
    EXPECT_EQ(m_Util->GetWriteCurPos(), 2);
    EXPECT_EQ(m_Util->GetWriteData(), (Bytes{0x01, 0xEE}));

    m_Util->BeginWriteNetGatewayData(7);
    EXPECT_EQ(m_Util->GetWriteData(), (Bytes{0x07}));

    m_Util->BeginWriteNetClientData(0x1234);
    loop = 5;  // the frame number is the one current when the message was begun
    m_Util->m_WriteBw.WriteUInt8(0xEE);
    // Two id bytes, low byte first, four for the frame number and one for the body.
    EXPECT_EQ(m_Util->GetWriteCurPos(), 7);
    EXPECT_EQ(m_Util->GetWriteData(), (Bytes{0x34, 0x12, 0xD0, 0xC0, 0xB0, 0xA0, 0xEE}));

    // A Begin drops what an earlier message left behind.
    m_Util->m_WriteBw.WriteUInt32(1);
    m_Util->BeginWriteNetGatewayData(2);
    EXPECT_EQ(m_Util->GetWriteData(), (Bytes{0x02}));
}

TEST_F(NetUtilTest, LongMessageIsWrittenInFull) {
    m_Util->BeginWriteNetGatewayData(3);
    Bytes body(1499);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<uint8_t>(i);
    m_Util->m_WriteBw.WriteBytes(body);
    // The one-byte id plus 1499 body bytes.
    EXPECT_EQ(m_Util->GetWriteCurPos(), 1500);
    Bytes data = m_Util->GetWriteData();
    ASSERT_EQ(data.size(), 1500u);
    EXPECT_EQ(data[0], 3);
    EXPECT_TRUE(std::equal(body.begin(), body.end(), data.begin() + 1));
    EXPECT_EQ(m_Util->GetWriteCurPos(), 0);
    EXPECT_TRUE(m_Util->GetWriteData().empty());
}

}  // namespace
