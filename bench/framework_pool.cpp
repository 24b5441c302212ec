// Getting and releasing 1,000 pooled displays over 20 keys, as a battle frame does, against a
// floor measured in the same run: pushing and popping the same references on a std::vector.
// Counters: pool_us and floor_us (microseconds per frame of 1,000 gets and releases) and ratio
// (pool / floor): the key lookup and the idle and active lists must stay a small multiple of
// the bare vector.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "framework/UnityObjectPool.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"

namespace {

using namespace platform::engine;
using SteadyClock = std::chrono::steady_clock;

constexpr int kDisplays = 1000;
constexpr int kKeys = 20;

class BenchDisplay : public BehaviourOf<BenchDisplay> {};

void BM_PoolGetRelease(benchmark::State& state) {
    EngineLog::Instance().SetEcho(false);
    Clock::Instance().UseManual(1000);
    Player player(Player::Mode::Manual);
    player.RunFrames(1, 1.0f / 60.0f);

    std::vector<Ref<BenchDisplay>> made;
    Node* holder = Node::Create("holder").Get();
    for (int i = 0; i < kDisplays; ++i) {
        Ref<Node> node = Node::Create("display");
        node->SetParent(holder, false);
        made.emplace_back(node->AddComponent<BenchDisplay>());
    }
    std::size_t nextMade = 0;
    game::UnityObjectPool<BenchDisplay> pool(
        [&](const std::string&) { return made[nextMade++ % made.size()]; },
        [](const std::string&, const Ref<BenchDisplay>&) {}, kDisplays / kKeys);
    std::vector<std::string> keys;
    for (int k = 0; k < kKeys; ++k) {
        keys.push_back("u_unit" + std::to_string(k));
    }

    std::vector<Ref<BenchDisplay>> taken(kDisplays);
    std::vector<Ref<BenchDisplay>> floor;
    floor.reserve(kDisplays);
    double poolUs = 0.0;
    double floorUs = 0.0;
    for (auto _ : state) {
        auto t0 = SteadyClock::now();
        for (int i = 0; i < kDisplays; ++i) {
            taken[i] = pool.Get(keys[i % kKeys]);
        }
        for (int i = 0; i < kDisplays; ++i) {
            pool.Release(keys[i % kKeys], taken[i]);
        }
        auto t1 = SteadyClock::now();
        for (int i = 0; i < kDisplays; ++i) {
            floor.push_back(taken[i]);
        }
        for (int i = 0; i < kDisplays; ++i) {
            taken[i] = floor.back();
            floor.pop_back();
        }
        benchmark::DoNotOptimize(taken.data());
        auto t2 = SteadyClock::now();
        poolUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        floorUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["pool_us"] = poolUs / n;
    state.counters["floor_us"] = floorUs / n;
    state.counters["ratio"] = floorUs > 0.0 ? poolUs / floorUs : 0.0;
}
BENCHMARK(BM_PoolGetRelease)->Unit(benchmark::kMicrosecond);

}  // namespace
