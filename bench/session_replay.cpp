// The bundled session, recorded once at start against the loopback game server, replayed into a
// fresh client as fast as it runs (16 logic and 60 rendered frames per simulated second): the
// simulated seconds it gets through per CPU second, and the peak resident memory of a replay.
// The floor puts the same recording's payload bytes through the frame codec alone (each one
// framed as the server frames it and decoded as the connection decodes it), the least any
// replay of those bytes can cost. Both measure the CPU time of their thread; the program prints
// the replay's time as a multiple of the floor's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "net/BinaryReader.h"
#include "net/BinaryWriter.h"
#include "net/ByteStream.h"
#include "net/TcpEnDecode.h"
#include "platform/engine/EngineLog.h"
#include "support/BenchSupport.h"
#include "support/FrameCodecPair.h"
#include "support/TimeReporter.h"
#include "tests/support/SessionRecorder.h"
#include "tests/support/SessionReplayer.h"

namespace {

using zvtest::SessionEvent;

constexpr double kSessionSeconds = 18;

struct Recorded {
    std::vector<uint8_t> m_File;
    std::vector<std::vector<uint8_t>> m_Payloads;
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
        for (const SessionEvent& e : recording.m_Events) {
            if (e.m_Kind == SessionEvent::Kind::Received) {
                r.m_Payloads.push_back(e.m_Bytes);
            }
        }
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
    state.counters["sim_s_per_cpu_s"] = cpu > 0 ? simulated / cpu : 0;
    state.counters["peak_rss_kB"] = peak;
}
BENCHMARK(BM_SessionReplay)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_FrameCodecFloor(benchmark::State& state) {
    const Recorded& session = Session();
    if (!session.m_Error.empty()) {
        state.SkipWithError(session.m_Error.c_str());
        return;
    }
    zvbench::FrameCodecPair codec;
    std::size_t delivered = 0;
    const auto deliver = [&delivered](std::vector<uint8_t>&& payload) {
        ++delivered;
        benchmark::DoNotOptimize(payload.data());
    };
    double cpu = 0;
    for (auto _ : state) {
        const double start = zvbench::CpuSeconds();
        for (const auto& payload : session.m_Payloads) {
            codec.Send(payload);
            codec.receiver.Decode(codec.decodeBr, deliver);
        }
        const double spent = zvbench::CpuSeconds() - start;
        cpu += spent;
        state.SetIterationTime(spent);
    }
    if (delivered != session.m_Payloads.size() * static_cast<std::size_t>(state.iterations())) {
        state.SkipWithError("payloads lost");
        return;
    }
    state.counters["sim_s_per_cpu_s"] =
        cpu > 0 ? session.m_SimulatedSeconds * static_cast<double>(state.iterations()) / cpu : 0;
}
BENCHMARK(BM_FrameCodecFloor)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    zvbench::TimeReporter reporter;
    if (!zvbench::RunRegisteredBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const Recorded& session = Session();
    const double* replay = reporter.Seconds("BM_SessionReplay");
    const double* floor = reporter.Seconds("BM_FrameCodecFloor");
    if (replay != nullptr && floor != nullptr && *floor > 0 && session.m_SimulatedSeconds > 0) {
        std::printf("session of %.1f simulated s: replay / codec floor (CPU time): %.1fx\n",
                    session.m_SimulatedSeconds, *replay / *floor);
    }
    benchmark::Shutdown();
    return 0;
}
