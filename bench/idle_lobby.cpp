// One rendered frame of the whole client idling in the lobby (support/IdleLobby.h), against the
// frame of a bare loop that does nothing but sleep to its next 60 Hz deadline, measured in the
// same run. Both are paced to 60 Hz deadlines; only the frame (the client's) or the sleep (the
// bare loop's) is timed, in CPU time of the main thread. Counters: frame_us (CPU per frame),
// share_of_core (at 60 frames a second) and, for the client, allocs_per_frame. The program prints
// the idle client's CPU per frame, its frame and its sleep, as a multiple of the bare loop's:
// what idling in the lobby costs over a program that only keeps time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "support/BenchSupport.h"
#include "support/CountingAllocator.h"
#include "support/IdleLobby.h"
#include "support/TimeReporter.h"

namespace {

constexpr int kMeasuredFrames = 5 * 60;

void BM_IdleLobbyFrame(benchmark::State& state) {
    zvbench::IdleLobby& lobby = zvbench::IdleLobby::Instance();
    if (!lobby.Error().empty()) {
        state.SkipWithError(lobby.Error().c_str());
        return;
    }
    double cpu = 0;
    const uint64_t allocations = zvbench::AllocationCount();
    lobby.RestartPacing();
    for (auto _ : state) {
        const double start = zvbench::CpuSeconds();
        lobby.Host().Frame();
        const double spent = zvbench::CpuSeconds() - start;
        cpu += spent;
        state.SetIterationTime(spent);
        lobby.SleepToNextDeadline();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = cpu / n * 1e6;
    state.counters["share_of_core"] = cpu / n * 60.0;
    state.counters["allocs_per_frame"] =
        static_cast<double>(zvbench::AllocationCount() - allocations) / n;
}
BENCHMARK(BM_IdleLobbyFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime();

// The floor: what a loop that only sleeps to 60 Hz deadlines costs a frame.
void BM_BareSleepFrame(benchmark::State& state) {
    using SteadyClock = std::chrono::steady_clock;
    double cpu = 0;
    SteadyClock::time_point next = SteadyClock::now();
    for (auto _ : state) {
        const double start = zvbench::CpuSeconds();
        next += zvbench::IdleLobby::kFrameInterval;
        std::this_thread::sleep_until(next);
        const double spent = zvbench::CpuSeconds() - start;
        cpu += spent;
        state.SetIterationTime(spent);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = cpu / n * 1e6;
    state.counters["share_of_core"] = cpu / n * 60.0;
}
BENCHMARK(BM_BareSleepFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    zvbench::TimeReporter reporter;
    if (!zvbench::RunRegisteredBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const double* idle = reporter.Seconds("BM_IdleLobbyFrame");
    const double* bare = reporter.Seconds("BM_BareSleepFrame");
    if (idle != nullptr && bare != nullptr && *bare > 0) {
        std::printf("idle lobby (frame + sleep) / bare 60 Hz sleep loop, CPU per frame: %.2fx\n",
                    (*idle + *bare) / *bare);
    }
    benchmark::Shutdown();
    return 0;
}
