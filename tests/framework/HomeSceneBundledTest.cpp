// The bundled boot and lobby scenes with the framework's persistent components, the lobby's
// cabinet and figure slots behind the home-scene bridge, and a pick of a bundled unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/AutoProfile.h"
#include "framework/CameraManager.h"
#include "framework/CharacterRTT.h"
#include "framework/Corvex.h"
#include "framework/DisplayCabinet.h"
#include "framework/ECamera.h"
#include "framework/ECharacter.h"
#include "framework/EExten.h"
#include "framework/ELoader.h"
#include "framework/EScene.h"
#include "framework/EUtils.h"
#include "framework/FrameworkTypes.h"
#include "framework/PersonBirth.h"
#include "framework/PreloadAssets.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;

namespace {

// Runs on the project's real data folder instead of a package built by the test, so these tests
// also check what the bundled scenes contain.
class HomeSceneBundledTest : public zvtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Application::Instance().SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
        // The catalog is read from the data path, so it has to be reloaded after the path is set.
        platform::assets::AssetSystem::Instance().ReloadCatalog();
        // Scene files name their components, so the framework's types must be registered before a
        // scene loads.
        game::RegisterFrameworkTypes();
        // A fixed size gives the picks the same projection in every run.
        Screen::Instance().SetSize(828, 1792);
    }
    void TearDown() override {
        // Characters are instances of assets held by the loader, so they go before the loader is
        // cleared. The base, which they run on, goes last.
        game::ECharacter::DestoryAll();
        game::ELoader::Clear();
        Screen::Instance().Reset();
        EngineFixture::TearDown();
    }
    void LoadLobby() {
        auto load = game::EScene::Load("Scene_Lobby");
        ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }, 10));
        ASSERT_TRUE(load.Result());
        // One frame lets the loaded components start and fill the statics that the tests read.
        Frame();
    }
};

TEST_F(HomeSceneBundledTest, TheBootSceneHoldsThePersistentFrameworkComponents) {
    ASSERT_TRUE(platform::assets::AssetSystem::Instance().LoadBootScene("s_boot"));
    Frame();
    ASSERT_TRUE(game::Corvex::Instance);
    EXPECT_EQ(game::Corvex::Instance->PlayerRoot->GetName(), "PlayerRoot");
    EXPECT_EQ(game::Corvex::Instance->SfxRoot->GetName(), "SfxRoot");
    EXPECT_NE(game::Corvex::Instance->GetNode()->GetComponent<game::AutoProfile>(), nullptr);
    game::PreloadAssets* display = game::PreloadAssets::Instance();
    ASSERT_NE(display, nullptr);
    // The persistent scene is not unloaded with the others, so the component survives the change
    // from boot to lobby.
    EXPECT_EQ(display->GetNode()->GetScene(), Scenes::GetPersistent());
    // The next time is drawn from a range with x as its lower and y as its upper bound, so the
    // test checks the limits and not a value.
    EXPECT_GE(display->nextTime, display->nextRandomJianGe.x);
    EXPECT_LE(display->nextTime, display->nextRandomJianGe.y);

    ASSERT_TRUE(game::CharacterRTT::Instance);
    game::CharacterRTT& rtt = *game::CharacterRTT::Instance;
    EXPECT_EQ(rtt.GetNode()->GetScene(), Scenes::GetPersistent());
    // CreateRtt returns the height through this reference.
    float height = 0.0f;
    RenderTexture* texture = rtt.CreateRtt(256, 256, height);
    ASSERT_NE(texture, nullptr);
    // The name shows that the first texture took the stage from the boot scene and did not build
    // one.
    EXPECT_EQ(rtt.usingRttList[0].parent->GetName(), "rtt_stage") << "the authored stage";
}

TEST_F(HomeSceneBundledTest, TheLobbyBridgesItsTenCabinetPositionsAndShowsTheDeckThere) {
    LoadLobby();
    game::CameraManager* rig = game::CameraManager::Instance();
    ASSERT_NE(rig, nullptr);
    game::PersonBirth* birth = game::EExten::shiKuaiBirth;
    ASSERT_NE(birth, nullptr);
    // The static bridge and the camera rig must lead to the same object, or the lobby would work
    // with two sets of positions.
    EXPECT_EQ(rig->birthNode.Get(), birth);
    ASSERT_EQ(birth->chengLieGuiList.size(), 10u);
    ASSERT_NE(game::EExten::displayCabinet, nullptr);
    // Index 9 is the last of the ten, counted from 0.
    EXPECT_EQ(game::EExten::DisplayPosition(9), birth->chengLieGuiList[9]->GetPosition());
    game::EExten::ShowPersonPos(1);

    game::PreloadAssets display;
    // The order of the keys decides the slots: the knight takes slot 0 and the archer slot 1.
    display.SelectedCards({"model/unit_knight", "model/unit_archer"});
    display.LoadPerson();
    ASSERT_TRUE(
        RunUntil([&] { return display.Slot(1) != nullptr && display.Slot(1)->canUpdate; }, 30));
    // The parent is the cabinet node itself, so the model follows it rather than standing at a
    // copied position.
    EXPECT_EQ(display.Slot(0)->GetNode()->GetParent(), birth->chengLieGuiList[0].Get());
    EXPECT_EQ(display.Slot(1)->GetNode()->GetParent(), birth->chengLieGuiList[1].Get());
    // Gives the models back while the display, a local of this test, still exists.
    display.UnloadCards();
}

TEST_F(HomeSceneBundledTest, APickOfABundledUnitGivesItsLogicId) {
    LoadLobby();
    ASSERT_TRUE(game::ECamera::MainCamera);
    // The callback holds a reference to this counter, so it is declared before the model.
    int calls = 0;
    Ref<game::ECharacter> model =
        game::ECharacter::Create("model/unit_knight", "", [&calls] { ++calls; });
    ASSERT_TRUE(model);
    // Waits for the load to end: there is nothing to hit before the body has arrived.
    ASSERT_TRUE(RunUntil([&] { return calls == 1; }, 30));
    model->logicID = 77;
    model->Position(Vec3{0, 0, 0});
    // Projects a point one unit above the model's feet with the lobby's own camera, so the pick
    // does not depend on where that camera stands.
    Vec3 body = game::EUtils::EngineToScreen(0, 1, 0);
    EXPECT_EQ(game::EUtils::HitSceneObject(body.x, body.y), 77);
    // Three units to the side at the same height misses the body, and -1 means that nothing was
    // hit.
    Vec3 beside = game::EUtils::EngineToScreen(3, 1, 0);
    EXPECT_EQ(game::EUtils::HitSceneObject(beside.x, beside.y), -1);
}

}  // namespace
