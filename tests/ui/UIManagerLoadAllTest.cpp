/*
 * Checks how UIManager::LoadAll brings in one description text per name in UI_SETTING_NAMES and
 * what it returns and logs when one does not arrive. WritePackages builds a scratch package
 * folder, RunLoadAll starts the task and pumps until it is done, and the tests then read the
 * manager's map, the loader's handles and the logged errors. The folder has to be written before
 * the load starts. The last test reads the data folder of the source tree instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/AssetSystem.h"
#include "platform/engine/EngineLog.h"
#include "services/Loader.h"
#include "tests/support/AssetTestSupport.h"
#include "ui/core/UIManager.h"

using namespace game;
using platform::engine::EngineLog;
using zvtest::PumpUntil;
using zvtest::ScratchFolders;

namespace {

class UIManagerLoadAllTest : public ::testing::Test {
protected:
    void SetUp() override { Loader::Ins().Init(); }
    void TearDown() override {
        // The manager gives up its held descriptions before the loader is initialised again. The
        // loader is a singleton, so anything left in it would reach the next test.
        m_UI.UnInit();
        zvtest::PumpUntilIdle();
        Loader::Ins().Init();
    }

    // Writes the package folder's catalog and one description file per package, leaving out
    // `skip` and pointing the address `alias` (when given) at the file of `aliasOf`.
    void WritePackages(const std::string& skip, const std::string& alias = "",
                       const std::string& aliasOf = "") {
        std::string catalog = "{";
        for (const char* name : UIManager::UI_SETTING_NAMES) {
            std::string n = name;
            std::string file = n == alias ? aliasOf : n;
            // A size above 1 means an entry already follows the opening brace, so a comma only
            // ever stands between entries.
            if (catalog.size() > 1) {
                catalog += ",";
            }
            catalog += "\"" + n + "\":\"ui/" + file + ".json\"";
            // The skipped package keeps its catalog entry and lacks only its file. With alias
            // "bg_fui" and aliasOf "avatar_fui" the entry reads "bg_fui":"ui/avatar_fui.json", so
            // the alias needs no file of its own.
            if (n != skip && n != alias) {
                m_Folders.Write("package/ui/" + n + ".json", "{\"package\":\"" + n + "\"}");
            }
        }
        m_Folders.Write("package/catalog.json", catalog + "}");
    }

    bool RunLoadAll() {
        auto task = m_UI.LoadAll();
        EXPECT_TRUE(PumpUntil([&] { return task.IsDone(); }));
        // A task that never finished counts as a failure, and the short circuit keeps its absent
        // result from being read.
        return task.IsDone() && *task.TryResult();
    }
    static int Errors(const std::string& text) {
        return ScratchFolders::ClientLines(EngineLog::Severity::Error, text);
    }

    // Declared before the manager, so the folders are destroyed after it.
    ScratchFolders m_Folders;
    UIManager m_UI;
};

TEST_F(UIManagerLoadAllTest, AllDescriptionsArriveAndStayHeldUntilUnInit) {
    WritePackages("");
    EXPECT_TRUE(RunLoadAll());
    EXPECT_EQ(m_UI.m_SettingTextAssets.size(), 20u);
    ASSERT_TRUE(m_UI.m_SettingTextAssets.contains("common_fui"));
    EXPECT_EQ(m_UI.m_SettingTextAssets.at("common_fui")->GetText(), "{\"package\":\"common_fui\"}");
    // One handle covers the whole batch of 20 texts.
    EXPECT_EQ(Loader::Ins().m_UnReleasedHandles.size(), 1u) << "kept, not released at once";

    m_UI.UnInit();
    EXPECT_TRUE(m_UI.m_SettingTextAssets.empty());
    EXPECT_TRUE(Loader::Ins().m_UnReleasedHandles.empty());
    EXPECT_EQ(platform::assets::AssetSystem::Instance().HeldTotal(), 0);
}

TEST_F(UIManagerLoadAllTest, MissingDescriptionFailsWhenTheLoaderFails) {
    WritePackages("rank_fui");
    EXPECT_FALSE(RunLoadAll());
    EXPECT_EQ(m_UI.m_SettingTextAssets.size(), 19u);
    // The literals join without a space: "...Count:19UI Setting Count: 20".
    EXPECT_EQ(Errors("Download File Error. File Count Error. UI Download Count:19"
                     "UI Setting Count: 20"),
              1);
    EXPECT_EQ(Errors("Download Failed. File: rank_fui"), 1);
    EXPECT_EQ(Errors("Load UI Settings Failed."), 1);
}

TEST_F(UIManagerLoadAllTest, MissingDescriptionIsOnlyLoggedWhenTheLoaderSucceeds) {
    // Two addresses of one file: the load succeeds, but "bg_fui" never arrives under its name.
    WritePackages("", "bg_fui", "avatar_fui");
    // The return value follows the loader and not the count: 19 of 20 names still give true here.
    EXPECT_TRUE(RunLoadAll());
    EXPECT_EQ(m_UI.m_SettingTextAssets.size(), 19u);
    EXPECT_EQ(Errors("Download File Error. File Count Error. UI Download Count:19"
                     "UI Setting Count: 20"),
              1);
    EXPECT_EQ(Errors("Download Failed. File: bg_fui"), 1);
    EXPECT_EQ(Errors("Load UI Settings Failed."), 0);
}

TEST_F(UIManagerLoadAllTest, BundledDataHoldsEveryDescription) {
    platform::engine::Application::Instance().SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
    EXPECT_TRUE(RunLoadAll());
    EXPECT_EQ(m_UI.m_SettingTextAssets.size(), 20u);
}

}  // namespace
