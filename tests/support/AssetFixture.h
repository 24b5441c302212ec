#pragma once
// The engine fixture with a scratch package folder for typed assets, and a load that runs frames
// until it is done.
#include <string>

#include "platform/assets/AssetSystem.h"
#include "platform/engine/Template.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchPackage.h"

namespace zvtest {

class AssetFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Package = std::make_unique<ScratchPackage>();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        m_Package.reset();
    }

    static platform::assets::AssetSystem& Assets() {
        return platform::assets::AssetSystem::Instance();
    }
    ScratchPackage& Package() { return *m_Package; }

    // Loads a template and runs frames until the load is done (null when it failed); the
    // handle is kept in the fixture.
    platform::engine::Ref<platform::engine::Template> LoadTemplate(const std::string& address) {
        auto handle = Assets().LoadObjectAsync<platform::engine::Template>(address);
        RunUntil([&] { return !handle.IsValid() || handle.IsDone(); }, 10);
        return handle.GetResult();
    }

    std::unique_ptr<ScratchPackage> m_Package;
};

}  // namespace zvtest
