// 200 card units on screen in the client player's region of the arena: each a pooled model of
// the bundled package (the unit template: an EAnimation, a controller, an ELocator, a mesh and a
// skinned renderer) walking to random destinations, with one looping buff effect and one hit
// effect per second. Each simulated second runs 16 logic frames (World::Activate) and 60 rendered
// frames (the engine's frame, then World::FrameLoop). The floor is the same scene without units,
// measured in the same run. The program prints the CPU time of a simulated second with units as a
// share of one core, its ratio against the floor, and the resident memory after the warm-up.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvPoolManager.h"
#include "framework/DisplayStocks.h"
#include "framework/ECharacter.h"
#include "framework/ELoader.h"
#include "framework/EScene.h"
#include "framework/ESfx.h"
#include "framework/FrameworkTypes.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Player.h"
#include "platform/engine/Task.h"
#include "support/BenchSupport.h"
#include "tools/logicmap/LogicMapWriter.h"
#include "world/EffectManager.h"
#include "world/World.h"

namespace {

constexpr int kUnits = 200;
constexpr int kLogicFrames = 16;
constexpr int kRenderedFrames = 60;
constexpr float kFrame = 1.0f / kRenderedFrames;
constexpr int32_t kVelocity = 16;
constexpr int kWarmUpSeconds = 3;
// A card unit of the bundled tables, its buff and the hit effect its attacks show.
constexpr int32_t kTemplate = 1001;
constexpr uint8_t kBuff = 1;
constexpr const char* kHitEffect = "effect/hit_slash";
constexpr const char* kArena = "Scene_Arena_1";

using zvbench::CpuSeconds;
using zvbench::Destinations;

// Resident set size in kB, from /proc/self/status; 0 when it cannot be read.
long ResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            in >> kb;
            return kb;
        }
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

std::vector<uint8_t> Table(const std::string& file) {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/data/tables/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The engine on the bundled package with the arena loaded (which primes the display stocks), a
// world with one region of plain ground, the client player in it and the units.
class Battle {
public:
    explicit Battle(int units) {
        using namespace platform::engine;
        EngineLog::Instance().SetEcho(false);
        Clock::Instance().UseManual(1000);
        Application::Instance().SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
        platform::assets::AssetSystem::Instance().ReloadCatalog();
        game::RegisterFrameworkTypes();
        m_Host = std::make_unique<Player>(Player::Mode::Manual);
        m_Host->RunFrames(1, kFrame);
        Task<bool> load = game::EScene::Load(kArena);
        for (int i = 0; i < 60 && !load.IsDone(); ++i) {
            m_Host->RunFrames(1, kFrame);
        }
        if (!load.IsDone() || load.IsFaulted() || !load.Result()) {
            return;
        }

        game::ZvPoolManager::Inst().Init();
        m_World = std::make_unique<game::World>();
        m_World->m_ConfigMgr = std::make_unique<game::ConfigManager>();
        m_World->m_ConfigMgr->m_Configs = std::make_unique<game::ConfigExport>();
        game::ConfigExport& c = *m_World->m_ConfigMgr->m_Configs;
        const bool tables =
            c.LoadMapList("MapList.bytes", Table("MapList.bytes")) &&
            c.LoadNpcTemplate("NpcTemplate.bytes", Table("NpcTemplate.bytes")) &&
            c.LoadNpcRepresent("NpcRepresent.bytes", Table("NpcRepresent.bytes")) &&
            c.LoadCharacterAction("CharacterAction.bytes", Table("CharacterAction.bytes")) &&
            c.LoadUIResSetting("UIResSetting.bytes", Table("UIResSetting.bytes")) &&
            c.LoadBuffRepresent("BuffRepresent.bytes", Table("BuffRepresent.bytes"));
        if (!tables) {
            return;
        }
        m_World->m_EffectMgr = std::make_unique<game::EffectManager>();
        m_World->m_EffectMgr->Init();
        logicmap::LogicMapWriter writer(1, 1);
        writer.Fill(logicmap::LogicMapWriter::MakeWord(0, false, 2048));
        game::Scene* scene = m_World->CreateSceneRaw(101, writer.Write());
        if (scene == nullptr) {
            return;
        }
        game::Player* client = m_World->NewPlayer(1);
        m_World->m_ClientPlayerID = 1;
        m_World->AddPlayer(client, scene, 1024, 1024, 2048);
        for (int i = 0; i < units; ++i) {
            game::Npc* npc = m_World->NewNpc(0x40000001u + static_cast<uint32_t>(i));
            if (!m_World->m_ConfigMgr->LoadFromTemplate(kTemplate, npc, 1) ||
                !m_World->AddNpc(npc, scene, m_Dest.Next(), m_Dest.Next(), 2048)) {
                return;
            }
            npc->UpdatePosition(true);
            npc->UpdateModel();
            npc->m_BuffRepresentIDs = {kBuff};
            npc->RefreshRepresentEffect(false);
            m_Units.push_back(npc);
        }
        for (int s = 0; s < kWarmUpSeconds; ++s) {
            Second();
        }
        for (const game::Npc* npc : m_Units) {
            if (npc->m_RLObj->RLCharacter() == nullptr || !npc->m_RLObj->RLCharacter()->canUpdate) {
                return;
            }
        }
        m_Ready = true;
    }
    ~Battle() {
        if (m_World) {
            m_World->UnInit();
            m_World.reset();
        }
        game::ZvPoolManager::Inst().UnInit();
        game::ECharacter::DestoryAll();
        game::ESfx::DestoryAll();
        game::ELoader::Clear();
        game::EScene::Reset();
        game::DisplayStocks::Reset();
        m_Host.reset();
        platform::assets::AssetSystem::Instance().Reset();
    }
    bool Ready() const { return m_Ready; }
    // Battle effects live now: the buffs and the hits still playing.
    std::size_t LiveEffects() const { return m_World->m_EffectMgr->m_AllEffects.size(); }

    // One simulated second: the logic frames spread over the rendered ones as the fixed step
    // catches up; a unit that has arrived gets its next destination, and each unit shows one hit
    // in its own rendered frame of the second.
    void Second() {
        int logic = 0;
        for (int r = 0; r < kRenderedFrames; ++r) {
            while (logic < (r + 1) * kLogicFrames / kRenderedFrames) {
                zvbench::WalkArrivedOn(m_Units, m_Dest, kVelocity);
                m_World->Activate();
                ++logic;
            }
            for (std::size_t i = static_cast<std::size_t>(r); i < m_Units.size();
                 i += kRenderedFrames) {
                m_World->m_EffectMgr->CreateEffect(m_Units[i]->m_RLObj.get(), kHitEffect, nullptr,
                                                   true);
            }
            m_Host->RunFrames(1, kFrame);
            m_World->FrameLoop(kFrame);
        }
    }

private:
    std::unique_ptr<platform::engine::Player> m_Host;
    std::unique_ptr<game::World> m_World;
    std::vector<game::Npc*> m_Units;
    Destinations m_Dest;
    bool m_Ready = false;
};

double g_UnitsCpu = 0.0;  // CPU seconds per simulated second
double g_FloorCpu = 0.0;
long g_ResidentKb = 0;

// CPU seconds per simulated second of the battle with that many units.
double Measure(benchmark::State& state, int units) {
    Battle battle(units);
    if (!battle.Ready()) {
        state.SkipWithError("the battle did not set up");
        return 0.0;
    }
    if (units > 0) {
        g_ResidentKb = ResidentKb();
    }
    double cpu = 0.0;
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        battle.Second();
        cpu += CpuSeconds() - t0;
    }
    const double seconds = static_cast<double>(state.iterations());
    const double perSecond = seconds > 0 ? cpu / seconds : 0.0;
    state.counters["core_share"] = perSecond;
    state.counters["live_effects"] = static_cast<double>(battle.LiveEffects());
    return perSecond;
}

void BM_BattleFloor(benchmark::State& state) {
    g_FloorCpu = Measure(state, 0);
}
BENCHMARK(BM_BattleFloor)->Unit(benchmark::kMillisecond);

void BM_BattleDisplay(benchmark::State& state) {
    g_UnitsCpu = Measure(state, kUnits);
    state.counters["vs_floor"] = g_FloorCpu > 0 ? g_UnitsCpu / g_FloorCpu : 0.0;
}
BENCHMARK(BM_BattleDisplay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!zvbench::RunRegisteredBenchmarks(argc, argv)) {
        return 1;
    }
    if (g_UnitsCpu <= 0.0 || g_FloorCpu <= 0.0) {
        std::printf("not measured\n");
        return 0;
    }
    std::printf(
        "%d units with a buff and a hit a second, one simulated second (%d logic + %d "
        "rendered frames):\n",
        kUnits, kLogicFrames, kRenderedFrames);
    std::printf("units: %10.1f us CPU = %.2f%% of one core\n", g_UnitsCpu * 1e6,
                g_UnitsCpu * 100.0);
    std::printf("floor: %10.1f us CPU (the same scene without units)\n", g_FloorCpu * 1e6);
    std::printf("ratio (units / floor): %.1fx\n", g_UnitsCpu / g_FloorCpu);
    std::printf("resident memory after warm-up: %.1f MB\n",
                static_cast<double>(g_ResidentKb) / 1024.0);
    return 0;
}
