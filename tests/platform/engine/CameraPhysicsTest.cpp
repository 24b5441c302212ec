// The camera's screen and world conversions, box colliders under a ray cast, render textures,
// the render settings and the frame's GUI labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Graphics.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Node.h"
#include "platform/engine/Physics.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Screen.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;

namespace {

// The expected points below rest on a screen of 800 by 600: its centre is (400, 300) and its
// aspect 4 / 3.
class CameraPhysicsTest : public zvtest::EngineFixture {
protected:
    void SetUp() override {
        zvtest::EngineFixture::SetUp();
        Screen::Instance().SetSize(800, 600);
    }
    void TearDown() override {
        // The screen is one shared instance, so its size would otherwise leak into later tests.
        Screen::Instance().Reset();
        zvtest::EngineFixture::TearDown();
    }
    Camera* MakeCamera(const Vec3& position, const Vec3& euler) {
        Node* node = Node::Create("camera").Get();
        node->SetPosition(position);
        node->SetEulerAngles(euler);
        return node->AddComponent<Camera>();
    }
    // The box keeps its default size, one unit along each axis, so its faces lie 0.5 from the
    // node's position.
    BoxCollider* MakeBox(const std::string& name, const Vec3& position, int layer = 0) {
        Node* node = Node::Create(name).Get();
        node->SetPosition(position);
        node->SetLayer(layer);
        return node->AddComponent<BoxCollider>();
    }
};

// Compares each component by itself, so the tolerance is not a bound on the distance between the
// points.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraPhysicsTest, ScreenAndWorldPointsRoundTripForPosedCameras) {
    struct Case {
        Vec3 position;
        Vec3 euler;
        Vec3 screen;
    };
    // The z of a screen point is the depth in front of the camera. The poses cover no rotation, a
    // tilt with a turn, a view straight down and a view backwards, at the centre, two opposite
    // corners and an arbitrary point.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {400, 300, 10}},
        {{1, 2, -3}, {30, 45, 0}, {0, 0, 5}},
        {{-4, 10, 2}, {90, 0, 0}, {800, 600, 20}},
        {{0, 0, 0}, {0, 180, 0}, {123, 456, 0.5f}},
    };
    for (const Case& c : cases) {
        Camera* camera = MakeCamera(c.position, c.euler);
        Vec3 world = camera->ScreenToWorldPoint(c.screen);
        // The tolerance is in pixels here. It is wider than the default because values of up to
        // 800 pass through two conversions in single precision.
        ExpectNear(camera->WorldToScreenPoint(world), c.screen, 2e-2f);
    }
}

TEST_F(CameraPhysicsTest, TheScreenCentreLooksAlongTheViewAndCornersFollowTheFieldOfView) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    ExpectNear(camera->ScreenToWorldPoint({400, 300, 10}), {0, 0, 10});
    // 60 degrees vertical: the top edge at depth d is d * tan(30 degrees) up.
    ExpectNear(camera->ScreenToWorldPoint({400, 600, 10}), {0, 5.7735f, 10});
    // The field of view is the vertical one, so the right edge follows from the aspect: 5.7735 *
    // 800 / 600 = 7.698.
    ExpectNear(camera->ScreenToWorldPoint({800, 300, 10}), {5.7735f * 800 / 600, 0, 10});
    // The lower-left corner is the origin of screen points.
    Vec3 corner = camera->WorldToScreenPoint({-7.698f, -5.7735f, 10});
    // At depth 10 one world unit is 300 / 5.7735, about 52 pixels, so the rounding of the inputs
    // grows by that factor. Hence the wider tolerance.
    ExpectNear(corner, {0, 0, 10}, 0.05f);
    // A point on the camera's own plane never gives a non-finite point.
    ExpectNear(camera->WorldToScreenPoint({3, 0, 0}), {400, 300, 0});

    // The ray starts on the near plane, 0.3 in front of the camera, and not at the camera's
    // position. The z of the screen point given here is 0 and does not move it.
    Ray ray = camera->ScreenPointToRay({400, 300, 0});
    ExpectNear(ray.origin, {0, 0, 0.3f});
    ExpectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraPhysicsTest, ARayCastGivesTheNearestLiveColliderOnTheMaskedLayers) {
    // The farther box is made first, so a cast that returned the first hit instead of the nearest
    // would fail. Unit boxes at 20 and 10 have their front faces at 19.5 and 9.5.
    BoxCollider* far = MakeBox("far", {0, 0, 20});
    BoxCollider* nearUi = MakeBox("near ui", {0, 0, 10}, Layers::kUI);
    Ray ray{{0, 0, 0}, {0, 0, 1}};

    // Without a mask the cast sees every layer, including the UI one.
    auto all = Physics::Raycast(ray, 100.0f);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->collider, nearUi);
    EXPECT_FLOAT_EQ(all->distance, 9.5f);
    ExpectNear(all->point, {0, 0, 9.5f});

    int defaultMask = LayerMask::GetMask({"Default"});
    EXPECT_EQ(defaultMask, 1);
    // A name that matches no layer adds no bit and does not spoil the others.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "no such layer"}), 1 | (1 << Layers::kUI));
    // With the UI layer masked out, the nearer box no longer blocks the one behind it.
    auto onDefault = Physics::Raycast(ray, 100.0f, defaultMask);
    ASSERT_TRUE(onDefault.has_value());
    EXPECT_EQ(onDefault->collider, far);

    // The limit of 15 ends before the far box's face at 19.5. The next ray runs at height 5, well
    // above boxes that reach up to 0.5.
    EXPECT_FALSE(Physics::Raycast(ray, 15.0f, defaultMask).has_value());
    EXPECT_FALSE(Physics::Raycast({{0, 5, 0}, {0, 0, 1}}, 100.0f).has_value());
    far->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray, 100.0f, defaultMask).has_value());
    // Enabled again before the node is switched off, so that the last miss comes from the inactive
    // node alone.
    far->SetEnabled(true);
    far->GetNode()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray, 100.0f, defaultMask).has_value());
}

TEST_F(CameraPhysicsTest, ABoxTakesTheScaleChainAndItsCentreButNotTheRotation) {
    Node* parent = Node::Create("parent").Get();
    parent->SetLocalScale({2, 2, 2});
    BoxCollider* box = MakeBox("child", {0, 0, 0});
    box->GetNode()->SetParent(parent, false);
    box->GetNode()->SetLocalPosition({0, 0, 5});
    box->GetNode()->SetLocalEulerAngles({0, 45, 0});
    box->SetCenter({0, 1, 0});
    box->SetSize({1, 1, 3});

    Vec3 min;
    Vec3 max;
    // The parent's scale of 2 doubles the size to 2, 2 and 6 and puts the child at z = 10, so z
    // runs from 10 - 3 = 7 to 13. The child's turn of 45 degrees is left out: x stays at -1 to 1,
    // where a turned box of this depth would reach farther.
    box->GetWorldBounds(min, max);
    ExpectNear(min, {-1, 0, 7});
    ExpectNear(max, {1, 2, 13});

    // A ray starting inside the box hits it at once.
    auto inside = Physics::Raycast({{0, 1, 10}, {1, 0, 0}}, 1.0f);
    ASSERT_TRUE(inside.has_value());
    EXPECT_FLOAT_EQ(inside->distance, 0.0f);
}

TEST_F(CameraPhysicsTest, ACameraTargetsARenderTextureUntilItDies) {
    RenderTexture* texture = RenderTexture::New(512, 256, 16);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 512);
    EXPECT_EQ(texture->GetHeight(), 256);
    EXPECT_TRUE(texture->IsCreated());
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    camera->SetTargetTexture(texture);
    EXPECT_EQ(camera->GetTargetTexture(), texture);
    // Release and destruction are separate steps. A released texture is no longer created but is
    // still a live object that the camera may return. Once it is destroyed the camera gives null,
    // not a stale pointer.
    texture->Release();
    EXPECT_FALSE(texture->IsCreated());
    Object::DestroyImmediate(texture);
    EXPECT_EQ(camera->GetTargetTexture(), nullptr);
    // A width of 0 yields no texture at all, so callers have to check the result of New.
    EXPECT_EQ(RenderTexture::New(0, 256, 16), nullptr);
}

TEST_F(CameraPhysicsTest, RenderSettingsAndGlobalsReadBackUntilReset) {
    Graphics& graphics = Graphics::Instance();
    EXPECT_EQ(graphics.GetRenderScale(), 1.0f);
    EXPECT_EQ(graphics.GetRenderFrameInterval(), 1);
    graphics.SetRenderScale(0.85f);
    // An interval below one frame is not kept: 0 reads back as 1.
    graphics.SetRenderFrameInterval(0);
    EXPECT_EQ(graphics.GetRenderFrameInterval(), 1);
    graphics.SetRenderFrameInterval(2);
    graphics.SetGlobalFloat("_OutlineWidth", 0.5f);
    graphics.EnableKeyword("_TILE");
    EXPECT_EQ(graphics.GetRenderScale(), 0.85f);
    EXPECT_EQ(graphics.GetRenderFrameInterval(), 2);
    EXPECT_EQ(graphics.GetGlobalFloat("_OutlineWidth"), 0.5f);
    // A global that was never set reads as 0, so the value alone can't tell unset from zero.
    // HasGlobal can.
    EXPECT_EQ(graphics.GetGlobalFloat("_Never"), 0.0f);
    EXPECT_TRUE(graphics.IsKeywordEnabled("_TILE"));
    graphics.DisableKeyword("_TILE");
    EXPECT_FALSE(graphics.IsKeywordEnabled("_TILE"));
    // The settings live in one shared instance. Reset brings back the defaults and forgets the
    // globals, and so also keeps this test's values from reaching the next one.
    graphics.Reset();
    EXPECT_EQ(graphics.GetRenderScale(), 1.0f);
    EXPECT_FALSE(graphics.HasGlobal("_OutlineWidth"));
}

// Draws one numbered label per frame and notes in LateUpdate how many labels the last finished
// frame had, which shows the order of the two steps.
class Labeller final : public BehaviourOf<Labeller>, public GuiBehaviour {
public:
    std::vector<std::string> lateSeen;
    int frame = 0;
    void LateUpdate() override {
        lateSeen.push_back(std::to_string(Gui::GetLastFrameLabels().size()));
    }
    void OnGUI() override {
        // The size is set before the label is drawn, and the label carries it as its last field.
        Gui::SetLabelFontSize(30);
        Gui::DrawLabel(10, 20, 200, 40, "frame " + std::to_string(++frame));
    }
};

TEST_F(CameraPhysicsTest, GuiLabelsAreDrawnAfterTheLateStepAndLastOneFrame) {
    Labeller* labeller = Node::Create("hud")->AddComponent<Labeller>();
    // Frame 1 notes 0 labels and draws "frame 1". Frame 2 notes 1 and draws "frame 2". Finding a
    // single label afterwards shows that the first one was dropped and not added to.
    Frames(2);
    std::vector<Gui::Label> labels = Gui::GetLastFrameLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0], (Gui::Label{10, 20, 200, 40, "frame 2", 30}));
    // The late step still sees the previous frame's label.
    EXPECT_EQ(labeller->lateSeen.back(), "1");
    // A disabled component gets no OnGUI call, so the next frame ends without labels instead of
    // repeating the last one.
    labeller->SetEnabled(false);
    Frame();
    EXPECT_TRUE(Gui::GetLastFrameLabels().empty());
}

}  // namespace
