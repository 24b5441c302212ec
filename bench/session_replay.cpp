// The bundled session, recorded once at start against the loopback game server, replayed into a
// fresh client as fast as it runs (16 logic and 60 rendered frames per simulated second). Its
// figures are the simulated seconds a replay gets through per CPU second of its thread
// (sim_s_per_cpu_s: how many times faster than the game's own pace the whole client runs) and
// the peak resident memory of a replay (peak_rss_kB). There is no floor to divide by: nothing
// short of the client does the same work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "support/BenchSupport.h"
#include "support/TimeReporter.h"
#include "tests/support/SessionRecorder.h"
#include "tests/support/SessionReplayer.h"

namespace {

constexpr double kSessionSeconds = 18;

// The replay's figures, for the line main prints.
double g_SimulatedPerCpu = 0;
double g_PeakKb = 0;

struct Recorded {
    std::vector<uint8_t> m_File;
    double m_SimulatedSeconds = 0;
    std::string m_Error;
};

const Recorded& Session() {
    static const Recorded recorded = [] {
        Recorded r;
        zvtest::SessionRecording recording;
        if (!zvtest::RecordBundledSession(kSessionSeconds, recording, r.m_Error)) {
            return r;
        }
        r.m_File = recording.Encode();
        r.m_SimulatedSeconds =
            (recording.m_Events.empty() ? 0 : recording.m_Events.back().m_Frame + 16) / 16.0;
        return r;
    }();
    return recorded;
}

// The peak resident set ("VmHWM:") is reset before each replay, so a replay's peak is told from
// the recording's before it.
void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_SessionReplay(benchmark::State& state) {
    const Recorded& session = Session();
    if (!session.m_Error.empty()) {
        state.SkipWithError(session.m_Error.c_str());
        return;
    }
    platform::engine::EngineLog::Instance().SetEcho(false);
    double cpu = 0;
    double simulated = 0;
    double peak = 0;
    for (auto _ : state) {
        ResetPeakResident();
        zvtest::SessionReplay replay;
        std::string error;
        const double start = zvbench::CpuSeconds();
        const bool ok = zvtest::ReplaySession(session.m_File, replay, error);
        const double spent = zvbench::CpuSeconds() - start;
        cpu += spent;
        state.SetIterationTime(spent);
        peak = std::max(peak, zvbench::ProcessStatusKb("VmHWM:"));
        if (!ok) {
            state.SkipWithError(error.c_str());
            return;
        }
        simulated += replay.m_LogicFrames / 16.0;
    }
    g_SimulatedPerCpu = cpu > 0 ? simulated / cpu : 0;
    g_PeakKb = peak;
    state.counters["sim_s_per_cpu_s"] = g_SimulatedPerCpu;
    state.counters["peak_rss_kB"] = peak;
}
BENCHMARK(BM_SessionReplay)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    zvbench::TimeReporter reporter;
    if (!zvbench::RunRegisteredBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const Recorded& session = Session();
    if (reporter.Seconds("BM_SessionReplay") != nullptr && session.m_SimulatedSeconds > 0) {
        std::printf("session of %.1f simulated s: %.1f simulated s per CPU s, peak RSS %.1f MB\n",
                    session.m_SimulatedSeconds, g_SimulatedPerCpu, g_PeakKb / 1024.0);
    }
    benchmark::Shutdown();
    return 0;
}
