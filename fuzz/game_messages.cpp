// Feeds one payload, as the game-server connection hands it over, through NetClient's dispatch
// into a logged-in client in this process: the real handlers, stores, world and windows, set up
// once as the session tests set them up, with a scripted transport instead of sockets. Any bytes
// must be refused or applied without undefined behaviour or a memory error. The client carries
// its state from one input to the next, as a session does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "tests/support/GameMessageHost.h"

namespace {

zvtest::GameMessageHost* g_Host = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::engine::EngineLog::Instance().SetEcho(false);  // the error lines are expected
    // Kept for the whole run: a fresh client per input would spend every run on start-up.
    g_Host = new zvtest::GameMessageHost();
    if (!g_Host->Start()) {
        std::fprintf(stderr, "game_messages: the client did not log in: %s\n",
                     g_Host->Error().c_str());
        std::abort();
    }
    platform::engine::EngineLog::Instance().SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    g_Host->Deliver(std::vector<uint8_t>(data, data + size));
    return 0;
}
