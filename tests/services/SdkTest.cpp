/*
 * Drives the SDK singleton against an engine and a publisher kept in memory, and judges it by what
 * it returns, logs, writes below the user data folder and passes to the publisher. The first cases
 * call single getters and setters without starting anything; the later ones run Init and UnInit
 * and look at the services these start and stop. SDK, Config, Screen and the services are
 * process-wide, so what one case sets would reach the next. The fixture's teardown therefore puts
 * them back, and a case that adds new shared state has to be matched there.
 */
#include "services/SDK.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/AppSdkHost.h"
#include "core/ClientWorld.h"
#include "core/Config.h"
#include "framework/Setting.h"
#include "net/NetUpdate.h"
#include "platform/engine/Screen.h"
#include "platform/engine/StoredSettings.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/CrashReporter.h"
#include "platform/sdk/PublisherBridge.h"
#include "platform/ui/Font.h"
#include "services/DataAnalytics.h"
#include "services/NuvoSDK.h"
#include "services/WebRequestManager.h"
#include "tests/support/ServiceTestSupport.h"
#include "tests/support/SoundScene.h"

using namespace game;
using platform::engine::Application;
using platform::engine::RuntimePlatform;
using platform::engine::Screen;
using platform::engine::StoredSettings;
using platform::sdk::PublisherBridge;

namespace {

// A world with a client player of the given id and level, registered while it lives.
class ClientPlayerWorld : public ClientWorld {
public:
    // Registers in the body, after both fields are set, so whoever finds the world through the
    // registry reads a complete player.
    ClientPlayerWorld(uint32_t id, int32_t level) : m_ID(id), m_Level(level) { Register(this); }
    ~ClientPlayerWorld() override { Unregister(this); }
    uint32_t GetClientPlayerID() const override { return m_ID; }
    // Hands the level out through the reference and succeeds for whatever level was given, so a
    // world built with (1234, 7) answers true and 7.
    bool GetClientPlayerLevel(int32_t& level) const override {
        level = m_Level;
        return true;
    }
    int32_t GetSeasonIndex() const override { return 0; }
    void ResetSession() override {}

private:
    uint32_t m_ID;
    int32_t m_Level;
};

class SdkTest : public zvtest::ServiceTest {
protected:
    // Runs after each case, including those that never called Init or already called UnInit, so
    // UnInit has to bear being called in any state. The SDK stops first, while settings and the
    // base fixture's surroundings still exist; the base teardown comes last for the same reason.
    void TearDown() override {
        SDK::Ins().UnInit();
        platform::sdk::CrashReporter::Instance().Stop();
        platform::sdk::AnalyticsService::Instance().ResetRecorded();
        Config::ResetSettings();
        Screen::Instance().Reset();
        // Init leaves this at WindowsPlayer, which would otherwise carry over into the next case.
        Setting::platform = RuntimePlatform::Android;
        ServiceTest::TearDown();
    }
};

TEST_F(SdkTest, InsIsOneObject) {
    EXPECT_EQ(&SDK::Ins(), &SDK::Ins());
}

TEST_F(SdkTest, StoredSettingsRefuseEmptyKeysAndSurviveARestart) {
    SDK& sdk = SDK::Ins();
    // Both start values differ from every default used below, so an output the SDK left untouched
    // would show.
    std::string text = "unchanged";
    int32_t number = 99;
    // An empty key is refused, yet the default still reaches the output: a caller that ignores the
    // result gets a usable value.
    EXPECT_FALSE(sdk.GetCacheString("", "default", text));
    EXPECT_EQ(text, "default");
    // True means the key was acceptable, not that something was stored under it; an absent key
    // answers true with the fallback.
    EXPECT_TRUE(sdk.GetCacheString("never-written", "fallback", text));
    EXPECT_EQ(text, "fallback");
    EXPECT_FALSE(sdk.GetCacheInt("", 5, number));
    EXPECT_EQ(number, 5);
    EXPECT_FALSE(sdk.SetCacheInt("", 1));
    EXPECT_FALSE(sdk.SetCacheString("", "x"));
    EXPECT_FALSE(sdk.DeleteCacheKey(""));
    // Neither the refused writes nor the reads may have created the file.
    EXPECT_FALSE(std::filesystem::exists(m_UserData.Path() + "/settings.json"));

    EXPECT_TRUE(sdk.SetCacheInt("SoundVolume", 35));
    EXPECT_TRUE(sdk.SetCacheString("SinglePlayerList", "12,34"));
    EXPECT_TRUE(sdk.SetCacheString("AuctionItemAttentions", "7"));
    EXPECT_TRUE(sdk.DeleteCacheKey("AuctionItemAttentions"));
    EXPECT_TRUE(sdk.DeleteCacheKey("AuctionItemAttentions")) << "deleting an absent key is fine";

    // The engine's store starts afresh from its file, as in the next run.
    StoredSettings::Instance().Open(StoredSettings::Instance().GetPath());
    // The default 0 differs from the stored 35, so a value lost on the way to the file would come
    // back as 0.
    EXPECT_TRUE(sdk.GetCacheInt("SoundVolume", 0, number));
    EXPECT_EQ(number, 35);
    EXPECT_TRUE(sdk.GetCacheString("SinglePlayerList", "", text));
    EXPECT_EQ(text, "12,34");
    // Getting "none" shows that the deletion reached the file as well; a deletion made only in
    // memory would bring back "7" here.
    EXPECT_TRUE(sdk.GetCacheString("AuctionItemAttentions", "none", text));
    EXPECT_EQ(text, "none");
}

TEST_F(SdkTest, DamagedSettingsFileDoesNotStopTheClient) {
    // The text breaks off after the colon, so it does not parse as JSON and no value can be taken
    // from it.
    zvtest::WriteFile(m_UserData.Path() + "/settings.json", "{\"SoundVolume\": ");
    int32_t number = 0;
    EXPECT_TRUE(SDK::Ins().GetCacheInt("SoundVolume", 50, number));
    EXPECT_EQ(number, 50);
    // Writing has to work again after the failed read. 10 differs from the default 50, so the next
    // read proves that it was kept.
    EXPECT_TRUE(SDK::Ins().SetCacheInt("SoundVolume", 10));
    EXPECT_TRUE(SDK::Ins().GetCacheInt("SoundVolume", 50, number));
    EXPECT_EQ(number, 10);
}

TEST_F(SdkTest, FontsComeDefaultFirstAndMissingOnesAsNoFont) {
    zvtest::TempDir data;
    std::filesystem::create_directories(data.Path() + "/fonts");
    // Only the default font gets a file, which leaves the second one missing.
    zvtest::WriteFile(data.Path() + "/fonts/ht.ttf", "font bytes");
    Application::Instance().SetDataPath(data.Path());

    std::vector<std::pair<std::string, bool>> seen;
    // Turns a null font into "(none)", so one list can hold the order, the names and the flags of
    // the calls.
    auto record = [&](const platform::ui::Font* font, bool isDefault) {
        seen.emplace_back(font != nullptr ? font->m_Name : "(none)", isDefault);
    };
    SDK::Ins().GetFont(true, record);
    SDK::Ins().GetFont(false, nullptr);
    EXPECT_TRUE(seen.empty()) << "a preload or a missing callback does nothing";
    SDK::Ins().GetFont(false, record);
    // The missing font is reported with a null pointer and false, after the default one, and not
    // skipped: a caller can count on hearing about both.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"ht", true}, {"(none)", false}}));
}

TEST_F(SdkTest, TextCheckAnswersZeroBeforeReturning) {
    // -1 tells a callback that never ran from one that answered 0. The value is compared right
    // after the call, with nothing drained in between, so the answer has to come synchronously.
    int code = -1;
    SDK::Ins().MsgSecCheck("any text", [&](int32_t c) { code = c; });
    EXPECT_EQ(code, 0);
    SDK::Ins().MsgSecCheck("any text", nullptr);
}

TEST_F(SdkTest, ScreenGettersReadTheSafeArea) {
    Screen::Instance().SetSize(1170, 2532);
    // Left, top, width, height. The numbers all differ, so two getters mixed up would fail: 12 +
    // 1146 leaves 12 of the 1170 at the right, and 141 + 2289 = 2430 leaves 102 of the 2532 at the
    // bottom.
    Screen::Instance().SetSafeArea({12, 141, 1146, 2289});
    SDK& sdk = SDK::Ins();
    EXPECT_EQ(sdk.GetScreenSafeAreaTop(), 141);
    EXPECT_EQ(sdk.GetSafeAreaLeft(), 12);
    EXPECT_EQ(sdk.GetScreenSafeAreaWidth(), 1146);
    EXPECT_EQ(sdk.GetScreenSafeAreaHeight(), 2289);
    EXPECT_EQ(sdk.GetScreenWidth(), 1170);
    EXPECT_EQ(sdk.GetScreenHeight(), 2532);
    EXPECT_EQ(sdk.GetWebGLScreenPixelRatio(), 1.0);
    EXPECT_FALSE(sdk.IsGlobalNewUser());
}

TEST_F(SdkTest, RedeemFollowsTheVersionServersPurchaseFlag) {
    AppSdkHost host;
    EXPECT_FALSE(SDK::Ins().CanRedeem()) << "no version client yet";
    // Creating the object is enough for the SDK to find it. The flags set afterwards show in the
    // next CanRedeem, so they are read at each call and not remembered.
    NetUpdate update;
    EXPECT_FALSE(SDK::Ins().CanRedeem());
    update.m_IsAudit = true;
    EXPECT_FALSE(SDK::Ins().CanRedeem()) << "review mode does not open payment";
    update.m_IsIOSRedeem = true;
    EXPECT_TRUE(SDK::Ins().CanRedeem());
}

TEST_F(SdkTest, InitStartsEveryServiceAndUnInitStopsThemBeforeAnyChatLogin) {
    // Without an id above 0 the chat service is refused before it starts, and its log folder would
    // not appear.
    ASSERT_TRUE(Config::SetSetting("IM_SDK_APP_ID", "1400000001"));
    // A platform other than Windows, so that the WindowsPlayer value expected below cannot simply
    // be the engine's own.
    Application::Instance().SetPlatform(RuntimePlatform::IPhonePlayer);
    AppSdkHost host;
    SDK::Ins().Init();
    EXPECT_TRUE(WebRequestManager::Ins().IsInit());
    EXPECT_TRUE(platform::sdk::CrashReporter::Instance().IsStarted());
    EXPECT_EQ(platform::sdk::CrashReporter::Instance().GetAppId(), Config::CRASH_REPORT_APP_ID);
    EXPECT_TRUE(DataAnalytics::Ins().m_IsInitSuccess);
    EXPECT_TRUE(std::filesystem::is_directory(m_UserData.Path() + "/" + Config::IM_SDK_LOG_DIR));
    EXPECT_EQ(zvtest::LogLines("im sdk init error!"), 0);
    EXPECT_EQ(Setting::platform, RuntimePlatform::WindowsPlayer) << "the Windows value comes last";

    SDK::Ins().UnInit();
    // One such line for each UnInit, since no chat login happened. The log is not cleared in
    // between, so the count goes from 1 to 2.
    EXPECT_EQ(zvtest::LogLines("im sdk not log."), 1);
    EXPECT_FALSE(DataAnalytics::Ins().m_IsInitSuccess);
    EXPECT_FALSE(WebRequestManager::Ins().IsInit());
    SDK::Ins().UnInit();
    EXPECT_EQ(zvtest::LogLines("im sdk not log."), 2) << "a second UnInit is harmless";
}

TEST_F(SdkTest, CrashIdAndChatFoldersComeFromTheDeploymentSettings) {
    ASSERT_TRUE(Config::SetSetting("IM_SDK_APP_ID", "1400000001"));
    ASSERT_TRUE(Config::SetSetting("CRASH_REPORT_APP_ID", "zv-crash-deployed"));
    ASSERT_TRUE(Config::SetSetting("IM_SDK_CONFIG_DIR", "chat/config"));
    ASSERT_TRUE(Config::SetSetting("IM_SDK_LOG_DIR", "chat/log"));
    SDK::Ins().Init();
    EXPECT_EQ(platform::sdk::CrashReporter::Instance().GetAppId(), "zv-crash-deployed");
    // Relative settings are resolved against the user data folder, and the missing parent "chat"
    // is created along the way.
    EXPECT_TRUE(std::filesystem::is_directory(m_UserData.Path() + "/chat/config"));
    EXPECT_TRUE(std::filesystem::is_directory(m_UserData.Path() + "/chat/log"));
    // The configured folders replace the default ones; they are not made in addition to them.
    EXPECT_FALSE(std::filesystem::exists(m_UserData.Path() + "/imsdk"));
    EXPECT_EQ(zvtest::LogLines("im sdk init error!"), 0);
}

// A chat setting the chat service must not start with: the error names it, the chat client is
// never started (it would make its folders), and every other service starts.
TEST_F(SdkTest, ChatDoesNotStartOnABadSettingAndTheRestGoesOn) {
    using Settings = std::vector<std::pair<std::string, std::string>>;
    const std::string appId = "IM_SDK_APP_ID";
    // Begins with the same characters as the user data folder but lies beside it, so comparing the
    // two paths as plain text prefixes would wrongly take it for a folder inside.
    const std::string outside = m_UserData.Path() + "-outside";
    const std::string leaving =
        "im sdk folder (IM_SDK_LOG_DIR) is not below the user data folder: ";
    // Each case pairs the settings with the one line they must log. "log/../../zv-chat-log" starts
    // inside, but the first ".." only undoes "log" and the second leaves the user data folder, so
    // the path has to be resolved before it is judged. "000" consists of digits only and still has
    // the value 0, so checking the characters is not enough.
    const std::pair<Settings, std::string> cases[] = {
        {{{appId, "1400000001"}, {"IM_SDK_CONFIG_DIR", outside}},
         "im sdk folder (IM_SDK_CONFIG_DIR) is not below the user data folder: " + outside},
        {{{appId, "1400000001"}, {"IM_SDK_LOG_DIR", "../zv-chat-log"}}, leaving + "../zv-chat-log"},
        {{{appId, "1400000001"}, {"IM_SDK_LOG_DIR", "log/../../zv-chat-log"}},
         leaving + "log/../../zv-chat-log"},
        {{}, "im sdk app id (IM_SDK_APP_ID) is not a number above 0: "},
        {{{appId, "0"}}, "im sdk app id (IM_SDK_APP_ID) is not a number above 0: 0"},
        {{{appId, "000"}}, "im sdk app id (IM_SDK_APP_ID) is not a number above 0: 000"},
    };
    for (const auto& [settings, logged] : cases) {
        SCOPED_TRACE(logged);
        // The case with no settings needs the app id to be absent; without the reset it would keep
        // the one from the case before.
        Config::ResetSettings();
        for (const auto& [name, value] : settings) {
            ASSERT_TRUE(Config::SetSetting(name, value));
        }
        platform::engine::EngineLog::Instance().ClearRecent();
        SDK::Ins().Init();
        EXPECT_EQ(zvtest::LogLines(logged), 1);
        // This line belongs to a chat client that was started and failed, so its absence shows
        // that the refusal came earlier.
        EXPECT_EQ(zvtest::LogLines("im sdk init error!"), 0);
        EXPECT_FALSE(std::filesystem::exists(m_UserData.Path() + "/imsdk"));
        EXPECT_FALSE(std::filesystem::exists(outside));
        EXPECT_TRUE(platform::sdk::CrashReporter::Instance().IsStarted());
        EXPECT_TRUE(DataAnalytics::Ins().m_IsInitSuccess);
        SDK::Ins().UnInit();
        // Stopped here so that IsStarted in the next round can only be the work of that round's
        // Init.
        platform::sdk::CrashReporter::Instance().Stop();
    }
}

TEST_F(SdkTest, ChatInitFailureIsLoggedAndStartUpGoesOn) {
    ASSERT_TRUE(Config::SetSetting("IM_SDK_APP_ID", "1400000001"));
    // A plain file holds the name, so no folder can be made below it. The settings themselves are
    // valid, which lets the chat client start and then fail.
    zvtest::WriteFile(m_UserData.Path() + "/imsdk", "a file where the chat folders go");
    SDK::Ins().Init();
    EXPECT_EQ(zvtest::LogLines("im sdk init error!"), 1);
    EXPECT_TRUE(DataAnalytics::Ins().m_IsInitSuccess);
}

// Without the application's host the services act as if the version client, the game-server
// session, the windows and the sound were missing: no purchase, a video without muting, and the
// role reports sent as outside review mode.
TEST_F(SdkTest, WithoutAHostTheServicesActAsWithMissingParts) {
    ClientPlayerWorld world(1234, 7);
    EXPECT_FALSE(SDK::Ins().CanRedeem());
    SDK::Ins().Pay("order-1", 12, 101, 0, "ext");
    EXPECT_EQ(PublisherBridge::Instance().CallCount("payFixed"), 0u);
    EXPECT_FALSE(zvtest::LogMentions("pay ")) << "stopped at the purchase flag, silently";

    // The publisher answers at once, so both the muting and the unmuting have happened.
    zvtest::SoundScene sound;
    // The value 3 has to come back through the callback unchanged.
    PublisherBridge::Instance().SetAnswer("showVideo", int32_t{3});
    // A list instead of a single number, so a second callback would be noticed.
    std::vector<int32_t> codes;
    SDK::Ins().ShowVideo(9, "pack", [&](int32_t code) { codes.push_back(code); });
    EXPECT_EQ(PublisherBridge::Instance().CallCount("showVideo"), 1u);
    EXPECT_EQ(codes, std::vector<int32_t>{3});
    EXPECT_TRUE(sound.MusicActions().empty());

    // Pairs each report with the publisher call it must end in. The lambdas only run in the loop
    // below, one at a time, so a wrong count is traced to its own report.
    const std::vector<std::pair<std::function<void()>, const char*>> reports = {
        {[] { SDK::Ins().ReportToInitServiceLog(1234, "1234", 1, 3, "s3"); }, "initServiceLog"},
        {[] { SDK::Ins().ReportToCreateRoleLog(1234, "1234", 3, "s3", 1); }, "createRoleLog"},
        {[] { SDK::Ins().ReportToLevelLog(1234, "1234", 3, "s3", 5); }, "roleUpLevelLog"},
        {[] { SDK::Ins().ReportToVipLevelLog(1, 2); }, "roleUpVipLevelLog"},
        {[] { SDK::Ins().ReportToGateLog("g1", "first"); }, "roleUpGateLog"},
        {[] { SDK::Ins().ReportToLogoutServerLog(); }, "logoutServer"},
    };
    for (const auto& [report, call] : reports) {
        SCOPED_TRACE(call);
        report();
        EXPECT_EQ(PublisherBridge::Instance().CallCount(call), 1u);
    }
}

}  // namespace
