// One fixed step that catches up 60 seconds (960 logic frames) of an idle world, against the
// cost of one fixed step that runs a single frame. After a stall every due frame runs back to
// back, so an idle frame (world step, two network pumps, the window side) must stay cheap.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/App.h"
#include "core/ZvTime.h"
#include "net/NetClient.h"
#include "net/NetGateway.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "ui/core/UIManager.h"
#include "world/World.h"

namespace {

using platform::engine::Clock;

// A started application: clients and world initialised, window manager up, loops running.
struct IdleGame {
    IdleGame() {
        platform::engine::EngineLog::Instance().SetEcho(false);
        Clock::Instance().UseManual(1000);
        game::ZvTime::ResetTickOrigin();
        app = std::make_unique<game::App>();
        app->m_UIManager = std::make_unique<game::UIManager>();
        app->m_UIManager->Init();
        app->InitNetGateway();
        app->InitNetClient();
        app->m_World = std::make_unique<game::World>();
        auto init = app->m_World->Init();
        app->m_InitSuccess = true;
    }
    // Puts the clock origin ms behind now.
    void Behind(uint32_t ms) {
        game::World& world = *app->m_World;
        world.m_StartLoop = world.m_GameLoop;
        world.m_StartTime = game::ZvTime::GetTickCount() - ms;
        app->m_MoveStartTime = game::ZvTime::GetTickCount() - ms;
        app->m_MoveLoop = 0;
    }
    ~IdleGame() { app->UnInit(); }
    std::unique_ptr<game::App> app;
};

void BM_FixedStepOneFrame(benchmark::State& state) {
    IdleGame game;
    for (auto _ : state) {
        game.Behind(62);  // 62 ms * 16 = 992: frame 0 only
        game.app->Activate();
    }
}
BENCHMARK(BM_FixedStepOneFrame);

void BM_FixedStepCatchUp60s(benchmark::State& state) {
    IdleGame game;
    for (auto _ : state) {
        game.Behind(60000);  // 960 frames and 960 movement steps
        game.app->Activate();
    }
    // Time per caught-up frame, to set beside BM_FixedStepOneFrame.
    state.counters["per_frame"] =
        benchmark::Counter(960.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FixedStepCatchUp60s);

}  // namespace
