// The framework's small utilities: the flip-book texture animator, the global shading values of
// a volume, the home scene's figure slots and display cabinet behind their bridge, the countdown
// timers, and the screen conversions and model pick through the main camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/CameraManager.h"
#include "framework/DisplayCabinet.h"
#include "framework/ECamera.h"
#include "framework/ECharacter.h"
#include "framework/EExten.h"
#include "framework/ETime.h"
#include "framework/EUtils.h"
#include "framework/GlobalParam.h"
#include "framework/PersonBirth.h"
#include "framework/TextureSheet.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/Graphics.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Node.h"
#include "platform/engine/ObjectTable.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Volume.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;
using game::TextureSheet;

namespace {

// Timers, main camera and screen size are static state that outlives a single test. They are set
// or emptied here so that no test depends on the one before it.
class UtilitiesTest : public zvtest::EngineFixture {
protected:
    void SetUp() override {
        zvtest::EngineFixture::SetUp();
        // A fixed size makes the screen conversions repeatable; the middle of the screen is then
        // at 400, 300.
        Screen::Instance().SetSize(800, 600);
        game::ETime::timeMap.clear();
        // Handles are numbered from the same start in each test, whatever ran earlier.
        game::ETime::_instanceID = 1;
    }
    void TearDown() override {
        game::ETime::timeMap.clear();
        // The main camera is a plain pointer to a component of the test's scene, so it is dropped
        // before the base class takes the engine down.
        game::ECamera::MainCamera = nullptr;
        Screen::Instance().Reset();
        zvtest::EngineFixture::TearDown();
    }

    // An effect mesh whose one material starts with the tint alpha given; the sheet is added
    // while the node is inactive so the test sets its fields before it wakes.
    TextureSheet* MakeSheet(float startAlpha, const Vec4& tiling, const Vec3& alpha) {
        m_Material = Ref<Material>(static_cast<Material*>(
            ObjectTable::Current()->Add(std::make_unique<Material>("sheet"))));
        // The alpha is written before the sheet wakes, because the sheet goes on from the value it
        // finds in the material.
        m_Material->SetColor(TextureSheet::kTint, Color{1.0f, 1.0f, 1.0f, startAlpha});
        Node* node = Node::Create("mesh").Get();
        node->SetActive(false);
        MeshRenderer* renderer = node->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterials({m_Material});
        // The renderer starts switched off so that a test can see the sheet switch it on.
        renderer->SetEnabled(false);
        TextureSheet* sheet = node->AddComponent<TextureSheet>();
        sheet->tilingOffset = tiling;
        sheet->alpha = alpha;
        node->SetActive(true);
        return sheet;
    }

    Ref<Material> m_Material;
};

// A step moves u by 1/4 and, at the end of a row, v by 1/2. Play is called directly here, so no
// frame time is involved and each call is exactly one step.
TEST_F(UtilitiesTest, AFourByTwoSheetStartsTopLeftAndWrapsRowsAtTheBorders) {
    TextureSheet* sheet = MakeSheet(1.0f, {4, 2, 0, 0}, {0, 1, 0});
    EXPECT_TRUE(sheet->GetNode()->GetComponent<MeshRenderer>()->IsEnabled())
        << "waking switches the renderer on";
    // Four columns by two rows give 8 frames. The scale is 1/4 and 1/2, and the top row starts at
    // v = 1 - 1/2 = 0.5.
    EXPECT_EQ(sheet->leftFrame, 8);
    Vec4 start = m_Material->GetVector(TextureSheet::kScaleOffset);
    EXPECT_FLOAT_EQ(start.x, 0.25f);
    EXPECT_FLOAT_EQ(start.y, 0.5f);
    EXPECT_FLOAT_EQ(start.z, 0.0f);
    EXPECT_FLOAT_EQ(start.w, 0.5f);

    struct Step {
        int after;
        float u;
        float v;
    };
    // The fourth step wraps u and lowers v to the lower border, which becomes the upper one.
    const Step steps[] = {{1, 0.25f, 0.5f}, {2, 0.5f, 0.5f},  {3, 0.75f, 0.5f}, {4, 0.0f, 1.0f},
                          {5, 0.25f, 1.0f}, {7, 0.75f, 1.0f}, {8, 0.0f, 0.5f}};
    // The count runs on across the table, so each row states the total number of steps since the
    // start: the row for 7 adds two calls to the five made before. After 8 steps the offset is
    // back at its start of 0 and 0.5.
    int done = 0;
    for (const Step& step : steps) {
        while (done < step.after) {
            sheet->Play();
            ++done;
        }
        SCOPED_TRACE(step.after);
        Vec4 offset = m_Material->GetVector(TextureSheet::kScaleOffset);
        EXPECT_FLOAT_EQ(offset.z, step.u);
        EXPECT_FLOAT_EQ(offset.w, step.v);
    }
}

TEST_F(UtilitiesTest, ASheetBindsTheNamedSharedMaterialOrTheLastForAnIndexOutsideTheList) {
    struct Case {
        int32_t index;
        std::size_t bound;
    };
    // With two materials, 0 and 1 name their own entry. Both 5, past the end, and -1, below the
    // start, fall back to entry 1, the last.
    const Case cases[] = {{0, 0}, {1, 1}, {5, 1}, {-1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Each case gets new materials, so a scale written in an earlier case cannot satisfy the
        // check in a later one.
        std::vector<Ref<Material>> materials;
        for (const char* name : {"first", "second"}) {
            materials.emplace_back(static_cast<Material*>(
                ObjectTable::Current()->Add(std::make_unique<Material>(name))));
        }
        Node* node = Node::Create("mesh").Get();
        node->SetActive(false);
        node->AddComponent<MeshRenderer>()->SetSharedMaterials(materials);
        TextureSheet* sheet = node->AddComponent<TextureSheet>();
        sheet->BindIndex = c.index;
        sheet->tilingOffset = {2, 2, 0, 0};
        node->SetActive(true);
        EXPECT_EQ(sheet->mBindMateral.Get(), materials[c.bound].Get());
        // The pointer alone would not show that the sheet writes to its material. For 2 by 2 the
        // first value is a scale of 1/2 each way, with v starting at 1 - 1/2.
        EXPECT_EQ(materials[c.bound]->GetVector(TextureSheet::kScaleOffset),
                  (Vec4{0.5f, 0.5f, 0.0f, 0.5f}));
    }
}

// The lifetime of 1 s is shared by the two frames of a 2 by 1 sheet, which gives 0.5 s a frame. A
// step needs more than its share to have gathered, so the first half second only fills it up.
TEST_F(UtilitiesTest, ASheetStepsOnceItsFrameShareHasGatheredAndStopsWithoutLoop) {
    TextureSheet* sheet = MakeSheet(1.0f, {2, 1, 0, 0}, {0, 1, 0});
    sheet->lifetime = 1.0f;
    sheet->loop = false;
    // Two frames of half a second each: a frame of half a second gathers, the next steps.
    std::vector<int32_t> left;
    // The limit of 10 makes a sheet that never stops fail the comparison below instead of hanging
    // the test. IsEnabled is tested before the frame, so the frame in which the sheet switches
    // itself off is still recorded.
    for (int i = 0; i < 10 && sheet->IsEnabled(); ++i) {
        Frame(0.5f);
        // Frames before the component has started are left out, which keeps the list independent
        // of how many frames the start takes.
        if (sheet->HasStarted()) {
            left.push_back(sheet->leftFrame);
        }
    }
    // The frames alternate between gathering and stepping: 2 gathers, 1 steps, 1 gathers, 0 steps.
    // In the fifth nothing is left to show, and without loop the sheet ends.
    EXPECT_EQ(left, (std::vector<int32_t>{2, 1, 1, 0, 0}));
    EXPECT_FALSE(sheet->IsEnabled());
    EXPECT_FALSE(sheet->GetNode()->GetComponent<MeshRenderer>()->IsEnabled());
    Vec4 offset = m_Material->GetVector(TextureSheet::kScaleOffset);
    EXPECT_FLOAT_EQ(offset.z, 0.0f) << "two steps wrap the two columns";
    // The wrap in u also moves v, and with a single row that takes it to the upper border, 1.
    EXPECT_FLOAT_EQ(offset.w, 1.0f);
}

TEST_F(UtilitiesTest, TheTintAlphaRisesByItsRateAndDropsToTheLowestPastTheHighest) {
    // The alpha vector holds the lowest value, the highest value and the rise per second: 0, 1 and
    // 0.2. The single frame leaves the sheet with nothing to step through.
    TextureSheet* sheet = MakeSheet(0.05f, {1, 1, 0, 0}, {0, 1, 0.2f});
    std::vector<float> seen;
    for (int i = 0; i < 8 && seen.size() < 6; ++i) {
        Frame(1.0f);
        if (sheet->HasStarted()) {
            seen.push_back(m_Material->GetColor(TextureSheet::kTint).a);
        }
    }
    ASSERT_EQ(seen.size(), 6u);
    // From 0.05 the alpha grows by 0.2 a second up to 0.85. The next sum, 1.05, lies past the
    // highest value, so the alpha becomes the lowest, 0, and the excess of 0.05 is dropped. From
    // there it rises again to 0.2.
    const float expected[] = {0.25f, 0.45f, 0.65f, 0.85f, 0.0f, 0.2f};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "second " << i + 1;
    }
}

TEST_F(UtilitiesTest, ASingleFrameScrollsByItsSpeedAndRestartsOutsideOne) {
    TextureSheet* sheet = MakeSheet(1.0f, {1, 1, 0, 0}, {0, 1, 0});
    // A sheet of one frame has no steps to make, so it scrolls by this amount each second. The two
    // signs differ to cover both directions.
    sheet->UVDir = {0.4f, -0.6f};
    std::vector<Vec4> seen;
    for (int i = 0; i < 8 && seen.size() < 4; ++i) {
        Frame(1.0f);
        if (sheet->HasStarted()) {
            seen.push_back(m_Material->GetVector(TextureSheet::kScaleOffset));
        }
    }
    ASSERT_EQ(seen.size(), 4u);
    // In u the sums are 0.4, 0.8 and then 1.2, which is beyond 1 and restarts at 0, not at 0.2. In
    // v they are -0.6 and then -1.2, which is beyond -1 and also restarts at 0. Each axis restarts
    // by itself, so the two fall out of step.
    const float u[] = {0.4f, 0.8f, 0.0f, 0.4f};
    const float v[] = {-0.6f, 0.0f, -0.6f, 0.0f};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i].z, u[i], 1e-5f) << "second " << i + 1;
        EXPECT_NEAR(seen[i].w, v[i], 1e-5f) << "second " << i + 1;
    }
}

TEST_F(UtilitiesTest, AVolumeWritesTheGlobalValuesAndItsDisableClearsOnlyTheOutline) {
    Node* node = Node::Create("volume").Get();
    node->AddComponent<Volume>();
    // The node is switched off while the fields are set, so the first write to the globals already
    // carries the test's values and not the defaults.
    node->SetActive(false);
    auto* param = node->AddComponent<game::GlobalParam>();
    // The width and the saturation lie outside their ranges on purpose: 9 comes out as 6 and -3 as
    // -1. The edge of 0.5 lies inside its range and passes unchanged.
    param->outLineWidth = 9.0f;
    param->shadowEdge = 0.5f;
    param->shadowSaturation = -3.0f;
    param->showLightMap = true;
    node->SetActive(true);

    Graphics& graphics = Graphics::Instance();
    EXPECT_FLOAT_EQ(graphics.GetGlobalFloat("_OutlineWidth"), 6.0f) << "clamped to 0..6";
    EXPECT_FLOAT_EQ(graphics.GetGlobalFloat("_ShadowEdge"), 0.5f);
    EXPECT_FLOAT_EQ(graphics.GetGlobalFloat("_SceneSaturation"), -1.0f);
    // The test sets neither the shadow colour nor the light direction, so these two are the
    // component's defaults, which are written like the rest.
    EXPECT_EQ(graphics.GetGlobalVector("_ShadowColor"), (Vec4{0.33f, 0.33f, 0.33f, 0.24f}));
    EXPECT_EQ(graphics.GetGlobalVector("_LightDir"), (Vec4{0, 1, 0, 0}));
    EXPECT_TRUE(graphics.IsKeywordEnabled("_SHOW_LIGHTMAP_ON"));

    // Only the outline width goes back to 0. The other values and the keyword stay as they were
    // last written, even though the component is off.
    param->SetEnabled(false);
    EXPECT_FLOAT_EQ(graphics.GetGlobalFloat("_OutlineWidth"), 0.0f);
    EXPECT_FLOAT_EQ(graphics.GetGlobalFloat("_ShadowEdge"), 0.5f);
    EXPECT_EQ(graphics.GetGlobalVector("_ShadowColor"), (Vec4{0.33f, 0.33f, 0.33f, 0.24f}));
    EXPECT_TRUE(graphics.IsKeywordEnabled("_SHOW_LIGHTMAP_ON"));

    // The field is changed while the component is off, so the keyword can only go when enabling
    // writes the values again. That write has to switch a keyword off as well as on.
    param->showLightMap = false;
    param->SetEnabled(true);
    EXPECT_FALSE(graphics.IsKeywordEnabled("_SHOW_LIGHTMAP_ON"));
}

// This fixture builds a scene with three figures and puts its component behind the static bridge
// of EExten. The order of m_Figures is the order of creation, and Shown reports its flags in that
// order: two of slot 3, then the one of slot 5.
class FigureSlotsTest : public UtilitiesTest {
protected:
    // Slot 3 holds two figures, slot 5 one.
    void SetUp() override {
        UtilitiesTest::SetUp();
        Node* root = Node::Create("home").Get();
        m_Birth = root->AddComponent<game::PersonBirth>();
        for (int32_t slot : {3, 3, 5}) {
            Node* figure = Node::Create("figure").Get();
            figure->SetParent(root, false);
            auto* animation = figure->AddComponent<ClipAnimation>();
            m_Clip = Ref<AnimationClip>(static_cast<AnimationClip*>(
                ObjectTable::Current()->Add(std::make_unique<AnimationClip>("stand", 1.0f, true))));
            animation->AddClip(m_Clip, "stand");
            // The order of the records matters: the calls for a slot show its figures in the order
            // in which they were added.
            m_Birth->persons.push_back({slot, Ref<ClipAnimation>(animation)});
            m_Figures.push_back(figure);
        }
        // The figures are created visible, and the component hides them in its first frame. The
        // tests need that frame to have passed before they ask for a slot.
        Frame();
        game::EExten::shiKuaiBirth = m_Birth;
    }
    void TearDown() override {
        // The bridge holds plain pointers into the scene, so they are cleared before the base
        // class takes the scene down.
        game::EExten::shiKuaiBirth = nullptr;
        game::EExten::displayCabinet = nullptr;
        UtilitiesTest::TearDown();
    }
    // It reads each node's own flag and not the state inherited from its parents, since that flag
    // is what showing a figure changes.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const Node* figure : m_Figures) {
            shown.push_back(figure->IsActiveSelf());
        }
        return shown;
    }

    game::PersonBirth* m_Birth = nullptr;
    std::vector<Node*> m_Figures;
    Ref<AnimationClip> m_Clip;
};

TEST_F(FigureSlotsTest, EachCallShowsTheNextHiddenFigureOfItsSlotAndNothingOnceAllAreShown) {
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false})) << "hidden at the first frame";
    game::EExten::ShowPersonPos(3);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(m_Figures[0]->GetComponent<ClipAnimation>()->IsPlaying());
    game::EExten::ShowPersonPos(3);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));

    // The first figure's clip is stopped by hand, so a call that started it again would show up in
    // the check below. Without this the clip would be playing in either case.
    m_Figures[0]->GetComponent<ClipAnimation>()->Stop();
    game::EExten::ShowPersonPos(3);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(m_Figures[0]->GetComponent<ClipAnimation>()->IsPlaying())
        << "an already shown figure is left alone";
    // A slot with no figures is accepted and changes nothing.
    game::EExten::ShowPersonPos(7);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
}

TEST_F(FigureSlotsTest, TheBridgeFollowsTheSceneAndForgetsComponentsThatGo) {
    Node::Create("rig").Get()->AddComponent<game::CameraManager>();
    // SetUp had already set the bridge, so it is emptied here to prove that Init finds the
    // component in the scene by itself.
    game::EExten::shiKuaiBirth = nullptr;
    game::ECamera::Init();
    EXPECT_EQ(game::EExten::shiKuaiBirth, m_Birth);
    EXPECT_EQ(game::EExten::displayCabinet, nullptr) << "the scene has no cabinet yet";

    Node* cabinetNode = Node::Create("cabinet").Get();
    // The cabinet stays on an inactive node throughout, which a search of active nodes alone would
    // miss.
    cabinetNode->SetActive(false);
    auto* cabinet = cabinetNode->AddComponent<game::DisplayCabinet>();
    for (const Vec3& at : {Vec3{1, 0, 2}, Vec3{-3, 1, 4}}) {
        Node* mark = Node::Create("mark").Get();
        mark->SetPosition(at);
        cabinet->positions.emplace_back(mark);
    }
    // Init may be called again. The second call picks up the cabinet that was not in the scene at
    // the first.
    game::ECamera::Init();
    EXPECT_EQ(game::EExten::displayCabinet, cabinet) << "found on an inactive node too";
    // Positions are counted from 0: with two marks, 1 is the second and 2 is already past the end.
    // An index outside the list gives the zero vector, as does a missing cabinet.
    EXPECT_EQ(game::EExten::DisplayPosition(1), (Vec3{-3, 1, 4}));
    EXPECT_EQ(game::EExten::DisplayPosition(2), Vec3{}) << "past the end";
    EXPECT_EQ(game::EExten::DisplayPosition(-1), Vec3{});

    // The node goes at once and no frame runs before the check, so the bridge has to be cleared by
    // the destruction itself and not by a later update.
    Object::DestroyImmediate(cabinetNode);
    EXPECT_EQ(game::EExten::displayCabinet, nullptr);
    EXPECT_EQ(game::EExten::DisplayPosition(0), Vec3{});
    Object::DestroyImmediate(m_Birth->GetNode());
    EXPECT_EQ(game::EExten::shiKuaiBirth, nullptr);
    // Nothing is checked after this call; it only has to return when no component is left behind
    // the bridge.
    game::EExten::ShowPersonPos(3);
}

TEST_F(UtilitiesTest, ACancelledTimerIsReusedUnderANewHandleAndTheOldHandleIsDead) {
    game::ETime* first = game::ETime::Get();
    // The handle is noted before the cancel because a timer loses its ID when it ends.
    int32_t oldHandle = first->ID;
    first->Cancle();
    game::ETime* again = game::ETime::Get();
    EXPECT_EQ(again, first) << "the free timer is reused";
    EXPECT_NE(again->ID, oldHandle);
    int calls = 0;
    // The callback is set on the reused timer before its delay starts, and the counter tells a
    // single call from a repeated one.
    again->delayEnd = [&calls] { ++calls; };
    again->DelayTime(0.05f);
    // Whoever still holds the old handle must not be able to stop the timer's new user, which is
    // why reuse gives out a new ID.
    game::ETime::Canacle(oldHandle);
    EXPECT_FALSE(again->disposed) << "the old handle names no timer";

    // The first timer is running now, so a request has to give a different one.
    game::ETime* other = game::ETime::Get();
    EXPECT_NE(other, again);
    other->DelayTime(10.0f);
    // Three frames of 0.02 s make 0.06 s. The 0.05 s timer is still waiting after 0.04 s and fires
    // in the third, while the 10 s timer only gathers time. The timers advance when Refesh is
    // called, which the loop does once a frame.
    for (int i = 0; i < 3; ++i) {
        Frame(0.02f);
        game::ETime::Refesh();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(again->disposed);
    // An ended timer carries ID 0, so it no longer answers to the handle it ran under.
    EXPECT_EQ(again->ID, 0);
    EXPECT_FALSE(other->disposed);
    EXPECT_NEAR(other->elapsedTime(), 0.06f, 1e-5f);
    game::ETime::Canacle(other->ID);
    EXPECT_TRUE(other->disposed);
}

class PickTest : public UtilitiesTest {
protected:
    void SetUp() override {
        UtilitiesTest::SetUp();
        Node* eye = Node::Create("camera").Get();
        // The camera stands ten units in front of the models, which are placed in the plane z = 0.
        eye->SetPosition({0, 0, -10});
        m_Camera = eye->AddComponent<Camera>();
        game::ECamera::MainCamera = m_Camera;
    }
    // A model of that logic id whose collider sits on a child at the position.
    Node* MakeModel(int32_t logicID, const Vec3& at, int layer) {
        Node* root = Node::Create("model").Get();
        root->AddComponent<game::ECharacter>()->logicID = logicID;
        Node* body = Node::Create("body").Get();
        body->SetParent(root, false);
        body->SetPosition(at);
        // The layer is set on the child that carries the collider, while the logic id sits on the
        // root. A pick has to filter by the collider's layer and then climb to the root for the
        // id.
        body->SetLayer(layer);
        body->AddComponent<BoxCollider>();
        return root;
    }

    Camera* m_Camera = nullptr;
};

TEST_F(PickTest, APickGivesTheModelsLogicIdThroughItsColliderOnlyOnTheDefaultLayer) {
    MakeModel(42, {0, 0, 0}, Layers::kDefault);
    MakeModel(7, {3, 0, 0}, Layers::kUI);
    Node* bare = Node::Create("rock").Get();
    bare->SetPosition({-3, 0, 0});
    bare->AddComponent<BoxCollider>();

    struct Case {
        const char* name;
        Vec3 world;
        int32_t id;
    };
    // The objects stand 3 units apart so that each point meets one of them at most. A miss, a
    // wrong layer and a collider without a character all give the same -1.
    const Case cases[] = {
        {"the model", {0, 0, 0}, 42},
        {"another layer", {3, 0, 0}, -1},
        {"a collider of no model", {-3, 0, 0}, -1},
        {"nothing there", {0, 3, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pixel is worked out from the world point, so the table needs no screen numbers of
        // its own.
        Vec3 screen = game::EUtils::EngineToScreen(c.world);
        EXPECT_EQ(game::EUtils::HitSceneObject(screen.x, screen.y), c.id);
        // The point picked last is kept with a depth of 0, whether or not anything was hit.
        EXPECT_EQ(game::EUtils::_screenTemp, (Vec3{screen.x, screen.y, 0}));
    }
}

TEST_F(PickTest, ScreenAndWorldPointsRoundTripAndNeedAMainCamera) {
    // The camera is turned about two axes so that a mistake in one axis cannot hide behind a view
    // that looks straight ahead.
    m_Camera->GetNode()->SetEulerAngles({20, 30, 0});
    const Vec3 world{1.5f, -2.0f, 4.0f};
    Vec3 screen = game::EUtils::EngineToScreen(world.x, world.y, world.z);
    // The depth in screen.z is passed back too; without it the point could not be recovered.
    Vec3 back = m_Camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    EXPECT_NEAR(back.z, world.z, 1e-3f);
    // This call takes no depth, so it works with 0 and gives the camera's own position for any
    // pixel.
    Vec3 eye = game::EUtils::ScreenToEngine(screen.x, screen.y);
    Vec3 at = m_Camera->GetNode()->GetPosition();
    EXPECT_NEAR(eye.x, at.x, 1e-4f) << "depth 0 is the camera's own point";
    EXPECT_NEAR(eye.z, at.z, 1e-4f);

    // Without a main camera both calls return their empty answer, the zero vector and -1.
    game::ECamera::MainCamera = nullptr;
    EXPECT_EQ(game::EUtils::ScreenToEngine(400, 300), Vec3{});
    EXPECT_EQ(game::EUtils::HitSceneObject(400, 300), -1);
}

}  // namespace
