/*
 * Checks how client settings get their values: built-in defaults first, then a JSON deployment
 * file, then single named overrides. The fixture gives each test a scratch directory for its JSON
 * files and resets global state before and after it, because the settings are reached through
 * static calls and would otherwise carry over. Loading is tested as all or nothing, and an
 * override as replacing one value or none. The engine log serves as the second witness: refusals
 * have to leave an error there, and the debug key must not appear in it after a successful load.
 */
#include "core/Config.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>

#include "platform/engine/EngineLog.h"
#include "tests/support/ResetGlobals.h"

using namespace game;
using platform::engine::EngineLog;

namespace {

// 32 lowercase hex digits, the form the key checks below accept. The tests compare against it
// after loading, so ValidFile has to embed this same constant.
constexpr char kKey[] = "0123456789abcdef0123456789abcdef";

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test processes running at the same time and the counter
        // separates tests within one process, so no two of them share a directory.
        static std::atomic<int> counter{0};
        m_Dir = std::filesystem::temp_directory_path() /
                ("zv-config-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_Dir);
        // Needed before the test as well as after: BeforeLoadingNothingIsConfigured reads the
        // defaults without loading anything, so values left from elsewhere would fail it.
        zvtest::ResetGlobals();
    }
    void TearDown() override {
        zvtest::ResetGlobals();
        std::filesystem::remove_all(m_Dir);
    }
    // Puts the text in the scratch directory and returns the full path, ready for
    // LoadDeploymentSettings. A second call with the same name overwrites the first file.
    std::string Write(const std::string& name, const std::string& text) {
        std::filesystem::path p = m_Dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a caller can open the path. Binary mode keeps the bytes exactly as given.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // Joins the recent lines into one string, so a test can search for a fragment without knowing
    // which line holds it.
    static std::string Log() {
        std::string all;
        for (auto& l : EngineLog::Instance().Recent())
            all += l.text + "\n";
        return all;
    }
    // Looks at every line still held as recent. A test that makes several calls has to clear the
    // log between them, or an earlier error answers for a later call.
    static bool LoggedError() {
        for (auto& l : EngineLog::Instance().Recent()) {
            if (l.severity == EngineLog::Severity::Error)
                return true;
        }
        return false;
    }
    // The raw string stops just after the opening quote of DEBUG_KEY; the key, its closing quote,
    // the extra text and the brace follow. Extra members must therefore start with a comma, as in
    // `, "COLOUR": "red"`.
    static std::string ValidFile(const std::string& extra = "") {
        return std::string(R"({"UPDATE_SERVER_URL": "127.0.0.1", "UPDATE_SERVER_PORT": 9901,
            "SERVER_LIST_URL": "https://127.0.0.1:9943/api/serverlist",
            "IM_SDK_APP_ID": "20001", "IM_SDK_GROUP_SOCIAL_ID": "world_1",
            "DEBUG_KEY": ")") +
               kKey + "\"" + extra + "}";
    }
    std::filesystem::path m_Dir;
};

TEST_F(ConfigTest, CompiledInValues) {
    EXPECT_EQ(Config::GetVERSION(), 1u);
    EXPECT_EQ(Config::GetPRODUCT(), "qeb");
    EXPECT_LE(Config::GetPRODUCT().size(), 64u);
    EXPECT_EQ(Config::GetGET_SERVER_LIST_INFO_RETRY_COUNT(), 3);
    EXPECT_EQ(Config::GetIM_SDK_LOGIN_USER_TYPE(), 4u);
    EXPECT_EQ(Config::GetIM_SDK_LOGIN_USER_TYPE_AUDIT(), 5u);
    EXPECT_FALSE(Config::ASPECIFIC_KEY_CERTIFICATES);
    EXPECT_STREQ(Config::ASPECIFIC_KEY_CERTIFICATES_PUBLIC_KEY, "");
    EXPECT_EQ(ZvLog::DEBUG_LEVEL, Config::LOG_LEVEL);
    EXPECT_EQ(Config::LOG_LEVEL, DebugLevel::info);
    EXPECT_STREQ(Config::CS14, "账号登录失败，请重新启动游戏");  // a full-width comma
    // This text has an ASCII comma, unlike the one above. The comparison is byte by byte, so
    // swapping the two kinds fails the test.
    EXPECT_STREQ(Config::CS2, "配置错误,请联系客服");
}

TEST_F(ConfigTest, BeforeLoadingNothingIsConfigured) {
    EXPECT_EQ(Config::GetUPDATE_SERVER_URL(), "");
    // The port has a default of its own even while the host is empty, so a port of 9900 does not
    // show that a file was loaded.
    EXPECT_EQ(Config::GetUPDATE_SERVER_PORT(), 9900);
    EXPECT_EQ(Config::GetSERVER_LIST_URL(), "");
    EXPECT_EQ(Config::GetSERVER_LIST_CA_FILE(), "");
    EXPECT_EQ(Config::GetIM_SDK_APP_ID(), "");
    EXPECT_EQ(Config::GetIM_SDK_GROUP_SOCIAL_ID(), "");
    EXPECT_EQ(Config::GetDEBUG_KEY(), "");
    // These three fall back to the values the client was built with.
    EXPECT_EQ(Config::GetCRASH_REPORT_APP_ID(), "zvclient-crash");
    EXPECT_EQ(Config::GetIM_SDK_CONFIG_DIR(), "imsdk/config");
    EXPECT_EQ(Config::GetIM_SDK_LOG_DIR(), "imsdk/log");
    EXPECT_EQ(Config::GetTEST_GATEWAY_URL(), "");
    // An empty chat text must not open the debug console while no code is set.
    EXPECT_FALSE(Config::IsDEBUG_KEY(""));
}

TEST_F(ConfigTest, BundledSettingsAreLoopbackAndWellFormed) {
    // The path is built from the source directory, so the test finds the settings file whatever
    // the working directory is. ASSERT stops here on failure, since the checks below mean nothing
    // without a loaded file.
    ASSERT_TRUE(Config::LoadDeploymentSettings(std::string(ZV_SOURCE_DIR) + "/" +
                                               Config::DEPLOYMENT_SETTINGS_FILE));
    EXPECT_EQ(Config::GetUPDATE_SERVER_URL(), "127.0.0.1");
    EXPECT_GT(Config::GetUPDATE_SERVER_PORT(), 0);
    std::string url = Config::GetSERVER_LIST_URL();
    EXPECT_TRUE(url.starts_with("https://127.0.0.1:")) << url;
    EXPECT_TRUE(url.ends_with("/api/serverlist")) << url;
    EXPECT_EQ(Config::GetTEST_GATEWAY_URL(), "127.0.0.1");
    EXPECT_FALSE(Config::GetIM_SDK_APP_ID().empty());
    EXPECT_FALSE(Config::GetIM_SDK_GROUP_SOCIAL_ID().empty());
    EXPECT_EQ(Config::GetIM_SDK_RECV_GROUP_SOCIAL_ID(), Config::GetIM_SDK_GROUP_SOCIAL_ID());
    EXPECT_EQ(Config::GetCRASH_REPORT_APP_ID(), Config::CRASH_REPORT_APP_ID);
    EXPECT_EQ(Config::GetIM_SDK_CONFIG_DIR(), Config::IM_SDK_CONFIG_DIR);
    EXPECT_EQ(Config::GetIM_SDK_LOG_DIR(), Config::IM_SDK_LOG_DIR);
    // Only the length is checked, so the bundled key can be replaced without touching this test.
    EXPECT_EQ(Config::GetDEBUG_KEY().size(), 32u);
    EXPECT_TRUE(Config::IsDEBUG_KEY(Config::GetDEBUG_KEY()));
    EXPECT_FALSE(LoggedError()) << Log();
}

TEST_F(ConfigTest, LoadAppliesEverySettingAndNeverLogsTheKey) {
    ASSERT_TRUE(Config::LoadDeploymentSettings(Write("ok.json", ValidFile())));
    EXPECT_EQ(Config::GetUPDATE_SERVER_URL(), "127.0.0.1");
    // 9901 differs from the built-in 9900, which proves the value came from the file.
    EXPECT_EQ(Config::GetUPDATE_SERVER_PORT(), 9901);
    EXPECT_EQ(Config::GetSERVER_LIST_URL(), "https://127.0.0.1:9943/api/serverlist");
    EXPECT_EQ(Config::GetIM_SDK_APP_ID(), "20001");
    EXPECT_EQ(Config::GetIM_SDK_GROUP_SOCIAL_ID(), "world_1");
    EXPECT_EQ(Config::GetIM_SDK_RECV_GROUP_SOCIAL_ID(), "world_1");  // follows the group
    EXPECT_EQ(Config::GetDEBUG_KEY(), kKey);
    EXPECT_TRUE(Config::IsDEBUG_KEY(kKey));
    EXPECT_FALSE(Config::IsDEBUG_KEY(""));
    EXPECT_EQ(Log().find(kKey), std::string::npos) << Log();
}

TEST_F(ConfigTest, BrokenFilesChangeNothingAndLogAnError) {
    // A good file goes in first so that "unchanged" can be told from "reset to defaults": after
    // each refusal the port must still be 9901 and the key still set.
    ASSERT_TRUE(Config::LoadDeploymentSettings(Write("base.json", ValidFile())));
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"missing", (m_Dir / "absent.json").string()},
        {"damaged",
         Write("damaged.json", R"({"UPDATE_SERVER_URL": "10.0.0.1", "DEBUG_KEY": "ffff)")},
        {"not an object", Write("array.json", R"(["UPDATE_SERVER_URL"])")},
        {"empty", Write("empty.json", "")},
        // one bad value rejects the whole file, even the good values before it
        {"bad key form",
         Write("badkey.json", R"({"UPDATE_SERVER_URL": "10.0.0.1", "DEBUG_KEY": "ABCDEF"})")},
        {"port out of range", Write("port.json", R"({"UPDATE_SERVER_PORT": 70000})")},
        {"port as float", Write("portf.json", R"({"UPDATE_SERVER_PORT": 99.5})")},
        {"plain http list",
         Write("http.json", R"({"SERVER_LIST_URL": "http://127.0.0.1/api/serverlist"})")},
        {"app id not digits", Write("appid.json", R"({"IM_SDK_APP_ID": "12ab"})")},
        {"empty chat folder", Write("chatdir.json", R"({"IM_SDK_LOG_DIR": ""})")},
        {"host not a string", Write("host.json", R"({"UPDATE_SERVER_URL": 5})")},
    };
    for (const Case& c : cases) {
        // Without this, the error from the previous case would satisfy LoggedError for the current
        // one.
        EngineLog::Instance().ClearRecent();
        EXPECT_FALSE(Config::LoadDeploymentSettings(c.path)) << c.what;
        EXPECT_TRUE(LoggedError()) << c.what;
        // The message has to name the file, so whoever reads the log knows which one was refused.
        EXPECT_NE(Log().find(c.path), std::string::npos) << c.what << ": " << Log();
        EXPECT_EQ(Log().find("ffff"), std::string::npos) << c.what << ": " << Log();
        EXPECT_EQ(Config::GetUPDATE_SERVER_URL(), "127.0.0.1") << c.what;
        EXPECT_EQ(Config::GetUPDATE_SERVER_PORT(), 9901) << c.what;
        EXPECT_EQ(Config::GetDEBUG_KEY(), kKey) << c.what;
    }
}

TEST_F(ConfigTest, UnknownKeysAreWarnedAndSkipped) {
    EXPECT_TRUE(Config::LoadDeploymentSettings(
        Write("extra.json", ValidFile(R"(, "COLOUR": "red", "NOTE": {"a": 1})"))));
    // The unknown name must be logged, yet below error severity, and the load still succeeds. The
    // nested object in NOTE shows that a skipped value need not be a plain string.
    EXPECT_NE(Log().find("COLOUR"), std::string::npos);
    EXPECT_FALSE(LoggedError()) << Log();
    EXPECT_EQ(Config::GetDEBUG_KEY(), kKey);
}

TEST_F(ConfigTest, OverridesReplaceOneSettingOrNothing) {
    ASSERT_TRUE(Config::LoadDeploymentSettings(Write("ok.json", ValidFile())));
    struct Case {
        const char* name;
        const char* value;
        bool accepted;
    };
    // The rows run in order on the same settings, so accepted values build up and a refused row
    // must leave the earlier one standing: port "0" is taken, then "65536", "-1" and "12x" are
    // refused, and 0 is read back at the end. The app id limit is the int64 maximum:
    // 9223372036854775807 passes and one more fails. A key of 31 digits or in capitals is refused.
    for (Case c : {Case{"UPDATE_SERVER_URL", "localhost", true},
                   Case{"UPDATE_SERVER_URL", "", false},
                   Case{"UPDATE_SERVER_URL", "a host", false},
                   Case{"UPDATE_SERVER_PORT", "0", true},  // the start-up refuses it later
                   Case{"UPDATE_SERVER_PORT", "65536", false},
                   Case{"UPDATE_SERVER_PORT", "-1", false},
                   Case{"UPDATE_SERVER_PORT", "12x", false},
                   Case{"SERVER_LIST_URL", "https://localhost:9000/api/serverlist", true},
                   Case{"SERVER_LIST_URL", "https://localhost:9000/other", false},
                   Case{"SERVER_LIST_CA_FILE", "/tmp/peer-ca.pem", true},
                   Case{"IM_SDK_APP_ID", "9223372036854775807", true},
                   Case{"IM_SDK_APP_ID", "9223372036854775808", false},
                   Case{"IM_SDK_APP_ID", "-5", false},
                   Case{"IM_SDK_RECV_GROUP_SOCIAL_ID", "world_2", true},
                   Case{"IM_SDK_CONFIG_DIR", "chat/config", true},
                   Case{"IM_SDK_CONFIG_DIR", "", false},
                   Case{"IM_SDK_LOG_DIR", "chat logs", true},
                   Case{"IM_SDK_LOG_DIR", "log\n", false},
                   Case{"CRASH_REPORT_APP_ID", "crash-2", true},
                   Case{"CRASH_REPORT_APP_ID", "crash 2", false},
                   Case{"CRASH_REPORT_APP_ID", "", false},
                   Case{"DEBUG_KEY", "fedcba9876543210fedcba9876543210", true},
                   Case{"DEBUG_KEY", "fedcba9876543210fedcba987654321", false},
                   Case{"DEBUG_KEY", "FEDCBA9876543210FEDCBA9876543210", false},
                   Case{"TEST_GATEWAY_URL", "gateway.test", true},
                   Case{"TEST_GATEWAY_URL", "gate way", false},
                   Case{"VERSION", "2", false}}) {
        EngineLog::Instance().ClearRecent();
        EXPECT_EQ(Config::SetSetting(c.name, c.value), c.accepted) << c.name << "=" << c.value;
        // Ties the log to the result both ways: a refusal logs an error and an accepted value logs
        // none.
        EXPECT_EQ(LoggedError(), !c.accepted) << c.name << "=" << c.value;
    }
    EXPECT_EQ(Config::GetUPDATE_SERVER_URL(), "localhost");
    EXPECT_EQ(Config::GetUPDATE_SERVER_PORT(), 0);
    EXPECT_EQ(Config::GetSERVER_LIST_URL(), "https://localhost:9000/api/serverlist");
    EXPECT_EQ(Config::GetSERVER_LIST_CA_FILE(), "/tmp/peer-ca.pem");
    EXPECT_EQ(Config::GetIM_SDK_APP_ID(), "9223372036854775807");
    EXPECT_EQ(Config::GetIM_SDK_GROUP_SOCIAL_ID(), "world_1");
    // Once set by itself, the receiving group stops following the main group, which still holds
    // world_1 from the file.
    EXPECT_EQ(Config::GetIM_SDK_RECV_GROUP_SOCIAL_ID(), "world_2");
    EXPECT_EQ(Config::GetIM_SDK_CONFIG_DIR(), "chat/config");
    EXPECT_EQ(Config::GetIM_SDK_LOG_DIR(), "chat logs");
    EXPECT_EQ(Config::GetCRASH_REPORT_APP_ID(), "crash-2");
    EXPECT_EQ(Config::GetDEBUG_KEY(), "fedcba9876543210fedcba9876543210");
    EXPECT_EQ(Config::GetTEST_GATEWAY_URL(), "gateway.test");
    // VERSION is readable but cannot be overridden; the refused "2" left it at 1.
    EXPECT_EQ(Config::GetVERSION(), 1u);

    // Resetting drops the loaded file along with the overrides: the port returns to 9900, not to
    // the file's 9901, and the key is empty again.
    Config::ResetSettings();
    EXPECT_EQ(Config::GetDEBUG_KEY(), "");
    EXPECT_EQ(Config::GetUPDATE_SERVER_PORT(), 9900);
    EXPECT_EQ(Config::GetCRASH_REPORT_APP_ID(), Config::CRASH_REPORT_APP_ID);
    EXPECT_EQ(Config::GetIM_SDK_LOG_DIR(), Config::IM_SDK_LOG_DIR);
}

}  // namespace
