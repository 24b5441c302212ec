// The walk over a sectioned sync body, as a table of bodies: which payloads reach the store's
// reader (and bounded to what), where the walk stops and what it says when it stops early.
#include "data/SectionedBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "net/BinaryReader.h"
#include "net/ByteStream.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/ResetGlobals.h"

using namespace game;
using zvtest::Bytes;
using zvtest::Cat;
using zvtest::U32;

namespace {

// One call of the store's reader: the type, the payload's bytes, and what its layout took (the
// first two bytes at most, so that longer payloads show the walk realigning).
struct Seen {
    uint8_t type;
    int64_t bytes;
    Bytes read;
    bool operator==(const Seen&) const = default;
};

Bytes Section(uint8_t type, int32_t length, const Bytes& payload) {
    return Cat({Bytes{type}, U32(static_cast<uint32_t>(length)), payload});
}

struct WalkCase {
    const char* name;
    // The body after its length: the pad byte and the sections. n is its size unless given.
    Bytes body;
    int32_t n;
    std::vector<Seen> seen;
    // Part of the warning that ends the walk early; "" for none.
    const char* warning;
    // Where the message reader stands afterwards.
    int64_t end;
};

std::vector<WalkCase> WalkCases() {
    const Bytes two = Section(2, 2, {0xA1, 0xA2});
    const Bytes unknown = Section(9, 4, {1, 2, 3, 4});
    const Bytes again = Section(2, 2, {0xB1, 0xB2});
    const Bytes longer = Section(3, 4, {0xC1, 0xC2, 0xC3, 0xC4});
    auto size = [](const Bytes& b) { return static_cast<int32_t>(b.size()); };
    std::vector<WalkCase> cases;
    {
        Bytes body = Cat({{0}, two});
        cases.push_back({"one section", body, size(body), {{2, 2, {0xA1, 0xA2}}}, "", size(body)});
    }
    {
        Bytes body = Cat({{0}, unknown, two});
        cases.push_back({"an unknown type before a known one",
                         body,
                         size(body),
                         {{9, 4, {1, 2}}, {2, 2, {0xA1, 0xA2}}},
                         "",
                         size(body)});
    }
    {
        Bytes body = Cat({{0}, two, again});
        cases.push_back({"two sections of one type in order",
                         body,
                         size(body),
                         {{2, 2, {0xA1, 0xA2}}, {2, 2, {0xB1, 0xB2}}},
                         "",
                         size(body)});
    }
    {
        Bytes body = Cat({{0}, longer, two});
        cases.push_back({"a section longer than its layout",
                         body,
                         size(body),
                         {{3, 4, {0xC1, 0xC2}}, {2, 2, {0xA1, 0xA2}}},
                         "",
                         size(body)});
    }
    {
        // Declares 40 bytes where 3 are left: its layout reads within them, then the walk ends.
        Bytes body = Cat({{0}, Section(2, 40, {0xD1, 0xD2, 0xD3})});
        cases.push_back({"a length past the body",
                         body,
                         size(body),
                         {{2, 3, {0xD1, 0xD2}}},
                         "section of type 2 declares 40 bytes, 3 are left",
                         size(body)});
    }
    {
        // n stops the walk inside the message: the bytes beyond it are not the body's.
        Bytes body = Cat({{0}, two, Section(4, 2, {0xE1, 0xE2})});
        cases.push_back({"n ends before the message does",
                         body,
                         1 + size(two) + 5 + 1,
                         {{2, 2, {0xA1, 0xA2}}, {4, 1, {0xE1}}},
                         "section of type 4 declares 2 bytes, 1 are left",
                         size(body) - 1});
    }
    cases.push_back({"n of 0", {0, 7, 7}, 0, {}, "", 1});
    cases.push_back({"n of 1", {0, 7, 7}, 1, {}, "", 1});
    {
        Bytes body = Cat({{0}, two, Section(5, -3, {1, 2, 3}), again});
        cases.push_back({"a negative length",
                         body,
                         size(body),
                         {{2, 2, {0xA1, 0xA2}}},
                         "section of type 5 declares the negative length -3",
                         1 + size(two) + 5});
    }
    {
        // Lengths whose sum wraps 32 bits must not bring the count back above 0.
        Bytes body = Cat({{0}, Section(6, 0x7fffffff, {})});
        cases.push_back({"the largest length",
                         body,
                         size(body),
                         {{6, 0, {}}},
                         "section of type 6 declares 2147483647 bytes, 0 are left",
                         size(body)});
    }
    {
        Bytes body = Cat({{0}, two, {2, 1}});
        cases.push_back({"a body ending inside a section header",
                         body,
                         size(body),
                         {{2, 2, {0xA1, 0xA2}}},
                         "the body ends inside a section header",
                         1 + size(two)});
    }
    return cases;
}

class SectionedBodyTest : public ::testing::TestWithParam<WalkCase> {
protected:
    void SetUp() override { zvtest::ResetGlobals(); }
    void TearDown() override { zvtest::ResetGlobals(); }
};

TEST_P(SectionedBodyTest, HandsEachPayloadToTheReaderWithinItsBytes) {
    const WalkCase& c = GetParam();
    ByteStream stream;
    stream.Assign(c.body);
    BinaryReader reader(stream);
    std::vector<Seen> seen;
    SectionedBody::Walk(reader, c.n, "store", [&](uint8_t type, BinaryReader& payload) {
        Seen s{type, payload.Remaining(), {}};
        payload.ReadBytes(std::min<std::size_t>(2, static_cast<std::size_t>(s.bytes)), s.read);
        seen.push_back(s);
        return true;
    });
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(reader.Position(), c.end);
    EXPECT_FALSE(reader.Failed());
    const std::vector<std::string> logged = zvtest::LoggedMessages();
    if (*c.warning == '\0') {
        EXPECT_TRUE(logged.empty()) << logged.front();
    } else {
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(std::string("store: ") + c.warning), std::string::npos)
            << logged[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, SectionedBodyTest, ::testing::ValuesIn(WalkCases()),
                         zvtest::CaseName{});

TEST_F(SectionedBodyTest, ASectionItsReaderFailsEndsTheWalk) {
    const Bytes body = Cat({{0}, Section(1, 1, {5}), Section(2, 1, {6}), Section(3, 1, {7})});
    ByteStream stream;
    stream.Assign(body);
    BinaryReader reader(stream);
    std::vector<uint8_t> types;
    SectionedBody::Walk(reader, static_cast<int32_t>(body.size()), "store",
                        [&](uint8_t type, BinaryReader& payload) {
                            types.push_back(type);
                            uint16_t tooWide = 0;
                            return type != 2 || payload.ReadUInt16(tooWide);
                        });
    EXPECT_EQ(types, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(zvtest::LoggedMessages(),
              std::vector<std::string>{"store: section of type 2 does not fit its 1 bytes; the "
                                       "walk ends there"});
}

}  // namespace
