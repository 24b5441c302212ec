// One rendered frame of the engine stand-in with 2,000 live components (trivial Update and
// LateUpdate) and 400 world position and rotation writes, each followed by a world read three
// levels down, against a floor measured in the same run: a plain loop over the same 4,000
// virtual calls. Counters: frame_us, share of a 16.7 ms frame, floor_us and ratio (frame /
// floor): the walk, the checks around each callback and the cached world matrices must stay a
// small multiple of the calls they make.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/IHostBehaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"

namespace {

using namespace platform::engine;
using SteadyClock = std::chrono::steady_clock;

constexpr int kComponents = 2000;
constexpr int kChains = 400;
constexpr double kFrameBudgetUs = 16700.0;

class Ticker : public BehaviourOf<Ticker> {
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
    void LateUpdate() override { ++ticks; }
};

// Writes the top of every chain and reads its bottom, once per frame.
class Mover : public IHostBehaviour {
public:
    std::vector<Ref<Node>> tops;
    std::vector<Ref<Node>> bottoms;
    float sink = 0.0f;

    void Update(float) override {
        ++m_Step;
        for (std::size_t i = 0; i < tops.size(); ++i) {
            Node* top = tops[i].Get();
            top->SetPosition({static_cast<float>(m_Step % 7), 0.0f, static_cast<float>(i)});
            top->SetRotation(Quat::Euler(0.0f, static_cast<float>((m_Step + i) % 360), 0.0f));
            sink += bottoms[i]->GetPosition().x;
        }
    }

private:
    int m_Step = 0;
};

// The floor: the same number of virtual calls on plain objects.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
    virtual void LateUpdate() = 0;
};
struct PlainTicker : PlainBase {
    int ticks = 0;
    void Update() override { ++ticks; }
    void LateUpdate() override { ++ticks; }
};

void BM_EngineFrame(benchmark::State& state) {
    EngineLog::Instance().SetEcho(false);
    Clock::Instance().UseManual(1000);
    Player player(Player::Mode::Manual);
    auto* mover = static_cast<Mover*>(player.AddBehaviour(std::make_unique<Mover>()));
    // 400 chains of four nodes; the 2,000 components spread over them.
    std::vector<Node*> nodes;
    for (int c = 0; c < kChains; ++c) {
        Node* parent = Node::Create("top").Get();
        mover->tops.emplace_back(parent);
        nodes.push_back(parent);
        for (int level = 1; level < 4; ++level) {
            Node* child = Node::Create("level").Get();
            child->SetParent(parent, false);
            child->SetLocalPosition({1.0f, 0.5f, 0.0f});
            nodes.push_back(child);
            parent = child;
        }
        mover->bottoms.emplace_back(parent);
    }
    for (int i = 0; i < kComponents; ++i) {
        nodes[static_cast<std::size_t>(i) % nodes.size()]->AddComponent<Ticker>();
    }
    std::vector<std::unique_ptr<PlainBase>> plain;
    for (int i = 0; i < kComponents; ++i) {
        plain.push_back(std::make_unique<PlainTicker>());
    }
    player.RunFrames(2, 1.0f / 60.0f);  // everything has started

    double frameUs = 0.0;
    double floorUs = 0.0;
    for (auto _ : state) {
        auto t0 = SteadyClock::now();
        player.RunFrames(1, 1.0f / 60.0f);
        auto t1 = SteadyClock::now();
        for (auto& p : plain) {
            p->Update();
        }
        for (auto& p : plain) {
            p->LateUpdate();
        }
        benchmark::ClobberMemory();
        auto t2 = SteadyClock::now();
        frameUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        floorUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(mover->sink);
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["frame_us"] = frameUs / n;
        state.counters["share_of_16.7ms"] = frameUs / n / kFrameBudgetUs;
        state.counters["floor_us"] = floorUs / n;
        state.counters["ratio"] = floorUs > 0 ? frameUs / floorUs : 0.0;
    }
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
