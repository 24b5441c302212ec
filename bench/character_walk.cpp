// 200 NPCs walking to random destinations in the client player's region, without the framework:
// each simulated second runs 16 logic frames (World::Activate) and 60 rendered frames
// (World::FrameLoop). The floor is a plain loop over 200 positions in a flat array doing the
// same integer steps (16-unit steps on the sine table, re-aimed at the destination each step).
// The program prints the CPU time of a simulated second as a share of one core and its ratio
// against the floor measured in the same run.
#include <benchmark/benchmark.h>

#include <time.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvMath.h"
#include "core/ZvPoolManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "support/BenchSupport.h"
#include "tools/logicmap/LogicMapWriter.h"
#include "world/World.h"

namespace {

constexpr int kNpcs = 200;
constexpr int kLogicFrames = 16;
constexpr int kRenderedFrames = 60;
constexpr int32_t kVelocity = 40;

using zvbench::CpuSeconds;
using zvbench::Destinations;

// A world with one region of plain ground, the client player in it and the NPCs walking.
class Walkers {
public:
    Walkers() {
        platform::engine::EngineLog::Instance().SetEcho(false);
        platform::engine::Clock::Instance().UseManual(1000);
        game::ZvPoolManager::Inst().Init();
        m_World = std::make_unique<game::World>();
        m_World->m_ConfigMgr = std::make_unique<game::ConfigManager>();
        m_World->m_ConfigMgr->m_Configs = std::make_unique<game::ConfigExport>();
        std::ifstream in(std::string(ZV_SOURCE_DIR) + "/data/tables/MapList.bytes",
                         std::ios::binary);
        const std::vector<uint8_t> table((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        m_World->m_ConfigMgr->m_Configs->LoadMapList("MapList.bytes", table);
        logicmap::LogicMapWriter writer(1, 1);
        writer.Fill(logicmap::LogicMapWriter::MakeWord(0, false, 2048));
        game::Scene* scene = m_World->CreateSceneRaw(101, writer.Write());
        if (scene == nullptr) {
            return;
        }
        game::Player* client = m_World->NewPlayer(1);
        m_World->m_ClientPlayerID = 1;
        m_World->AddPlayer(client, scene, 1024, 1024, 2048);
        for (uint32_t i = 0; i < kNpcs; ++i) {
            game::Npc* npc = m_World->NewNpc(0x40000000u + 1 + i);
            m_World->AddNpc(npc, scene, m_Dest.Next(), m_Dest.Next(), 2048);
            npc->UpdatePosition(true);
            m_Npcs.push_back(npc);
        }
    }
    ~Walkers() {
        m_World->UnInit();
        m_World.reset();
        game::ZvPoolManager::Inst().UnInit();
    }
    bool Ready() const { return m_Npcs.size() == kNpcs; }

    // One simulated second, the logic frames spread over the rendered ones as the fixed step
    // catches up; an NPC that has arrived gets its next destination.
    void Second() {
        int logic = 0;
        for (int r = 0; r < kRenderedFrames; ++r) {
            while (logic < (r + 1) * kLogicFrames / kRenderedFrames) {
                zvbench::WalkArrivedOn(m_Npcs, m_Dest, kVelocity);
                m_World->Activate();
                ++logic;
            }
            m_World->FrameLoop(1.0f / kRenderedFrames);
        }
    }

private:
    std::unique_ptr<game::World> m_World;
    std::vector<game::Npc*> m_Npcs;
    Destinations m_Dest;
};

// The same walk on plain integers.
class FlatWalkers {
public:
    FlatWalkers() {
        for (Walker& w : m_Walkers) {
            w.x = m_Dest.Next();
            w.y = m_Dest.Next();
            w.destX = w.x;
            w.destY = w.y;
        }
    }
    void Second() {
        for (int frame = 0; frame < kLogicFrames; ++frame) {
            for (Walker& w : m_Walkers) {
                if (w.velocity == 0) {
                    w.destX = m_Dest.Next();
                    w.destY = m_Dest.Next();
                    w.velocity = kVelocity;
                }
                Step(w);
            }
        }
        benchmark::DoNotOptimize(m_Walkers.data());
    }

private:
    struct Walker {
        int32_t x = 0, y = 0, destX = 0, destY = 0, velocity = 0, direction = 0;
    };
    static bool TileStep(Walker& w, int32_t length) {
        w.direction = game::ZvMath::GetDirection(w.x, w.y, w.destX, w.destY);
        if (game::ZvMath::GetDistance2(w.x, w.y, w.destX, w.destY) <= 255) {
            w.velocity = 0;
            return false;
        }
        w.x += length * game::ZvMath::Cos(w.direction) / 4096;
        w.y += length * game::ZvMath::Sin(w.direction) / 4096;
        return true;
    }
    static void Step(Walker& w) {
        int32_t s = w.velocity;
        while (s >= 16) {
            if (!TileStep(w, 16)) {
                return;
            }
            s -= 16;
        }
        if (s >= 1 && w.velocity >= 1) {
            TileStep(w, s);
        }
    }
    std::array<Walker, kNpcs> m_Walkers{};
    Destinations m_Dest;
};

double g_WalkCpu = 0.0;  // CPU seconds per simulated second
double g_FloorCpu = 0.0;

void BM_CharacterWalk(benchmark::State& state) {
    Walkers walkers;
    if (!walkers.Ready()) {
        state.SkipWithError("the scene did not build");
        return;
    }
    FlatWalkers floor;
    double walk = 0.0;
    double flat = 0.0;
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        walkers.Second();
        const double t1 = CpuSeconds();
        floor.Second();
        flat += CpuSeconds() - t1;
        walk += t1 - t0;
    }
    const auto seconds = static_cast<double>(state.iterations());
    g_WalkCpu = walk / seconds;
    g_FloorCpu = flat / seconds;
    state.counters["core_share"] = g_WalkCpu;
    state.counters["vs_floor"] = g_FloorCpu > 0 ? g_WalkCpu / g_FloorCpu : 0.0;
}
BENCHMARK(BM_CharacterWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!zvbench::RunRegisteredBenchmarks(argc, argv)) {
        return 1;
    }
    if (g_WalkCpu <= 0.0 || g_FloorCpu <= 0.0) {
        std::printf("not measured\n");
        return 0;
    }
    std::printf("%d NPCs, one simulated second (%d logic + %d rendered frames):\n", kNpcs,
                kLogicFrames, kRenderedFrames);
    std::printf("world: %10.1f us CPU = %.4f%% of one core\n", g_WalkCpu * 1e6, g_WalkCpu * 100.0);
    std::printf("floor: %10.1f us CPU (flat array, same integer steps)\n", g_FloorCpu * 1e6);
    std::printf("ratio (world / floor): %.1fx\n", g_WalkCpu / g_FloorCpu);
    return 0;
}
