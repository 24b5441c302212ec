#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "testpeer/FramePeer.h"

namespace testpeer {

// The loopback version server: answers the product check and the gateway-address request of the
// client's version-server client. By default it checks product and version against its own and
// names the gateway of a known server; a test may script the answer to either request instead
// (refusal, maintenance, short or truncated answers, negative lengths, or literal bytes).
class VersionServer {
public:
    // How the next product checks are answered.
    enum class CheckAnswer {
        Auto,            // accept a matching product and version, refuse any other
        Accept,          // accepted, open
        Refuse,          // result 0
        Maintenance,     // accepted, open flag 0
        Short,           // only port and result: 4 bytes with the id
        Truncated,       // accepted, the lengths name more bytes than follow
        NegativeLength,  // accepted, the asset root's length byte is negative
        Silent,          // no answer
    };
    // How the next gateway-address requests are answered.
    enum class UrlAnswer {
        Auto,            // the server's gateway when the server is known, otherwise result 0
        Found,           // the default gateway, whatever the server
        NotFound,        // result 0
        Short,           // only the port: 3 bytes with the id
        Truncated,       // found, the length names more bytes than follow
        NegativeLength,  // found, the length byte is negative
        Silent,          // no answer
    };

    // What an accepted product check carries.
    struct ProductInfo {
        uint16_t m_GatewayPort = 0;
        std::string m_BaseURL;
        std::string m_GatewayAddress;
        bool m_Enable = true;
        bool m_HasUpdate = false;
        bool m_IsIOSRedeem = true;
        bool m_IsAudit = false;
    };
    struct Gateway {
        std::string m_Address;
        uint16_t m_Port = 0;
    };
    // One request as the server read it.
    struct Request {
        uint8_t m_Id = 0;
        uint32_t m_Version = 0;
        uint32_t m_ServerID = 0;
        std::string m_Product;
    };

    // The values the key frame carries (the client's receive and send key values).
    static constexpr uint32_t kKeyRecvValue = 0x5A17C0DEu;
    static constexpr uint32_t kKeySendValue = 0x0BADF00Du;

    VersionServer();

    // Listens on 127.0.0.1 at the port (0: one the system picks).
    bool Start(uint16_t port = 0);
    void Stop();
    uint16_t Port() const { return m_Peer.Port(); }
    FramePeer& Peer() { return m_Peer; }

    // The product and lowest version that Auto accepts.
    void SetProduct(const std::string& product, uint32_t version);
    void SetProductInfo(const ProductInfo& info);
    // The gateway of one server; Auto answers result 0 for servers without one.
    void SetGateway(uint32_t serverID, const Gateway& gateway);
    void SetCheckAnswer(CheckAnswer answer);
    void SetUrlAnswer(UrlAnswer answer);
    // The next answers to either request are these bytes, whatever the request.
    void SetLiteralAnswer(std::vector<uint8_t> payload);

    // Every well-formed request received so far, in order.
    std::vector<Request> Requests() const;

    // The answer payloads, id byte included.
    static std::vector<uint8_t> AcceptedCheckAnswer(const ProductInfo& info);
    static std::vector<uint8_t> RefusedCheckAnswer(uint16_t port);
    static std::vector<uint8_t> FoundUrlAnswer(const Gateway& gateway);
    static std::vector<uint8_t> NotFoundUrlAnswer();
    // Reads a request payload; false when it is not one.
    static bool ParseRequest(const std::vector<uint8_t>& payload, Request& request);

private:
    void OnPayload(PeerLink& link, const std::vector<uint8_t>& payload);
    std::optional<std::vector<uint8_t>> CheckAnswerFor(const Request& request);
    std::optional<std::vector<uint8_t>> UrlAnswerFor(const Request& request);

    FramePeer m_Peer;

    mutable std::mutex m_Lock;
    std::string m_Product = "qeb";
    uint32_t m_Version = 1;
    ProductInfo m_ProductInfo;
    std::map<uint32_t, Gateway> m_Gateways;
    CheckAnswer m_CheckAnswer = CheckAnswer::Auto;
    UrlAnswer m_UrlAnswer = UrlAnswer::Auto;
    std::optional<std::vector<uint8_t>> m_Literal;
    std::vector<Request> m_Requests;
};

}  // namespace testpeer
