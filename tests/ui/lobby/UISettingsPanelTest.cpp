// The settings window over the data-store root's settings and the device's key/value store, and
// the gift-code window against the bundled game server.
#include "ui/lobby/UISettingsPanel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "framework/Setting.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetProtocol.h"
#include "platform/engine/StoredSettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toolkit.h"
#include "services/SDK.h"
#include "tests/support/WindowHarness.h"
#include "ui/lobby/UIRedeemCode.h"

using namespace game;

namespace {

// Drives the settings and gift-code windows by their on-screen paths and checks what each action
// leaves behind. Settings are followed through two places: the data store, which changes while the
// window is open, and the device's key/value store, which is written when it closes. Gift codes
// are followed to the request body the server received, the notices shown, or the request parked
// in the client while the connection is down. Open, Close and Tap each advance the harness
// afterwards, so a test reads the state after the UI has run.
class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        // The key/value store is reached through a shared instance, so values left by an earlier
        // test would hide whether this one wrote anything.
        for (const char* key : {DataManager::kMusicVolumeKey, DataManager::kSoundVolumeKey,
                                DataManager::kPowerOpenKey, DataManager::kScreenEffectKey}) {
            platform::engine::StoredSettings::Instance().DeleteKey(key);
        }
    }

    DataManager& Data() { return m_Harness.Data(); }
    platform::ui::TestDriver& Driver() { return m_Harness.Driver(); }
    void Open(UI_WND wnd) {
        m_Harness.Open(wnd);
        m_Harness.Advance(0.5f);
    }
    void Close(UI_WND wnd) {
        m_Harness.Hide(wnd);
        m_Harness.Advance(0.5f);
    }
    // A failed ASSERT leaves only this helper: the calling test is marked failed but carries on
    // with its next line.
    void Tap(const std::string& path) {
        ASSERT_TRUE(Driver().Tap(path)) << Driver().LastFailure();
        m_Harness.Advance(0.1f);
    }
    // Yields -1 for a key with no entry, which cannot be confused with a volume of 0 or an option
    // stored as 0.
    static int32_t Stored(const std::string& key) {
        int32_t value = -1;
        SDK::Ins().GetCacheInt(key, -1, value);
        return value;
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

TEST_F(SettingsWindowTest, ShowsTheStoredValuesAndStoresTheMovedOnesWhenItCloses) {
    Data().m_MusicValue = 40;
    Data().m_SoundValue = 70;
    Data().m_PowerOpen = true;
    Data().m_ShowScreenEffect = false;
    Open(UI_WND::WT_Settings);
    auto* window = m_Harness.Window<UISettingsPanel>(UI_WND::WT_Settings);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->_bgMusic, nullptr);
    EXPECT_FLOAT_EQ(window->_bgMusic->value(), 40.0f);
    EXPECT_FLOAT_EQ(window->_effectMusic->value(), 70.0f);
    // The page runs opposite to the stored flag: page 0 is on and page 1 is off, while the store
    // holds 1 for on and 0 for off.
    EXPECT_EQ(Driver().Page("WT_Settings.powerBtn", "state"), 0) << "on";
    EXPECT_EQ(Driver().Page("WT_Settings.clickBtn", "state"), 1) << "off";

    ASSERT_TRUE(Driver().Slide("WT_Settings.MusicSlider", 0.0f));
    EXPECT_EQ(Data().m_MusicValue, 0);
    EXPECT_EQ(Stored(DataManager::kMusicVolumeKey), -1) << "nothing is written while open";

    Close(UI_WND::WT_Settings);
    // Sliding to 0 tells a stored zero apart from the -1 of a missing entry. The sound volume was
    // never moved, yet its 70 is stored too, so closing writes untouched settings as well.
    EXPECT_EQ(Stored(DataManager::kMusicVolumeKey), 0);
    EXPECT_EQ(Stored(DataManager::kSoundVolumeKey), 70);
    EXPECT_EQ(Stored(DataManager::kPowerOpenKey), 1);
    EXPECT_EQ(Stored(DataManager::kScreenEffectKey), 0);
}

TEST_F(SettingsWindowTest, SliderValuesAreTruncatedToWholePercents) {
    Open(UI_WND::WT_Settings);
    // Both inputs would expose rounding: 37.9 would become 38, and 12.5 could become 13.
    ASSERT_TRUE(Driver().Slide("WT_Settings.MusicSlider", 37.9f));
    ASSERT_TRUE(Driver().Slide("WT_Settings.effectSlider", 12.5f));
    EXPECT_EQ(Data().m_MusicValue, 37);
    EXPECT_EQ(Data().m_SoundValue, 12);
}

TEST_F(SettingsWindowTest, TheSoundSliderSetsTheStoredValueAndTheUiVolume) {
    Data().OnSwitchMap(true);
    Open(UI_WND::WT_Settings);
    ASSERT_TRUE(Driver().Slide("WT_Settings.effectSlider", 60.0f));
    EXPECT_EQ(Data().m_SoundValue, 60);
    // The slider's percentage becomes a fraction for the toolkit: 60 / 100 = 0.6.
    EXPECT_FLOAT_EQ(platform::ui::Toolkit::Inst()->GetSounds().Volume(), 0.6f);
}

TEST_F(SettingsWindowTest, OptionsFlipAtOnceAndThePowerModeIsAppliedWhenTheWindowCloses) {
    Setting::platform = platform::engine::RuntimePlatform::Android;
    Data().m_PowerOpen = false;
    Data().m_ShowScreenEffect = false;
    Open(UI_WND::WT_Settings);

    Tap("WT_Settings.powerBtn");
    EXPECT_TRUE(Data().m_PowerOpen);
    EXPECT_EQ(Driver().Page("WT_Settings.powerBtn", "state"), 0);
    Setting::powerSave = false;
    Tap("WT_Settings.clickBtn");
    EXPECT_TRUE(Data().m_ShowScreenEffect);
    EXPECT_EQ(Driver().Page("WT_Settings.clickBtn", "state"), 0);
    EXPECT_FALSE(Setting::powerSave) << "the mode waits for the close";

    Tap("WT_Settings.powerBtn");
    EXPECT_FALSE(Data().m_PowerOpen);
    EXPECT_EQ(Driver().Page("WT_Settings.powerBtn", "state"), 1);
    // Set to the opposite of the option, which is now off, so the false read after closing can
    // only come from the mode being applied again.
    Setting::powerSave = true;
    Tap("WT_Settings.bg.closeBtn");
    m_Harness.Advance(0.5f);
    EXPECT_EQ(Stored(DataManager::kPowerOpenKey), 0) << "toggled twice: as before";
    EXPECT_FALSE(Setting::powerSave) << "applied again with that value";
    EXPECT_EQ(Stored(DataManager::kScreenEffectKey), 1);
}

TEST_F(SettingsWindowTest, TheServerButtonOpensTheServerListForASwitch) {
    Open(UI_WND::WT_Settings);
    Tap("WT_Settings.chooseServer");
    auto* list = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_ServerList);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsShow());
    EXPECT_EQ(list->m_ShowParam1, 2);
}

// One gift-code entry and its expected outcome. The notices are compared as a whole list, so an
// empty list means that none may appear.
struct CodeCase {
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    std::string code;
    // The body the server receives; empty when nothing is sent.
    std::vector<uint8_t> body;
    std::vector<std::string> notices;
};

class GiftCodeTest : public SettingsWindowTest, public ::testing::WithParamInterface<CodeCase> {};

// Cycles through the alphabet, so 32 characters are A to Z followed by A to F; a shifted or cut
// body would not match.
std::string CodeOf(std::size_t length) {
    std::string code;
    for (std::size_t i = 0; i < length; ++i) {
        code += static_cast<char>('A' + i % 26);
    }
    return code;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    // Copies by range rather than up to a terminator, so the zero bytes that pad a short code are
    // kept.
    return {text.begin(), text.end()};
}

TEST_P(GiftCodeTest, SendsTheCodeAsTypedOrSaysWhyNot) {
    const CodeCase& c = GetParam();
    Open(UI_WND::WT_RedeemCode);
    ASSERT_TRUE(Driver().Type("WT_RedeemCode.input", c.code));
    Tap("WT_RedeemCode.okBtn");

    if (!c.body.empty()) {
        ASSERT_TRUE(m_Harness.RunUntil([&] {
            return !m_Harness.Sent(c2s_request_active_code).empty();
        })) << "sent";
        EXPECT_EQ(m_Harness.Sent(c2s_request_active_code).front().m_Body, c.body);
    } else {
        // With no request to wait for, the harness runs a short while so that one sent by mistake
        // has time to arrive.
        m_Harness.Advance(0.2f);
        EXPECT_TRUE(m_Harness.Sent(c2s_request_active_code).empty());
    }
    EXPECT_EQ(m_Harness.Notices(), c.notices);
    EXPECT_TRUE(m_Harness.Window<UIRedeemCode>(UI_WND::WT_RedeemCode)->IsShow())
        << "the window stays for the next code";
}

// The body is always the full 32-byte field. A code of 32 letters fills it with no terminator,
// while " ab C " takes 6 bytes, spaces included, and is followed by 26 zeros.
INSTANTIATE_TEST_SUITE_P(
    Codes, GiftCodeTest,
    ::testing::Values(
        CodeCase{"Empty", "", {}, {"请输入兑换码"}},
        // Eleven characters of three bytes each: 33 bytes do not fit the 32-byte field.
        CodeCase{"ElevenCjkCharacters", "礼包码礼包码礼包码礼包", {}, {"兑换码格式错误"}},
        CodeCase{"ThirtyTwoAsciiFillTheField", CodeOf(32), Bytes(CodeOf(32)), {}},
        CodeCase{
            "KeptAsTyped", " ab C ", Bytes(std::string(" ab C ") + std::string(26, '\0')), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsWindowTest, ReopeningTheGiftCodeWindowEmptiesTheInput) {
    Open(UI_WND::WT_RedeemCode);
    ASSERT_TRUE(Driver().Type("WT_RedeemCode.input", "CODE1"));
    Close(UI_WND::WT_RedeemCode);
    Open(UI_WND::WT_RedeemCode);
    EXPECT_EQ(Driver().Text("WT_RedeemCode.input"), "");
}

TEST_F(SettingsWindowTest, ACodeTypedWhileTheSessionIsDownIsKeptForTheReplay) {
    Open(UI_WND::WT_RedeemCode);
    m_Harness.Server().Drop(0);
    // The client must have noticed the drop before the button's handler runs; otherwise it would
    // still take the session as connected.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return !m_Harness.Client().CheckSocketConnectState(); }));
    // The reconnect window now covers the screen; the button's handler runs as a tap would.
    auto* window = m_Harness.Window<UIRedeemCode>(UI_WND::WT_RedeemCode);
    ASSERT_TRUE(Driver().Type("WT_RedeemCode.input", "LATER"));
    window->OnOkBtnClick();

    EXPECT_TRUE(m_Harness.Sent(c2s_request_active_code).empty());
    EXPECT_TRUE(m_Harness.Notices().empty()) << "nothing is shown at once";
    // The parked request is kept as its protocol id and the typed text, so both are checked.
    const NetClientMsg& parked = *m_Harness.Client().m_NetClientMsg;
    EXPECT_EQ(parked.m_CacheProtoID, c2s_request_active_code);
    EXPECT_EQ(parked.m_CacheParamStr, "LATER");
}

}  // namespace
