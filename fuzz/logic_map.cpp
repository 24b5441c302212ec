// Feeds arbitrary bytes to the logic-map reader of a scene whose map row is loaded: every read
// must stay inside the bytes, and a file that fails must leave no region behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvPoolManager.h"
#include "platform/engine/EngineLog.h"
#include "world/Scene.h"

namespace {

game::ConfigManager* Config() {
    static game::ConfigManager* config = [] {
        auto* manager = new game::ConfigManager();
        manager->m_Configs = std::make_unique<game::ConfigExport>();
        static const char kMapList[] =
            "Id\tUseDynamicIndex\tLogicMapPath\tResourcePath\tType\tSyncScene\tUseSelfMapRes\n"
            "101\t1\tMap_101_Logic\tScene_Arena_1\t2\t1\t0\n";
        manager->m_Configs->LoadMapList(
            "MapList.bytes", std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(kMapList),
                                                      sizeof(kMapList) - 1));
        return manager;
    }();
    return config;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::engine::EngineLog::Instance().SetEcho(false);  // the error lines are expected
    game::ZvPoolManager::Inst().Init();
    Config();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    game::Scene scene;
    scene.Init();
    scene.m_MapID = 101;
    const bool loaded = scene.LoadScene(std::span<const uint8_t>(data, size));
    if (!loaded && scene.GetRegion(0, 0) != nullptr) {
        std::abort();
    }
    scene.UnInit();
    return 0;
}
