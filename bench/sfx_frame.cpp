// One rendered frame with 500 running effects of five tags each (an object following a socket,
// a caster ramping the owner's alpha, a camera clip, a sound, a line to a target), spread over
// 50 owner models, against the same frame of the same scene with the effects idle in their
// pools (the floor). The program prints both frame times, the ratio and the cost per effect:
// the effect clock and the tag walk must stay a small part of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/ECamera.h"
#include "framework/ECharacter.h"
#include "framework/ELoader.h"
#include "framework/ESfx.h"
#include "framework/ESound.h"
#include "framework/FrameworkTypes.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "support/TimeReporter.h"

namespace {

using namespace platform::engine;
using game::ECharacter;
using game::ESfx;

constexpr int kEffects = 500;
constexpr int kOwners = 50;
constexpr float kFrame = 1.0f / 60.0f;

// The files the scene needs, in a package folder of the program's own.
const char* const kFiles[][2] = {
    {"catalog.json", R"({"knight": "knight.prefab.json", "fx_ball": "ball.prefab.json",
        "fx_beam": "beam.prefab.json", "cam_clip": "cam.clip.json", "hit_wav": "hit.wav",
        "sfx_bench": "bench.sfx.json"})"},
    {"knight.prefab.json", R"({"format": "prefab/1", "root": {"name": "knight",
        "components": [{"type": "ELocator", "socketList": ["head"]}, {"type": "EAnimation"},
                       {"type": "ClipAnimation", "clips": []}],
        "children": [{"name": "head", "position": [0, 2, 0]},
                     {"name": "body", "components": [{"type": "MeshRenderer",
                                                      "materials": [{"name": "skin"}]}]}]}})"},
    {"ball.prefab.json", R"({"format": "prefab/1", "root": {"name": "ball",
        "components": [{"type": "ParticleSystem"}, {"type": "TrailRenderer"}]}})"},
    {"beam.prefab.json", R"({"format": "prefab/1", "root": {"name": "beam",
        "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 0]]}],
        "children": [{"name": "spark", "components": [{"type": "ParticleSystem"}]}]}})"},
    {"cam.clip.json", R"({"format": "clip/1", "length": 0.5})"},
    {"hit.wav", R"({"length": 1})"},
    {"bench.sfx.json", R"({"format": "sfx/1",
        "sfxPrefab": [{"prefab": "fx_ball", "locator": "head"}],
        "sfxOwner": [{"enableAlpha": true, "alphaCure": [[0, 0], [1, 1]]}],
        "sfxShark": [{"animationClip": "cam_clip"}],
        "sfxSound": [{"audioClip": "hit_wav"}],
        "sfxLines": [{"prefab": "fx_beam", "locator": "head", "targetLocator": "head"}]})"},
};

// The scene: a player, the sound component, a camera with its clip player, the owners and
// their targets, and the effects, running or idle.
class Rig {
public:
    Rig() {
        EngineLog::Instance().SetEcho(false);
        m_Folder =
            std::filesystem::temp_directory_path() / ("zv_bench_sfx_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        for (const auto& file : kFiles) {
            std::ofstream(m_Folder / file[0], std::ios::binary) << file[1];
        }
        Application::Instance().SetDataPath(m_Folder.string());
        platform::assets::AssetSystem::Instance().ReloadCatalog();
        game::RegisterFrameworkTypes();
        Clock::Instance().UseManual(1000);
        m_Player = std::make_unique<Player>(Player::Mode::Manual);
        m_Player->RunFrames(1, kFrame);

        Ref<Node> sound = Node::Create("ESound");
        auto* component = sound->AddComponent<game::ESound>();
        for (int i = 0; i < 8; ++i) {
            Ref<Node> channel = Node::Create("Channel" + std::to_string(i));
            channel->SetParent(sound.Get(), false);
            component->audioSources.emplace_back(channel->AddComponent<AudioSource>());
        }
        Ref<Node> camera = Node::Create("camera");
        game::ECamera::cameraAnimation = Ref<ClipAnimation>(camera->AddComponent<ClipAnimation>());

        ESfx::sfxPool.Init(kEffects);
        ECharacter::actorPool.Init(2 * kOwners);
        for (int i = 0; i < kOwners; ++i) {
            m_Owners.push_back(ECharacter::Create("knight"));
            m_Targets.push_back(ECharacter::Create("knight"));
        }
        m_Player->RunFrames(3, kFrame);
        for (int i = 0; i < kOwners; ++i) {
            m_Owners[i]->SetPosition(static_cast<float>(i), 0.0f, 0.0f);
            m_Targets[i]->SetPosition(static_cast<float>(i), 0.0f, 6.0f);
        }
    }
    ~Rig() {
        m_Player.reset();
        game::ELoader::Clear();
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }

    // Starts the 500 effects and runs them past their load; their tags bind.
    void Run() {
        if (!m_Effects.empty()) {
            return;
        }
        for (int i = 0; i < kEffects; ++i) {
            platform::engine::Ref<ESfx> effect = ESfx::Create("sfx_bench", m_Owners[i % kOwners]);
            effect->target = m_Targets[i % kOwners];
            m_Effects.push_back(effect);
        }
        m_Player->RunFrames(3, kFrame);
    }
    // Gives every effect back to its pool, where it idles disabled.
    void Idle() {
        for (const auto& effect : m_Effects) {
            if (effect) {
                effect->Dispose(0.0f);
            }
        }
        m_Effects.clear();
        m_Player->RunFrames(1, kFrame);
    }
    void Frame() { m_Player->RunFrames(1, kFrame); }
    std::size_t Running() const { return m_Effects.size(); }

private:
    std::filesystem::path m_Folder;
    std::unique_ptr<Player> m_Player;
    std::vector<platform::engine::Ref<ECharacter>> m_Owners;
    std::vector<platform::engine::Ref<ECharacter>> m_Targets;
    std::vector<platform::engine::Ref<ESfx>> m_Effects;
};

std::unique_ptr<Rig> g_Rig;

Rig& TheRig() {
    if (!g_Rig) {
        g_Rig = std::make_unique<Rig>();
    }
    return *g_Rig;
}

void BM_SfxFrame(benchmark::State& state) {
    Rig& rig = TheRig();
    rig.Run();
    for (auto _ : state) {
        rig.Frame();
    }
    state.counters["effects"] = static_cast<double>(rig.Running());
}
BENCHMARK(BM_SfxFrame)->Unit(benchmark::kMicrosecond);

void BM_SfxFrameFloor(benchmark::State& state) {
    Rig& rig = TheRig();
    rig.Idle();
    for (auto _ : state) {
        rig.Frame();
    }
}
BENCHMARK(BM_SfxFrameFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    zvbench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double* running = reporter.Seconds("BM_SfxFrame");
    const double* floor = reporter.Seconds("BM_SfxFrameFloor");
    if (running != nullptr && floor != nullptr && *floor > 0.0) {
        std::printf("frame with %d effects: %.1f us\n", kEffects, *running * 1e6);
        std::printf("frame with none (floor): %.1f us\n", *floor * 1e6);
        std::printf("effects frame / floor: %.2fx\n", *running / *floor);
        std::printf("cost per running effect: %.2f us\n", (*running - *floor) / kEffects * 1e6);
        std::fflush(stdout);
    }
    g_Rig.reset();
    benchmark::Shutdown();
    return 0;
}
