// 10,000 channel lines received by the chat store, with the list trimmed (ResizeMsgList) after
// every 1,000, once the line pool is warm, against a floor measured in the same run: appending
// the same texts to a plain vector of strings trimmed the same way. Counters: line_ns and
// floor_ns (nanoseconds per line), ratio (line / floor), allocs_per_line and
// floor_allocs_per_line (heap allocations per line).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "data/ChatData.h"
#include "support/CountingAllocator.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kLines = 10000;
constexpr int kTrimEvery = 1000;

const std::string kText = "a chat line long enough to leave the small-string buffer behind";

void ReceiveLines(game::ChatData& chat) {
    for (int i = 1; i <= kLines; ++i) {
        chat.AddWorldMsg(static_cast<uint32_t>(i), 1, i, 0, kText);
        if (i % kTrimEvery == 0) {
            chat.ResizeMsgList();
        }
    }
}

void AppendLines(std::vector<std::string>& lines) {
    for (int i = 1; i <= kLines; ++i) {
        lines.push_back(kText);
        if (i % kTrimEvery == 0 && lines.size() > game::ChatData::kMaxChannelMsgs) {
            lines.erase(lines.begin(), lines.end() - game::ChatData::kMaxChannelMsgs);
        }
    }
}

void BM_ChatChannelLines(benchmark::State& state) {
    game::EventManager::Inst();
    game::ZvPoolManager::Inst().Init();
    game::ChatData chat;
    std::vector<std::string> lines;
    // Warm: the pool holds its idle lines and the containers have grown once.
    ReceiveLines(chat);
    AppendLines(lines);

    double lineNs = 0.0;
    double floorNs = 0.0;
    uint64_t lineAllocs = 0;
    uint64_t floorAllocs = 0;
    for (auto _ : state) {
        const uint64_t a0 = zvbench::AllocationCount();
        const auto t0 = SteadyClock::now();
        ReceiveLines(chat);
        const auto t1 = SteadyClock::now();
        const uint64_t a1 = zvbench::AllocationCount();
        AppendLines(lines);
        const auto t2 = SteadyClock::now();
        const uint64_t a2 = zvbench::AllocationCount();
        lineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        floorNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        lineAllocs += a1 - a0;
        floorAllocs += a2 - a1;
        benchmark::DoNotOptimize(chat.m_AllChatDatas.size());
        benchmark::DoNotOptimize(lines.data());
    }
    const double n = static_cast<double>(state.iterations()) * kLines;
    if (n > 0) {
        state.counters["line_ns"] = lineNs / n;
        state.counters["floor_ns"] = floorNs / n;
        state.counters["ratio"] = floorNs > 0 ? lineNs / floorNs : 0.0;
        state.counters["allocs_per_line"] = static_cast<double>(lineAllocs) / n;
        state.counters["floor_allocs_per_line"] = static_cast<double>(floorAllocs) / n;
    }
    chat.ClearData();
    game::ZvPoolManager::Inst().UnInit();
}

BENCHMARK(BM_ChatChannelLines)->Unit(benchmark::kMillisecond);

}  // namespace
