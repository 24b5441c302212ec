/*
 * Plays the version server for a client under test: it parses a request, records it and sends back
 * the scripted answer, which can be well formed, deliberately damaged or absent. m_Peer owns the
 * connections and calls OnPayload() with decoded payloads, while the test's thread changes the
 * script through the setters; m_Lock guards what they share. The answer builders are separate from
 * that state, and the damaged variants are made by building a good answer and then cutting it or
 * overwriting a byte at a fixed offset. Changing a layout therefore means checking those offsets
 * too.
 */
#include "testpeer/VersionServer.h"

#include <algorithm>

#include "core/ZvLog.h"
#include "net/BinaryReader.h"
#include "net/BinaryWriter.h"
#include "net/ByteStream.h"
#include "net/UpdateProtocol.h"

namespace testpeer {

namespace {

// Length bytes are signed on the wire, so no text of an answer is longer than this.
constexpr std::size_t kMaxAnswerText = 127;

// Counts bytes, not characters. Without the cut, a 200-byte text would have its length written as
// the signed byte -56.
std::string Clip(const std::string& text) {
    return text.substr(0, std::min(text.size(), kMaxAnswerText));
}

std::vector<uint8_t> Take(const game::ByteStream& stream) {
    auto bytes = stream.Bytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Prefix(std::vector<uint8_t> bytes, std::size_t count) {
    // The minimum keeps resize() from padding an answer that is already shorter than count with
    // zeros.
    bytes.resize(std::min(bytes.size(), count));
    return bytes;
}

}  // namespace

VersionServer::VersionServer() {
    // Both settings are made before Start() can accept a connection, so the first client already
    // gets the key frame and has its requests handled.
    m_Peer.SetKeyFrameOnAccept(kKeyRecvValue, kKeySendValue);
    m_Peer.SetOnPayload(
        [this](PeerLink& link, const std::vector<uint8_t>& payload) { OnPayload(link, payload); });
}

bool VersionServer::Start(uint16_t port) {
    return m_Peer.Start(port);
}

void VersionServer::Stop() {
    m_Peer.Stop();
}

void VersionServer::SetProduct(const std::string& product, uint32_t version) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Product = product;
    m_Version = version;
}

void VersionServer::SetProductInfo(const ProductInfo& info) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_ProductInfo = info;
}

void VersionServer::SetGateway(uint32_t serverID, const Gateway& gateway) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Gateways[serverID] = gateway;
}

void VersionServer::SetCheckAnswer(CheckAnswer answer) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_CheckAnswer = answer;
}

void VersionServer::SetUrlAnswer(UrlAnswer answer) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_UrlAnswer = answer;
}

void VersionServer::SetLiteralAnswer(std::vector<uint8_t> payload) {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Takes precedence over the scripted answers to both kinds of request; see OnPayload().
    m_Literal = std::move(payload);
}

std::vector<VersionServer::Request> VersionServer::Requests() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Requests;
}

// Layout: id at offset 0, port at 1 and 2, result at 3, the two text lengths at 4 and 5, then the
// texts, each followed by a zero byte its length doesn't count, and four flag bytes. Texts of 3
// and 2 bytes give 6 + 4 + 3 + 4 = 17 bytes. RefusedCheckAnswer() and CheckAnswerFor() overwrite
// bytes 3 and 4, so these offsets have to hold.
std::vector<uint8_t> VersionServer::AcceptedCheckAnswer(const ProductInfo& info) {
    std::string root = Clip(info.m_BaseURL);
    std::string gateway = Clip(info.m_GatewayAddress);
    game::ByteStream stream;
    game::BinaryWriter writer(stream);
    writer.WriteUInt8(game::s2c_check_product_info_respond);
    writer.WriteUInt16(info.m_GatewayPort);
    writer.WriteInt8(1);
    writer.WriteInt8(static_cast<int8_t>(root.size()));
    writer.WriteInt8(static_cast<int8_t>(gateway.size()));
    writer.WriteFixedText(root, root.size());
    writer.WriteUInt8(0);
    writer.WriteFixedText(gateway, gateway.size());
    writer.WriteUInt8(0);
    writer.WriteInt8(info.m_Enable ? 1 : 0);
    writer.WriteInt8(info.m_HasUpdate ? 1 : 0);
    writer.WriteInt8(info.m_IsIOSRedeem ? 1 : 0);
    writer.WriteInt8(info.m_IsAudit ? 1 : 0);
    return Take(stream);
}

std::vector<uint8_t> VersionServer::RefusedCheckAnswer(uint16_t port) {
    // The server's answer has the same layout either way; a refusal carries no texts or flags.
    std::vector<uint8_t> answer =
        AcceptedCheckAnswer(ProductInfo{port, "", "", false, false, false, false});
    // Offset 3 is the result byte, after the id and the 2-byte port; 1 turns into 0. The two zero
    // bytes after the empty texts and the four zero flags are still there, 12 bytes in all.
    answer[3] = 0;
    return answer;
}

// The header matches the check answer up to the result at offset 3, but a single length follows at
// offset 4 and the address ends the message without a zero byte.
std::vector<uint8_t> VersionServer::FoundUrlAnswer(const Gateway& gateway) {
    std::string address = Clip(gateway.m_Address);
    game::ByteStream stream;
    game::BinaryWriter writer(stream);
    writer.WriteUInt8(game::s2c_get_product_url_info_respond);
    writer.WriteUInt16(gateway.m_Port);
    writer.WriteInt8(1);
    writer.WriteInt8(static_cast<int8_t>(address.size()));
    writer.WriteFixedText(address, address.size());
    return Take(stream);
}

std::vector<uint8_t> VersionServer::NotFoundUrlAnswer() {
    // The id, a zero port and result 0; the message ends there, with no length byte or address.
    return {game::s2c_get_product_url_info_respond, 0, 0, 0};
}

bool VersionServer::ParseRequest(const std::vector<uint8_t>& payload, Request& request) {
    game::ByteStream stream;
    stream.Assign(payload);
    game::BinaryReader reader(stream);
    // Clears what an earlier parse may have left. After a false return the request can be partly
    // filled and should not be used.
    request = Request{};
    if (!reader.ReadUInt8(request.m_Id) || !reader.ReadUInt32(request.m_Version)) {
        return false;
    }
    // The server number sits between the version and the product, and just the URL request carries
    // it, so it has to be read before the product text.
    if (request.m_Id == game::c2s_get_product_url_info_request &&
        !reader.ReadUInt32(request.m_ServerID)) {
        return false;
    }
    if (request.m_Id != game::c2s_check_product_info_request &&
        request.m_Id != game::c2s_get_product_url_info_request) {
        return false;
    }
    // The product has to end exactly at the end of the payload; leftover bytes make the request
    // malformed.
    return reader.ReadCountedText(request.m_Product) && reader.Remaining() == 0;
}

std::optional<std::vector<uint8_t>> VersionServer::CheckAnswerFor(const Request& request) {
    std::lock_guard<std::mutex> lock(m_Lock);
    // A copy, so the changes to m_Enable below affect this answer and not the configured product
    // info.
    ProductInfo info = m_ProductInfo;
    switch (m_CheckAnswer) {
        case CheckAnswer::Auto:
            // The product name has to match exactly and the version may not be below the
            // configured one: with version 5 set, 4 is refused while 5 and 6 are accepted.
            if (request.m_Product != m_Product || request.m_Version < m_Version) {
                return RefusedCheckAnswer(info.m_GatewayPort);
            }
            return AcceptedCheckAnswer(info);
        case CheckAnswer::Accept:
            info.m_Enable = true;
            return AcceptedCheckAnswer(info);
        case CheckAnswer::Refuse:
            return RefusedCheckAnswer(info.m_GatewayPort);
        case CheckAnswer::Maintenance:
            info.m_Enable = false;
            return AcceptedCheckAnswer(info);
        case CheckAnswer::Short:
            // Ends right after the result byte, so both text lengths are missing.
            return Prefix(AcceptedCheckAnswer(info), 4);
        case CheckAnswer::Truncated: {
            std::vector<uint8_t> answer = AcceptedCheckAnswer(info);
            // The first length now claims 127 bytes. With a 20-byte base URL and a 9-byte gateway
            // address, just 20 + 1 + 9 + 1 + 4 = 35 bytes follow the lengths.
            answer[4] = static_cast<uint8_t>(kMaxAnswerText);
            return answer;
        }
        case CheckAnswer::NegativeLength: {
            std::vector<uint8_t> answer = AcceptedCheckAnswer(info);
            // Read as a signed byte, 0xFF is a length of -1.
            answer[4] = 0xFF;
            return answer;
        }
        case CheckAnswer::Silent:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> VersionServer::UrlAnswerFor(const Request& request) {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Used by the forced answers, which ignore the requested server number and the gateways set
    // per server.
    Gateway fallback{m_ProductInfo.m_GatewayAddress, m_ProductInfo.m_GatewayPort};
    switch (m_UrlAnswer) {
        case UrlAnswer::Auto: {
            auto it = m_Gateways.find(request.m_ServerID);
            if (it == m_Gateways.end()) {
                return NotFoundUrlAnswer();
            }
            return FoundUrlAnswer(it->second);
        }
        case UrlAnswer::Found:
            return FoundUrlAnswer(fallback);
        case UrlAnswer::NotFound:
            return NotFoundUrlAnswer();
        case UrlAnswer::Short:
            // Keeps the id and the port, and cuts the answer before its result byte.
            return Prefix(FoundUrlAnswer(fallback), 3);
        case UrlAnswer::Truncated: {
            std::vector<uint8_t> answer = FoundUrlAnswer(fallback);
            // Five bytes precede the address, so size - 5 is its real length, and the answer
            // claims one byte more: for a 9-byte address the answer has 14 bytes and the length
            // becomes 10.
            answer[4] = static_cast<uint8_t>(answer.size() - 5 + 1);
            return answer;
        }
        case UrlAnswer::NegativeLength: {
            std::vector<uint8_t> answer = FoundUrlAnswer(fallback);
            // As a signed byte 0x80 is -128, the lowest length the field can express.
            answer[4] = 0x80;
            return answer;
        }
        case UrlAnswer::Silent:
            return std::nullopt;
    }
    return std::nullopt;
}

void VersionServer::OnPayload(PeerLink& link, const std::vector<uint8_t>& payload) {
    Request request;
    if (!ParseRequest(payload, request)) {
        game::ZvLog::Warning("version server: malformed request of " +
                             std::to_string(payload.size()) + " bytes");
        // A malformed request ends the connection without an answer and does not appear in
        // Requests().
        link.Close();
        return;
    }
    std::optional<std::vector<uint8_t>> literal;
    {
        // The request is recorded before the answer goes out, so a test that has seen the answer
        // finds it in Requests(). The block ends the lock early because CheckAnswerFor() and
        // UrlAnswerFor() take the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Requests.push_back(request);
        literal = m_Literal;
    }
    std::optional<std::vector<uint8_t>> answer =
        literal ? literal
                : (request.m_Id == game::c2s_check_product_info_request ? CheckAnswerFor(request)
                                                                        : UrlAnswerFor(request));
    // A silent script yields no value: nothing is sent and the link stays open, so the client is
    // left waiting. The blocking send runs without m_Lock, so the setters don't wait on it.
    if (answer) {
        link.SendFrame(*answer);
    }
}

}  // namespace testpeer
