// One fixed step that catches up 60 seconds (960 logic frames) of the client idling in the lobby
// (support/IdleLobby.h: the lobby scene, its NPCs walking, its windows, the live game-server
// client), against one fixed step of the same client that runs a single logic frame, measured
// in the same run. After a stall every due frame runs back to back, so a caught-up frame must cost
// no more than an ordinary one. Counters: per_frame (time per caught-up frame); the program
// prints a caught-up frame's time as a multiple of the single frame's.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/App.h"
#include "core/ZvTime.h"
#include "support/BenchSupport.h"
#include "support/IdleLobby.h"
#include "support/TimeReporter.h"
#include "world/World.h"

namespace {

constexpr double kCaughtUpFrames = 960.0;

// Puts the logic clocks' origin ms behind now.
void Behind(game::App& app, uint32_t ms) {
    game::World& world = *app.m_World;
    world.m_StartLoop = world.m_GameLoop;
    world.m_StartTime = game::ZvTime::GetTickCount() - ms;
    app.m_MoveStartTime = game::ZvTime::GetTickCount() - ms;
    app.m_MoveLoop = 0;
}

void BM_FixedStepOneLobbyFrame(benchmark::State& state) {
    zvbench::IdleLobby& lobby = zvbench::IdleLobby::Instance();
    if (!lobby.Error().empty()) {
        state.SkipWithError(lobby.Error().c_str());
        return;
    }
    game::App& app = lobby.Host().App();
    for (auto _ : state) {
        Behind(app, 62);  // 62 ms * 16 = 992: frame 0 only
        app.Activate();
    }
}
BENCHMARK(BM_FixedStepOneLobbyFrame);

void BM_FixedStepCatchUp60sOfLobby(benchmark::State& state) {
    zvbench::IdleLobby& lobby = zvbench::IdleLobby::Instance();
    if (!lobby.Error().empty()) {
        state.SkipWithError(lobby.Error().c_str());
        return;
    }
    game::App& app = lobby.Host().App();
    for (auto _ : state) {
        Behind(app, 60000);  // 960 frames and 960 movement steps
        app.Activate();
    }
    state.counters["per_frame"] =
        benchmark::Counter(kCaughtUpFrames * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FixedStepCatchUp60sOfLobby)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    zvbench::TimeReporter reporter;
    if (!zvbench::RunRegisteredBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const double* one = reporter.Seconds("BM_FixedStepOneLobbyFrame");
    const double* catchUp = reporter.Seconds("BM_FixedStepCatchUp60sOfLobby");
    if (one != nullptr && catchUp != nullptr && *one > 0) {
        std::printf("lobby: caught-up frame / single frame (time per logic frame): %.2fx\n",
                    *catchUp / kCaughtUpFrames / *one);
    }
    benchmark::Shutdown();
    return 0;
}
