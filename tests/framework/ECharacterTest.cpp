// Model displays over a small knight template: loading and the load-end callback's frame, reuse
// from the key pool, failed and abandoned loads, effect animations by priority, the window
// layer, visibility, the debug switch and the unprimed stock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/EAnimation.h"
#include "framework/ECharacter.h"
#include "framework/ELoader.h"
#include "framework/ELocator.h"
#include "framework/UIShow.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Material.h"
#include "platform/engine/Node.h"
#include "platform/engine/Object.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Time.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/EngineAssets.h"
#include "tests/support/TemplateBuilder.h"

using namespace platform::engine;
using game::ECharacter;
using game::ELoader;
using ModelRef = Ref<ECharacter>;

namespace {

// Must equal the length of battle_idle in the controller text below, since the expected start time
// is computed from it.
constexpr float kIdleLength = 2.0f;

// Packs two small templates and hands out models in known states. The pools, counters and loader
// caches are static, so TearDown has to empty them.
class ECharacterTest : public zvtest::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        Package().Add("ctrl", "anim/knight.controller.json", R"({"format": "controller/1",
            "clips": [{"name": "battle_idle", "length": 2, "loop": true},
                      {"name": "run", "length": 0.5, "loop": true}],
            "layers": [{"states": [{"name": "battle_idle", "clip": "battle_idle"},
                                   {"name": "run", "clip": "run"}]}]})");
        // The knight carries what the tests count on: two renderers with one material each, a
        // socket on body/head, an empty clip list for effect animations and an animator.
        zvtest::TemplateBuilder knight("knight");
        knight.Component(".", "ELocator", {{"socketList", {"body/head"}}})
            .Component(".", "EAnimation")
            .Component(".", "ClipAnimation", {{"clips", Json::array()}})
            .Component(".", "Animator", {{"controller", "ctrl"}})
            .Node("body")
            .Component("body", "SkinnedMeshRenderer", {{"materials", {{{"name", "skin"}}}}})
            .Node("body/head")
            .Node("cape")
            .Component("cape", "MeshRenderer", {{"materials", {{{"name", "cloth"}}}}});
        Package().Add("knight", "models/knight.prefab.json", knight.Text());
        // The figure has no locator and no animator, and its show node starts inactive, so finding
        // UIShow takes a search that includes inactive objects.
        zvtest::TemplateBuilder figure("figure");
        figure.Component(".", "EAnimation").Node("show").Set("show", "active", false);
        figure.Component("show", "UIShow");
        Package().Add("figure", "models/figure.prefab.json", figure.Text());
        m_Clip = zvtest::ReadEngineAsset<AnimationClip>(
            "swing", R"({"format": "clip/1", "length": 0.25, "loop": false})");
    }
    void TearDown() override {
        // Models and loaders go first, while the asset system and the engine they refer to are
        // still up.
        ECharacter::DestoryAll();
        ELoader::Clear();
        AssetFixture::TearDown();
    }

    // Create gives no model until this has run. A count of 0 is enough to allow it, and models are
    // then made as they are needed.
    static void Prime(int count = 2) { ECharacter::actorPool.Init(count); }

    // A model whose load-end callback counts into calls.
    ModelRef Create(const std::string& key, int& calls, const std::string& start = "battle_idle") {
        // The callback holds a reference to calls, so the caller's counter has to outlive the
        // load.
        return ECharacter::Create(key, start, [&calls] { ++calls; });
    }
    // A loaded model whose callback has run.
    ModelRef Loaded(const std::string& key = "knight") {
        int calls = 0;
        ModelRef model = Create(key, calls);
        // Returns at the first frame in which the callback has run. If the limit of 10 runs out,
        // the expectation fails and names the key, but the model is returned all the same.
        EXPECT_TRUE(RunUntil([&] { return calls == 1; }, 10)) << key;
        return model;
    }
    static Animator* AnimatorOf(const ModelRef& model) {
        // A model that is still loading, failed to load or is hidden has no instance, and then
        // there is no animator to give.
        return model->_represent ? model->_represent->GetComponent<Animator>() : nullptr;
    }
    // The animator's last play or cross-fade.
    static Animator::Request LastRequest(const Animator& animator) {
        // Stays a default request when this animator has none in the log. The scan runs through to
        // the end, so the latest match wins.
        Animator::Request last;
        for (const Animator::Request& request : Animator::GetRequests()) {
            if (request.componentId == animator.GetInstanceId()) {
                last = request;
            }
        }
        return last;
    }
    static std::vector<Renderer*> Renderers(const ModelRef& model) {
        // The argument includes renderers on inactive objects.
        return model->_represent->GetComponentsInChildren<Renderer>(true);
    }

    Ref<AnimationClip> m_Clip;
};

TEST_F(ECharacterTest, AFirstRequestCallsBackInTheFirstLateStepAfterTheTemplateArrives) {
    Prime();
    Assets().SetLatencyFrames(2);
    // Moves the frame count above 0 first. waitCreateTime tells loading from loaded by its sign,
    // which a start at frame 0 could not show.
    Frames(3);
    const int32_t loadStart = static_cast<int32_t>(Time::GetFrameCount());
    int calls = 0;
    ModelRef model = Create("knight", calls);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->url, "knight");
    // Holds the frame in which the load began, positive while it is running and negated once it
    // has ended.
    EXPECT_EQ(model->waitCreateTime, loadStart);
    EXPECT_EQ(ECharacter::roleCount, 1);
    EXPECT_FALSE(model->_represent);

    Frame();
    EXPECT_FALSE(model->_represent) << "the template is still on its way";
    EXPECT_EQ(calls, 0);
    Frame();
    ASSERT_TRUE(model->_represent);
    EXPECT_EQ(model->_represent->GetParent(), model->GetNode());
    // The instance and the callback arrive in the same frame: the template comes in first, and the
    // late step that follows makes the call.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(model->canUpdate);
    EXPECT_TRUE(model->_locator->canUpdate);
    EXPECT_EQ(model->waitCreateTime, -loadStart);

    // Started where the load began, read as a frame number over the clip's length.
    Animator* animator = AnimatorOf(model);
    ASSERT_NE(animator, nullptr);
    Animator::Request start = LastRequest(*animator);
    EXPECT_EQ(start.action, "play");
    EXPECT_EQ(start.state, Animator::StringToHash("battle_idle"));
    // The frame number is used as if it were seconds: a load begun in frame 6 would start
    // battle_idle at 6 / 2 = 3.0, its fourth loop.
    EXPECT_FLOAT_EQ(start.value, static_cast<float>(loadStart) / kIdleLength);

    Frames(3);
    EXPECT_EQ(calls, 1) << "the callback runs once";

    // A locator that takes over later is told as well.
    Ref<Node> other = Object::Instantiate(model->_represent.Get());
    game::ELocator* replacement = other->GetComponentInChildren<game::ELocator>(true);
    ASSERT_NE(replacement, nullptr);
    // Switched off by hand, so that the true below can only have come from the model.
    replacement->canUpdate = false;
    model->Locator(Ref<game::ELocator>(replacement));
    Frame();
    EXPECT_TRUE(replacement->canUpdate);
}

TEST_F(ECharacterTest, AReusedModelEndsLoadingInCreateAndCrossFades) {
    Prime();
    ModelRef first = Loaded();
    // Kept as a plain pointer, to show later that the reused model brings back the very same
    // instance.
    Node* instance = first->_represent.Get();
    // The model goes back to the pool of its key, with its instance switched off but not
    // destroyed.
    first->Dispose();
    EXPECT_FALSE(first->IsEnabled());
    EXPECT_FALSE(instance->IsActiveSelf());
    EXPECT_EQ(ECharacter::roleCount, 0);
    Frame();

    int calls = 0;
    ModelRef again = Create("knight", calls);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->_represent.Get(), instance);
    EXPECT_TRUE(instance->IsActiveSelf());
    EXPECT_LT(again->waitCreateTime, 0) << "loading ended inside Create";
    // Even with nothing to load, the callback waits for the late step, so the caller has the
    // returned model in hand before it is called.
    EXPECT_EQ(calls, 0);
    Animator::Request start = LastRequest(*AnimatorOf(again));
    // A fresh instance is started with a play at an offset, a reused one fades in over 0.05.
    EXPECT_EQ(start.action, "crossfade");
    EXPECT_EQ(start.state, Animator::StringToHash("battle_idle"));
    EXPECT_FLOAT_EQ(start.value, 0.05f);

    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Assets().GetStats("knight").started, 1) << "the template loaded once";
}

TEST_F(ECharacterTest, AFailedTemplateWritesItsLineOnceAndNeverCallsBack) {
    Prime();
    // Must be set before Create, which starts the load.
    Assets().Inject("knight", platform::assets::AssetFault::Fail);
    int calls = 0;
    ModelRef model = Create("knight", calls);
    Frames(4);
    // The whole line has to match, including the key at its start. Four frames have passed, so a
    // model that reported its failure in each frame would be caught.
    EXPECT_EQ(EngineLog::Instance().Count("knight 加载失败，路径错误或资源不在资源系统的分组中。"),
              1u);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(model->_represent);
    // Still positive: a failed load does not count as ended, and that is why the callback does not
    // run.
    EXPECT_GT(model->waitCreateTime, 0);

    model->Dispose();
    EXPECT_EQ(ECharacter::roleCount, 0);
    // A model without an instance is pooled as well, so a failed load does not use up the stock.
    EXPECT_EQ(ECharacter::_charactersMaps.Find("knight")->items.size(), 1u);
}

TEST_F(ECharacterTest, AModelDisposedWhileLoadingIgnoresItsTemplate) {
    Prime();
    int calls = 0;
    ModelRef model = Create("knight", calls);
    // Disposed before a frame has run, so the template is certain to arrive at a model that has
    // already been given back.
    model->Dispose();
    Frames(3);
    // The load itself is not cancelled. It succeeds, and the model ignores the result instead of
    // making an instance.
    EXPECT_EQ(Assets().GetStats("knight").succeeded, 1);
    EXPECT_FALSE(model->_represent);
    EXPECT_EQ(model->GetNode()->GetChildCount(), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ECharacter::_charactersMaps.Find("knight")->items.size(), 1u);
}

TEST_F(ECharacterTest, ADisposeDelayThatEndsBeforeTheCallbackDropsIt) {
    Prime();
    // Puts a finished model in the pool, so that the next Create ends loading at once and leaves
    // just the callback pending.
    Loaded()->Dispose();
    Frame();
    int calls = 0;
    ModelRef model = Create("knight", calls);
    // The delay is shorter than a frame, so it runs out in the next step, ahead of the late step
    // that would have called back.
    model->Dispose(0.001f);
    Frame();
    EXPECT_FALSE(model->IsEnabled());
    EXPECT_EQ(ECharacter::_charactersMaps.Find("knight")->items.size(), 1u);
    EXPECT_EQ(calls, 0) << "no callback for a model back in its pool";
}

// An effect animation that may already hold the model, the request made over it and whether that
// request should play.
struct NodeAnimationCase {
    const char* name;
    int32_t heldPriority;  // 0: no effect animation before
    bool heldStillPlays;
    int32_t priority;
    // Lets a request of equal priority replace one that is still playing.
    bool repeatPlay;
    const char* clipName;
    bool played;
};

class ECharacterNodeAnimationTest : public ECharacterTest,
                                    public ::testing::WithParamInterface<NodeAnimationCase> {};

TEST_P(ECharacterNodeAnimationTest, PlaysByPriority) {
    const NodeAnimationCase& c = GetParam();
    Prime();
    ModelRef model = Loaded();
    ClipAnimation* clips = model->_represent->GetComponent<ClipAnimation>();
    ASSERT_NE(clips, nullptr);
    if (c.heldPriority > 0) {
        // The last argument is the caster. The held animation uses 7 and the tested one 9, so
        // ClassID shows which of them has the model.
        ASSERT_TRUE(model->PlayNodeAnimation(m_Clip, "hold", c.heldPriority, false, 7));
        ASSERT_TRUE(clips->IsPlaying());
        if (!c.heldStillPlays) {
            // The clip lasts 0.25 s and does not loop, so it ends by itself. The held priority
            // remains on the model after that.
            ASSERT_TRUE(RunUntil([&] { return !clips->IsPlaying(); }, 60));
        }
    }
    EXPECT_EQ(model->PlayNodeAnimation(m_Clip, c.clipName, c.priority, c.repeatPlay, 9), c.played);
    if (c.played) {
        EXPECT_EQ(model->AniPriority, c.priority);
        EXPECT_EQ(model->ClassID, 9);
        EXPECT_EQ(model->AnimationName(), c.clipName);
        EXPECT_EQ(clips->GetPlayingName(), c.clipName);
        EXPECT_TRUE(clips->IsPlaying());
    } else {
        // A refusal leaves the held priority as it was, which is 0 on a fresh model.
        EXPECT_EQ(model->AniPriority, c.heldPriority);
    }
}

// With priority 3 held and playing, 4 takes over and 2 is refused even with repeatPlay. Another 3
// gets through when the held clip has stopped or repeatPlay is set. A fresh model counts as 0 and
// not playing, so a request of 0 is accepted. An empty clip name is refused whatever its priority.
INSTANTIATE_TEST_SUITE_P(
    Cases, ECharacterNodeAnimationTest,
    ::testing::Values(
        NodeAnimationCase{"lower under higher", 3, true, 2, true, "swing", false},
        NodeAnimationCase{"equal while playing", 3, true, 3, false, "swing", false},
        NodeAnimationCase{"equal once stopped", 3, false, 3, false, "swing", true},
        NodeAnimationCase{"equal repeated while playing", 3, true, 3, true, "swing", true},
        NodeAnimationCase{"higher while playing", 3, true, 4, false, "swing", true},
        NodeAnimationCase{"first on a fresh model", 0, false, 0, false, "swing", true},
        NodeAnimationCase{"empty clip name", 0, false, 5, true, "", false}),
    zvtest::CaseName());

TEST_F(ECharacterTest, AnEffectAnimationStopsOnlyForItsCaster) {
    Prime();
    ModelRef model = Loaded();
    ClipAnimation* clips = model->_represent->GetComponent<ClipAnimation>();
    ASSERT_TRUE(model->PlayNodeAnimation(m_Clip, "swing", 2, false, 7));
    // Caster 8 did not start this animation, so its stop is ignored. Otherwise one effect's end
    // could cut off another's animation.
    model->StopNodeAnimation(8);
    EXPECT_TRUE(clips->IsPlaying());
    model->StopNodeAnimation(7);
    EXPECT_FALSE(clips->IsPlaying());
    EXPECT_EQ(model->AniPriority, 2) << "only an empty animation name lowers it";
    // Clearing the name is what frees the model for lower priorities. Stopping the clip does not,
    // so a later request of 1 would still be refused at this point.
    model->AnimationName("");
    EXPECT_EQ(model->AniPriority, 0);
}

TEST_F(ECharacterTest, AModelWithoutADriverRefusesEffectAnimations) {
    Prime();
    // With models hidden, loading ends without an instance, so the callback runs and Loaded
    // succeeds, but there is no driver to play on.
    ECharacter::HideAllCharacter = true;
    ModelRef model = Loaded();
    EXPECT_FALSE(model->PlayNodeAnimation(m_Clip, "swing", 1, true, 1));
}

TEST_F(ECharacterTest, AWindowModelIsDestroyedOnDisposeAndStaysCountedInUse) {
    Prime();
    ModelRef model = Loaded();
    // A reference, not a pointer, because it has to show below that the node was destroyed.
    Ref<Node> node(model->GetNode());
    // Set on the model's own node, which is what makes Dispose treat it as a window model and
    // destroy it.
    node->SetLayer(Layers::kUI);
    model->Dispose();
    Frame();
    EXPECT_FALSE(node);
    EXPECT_TRUE(ECharacter::_charactersMaps.Find("knight")->items.empty());
    // The count falls when a model comes back to its pool. This one was destroyed instead, so its
    // place stays taken.
    EXPECT_EQ(ECharacter::_charactersMaps.MaxCount("knight"), 1);

    int calls = 0;
    ModelRef next = Create("knight", calls);
    ASSERT_TRUE(next);
    EXPECT_NE(next, model);
}

TEST_F(ECharacterTest, ADisposedModelGoesBackToItsPoolReset) {
    Prime();
    ModelRef model = Loaded();
    model->SetLocalPosition(3.0f, 0.0f, 4.0f);
    model->Scale(2.0f);
    // Setting the layer through the model does not make it a window model, unlike setting it on
    // the node: Dispose still pools it and puts the locator's layer back.
    model->Layer(Layers::kUI);
    model->OnAnimationPlayEnd = [](const std::string&) {};
    model->Dispose();
    EXPECT_EQ(model->LocalPosition(), (Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(model->Scale(), 1.0f);
    EXPECT_FALSE(model->OnAnimationPlayEnd);
    EXPECT_EQ(model->_locator->Layer(), Layers::kDefault);
    EXPECT_EQ(ECharacter::_charactersMaps.Find("knight")->items.size(), 1u);
    // Back in the pool, the model no longer counts as in use.
    EXPECT_EQ(ECharacter::_charactersMaps.MaxCount("knight"), 0);
}

TEST_F(ECharacterTest, TheEleventhIdleModelLosesItsInstanceAndReturnsToTheStock) {
    // An empty stock, so that the one free model counted below can only be the one the full pool
    // turned away.
    Prime(0);
    std::vector<ModelRef> models;
    for (int i = 0; i < 11; ++i) {
        // None is disposed before the loop ends, so no model is reused and there are eleven
        // different ones.
        models.push_back(Loaded());
    }
    Ref<Node> lastInstance = models.back()->_represent;
    for (const ModelRef& model : models) {
        model->Dispose();
    }
    // The pool of a key keeps ten idle models. The eleventh is stripped of its instance and goes
    // to the shared stock, where another key can use it.
    EXPECT_EQ(ECharacter::_charactersMaps.Find("knight")->items.size(), 10u);
    EXPECT_EQ(ECharacter::actorPool.FreeCount(), 1u);
    EXPECT_FALSE(models.back()->_represent);
    EXPECT_EQ(models.back()->GetNode()->GetChildCount(), 0);
    // The instance has already left the model's node, but it is destroyed when the frame runs.
    Frame();
    EXPECT_FALSE(lastInstance);
}

TEST_F(ECharacterTest, ColourAndSpeedReachTheLocatorsMaterialsAndTheController) {
    Prime();
    ModelRef model = Loaded();
    const auto& materials = model->_locator->renderMaterials;
    // One material from the body, skin, and one from the cape, cloth. The locator gathers both, so
    // a change of colour reaches the whole model.
    ASSERT_EQ(materials.size(), 2u);
    model->ShowChangeColor(true);
    for (const Ref<Material>& material : materials) {
        EXPECT_TRUE(material->IsKeywordEnabled("_CHANGECOLOR"));
    }
    model->PlaySpeed(2.0f);
    EXPECT_EQ(AnimatorOf(model)->GetSpeed(), 2.0f);
    model->ShowChangeColor(false);
    for (const Ref<Material>& material : materials) {
        EXPECT_FALSE(material->IsKeywordEnabled("_CHANGECOLOR"));
    }
}

TEST_F(ECharacterTest, HidingTheModelHidesItsRenderersWhileItsAnimationRunsOn) {
    Prime();
    ModelRef model = Loaded();
    std::vector<Renderer*> renderers = Renderers(model);
    ASSERT_EQ(renderers.size(), 2u);
    Animator* animator = AnimatorOf(model);
    // Read before hiding, as the mark that the animation has to pass while it cannot be seen.
    float before = animator->GetCurrentState().normalizedTime;

    // Switches the renderers off instead of the node. An inactive node would halt the animator,
    // and the model would reappear in the pose it was hidden in.
    model->Active(false);
    Frames(6);
    for (Renderer* renderer : renderers) {
        EXPECT_FALSE(renderer->IsEnabled());
    }
    EXPECT_TRUE(model->GetNode()->IsActiveInHierarchy());
    EXPECT_GT(animator->GetCurrentState().normalizedTime, before);

    model->Active(true);
    for (Renderer* renderer : renderers) {
        EXPECT_TRUE(renderer->IsEnabled());
    }
}

TEST_F(ECharacterTest, WithEveryModelHiddenLoadingEndsAtOnceWithoutAnInstance) {
    Prime();
    // Has to be set before Create, which then starts no load at all.
    ECharacter::HideAllCharacter = true;
    int calls = 0;
    ModelRef model = Create("knight", calls);
    ASSERT_TRUE(model);
    EXPECT_LT(model->waitCreateTime, 0);
    EXPECT_EQ(Assets().GetStats("knight").started, 0);
    // As with a reused model, loading has ended but the callback still waits for the next frame.
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(model->_represent);
    // Without an instance there are no sockets, so the model's own node is given and callers still
    // get a place to attach to.
    EXPECT_EQ(model->GetLocator("head"), model->GetNode());
}

TEST_F(ECharacterTest, BeforeTheStockIsPrimedOrAfterDestoryAllThereIsNoModel) {
    int calls = 0;
    EXPECT_FALSE(Create("knight", calls));
    // A refused request must leave the counters alone, or the key would seem to have a model in
    // use that nobody can give back.
    EXPECT_EQ(ECharacter::_charactersMaps.MaxCount("knight"), 0);
    EXPECT_EQ(ECharacter::roleCount, 0);

    Prime();
    EXPECT_TRUE(Create("knight", calls));
    // Also undoes the priming, so Create is refused again until the stock is set up anew.
    ECharacter::DestoryAll();
    EXPECT_FALSE(Create("knight", calls));
}

TEST_F(ECharacterTest, SocketsAreFoundByNameAndAnUnknownOneGivesTheModelsNode) {
    Prime();
    ModelRef model = Loaded();
    // The template lists the socket by its path, body/head, but it is looked up by the last name
    // alone.
    Node* head = model->GetLocator("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetName(), "head");
    EXPECT_EQ(head->GetParent()->GetName(), "body");
    EXPECT_EQ(model->GetLocator("tail"), model->GetNode());
}

TEST_F(ECharacterTest, EffectKeysRegisterOnceUntilTheyEnd) {
    Prime();
    ModelRef model = Loaded();
    // The call asks and registers in one step: false means that the key was new and is now held,
    // so the same question gives true on the next line.
    EXPECT_FALSE(model->hasSfx("effect/aura"));
    EXPECT_TRUE(model->hasSfx("effect/aura"));
    model->OnSfxDispose("effect/aura");
    // Ending the effect freed the key, so this call registers it again, and the model is disposed
    // with the effect still listed.
    EXPECT_FALSE(model->hasSfx("effect/aura"));
    model->Dispose();
    int calls = 0;
    // The pool hands the same model out again, so the reference from before shows what the new
    // load did to the list.
    Create("knight", calls);
    EXPECT_TRUE(model->ownSfxList.empty()) << "a new load starts with no effects";
}

TEST_F(ECharacterTest, AWindowFigureFindsItsShowSequenceAmongInactiveObjects) {
    Prime();
    // The figure has no locator, and loading still has to end with a callback.
    ModelRef model = Loaded("figure");
    ASSERT_TRUE(model->_uishow);
    EXPECT_EQ(model->_uishow->GetNode()->GetName(), "show");
    model->PlayUIShow();
    ASSERT_TRUE(model->_eAnimation);
    // The model makes itself the owner of the driver it finds on the instance, which is the link
    // the driver needs to report animation ends.
    EXPECT_EQ(model->_eAnimation->owner.Get(), model.Get());
}

}  // namespace
