// Frames per second through the frame codec: each game-server-sized payload (20 to 200 bytes)
// is encoded into a frame and the frames are decoded again in reads of 64 frames, as the
// connection does. The floor copies the same payload bytes twice with memcpy (into a frame and
// out again), the least any framing can do; the program prints the codec's time per frame as a
// multiple of that floor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "net/BinaryReader.h"
#include "net/BinaryWriter.h"
#include "net/ByteStream.h"
#include "net/TcpEnDecode.h"
#include "support/FrameCodecPair.h"
#include "support/TimeReporter.h"

namespace {

constexpr std::size_t kPayloads = 1024;
constexpr std::size_t kFramesPerRead = 64;

// Deterministic payloads of 20 to 200 bytes.
const std::vector<std::vector<uint8_t>>& Payloads() {
    static const std::vector<std::vector<uint8_t>> payloads = [] {
        std::vector<std::vector<uint8_t>> out;
        uint32_t seed = 12345;
        auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        for (std::size_t i = 0; i < kPayloads; ++i) {
            std::vector<uint8_t> p(20 + next() % 181);
            for (auto& b : p)
                b = static_cast<uint8_t>(next());
            out.push_back(std::move(p));
        }
        return out;
    }();
    return payloads;
}

void BM_FrameEncodeDecode(benchmark::State& state) {
    const auto& payloads = Payloads();
    zvbench::FrameCodecPair codec;
    std::size_t delivered = 0;
    std::size_t bytes = 0;
    auto deliver = [&](std::vector<uint8_t>&& payload) {
        ++delivered;
        benchmark::DoNotOptimize(payload.data());
    };
    for (auto _ : state) {
        for (std::size_t i = 0; i < payloads.size(); ++i) {
            codec.Send(payloads[i]);
            bytes += payloads[i].size();
            if ((i + 1) % kFramesPerRead == 0) {
                codec.receiver.Decode(codec.decodeBr, deliver);
            }
        }
        codec.receiver.Decode(codec.decodeBr, deliver);
    }
    if (delivered != payloads.size() * static_cast<std::size_t>(state.iterations())) {
        state.SkipWithError("frames lost");
    }
    state.SetItemsProcessed(static_cast<int64_t>(delivered));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_FrameEncodeDecode);

void BM_MemcpyFloor(benchmark::State& state) {
    const auto& payloads = Payloads();
    std::vector<uint8_t> frame(game::wire::kMaxPackSize);
    std::size_t copied = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& p : payloads) {
            std::memcpy(frame.data(), p.data(), p.size());
            benchmark::ClobberMemory();
            std::vector<uint8_t> out(p.size());
            std::memcpy(out.data(), frame.data(), p.size());
            benchmark::DoNotOptimize(out.data());
            ++copied;
            bytes += p.size();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(copied));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpyFloor);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    zvbench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto codec = reporter.m_Times.find("BM_FrameEncodeDecode");
    auto floor = reporter.m_Times.find("BM_MemcpyFloor");
    if (codec != reporter.m_Times.end() && floor != reporter.m_Times.end() && floor->second > 0) {
        std::printf("encode+decode / memcpy floor: %.2fx\n", codec->second / floor->second);
    }
    benchmark::Shutdown();
    return 0;
}
