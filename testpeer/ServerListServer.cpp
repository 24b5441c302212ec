/*
 * Answers the server-list request over TLS on the loopback address from a body that a test can
 * change while the server runs. Start() makes the certificate, binds the port and hands the accept
 * loop to m_Thread; Handle() then runs on the HTTP library's threads. The setters, Queries() and
 * Handle() share the scripted answer and the recorded queries under m_Lock. Stop() ends the loop
 * and joins the thread before it destroys the server. MakeBody() is independent of that state and
 * builds a text that can be passed to SetBody() or returned by a body source.
 */
#include "testpeer/ServerListServer.h"

#include <nlohmann/json.hpp>

#include <chrono>

#include "core/ZvLog.h"

namespace testpeer {

ServerListServer::ServerListServer() = default;

ServerListServer::~ServerListServer() {
    Stop();
}

bool ServerListServer::Start(const std::string& certFolder, uint16_t port) {
    // A server that is already up stays as it is: the folder and port of this second call are
    // ignored. Call Stop() first to change them.
    if (m_Server) {
        return true;
    }
    if (!TestCertificate::Generate(certFolder, "serverlist", m_Certificate)) {
        game::ZvLog::Error("server list: cannot make a certificate in " + certFolder);
        return false;
    }
    auto server = std::make_unique<httplib::SSLServer>(m_Certificate.m_CertificateFile.c_str(),
                                                       m_Certificate.m_KeyFile.c_str());
    if (!server->is_valid()) {
        game::ZvLog::Error("server list: the TLS set-up failed");
        return false;
    }
    server->Get(kPath, [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response);
    });
    // One request per connection, so that stopping never waits on an idle keep-alive.
    server->set_keep_alive_max_count(1);
    // Stays 0 when binding to the requested port fails, and the any-port call reports failure with
    // a negative number, so one test for 0 or less covers both cases.
    int bound = 0;
    if (port == 0) {
        bound = server->bind_to_any_port("127.0.0.1");
    } else if (server->bind_to_port("127.0.0.1", port)) {
        bound = port;
    }
    if (bound <= 0) {
        game::ZvLog::Error("server list: cannot listen on 127.0.0.1:" + std::to_string(port));
        return false;
    }
    m_Port = static_cast<uint16_t>(bound);
    // The member is set after the last step that can fail, so a failed Start() leaves it null and
    // can be tried again.
    m_Server = std::move(server);
    m_Thread = std::thread([server = m_Server.get()] { server->listen_after_bind(); });
    // The socket is bound by now, but the accept loop starts on the other thread. Polls once per
    // millisecond, at most 2000 times, for the loop to be running.
    for (int i = 0; i < 2000 && !m_Server->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ServerListServer::Stop() {
    if (!m_Server) {
        return;
    }
    // Stopping makes listen_after_bind() return, which lets the join finish. The thread works
    // through a raw pointer to the server, so the reset has to come after the join.
    m_Server->stop();
    if (m_Thread.joinable()) {
        m_Thread.join();
    }
    m_Server.reset();
}

std::string ServerListServer::Url() const {
    return "https://127.0.0.1:" + std::to_string(m_Port) + kPath;
}

void ServerListServer::SetBody(std::string body) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Body = std::move(body);
    // Handle() prefers a source over the fixed body, so an earlier source has to go for this text
    // to be served.
    m_BodySource = nullptr;
}

void ServerListServer::SetBodySource(BodySource source) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_BodySource = std::move(source);
}

void ServerListServer::SetStatus(int status) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Status = status;
}

std::vector<ServerListServer::Query> ServerListServer::Queries() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Queries;
}

void ServerListServer::Handle(const httplib::Request& request, httplib::Response& response) {
    Query query;
    query.m_Target = request.target;
    // A missing parameter and an empty one both read as an empty string below; these two flags
    // keep them apart.
    query.m_HasAccount = request.has_param("ac");
    query.m_HasToken = request.has_param("tk");
    query.m_Account = request.get_param_value("ac");
    query.m_Token = request.get_param_value("tk");
    BodySource source;
    std::string body;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Recorded before the answer is produced, so a client that holds its answer can already be
        // found in Queries().
        m_Queries.push_back(query);
        response.status = m_Status;
        source = m_BodySource;
        body = m_Body;
    }
    // The source runs on its copy after the lock is released, so it may call the setters or
    // Queries() without deadlocking on m_Lock.
    if (source) {
        body = source(query.m_Account, query.m_Token);
    }
    response.set_content(body, "application/json");
}

std::string ServerListServer::MakeBody(const std::vector<ListedGroup>& groups,
                                       int32_t defaultServer, int32_t lastServer,
                                       const std::string& code) {
    nlohmann::json servers = nlohmann::json::array();
    for (const ListedGroup& group : groups) {
        nlohmann::json list = nlohmann::json::array();
        for (const ListedServer& server : group.m_Servers) {
            list.push_back({{"sid", server.m_ServerID},
                            {"sn", server.m_Name},
                            {"s", server.m_State},
                            {"show", "1"}});
        }
        // "g" is an array with a single object whose "list" holds the servers of the group.
        servers.push_back({{"cn", group.m_Name}, {"g", nlohmann::json::array({{{"list", list}}})}});
    }
    nlohmann::json defaultDoc = nlohmann::json::object();
    if (defaultServer > 0) {
        defaultDoc["sid"] = defaultServer;
    }
    nlohmann::json logged = nlohmann::json::array();
    if (lastServer > 0) {
        logged.push_back({{"sid", lastServer}});
    }
    // The three documents are dumped to text first and then stored as strings, so a reader has to
    // parse twice. With both server numbers 0, "defaultServer" is the text {} and "loggedServers"
    // the text [].
    nlohmann::json body = {{"code", code},
                           {"serverList", nlohmann::json{{"servers", servers}}.dump()},
                           {"defaultServer", defaultDoc.dump()},
                           {"loggedServers", logged.dump()}};
    return body.dump();
}

}  // namespace testpeer
