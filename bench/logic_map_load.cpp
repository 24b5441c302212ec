// Loading a logic map against the floor of any loader: copying the same bytes with memcpy. The
// map is 10 x 10 regions (about 1.6 MB) of varied tile words; the pools are warm, as they are
// from the second battle on. The program prints both times and their ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvPoolManager.h"
#include "platform/engine/EngineLog.h"
#include "tools/logicmap/LogicMapWriter.h"
#include "world/Scene.h"

namespace {

constexpr uint32_t kMapID = 101;

// Built on the first call and kept, so both benchmarks and the size printed by main use the same
// bytes. The fixed seed makes the map identical from run to run.
const std::vector<uint8_t>& MapFile() {
    static const std::vector<uint8_t> bytes = [] {
        logicmap::LogicMapWriter writer(10, 10);
        uint32_t seed = 12345;
        // 10 regions of 64 tiles make 640 tiles a side; these bounds must follow the writer's
        // dimensions.
        for (int32_t y = 0; y < 640; ++y) {
            for (int32_t x = 0; x < 640; ++x) {
                seed = seed * 1103515245u + 12345u;
                // Takes the upper half of the seed because the low bits of such a generator repeat
                // quickly. The first step gives seed 3554416254, whose upper half 54236 leaves
                // type 2, so the flag is true and the last argument is 2040 + 22 = 2062.
                const uint32_t type = (seed >> 16) % 6;
                writer.SetTile(
                    x, y,
                    logicmap::LogicMapWriter::MakeWord(type, type == 2, 2040 + (seed >> 8) % 64));
            }
        }
        for (uint32_t i = 0; i < 200; ++i) {
            // With 200 elements neither product reaches the modulus: the last one has 199 * 97 =
            // 19303 and 199 * 53 = 10547. The modulus matters only if the count is raised.
            writer.AddElement({1 + i % 2, i * 97 % 20480, i * 53 % 20480, 0});
        }
        return writer.Write();
    }();
    return bytes;
}

struct Setup {
    Setup() {
        platform::engine::EngineLog::Instance().SetEcho(false);
        game::ZvPoolManager::Inst().Init();
        m_Config.m_Configs = std::make_unique<game::ConfigExport>();
        std::ifstream in(std::string(ZV_SOURCE_DIR) + "/data/tables/MapList.bytes",
                         std::ios::binary);
        // The extra parentheses around the first iterator are needed, as without them the line
        // would declare a function named table.
        const std::vector<uint8_t> table((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        m_Config.m_Configs->LoadMapList("MapList.bytes", table);
    }
    game::ConfigManager m_Config;
};

// The setup runs once, on the first call, however often the library re-enters the benchmark, and
// lives until the program exits. Callers need the side effects, not the returned object.
Setup& Environment() {
    static Setup setup;
    return setup;
}

void BM_LoadScene(benchmark::State& state) {
    Environment();
    const std::vector<uint8_t>& bytes = MapFile();
    game::Scene scene;
    // One load first, so that the regions come from a warm pool.
    scene.Init();
    scene.m_MapID = kMapID;
    // The warming load is also the only one whose result is checked; the timed loads repeat it
    // with the same bytes and map id.
    if (!scene.LoadScene(bytes)) {
        state.SkipWithError("the map did not load");
        return;
    }
    scene.UnInit();
    for (auto _ : state) {
        scene.Init();
        scene.m_MapID = kMapID;
        benchmark::DoNotOptimize(scene.LoadScene(bytes));
        // Init and the load are timed, UnInit is not. It must still run each round so that the
        // next Init starts from a released scene.
        state.PauseTiming();
        scene.UnInit();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMicrosecond);

void BM_Memcpy(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = MapFile();
    // Allocated and zero-filled before the loop, so the floor holds neither the allocation nor the
    // first touch of its pages.
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration so that main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            // With repetitions the median stands for the benchmark.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // The bare function name carries no suffix for options such as repetitions, so the
            // lookups in main still match.
            const std::string& name = run.run_name.function_name;
            // Single runs overwrite one another until a median arrives, and m_FromMedian then
            // stops later single runs from replacing it. Runs of 900, 1000 and 1100 end as 1000;
            // mean and deviation rows are ignored.
            if (median || (run.run_type == Run::RT_Iteration && !m_FromMedian.contains(name))) {
                // The value is in the benchmark's own unit. Both are registered in microseconds,
                // which the "us" printed by main and the ratio rely on.
                m_Times[name] = run.GetAdjustedRealTime();
            }
            if (median) {
                m_FromMedian.insert(name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_Times;
    std::set<std::string> m_FromMedian;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto load = reporter.m_Times.find("BM_LoadScene");
    auto copy = reporter.m_Times.find("BM_Memcpy");
    // An entry is missing when a filter left the benchmark out or its run reported an error. That
    // still counts as a normal exit, and the last test prevents a division by zero.
    if (load == reporter.m_Times.end() || copy == reporter.m_Times.end() || copy->second <= 0) {
        std::printf("ratio not measured: run both benchmarks\n");
        return 0;
    }
    std::printf("map: %zu bytes, 10 x 10 regions\n", MapFile().size());
    std::printf("LoadScene: %10.1f us\n", load->second);
    std::printf("memcpy:    %10.1f us\n", copy->second);
    std::printf("ratio (LoadScene / memcpy): %.1fx\n", load->second / copy->second);
    return 0;
}
