#pragma once
#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testpeer/TestCertificate.h"

namespace testpeer {

// The loopback server-list endpoint: an HTTPS server on 127.0.0.1 with a certificate made when
// it starts, answering GET /api/serverlist with a scripted body and recording every query. The
// client trusts it through the certificate file, which the test (or scripts/run) names in the
// client's settings.
class ServerListServer {
public:
    struct ListedServer {
        int32_t m_ServerID = 0;
        std::string m_Name;
        int32_t m_State = 1;
    };
    struct ListedGroup {
        std::string m_Name;
        std::vector<ListedServer> m_Servers;
    };
    // One request as the server received it.
    struct Query {
        std::string m_Target;  // path and query as sent, still percent-encoded
        std::string m_Account;
        std::string m_Token;
        bool m_HasAccount = false;
        bool m_HasToken = false;
    };
    // Computes the body for an account and token; the status stays 200.
    using BodySource =
        std::function<std::string(const std::string& account, const std::string& token)>;

    static constexpr const char kPath[] = "/api/serverlist";

    ServerListServer();
    ~ServerListServer();
    ServerListServer(const ServerListServer&) = delete;
    ServerListServer& operator=(const ServerListServer&) = delete;

    // Makes a certificate in certFolder and listens on 127.0.0.1 at the port (0: one the system
    // picks); false when either fails.
    bool Start(const std::string& certFolder, uint16_t port = 0);
    void Stop();
    uint16_t Port() const { return m_Port; }
    // The endpoint's address, for the client's SERVER_LIST_URL setting.
    std::string Url() const;
    // The certificate the server presents; trusting it is trusting this server.
    const std::string& CertificateFile() const { return m_Certificate.m_CertificateFile; }

    void SetBody(std::string body);
    void SetBodySource(BodySource source);
    // The status of the next answers (200 unless set).
    void SetStatus(int status);
    std::vector<Query> Queries() const;

    // The endpoint's answer: "code", then "serverList", "defaultServer" and "loggedServers" as
    // texts holding JSON. A default or last server of 0 or less is left out of its document.
    static std::string MakeBody(const std::vector<ListedGroup>& groups, int32_t defaultServer,
                                int32_t lastServer, const std::string& code = "0");

private:
    void Handle(const httplib::Request& request, httplib::Response& response);

    TestCertificate m_Certificate;
    std::unique_ptr<httplib::SSLServer> m_Server;
    std::thread m_Thread;
    uint16_t m_Port = 0;

    mutable std::mutex m_Lock;
    std::string m_Body;
    BodySource m_BodySource;
    int m_Status = 200;
    std::vector<Query> m_Queries;
};

}  // namespace testpeer
