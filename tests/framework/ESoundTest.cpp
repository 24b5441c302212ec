// The sound component on a test node with eight channels and a music source: how channels are
// handed out and given back, the volumes, both mute switches and music that fails to load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ELoader.h"
#include "framework/ESound.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Task.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/SoundScene.h"

using namespace platform::engine;
using game::ESound;
using platform::assets::AssetFault;

namespace {

// Runs each test with a fresh sound scene and a loaded one-shot clip. Music is loaded by key
// within the tests.
class ESoundTest : public zvtest::AssetFixture {
protected:
    void SetUp() override {
        // The base comes first because the package entries and the load below depend on it.
        AssetFixture::SetUp();
        Package().Add("sound/hit", "sound/hit.ogg", "{\"length\": 1}");
        Package().Add("sound/theme", "sound/theme.ogg", "{\"length\": 30}");
        Package().Add("sound/battle", "sound/battle.ogg", "{\"length\": 30}");
        m_Scene = std::make_unique<zvtest::SoundScene>();
        auto clip = game::ELoader::LoadAsset<AudioClip>("sound/hit");
        ASSERT_TRUE(RunUntil([&] { return clip.IsDone(); }, 10));
        m_Hit = clip.Result();
        ASSERT_TRUE(m_Hit);
        // Plays and stops made during the setup are dropped, so the tests can compare the history
        // with exact lists.
        AudioSource::ClearHistory();
    }
    void TearDown() override {
        // The sound nodes go before the base takes down what they run on.
        m_Scene.reset();
        AssetFixture::TearDown();
    }

    ESound& Sound() { return m_Scene->Sound(); }
    // Returns the channel index, or -1 when no channel was given. The volume is the tag's own
    // share, before the sound volume is applied.
    int32_t Play(float volume = 1.0f) { return Sound().PlaySound(m_Hit, volume, false); }
    // Starts the music of the key and runs frames until its task ends.
    void Music(const std::string& key) {
        auto task = Sound().PlayBGM(key, true);
        // A failed ASSERT leaves this helper but not the test that called it, so the key is
        // printed to show which music hung.
        ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }, 10)) << key;
    }
    // The plays and stops of one channel.
    std::vector<std::string> Actions(int index) {
        std::vector<std::string> actions;
        for (const auto& record : AudioSource::GetHistory()) {
            // The history is shared by the music and the eight channels, so records are picked by
            // the component's instance id.
            if (record.componentId == m_Scene->Channel(index).GetInstanceId()) {
                actions.push_back(record.action);
            }
        }
        return actions;
    }

    std::unique_ptr<zvtest::SoundScene> m_Scene;
    Ref<AudioClip> m_Hit;
};

TEST_F(ESoundTest, HandsOutEightChannelsInOrderAndFreedOnesOldestFirst) {
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(Play(), i);
        EXPECT_TRUE(m_Scene->Channel(i).IsPlaying());
    }
    // A ninth sound is refused. It does not take over a channel that is still playing.
    EXPECT_EQ(Play(), -1);
    EXPECT_EQ(Sound().canPlayCount, 0);

    Sound().ReleaseSound(3);
    Sound().ReleaseSound(5);
    EXPECT_FALSE(m_Scene->Channel(3).IsPlaying());
    // Released channels join the end of the free list and are taken from its front: 3 was released
    // first and comes back first.
    EXPECT_EQ(Play(), 3);
    EXPECT_EQ(Play(), 5);
    EXPECT_EQ(Play(), -1);
    EXPECT_EQ(Sound().PlaySound({}, 1.0f, false), -1) << "no clip, no channel";
}

TEST_F(ESoundTest, ReleasesOutsideTheChannelsDoNothingAndASecondReleaseStopsAndLogs) {
    EXPECT_EQ(Play(), 0);
    // Indices run from 0 to 7, so 8 is the first one past the end. -1 is what a refused PlaySound
    // returns, and a caller may hand it back.
    Sound().ReleaseSound(8);
    Sound().ReleaseSound(-1);
    // Despite its name the list holds the free channels: eight less the one that plays.
    EXPECT_EQ(Sound().playingIndex.size(), 7u);
    EXPECT_EQ(AudioSource::GetHistory().size(), 1u) << "only the play";

    Sound().ReleaseSound(0);
    EXPECT_EQ(EngineLog::Instance().Count("error release sound."), 0u);
    Sound().ReleaseSound(0);
    // The second release still stops the source. It is only kept from adding the index to the free
    // list again.
    EXPECT_EQ(Actions(0), (std::vector<std::string>{"play", "stop", "stop"}));
    EXPECT_EQ(EngineLog::Instance().Count("error release sound."), 1u);
    EXPECT_EQ(EngineLog::Instance().Recent().back().severity, EngineLog::Severity::Log);
    EXPECT_EQ(Sound().playingIndex.size(), 8u) << "never free twice";

    // After Init at a scene switch, a tag still holding a channel stops what plays there now.
    for (int i = 0; i < 3; ++i) {
        // The free list reads 1 to 7 and then 0 after the releases above, so these plays take
        // channels 1, 2 and 3.
        Play();
    }
    // Init refills the free list in index order while the three sources play on, so channel 2 is
    // both free and playing.
    Sound().Init();
    EXPECT_TRUE(m_Scene->Channel(2).IsPlaying()) << "Init stops nothing";
    EXPECT_EQ(Sound().playingIndex, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Channel 2 is already in the free list, so this takes the path of a second release: it stops
    // the source and logs.
    Sound().ReleaseSound(2);
    EXPECT_FALSE(m_Scene->Channel(2).IsPlaying());
    EXPECT_EQ(EngineLog::Instance().Count("error release sound."), 2u);
}

TEST_F(ESoundTest, PlaysAtTheSoundVolumeTimesTheTagsVolume) {
    ESound::SetSoundVolume(0.5f);
    EXPECT_EQ(Play(0.8f), 0);
    // 0.5 * 0.8 = 0.4. The product is taken when the sound starts, which is why the change below
    // does not reach it.
    EXPECT_FLOAT_EQ(m_Scene->Channel(0).GetVolume(), 0.4f);
    ESound::SetSoundVolume(1.0f);
    EXPECT_FLOAT_EQ(m_Scene->Channel(0).GetVolume(), 0.4f) << "a playing sound keeps its volume";

    ESound::SetBGMVolume(0.3f);
    // The music volume, in contrast, reaches its source at once.
    EXPECT_FLOAT_EQ(m_Scene->Music().GetVolume(), 0.3f);
    EXPECT_FLOAT_EQ(ESound::GetBGMVolume(), 0.3f);
}

TEST_F(ESoundTest, MuteStopsAndRestartsOnlyTheMusicAndStillLetsBothPlay) {
    Music("sound/theme");
    ASSERT_TRUE(m_Scene->Music().IsPlaying());
    // Moves the playback time away from 0, so the music is muted in the middle.
    Frames(10);
    EXPECT_EQ(Play(), 0);

    ESound::SetMUTE(true);
    EXPECT_TRUE(ESound::GetMUTE());
    EXPECT_FALSE(m_Scene->Music().IsPlaying());
    EXPECT_TRUE(m_Scene->Channel(0).IsPlaying());
    EXPECT_EQ(Play(), 1) << "sounds still play while muted";
    Music("sound/battle");
    EXPECT_TRUE(m_Scene->Music().IsPlaying()) << "new music still starts while muted";
    EXPECT_EQ(m_Scene->Music().GetClip()->GetName(), "sound/battle");
    // Battle is now some frames in. Without them, a time of 0 after unmuting would not prove a
    // restart.
    Frames(10);

    // Unmuting calls play even on music that is already running, which sends it back to the start.
    ESound::SetMUTE(false);
    EXPECT_FALSE(ESound::GetMUTE());
    EXPECT_TRUE(m_Scene->Music().IsPlaying());
    EXPECT_EQ(m_Scene->Music().GetTime(), 0.0f) << "from the start";
    // In order: theme starts, the mute stops it, battle starts while muted, and unmuting starts
    // battle again.
    EXPECT_EQ(m_Scene->MusicActions(), (std::vector<std::string>{"play", "stop", "play", "play"}));
    EXPECT_EQ(Actions(0), std::vector<std::string>{"play"});
}

TEST_F(ESoundTest, TheAuthoredMuteSilencesBoth) {
    // This is the field on the component and separate from SetMUTE. It refuses a sound or music
    // before anything starts, where SetMUTE acts on the music source.
    Sound().mute = true;
    auto task = Sound().PlayBGM("sound/theme", true);
    // The task is complete on return, without a frame in between.
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(Assets().GetStats("sound/theme").started, 0) << "nothing loads";
    EXPECT_EQ(Play(), -1);
    EXPECT_TRUE(AudioSource::GetHistory().empty());
}

TEST_F(ESoundTest, MusicThatFailsToLoadLeavesTheSourceWithoutAClip) {
    Music("sound/theme");
    // The source has a clip before the failing load, so the null below is the result of the
    // failure and not the initial state.
    ASSERT_NE(m_Scene->Music().GetClip(), nullptr);
    Assets().Inject("sound/battle", AssetFault::Fail);
    // The helper also checks that the task ends when the load fails; a caller waiting for it does
    // not hang.
    Music("sound/battle");
    EXPECT_EQ(m_Scene->Music().GetClip(), nullptr);
    EXPECT_EQ(EngineLog::Instance().Count("CorvexLoader.LoadAsset: Load [sound/battle] Failed"),
              1u);
}

TEST_F(ESoundTest, AnErrorRaisedByTheMusicsLoadEndsItsTaskAndADetachedOneLogsIt) {
    Assets().Inject("sound/battle", AssetFault::Raise);
    // Compares the start of the line, since the error's own message follows it.
    auto unhandled = [] {
        int n = 0;
        for (const auto& line : EngineLog::Instance().Recent()) {
            n += line.text.starts_with("Unhandled exception in task: ") ? 1 : 0;
        }
        return n;
    };
    // Once detached, the task has no holder to pass the error to, so the error goes to the log.
    Sound().PlayBGM("sound/battle", true).Detach();
    ASSERT_TRUE(RunUntil([&] { return unhandled() == 1; }, 10));

    auto task = Sound().PlayBGM("sound/battle", true);
    ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }, 10));
    // A task that is kept stores the error instead, and running its frames does not throw into the
    // test.
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_TRUE(m_Scene->MusicActions().empty());
}

TEST_F(ESoundTest, StopSilencesEveryChannelButNotTheMusic) {
    Music("sound/theme");
    Play();
    Play();
    Sound().Stop();
    EXPECT_FALSE(m_Scene->Channel(0).IsPlaying());
    EXPECT_FALSE(m_Scene->Channel(1).IsPlaying());
    EXPECT_TRUE(m_Scene->Music().IsPlaying());
}

TEST_F(ESoundTest, TheStaticsAreSafeWithoutAnInstance) {
    // Destroying the scene also empties the static Instance. TearDown resets the pointer a second
    // time, which does nothing on an empty unique_ptr.
    m_Scene.reset();
    ASSERT_FALSE(ESound::Instance);
    ESound::SetMUTE(true);
    // The value set just before was dropped for want of an instance. The getters fall back to
    // false and 0.
    EXPECT_FALSE(ESound::GetMUTE());
    ESound::SetBGMVolume(0.5f);
    ESound::SetSoundVolume(0.5f);
    EXPECT_EQ(ESound::GetBGMVolume(), 0.0f);
    EXPECT_EQ(ESound::GetSoundVolume(), 0.0f);
}

}  // namespace
