// The world's map change over the bundled scenes and logic maps: the loading events and the
// enter-scene request, the arena a map without its own art takes, and the ways a change fails,
// overlaps or is refused.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/EventManager.h"
#include "data/DataManager.h"
#include "framework/EScene.h"
#include "framework/FrameworkTypes.h"
#include "framework/PreloadAssets.h"
#include "net/NetProtocol.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Player.h"
#include "services/Loader.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/world/WorldTestSupport.h"

using game::World;
using platform::assets::AssetFault;
using platform::assets::AssetSystem;

namespace {

// Runs whole map changes against the real asset system, the bundled data and a test connection.
// CreateScene checks the map's row and starts the loads, engine frames bring these to an end, and
// ProcessLoadResource then builds the scene, offers it to the handler and reports the entry. The
// tests step frames and ProcessLoadResource in turn until m_CreateMapID is 0, which marks the end
// of a change whether it succeeded or not. What happened is read from the recorded loading events,
// the handler's list, the messages sent and the closes of the connection.
constexpr int32_t kLoading = game::EVENT_TYPE_W_OnLoadingScene;

// Records the calls in order. The test hands it to nobody: creating it is enough for the world to
// reach it, so it must stay alive through the map changes.
class RecordingDisplay : public game::PreloadAssets {
public:
    void InitLoad() override { m_Calls.push_back("InitLoad"); }
    void UnloadCards() override { m_Calls.push_back("UnloadCards"); }
    std::vector<std::string> m_Calls;
};

class SceneChangeTest : public zvtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        m_Engine =
            std::make_unique<platform::engine::Player>(platform::engine::Player::Mode::Manual);
        // One frame runs before anything else is set up, so the engine has already been stepped
        // when the first load starts.
        m_Engine->RunFrames(1, 1.0f / 60.0f);
        platform::engine::Application::Instance().SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
        // The catalog is read relative to the data path, so the path has to be set first.
        AssetSystem::Instance().ReloadCatalog();
        game::RegisterFrameworkTypes();
        // The arena tests need this table, which links the cups reached to an arena.
        ASSERT_TRUE(Configs().LoadUnLockMapSetting(
            "UnLockMapSetting.bytes",
            zvtest::ReadSourceFile("data/tables/UnLockMapSetting.bytes")));
        m_Data = std::make_unique<game::DataManager>();
        m_Client = std::make_unique<zvtest::TestClient>();
        ASSERT_TRUE(m_Client->Init());
        m_Client->Open(game::NetClient::SOCKET_STATE::ConnectSuccess);
        // The log is created last, so nothing from the setup gets into it.
        m_Events = std::make_unique<zvtest::EventLog>();
    }
    void TearDown() override {
        m_Events.reset();
        // The world is shut down while the client and the data it works with still exist; these
        // are destroyed after it.
        m_World->UnInit();
        m_Client->UnInit();
        m_Client.reset();
        m_Data.reset();
        // The static pointer is cleared, so a later test cannot reach the destroyed manager
        // through it.
        game::DataManager::Inst = nullptr;
        m_Engine.reset();
        WorldFixture::TearDown();
    }

    // A handler that writes down the scenes it is given and answers accept.
    World::CreateSceneHandler Handler(bool accept = true) {
        // A null scene is written down as -1, so a call without a scene stays visible in
        // m_Handled. The answer decides the change: false makes it fail even though the scene was
        // built.
        return [this, accept](game::Scene* scene) {
            m_Handled.push_back(scene != nullptr ? static_cast<int32_t>(scene->m_MapID) : -1);
            return accept;
        };
    }
    // One frame; the logic files are read on worker threads, so a frame may wait a little.
    void Frame() {
        // Room for a worker's read that is under way; the tests wait on its result, not on this.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_Engine->RunFrames(1, 1.0f / 60.0f);
    }
    // Frames with a fixed step each, as the application runs them, until the change is over
    // (at most about 3 s); the last answer of ProcessLoadResource.
    bool Run() {
        // If no change is under way the loop does not run and the answer is true. Otherwise the
        // last answer counts: true while loading or on success, false when the change has failed.
        bool result = true;
        for (int i = 0; i < 3000 && W().m_CreateMapID != 0; ++i) {
            Frame();
            result = W().ProcessLoadResource();
        }
        return result;
    }
    // Picks the numbers of the loading events from the mixed log, in the order they were raised.
    std::vector<int32_t> LoadingSteps() const {
        std::vector<int32_t> steps;
        for (const auto& [evt, arg] : m_Events->m_Events) {
            if (evt == kLoading) {
                steps.push_back(arg);
            }
        }
        return steps;
    }
    bool Disconnected() const { return !m_Client->Conn().m_Closes.empty(); }
    std::string LastSceneLoad() const {
        // Needs at least one scene load before it, since back() on an empty list is undefined.
        return AssetSystem::Instance().GetSceneLoads().back().address;
    }

    std::unique_ptr<platform::engine::Player> m_Engine;
    std::unique_ptr<game::DataManager> m_Data;
    std::unique_ptr<zvtest::TestClient> m_Client;
    std::unique_ptr<zvtest::EventLog> m_Events;
    std::vector<int32_t> m_Handled;
};

TEST_F(SceneChangeTest, ALobbyChangeLoadsBuildsHandsOverAndEntersAsTheFlagSays) {
    struct Case {
        const char* name;
        bool responseServer;
    };
    for (const Case& c : {Case{"enter-scene request", true}, Case{"completed event", false}}) {
        SCOPED_TRACE(c.name);
        m_Events->m_Events.clear();
        m_Client->Conn().m_Sent.clear();
        m_Handled.clear();
        // The second round would otherwise begin with the first round's scene, and the check for a
        // scene after the change could pass on the old one.
        if (W().GetScene() != nullptr) {
            W().DeleteScene(W().GetScene());
        }
        W().m_LoadSceneFinishResponseServer = c.responseServer;
        ASSERT_TRUE(W().CreateScene(1, Handler()));
        // CreateScene returns with the loads still running. The scene comes later, out of
        // ProcessLoadResource.
        EXPECT_EQ(W().m_SceneResState, World::SCENE_RES_STATE::Loading);
        EXPECT_TRUE(Run());
        EXPECT_EQ(LoadingSteps(), (std::vector<int32_t>{50, 70, 75, 80, 96, 97, 98, 99}));
        EXPECT_EQ(m_Handled, std::vector<int32_t>{1});
        ASSERT_NE(W().GetScene(), nullptr);
        EXPECT_EQ(W().GetScene()->m_MapID, 1u);
        EXPECT_EQ(W().m_CreateMapID, 0);
        EXPECT_TRUE(W().m_CreateSceneLogicBytes.empty());
        EXPECT_EQ(W().m_SceneResState, World::SCENE_RES_STATE::Ready);
        const std::vector<uint16_t> sent = m_Client->SentIds();
        // With the flag set, the enter-scene request is the one message sent. Without it the world
        // raises the completed event itself, so the two expectations here mirror each other.
        EXPECT_EQ(sent == std::vector<uint16_t>{game::c2s_apply_enter_scene}, c.responseServer);
        EXPECT_EQ(m_Events->Count(game::EVENT_TYPE_N_EnterSceneCompleted),
                  c.responseServer ? 0 : 1);
    }
    EXPECT_EQ(LastSceneLoad(), "Scene_Lobby");
    EXPECT_FALSE(Disconnected());
}

TEST_F(SceneChangeTest, AMapWithoutARowIsRefusedAndKeepsTheScene) {
    game::Scene* scene = Build(1, zvtest::GroundMap(1, 1));
    ASSERT_NE(scene, nullptr);
    // A leftover value that the refusal has to clear. Starting from 0, the check below would prove
    // nothing.
    W().m_CreateMapID = 5;
    EXPECT_FALSE(W().CreateScene(999, Handler()));
    EXPECT_EQ(W().m_CreateMapID, 0);
    EXPECT_FALSE(W().m_CreateSceneHandler);
    EXPECT_EQ(W().GetScene(), scene);
    EXPECT_EQ(zvtest::CountLog("create scene, error id: 999"), 1);
    // The refusal comes before the first loading event, so a loading display is never started for
    // it.
    EXPECT_TRUE(LoadingSteps().empty());
}

TEST_F(SceneChangeTest, AMapWithoutItsOwnArtTakesTheArenaTheCupsReached) {
    struct Case {
        int32_t cups;
        const char* scene;
        int32_t variant;
    };
    for (const Case& c : {Case{0, "Scene_Arena_1", 1}, Case{300, "Scene_Arena_2", 2},
                          Case{800, "Scene_Arena_3", 3}}) {
        SCOPED_TRACE(c.cups);
        // The cups must be set before CreateScene, which begins the load of the chosen arena. The
        // later rounds change from map 101 to map 101 with the earlier scene still in place.
        m_Data->m_Player.m_LoadMapCup = c.cups;
        ASSERT_TRUE(W().CreateScene(101, Handler()));
        EXPECT_TRUE(Run());
        EXPECT_EQ(LastSceneLoad(), c.scene);
        // The arena also fixes the variant number: 300 cups load Scene_Arena_2 and set the index
        // to 2, the number that selects the model keys of the map's elements.
        EXPECT_EQ(W().m_UseDynamicIndex, c.variant);
        EXPECT_EQ(W().GetDynamicIndex(), c.variant);
        ASSERT_NE(W().GetScene(), nullptr);
        EXPECT_EQ(W().GetScene()->m_MapID, 101u);
    }
}

TEST_F(SceneChangeTest, TheHomeSceneDisplayLoadsOnTheHomeMapAndUnloadsElsewhere) {
    RecordingDisplay display;
    ASSERT_TRUE(W().CreateScene(1, Handler()));
    Run();
    ASSERT_TRUE(W().CreateScene(102, Handler()));
    Run();
    // The exact list shows that each change makes one call: map 1 loads the display and does not
    // unload it, map 102 does the reverse.
    EXPECT_EQ(display.m_Calls, (std::vector<std::string>{"InitLoad", "UnloadCards"}));
}

TEST_F(SceneChangeTest, AnEmptyLogicPathIsLoggedAtLoadReachesReadyAndFailsTheBuild) {
    ASSERT_TRUE(Configs().LoadMapList(
        "MapList.bytes",
        zvtest::TextBytes("Id\tUseDynamicIndex\tLogicMapPath\tResourcePath\tType\tSyncScene\t"
                          "UseSelfMapRes\n900\t1\t\tScene_Lobby\t3\t0\t1\n")));
    ASSERT_TRUE(W().CreateScene(900, Handler()));
    // Steps frames without ProcessLoadResource, so the test can stop between loading and building.
    // A missing path is logged in the first stage but ends the change only in the second.
    for (int i = 0; i < 3000 && W().m_SceneResState == World::SCENE_RES_STATE::Loading; ++i) {
        Frame();
    }
    EXPECT_EQ(zvtest::CountLog("get map logic map path is null:900."), 1);
    EXPECT_EQ(W().m_SceneResState, World::SCENE_RES_STATE::Ready);
    EXPECT_FALSE(Disconnected());
    // The single build attempt: it finds no logic data, closes the session and clears the pending
    // map id, all before the handler would be called.
    EXPECT_FALSE(W().ProcessLoadResource());
    EXPECT_EQ(zvtest::CountLog("create scene error logic data:900."), 1);
    EXPECT_EQ(zvtest::CountLog("create scene id :900 failed ."), 1);
    EXPECT_TRUE(Disconnected());
    EXPECT_EQ(W().m_CreateMapID, 0);
    EXPECT_TRUE(m_Handled.empty());
    EXPECT_EQ(W().GetScene(), nullptr);
}

// The handler sees the finished scene before it refuses, so the scene has to be taken down again.
// Step 99 is missing from the events and no enter message is sent, as both come after the
// handler's consent.
TEST_F(SceneChangeTest, ARefusingHandlerDeletesTheSceneAndClosesTheSession) {
    ASSERT_TRUE(W().CreateScene(1, Handler(false)));
    EXPECT_FALSE(Run());
    EXPECT_EQ(m_Handled, std::vector<int32_t>{1});
    EXPECT_EQ(W().GetScene(), nullptr);
    EXPECT_TRUE(Disconnected());
    EXPECT_EQ(zvtest::CountLog("create scene call back :1 failed ."), 1);
    EXPECT_EQ(LoadingSteps(), (std::vector<int32_t>{50, 70, 75, 80, 96, 97, 98}));
    EXPECT_TRUE(m_Client->SentIds().empty());
}

TEST_F(SceneChangeTest, AChangeStartedDuringAnotherDropsTheFirstsLoads) {
    // The second change's art is held, so the first change's loads end first.
    AssetSystem::Instance().Hold("Scene_Lobby");
    ASSERT_TRUE(W().CreateScene(101, Handler()));
    ASSERT_TRUE(W().CreateScene(1, Handler()));
    // Waits for the log line that the first change's loads write when they find a newer change.
    // The bound keeps the test from hanging if it never comes.
    for (int i = 0; i < 3000 && zvtest::CountLog("scene change of map 101 superseded") == 0; ++i) {
        Frame();
        // A dropped change is not a failure: the answer stays true, because the second change is
        // still loading.
        EXPECT_TRUE(W().ProcessLoadResource());
    }
    // Without the serial number the first change's bytes would be built as map 1.
    EXPECT_EQ(W().m_SceneResState, World::SCENE_RES_STATE::Loading);
    EXPECT_TRUE(m_Handled.empty());
    EXPECT_GE(zvtest::CountLog("scene change of map 101 superseded"), 1);
    // Releases the held art, after which the second change can finish and is the only one to reach
    // the handler.
    AssetSystem::Instance().Complete("Scene_Lobby");
    EXPECT_TRUE(Run());
    EXPECT_EQ(m_Handled, std::vector<int32_t>{1});
    ASSERT_NE(W().GetScene(), nullptr);
    EXPECT_EQ(W().GetScene()->m_MapID, 1u);
    EXPECT_EQ(LastSceneLoad(), "Scene_Lobby");
}

TEST_F(SceneChangeTest, ALoadingStepThatRaisesEndsTheChangeAsAFailedBuild) {
    // The fault is raised inside the loading step. It must still clear the pending map id and
    // close the session, or the world would stay in a change that never ends.
    AssetSystem::Instance().Inject("Scene_Lobby", AssetFault::Raise);
    ASSERT_TRUE(W().CreateScene(1, Handler()));
    EXPECT_FALSE(Run());
    EXPECT_EQ(W().m_CreateMapID, 0);
    EXPECT_EQ(zvtest::CountLog("scene change of map 1 failed while loading"), 1);
    EXPECT_EQ(zvtest::CountLog("create scene id :1 failed ."), 1);
    EXPECT_TRUE(Disconnected());
    EXPECT_TRUE(m_Handled.empty());
    // No text asset may be left waiting for release after the broken load.
    EXPECT_TRUE(game::Loader::Ins().m_ReleaseTextAssets.empty());
    // The next change runs normally.
    AssetSystem::Instance().Inject("Scene_Lobby", AssetFault::None);
    ASSERT_TRUE(W().CreateScene(1, Handler()));
    EXPECT_TRUE(Run());
    EXPECT_EQ(m_Handled, std::vector<int32_t>{1});
}

}  // namespace
