// The bundled package's files of the framework's forms: the boot scene gives the sound
// component its channels and music source, and every music row of the resource table has a
// clip that loads.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/ELoader.h"
#include "framework/EScene.h"
#include "framework/ESound.h"
#include "framework/FrameworkTypes.h"
#include "framework/SceneRoot.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture2D.h"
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

// The cells of one column of a bundled table, in row order.
std::vector<std::string> TableColumn(const std::string& table, const std::string& column) {
    std::ifstream in(kData + "/tables/" + table + ".bytes");
    auto cells = [](const std::string& line) {
        std::vector<std::string> out;
        std::stringstream stream(line);
        std::string cell;
        while (std::getline(stream, cell, '\t')) {
            out.push_back(cell);
        }
        return out;
    };
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header = cells(line);
    std::size_t index = 0;
    while (index < header.size() && header[index] != column) {
        ++index;
    }
    std::vector<std::string> values;
    while (std::getline(in, line)) {
        std::vector<std::string> row = cells(line);
        if (index < row.size() && !row[index].empty()) {
            values.push_back(row[index]);
        }
    }
    return values;
}

// The path of a resource-table row.
std::string UIResPath(const std::string& id) {
    std::vector<std::string> ids = TableColumn("UIResSetting", "Id");
    std::vector<std::string> paths = TableColumn("UIResSetting", "Path");
    for (std::size_t i = 0; i < ids.size() && i < paths.size(); ++i) {
        if (ids[i] == id) {
            return paths[i];
        }
    }
    return "";
}

TEST_F(FrameworkBundledAssetsTest, EveryMapAndArenaSceneLoadsWithItsCameraRigAndSceneRoot) {
    game::RegisterFrameworkTypes();
    std::vector<std::string> keys = TableColumn("MapList", "ResourcePath");
    for (const std::string& key : TableColumn("UnLockMapSetting", "ResourcePath")) {
        keys.push_back(key);
    }
    ASSERT_GE(keys.size(), 5u);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        auto load = game::EScene::Load(key);
        ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }, 10));
        ASSERT_FALSE(load.IsFaulted());
        ASSERT_TRUE(load.Result());
        EXPECT_TRUE(game::EScene::inGame);
        Node* rig = Scenes::GetActive()->GetRoots().front();
        ASSERT_EQ(rig->GetName(), "CameraRig");
        auto* root = rig->GetComponent<game::SceneRoot>();
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->bgRender);
        EXPECT_TRUE(root->landRender);
        EXPECT_TRUE(root->effectNode);
        ASSERT_TRUE(root->wujian);
        EXPECT_EQ(root->wujian->GetName(), "Level");
        for (const char* node : {"DefaultNode", "UINode", "Level"}) {
            EXPECT_NE(rig->FindDirectChild(node), nullptr) << node;
        }
        Node* camera = rig->FindDirectChild("DefaultNode")->FindDirectChild("MainCamera");
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(camera->GetComponent<Camera>(), nullptr);
        EXPECT_FLOAT_EQ(camera->GetComponent<Camera>()->GetFieldOfView(), 15.0f);
        auto* clips = rig->GetComponent<ClipAnimation>();
        ASSERT_NE(clips, nullptr);
        for (const char* clip : {"camera_single", "camera_mutl", "camera_quit"}) {
            EXPECT_NE(clips->GetClip(clip), nullptr) << clip;
        }
    }
    auto empty = game::EScene::Load("s_void");
    ASSERT_TRUE(RunUntil([&] { return empty.IsDone(); }, 10));
    EXPECT_TRUE(empty.Result());
    EXPECT_FALSE(game::EScene::inGame);
}

TEST_F(FrameworkBundledAssetsTest, EveryArenasTexturesAndBackgroundTemplateLoad) {
    game::RegisterFrameworkTypes();
    auto textures = TableColumn("UnLockMapSetting", "BgResID");
    for (const std::string& id : TableColumn("UnLockMapSetting", "IslandResID")) {
        textures.push_back(id);
    }
    ASSERT_EQ(textures.size(), 6u);
    for (const std::string& id : textures) {
        auto texture = game::ELoader::LoadAsset<Texture2D>(UIResPath(id));
        ASSERT_TRUE(RunUntil([&] { return texture.IsDone(); }, 10)) << id;
        EXPECT_TRUE(texture.Result()) << id << " " << UIResPath(id);
    }
    for (const std::string& id : TableColumn("UnLockMapSetting", "EffectResID")) {
        auto effect = game::ELoader::LoadAsset<Template>(UIResPath(id));
        ASSERT_TRUE(RunUntil([&] { return effect.IsDone(); }, 10)) << id;
        EXPECT_TRUE(effect.Result()) << id << " " << UIResPath(id);
    }
}

}  // namespace
