// The bundled package's files of the framework's forms: the boot scene gives the sound
// component its channels and music source, and every music row of the resource table has a
// clip that loads.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/ELoader.h"
#include "framework/ESound.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scenes.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;
using game::ESound;

namespace {

const std::string kData = std::string(ZV_SOURCE_DIR) + "/data";

// The paths of the resource table's music rows, in row order.
std::vector<std::string> MusicPaths() {
    std::ifstream in(kData + "/tables/UIResSetting.bytes");
    std::vector<std::string> paths;
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::string path = line.substr(line.find('\t') + 1);
        if (!path.empty() && path.back() == '\r') {
            path.pop_back();
        }
        if (path.starts_with("sound/bgm")) {
            paths.push_back(path);
        }
    }
    return paths;
}

class FrameworkBundledAssetsTest : public zvtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Application::Instance().SetDataPath(kData);
        platform::assets::AssetSystem::Instance().ReloadCatalog();
    }
    void TearDown() override {
        game::ELoader::Clear();
        EngineFixture::TearDown();
    }
};

TEST_F(FrameworkBundledAssetsTest, TheBootSceneGivesTheSoundItsEightChannelsAndMusic) {
    ASSERT_TRUE(platform::assets::AssetSystem::Instance().LoadBootScene("s_boot"));
    ASSERT_TRUE(ESound::Instance);
    ESound& sound = *ESound::Instance;
    EXPECT_EQ(sound.GetNode()->GetName(), "ESound");
    EXPECT_EQ(sound.GetNode()->GetScene(), Scenes::GetPersistent());
    EXPECT_FALSE(sound.mute);
    ASSERT_EQ(sound.audioSources.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(sound.audioSources[i]) << i;
        EXPECT_EQ(sound.audioSources[i]->GetNode()->GetName(), "Channel" + std::to_string(i));
    }
    ASSERT_TRUE(sound.bgmSource);
    EXPECT_EQ(sound.bgmSource->GetNode()->GetName(), "Music");
    EXPECT_EQ(sound.playingIndex.size(), 8u);
}

TEST_F(FrameworkBundledAssetsTest, EveryMusicRowsClipLoads) {
    std::vector<std::string> paths = MusicPaths();
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        auto clip = game::ELoader::LoadAsset<AudioClip>(path);
        ASSERT_TRUE(RunUntil([&] { return clip.IsDone(); }, 10)) << path;
        ASSERT_FALSE(clip.IsFaulted()) << path;
        EXPECT_TRUE(clip.Result()) << path;
    }
}

}  // namespace
