// Switching from the bundled lobby scene to the first arena, per switch: the unload of the
// lobby's pools, the arena's load and build (its nested camera rig) and the priming of 550
// display components (50 models, 500 effects), against a floor measured in the same run:
// parsing the JSON of the files that scene is read from. Counters: load_us (microseconds per
// switch), floor_us and ratio (load / floor).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/DisplayStocks.h"
#include "framework/EScene.h"
#include "framework/FrameworkTypes.h"
#include "framework/PoolUtil.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Player.h"

namespace {

using namespace platform::engine;
using SteadyClock = std::chrono::steady_clock;
using game::DisplayStocks;
using game::EScene;

// A bare display component, as the model and effect stocks hold.
class StockDisplay : public BehaviourOf<StockDisplay> {};

std::string ReadData(const std::string& location) {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/data/" + location, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs frames until the load ends; false when it failed or did not end.
bool LoadScene(Player& player, const std::string& key) {
    Task<bool> load = EScene::Load(key);
    for (int i = 0; i < 20 && !load.IsDone(); ++i) {
        player.RunFrames(1, 1.0f / 60.0f);
    }
    return load.IsDone() && !load.IsFaulted() && load.Result();
}

void BM_SceneSwitch(benchmark::State& state) {
    EngineLog::Instance().SetEcho(false);
    Clock::Instance().UseManual(1000);
    Application::Instance().SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
    platform::assets::AssetSystem::Instance().ReloadCatalog();
    game::RegisterFrameworkTypes();
    const std::string sceneText = ReadData("scenes/Scene_Arena_1.scene.json");
    const std::string rigText = ReadData("scenes/rigs/battle_rig.prefab.json");

    double loadUs = 0.0;
    double floorUs = 0.0;
    {
        Player player(Player::Mode::Manual);
        player.RunFrames(1, 1.0f / 60.0f);
        game::PoolUtil<StockDisplay> models;
        game::PoolUtil<StockDisplay> effects;
        DisplayStocks::Add(
            "bench models", DisplayStocks::Kind::Model, [&](int32_t n) { models.Init(n); },
            [&] { models.UnInit(); });
        DisplayStocks::Add(
            "bench effects", DisplayStocks::Kind::Effect, [&](int32_t n) { effects.Init(n); },
            [&] { effects.UnInit(); });
        for (auto _ : state) {
            state.PauseTiming();
            if (!LoadScene(player, "Scene_Lobby")) {
                state.SkipWithError("the lobby did not load");
                break;
            }
            state.ResumeTiming();
            auto t0 = SteadyClock::now();
            const bool loaded = LoadScene(player, "Scene_Arena_1");
            auto t1 = SteadyClock::now();
            nlohmann::json scene = nlohmann::json::parse(sceneText);
            nlohmann::json rig = nlohmann::json::parse(rigText);
            benchmark::DoNotOptimize(scene);
            benchmark::DoNotOptimize(rig);
            auto t2 = SteadyClock::now();
            if (!loaded) {
                state.SkipWithError("the arena did not load");
                break;
            }
            loadUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
            floorUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
        }
        DisplayStocks::Reset();
        EScene::Reset();
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["load_us"] = loadUs / n;
        state.counters["floor_us"] = floorUs / n;
        state.counters["ratio"] = floorUs > 0 ? loadUs / floorUs : 0.0;
    }
}
BENCHMARK(BM_SceneSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
