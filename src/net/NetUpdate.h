#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/INet.h"
#include "net/ITcpConnection.h"
#include "net/MsgTable.h"
#include "net/UpdateProtocol.h"

namespace game {

class NetUtil;
class TcpEnDecode;

// The client of the version server, reached twice per run over short connections that it
// closes as soon as it has its answer: at start-up to check product and version (which also
// gives the remote asset root and the review and payment flags), and for each chosen game server
// to ask for the address of that server's login gateway. Pumped by the application, never
// called back; the key frame of each connection decides which request goes out.
class NetUpdate : public INet {
public:
    static constexpr std::size_t kMaxProductLength = 64;
    // The shortest answers the handlers read: the id, the port and the result (the product
    // check also asks for the first length byte).
    static constexpr MsgLength kMinCheckProductInfoSize = 5;
    static constexpr MsgLength kMinGetProductURLInfoSize = 4;

    static NetUpdate* Ins() { return _Ins; }

    // Becomes the single instance (an earlier one is reported and replaced).
    NetUpdate();
    ~NetUpdate() override;
    NetUpdate(const NetUpdate&) = delete;
    NetUpdate& operator=(const NetUpdate&) = delete;

    // False (with an error line) for version 0, an empty product or one longer than 64
    // characters; otherwise keeps both, clears the results and creates the connection.
    virtual bool Init(uint32_t version, const std::string& product);
    // Closes the connection; safe to run twice and before Init.
    virtual void UnInit();
    void Disconnect() { UnInit(); }
    // Forgets the gateway-address result and the chosen server and closes the connection.
    void Reset();
    virtual void StartConnect(const std::string& address, int32_t port);
    // The pump: sends the request the key frame asked for, then dispatches what arrived.
    // Nothing happens while the connection does not report connected.
    virtual void Update();

    void SetHandshakeRequest(bool usable) override;
    void ProcessPacket(const std::vector<uint8_t>& data) override;

    std::unique_ptr<TcpEnDecode> m_EnDecode;
    // Makes m_ConnClient at Init.
    TcpConnectionFactory m_ConnectionFactory = MakeTcpConnection;
    std::unique_ptr<ITcpConnection> m_ConnClient;
    NetUtil* m_NetUtil = nullptr;
    std::string m_ConnectAddress;
    int32_t m_ConnectPort = 0;
    // Raised on the connection's worker thread when the key frame has arrived.
    std::atomic<bool> m_RequestHandshake{false};
    uint32_t m_Version = 0;
    std::string m_Product;
    uint32_t m_ServerID = 0;
    std::string m_ServerName;

    bool m_CheckVersionSuccess = false;
    bool m_GetURLSuccess = false;
    uint16_t m_GatewayPort = 0;
    std::string m_GatewayAddress;
    std::string m_BaseURL;
    bool m_Enable = false;
    bool m_HasUpdate = false;
    // Payment is open.
    bool m_IsIOSRedeem = false;
    // Review mode.
    bool m_IsAudit = false;

protected:
    bool IsConnected() const;

private:
    // The two answers with their length gates; an unknown id closes the connection.
    static std::span<const AnswerRow<NetUpdate>> Answers();

    void DoCheckProductInfoRequest();
    void DoGetProductURLInfoRequest();
    void OnCheckProductInfoRespond(BinaryReader& reader, MsgLength size);
    void OnGetProductURLInfoRespond(BinaryReader& reader, MsgLength size);
    // A broken answer: too short, or lengths running past its end.
    void OnCheckProductInfoProtocolError();
    void OnGetProductURLInfoProtocolError();
    // Ends the gateway-address request without an address.
    void FailGetProductURLInfo(const std::string& line);
    void Send(std::vector<uint8_t> data);
    std::string ProductText() const;
    std::string ServerText() const;

    static NetUpdate* _Ins;
};

}  // namespace game
