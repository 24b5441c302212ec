// The table-file reader against the floor of any reader of the format: finding every tab and
// line feed of the same bytes with memchr (one pass per byte value). Both run over one generated
// file of the largest size the reader takes (2,097,151 bytes) with a realistic mix of integer,
// text and "|" list columns; the program prints both throughputs and the reader's time as a
// multiple of the scan's, also with the first pass of a processor without a popcount
// instruction. Target: the reader within 1.1 times the scan's time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "config/ZvFileConfig.h"
#include "config/ZvTB.h"

namespace {

constexpr double kTargetRatio = 1.1;

const std::string& TableFile() {
    static const std::string bytes = [] {
        std::string header = "Id\tName\tDesc\tType\tIcon\tPath\tvalues\tLevelParam";
        for (int i = 1; i <= 8; ++i)
            header += "\tDropType" + std::to_string(i);
        std::string text = "\xEF\xBB\xBF";
        text.append(header).append("\r\n");
        uint32_t seed = 12345;
        auto next = [&seed](uint32_t bound) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % bound;
        };
        const std::size_t limit = game::ZvTB::MAX_SIZE - 1;
        for (int32_t id = 1;; ++id) {
            std::string row;
            auto number = [&row](uint32_t n) { row.append(std::to_string(n)); };
            number(static_cast<uint32_t>(id));
            row += '\t';
            number(100000 + next(900000));  // name key
            row += '\t';
            number(200000 + next(900000));  // description key
            row += '\t';
            number(next(12));
            row += "\ticon_";
            number(next(500));
            row += "\tui://cards/prefab/card_model_";
            number(next(100000));
            row += '\t';
            for (uint32_t v = 0, n = 1 + next(6); v < n; ++v) {
                if (v > 0)
                    row += '|';
                number(next(10000));
            }
            row += '\t';
            number(next(100));
            row += '.';
            number(next(100));
            row += '|';
            number(next(10));
            row += ".5";
            for (int i = 0; i < 8; ++i) {
                row += '\t';
                if (next(4) != 0)
                    number(next(30));  // some cells stay empty
            }
            row += "\r\n";
            if (text.size() + row.size() > limit)
                break;
            text += row;
        }
        // Pads the last cell of the last row up to the largest size the reader takes; the file
        // still ends with its line feed, as a file whose last row lacks cells is refused.
        text.insert(text.size() - 2, limit - text.size(), ' ');
        return text;
    }();
    return bytes;
}

std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void BM_ReaderParse(benchmark::State& state) {
    const std::string& text = TableFile();
    for (auto _ : state) {
        auto file = game::ZvFileConfig::OpenTBFile("Bench.bytes", Bytes(text));
        if (!file || file->GetWidth() != 16) {
            state.SkipWithError("the reader refused the file or misread its columns");
            return;
        }
        benchmark::DoNotOptimize(file->GetHeight());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReaderParse)->Unit(benchmark::kMicrosecond);

// The same with the first pass a processor without a popcount instruction runs.
void BM_ReaderParsePortable(benchmark::State& state) {
    game::ZvTB::UsePortableMeasure(true);
    BM_ReaderParse(state);
    game::ZvTB::UsePortableMeasure(false);
}
BENCHMARK(BM_ReaderParsePortable)->Unit(benchmark::kMicrosecond);

std::size_t CountByte(const char* data, std::size_t size, char byte) {
    std::size_t count = 0;
    const char* end = data + size;
    for (const char* p = data; p < end; ++count, ++p) {
        p = static_cast<const char*>(std::memchr(p, byte, static_cast<std::size_t>(end - p)));
        if (!p)
            break;
    }
    return count;
}

void BM_MemchrSeparatorFloor(benchmark::State& state) {
    const std::string& text = TableFile();
    for (auto _ : state) {
        std::size_t separators =
            CountByte(text.data(), text.size(), '\t') + CountByte(text.data(), text.size(), '\n');
        benchmark::DoNotOptimize(separators);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_MemchrSeparatorFloor)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's throughput so that main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end() && !run.error_occurred) {
                m_Rates[run.benchmark_name()] = it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_Rates;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto reader = reporter.m_Rates.find("BM_ReaderParse");
    auto scan = reporter.m_Rates.find("BM_MemchrSeparatorFloor");
    if (reader == reporter.m_Rates.end() || scan == reporter.m_Rates.end() || reader->second <= 0) {
        std::printf("ratio not measured: run both benchmarks\n");
        return 0;
    }
    const double ratio = scan->second / reader->second;
    std::printf("file: %zu bytes\n", TableFile().size());
    std::printf("reader: %8.1f MB/s\n", reader->second / 1e6);
    std::printf("memchr separator scan (floor): %8.1f MB/s\n", scan->second / 1e6);
    std::printf("reader time / memchr separator scan time: %.2fx, target within %.1fx: %s\n", ratio,
                kTargetRatio, ratio <= kTargetRatio ? "met" : "missed");
    auto portable = reporter.m_Rates.find("BM_ReaderParsePortable");
    if (portable != reporter.m_Rates.end() && portable->second > 0) {
        const double portableRatio = scan->second / portable->second;
        std::printf(
            "without the popcount instruction: reader %.1f MB/s, reader time / memchr separator "
            "scan time: %.2fx, target within %.1fx: %s\n",
            portable->second / 1e6, portableRatio, kTargetRatio,
            portableRatio <= kTargetRatio ? "met" : "missed");
    }
    return 0;
}
