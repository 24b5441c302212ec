// The package and texture counts: a package is added to the toolkit once and counted per user,
// a standalone texture is loaded once per path and counted per id, and nothing is freed before
// shut-down.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "platform/ui/Toolkit.h"
#include "services/Loader.h"
#include "tests/support/AssetTestSupport.h"
#include "tests/support/ResetGlobals.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"

using namespace game;

namespace {

// The smallest package these tests need: one component and no textures or sounds, so no asset
// files have to exist. The name goes into the JSON unescaped, so it must not contain quotes or
// backslashes.
std::string Description(const std::string& package) {
    return R"({"schema": "ui-package/1", "name": ")" + package +
           R"(", "textures": [], "sounds": [], "items": [
             {"id": "View", "type": "component", "width": 10, "height": 10}]})";
}

class UIResManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        Loader::Ins().Init();
        m_Folders = std::make_unique<zvtest::ScratchFolders>();
        m_Config = std::make_unique<ConfigManager>();
        m_Config->m_Configs = std::make_unique<ConfigExport>();
        // Id 5 has a path and id 6 has an empty one; an id without any row, such as 99, is the
        // third case the texture tests use.
        const std::string_view rows = "Id\tPath\n5\ttex/bg_big\n6\t\n";
        ASSERT_TRUE(m_Config->m_Configs->LoadUIResSetting(
            "UIResSetting.bytes",
            std::span(reinterpret_cast<const uint8_t*>(rows.data()), rows.size())));
        ASSERT_TRUE(m_UI.Init());
        // "bg" is described as well although the game start doesn't take it, so its absence from
        // the start's list means something.
        for (const char* name : {"common", "avatar", "card", "chat", "bg"}) {
            Describe(name, Description(name));
        }
    }
    // The UI is shut down first, while the configuration and the loader are still there, and the
    // globals are reset last for the next test.
    void TearDown() override {
        m_UI.UnInit();
        m_Config.reset();
        m_Folders.reset();
        Loader::Ins().Init();
        zvtest::ResetGlobals();
    }
    // Files the text under the package name plus "_fui", replacing an earlier description of that
    // name. No file is written.
    void Describe(const std::string& package, const std::string& text) {
        m_UI.m_SettingTextAssets[package + "_fui"] = std::make_shared<platform::assets::Asset>(
            platform::assets::Asset{package + "_fui", package + "_fui",
                                    std::vector<uint8_t>(text.begin(), text.end())});
    }
    UIResManager& Res() { return *m_UI.m_ResMgr; }
    platform::ui::Packages& Packages() { return m_UI.GetToolkit()->GetPackages(); }
    // Pumps until the load ends. Null stands for a load without a texture and also for one that
    // never finished, but the latter is recorded as a failure too.
    Loader::AssetPtr GetTexture(int32_t id) {
        auto task = Res().GetTexture2D(id);
        EXPECT_TRUE(zvtest::PumpUntil([&] { return task.IsDone(); }));
        return task.IsDone() ? *task.TryResult() : nullptr;
    }

    std::unique_ptr<zvtest::ScratchFolders> m_Folders;
    // Made after the globals are reset, which forget the current configuration.
    std::unique_ptr<ConfigManager> m_Config;
    UIManager m_UI;
};

TEST_F(UIResManagerTest, TheGameStartTakesTheFourResidentPackagesOnce) {
    ASSERT_TRUE(m_UI.GameInit());
    std::vector<std::string> added;
    for (const auto& package : Packages().All()) {
        added.push_back(package->Name());
    }
    // Comparing the list in order catches a package added twice as well as one too many.
    EXPECT_EQ(added, (std::vector<std::string>{"common", "avatar", "card", "chat"}));
    for (const auto& [name, info] : Res().m_PackageInfos) {
        EXPECT_EQ(info.refCount, 1u) << name;
        EXPECT_TRUE(info.isLoadAssets) << name;
    }
}

TEST_F(UIResManagerTest, TwoWindowsOfOnePackageShareIt) {
    Res().LoadPackage("bg");
    Res().LoadPackage("bg");
    ASSERT_EQ(Packages().All().size(), 1u) << "added once";
    EXPECT_EQ(Res().m_PackageInfos.at("bg").refCount, 2u);
    // The record must point at the toolkit's own package, not at a second copy.
    EXPECT_EQ(Res().m_PackageInfos.at("bg").loadedPkg, Packages().GetPackage("bg"));

    Res().UnLoadPackage("bg");
    EXPECT_EQ(Res().m_PackageInfos.at("bg").refCount, 1u);
    Res().UnLoadPackage("bg");
    // One unload more than there were loads: the count goes 2, 1, 0 and has to stay at 0.
    Res().UnLoadPackage("bg");
    EXPECT_EQ(Res().m_PackageInfos.at("bg").refCount, 0u) << "no wrap below 0";
    EXPECT_NE(Packages().GetPackage("bg"), nullptr) << "stays until shut-down";
}

// Three ways to fail: an empty name, a description that can't be parsed, and "shop", which has no
// description at all.
TEST_F(UIResManagerTest, APackageWithoutAUsableDescriptionIsNotRecorded) {
    Describe("rank", "not json");
    for (const char* name : {"", "rank", "shop"}) {
        Res().LoadPackage(name);
        EXPECT_FALSE(Res().m_PackageInfos.contains(name)) << "'" << name << "'";
    }
    // Unloading a package that was never recorded has to be harmless.
    Res().UnLoadPackage("shop");
    EXPECT_TRUE(Packages().All().empty());
}

TEST_F(UIResManagerTest, ATextureIsCountedPerIdAndKeptUntilShutDown) {
    // The catalog leads from the path in row 5 to the description file, and both must be in place
    // before the first request.
    m_Folders->Write("package/catalog.json", R"({"tex/bg_big": "tex/bg_big.json"})");
    m_Folders->Write("package/tex/bg_big.json", R"({"width": 8, "height": 8})");

    std::vector<int32_t> counts;
    ASSERT_NE(GetTexture(5), nullptr);
    counts.push_back(Res().m_LoadedRefCount.at(5));
    ASSERT_NE(GetTexture(5), nullptr);
    counts.push_back(Res().m_LoadedRefCount.at(5));
    Res().ReleaseTexture2D(5);
    counts.push_back(Res().m_LoadedRefCount.at(5));
    Res().ReleaseTexture2D(5);
    counts.push_back(Res().m_LoadedRefCount.at(5));
    // Two requests raise the count to 1 and 2, two releases bring it back to 1 and 0.
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 1, 0}));
    // The loader keys its textures by path while the counts go by id; a count of 0 doesn't remove
    // the texture.
    EXPECT_TRUE(Loader::Ins().m_LoadedTexture2DAssets.contains("tex/bg_big"));

    // One release too many only drives the count below 0.
    Res().ReleaseTexture2D(5);
    // This count is signed, unlike the package count that stops at 0.
    EXPECT_EQ(Res().m_LoadedRefCount.at(5), -1);
    EXPECT_TRUE(Loader::Ins().m_LoadedTexture2DAssets.contains("tex/bg_big"));

    // Shut down here to see the texture go; TearDown calls UnInit again, so a second call has to
    // be harmless.
    m_UI.UnInit();
    EXPECT_FALSE(Loader::Ins().m_LoadedTexture2DAssets.contains("tex/bg_big"));
}

TEST_F(UIResManagerTest, AnIdWithoutAPathGivesNoTextureAndCountsNothing) {
    for (int32_t id : {6, 99}) {
        EXPECT_EQ(GetTexture(id), nullptr) << id;
        // The release must not create an entry either: a count of -1 for an id that never loaded
        // would fail the last check.
        Res().ReleaseTexture2D(id);
    }
    EXPECT_TRUE(Res().m_LoadedRefCount.empty());
}

}  // namespace
