// One rendered frame of the engine stand-in with 2,000 live components (trivial Update and
// LateUpdate) and 400 world position and rotation writes, each followed by a world read three
// levels down, against a floor measured in the same run that does the same work on plain
// objects: the same 4,000 virtual calls, and 400 chains of four plain transforms whose tops get
// the same writes and whose bottoms' world positions are composed from the four local matrices.
// Counters, in CPU time of the thread: frame_us, share of a 16.7 ms frame, floor_us and
// engine_over_plain (frame / floor): what the walk, the checks around each callback and the
// transform hierarchy cost over doing the same calls and the same matrix work by hand.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/IHostBehaviour.h"
#include "platform/engine/MathMat4.h"
#include "platform/engine/MathQuat.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "support/BenchSupport.h"

namespace {

using namespace platform::engine;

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

// The floor: the same virtual calls and transform work on plain objects.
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

struct PlainTransform {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1.0f, 1.0f, 1.0f};
};

// A chain of four: the top is a root, each level below sits at the engine chain's local offset.
struct PlainChain {
    PlainTransform levels[4];
};

// The Mover's frame on the plain chains: the same writes to each top, then the bottom's world
// position composed top-down as a dirty hierarchy must.
float MovePlain(std::vector<PlainChain>& chains, int step) {
    float sink = 0.0f;
    for (std::size_t i = 0; i < chains.size(); ++i) {
        PlainTransform& top = chains[i].levels[0];
        top.position = {static_cast<float>(step % 7), 0.0f, static_cast<float>(i)};
        top.rotation =
            Quat::Euler(0.0f, static_cast<float>((step + static_cast<int>(i)) % 360), 0.0f);
        Mat4 world = Mat4::TRS(top.position, top.rotation, top.scale);
        for (int level = 1; level < 4; ++level) {
            const PlainTransform& t = chains[i].levels[level];
            world = world * Mat4::TRS(t.position, t.rotation, t.scale);
        }
        sink += world.GetPosition().x;
    }
    return sink;
}

void BM_EngineFrameOverPlainObjects(benchmark::State& state) {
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
    std::vector<PlainChain> chains(kChains);
    for (PlainChain& chain : chains) {
        for (int level = 1; level < 4; ++level) {
            chain.levels[level].position = {1.0f, 0.5f, 0.0f};
        }
    }
    int plainStep = 0;
    float plainSink = 0.0f;
    player.RunFrames(2, 1.0f / 60.0f);  // everything has started

    double frameUs = 0.0;
    double floorUs = 0.0;
    for (auto _ : state) {
        const double t0 = zvbench::CpuSeconds();
        player.RunFrames(1, 1.0f / 60.0f);
        const double t1 = zvbench::CpuSeconds();
        plainSink += MovePlain(chains, ++plainStep);
        for (auto& p : plain) {
            p->Update();
        }
        for (auto& p : plain) {
            p->LateUpdate();
        }
        benchmark::ClobberMemory();
        const double t2 = zvbench::CpuSeconds();
        frameUs += (t1 - t0) * 1e6;
        floorUs += (t2 - t1) * 1e6;
    }
    benchmark::DoNotOptimize(mover->sink);
    benchmark::DoNotOptimize(plainSink);
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["frame_us"] = frameUs / n;
        state.counters["share_of_16.7ms"] = frameUs / n / kFrameBudgetUs;
        state.counters["floor_us"] = floorUs / n;
        state.counters["engine_over_plain"] = floorUs > 0 ? frameUs / floorUs : 0.0;
    }
}
BENCHMARK(BM_EngineFrameOverPlainObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
