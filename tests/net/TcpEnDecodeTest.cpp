/*
 * Checks the frame codec on in-memory streams, without sockets or threads. A frame is a 2-byte
 * little-endian length that counts itself, followed by the payload xored with a 4-byte key. Decode
 * first expects a key frame, derives both working keys from it, reports the handshake and from
 * then on passes each complete payload to a callback, leaving an unfinished frame in the buffer.
 * Feed imitates successive socket reads, which lets the tests cut the same bytes at different
 * places. The expected bytes are written out by hand, so a change to the wire format shows up
 * here.
 */
#include "net/TcpEnDecode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "net/BinaryReader.h"
#include "net/BinaryWriter.h"
#include "net/ByteStream.h"

using namespace game;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes B(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Payloads are ignored because Decode passes them to the callback; only handshakes reported as
// usable are counted.
class RecordingNet : public INet {
public:
    void ProcessPacket(const std::vector<uint8_t>&) override {}
    void SetHandshakeRequest(bool usable) override {
        if (usable)
            ++m_Handshakes;
    }
    std::atomic<int> m_Handshakes{0};
};

// Feeds the chunks one read at a time, as the connection does; stops at the first refusal.
struct DecodeRun {
    // Stays true when there are no chunks at all.
    bool ok = true;
    std::vector<Bytes> payloads;
};
DecodeRun Feed(TcpEnDecode& codec, ByteStream& stream, const std::vector<Bytes>& chunks) {
    BinaryReader reader(stream);
    DecodeRun run;
    for (const auto& chunk : chunks) {
        // Decoding may leave the start of a frame in the stream. Moving to the end makes Write
        // append to those bytes instead of overwriting them.
        stream.SetPosition(stream.Length());
        stream.Write(chunk);
        // Moving the payload out takes the buffer away from the codec, unlike the receiver that
        // only copies in a later test.
        run.ok = codec.Decode(reader, [&](Bytes&& p) { run.payloads.push_back(std::move(p)); });
        if (!run.ok)
            break;
    }
    return run;
}

// Key frame with receive value 0x11223344 and send value 0x55667788; the client's keys become
// 0x173531F0 (receive) and 0xE3F96DB3 (send).
const Bytes kKeyFrame = {0x0B, 0x00, 0x25, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55};
// "pong" scrambled with 0x173531F0.
const Bytes kPongFrame = {0x06, 0x00, 0x80, 0x5E, 0x5B, 0x70};

TEST(TcpEnDecodeTest, KeyTransformOfGivenValues) {
    struct Case {
        uint32_t value;
        uint32_t key;
    };
    // xor 0x9E3779B9, subtract 0x7F4A7C15, swap lowest and highest byte, invert.
    for (Case c : {Case{0x00000000u, 0x5B1302E1u}, Case{0x12345678u, 0x53474CF3u},
                   Case{0xFFFFFFFFu, 0xCE81F51Du}, Case{0x11223344u, 0x173531F0u},
                   Case{0x55667788u, 0xE3F96DB3u}}) {
        // Worked for 0x11223344: the xor gives 0x8F154AFD, the subtraction 0x0FCACEE8, the swap
        // 0xE8CACE0F and the inversion 0x173531F0. The subtraction wraps modulo 2^32, which
        // 0xFFFFFFFF exercises: 0x61C88646 minus the constant becomes 0xE27E0A31.
        EXPECT_EQ(TcpEnDecode::GetEncryptKey(c.value), c.key) << std::hex << c.value;
    }
}

TEST(TcpEnDecodeTest, ScramblesBlocksLittleEndianAndTailLowByteFirst) {
    // Five bytes make one block of 4 and a tail of 1. The key's bytes from the low end are 01 02
    // 03 04, and the tail starts again at 01, so 04 becomes 05. Scrambling again with the same key
    // restores the data.
    Bytes data = {0x00, 0x01, 0x02, 0x03, 0x04};
    TcpEnDecode::Scramble(data.data(), data.size(), 0x04030201u);
    EXPECT_EQ(data, (Bytes{0x01, 0x03, 0x01, 0x07, 0x05}));
    TcpEnDecode::Scramble(data.data(), data.size(), 0x04030201u);
    EXPECT_EQ(data, (Bytes{0x00, 0x01, 0x02, 0x03, 0x04}));
}

TEST(TcpEnDecodeTest, ScramblesShortAndLongPayloads) {
    const uint32_t key = 0xA1B2C3D4u;
    struct Case {
        size_t size;
        Bytes expected;  // of that many zero bytes
    };
    for (const Case& c :
         {Case{0, {}}, Case{1, {0xD4}}, Case{2, {0xD4, 0xC3}}, Case{3, {0xD4, 0xC3, 0xB2}},
          Case{9, {0xD4, 0xC3, 0xB2, 0xA1, 0xD4, 0xC3, 0xB2, 0xA1, 0xD4}}}) {
        // Zero bytes xored with the key show the key bytes themselves, so the expected values can
        // be read straight off: D4 C3 B2 A1, repeated.
        Bytes data(c.size, 0);
        TcpEnDecode::Scramble(data.data(), data.size(), key);
        EXPECT_EQ(data, c.expected) << c.size;
        TcpEnDecode::Scramble(data.data(), data.size(), key);
        EXPECT_EQ(data, Bytes(c.size, 0)) << c.size;
    }
}

TEST(TcpEnDecodeTest, EncodesWithTheSendKeyOfTheKeyFrame) {
    RecordingNet net;
    TcpEnDecode codec(&net);
    ByteStream out;
    BinaryWriter writer(out);

    // Before any key frame the send key is 0: the payload goes out as it is.
    Bytes payload = B("ping!");
    ASSERT_TRUE(codec.Encode(writer, payload));
    EXPECT_EQ(Bytes(out.Bytes().begin(), out.Bytes().end()),
              (Bytes{0x07, 0x00, 'p', 'i', 'n', 'g', '!'}));

    ByteStream in;
    ASSERT_TRUE(Feed(codec, in, {kKeyFrame}).ok);
    // Written through the same writer as before, yet the result holds just this frame: Encode
    // replaces the earlier contents of the stream instead of appending.
    ASSERT_TRUE(codec.Encode(writer, payload));
    EXPECT_EQ(Bytes(out.Bytes().begin(), out.Bytes().end()),
              (Bytes{0x07, 0x00, 0xC3, 0x04, 0x97, 0x84, 0x92}));
    EXPECT_EQ(payload, B("ping!"));  // the caller's bytes are left alone
}

TEST(TcpEnDecodeTest, EncodeAcceptsFramesUpTo32000Bytes) {
    TcpEnDecode codec(nullptr);
    ByteStream out;
    BinaryWriter writer(out);
    // 31998 payload bytes plus the length field make 32000, which is 0x7D00 and goes out as 00 7D.
    // One more byte is refused, and the writer still works for the empty payload afterwards.
    ASSERT_TRUE(codec.Encode(writer, Bytes(31998, 0x5A)));
    EXPECT_EQ(out.Length(), 32000);
    EXPECT_EQ(out.Data()[0], 0x00);
    EXPECT_EQ(out.Data()[1], 0x7D);
    EXPECT_FALSE(codec.Encode(writer, Bytes(31999, 0x5A)));
    ASSERT_TRUE(codec.Encode(writer, Bytes{}));
    EXPECT_EQ(Bytes(out.Bytes().begin(), out.Bytes().end()), (Bytes{0x02, 0x00}));
}

TEST(TcpEnDecodeTest, StreamCutAtEveryOffsetDecodesTheSame) {
    // 300 bytes make a frame of 302, or 0x012E. Both length bytes are non-zero, so a cut between
    // them would show if half a length were taken for a whole one.
    Bytes longPayload(300);
    for (size_t i = 0; i < longPayload.size(); ++i)
        longPayload[i] = static_cast<uint8_t>(i * 7);
    TcpEnDecode server(nullptr);
    // The server's keys mirror the client's: it sends with the key the client receives with. The
    // second argument is the send key, derived from the key frame's receive value.
    server.UseWorkingKeys(TcpEnDecode::GetEncryptKey(0x55667788u),
                          TcpEnDecode::GetEncryptKey(0x11223344u));
    ByteStream frame;
    BinaryWriter writer(frame);
    ASSERT_TRUE(server.Encode(writer, longPayload));
    Bytes longFrame(frame.Bytes().begin(), frame.Bytes().end());
    const Bytes stream = Cat({kKeyFrame, kPongFrame, {0x02, 0x00}, longFrame});
    const std::vector<Bytes> expected = {B("pong"), {}, longPayload};

    // The stream is 11 + 6 + 2 + 302 = 321 bytes long. Cuts 0 and 321 are included on purpose:
    // they make one of the two reads empty, which must change nothing.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        RecordingNet net;
        // A new codec for each cut, because one that has its keys would take the next key frame
        // for a payload frame.
        TcpEnDecode codec(&net);
        ByteStream buffer;
        DecodeRun run = Feed(codec, buffer,
                             {Bytes(stream.begin(), stream.begin() + cut),
                              Bytes(stream.begin() + cut, stream.end())});
        ASSERT_TRUE(run.ok) << "cut at " << cut;
        EXPECT_EQ(run.payloads, expected) << "cut at " << cut;
        EXPECT_EQ(net.m_Handshakes.load(), 1) << "cut at " << cut;
        // Finished frames are removed from the buffer, so nothing remains when the stream ends on
        // a frame boundary.
        EXPECT_EQ(buffer.Length(), 0) << "cut at " << cut;
    }

    // One byte per read.
    std::vector<Bytes> single;
    for (uint8_t b : stream)
        single.push_back({b});
    // The INet may be null: the key frame is still accepted, and there is just no handshake to
    // report.
    TcpEnDecode codec(nullptr);
    ByteStream buffer;
    DecodeRun run = Feed(codec, buffer, single);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.payloads, expected);
}

TEST(TcpEnDecodeTest, KeepsOnlyTheUnfinishedFrameInTheBuffer) {
    TcpEnDecode codec(nullptr);
    ByteStream buffer;
    // The last frame announces 6 bytes but only 3 are there, so it must wait without being
    // refused, delivered or altered.
    Bytes partial = Cat({kKeyFrame, kPongFrame, {0x06, 0x00, 0x80}});
    DecodeRun run = Feed(codec, buffer, {partial});
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.payloads, std::vector<Bytes>{B("pong")});
    EXPECT_EQ(Bytes(buffer.Bytes().begin(), buffer.Bytes().end()), (Bytes{0x06, 0x00, 0x80}));
}

TEST(TcpEnDecodeTest, KeyFrameAndThreeFramesInOneReadArriveInOrder) {
    RecordingNet net;
    TcpEnDecode codec(&net);
    ByteStream buffer;
    // "a", "bc", "def" scrambled with 0x173531F0 (low byte first: F0 31 35 17).
    Bytes frames = Cat({kKeyFrame,
                        {0x03, 0x00, 'a' ^ 0xF0},
                        {0x04, 0x00, 'b' ^ 0xF0, 'c' ^ 0x31},
                        {0x05, 0x00, 'd' ^ 0xF0, 'e' ^ 0x31, 'f' ^ 0x35}});
    DecodeRun run = Feed(codec, buffer, {frames});
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.payloads, (std::vector<Bytes>{B("a"), B("bc"), B("def")}));
    EXPECT_EQ(net.m_Handshakes.load(), 1);
    EXPECT_EQ(codec.GetRecvEncryptKey(), 0x173531F0u);
    EXPECT_EQ(codec.GetSendEncryptKey(), 0xE3F96DB3u);
}

// A receiver that only reads lends the codec its buffer back: a short payload after a long one
// must not carry the long one's tail, and the buffer is reused rather than made anew.
TEST(TcpEnDecodeTest, ReceiverThatKeepsNothingGetsEachPayloadExactly) {
    TcpEnDecode codec(nullptr);
    const uint32_t key = 0x173531F0u;
    // Setting the keys directly also puts the codec past the key frame stage, so the first frame
    // on the wire is read as a payload.
    codec.UseWorkingKeys(key, key);
    TcpEnDecode sender(nullptr);
    sender.UseWorkingKeys(key, key);
    const std::vector<Bytes> sent = {Bytes(40, 7), B("ab"), Bytes(), Bytes(90, 3), B("xyz")};
    ByteStream wire;
    for (const Bytes& payload : sent) {
        ByteStream frame;
        BinaryWriter writer(frame);
        ASSERT_TRUE(sender.Encode(writer, payload));
        // Each frame is appended at the end of the wire, so that a single Decode call meets all
        // five in a row.
        wire.SetPosition(wire.Length());
        wire.Write(frame.Bytes());
    }
    wire.SetPosition(0);
    BinaryReader reader(wire);
    std::vector<Bytes> read;
    std::vector<const uint8_t*> buffers;
    ASSERT_TRUE(codec.Decode(reader, [&](Bytes&& payload) {
        // Inside the lambda the named parameter is an lvalue, so push_back copies it and the codec
        // keeps its buffer. Moving it here would defeat the reuse being tested.
        read.push_back(payload);
        buffers.push_back(payload.data());
    }));
    EXPECT_EQ(read, sent);
    // The 90-byte payload needs a larger buffer; the one after it reuses that.
    ASSERT_EQ(buffers.size(), 5u);
    // Equal addresses show that the 3-byte payload was put into the buffer grown for the 90-byte
    // one.
    EXPECT_EQ(buffers[4], buffers[3]);
}

TEST(TcpEnDecodeTest, PayloadFrameLengthLimits) {
    struct Case {
        uint16_t length;
        bool accepted;
    };
    for (Case c : {Case{2, true}, Case{3, true}, Case{32000, true}, Case{32001, false},
                   Case{1, false}, Case{0, false}, Case{0xFFFF, false}}) {
        TcpEnDecode codec(nullptr);
        ByteStream buffer;
        Bytes frame = {static_cast<uint8_t>(c.length), static_cast<uint8_t>(c.length >> 8)};
        // The announced length includes the 2 bytes already present, so resize fills up to exactly
        // that many. Lengths 0 and 1 cannot hold their own length field and go out as the bare 2
        // bytes.
        if (c.length >= 2)
            frame.resize(c.length, 0);
        DecodeRun run = Feed(codec, buffer, {kKeyFrame, frame});
        EXPECT_EQ(run.ok, c.accepted) << c.length;
        if (c.accepted) {
            ASSERT_EQ(run.payloads.size(), 1u) << c.length;
            // Length 2 is the smallest valid frame and still delivers one payload, an empty one.
            EXPECT_EQ(run.payloads[0].size(), size_t(c.length - 2)) << c.length;
        }
    }
}

TEST(TcpEnDecodeTest, MalformedKeyFramesAreRefused) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Several of these lengths would be fine for a payload frame; as the first frame just 11 will
    // do, which is 2 length bytes, the marker and two 4-byte values. The length 3 case has the
    // right marker and more bytes behind it, so the length itself must be checked.
    const std::vector<Case> cases = {
        {"marker 0x24", {0x0B, 0x00, 0x24, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"length 12", {0x0C, 0x00, 0x25, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"length 10", {0x0A, 0x00, 0x25, 1, 2, 3, 4, 5, 6, 7}},
        {"length 2", {0x02, 0x00}},
        {"length 3 followed by a frame", {0x03, 0x00, 0x25, 0x0B, 0x00, 0x25, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        RecordingNet net;
        TcpEnDecode codec(&net);
        ByteStream buffer;
        EXPECT_FALSE(Feed(codec, buffer, {c.bytes}).ok) << c.what;
        EXPECT_EQ(net.m_Handshakes.load(), 0) << c.what;
    }
}

TEST(TcpEnDecodeTest, ResetConnectKeyExpectsANewKeyFrameAndKeepsTheOldKeysUntilThen) {
    RecordingNet net;
    TcpEnDecode codec(&net);
    ByteStream buffer;
    ASSERT_TRUE(Feed(codec, buffer, {kKeyFrame}).ok);
    codec.ResetConnectKey();
    // Resetting changes what frame is expected next, not the keys, so the send key is still the
    // old one.
    EXPECT_EQ(codec.GetSendEncryptKey(), 0xE3F96DB3u);
    // The same bytes as a payload frame are now refused: a key frame is expected first.
    EXPECT_FALSE(Feed(codec, buffer, {kPongFrame}).ok);

    // Drops the refused bytes, which would otherwise stand in front of the new key frame.
    buffer.Clear();
    codec.ResetConnectKey();
    // A value of 0 does not mean no scrambling: it is transformed like others and becomes
    // 0x5B1302E1.
    Bytes second = TcpEnDecode::MakeKeyFrame(0x12345678u, 0u);
    EXPECT_EQ(second, (Bytes{0x0B, 0x00, 0x25, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0}));
    ASSERT_TRUE(Feed(codec, buffer, {second}).ok);
    EXPECT_EQ(codec.GetRecvEncryptKey(), 0x53474CF3u);
    EXPECT_EQ(codec.GetSendEncryptKey(), 0x5B1302E1u);
    EXPECT_EQ(net.m_Handshakes.load(), 2);
}

}  // namespace
