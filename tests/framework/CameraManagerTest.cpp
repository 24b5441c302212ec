// The camera rig: where the camera hangs per camera type, the battle clips, the fit to the UI
// root's shape, the shake's bounce and return, and how the main camera meets the UI camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/CameraManager.h"
#include "framework/ECamera.h"
#include "framework/SceneRoot.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TemplateBuilder.h"
#include "world/World.h"

using namespace platform::engine;
using game::CameraManager;
using game::ECamera;

namespace {

// A rig as scenes author it: the camera under the rig, the node for the battle types, the UI
// node and the level, the clip player on the rig's node.
class CameraManagerTest : public zvtest::EngineFixture {
protected:
    // The engine fixture goes up before the toolkit, and TearDown undoes the two in reverse. Play
    // requests are recorded statically, so they are cleared here or clips played by an earlier
    // test would show up in Played().
    void SetUp() override {
        EngineFixture::SetUp();
        m_Toolkit = std::make_unique<platform::ui::Toolkit>();
        ClipAnimation::ClearRequests();
    }
    void TearDown() override {
        m_Toolkit.reset();
        EngineFixture::TearDown();
    }

    // Awake runs at once; Start with the next frame unless started is false.
    CameraManager* MakeRig(bool uiScene = false, bool started = true) {
        // The local Refs end with this call. Later access goes through the returned manager and
        // the Ref members, which a second call overwrites with the newest rig's nodes.
        Ref<Node> rig = Node::Create("rig");
        Ref<Node> camera = Node::Create("camera");
        camera->SetParent(rig.Get(), false);
        camera->AddComponent<Camera>();
        m_Default = Node::Create("default");
        m_Default->SetParent(rig.Get(), false);
        // The offset keeps the default node's space apart from the rig's, so a camera placed at
        // defaultPos in the wrong space would fail the local position checks.
        m_Default->SetLocalPosition({0.0f, 1.0f, 0.0f});
        m_Ui = Node::Create("ui");
        m_Ui->SetParent(rig.Get(), false);
        m_Level = Node::Create("level");
        m_Level->SetParent(rig.Get(), false);
        m_Animation = Ref<ClipAnimation>(rig->AddComponent<ClipAnimation>());
        // Awake runs inside AddComponent and looks for a camera, so the camera must hang under the
        // rig by now. The fields below are filled in after Awake and are first seen by Start,
        // which is why Frame() comes last.
        CameraManager* manager = rig->AddComponent<CameraManager>();
        manager->defaultPos = {0.0f, 3.0f, -4.0f};
        manager->mutlPos = {0.0f, 5.0f, -6.0f};
        manager->defaultNode = m_Default;
        manager->uiNode = m_Ui;
        manager->levelNode = m_Level;
        manager->_animation = m_Animation;
        manager->singleCameraClip = Clip("single");
        manager->mutlCameraClip = Clip("mutl");
        manager->quitCameraClip = Clip("quit");
        manager->uiScene = uiScene;
        if (started) {
            Frame();
        }
        return manager;
    }
    Ref<AnimationClip> Clip(const std::string& name) {
        // The object store takes ownership of the clip. The downcast holds because the object
        // handed over was made as an AnimationClip on the same line.
        return Ref<AnimationClip>(static_cast<AnimationClip*>(
            Engine().GetObjects().Add(std::make_unique<AnimationClip>(name, 0.4f, false))));
    }
    // Names of the recorded play requests in the order they were made. Requests with another
    // action are skipped.
    static std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const ClipAnimation::Request& request : ClipAnimation::GetRequests()) {
            if (request.action == "play") {
                names.push_back(request.name);
            }
        }
        return names;
    }
    // Valid once Start has run: until then GetMainCamera() returns null and this would dereference
    // it.
    Node* CameraNode(CameraManager* rig) { return rig->GetMainCamera()->GetNode(); }
    void SetRoot(float width, float height) { m_Toolkit->GetRoot().SetActualSize(width, height); }

    std::unique_ptr<platform::ui::Toolkit> m_Toolkit;
    Ref<Node> m_Default;
    Ref<Node> m_Ui;
    Ref<Node> m_Level;
    Ref<ClipAnimation> m_Animation;
};

// Compares per axis, so a failure names the axis. The tolerance absorbs float error from
// transforms and angle conversion; tests that need an untouched position use EXPECT_EQ instead.
void ExpectNear(const Vec3& actual, const Vec3& expected, float within = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, within);
    EXPECT_NEAR(actual.y, expected.y, within);
    EXPECT_NEAR(actual.z, expected.z, within);
}

// Splits the work of the two phases. Awake registers the instance, adds the scene root and finds
// the camera; Start adopts that camera as the main one, resets its transform and stacks the UI
// camera on it.
TEST_F(CameraManagerTest, CreationFindsTheCameraAndStartPlacesItAndJoinsTheUiCamera) {
    CameraManager* rig = MakeRig(false, false);
    EXPECT_EQ(CameraManager::Instance(), rig);
    ASSERT_TRUE(rig->wujianRoot) << "added to the rig's node";
    EXPECT_EQ(rig->wujianRoot.Get(), rig->GetNode()->GetComponent<game::SceneRoot>());
    ASSERT_TRUE(rig->defaultCamera);
    EXPECT_EQ(rig->GetMainCamera(), nullptr) << "taken at start";
    // The camera is disabled and turned between Awake and Start, so the checks below pass only if
    // Start itself enables it and clears its angles.
    rig->defaultCamera->SetEnabled(false);
    rig->defaultCamera->GetNode()->SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
    // In game the fit sets the field of view and leaves the position alone, so defaultPos survives
    // Start. Out of game the fit would overwrite the position with the fitted height.
    CameraManager::InGame = [] { return true; };
    Frame();

    Camera* camera = rig->GetMainCamera();
    ASSERT_EQ(camera, rig->defaultCamera.Get());
    EXPECT_TRUE(camera->IsEnabled());
    EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 15.0f);
    ExpectNear(camera->GetNode()->GetLocalPosition(), rig->defaultPos);
    ExpectNear(camera->GetNode()->GetLocalEulerAngles(), Vec3::Zero());
    EXPECT_EQ(ECamera::MainCamera.Get(), camera);
    EXPECT_EQ(ECamera::cameraAnimation.Get(), m_Animation.Get()) << "the nearest parent's";
    Camera* stage = m_Toolkit->GetStage().GetCamera();
    EXPECT_EQ(stage->GetRenderType(), Camera::RenderType::Overlay);
    ASSERT_EQ(camera->GetStack().size(), 1u);
    EXPECT_EQ(camera->GetStack()[0].Get(), stage);
}

TEST_F(CameraManagerTest, AUiSceneHangsTheCameraUnderTheUiNodeAtTheFittedHeight) {
    CameraManager* rig = MakeRig(true);
    Node* camera = CameraNode(rig);
    EXPECT_EQ(camera->GetParent(), m_Ui.Get());
    // Start's fit runs out of game here and writes the whole local position: x and z are zero and
    // y is -2, the height that belongs to a fit ratio of 1.
    ExpectNear(camera->GetLocalPosition(), {0.0f, -2.0f, 0.0f});
}

// Types 0 to 2 hang the camera under the default node and set the level's yaw, with type 2 taking
// mutlPos. Type 3 moves to the UI node at zero and leaves the level alone; type 4 moves nothing.
// In a UI scene the type is stored but the camera stays under the UI node where Start put it.
TEST_F(CameraManagerTest, TheCameraTypeChoosesParentLevelYawAndPosition) {
    struct Case {
        int32_t type;
        bool uiScene;
        const char* parent;  // "rig" when it stays where it was
        float yaw;
        Vec3 position;
    };
    // Three distinct values that match none of the authored positions, so a camera that was left
    // alone can be told from one that was placed.
    const Vec3 before{7.0f, 8.0f, 9.0f};
    const Case cases[] = {
        {0, false, "default", 0.0f, {0.0f, 3.0f, -4.0f}},
        {1, false, "default", 180.0f, {0.0f, 3.0f, -4.0f}},
        {2, false, "default", 0.0f, {0.0f, 5.0f, -6.0f}},
        {3, false, "ui", 45.0f, Vec3::Zero()},
        {4, false, "rig", 45.0f, before},
        {0, true, "ui", 45.0f, before},
        {1, true, "ui", 45.0f, before},
        {3, true, "ui", 45.0f, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + (c.uiScene ? " in a UI scene" : ""));
        CameraManager* rig = MakeRig(c.uiScene);
        Node* camera = CameraNode(rig);
        camera->SetLocalPosition(before);
        camera->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
        // The yaw of 45 differs from both yaws a type can set, and the pitch of 10 exposes code
        // that replaces the whole angle instead of y alone.
        m_Level->SetLocalEulerAngles({10.0f, 45.0f, 0.0f});
        rig->SetCameraType(c.type);
        EXPECT_EQ(rig->GetCameraType(), c.type);
        EXPECT_EQ(camera->GetParent()->GetName(), c.parent);
        EXPECT_NEAR(m_Level->GetLocalEulerAngles().y, c.yaw, 1e-3f);
        EXPECT_NEAR(m_Level->GetLocalEulerAngles().x, 10.0f, 1e-3f) << "other angles kept";
        ExpectNear(camera->GetLocalPosition(), c.position);
        // The rig must be gone before the next pass builds another, so that two managers do not
        // exist side by side; a deferred destroy would leave the old one alive during MakeRig.
        Object::DestroyImmediate(rig->GetNode());
    }
}

TEST_F(CameraManagerTest, BeginAndQuitClipsFollowTheCameraType) {
    struct Case {
        int32_t type;
        bool begin;
        bool quitClip;
        std::vector<std::string> played;
    };
    // Beginning plays the single clip for types 0 and 1, the mutl clip for type 2 and nothing for
    // other values, -1 included. Quitting plays the quit clip whatever the type. The last row has
    // no quit clip: nothing plays, yet the flag still changes.
    const Case cases[] = {
        {0, true, true, {"single"}}, {1, true, true, {"single"}}, {2, true, true, {"mutl"}},
        {3, true, true, {}},         {4, true, true, {}},         {-1, true, true, {}},
        {0, false, true, {"quit"}},  {2, false, true, {"quit"}},  {4, false, true, {"quit"}},
        {0, false, false, {}},
    };
    CameraManager* rig = MakeRig();
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + (c.begin ? " begin" : " quit"));
        // The field is written directly so that the case tests the clip choice alone, without
        // SetCameraType moving the camera.
        rig->_cameraType = c.type;
        if (!c.quitClip) {
            // Nothing puts the clip back, so rows without a quit clip must come after those that
            // expect it to play.
            rig->quitCameraClip = {};
        }
        ClipAnimation::ClearRequests();
        rig->SetCameraAnimation(c.begin);
        EXPECT_EQ(rig->GetCameraAnimation(), c.begin);
        EXPECT_EQ(Played(), c.played);
    }
}

// The ratio asp is the root's height over width divided by the same quotient for 828 by 1792. For
// 1080 by 1920 that is 1.7778 / 2.1643 = 0.8214, and the field of view in game is 15 * 0.8214 =
// 12.32.
TEST_F(CameraManagerTest, TheFitFollowsTheUiRootShape) {
    struct Case {
        float width, height;
        float asp, heightOutOfGame, fovInGame;
    };
    const Case cases[] = {
        {828, 1792, 1.0f, -2.0f, 15.0f},      {1080, 1920, 0.8214f, -2.85f, 12.32f},
        {828, 1600, 0.8929f, -2.56f, 13.39f}, {828, 2000, 1.1161f, -1.12f, 16.74f},
        {828, 1792.7f, 1.0f, -2.0f, 15.0f},  // the height is cut to a whole number
    };
    CameraManager* rig = MakeRig();
    Camera* camera = rig->GetMainCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SetRoot(c.width, c.height);
        // An empty InGame counts as out of game, where the fit writes the camera's height. The
        // field of view of 60 is far from any fitted value, so it shows that this branch leaves it
        // alone.
        CameraManager::InGame = nullptr;
        camera->SetFieldOfView(60.0f);
        rig->ApplyScreenWidth();
        EXPECT_NEAR(rig->asp, c.asp, 1e-4f);
        EXPECT_FLOAT_EQ(rig->cameraHeight, c.heightOutOfGame);
        ExpectNear(camera->GetNode()->GetLocalPosition(), {0.0f, c.heightOutOfGame, 0.0f});
        EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 60.0f);

        CameraManager::InGame = [] { return true; };
        // In game the position must stay as set here. The next pass also starts from it, so its
        // out of game check proves that x and z are reset to zero along with the height.
        camera->GetNode()->SetLocalPosition({1.0f, 2.0f, 3.0f});
        rig->ApplyScreenWidth();
        EXPECT_NEAR(camera->GetFieldOfView(), c.fovInGame, 0.01f);
        ExpectNear(camera->GetNode()->GetLocalPosition(), {1.0f, 2.0f, 3.0f});
    }
}

// A root with no area would give a zero ratio or a division by zero, so the fit must return before
// it stores anything. The earlier 1080 by 1920 fit has to survive intact.
TEST_F(CameraManagerTest, ARootWithoutAreaChangesNothing) {
    CameraManager* rig = MakeRig();
    SetRoot(1080, 1920);
    rig->ApplyScreenWidth();
    Camera* camera = rig->GetMainCamera();
    // Vec3 merely carries width and height here. The last size has a positive height, but 0.5 is
    // cut to the whole number 0 and so counts as no area.
    for (const Vec3& size : {Vec3{1080, 0, 0}, Vec3{0, 1920, 0}, Vec3{828, 0.5f, 0}}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        SetRoot(size.x, size.y);
        for (bool inGame : {false, true}) {
            // The flag is captured by value because the function stays installed after the loop
            // variable is gone.
            CameraManager::InGame = [inGame] { return inGame; };
            rig->ApplyScreenWidth();
            EXPECT_FLOAT_EQ(rig->width, 1080.0f);
            EXPECT_FLOAT_EQ(rig->height, 1920.0f);
            EXPECT_NEAR(rig->asp, 0.8214f, 1e-4f);
            // Still 15 in game as well: a refit from the kept ratio of 0.8214 would have set
            // 12.32, so the call must stop before applying anything.
            EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 15.0f);
            ExpectNear(camera->GetNode()->GetLocalPosition(), {0.0f, -2.85f, 0.0f});
        }
    }
}

TEST_F(CameraManagerTest, TheUiCameraJoinsTheMainCameraStackOnce) {
    CameraManager* first = MakeRig();
    Camera* stage = m_Toolkit->GetStage().GetCamera();
    // Start has already joined the cameras through Init, so these repeats would leave several
    // entries if Init did not check the stack first.
    for (int i = 0; i < 3; ++i) {
        ECamera::Init();
    }
    ASSERT_EQ(first->GetMainCamera()->GetStack().size(), 1u);

    // The next scene's rig: its own camera gets the UI camera, once.
    Object::DestroyImmediate(first->GetNode());
    CameraManager* second = MakeRig();
    ECamera::Init();
    ASSERT_EQ(ECamera::MainCamera.Get(), second->GetMainCamera());
    ASSERT_EQ(second->GetMainCamera()->GetStack().size(), 1u);
    EXPECT_EQ(second->GetMainCamera()->GetStack()[0].Get(), stage);

    // A camera with a stack of its own keeps it.
    Object::DestroyImmediate(second->GetNode());
    // Start is held back so that the overlay is on the stack before the join. Start then finds the
    // stack occupied and does not add the UI camera.
    CameraManager* third = MakeRig(false, false);
    Ref<Node> other = Node::Create("other");
    Camera* overlay = other->AddComponent<Camera>();
    overlay->SetRenderType(Camera::RenderType::Overlay);
    third->defaultCamera->AddToStack(overlay);
    Frame();
    ASSERT_EQ(third->GetMainCamera()->GetStack().size(), 1u);
    EXPECT_EQ(third->GetMainCamera()->GetStack()[0].Get(), overlay);
}

TEST_F(CameraManagerTest, InitWithoutRigOrUiCamera) {
    ECamera::Init();
    EXPECT_FALSE(ECamera::MainCamera) << "nothing without a rig";

    // Removed before Start, so the join meets a stage without a camera: the main camera is still
    // published, with an empty stack.
    m_Toolkit->GetStage().RemoveCamera();
    CameraManager* rig = MakeRig();
    EXPECT_EQ(ECamera::MainCamera.Get(), rig->GetMainCamera());
    EXPECT_TRUE(rig->GetMainCamera()->GetStack().empty());

    // Goes one step further and takes away the toolkit itself. Init must cope with that too and
    // keep the main camera; the reset in TearDown then does nothing.
    m_Toolkit.reset();
    ECamera::Init();
    EXPECT_EQ(ECamera::MainCamera.Get(), rig->GetMainCamera());
}

// The shake on a rig placed away from the origin, so rest and target are world positions. A
// shake resets the clip player's node (the rig's) locally, so the placement is its parent's.
class CameraShakeTest : public CameraManagerTest {
protected:
    void SetUp() override {
        CameraManagerTest::SetUp();
        // The rig starts at the origin, where the fit puts the camera at (0, -2, 0). Parenting
        // with false keeps that local offset, so the rig moves with its new parent to give a rest
        // of (1, -2, 3). The rest must be read after the move.
        m_Rig = MakeRig();
        m_Place = Node::Create("place");
        m_Place->SetPosition({1.0f, 0.0f, 3.0f});
        m_Rig->GetNode()->SetParent(m_Place.Get(), false);
        m_Rest = CameraNode(m_Rig)->GetPosition();
    }
    Vec3 At() { return CameraNode(m_Rig)->GetPosition(); }

    CameraManager* m_Rig = nullptr;
    Ref<Node> m_Place;
    Vec3 m_Rest;
};

// Direction 0 pushes the camera towards negative x. Halfway through the 0.2 seconds the curve
// stands at 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.7656 of the full power.
TEST_F(CameraShakeTest, BouncesForAFifthOfASecondThenReturnsByTenthsAndSnaps) {
    ExpectNear(m_Rest, {1.0f, -2.0f, 3.0f});
    m_Rig->CameraShark(0.0f, 1.0f);
    EXPECT_TRUE(m_Rig->IsPlayAnimation());
    Frame(0.1f);
    ExpectNear(At(), {m_Rest.x - 0.7656f, m_Rest.y, m_Rest.z});
    const Vec3 bounced = At();

    // This frame uses up the bounce. It starts the return without writing the curve's end value,
    // so the camera stays at 0.7656 of the way and the return sets out from there.
    Frame(0.1f);
    EXPECT_EQ(At(), bounced) << "the bounce's end moves nothing";
    // Both timers count down: _aniTotalTime holds what is left of the bounce and _aniBackTime what
    // is left of the return. A shake counts as playing while either runs.
    EXPECT_FLOAT_EQ(m_Rig->_aniBackTime, 0.2f);
    EXPECT_FLOAT_EQ(m_Rig->_aniTotalTime, 0.0f);
    EXPECT_TRUE(m_Rig->IsPlayAnimation());

    Frame(0.005f);
    ExpectNear(At(), {m_Rest.x - 0.7656f * 0.9f, m_Rest.y, m_Rest.z});
    // A tenth each frame brings it within the snap distance well before the return ends.
    Frames(35, 0.005f);
    // After 36 return frames a pure decay would still leave 0.7656 * 0.9^36, about 0.017, so exact
    // equality needs the snap. Just 0.18 of the 0.2 seconds are gone, hence the shake still counts
    // as playing.
    EXPECT_EQ(At(), m_Rest);
    EXPECT_TRUE(m_Rig->IsPlayAnimation());
    Frames(5, 0.005f);
    EXPECT_FALSE(m_Rig->IsPlayAnimation());
    EXPECT_EQ(At(), m_Rest);
}

TEST_F(CameraShakeTest, AReturnThatRunsOutLeavesTheCameraWhereItIs) {
    m_Rig->CameraShark(0.0f, 1.0f);
    Frames(2, 0.1f);
    // The return moves a tenth of the distance per frame, not per second. Twenty long frames fill
    // the same 0.2 seconds with fewer steps, leaving about 0.7656 * 0.9^20 = 0.09, which is
    // outside the snap distance. The camera then stays off its rest position.
    Frames(20, 0.01f);
    EXPECT_FALSE(m_Rig->IsPlayAnimation());
    const Vec3 left = At();
    EXPECT_LT(left.x, m_Rest.x - 0.05f);
    Frames(5, 0.01f);
    EXPECT_EQ(At(), left);
}

// After 0.05 of 0.2 seconds the share left is 0.15 / 0.2 = 0.75, so a power of 1 becomes 0.75.
// Direction 90 points down, and the target is measured from where the camera is now.
TEST_F(CameraShakeTest, AShakeDuringTheBounceIsScaledByTheShareLeft) {
    m_Rig->CameraShark(0.0f, 1.0f);
    Frame(0.05f);
    const Vec3 now = At();
    m_Rig->CameraShark(90.0f, 1.0f);
    // The rest position must not be taken again from the displaced camera, or repeated shakes
    // would make it drift.
    EXPECT_EQ(m_Rig->_defaultPoision, m_Rest);
    EXPECT_FLOAT_EQ(m_Rig->_aniTime, 0.2f);
    EXPECT_FLOAT_EQ(m_Rig->_aniTotalTime, 0.2f);
    ExpectNear(m_Rig->_aniEndPoision, {now.x, now.y - 0.75f, now.z});
}

// The bounce is over, so the new shake is not scaled. Its target is measured from the current
// position, but its curve starts at the rest position, not at the camera.
TEST_F(CameraShakeTest, AShakeDuringTheReturnKeepsTheRestPosition) {
    m_Rig->CameraShark(0.0f, 1.0f);
    Frames(2, 0.1f);
    Frame(0.01f);
    const Vec3 now = At();
    m_Rig->CameraShark(180.0f, 0.5f);
    EXPECT_EQ(m_Rig->_defaultPoision, m_Rest);
    EXPECT_FLOAT_EQ(m_Rig->_aniTotalTime, 0.2f);
    ExpectNear(m_Rig->_aniEndPoision, {now.x + 0.5f, now.y, now.z});  // full power
    Frame(0.1f);
    // With now.x at 0.689 left of rest, the target lies 0.189 left of it, and halfway through the
    // bounce the camera is at 0.189 * 0.765625 = 0.145 left of rest.
    EXPECT_NEAR(At().x, m_Rest.x + (now.x + 0.5f - m_Rest.x) * 0.765625f, 1e-4f);
}

// A clip asked for during a shake is dropped, not queued: of three requests, the one made after
// both phases have ended is the single one recorded.
TEST_F(CameraShakeTest, CameraClipsWaitForTheBounceAndTheReturn) {
    Ref<AnimationClip> clip = Clip("cam_zoom");
    m_Rig->CameraShark(45.0f, 1.0f);
    ECamera::Play(clip);
    Frame(0.1f);
    Frame(0.1f);
    ASSERT_GT(m_Rig->_aniBackTime, 0.0f);
    ECamera::Play(clip);
    EXPECT_TRUE(Played().empty());
    Frames(25, 0.01f);
    ASSERT_FALSE(m_Rig->IsPlayAnimation());
    ECamera::Play(clip);
    EXPECT_EQ(Played(), std::vector<std::string>{"cam_zoom"});
}

// The shake needs the main camera for its start and target, so without one it must return before
// it starts a timer.
TEST_F(CameraShakeTest, WithoutAMainCameraAShakeDoesNothing) {
    m_Rig->SetMainCamera(nullptr);
    m_Rig->CameraShark(0.0f, 1.0f);
    EXPECT_FALSE(m_Rig->IsPlayAnimation());
}

// An angle of 64 becomes 90 degrees, as with 256 units to a full turn, and a power of 7 becomes 7
// / 16 = 0.4375. No shake is running, so the power reaches the target unscaled.
TEST_F(CameraShakeTest, TheWorldsShakeTurnsItsUnitsIntoDegreesAndWorldUnits) {
    game::World world;
    world.PlayCameraShakeAni(64, 7);
    EXPECT_FLOAT_EQ(m_Rig->m_LastShakeDir, 90.0f);
    EXPECT_FLOAT_EQ(m_Rig->m_LastShakePower, 0.4375f);
    ExpectNear(m_Rig->_aniEndPoision, {m_Rest.x, m_Rest.y - 0.4375f, m_Rest.z});
}

class CameraRigFileTest : public zvtest::AssetFixture {};

// No frame is run after Instantiate, so these checks cover what loading and Awake provide before
// Start. The camera sits two levels below the rig, so the search has to go deeper than direct
// children.
TEST_F(CameraRigFileTest, ARigReadFromItsFileHasItsAuthoredFieldsAndFindsItsCamera) {
    const std::string clip = R"({"format": "clip/1", "name": "%", "length": 0.5, "loop": false})";
    for (const char* name : {"single", "mutl", "quit"}) {
        std::string text = clip;
        // The percent sign marks where each clip's name goes; it occurs once in the text, so the
        // first match is the right one.
        text.replace(text.find('%'), 1, name);
        Package().Add(std::string("clips/") + name, std::string("clips/") + name + ".clip.json",
                      text);
    }
    zvtest::TemplateBuilder t("rig");
    t.Node("default")
        .Node("default/camera")
        .Node("ui")
        .Node("level")
        .Component("default/camera", "Camera", {{"fieldOfView", 40}})
        .Component(".", "ClipAnimation")
        .Component(".", "CameraManager",
                   {{"defaultPos", {0, 3, -4}},
                    {"mutlPos", {0, 5, -6}},
                    {"defaultNode", "default"},
                    {"uiNode", "ui"},
                    {"levelNode", "level"},
                    {"_animation", "."},
                    {"singleCameraClip", "clips/single"},
                    {"mutlCameraClip", "clips/mutl"},
                    {"quitCameraClip", "clips/quit"},
                    {"defaultFov", 20},
                    {"designWidth", 750},
                    {"designHeight", 1334},
                    {"uiScene", true}});
    Package().Add("rig", "rigs/rig.prefab.json", t.Text());
    Ref<Template> loaded = LoadTemplate("rig");
    ASSERT_TRUE(loaded);
    Ref<Node> rig = Object::Instantiate(loaded.Get());
    CameraManager* manager = rig->GetComponent<CameraManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(CameraManager::Instance(), manager);
    // The extra parentheses keep the preprocessor from splitting the braced values at their commas
    // into separate macro arguments.
    EXPECT_EQ(manager->defaultPos, (Vec3{0, 3, -4}));
    EXPECT_EQ(manager->mutlPos, (Vec3{0, 5, -6}));
    EXPECT_EQ(manager->defaultNode->GetName(), "default");
    EXPECT_EQ(manager->uiNode->GetName(), "ui");
    EXPECT_EQ(manager->levelNode->GetName(), "level");
    EXPECT_EQ(manager->_animation.Get(), rig->GetComponent<ClipAnimation>());
    EXPECT_EQ(manager->singleCameraClip->GetName(), "single");
    EXPECT_EQ(manager->mutlCameraClip->GetName(), "mutl");
    EXPECT_EQ(manager->quitCameraClip->GetName(), "quit");
    EXPECT_FLOAT_EQ(manager->defaultFov, 20.0f);
    EXPECT_FLOAT_EQ(manager->designWidth, 750.0f);
    EXPECT_FLOAT_EQ(manager->designHeight, 1334.0f);
    EXPECT_TRUE(manager->uiScene);
    ASSERT_TRUE(manager->defaultCamera) << "found among the children";
    EXPECT_EQ(manager->defaultCamera->GetNode()->GetName(), "camera");
}

// Angles are floored to whole degrees, not cut towards zero: -0.5 gives the sine of -1, which is
// -0.01745. Cos(90.5) must give the same value, which holds when it is taken as Sin(90 - 90.5);
// flooring 90.5 first would give 0.
TEST(CameraMathTest, SineOfWholeDegreesAndTheBounceCurve) {
    EXPECT_EQ(CameraManager::Sin(45.9f), CameraManager::Sin(45.0f));
    EXPECT_FLOAT_EQ(CameraManager::Sin(-90.0f), -1.0f);
    struct Case {
        float dir, sine;
    };
    const Case cases[] = {{0, 0},      {30, 0.5f},   {90, 1},           {150, 0.5f},
                          {180, 0},    {210, -0.5f}, {270, -1},         {330, -0.5f},
                          {390, 0.5f}, {-30, -0.5f}, {-0.5f, -0.01745f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(CameraManager::Sin(c.dir), c.sine, 2e-4f) << c.dir;
        EXPECT_NEAR(CameraManager::Cos(90.0f - c.dir), c.sine, 2e-4f) << c.dir;
    }
    // The curve: start, the ends of its four arcs, and the end.
    struct Ease {
        float u, value;
    };
    const Ease eases[] = {{0, 0},         {1 / 2.75f, 1},           {1.5f / 2.75f, 0.75f},
                          {2 / 2.75f, 1}, {2.25f / 2.75f, 0.9375f}, {2.5f / 2.75f, 1},
                          {1, 1}};
    for (const Ease& e : eases) {
        // The arguments are elapsed time, start, change and duration. With start 2 and change -4,
        // a curve value of 0.75 gives 2 - 3 = -1, so the negative change and the nonzero start are
        // tested along with the shape.
        EXPECT_NEAR(CameraManager::BounceOut(e.u * 0.2f, 2.0f, -4.0f, 0.2f), 2.0f - 4.0f * e.value,
                    1e-4f)
            << e.u;
    }
}

}  // namespace
