/*
 * Checks a store of integers and texts kept in one JSON file: what survives reopening, what a
 * refused key or a value of the other kind gives, and what happens when the file is damaged or
 * cannot be written. Tests open the same path with a second store to prove that a value came from
 * disk. The last test uses the shared instance, which follows the application's user data folder.
 */
#include "platform/engine/StoredSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "tests/support/ServiceTestSupport.h"

using platform::engine::Application;
using platform::engine::StoredSettings;
using zvtest::ReadFile;
using zvtest::WriteFile;

namespace {

class StoredSettingsTest : public zvtest::ServiceTest {
protected:
    std::string FilePath() const { return m_UserData.Path() + "/settings.json"; }
};

TEST_F(StoredSettingsTest, ValuesSurviveARestartOfTheStore) {
    {
        StoredSettings store;
        ASSERT_TRUE(store.Open(FilePath()));
        EXPECT_TRUE(store.SetInt("SoundVolume", -7));
        EXPECT_TRUE(store.SetString("LoginAccount", "玩家 one"));
        EXPECT_TRUE(store.SetString("gone", "x"));
        EXPECT_TRUE(store.DeleteKey("gone"));
    }
    // The first store is gone by now, so whatever this one returns was read from the file.
    StoredSettings restarted;
    ASSERT_TRUE(restarted.Open(FilePath()));
    EXPECT_EQ(restarted.GetInt("SoundVolume", 0), -7);
    EXPECT_EQ(restarted.GetString("LoginAccount", ""), "玩家 one");
    EXPECT_FALSE(restarted.HasKey("gone"));
    // Only the store's file is left: the temporary file was renamed over it.
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(m_UserData.Path())) {
        files += entry.is_regular_file();
    }
    EXPECT_EQ(files, 1);
    EXPECT_TRUE(nlohmann::json::parse(ReadFile(FilePath())).is_object());
}

TEST_F(StoredSettingsTest, EmptyKeyAndOtherKindGiveTheDefault) {
    StoredSettings store;
    // A missing file is no error, and opening does not create it; the file appears with the first
    // accepted write.
    ASSERT_TRUE(store.Open(FilePath()));
    EXPECT_FALSE(store.SetInt("", 3));
    EXPECT_FALSE(store.SetString("", "x"));
    EXPECT_FALSE(store.DeleteKey(""));
    EXPECT_FALSE(std::filesystem::exists(FilePath())) << "a refused write touches nothing";
    store.SetString("text", "abc");
    store.SetInt("number", 12);
    // A value of the other kind reads as if missing: the stored 12 is not turned into text, nor is
    // text parsed as a number.
    EXPECT_EQ(store.GetInt("text", 5), 5);
    EXPECT_EQ(store.GetString("number", "d"), "d");
    EXPECT_EQ(store.GetInt("", 9), 9);
    EXPECT_EQ(store.GetString("missing", "m"), "m");
}

TEST_F(StoredSettingsTest, DamagedFileIsReportedSetAsideAndReplaced) {
    const std::string damaged[] = {
        "",                       // empty file
        "not json at all",        // not JSON
        "{\"a\": 1",              // cut short
        "[1, 2, 3]",              // not an object
        "{\"a\": 1.5}",           // not an integer
        "{\"a\": [1]}",           // neither integer nor text
        "{\"a\": 4294967296}",    // beyond 32 bits
        "{\"\": 1}",              // empty key
        "{\"a\": \"\xff\xfe\"}",  // not UTF-8
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        WriteFile(FilePath(), text);
        // Without this, the message logged in the previous round would satisfy the check below.
        platform::engine::EngineLog::Instance().ClearRecent();
        StoredSettings store;
        EXPECT_FALSE(store.Open(FilePath()));
        EXPECT_TRUE(zvtest::LogMentions("stored settings: damaged file"));
        // The side file of the previous round still exists, so the new damaged text also has to
        // replace it.
        EXPECT_EQ(ReadFile(FilePath() + ".damaged"), text) << "the old file is kept for a look";
        // Open returns false, yet it has already put a valid empty object in place, and the same
        // store accepts writes.
        EXPECT_TRUE(nlohmann::json::parse(ReadFile(FilePath())).empty());
        EXPECT_TRUE(store.SetInt("PowerOpen", 1));
        StoredSettings again;
        EXPECT_TRUE(again.Open(FilePath()));
        EXPECT_EQ(again.GetInt("PowerOpen", 0), 1);
    }
}

TEST_F(StoredSettingsTest, UnwritableFolderKeepsTheValueForTheRun) {
    // A regular file in place of the parent folder makes the write fail whatever rights the test
    // runs with, which permission bits would not do for root.
    WriteFile(m_UserData.Path() + "/blocker", "a file where a folder should be");
    StoredSettings store;
    ASSERT_TRUE(store.Open(m_UserData.Path() + "/blocker/settings.json"));
    // False reports the failed save only; the value stays in memory and is read back below.
    EXPECT_FALSE(store.SetInt("SoundVolume", 4));
    EXPECT_EQ(store.GetInt("SoundVolume", 0), 4);
    EXPECT_TRUE(zvtest::LogMentions("stored settings: cannot write"));
}

TEST_F(StoredSettingsTest, InstanceFollowsTheUserDataFolder) {
    StoredSettings::Instance().SetInt("where", 1);
    EXPECT_EQ(StoredSettings::Instance().GetPath(), FilePath());
    zvtest::TempDir other;
    Application::Instance().SetPersistentDataPath(other.Path());
    EXPECT_EQ(StoredSettings::Instance().GetInt("where", 0), 0);
    // Going back gives 1 again and not the default, so the switch away neither lost the first
    // folder's value nor carried it into the other one.
    Application::Instance().SetPersistentDataPath(m_UserData.Path());
    EXPECT_EQ(StoredSettings::Instance().GetInt("where", 0), 1);
}

}  // namespace
