// The headless client program: parses options, sets up the engine and runs the host object.
#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/App.h"
#include "app/BundledPlayer.h"
#include "app/Main.h"
#include "core/Config.h"
#include "core/ZvLog.h"
#include "framework/FrameworkTypes.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Player.h"
#include "platform/sdk/PublisherBridge.h"

namespace {

using platform::engine::Player;

// What the command line chose, for the host object to read.
struct ClientOptions {
    std::string dataDir = "data";
    // An empty string in this and the later text options without a default means the option was
    // not given; the code tests for that before using them.
    std::string settingsFile;
    std::string userDataDir;
    std::string updateHost;
    // 0 means not given. The 1 to 65535 check on the option rejects a typed 0, so the two cases
    // cannot be confused.
    int32_t updatePort = 0;
    std::string serverListUrl;
    std::string serverListCaFile;
    std::string bootScene = "s_boot";
    double seconds = 0;
    bool bundledPlayer = false;
};

// Deployment settings: the file (the bundled one unless named), then the command-line overrides.
bool ApplySettings(const ClientOptions& options) {
    // The file is loaded before any override is set, so a value from the command line replaces the
    // one from the file. An option left out keeps the file's value.
    std::string file = options.settingsFile.empty() ? game::Config::DEPLOYMENT_SETTINGS_FILE
                                                    : options.settingsFile;
    if (!game::Config::LoadDeploymentSettings(file)) {
        return false;
    }
    // The emptiness test short-circuits, so SetSetting runs only for an option that was given. The
    // first refusal ends the function with false, and overrides set before it stay in place; main
    // stops on false.
    if (!options.updateHost.empty() &&
        !game::Config::SetSetting("UPDATE_SERVER_URL", options.updateHost)) {
        return false;
    }
    if (options.updatePort != 0 &&
        !game::Config::SetSetting("UPDATE_SERVER_PORT", std::to_string(options.updatePort))) {
        return false;
    }
    if (!options.serverListUrl.empty() &&
        !game::Config::SetSetting("SERVER_LIST_URL", options.serverListUrl)) {
        return false;
    }
    if (!options.serverListCaFile.empty() &&
        !game::Config::SetSetting("SERVER_LIST_CA_FILE", options.serverListCaFile)) {
        return false;
    }
    return true;
}

// Global because a signal handler gets only the signal number. It is null whenever there is no
// player to stop.
std::atomic<Player*> g_Player{nullptr};
// A signal can interrupt the very thread that is using the atomic. If the atomic used a lock, the
// handler could wait forever for a lock its own thread holds.
static_assert(std::atomic<Player*>::is_always_lock_free);

// The pointer is loaded once, so the null test and the call use the same value. With no player the
// signal is ignored.
extern "C" void OnStopSignal(int) {
    if (Player* player = g_Player.load()) {
        player->RequestStop();
    }
}

void InstallStopHandlers() {
    // The empty braces zero sa_flags, so SA_RESTART is not set and a blocking system call that a
    // signal interrupts can return early with EINTR.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    using game::DebugLevel;
    using platform::engine::Application;

    CLI::App app{"game-client: headless card-battle client"};
    ClientOptions options;
    std::string levelName;
    // The keys are lower case and match the names the --log-level check accepts; the lookup after
    // parsing relies on both.
    const std::map<std::string, DebugLevel> levels{{"debug", DebugLevel::debug},
                                                   {"info", DebugLevel::info},
                                                   {"warning", DebugLevel::warning},
                                                   {"error", DebugLevel::error},
                                                   {"none", DebugLevel::none}};
    app.add_option("--data", options.dataDir, "folder of the bundled game data");
    app.add_option("--settings", options.settingsFile, "deployment settings file");
    app.add_option("--userdata", options.userDataDir,
                   "user data folder (default $XDG_DATA_HOME/zvclient or ~/.local/share/zvclient)");
    app.add_option("--update-host", options.updateHost,
                   "version server host (overrides the settings file)");
    app.add_option("--update-port", options.updatePort,
                   "version server port (overrides the settings file)")
        ->check(CLI::Range(1, 65535));
    app.add_option("--server-list-url", options.serverListUrl,
                   "server-list endpoint (overrides the settings file)");
    app.add_option("--server-list-ca-file", options.serverListCaFile,
                   "certificate file that verifies the server-list endpoint (overrides the "
                   "settings file)");
    app.add_option("--boot-scene", options.bootScene,
                   "scene loaded before the host starts (default s_boot)");
    // The check runs only on a value that was typed. The default of 0 and a typed 0 both lead to
    // the run without a time limit.
    app.add_option("--seconds", options.seconds,
                   "stop after this many seconds (0: run until Ctrl-C)")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--bundled-player", options.bundledPlayer,
                 "play the bundled session as a new player would: the lobby, a battle and the "
                 "lobby's windows after it, each tap through the screen");
    app.add_option("--log-level", levelName, "lowest level written")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "none"}, CLI::ignore_case));
    // On a parse error or --help this macro returns from main, before any engine state has been
    // touched.
    CLI11_PARSE(app, argc, argv);

    game::BundledPlayer::SetEnabled(options.bundledPlayer);
    if (!levelName.empty()) {
        // The check ignores case, so "WARNING" gets this far; lowered to "warning" it matches a
        // key, and at() does not throw.
        game::ZvLog::DEBUG_LEVEL = levels.at(CLI::detail::to_lower(levelName));
    }
    auto& application = Application::Instance();
    application.SetDataPath(options.dataDir);
    if (!options.userDataDir.empty()) {
        application.SetPersistentDataPath(options.userDataDir);
    }
    // Read back so that the field holds the folder in effect, whether it was given or is the
    // default; the log path is built from it.
    options.userDataDir = application.GetPersistentDataPath();
    std::string logFile = options.userDataDir + "/client.log";
    // A log file that cannot be opened is only a warning, and the run goes on.
    if (!platform::engine::EngineLog::Instance().SetLogFile(logFile)) {
        game::ZvLog::Warning("cannot open log file " + logFile);
    }
    game::ZvLog::Info("client starting");
    if (!ApplySettings(options)) {
        game::ZvLog::Error("client settings are not valid; stopping");
        platform::engine::EngineLog::Instance().SetLogFile("");
        return 1;
    }
    // Without a phone, the publisher SDK logs in with the account of the deployment settings.
    platform::sdk::PublisherBridge::Instance().SetAccount(game::Config::GetPUBLISHER_ACCOUNT(),
                                                          game::Config::GetPUBLISHER_TOKEN());

    // Set when the start-up chain stopped on an error (the step) or had not finished by the end
    // of --seconds (what it waited for): the run failed, and its last line says where.
    std::string startFailure;
    {
        Player player(Player::Mode::RealTime);
        // Published before the handlers are installed, so the first signal they catch already
        // finds the player.
        g_Player = &player;
        InstallStopHandlers();
        // The callback holds references to two locals, so it must not be called once either is
        // gone. It records the step and asks for a stop, which lets Run or RunFor return normally.
        game::App::s_OnStartFailed = [&player, &startFailure](const std::string& step) {
            startFailure = "start-up failed at " + step;
            player.RequestStop();
        };
        // The framework's persistent roots come from the boot scene, so it is there before Main.
        game::RegisterFrameworkTypes();
        if (!platform::assets::AssetSystem::Instance().LoadBootScene(options.bootScene)) {
            game::ZvLog::Error("boot scene " + options.bootScene + " failed to load; stopping");
            player.Shutdown();
            g_Player = nullptr;
            platform::engine::EngineLog::Instance().SetLogFile("");
            return 1;
        }
        game::ZvLog::Info("boot scene loaded: " + options.bootScene);
        // The player takes ownership of the host object.
        player.AddBehaviour(std::make_unique<game::Main>());
        if (options.seconds > 0) {
            player.RunFor(options.seconds);
        } else {
            player.Run();
        }
        // Stopped by --seconds (not by a signal) before the chain got anywhere.
        if (startFailure.empty() && !player.IsStopRequested() && game::App::Inst != nullptr) {
            // An empty answer means nothing is pending, so a timed run that got through start-up
            // counts as a success.
            std::string pending = game::App::Inst->PendingStartStep();
            if (!pending.empty()) {
                // A stream writes 5 as "5", where std::to_string would give "5.000000": the line
                // reads "did not finish in 5 s".
                std::ostringstream line;
                line << "start-up did not finish in " << options.seconds << " s: still waiting for "
                     << pending;
                startFailure = line.str();
            }
        }
        player.Shutdown();
        // Cleared while the player it refers to still exists.
        game::App::s_OnStartFailed = nullptr;
        // Nulled before the closing brace destroys the player. The handlers stay installed, so a
        // later Ctrl-C finds null and does nothing.
        g_Player = nullptr;
    }
    // Only a recorded start-up failure gives exit code 1 here. A signal during start-up skips the
    // pending check, so with no failure reported it ends with 0.
    if (!startFailure.empty()) {
        game::ZvLog::Error("client stopped: " + startFailure);
        platform::engine::EngineLog::Instance().SetLogFile("");
        return 1;
    }
    game::ZvLog::Info("client stopped");
    platform::engine::EngineLog::Instance().SetLogFile("");
    return 0;
}
