// The headless client program: parses options and runs the engine host.
#include <CLI/CLI.hpp>

#include "core/ZvLog.h"

int main(int argc, char** argv) {
    CLI::App app{"game-client: headless card-battle client"};
    std::string dataDir = "data";
    std::string settings;
    double seconds = 0;
    app.add_option("--data", dataDir, "folder of the bundled game data");
    app.add_option("--settings", settings, "deployment settings file");
    app.add_option("--seconds", seconds, "stop after this many seconds (0: run until Ctrl-C)");
    CLI11_PARSE(app, argc, argv);
    game::ZvLog::Info("client starting");
    return 0;
}
