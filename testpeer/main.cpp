// The loopback servers of the bundled run: the version server, the HTTPS server-list endpoint, the
// login gateway and the game server, serving the bundled data until the program is stopped
// (Ctrl-C or SIGTERM).
#include <CLI/CLI.hpp>

#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/ZvLog.h"
#include "testpeer/BundledGameServer.h"
#include "testpeer/BundledServers.h"
#include "testpeer/GameServerPeer.h"
#include "testpeer/GatewayPeer.h"
#include "testpeer/ServerListServer.h"
#include "testpeer/VersionServer.h"

namespace {

struct PeerOptions {
    std::string dataDir = "data";
    uint16_t versionPort = 9900;
    uint16_t serverListPort = 9943;
    // 0: the gateway port the bundled product announces.
    uint16_t gatewayPort = 0;
    std::string certOut;
    double seconds = 0;
};

// Publishes the certificate under its final name only once it is complete, so that whoever
// waits for the file never reads half of it.
bool CopyCertificate(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::path target(to);
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ec);
    }
    std::string temp = to + ".tmp";
    std::filesystem::copy_file(from, temp, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) {
        std::filesystem::rename(temp, to, ec);
    }
    if (ec) {
        game::ZvLog::Error("test peer: cannot write the certificate to " + to + ": " +
                           ec.message());
        return false;
    }
    return true;
}

// Waits for SIGINT or SIGTERM, or until the seconds have passed when they are positive.
void WaitForStop(const sigset_t& stopSignals, double seconds) {
    if (seconds <= 0) {
        int received = 0;
        sigwait(&stopSignals, &received);
        return;
    }
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(seconds);
    timeout.tv_nsec = static_cast<long>((seconds - static_cast<double>(timeout.tv_sec)) * 1e9);
    sigtimedwait(&stopSignals, nullptr, &timeout);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"game-testpeer: loopback version server, server list, gateway and game server"};
    PeerOptions options;
    app.add_option("--data", options.dataDir, "folder of the bundled game data");
    app.add_option("--version-port", options.versionPort, "version server port on 127.0.0.1");
    app.add_option("--server-list-port", options.serverListPort,
                   "server-list endpoint (HTTPS) port on 127.0.0.1");
    app.add_option("--gateway-port", options.gatewayPort,
                   "login gateway port on 127.0.0.1 (default: the one the bundled data announces)");
    app.add_option("--cert-out", options.certOut,
                   "write the server-list endpoint's certificate here, for the client to trust");
    app.add_option("--seconds", options.seconds, "stop after this many seconds (0: until stopped)")
        ->check(CLI::NonNegativeNumber);
    CLI11_PARSE(app, argc, argv);

    // The servers' threads inherit this mask, so only the wait below takes the stop signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    testpeer::BundledServers bundled;
    testpeer::BundledGameServer answers;
    if (!bundled.Load(options.dataDir) || !answers.Load(options.dataDir)) {
        return 1;
    }
    // The certificate's key lives only as long as this run.
    std::filesystem::path certDir =
        std::filesystem::temp_directory_path() / ("zv-testpeer-" + std::to_string(::getpid()));
    if (options.gatewayPort != 0) {
        bundled.m_ProductInfo.m_GatewayPort = options.gatewayPort;
    }
    testpeer::VersionServer version;
    testpeer::ServerListServer serverList;
    testpeer::GatewayPeer gateway;
    testpeer::GameServerPeer gameServer;
    int status = 0;
    // The game server's port is the system's pick; the gateway hands it out with the game login.
    testpeer::GatewayPeer::GameServer granted;
    gameServer.SetSessionKey(granted.m_Key);
    answers.Apply(gameServer);
    bool gameServerUp = gameServer.Start();
    if (gameServerUp) {
        granted.m_Port = gameServer.Port();
        gateway.SetGameServer(granted);
    }
    if (!gameServerUp) {
        game::ZvLog::Error("test peer: the game server cannot listen on 127.0.0.1");
        status = 1;
    } else if (!gateway.Start(bundled.m_ProductInfo.m_GatewayPort)) {
        game::ZvLog::Error("test peer: the gateway cannot listen on 127.0.0.1:" +
                           std::to_string(bundled.m_ProductInfo.m_GatewayPort));
        status = 1;
    } else if (!version.Start(options.versionPort)) {
        game::ZvLog::Error("test peer: the version server cannot listen on 127.0.0.1:" +
                           std::to_string(options.versionPort));
        status = 1;
    } else if (!serverList.Start(certDir.string(), options.serverListPort)) {
        status = 1;
    } else {
        // Scripted before the certificate is published: whoever waits for the file may connect
        // at once.
        bundled.Apply(version, serverList);
        if (!options.certOut.empty() &&
            !CopyCertificate(serverList.CertificateFile(), options.certOut)) {
            status = 1;
        }
    }
    if (status == 0) {
        game::ZvLog::Info("test peer: version server on 127.0.0.1:" +
                          std::to_string(version.Port()));
        game::ZvLog::Info("test peer: server list on " + serverList.Url());
        game::ZvLog::Info("test peer: gateway on 127.0.0.1:" + std::to_string(gateway.Port()) +
                          ", game server on 127.0.0.1:" + std::to_string(gameServer.Port()));
        WaitForStop(stopSignals, options.seconds);
        game::ZvLog::Info("test peer: stopping");
    }
    serverList.Stop();
    version.Stop();
    gateway.Stop();
    gameServer.Stop();
    std::error_code ec;
    std::filesystem::remove_all(certDir, ec);
    return status;
}
