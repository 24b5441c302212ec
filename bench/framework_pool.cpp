// Getting and releasing 1,000 pooled displays over 20 keys, as a battle frame does, against a
// floor measured in the same run that does the same bookkeeping by hand: per key (looked up in a
// std::unordered_map by its string) a list of idle displays handed out oldest first and a list
// of those in use, plain pointers in std::vectors. Counters: pool_us and floor_us (CPU microseconds
// per frame of 1,000 gets and releases) and pool_over_plain_map (pool / floor): what the pool's
// references, its create and destroy hooks and its frame stamps cost over the same lookups and
// list moves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/UnityObjectPool.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "support/BenchSupport.h"

namespace {

using namespace platform::engine;

constexpr int kDisplays = 1000;
constexpr int kKeys = 20;

class BenchDisplay : public BehaviourOf<BenchDisplay> {};

// The floor's record of one key.
struct PlainRecord {
    std::vector<BenchDisplay*> idle;
    std::vector<BenchDisplay*> active;
};

class PlainPool {
public:
    PlainPool(std::vector<Ref<BenchDisplay>>& made, std::size_t maxIdle)
        : m_Made(made), m_MaxIdle(maxIdle) {}

    BenchDisplay* Get(const std::string& key) {
        PlainRecord& record = m_Records[key];
        BenchDisplay* display = nullptr;
        if (!record.idle.empty()) {
            display = record.idle.front();
            record.idle.erase(record.idle.begin());
        } else {
            display = m_Made[m_Next++ % m_Made.size()].Get();
        }
        record.active.push_back(display);
        return display;
    }

    void Release(const std::string& key, BenchDisplay* display) {
        auto found = m_Records.find(key);
        if (found == m_Records.end()) {
            return;
        }
        PlainRecord& record = found->second;
        auto at = std::find(record.active.begin(), record.active.end(), display);
        if (at != record.active.end()) {
            record.active.erase(at);
        }
        if (record.idle.size() < m_MaxIdle) {
            record.idle.push_back(display);
        }
    }

private:
    std::vector<Ref<BenchDisplay>>& m_Made;
    std::size_t m_MaxIdle;
    std::size_t m_Next = 0;
    std::unordered_map<std::string, PlainRecord> m_Records;
};

void BM_PoolGetReleaseOverPlainMap(benchmark::State& state) {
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
    PlainPool plainPool(made, kDisplays / kKeys);
    std::vector<BenchDisplay*> plainTaken(kDisplays);
    double poolUs = 0.0;
    double floorUs = 0.0;
    for (auto _ : state) {
        const double t0 = zvbench::CpuSeconds();
        for (int i = 0; i < kDisplays; ++i) {
            taken[i] = pool.Get(keys[i % kKeys]);
        }
        for (int i = 0; i < kDisplays; ++i) {
            pool.Release(keys[i % kKeys], taken[i]);
        }
        const double t1 = zvbench::CpuSeconds();
        for (int i = 0; i < kDisplays; ++i) {
            plainTaken[i] = plainPool.Get(keys[i % kKeys]);
        }
        for (int i = 0; i < kDisplays; ++i) {
            plainPool.Release(keys[i % kKeys], plainTaken[i]);
        }
        benchmark::DoNotOptimize(plainTaken.data());
        const double t2 = zvbench::CpuSeconds();
        poolUs += (t1 - t0) * 1e6;
        floorUs += (t2 - t1) * 1e6;
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["pool_us"] = poolUs / n;
    state.counters["floor_us"] = floorUs / n;
    state.counters["pool_over_plain_map"] = floorUs > 0.0 ? poolUs / floorUs : 0.0;
}
BENCHMARK(BM_PoolGetReleaseOverPlainMap)->Unit(benchmark::kMicrosecond);

}  // namespace
