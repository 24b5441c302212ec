// One rendered frame of 500 models, each with an animator on a looping state, a clip animation
// playing a looping clip and a renderer with four material copies that take six parameter
// writes each in LateUpdate, against a floor measured in the same run: a plain loop making the
// same virtual calls and the same float and colour writes into plain arrays. Counters:
// frame_us (the frame, whose animation and late steps are the work), share of a 16.7 ms frame,
// floor_us and ratio (frame / floor).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Material.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "platform/engine/SkinnedMeshRenderer.h"

namespace {

using namespace platform::engine;
using SteadyClock = std::chrono::steady_clock;

constexpr int kModels = 500;
constexpr int kMaterials = 4;
constexpr double kFrameBudgetUs = 16700.0;

// What an effect's caster step does to a model's materials every frame.
class MaterialWriter : public BehaviourOf<MaterialWriter> {
public:
    std::vector<Ref<Material>> materials;
    float phase = 0.0f;

protected:
    void LateUpdate() override {
        phase += 0.01f;
        for (const Ref<Material>& ref : materials) {
            Material* m = ref.Get();
            m->SetFloat("_Alpha", phase);
            m->SetColor("_RimColor", {phase, 0.5f, 0.25f, 1.0f});
            m->SetVector("_RimParam", {phase, 2.0f, 3.0f, 1.0f});
            m->SetColor("_OutLineColorOffset", {0.0f, 0.0f, phase, 1.0f});
            m->SetFloat("_OutLineWithOffset", phase);
            m->SetFloat("_ShadowHeightOffset", phase);
        }
    }
};

// The floor: the same virtual calls and writes on plain objects.
struct PlainColor {
    float r, g, b, a;
};
struct PlainMaterial {
    std::array<float, 3> floats{};
    std::array<PlainColor, 3> colors{};
};
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Advance(float dt) = 0;
    virtual void LateUpdate() = 0;
};
struct PlainModel : PlainBase {
    float time = 0.0f;
    float phase = 0.0f;
    std::array<PlainMaterial, kMaterials> materials{};
    void Advance(float dt) override { time += dt; }
    void LateUpdate() override {
        phase += 0.01f;
        for (PlainMaterial& m : materials) {
            m.floats[0] = phase;
            m.colors[0] = {phase, 0.5f, 0.25f, 1.0f};
            m.colors[1] = {phase, 2.0f, 3.0f, 1.0f};
            m.colors[2] = {0.0f, 0.0f, phase, 1.0f};
            m.floats[1] = phase;
            m.floats[2] = phase;
        }
    }
};

void BM_EngineAnimation(benchmark::State& state) {
    EngineLog::Instance().SetEcho(false);
    Clock::Instance().UseManual(1000);
    Player player(Player::Mode::Manual);
    auto controller = std::make_unique<AnimatorController>("knight");
    controller->AddClip({"idle", 1.0f, true});
    controller->AddState("idle", "idle");
    Ref<AnimatorController> shared(
        static_cast<AnimatorController*>(player.GetObjects().Add(std::move(controller))));
    Ref<AnimationClip> clip(static_cast<AnimationClip*>(
        player.GetObjects().Add(std::make_unique<AnimationClip>("spin", 0.5f, true))));
    std::vector<Ref<Material>> sharedMaterials;
    for (int i = 0; i < kMaterials; ++i) {
        sharedMaterials.emplace_back(
            static_cast<Material*>(player.GetObjects().Add(std::make_unique<Material>("part"))));
    }
    for (int i = 0; i < kModels; ++i) {
        Ref<Node> model = Node::Create("model");
        auto* animator = model->AddComponent<Animator>();
        animator->SetController(shared);
        animator->Play(Animator::StringToHash("idle"));
        auto* clips = model->AddComponent<ClipAnimation>();
        clips->AddClip(clip, "spin");
        clips->Play("spin");
        auto* renderer = model->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMaterials(sharedMaterials);
        auto* writer = model->AddComponent<MaterialWriter>();
        writer->materials = renderer->GetMaterials();
    }
    std::vector<std::unique_ptr<PlainBase>> plain;
    for (int i = 0; i < kModels; ++i) {
        plain.push_back(std::make_unique<PlainModel>());
    }
    player.RunFrames(2, 1.0f / 60.0f);  // everything has started

    double frameUs = 0.0;
    double floorUs = 0.0;
    for (auto _ : state) {
        auto t0 = SteadyClock::now();
        player.RunFrames(1, 1.0f / 60.0f);
        auto t1 = SteadyClock::now();
        for (auto& p : plain) {
            p->Advance(1.0f / 60.0f);  // the animator
            p->Advance(1.0f / 60.0f);  // the clip animation
        }
        for (auto& p : plain) {
            p->LateUpdate();
        }
        benchmark::ClobberMemory();
        auto t2 = SteadyClock::now();
        frameUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        floorUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["frame_us"] = frameUs / n;
        state.counters["share_of_16.7ms"] = frameUs / n / kFrameBudgetUs;
        state.counters["floor_us"] = floorUs / n;
        state.counters["ratio"] = floorUs > 0 ? frameUs / floorUs : 0.0;
    }
}
BENCHMARK(BM_EngineAnimation)->Unit(benchmark::kMicrosecond);

}  // namespace
