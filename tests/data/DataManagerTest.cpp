// The data manager's frame step and delayed requests over a scripted game-server session, its
// stored settings and its random role names.
#include "data/DataManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvRandom.h"
#include "framework/ESound.h"
#include "framework/Setting.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Clock.h"
#include "platform/ui/Toolkit.h"
#include "services/SDK.h"
#include "tests/support/CaseName.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/ScratchPackage.h"
#include "tests/support/ServiceTestSupport.h"
#include "tests/support/SoundScene.h"
#include "world/World.h"

using namespace game;
using zvtest::Bytes;

namespace {

// The span borrows the characters and copies nothing, so the text must outlive the loader call it
// is passed to. The tests pass a literal or a local string still in scope.
std::span<const uint8_t> Text(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A data manager over a valid game-server session on the manual clock, with a user data folder
// of its own for the stored settings.
class DataManagerTest : public ::testing::Test {
protected:
    // The manager is not created here. A test can therefore put configuration, a world or a sound
    // scene in place before its first Data() call runs Init.
    void SetUp() override {
        zvtest::ResetGlobals();
        platform::engine::Application::Instance().SetPersistentDataPath(m_UserData.Path());
        platform::engine::Clock::Instance().UseManual(0, zvtest::kStartMs);
        ASSERT_TRUE(m_Client.Init());
        m_Client.Open(NetClient::SOCKET_STATE::ConnectSuccess);
    }
    // The manager goes first, while the client it sends through is still initialised. The globals
    // are reset last, once nothing in the fixture needs them.
    void TearDown() override {
        m_Data.reset();
        m_Client.UnInit();
        zvtest::ResetGlobals();
    }
    // Creates and initialises the manager on the first call and returns the same one afterwards.
    // Anything Init should find has to exist before that first call.
    DataManager& Data() {
        if (!m_Data) {
            m_Data = std::make_unique<DataManager>();
            m_Data->Init();
        }
        return *m_Data;
    }
    // One rendered frame of dt seconds on the clock and in the manager.
    void Frame(float dt) {
        // Rounding keeps the step exact in whole milliseconds: a float product that lands just
        // under 40 would otherwise be cut to 39. The clock moves before the manager's frame, so
        // requests made inside FrameLoop see the new time.
        platform::engine::Clock::Instance().AdvanceMs(std::lround(dt * 1000.0f));
        Data().FrameLoop(dt);
    }
    // Each entry is one whole message: the id in the first two bytes, low byte first, and the body
    // from byte 6 on.
    const std::vector<Bytes>& Sent() { return m_Client.Conn().m_Sent; }

    zvtest::TempDir m_UserData;
    zvtest::TestClient m_Client;
    std::unique_ptr<DataManager> m_Data;
};

TEST_F(DataManagerTest, StoreTimersRunOnceMoreThanATenthHasGathered) {
    struct Step {
        float dt;
        float gathered;  // s_deltaTime after the frame; 0 once the timers ran
    };
    // The excess is dropped when the timers run: three frames of 0.04 s gather 0.12 s, yet the
    // value returns to 0 and not to 0.02. In the last pair, 0.099 stays below the limit and 0.002
    // more makes 0.101. The sum is static, so the first row also relies on it starting at 0.
    const Step steps[] = {
        {0.04f, 0.04f},   {0.04f, 0.08f}, {0.04f, 0.0f},  // every third 0.04 s frame
        {0.04f, 0.04f},   {0.04f, 0.08f}, {0.04f, 0.0f},
        {0.1f, 0.0f},                     // a 32-bit 0.1 is above 0.1 in double precision
        {0.05f, 0.05f},   {0.05f, 0.0f},  // so do two 0.05 s frames
        {0.099f, 0.099f}, {0.002f, 0.0f},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        Frame(steps[i].dt);
        EXPECT_FLOAT_EQ(DataManager::s_deltaTime, steps[i].gathered);
    }
}

// The delays count down only when the gathered time passes a tenth, which here is every third
// frame or 120 ms. That is why the delayed requests fall on multiples of 120 ms, such as 360 = 3 x
// 120 and 960 = 8 x 120, whichever call armed them.
TEST_F(DataManagerTest, LoginDataAskedTwiceArmsTheDelaysTwiceAndTheCoolDownsHoldTheFriends) {
    // Frames of 0.04 s for 3.2 s; the login data is asked at 0 s and again at 1 s.
    struct Request {
        uint16_t id;
        Bytes body;
        int atMs;
    };
    std::vector<Request> seen;
    // Picks up only the messages added since the last call, so the client's list must keep growing
    // and must not be cleared during the test. Messages sent in the same frame share its time and
    // keep their sending order.
    auto collect = [&](int nowMs) {
        for (std::size_t i = seen.size(); i < Sent().size(); ++i) {
            const Bytes& b = Sent()[i];
            seen.push_back(
                {static_cast<uint16_t>(b[0] | b[1] << 8), Bytes(b.begin() + 6, b.end()), nowMs});
        }
    };
    Data().CheckApplyLoginData();
    collect(0);
    // 80 frames of 40 ms reach 3200 ms, well past the last expected request at 2520 ms, so a
    // surplus request would still be caught.
    for (int frame = 1; frame <= 80; ++frame) {
        Frame(0.04f);
        collect(frame * 40);
        // Frame 25 ends at 1000 ms with 0.04 s already gathered since the timers ran at 960 ms.
        // The next run is therefore at 1080 ms, and the prize request follows at the third run,
        // 1320 ms: 320 ms after the call instead of the 360 ms seen the first time.
        if (frame == 25) {
            Data().CheckApplyLoginData();
            collect(frame * 40);
        }
    }
    // The blacklist needs thirteen timer runs. Counted from 0 ms that would be 1560 ms, but the
    // second call restarts the count, so the runs from 1080 ms on end at 1080 + 12 x 120 = 2520
    // ms. The friend delay had already fired at 960 ms, so its second arming is a fresh countdown,
    // ending at 1920 ms.
    const Request expected[] = {
        {c2s_apply_player_login_data, {0x00}, 0},
        {c2s_get_prize_info_request, {}, 360},
        {c2s_request_friend_be_apply_data, {}, 960},
        {c2s_request_friend_data, {}, 960},
        {c2s_apply_player_login_data, {0x00}, 1000},
        {c2s_get_prize_info_request, {}, 1320},
        // The second call overwrote the first blacklist countdown; the second friend delay
        // (at 1.92 s) meets both cool-downs.
        {c2s_get_relationship_list_request, {0x02}, 2520},
    };
    // Stops here on a wrong count, because the loop below indexes the expected array by the number
    // of messages seen.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("request " + std::to_string(i));
        EXPECT_EQ(seen[i].id, expected[i].id);
        EXPECT_EQ(seen[i].body, expected[i].body);
        EXPECT_EQ(seen[i].atMs, expected[i].atMs);
    }
    // A delay of 0 means nothing is pending. Reading it separates a delay that ran out and was
    // held by the cool-downs from one that is still counting.
    EXPECT_EQ(Data()._delayApplyFrientData, 0.0f) << "the second friend delay ran out too";
    EXPECT_EQ(Data()._delayApplyBlackData, 0.0f);
}

TEST_F(DataManagerTest, OnceTheLoginDataArrivedNothingIsAskedOrArmed) {
    Data().m_IsLoadLoginData = true;
    Data().CheckApplyLoginData();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Data()._delayApplyPrizeData, 0.0f);
    EXPECT_EQ(Data()._delayApplyFrientData, 0.0f);
    EXPECT_EQ(Data()._delayApplyBlackData, 0.0f);
}

TEST_F(DataManagerTest, ClearingDropsTheLoginFlagsAndTheDelays) {
    Data().CheckApplyLoginData();
    // Set after the call on purpose: with the flag already up, CheckApplyLoginData would arm no
    // delay and the zero checks below would hold without ClearData doing anything.
    Data().m_IsLoadLoginData = true;
    Data().m_IsReconnectDate = true;
    Data().m_IsSwitchServerData = true;
    Data().m_Tong.m_TongID = 9;
    Data().ClearData();
    EXPECT_FALSE(Data().m_IsLoadLoginData);
    EXPECT_FALSE(Data().m_IsReconnectDate);
    EXPECT_FALSE(Data().m_IsSwitchServerData);
    EXPECT_EQ(Data()._delayApplyPrizeData, 0.0f);
    EXPECT_EQ(Data()._delayApplyFrientData, 0.0f);
    EXPECT_EQ(Data()._delayApplyBlackData, 0.0f);
    EXPECT_EQ(Data().m_Tong.m_TongID, 0u);
    // 100 frames make 4 s, longer than any delay the call arms, so a countdown that survived
    // ClearData would show up as a second message.
    for (int i = 0; i < 100; ++i) {
        Frame(0.04f);
    }
    EXPECT_EQ(Sent().size(), 1u) << "only the first login-data request";
}

TEST_F(DataManagerTest, AClientPlayerWithoutANicknameIsRenamed) {
    ConfigManager config;
    config.m_Configs = std::make_unique<ConfigExport>();
    std::string rows = "Id\tFirstName\tSecondName\n";
    // Every id from 0 to 99 gets the same two parts, so the name is the same whichever numbers are
    // drawn and no seed is needed.
    for (int id = 0; id < 100; ++id) {
        rows += std::to_string(id) + "\t1\t2\n";
    }
    ASSERT_TRUE(config.m_Configs->LoadRandomRoleName("RandomRoleName.bytes", Text(rows)));
    // The table rows hold text keys, not names: key 1 gives Brave and key 2 gives Fox. The
    // configuration and the world are not handed to the manager, so both locals must be alive when
    // it looks them up.
    config.m_Languages[LAN_TYPE::NameTB] = {{"1", "Brave"}, {"2", "Fox"}};
    World world;
    world.m_ClientPlayerID = 77;
    Player* player = world.NewPlayer(77);
    ASSERT_NE(player, nullptr);

    Data().CheckApplyLoginData();
    // The rename goes out before the login-data request, which is why the name is read from the
    // first message below.
    ASSERT_EQ(m_Client.SentIds(),
              (std::vector<uint16_t>{c2s_request_modify_nick_name, c2s_apply_player_login_data}));
    Bytes name(Sent()[0].begin() + 6, Sent()[0].end());
    // The name travels in a fixed field of 32 bytes padded with zeros: 8 letters of BraveFox, then
    // 24 zero bytes.
    Bytes expected(32, 0);
    std::string text = "BraveFox";
    std::copy(text.begin(), text.end(), expected.begin());
    EXPECT_EQ(name, expected);

    // A named player is left alone.
    player->m_NickName = "Someone";
    // With the login data marked as loaded it is not asked for again, so the count can stay at 2.
    Data().m_IsLoadLoginData = true;
    Data().CheckApplyLoginData();
    EXPECT_EQ(Sent().size(), 2u);
}

struct NameCase {
    const char* name;
    bool firstRow;   // the row of the first drawn number exists
    bool secondRow;  // the row of the second drawn number exists
    const char* expected;
};

class RandomNameTest : public DataManagerTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(RandomNameTest, TakesEachPartFromItsRow) {
    const NameCase& c = GetParam();
    // Draws the two numbers in advance, so that the table can be built around exactly the rows
    // GetRandomName will look up after the same seed is set again.
    ZvRandom::RandomSeed(2024);
    const auto first = static_cast<int32_t>(ZvRandom::Random(100));
    const auto second = static_cast<int32_t>(ZvRandom::Random(100));
    // With equal numbers both parts would come from one row, and the cases that leave out a single
    // row could not be told apart.
    ASSERT_NE(first, second);
    // The first row's second part and the second row's first part must not show.
    std::string rows = "Id\tFirstName\tSecondName\n";
    if (c.firstRow) {
        rows += std::to_string(first) + "\t10\t11\n";
    }
    if (c.secondRow) {
        rows += std::to_string(second) + "\t20\t21\n";
    }
    ConfigManager config;
    config.m_Configs = std::make_unique<ConfigExport>();
    ASSERT_TRUE(config.m_Configs->LoadRandomRoleName("RandomRoleName.bytes", Text(rows)));
    config.m_Languages[LAN_TYPE::NameTB] = {
        {"10", "Swift"}, {"11", "Hawk"}, {"20", "Lone"}, {"21", "Wolf"}};

    // Restarts the sequence just before the name is drawn. Data() creates the manager after this
    // line, so neither its constructor nor Init may draw a number, and GetRandomName must draw the
    // first part's row before the second's.
    ZvRandom::RandomSeed(2024);
    EXPECT_EQ(Data().GetRandomName(), c.expected);
}

// A missing row leaves its part empty and is not drawn again. With only the first row, key 10
// gives Swift and nothing follows it.
const NameCase kNameCases[] = {
    {"two rows", true, true, "SwiftWolf"},
    {"first row only", true, false, "Swift"},
    {"second row only", false, true, "Wolf"},
    {"no rows", false, false, ""},
};
INSTANTIATE_TEST_SUITE_P(Rows, RandomNameTest, ::testing::ValuesIn(kNameCases), zvtest::CaseName{});

// The player has no nickname, but there is no name table to draw from either. The empty result
// suppresses the rename while the login-data request still goes out.
TEST_F(DataManagerTest, WithoutANameNoRenameGoesOut) {
    World world;
    world.m_ClientPlayerID = 5;
    ASSERT_NE(world.NewPlayer(5), nullptr);
    Data().CheckApplyLoginData();
    EXPECT_EQ(m_Client.SentIds(), (std::vector<uint16_t>{c2s_apply_player_login_data}));
}

struct SettingsCase {
    const char* name;
    int32_t sound, music, powerOpen, screenEffect;  // -1: not stored
    bool power, screen;
    float soundVolume, musicVolume;  // the sound manager's, in the lobby
};

class StoredSettingsTest : public DataManagerTest,
                           public ::testing::WithParamInterface<SettingsCase> {};

// The keys are written before the manager exists, because Init is what reads them. A local manager
// is used in place of Data() so its state can be checked between construction and Init.
TEST_P(StoredSettingsTest, LoadAppliesThem) {
    const SettingsCase& c = GetParam();
    // A negative value leaves the key absent, which is a different case from a stored 0: an absent
    // volume loads as 100, a stored 0 stays 0.
    auto store = [](const char* key, int32_t value) {
        if (value >= 0) {
            SDK::Ins().SetCacheInt(key, value);
        }
    };
    store(DataManager::kSoundVolumeKey, c.sound);
    store(DataManager::kMusicVolumeKey, c.music);
    store(DataManager::kPowerOpenKey, c.powerOpen);
    store(DataManager::kScreenEffectKey, c.screenEffect);
    zvtest::SoundScene sound;
    DataManager data;
    EXPECT_TRUE(data.m_ShowScreenEffect) << "on when created";
    ASSERT_TRUE(data.Init());
    EXPECT_EQ(data.m_PowerOpen, c.power);
    EXPECT_EQ(data.m_ShowScreenEffect, c.screen);
    EXPECT_EQ(Setting::powerSave, c.power);
    // Volumes are kept as 0 to 100 here and handed to the sound manager as a fraction, so a stored
    // music value of 30 becomes 0.3.
    EXPECT_EQ(data.m_SoundValue, c.sound < 0 ? 100 : c.sound);
    EXPECT_EQ(data.m_MusicValue, c.music < 0 ? 100 : c.music);
    EXPECT_FLOAT_EQ(ESound::GetSoundVolume(), c.soundVolume);
    EXPECT_FLOAT_EQ(ESound::GetBGMVolume(), c.musicVolume);
    EXPECT_TRUE(data.m_ShowBattleEffectTag);
}

// Only a stored 1 switches power saving on; 2 counts as off. An absent screen effect key also
// loads as off, although the field starts on. The effect volume is 0 in each row because a freshly
// loaded manager counts as being in the lobby.
const SettingsCase kSettingsCases[] = {
    {"nothing stored", -1, -1, -1, -1, false, false, 0.0f, 1.0f},
    {"power open 2 screen effect absent", 40, 30, 2, -1, false, false, 0.0f, 0.3f},
    {"both on", 100, 0, 1, 1, true, true, 0.0f, 0.0f},
    {"screen effect 0", 70, 80, 0, 0, false, false, 0.0f, 0.8f},
};
INSTANTIATE_TEST_SUITE_P(Stored, StoredSettingsTest, ::testing::ValuesIn(kSettingsCases),
                         zvtest::CaseName{});

TEST_F(DataManagerTest, SoundEffectsStaySilentInTheLobbyUntilABattleMap) {
    ConfigManager config;
    config.m_Configs = std::make_unique<ConfigExport>();
    ASSERT_TRUE(config.m_Configs->LoadUIResSetting(
        "UIResSetting.bytes", Text("Id\tPath\n92\tsound/battle_bgm\n93\tsound/lobby_bgm\n")));
    zvtest::ScratchPackage package;
    package.Add("sound/battle_bgm", "sound/battle_bgm.ogg", "{\"length\": 2}");
    package.Add("sound/lobby_bgm", "sound/lobby_bgm.ogg", "{\"length\": 2}");
    zvtest::SoundScene sound;
    // The clip arrives some time after the map switch, so the scene is run until the music source
    // has one. If none arrives, the empty name fails the comparison.
    auto music = [&] {
        sound.RunUntil([&] { return sound.Music().GetClip() != nullptr; });
        return sound.Music().GetClip() ? sound.Music().GetClip()->GetName() : std::string();
    };
    // The setting is kept even though the effects stay at 0. Entering the battle map below then
    // applies it as 50 / 100 = 0.5.
    Data().SetSoundValue(50);
    EXPECT_EQ(Data().m_SoundValue, 50);
    EXPECT_FLOAT_EQ(ESound::GetSoundVolume(), 0.0f);
    Data().SetMusicValue(60);
    Data().OnSwitchMap(false);
    EXPECT_FLOAT_EQ(ESound::GetSoundVolume(), 0.5f);
    EXPECT_EQ(music(), "sound/battle_bgm");
    EXPECT_FLOAT_EQ(ESound::GetBGMVolume(), 0.6f);
    EXPECT_FLOAT_EQ(sound.Music().GetVolume(), 0.6f);
    Data().SetSoundValue(20);
    EXPECT_FLOAT_EQ(ESound::GetSoundVolume(), 0.2f);
    // Without this the battle clip would still be set, the wait in music() would end at once and
    // the old name would be returned.
    sound.Music().SetClip({});
    Data().OnSwitchMap(true);
    EXPECT_FLOAT_EQ(ESound::GetSoundVolume(), 0.0f);
    EXPECT_EQ(music(), "sound/lobby_bgm");
    EXPECT_TRUE(sound.Music().GetLoop());
    EXPECT_TRUE(sound.Music().IsPlaying());
}

TEST_F(DataManagerTest, TheToolkitSoundVolumeFollowsTheSettingOnEveryMap) {
    platform::ui::Toolkit toolkit;
    platform::ui::Sounds& sounds = toolkit.GetSounds();
    const platform::engine::AudioClip click("click", 0.5f);
    Data().OnSwitchMap(true);
    Data().SetSoundValue(50);
    EXPECT_FLOAT_EQ(ESound::GetSoundVolume(), 0.0f);
    EXPECT_FLOAT_EQ(sounds.Volume(), 0.5f) << "the lobby silences effects, not the toolkit";
    // The log keeps the volume in force when the clip was played, so this entry stays at 0.5 after
    // the setting drops to 20. The caller's scale is recorded beside it and not multiplied in.
    sounds.PlayOneShot(click, 0.8f);
    Data().OnSwitchMap(false);
    Data().SetSoundValue(20);
    sounds.PlayOneShot(click, 1.0f);
    ASSERT_EQ(sounds.Log().size(), 2u);
    EXPECT_FLOAT_EQ(sounds.Log()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(sounds.Log()[0].volumeScale, 0.8f);
    EXPECT_FLOAT_EQ(sounds.Log()[1].volume, 0.2f);
}

TEST_F(DataManagerTest, SavedSettingsComeBackAtTheNextStart) {
    Data().SetSoundValue(35);
    Data().SetMusicValue(65);
    Data().m_PowerOpen = true;
    Data().m_ShowScreenEffect = true;
    Data().SaveSettingsData();
    EXPECT_TRUE(Setting::powerSave);
    // Changes the running value only. ProfileMode applies it without storing it, so the manager
    // created below still loads the saved true.
    Data().m_PowerOpen = false;
    Data().ProfileMode();
    EXPECT_FALSE(Setting::powerSave);
    // The default of -1 tells an absent key from a stored 0, so reading 0 shows that saving wrote
    // this key.
    int32_t battleEffect = -1;
    SDK::Ins().GetCacheInt(DataManager::kBattleEffectKey, -1, battleEffect);
    EXPECT_EQ(battleEffect, 0);

    m_Data.reset();
    DataManager next;
    next.Init();
    EXPECT_EQ(next.m_SoundValue, 35);
    EXPECT_EQ(next.m_MusicValue, 65);
    EXPECT_TRUE(next.m_PowerOpen) << "the battle toggle is stored under its own key";
    EXPECT_TRUE(next.m_ShowScreenEffect);
}

TEST_F(DataManagerTest, PowerSaveOnTheWindowsPlayerIsLeftAlone) {
    // Set before the first Data() call, so Init runs under this platform as well as ProfileMode.
    // It is put back before the test ends because the setting is shared by the whole process.
    Setting::platform = platform::engine::RuntimePlatform::WindowsPlayer;
    Data().m_PowerOpen = true;
    Data().ProfileMode();
    Setting::platform = platform::engine::RuntimePlatform::Android;
    EXPECT_FALSE(Setting::powerSave);
}

}  // namespace
