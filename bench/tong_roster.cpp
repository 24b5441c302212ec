// A 40-member guild roster sync, then 30 member updates per frame for 1,000 frames with the
// store timer run after each frame, once the member pool is warm, against a floor measured in the
// same run: decoding the same bytes into one record on the stack. Counters: update_ns and
// floor_ns (nanoseconds per member message), ratio (update / floor), allocs_per_update and
// floor_allocs_per_update (heap allocations per member message).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/EventManager.h"
#include "core/ZvPoolManager.h"
#include "data/TongData.h"
#include "net/NetUtil.h"
#include "support/CountingAllocator.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kRoster = 40;
constexpr int kUpdatesPerFrame = 30;
constexpr int kFrames = 1000;

// Member message bodies of 14 bytes for ids first to first + count - 1.
std::vector<uint8_t> Members(uint32_t first, int count, uint32_t cup) {
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i) {
        const uint32_t id = first + static_cast<uint32_t>(i);
        const uint32_t c = cup + static_cast<uint32_t>(i);
        const uint8_t body[14] = {
            static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), 0, 0, 1, 10, 0,
            static_cast<uint8_t>(c),  static_cast<uint8_t>(c >> 8),  0, 0, 5, 0,  2};
        out.insert(out.end(), body, body + 14);
    }
    return out;
}

void Updates(game::TongData& tong, game::NetUtil& net, const std::vector<uint8_t>& frame) {
    for (int f = 0; f < kFrames; ++f) {
        net.SetReadData(frame);
        for (int i = 0; i < kUpdatesPerFrame; ++i) {
            tong.UpdateMemberInfo(net);
        }
        tong.FrameLoop(0.11f);
    }
}

void Floor(game::NetUtil& net, const std::vector<uint8_t>& frame, uint64_t& sum) {
    for (int f = 0; f < kFrames; ++f) {
        net.SetReadData(frame);
        for (int i = 0; i < kUpdatesPerFrame; ++i) {
            game::TongData::TongMemberInfo m;
            uint8_t group = 0;
            uint16_t donate = 0;
            uint16_t tbCup = 0;
            net.m_ReadBr.ReadUInt32(m.id);
            net.m_ReadBr.ReadUInt8(group);
            net.m_ReadBr.ReadUInt16(donate);
            net.m_ReadBr.ReadUInt32(m.cup);
            net.m_ReadBr.ReadUInt16(tbCup);
            net.m_ReadBr.ReadUInt8(m.tbMaxSuccessiveWinCount);
            m.groupID = group;
            m.donate = donate;
            m.tbCup = tbCup;
            sum += m.id + m.cup + static_cast<uint64_t>(m.groupID);
        }
    }
}

void BM_TongRosterUpdates(benchmark::State& state) {
    game::EventManager::Inst();
    game::ZvPoolManager::Inst().Init();
    game::NetUtil net;
    game::TongData tong;
    const std::vector<uint8_t> sync = Members(1, kRoster, 100);
    const std::vector<uint8_t> frame = Members(5, kUpdatesPerFrame, 300);
    net.SetReadData(sync);
    for (int i = 0; i < kRoster; ++i) {
        tong.UpdateMemberInfo(net);
    }
    uint64_t sum = 0;
    // Warm: the roster holds its members and the event has fired once.
    Updates(tong, net, frame);
    Floor(net, frame, sum);

    double updateNs = 0.0;
    double floorNs = 0.0;
    uint64_t updateAllocs = 0;
    uint64_t floorAllocs = 0;
    for (auto _ : state) {
        const uint64_t a0 = zvbench::AllocationCount();
        const auto t0 = SteadyClock::now();
        Updates(tong, net, frame);
        const auto t1 = SteadyClock::now();
        const uint64_t a1 = zvbench::AllocationCount();
        Floor(net, frame, sum);
        const auto t2 = SteadyClock::now();
        const uint64_t a2 = zvbench::AllocationCount();
        updateNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        floorNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        updateAllocs += a1 - a0;
        floorAllocs += a2 - a1;
        benchmark::DoNotOptimize(tong.m_Rosters.size());
        benchmark::DoNotOptimize(sum);
    }
    const double n = static_cast<double>(state.iterations()) * kFrames * kUpdatesPerFrame;
    if (n > 0) {
        state.counters["update_ns"] = updateNs / n;
        state.counters["floor_ns"] = floorNs / n;
        state.counters["ratio"] = floorNs > 0 ? updateNs / floorNs : 0.0;
        state.counters["allocs_per_update"] = static_cast<double>(updateAllocs) / n;
        state.counters["floor_allocs_per_update"] = static_cast<double>(floorAllocs) / n;
    }
    tong.ClearData();
    game::ZvPoolManager::Inst().UnInit();
}

BENCHMARK(BM_TongRosterUpdates)->Unit(benchmark::kMillisecond);

}  // namespace
