// The shared texts and formats: placeholders, counts, durations, colours, shown ids, emoji
// pictures and server names; the server's text markup over the name cache; the card sounds, a
// sound asked for twice while it loads, and the UI point over an engine point.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "data/DataManager.h"
#include "framework/ECamera.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Node.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Toolkit.h"
#include "services/Loader.h"
#include "tests/support/AssetTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ResetGlobals.h"
#include "ui/core/UICommonFun.h"
#include "world/World.h"

using namespace game;

namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The language texts of the formats and markup below, the stores and a world.
class UICommonFunTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        m_Config = std::make_unique<ConfigManager>();
        m_Config->m_Configs = std::make_unique<ConfigExport>();
        m_Config->m_Languages[LAN_TYPE::UI] = {
            {"formatTime", "{0}d {1}:{2}:{3}"},
            {"nearday", "{0}d{1}h"},
            {"nearhour", "{0}h{1}m"},
            {"nearmin", "{0}m{1}s"},
            {"nearsecond", "{0}s"},
            {"ServerName3", "Dawn"},
            {"defaultServerName", "server {0}"},
            {"mail_gift", "{0} sent {1}"},
            {"mail_title", "A gift"},
            {"mail_rank", "rank {0}"},
        };
        m_Config->m_Languages[LAN_TYPE::CompeteDummyTB] = {{"1", "Iron Guard"}};
        ASSERT_TRUE(m_Config->m_Configs->LoadCompeteDummySetting(
            "CompeteDummySetting.bytes", Bytes("Id\tTypeId\tName\n7\t1\t1\n")));
        m_Data = std::make_unique<DataManager>();
        m_World = std::make_unique<World>();
    }
    void TearDown() override {
        m_World.reset();
        m_Data.reset();
        m_Config.reset();
        zvtest::ResetGlobals();
    }

    std::unique_ptr<ConfigManager> m_Config;
    std::unique_ptr<DataManager> m_Data;
    std::unique_ptr<World> m_World;
};

TEST(UICommonFunCountTest, ShortensWithOneDecimalBelowTenThousandThenTruncates) {
    const std::pair<int64_t, const char*> cases[] = {
        {-1, "0"},
        {999, "999"},
        {1000, "1.0K"},
        {1500, "1.5K"},
        {1050, "1.1K"},
        {9999, "10.0K"},
        {10'000, "10K"},
        {9'999'999, "9999K"},
        {10'000'000, "10M"},
        {9'999'999'999, "9999M"},
        {10'000'000'000, "10G"},
        {9'999'999'999'999, "9999G"},
        {10'000'000'000'000, "10T"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(UICommonFun::FormatNum(value), text) << value;
    }
}

TEST(UICommonFunIdTest, ShownIdsCarryTheirPrefixAndReadBack) {
    EXPECT_EQ(UICommonFun::GetShowID(12345), "765512345");
    const std::pair<const char*, uint32_t> reads[] = {
        {"7655", 0},           {"76551a345", 0},
        {"765512345", 12345},  {"99994294967295", 4294967295u},
        {"99994294967296", 0},
    };
    for (const auto& [text, id] : reads) {
        EXPECT_EQ(UICommonFun::GetRealID(text), id) << text;
    }
    for (uint32_t id : {1u, 19u, 77u, 4294967295u}) {
        EXPECT_EQ(UICommonFun::GetRealID(UICommonFun::GetShowID(id)), id);
    }
}

TEST(UICommonFunColourTest, SixHexDigitsAfterTheHashOrWhite) {
    const platform::engine::Color white = platform::engine::Color::White();
    const std::pair<const char*, platform::engine::Color> cases[] = {
        {"#FF8000", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
        {"#ff8000cc", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
        {"FF8000", white},
        {"#FF", white},
        {"#FF80G0", white},
        {"", white},
    };
    for (const auto& [text, colour] : cases) {
        EXPECT_EQ(UICommonFun::FormatColor(text), colour) << text;
    }
    EXPECT_NEAR(UICommonFun::FormatColor("#FF8000").g, 0.502f, 0.001f);
}

TEST(UICommonFunEmojiTest, PathOfTheNumberInTheMarkupOrGiven) {
    EXPECT_EQ(UICommonFun::GetEmojiPath("{emoji='3'}"), "ui://chat/Emoji3");
    EXPECT_EQ(UICommonFun::GetEmojiPath("{emoji='c'}"), "");
    EXPECT_EQ(UICommonFun::GetEmojiPath(5), "ui://chat/Emoji5");
    EXPECT_EQ(UICommonFun::GetEmojiPath(6), "");
    EXPECT_EQ(UICommonFun::GetEmojiPath(0), "");
}

TEST(UICommonFunFillTest, PlacesAreFilledOnceAndOtherBracesStay) {
    // An inserted text is not read again for places.
    EXPECT_EQ(UICommonFun::FormatStr("{0}{1}", "{1}", "x"), "{1}x");
    EXPECT_EQ(UICommonFun::FormatStr("{2} and {0}", "a"), "{2} and a");
    EXPECT_EQ(UICommonFun::FormatStr("{{0}} {01} {", 7), "{7} {01} {");
    EXPECT_EQ(UICommonFun::FormatStr("{{0}}"), "{{0}}");
}

TEST_F(UICommonFunTextTest, DurationsAsClockOrDayText) {
    struct Case {
        int32_t seconds;
        bool showAll, forceShowMin;
        const char* text;
    };
    const Case cases[] = {
        {0, false, false, "0"},
        {59, false, false, "59"},
        {59, false, true, "00:59"},
        {61, false, false, "01:01"},
        {59, true, false, "00:00:59"},
        {3600, false, false, "01:00:00"},
        {86400, false, false, "1d 00:00:00"},
        {90061, false, false, "1d 01:01:01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UICommonFun::FormatTime(c.seconds, c.showAll, c.forceShowMin), c.text)
            << c.seconds << " " << c.showAll << " " << c.forceShowMin;
    }
}

TEST_F(UICommonFunTextTest, FramesCountInWholeSecondsSinceTheBeginFrame) {
    m_World->m_GameLoop = 500;
    EXPECT_EQ(UICommonFun::FormatFrame(500, false, false), "0");
    EXPECT_EQ(UICommonFun::FormatFrame(600, false, false), "0") << "a frame still to come";
    EXPECT_EQ(UICommonFun::FormatFrame(500 - 31, false, false), "01");
    EXPECT_EQ(UICommonFun::FormatFrame(500 - 16 * 75, false, false), "01:15");
}

TEST_F(UICommonFunTextTest, NearTimeInItsTwoLargestUnits) {
    const std::pair<int32_t, const char*> cases[] = {
        {60, "60s"},    {61, "1m1s"},     {3600, "60m0s"},
        {3601, "1h0m"}, {86400, "24h0m"}, {86401, "1d0h"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(UICommonFun::GetNearTime(seconds), text) << seconds;
    }
}

TEST_F(UICommonFunTextTest, ServerNameByIndexOrTheDefault) {
    EXPECT_EQ(UICommonFun::GetServerName(3), "Dawn");
    EXPECT_EQ(UICommonFun::GetServerName(4), "server 4");
}

TEST_F(UICommonFunTextTest, SegmentNamesThePlayerOnceTheCacheAnswers) {
    const std::string mail = "{Text='mail_gift' Param='roleid123,num25000'}";
    EXPECT_EQ(UICommonFun::FormatServerStr(mail), " sent 25K");
    CacheData& cache = m_Data->m_Cache;
    EXPECT_TRUE(cache._waitRespondRoleIDs.contains(123)) << "the name was asked for";
    EXPECT_TRUE(cache._requstRoleIDs.empty()) << "and its batch sent";

    cache.UpdateRoleCache(123, 0, 1, 0, 0, 0, true, 0.0, 0, "Fox", 0);
    EXPECT_EQ(UICommonFun::FormatServerStr(mail), "Fox sent 25K");
    // A name holding a place is shown as written.
    cache.UpdateRoleCache(123, 0, 1, 0, 0, 0, true, 0.0, 0, "{1}", 0);
    EXPECT_EQ(UICommonFun::FormatServerStr(mail), "{1} sent 25K");
}

TEST_F(UICommonFunTextTest, SegmentTextsByKeyAndParameters) {
    const uint32_t dummy = 0x40000000u | 7u;
    const std::pair<std::string, std::string> cases[] = {
        // No UI text for the key: the markup itself.
        {"{Text='unknown' Param='1'}", "{Text='unknown' Param='1'}"},
        {"no markup", "no markup"},
        {"{Text='mail_gift", "{Text='mail_gift"},
        {"before {Text='mail_title'} after", "A gift"},
        {"{Text='mail_gift' Param='roleid" + std::to_string(dummy) + ",num999'}",
         "Iron Guard sent 999"},
        // Parameters that do not read as numbers keep their text.
        {"{Text='mail_gift' Param='roleidx,num2.5'}", "roleidx sent num2.5"},
        {"{Text='mail_gift' Param='num4294967296,'}", "num4294967296 sent "},
        {"{Text='mail_rank' Param='3'}", "rank 3"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(UICommonFun::FormatServerStr(text), shown) << text;
    }
}

TEST_F(UICommonFunTextTest, SeveralSegmentsJoinedWithoutWhatStandsAround) {
    const std::pair<std::string, std::string> cases[] = {
        {"<{Text='mail_title'}-{Text='mail_rank' Param='2'}>", "A giftrank 2"},
        {"} {Text='mail_rank' Param='1'}", "rank 1"},
        {"{Text='mail_title'} {Text='mail_rank'", "A gift"},
        {"plain } text", "plain } text"},
        {"{Text='mail_title'", "{Text='mail_title'"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(UICommonFun::FormatMultiServerStr(text), shown) << text;
    }
}

// The toolkit's sound player and the asset loader over a scratch package folder.
class UICommonFunSoundLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        m_Folders = std::make_unique<zvtest::ScratchFolders>();
        m_Toolkit = std::make_unique<platform::ui::Toolkit>();
        Loader::Ins().Init();
    }
    void TearDown() override {
        UICommonFun::ReleaseAllLoadedAudio();
        Loader::Ins().Init();
        m_Toolkit.reset();
        m_Folders.reset();
        zvtest::ResetGlobals();
    }
    const platform::ui::Sounds& Sounds() const { return m_Toolkit->GetSounds(); }

    std::unique_ptr<zvtest::ScratchFolders> m_Folders;
    std::unique_ptr<platform::ui::Toolkit> m_Toolkit;
};

TEST_F(UICommonFunSoundLoadTest, ASecondAskWhileTheSoundLoadsPlaysNothing) {
    m_Folders->Write("package/click.wav", "wav");
    UICommonFun::PlaySoundPath("click.wav");
    UICommonFun::PlaySoundPath("click.wav");
    ASSERT_TRUE(zvtest::PumpUntilIdle());
    EXPECT_EQ(Sounds().Log().size(), 1u);
    EXPECT_EQ(UICommonFun::m_LoadedAudioAssistNames, (std::vector<std::string>{"click.wav"}));
}

TEST_F(UICommonFunSoundLoadTest, CardSoundStartsAndStopsOnlyForACardWithOne) {
    m_Folders->Write("package/roar.wav", "{\"length\": 3}");
    ConfigManager config;
    config.m_Configs = std::make_unique<ConfigExport>();
    ASSERT_TRUE(config.m_Configs->LoadCardSetting(
        "CardSetting.bytes", Bytes("CardID\tActionSound\n101\troar.wav\n102\t\n")));

    UICommonFun::PlayCardSound(102, true);
    UICommonFun::PlayCardSound(103, true);
    ASSERT_TRUE(zvtest::PumpUntilIdle());
    EXPECT_TRUE(Sounds().Log().empty()) << "no sound, no row";

    UICommonFun::PlayCardSound(101, true);
    ASSERT_TRUE(zvtest::PumpUntilIdle());
    EXPECT_EQ(Sounds().Playing(), (std::vector<std::string>{"roar.wav"}));
    UICommonFun::PlayCardSound(102, false);
    EXPECT_EQ(Sounds().Playing(), (std::vector<std::string>{"roar.wav"}));
    UICommonFun::PlayCardSound(101, false);
    EXPECT_TRUE(Sounds().Playing().empty());
}

// A camera at the origin looking along +z on an 800 x 600 screen, whose top edge at depth 10 is
// 5.7735 up.
class UIScreenPointTest : public zvtest::EngineFixture {
protected:
    void SetUp() override {
        zvtest::EngineFixture::SetUp();
        platform::engine::Screen::Instance().SetSize(800, 600);
        platform::engine::Node* node = platform::engine::Node::Create("camera").Get();
        ECamera::MainCamera = platform::engine::Ref<platform::engine::Camera>(
            node->AddComponent<platform::engine::Camera>());
        platform::ui::Toolkit::Of(Engine()).GetStage().SetScreenSize(800, 600);
        m_Data = std::make_unique<DataManager>();
    }
    void TearDown() override {
        m_Data.reset();
        ECamera::MainCamera = {};
        platform::engine::Screen::Instance().Reset();
        zvtest::EngineFixture::TearDown();
    }
    std::unique_ptr<DataManager> m_Data;
};

TEST_F(UIScreenPointTest, UIPointsCountFromTheTopOfTheScreen) {
    struct Case {
        platform::engine::Vec3 point;
        bool engine;
        platform::engine::Vec3 ui;
    };
    const Case cases[] = {
        {{0, 0, 10}, true, {400, 300, 0}},
        {{0, 5.7735f, 10}, true, {400, 0, 0}},
        {{0, -5.7735f, 10}, true, {400, 600, 0}},
        // Logic (x, y, height): 32 units a tile, height 2048 on the ground.
        {{0, 320, 2048 + 32 * 5.7735f}, false, {400, 0, 0}},
    };
    for (const Case& c : cases) {
        const platform::engine::Vec3 ui =
            UICommonFun::GameToScreenPoint(c.point.x, c.point.y, c.point.z, c.engine);
        EXPECT_NEAR(ui.x, c.ui.x, 0.05f);
        EXPECT_NEAR(ui.y, c.ui.y, 0.05f);
        EXPECT_EQ(ui.z, 0.0f);
    }
}

}  // namespace
