/*
 * Checks the 16-byte wire form of a Guid in both directions, and the key and the address text of
 * the UtilManager singleton. The Guid tests lay a reader or a writer over a ByteStream, and the
 * ascending bytes 0 to 15 show which byte lands in which field. The singleton outlives each test,
 * so the one that changes its key also clears it again.
 */
#include "net/Guid.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/BinaryReader.h"
#include "net/BinaryWriter.h"
#include "net/ByteStream.h"
#include "net/UtilManager.h"

using namespace game;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Sequence() {
    Bytes bytes(16);
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    return bytes;
}

TEST(GuidTest, WireLayoutIsLittleEndianFieldsThenEightBytes) {
    ByteStream in;
    in.Assign(Sequence());
    BinaryReader reader(in);
    Guid guid;
    ASSERT_TRUE(guid.ReadGuid(&reader));
    EXPECT_EQ(guid.m_Data1, 0x03020100u);
    EXPECT_EQ(guid.m_Data2, 0x0504);
    EXPECT_EQ(guid.m_Data3, 0x0706);
    EXPECT_EQ(guid.m_Data4, (std::array<uint8_t, 8>{8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(reader.Position(), 16);

    ByteStream out;
    BinaryWriter writer(out);
    ASSERT_TRUE(guid.WriteGuid(&writer));
    EXPECT_EQ(Bytes(out.Bytes().begin(), out.Bytes().end()), Sequence());
}

TEST(GuidTest, ClearWritesSixteenZeroBytes) {
    ByteStream in;
    in.Assign(Sequence());
    BinaryReader reader(in);
    Guid guid;
    ASSERT_TRUE(guid.ReadGuid(&reader));
    guid.Clear();
    ByteStream out;
    BinaryWriter writer(out);
    ASSERT_TRUE(guid.WriteGuid(&writer));
    EXPECT_EQ(Bytes(out.Bytes().begin(), out.Bytes().end()), Bytes(16, 0));
}

TEST(GuidTest, NullOrShortReadersLeaveTheKeyAlone) {
    Guid guid;
    guid.m_Data1 = 42;
    EXPECT_FALSE(guid.ReadGuid(nullptr));
    EXPECT_FALSE(guid.WriteGuid(nullptr));

    ByteStream in;
    // One byte too few. The read must be all or nothing: the reader stays at position 0 and the 42
    // set above survives, although four bytes for m_Data1 were there.
    in.Assign(Bytes(15, 0xFF));
    BinaryReader reader(in);
    EXPECT_FALSE(guid.ReadGuid(&reader));
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.Position(), 0);
    EXPECT_EQ(guid.m_Data1, 42u);
    EXPECT_EQ(guid.m_Data2, 0);
}

TEST(UtilManagerTest, HoldsTheSessionKeyAndClearsItOnUnInit) {
    UtilManager* util = UtilManager::GetInstance();
    ASSERT_EQ(util, UtilManager::GetInstance());
    util->Init();
    util->m_Guid.m_Data1 = 7;
    util->m_Guid.m_Data4[7] = 9;
    util->UnInit();
    EXPECT_EQ(util->m_Guid, Guid{});
    // A second UnInit in a row must be harmless.
    util->UnInit();
}

TEST(UtilManagerTest, IPToStringPutsTheLowestByteFirst) {
    struct Case {
        uint32_t ip;
        const char* text;
    };
    for (Case c : {Case{0x0100007Fu, "127.0.0.1"}, Case{0u, ""}, Case{0x08070605u, "5.6.7.8"},
                   Case{0xFFFFFFFFu, "255.255.255.255"}, Case{0x0A00000Au, "10.0.0.10"},
                   Case{0x01000000u, "0.0.0.1"}}) {
        EXPECT_EQ(UtilManager::IPToString(c.ip), c.text) << std::hex << c.ip;
    }
}

}  // namespace
