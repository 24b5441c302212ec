#pragma once
// What the two node-file fuzz targets share: a manual player, the asset tests' probe component
// (every kind of member), and references answered by one stub template.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../tests/platform/assets/AssetProbes.h"

#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/NodeFileReader.h"
#include "platform/engine/Player.h"
#include "platform/engine/Template.h"

namespace fuzzstub {

using namespace platform::engine;

// Every reference the document declares is the stub template.
class StubAssets : public AssetLookup {
public:
    std::vector<std::string> m_Declared;
    Ref<Template> m_Stub;
    bool Has(const std::string& address) const override {
        for (const std::string& declared : m_Declared) {
            if (declared == address) {
                return true;
            }
        }
        return false;
    }
    Object* Find(const std::string&) const override { return m_Stub.Get(); }
};

struct World {
    Player* m_Player = nullptr;
    Ref<Template> m_Stub;
};

// Made once per process; false when the stub does not build.
inline bool Init(World& world) {
    EngineLog::Instance().SetEcho(false);  // the error lines are expected
    Clock::Instance().UseManual(1000);
    world.m_Player = new Player(Player::Mode::Manual);
    assettest::RegisterProbes();
    StubAssets none;
    std::string error;
    Json stub = Json::parse(R"({"format": "prefab/1", "root": {"name": "stub",
        "components": [{"type": "Probe", "target": "."}], "children": [{"name": "leaf"}]}})");
    world.m_Stub = NodeFileReader::ReadTemplate(stub, "stub", none, error);
    return static_cast<bool>(world.m_Stub);
}

}  // namespace fuzzstub
