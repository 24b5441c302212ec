#pragma once
#include <cstdint>
#include <string>

namespace game {

// The client of the version server: the product and version check at start-up, then the gateway
// address of each chosen server. Pumped by the application, never called back. So far it keeps
// its settings and results; the connection joins it with the transport.
class NetUpdate {
public:
    static constexpr std::size_t kMaxProductLength = 64;

    // The live client; null while there is none.
    static NetUpdate* Ins() { return _Ins; }

    // Becomes the single instance (an earlier one is reported and replaced).
    NetUpdate();
    virtual ~NetUpdate();
    NetUpdate(const NetUpdate&) = delete;
    NetUpdate& operator=(const NetUpdate&) = delete;

    // False (with an error line) for version 0, an empty product or one longer than 64
    // characters; otherwise keeps both and clears the results.
    virtual bool Init(uint32_t version, const std::string& product);
    virtual void UnInit();
    void Disconnect() { UnInit(); }
    // Clears the gateway-address result and the chosen server.
    void Reset();
    virtual void StartConnect(const std::string& address, int32_t port);
    // The pump: nothing happens while the connection does not report connected.
    virtual void Update();

    std::string m_ConnectAddress;
    int32_t m_ConnectPort = 0;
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
    bool IsConnected() const { return false; }

private:
    static NetUpdate* _Ins;
};

}  // namespace game
