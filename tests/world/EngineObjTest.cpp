// The engine object bridge over real framework displays: what a model handle and an effect handle
// show, the remembered angles, window models and effects in their graph, effects that end by
// themselves and handles that show nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "framework/ECharacter.h"
#include "framework/ESfx.h"
#include "platform/engine/MathQuat.h"
#include "platform/engine/Node.h"
#include "platform/ui/Graph.h"
#include "platform/ui/HolderContent.h"
#include "tests/framework/SfxFixture.h"
#include "tests/support/CaseName.h"
#include "world/EngineObj.h"

using namespace platform::engine;
using game::ECharacter;
using game::EngineObj;
using game::ESfx;

namespace {

// Checks the handle that shows either one model or one effect, against real displays that load
// over several frames. LoadCharacter and PlayEffect each replace what the handle showed before,
// and the setters then act on whichever display is present. A handle with no live display accepts
// the calls tried here and reports null or 0. Battle models return to a pool on disposal, while
// window models are destroyed. The parameterized suites derive from one fixture, whose LoadModel
// waits for the load callback before a test touches the model.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class EngineObjTest : public zvtest::SfxFixture {
protected:
    void SetUp() override {
        SfxFixture::SetUp();
        Describe("fx_glow", {{"lifeTime", 0}});
        Describe("fx_short", {{"lifeTime", 0.25}});
        m_Handle.Init(nullptr);
    }
    void TearDown() override {
        // The handle lets go of its display while the stocks of the base fixture are still there.
        m_Handle.UnInit();
        SfxFixture::TearDown();
    }

    // A battle model on the handle whose load callback has run.
    ECharacter* LoadModel(EngineObj& handle) {
        bool loaded = false;
        handle.LoadCharacter("knight", [&loaded] { loaded = true; });
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. Callers check the returned pointer themselves where a null would crash
        // them.
        EXPECT_TRUE(RunUntil([&] { return loaded; }, 10));
        return handle.RLCharacter();
    }
    // Walks the tree depth first and stops at the first node on another layer, so a single stray
    // child makes the result false.
    static bool AllOnLayer(const Node& node, int layer) {
        if (node.GetLayer() != layer) {
            return false;
        }
        for (int i = 0; i < node.GetChildCount(); ++i) {
            if (!AllOnLayer(*node.GetChild(i), layer)) {
                return false;
            }
        }
        return true;
    }
    // Compares forward vectors instead of angles, so a yaw of 450 passes for a model that reports
    // 90. Only x and z are checked, which leaves tilt out.
    static void ExpectFacing(const Node& node, float yaw) {
        const Vec3 want = Quat::Euler(0.0f, yaw, 0.0f) * Vec3::Forward();
        const Vec3 got = node.GetForward();
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }

    EngineObj m_Handle;
};

TEST_F(EngineObjTest, AModelStartsWithItsBirthAnimationOrIdleAndPlayEffectDisposesItFirst) {
    ECharacter* model = LoadModel(m_Handle);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(m_Handle.HasRLCharacter());
    EXPECT_EQ(model->AnimationName(), "battle_idle");
    // Held across the disposal to tell pooling from destruction: a destroyed model would make this
    // reference false, while a pooled one leaves it set with its node disabled.
    const ModelRef modelRef(model);

    m_Handle.PlayEffect("fx_glow", nullptr);
    EXPECT_TRUE(m_Handle.HasRLEffect());
    EXPECT_FALSE(m_Handle.HasRLCharacter());
    EXPECT_EQ(m_Handle.RLCharacter(), nullptr);
    ASSERT_TRUE(modelRef) << "a battle model goes back to its pool";
    EXPECT_FALSE(modelRef->IsEnabled()) << "disposed";

    bool loaded = false;
    m_Handle.LoadCharacter(
        "knight", [&loaded] { loaded = true; }, "run");
    // Checked before the load has been waited for: the effect is gone as soon as the call returns,
    // not when the new model arrives.
    EXPECT_FALSE(m_Handle.HasRLEffect());
    ASSERT_TRUE(RunUntil([&] { return loaded; }, 10));
    EXPECT_EQ(m_Handle.RLCharacter()->AnimationName(), "run");
}

TEST_F(EngineObjTest, AnEffectAttachesToTheOwnersModelAndAimsAtTheTargetsModel) {
    EngineObj target;
    target.Init(nullptr);
    ECharacter* ownerModel = LoadModel(m_Handle);
    ECharacter* targetModel = LoadModel(target);
    EngineObj skill;
    // The handle given to Init is the owner, and its model is what the effect attaches to. The
    // target comes separately with PlayEffect.
    skill.Init(&m_Handle);
    skill.PlayEffect("fx_glow", &target);
    ASSERT_TRUE(skill.m_RLEffect);
    EXPECT_EQ(skill.m_RLEffect->Owner(), ownerModel);
    EXPECT_EQ(skill.m_RLEffect->target.Get(), targetModel);
    EXPECT_FALSE(skill.m_RLEffect->CheckLifeTag());
    // The locator is looked up on the handle's own model. This handle shows an effect, so it finds
    // none even though its owner has one.
    EXPECT_EQ(skill.GetLocator("head"), nullptr);
    EXPECT_NE(m_Handle.GetLocator("head"), nullptr);
    // The effect refers to both models, so its handle is released before the target's.
    skill.UnInit();
    target.UnInit();
}

struct YawCase {
    const char* name;
    float direction;
    float yaw;
};

class EngineObjYawTest : public EngineObjTest, public ::testing::WithParamInterface<YawCase> {};

// The two angles go to different nodes: the direction turns the model's root, while the tilt of 10
// lands on the locator.
TEST_P(EngineObjYawTest, ADirectionTurnsTheModelToItsYawAndTiltsTheLocator) {
    ECharacter* model = LoadModel(m_Handle);
    ASSERT_NE(model, nullptr);
    m_Handle.SetRotate(10.0f, GetParam().direction);
    ExpectFacing(*model->GetNode(), GetParam().yaw);
    EXPECT_NEAR(model->Locator()->GetNode()->GetLocalEulerAngles().x, 10.0f, 1e-3f);
}

// The yaw falls from 450 by 90 degrees for every 64 steps of direction: 64 gives 450 - 90 = 360,
// and 256 gives 450 - 360 = 90. A full circle is 256 steps, so directions 0 and 256 face the same
// way.
INSTANTIATE_TEST_SUITE_P(Directions, EngineObjYawTest,
                         ::testing::Values(YawCase{"direction 0", 0.0f, 450.0f},
                                           YawCase{"direction 64", 64.0f, 360.0f},
                                           YawCase{"direction 256", 256.0f, 90.0f}),
                         zvtest::CaseName());

struct RotateCase {
    const char* name;
    float x;
    float y;
    bool disposeBetween;
    // Whether the second call turns the model again.
    bool turnsAgain;
};

class EngineObjRotateTest : public EngineObjTest,
                            public ::testing::WithParamInterface<RotateCase> {};

// The handle remembers the last angles it gave a model and skips a call that repeats them.
// Anything that turns the model behind its back therefore stays until different angles arrive or
// the handle is disposed.
TEST_P(EngineObjRotateTest, TheSameAnglesTwiceTurnAModelOnce) {
    const RotateCase& c = GetParam();
    ASSERT_NE(LoadModel(m_Handle), nullptr);
    m_Handle.SetRotate(c.x, c.y);
    if (c.disposeBetween) {
        // Disposal also forgets the remembered angles; otherwise the new model would miss its
        // first turn when the angles match those of the old one.
        m_Handle.DisposeEngineObj();
        ASSERT_NE(LoadModel(m_Handle), nullptr);
    }
    ECharacter* model = m_Handle.RLCharacter();
    model->RotateAngle(33.0f);  // a mark the second call overwrites only if it applies
    m_Handle.SetRotate(c.x, c.y);
    const bool turned = std::fabs(model->RotateAngle() - 33.0f) > 1e-3f;
    EXPECT_EQ(turned, c.turnsAgain);
}

// After a disposal the remembered angles are -1 again. Angles 0 and 64 differ from that and turn
// the new model, while -1 and -1 equal it and are skipped, so the mark of 33 stays.
INSTANTIATE_TEST_SUITE_P(
    Angles, EngineObjRotateTest,
    ::testing::Values(RotateCase{"same angles", 0.0f, 64.0f, false, false},
                      RotateCase{"two not a number angles", kNaN, kNaN, false, false},
                      RotateCase{"after dispose", 0.0f, 64.0f, true, true},
                      RotateCase{"minus one after dispose", -1.0f, -1.0f, true, false}),
    zvtest::CaseName());

TEST_F(EngineObjTest, AnEffectHandleAppliesEveryRotateAndTheSetters) {
    m_Handle.PlayEffect("fx_glow", nullptr);
    ESfx* effect = m_Handle.m_RLEffect.Get();
    ASSERT_NE(effect, nullptr);
    m_Handle.SetRotate(0.0f, 64.0f);
    // Turns the effect away between two equal calls. Facing 360 afterwards proves that the second
    // call was applied and not skipped as it would be for a model.
    effect->RotateAngle(33.0f);
    m_Handle.SetRotate(0.0f, 64.0f);
    ExpectFacing(*effect->GetNode(), 360.0f);
    EXPECT_EQ(m_Handle._oldRotateY, -1.0f) << "only a model records the angles";

    m_Handle.SetPoision(game::Vector3{1.0f, 2.0f, 3.0f});
    EXPECT_EQ(effect->Position(), (Vec3{1.0f, 2.0f, 3.0f}));
    m_Handle.SetScale(1.5f);
    EXPECT_EQ(effect->LocalScale(), (Vec3{1.5f, 1.5f, 1.5f}));
    m_Handle.SetPlaySpeed(2.0f);
    EXPECT_EQ(m_Handle.GetPlaySpeed(), 2.0f);
    m_Handle.SetActive(false);
    EXPECT_FALSE(effect->Active());
    m_Handle.SetLogicID(77);
    EXPECT_EQ(effect->logicID, 77);
}

TEST_F(EngineObjTest, AnEffectThatEndsByItselfClearsTheHandleAndStopEffectThenDoesNothing) {
    m_Handle.PlayEffect("fx_short", nullptr);
    const EffectRef first = m_Handle.m_RLEffect;
    ASSERT_TRUE(first);
    // Nobody calls StopEffect here: the handle has to notice by itself that the effect's life ran
    // out, and drop its reference.
    ASSERT_TRUE(RunUntil([&] { return !m_Handle.HasRLEffect(); }, 120));
    EXPECT_FALSE(m_Handle.m_RLEffect);

    // The recycled effect serves the next user; the old handle must not end it.
    EffectRef next = ESfx::Create("fx_glow", {});
    ASSERT_TRUE(next);
    m_Handle.StopEffect();
    EXPECT_FALSE(next->isDisposed);
    next->Dispose();
}

// A model is placed again at the same spot each frame: it must stand exactly there afterwards,
// whoever moved it or its parent in between.
struct PlaceCase {
    const char* name;
    std::function<void(Node& model, Node& parent)> between;
    // Nothing moved: the model keeps its local position to the bit.
    bool untouched = false;
};

class EngineObjPlaceTest : public EngineObjTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(EngineObjPlaceTest, AModelPlacedAgainStandsExactlyThere) {
    ECharacter* model = LoadModel(m_Handle);
    ASSERT_NE(model, nullptr);
    // A parent that is both shifted and turned makes local and world positions differ, so a spot
    // written as a local position would fail the checks below.
    Node* parent = Node::Create("stage").Get();
    parent->SetPosition({10.0f, 0.0f, 0.0f});
    parent->SetRotation(Quat::Euler(0.0f, 30.0f, 0.0f));
    model->GetNode()->SetParent(parent, false);
    const game::Vector3 spot{1.0f, 2.0f, 3.0f};
    m_Handle.SetPoision(spot);
    // Taken after the first placement, as the value the untouched case must still have after the
    // second.
    const Vec3 local = model->GetNode()->GetLocalPosition();
    GetParam().between(*model->GetNode(), *parent);
    m_Handle.SetPoision(spot);
    const Vec3 at = model->GetNode()->GetPosition();
    EXPECT_NEAR(at.x, 1.0f, 1e-4f);
    EXPECT_NEAR(at.y, 2.0f, 1e-4f);
    EXPECT_NEAR(at.z, 3.0f, 1e-4f);
    if (GetParam().untouched) {
        const Vec3 again = model->GetNode()->GetLocalPosition();
        // Compares bytes, not values, because working the local position out again from the world
        // spot could change its last bits and make a still model drift from frame to frame.
        EXPECT_EQ(std::memcmp(&again, &local, sizeof(Vec3)), 0);
    }
    // The model leaves the parent first, so that its node is not under the one being destroyed.
    model->GetNode()->SetParent(nullptr, false);
    Object::Destroy(parent);
}

INSTANTIATE_TEST_SUITE_P(Changes, EngineObjPlaceTest,
                         ::testing::Values(PlaceCase{"Nothing", [](Node&, Node&) {}, true},
                                           PlaceCase{"TheModelWasMoved",
                                                     [](Node& model, Node&) {
                                                         model.SetPosition({4.0f, 0.0f, 4.0f});
                                                     }},
                                           PlaceCase{"ItsParentMoved",
                                                     [](Node&, Node& parent) {
                                                         // The parent moves by (-15, 1, 2) and would carry
                                                         // the model from (1, 2, 3) to (-14, 3, 5). Skipping
                                                         // the second placement because the spot is the same
                                                         // would leave it there.
                                                         parent.SetPosition({-5.0f, 1.0f, 2.0f});
                                                     }},
                                           PlaceCase{"ItsParentTurned",
                                                     [](Node&, Node& parent) {
                                                         // A turn changes the model's world position although
                                                         // the parent's own position stays the same, so
                                                         // watching positions alone would miss it.
                                                         parent.SetRotation(
                                                             Quat::Euler(0.0f, 90.0f, 0.0f));
                                                     }}),
                         zvtest::CaseName());

struct EmptyCase {
    const char* name;
    const char* url;
    // False empties both stocks before the loads, so that even a key which normally loads gives
    // nothing.
    bool primed;
};

class EngineObjEmptyTest : public EngineObjTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EngineObjEmptyTest, ALoadThatGivesNothingLeavesAHandleThatDoesNothing) {
    if (!GetParam().primed) {
        ESfx::DestoryAll();
        ECharacter::DestoryAll();
    }
    platform::ui::Graph graph;
    // The three kinds run on the same handle without a new Init, so each also shows that the
    // failed load before it left nothing behind.
    for (int kind = 0; kind < 3; ++kind) {
        if (kind == 0) {
            m_Handle.LoadCharacter(GetParam().url, nullptr);
        } else if (kind == 1) {
            m_Handle.PlayEffect(GetParam().url, nullptr);
        } else {
            m_Handle.LoadUICharacter(GetParam().url, {}, 1.0f, 0.0f, &graph, false, "run");
        }
        EXPECT_FALSE(m_Handle.HasRLCharacter()) << kind;
        EXPECT_FALSE(m_Handle.HasRLEffect()) << kind;
        m_Handle.SetRotate(0.0f, 64.0f);
        m_Handle.SetPoision({});
        m_Handle.PlayAnimation("run");
        m_Handle.StopEffect();
        EXPECT_EQ(m_Handle.GetPlaySpeed(), 0.0f);
        EXPECT_EQ(m_Handle.GetLocator("head"), nullptr);
        // A turn without a display must not be remembered, or the next model to load would skip
        // its first turn to the same angles.
        EXPECT_EQ(m_Handle._oldRotateY, -1.0f);
    }
    // Loads finish over later frames, so the graph is checked only after a few have run; a late
    // window model would have shown up by then.
    Frames(3);
    EXPECT_EQ(graph.Holder(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Loads, EngineObjEmptyTest,
                         ::testing::Values(EmptyCase{"empty key", "", true},
                                           EmptyCase{"unprimed stock", "knight", false}),
                         zvtest::CaseName());

TEST_F(EngineObjTest, ADisplayThatDiedWithItsSceneCountsAsNone) {
    ECharacter* model = LoadModel(m_Handle);
    ASSERT_NE(model, nullptr);
    Object::Destroy(model->GetNode());  // as a scene unload does
    // Lets the destruction take effect before the handle is used, so the calls below meet a dead
    // display and not a dying one.
    Frame();
    m_Handle.PlayAnimation("run");
    EXPECT_FALSE(m_Handle.HasRLCharacter());
    EXPECT_EQ(m_Handle.GetPlaySpeed(), 0.0f);
}

struct WindowCase {
    const char* name;
    bool playShow;
    bool clearWrapperFirst;
};

class EngineObjWindowTest : public EngineObjTest,
                            public ::testing::WithParamInterface<WindowCase> {};

TEST_P(EngineObjWindowTest, AWindowModelShowsInItsGraphOnTheUILayerAndIsDestroyedOnDisposal) {
    const WindowCase& c = GetParam();
    platform::ui::Graph graph;
    m_Handle.LoadUICharacter("knight", game::Vector3{0.0f, -1.0f, 2.0f}, 2.0f, 30.0f, &graph,
                             c.playShow, "run");
    // The model exists and has its place and scale as soon as the call returns; only its showing
    // in the graph waits for the load.
    const ModelRef model = m_Handle.m_RLCharacter;
    ASSERT_TRUE(model);
    EXPECT_EQ(model->LocalPosition(), (Vec3{0.0f, -1.0f, 2.0f}));
    EXPECT_EQ(model->LocalScale(), (Vec3{2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(graph.Holder(), nullptr) << "not before it has loaded";
    ASSERT_TRUE(RunUntil([&] { return graph.Holder() != nullptr; }, 10));

    EXPECT_EQ(graph.Holder(), m_Handle.m_GoWrapper);
    EXPECT_EQ(graph.Holder()->WrapTarget(), model->GetNode());
    EXPECT_TRUE(graph.Holder()->CloneMaterial());
    EXPECT_TRUE(AllOnLayer(*model->GetNode(), Layers::kUI));
    // Without the show sequence the model plays the given animation at once. With it, that
    // animation must not be the current one at this point.
    EXPECT_EQ(model->AnimationName() == "run", !c.playShow);
    ASSERT_TRUE(model->OnAnimationPlayEnd);
    // Calls the end handler directly instead of playing the animation out. Either way of starting
    // must fall back to the idle animation.
    model->OnAnimationPlayEnd(model->AnimationName());
    EXPECT_EQ(model->AnimationName(), "battle_idle");

    if (c.clearWrapperFirst) {
        // The window may let go of the wrapper before the handle is disposed. The handle has its
        // own reference, and all the checks below must hold just the same.
        graph.ClearHolder();
    }
    // Copied so that the wrapper can still be asked for its state after the handle has been
    // disposed and uninitialized.
    const auto wrapper = m_Handle.m_GoWrapper;
    m_Handle.DisposeEngineObj();
    // The wrapper lets go of the model at disposal, before the frame in which the model is gone,
    // so it never points at a destroyed node.
    EXPECT_EQ(wrapper->WrapTarget(), nullptr);
    Frame();
    EXPECT_FALSE(model) << "a window model is destroyed, not pooled";
    m_Handle.UnInit();
    EXPECT_TRUE(wrapper->IsDisposed());
}

INSTANTIATE_TEST_SUITE_P(Windows, EngineObjWindowTest,
                         ::testing::Values(WindowCase{"default animation", false, false},
                                           WindowCase{"show sequence", true, false},
                                           WindowCase{"wrapper cleared", false, true}),
                         zvtest::CaseName());

TEST_F(EngineObjTest, AWindowEffectShowsInItsGraph) {
    platform::ui::Graph graph;
    m_Handle.PlayUIEffect("fx_glow", game::Vector3{1.0f, 0.0f, 0.0f}, 0.5f, 90.0f, &graph);
    const EffectRef effect = m_Handle.m_RLEffect;
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->Owner(), nullptr);
    EXPECT_FALSE(effect->CheckLifeTag());
    EXPECT_EQ(effect->LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    // The angle for a window is a plain yaw, not a battle direction: 90 faces 90, while direction
    // 90 would give about 323.4.
    ExpectFacing(*effect->GetNode(), 90.0f);
    ASSERT_TRUE(RunUntil([&] { return graph.Holder() != nullptr; }, 10));
    EXPECT_EQ(graph.Holder()->WrapTarget(), effect->GetNode());
    EXPECT_EQ(effect->GetNode()->GetLayer(), Layers::kUI);
}

TEST_F(EngineObjTest, AWrapperWithoutTargetLeavesTheLayersAlone) {
    const Ref<Node> root = Node::Create("figure");
    const Ref<Node> child = Node::Create("arm");
    child->SetParent(root.Get());
    platform::ui::HolderContent wrapper;
    // Wrapping moves the whole tree to the UI layer, which the child shows, since only the root is
    // handed over.
    wrapper.SetWrapTarget(root.Get(), true);
    EXPECT_EQ(child->GetLayer(), Layers::kUI);
    // Clearing the target resets the clone flag but does not put the old layers back, so the
    // released nodes stay on the UI layer.
    wrapper.SetWrapTarget(nullptr, false);
    EXPECT_EQ(wrapper.WrapTarget(), nullptr);
    EXPECT_FALSE(wrapper.CloneMaterial());
    EXPECT_EQ(root->GetLayer(), Layers::kUI);
    EXPECT_EQ(child->GetLayer(), Layers::kUI);
    Object::Destroy(root.Get());
}

}  // namespace
