// Scene switching over small scenes of a scratch package: what a keyed, a repeated, an empty and
// a failing load do to the display stocks, the sound channels and the recorded key; and the
// scene root's elements and background swap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/CameraManager.h"
#include "framework/DisplayStocks.h"
#include "framework/ECamera.h"
#include "framework/EDisplay.h"
#include "framework/ELoader.h"
#include "framework/EScene.h"
#include "framework/FrameworkTypes.h"
#include "framework/PoolUtil.h"
#include "framework/SceneRoot.h"
#include "framework/UnityObjectPool.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Texture2D.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/SoundScene.h"
#include "tests/support/TemplateBuilder.h"

using namespace platform::engine;
using game::DisplayStocks;
using game::EDisplay;
using game::EScene;
using game::SceneRoot;
using platform::assets::AssetFault;

namespace {

class StockItem final : public BehaviourOf<StockItem> {};
// A concrete EDisplay without behaviour of its own, for the model factory in the scene element
// test to hand out.
class ElementDisplay final : public BehaviourOf<ElementDisplay, EDisplay> {};

// One display kind as the model and effect displays enter: a stock of bare components and a
// key pool built on it; the test counts what the scene change asks of them.
struct TestKind {
    // The callbacks below capture this, so a TestKind must stay at one address while they are in
    // use; the fixture therefore holds it by unique_ptr.
    explicit TestKind(DisplayStocks::Kind kind, const std::string& name)
        : pool([this](const std::string&) { return stock.GetPool(); }, nullptr, 10) {
        DisplayStocks::Add(
            name, kind,
            [this](int32_t count) {
                primes.push_back(count);
                stock.Init(count);
            },
            [this] {
                ++empties;
                // The key pool is emptied before the stock it draws its items from.
                pool.DestoryAll();
                stock.UnInit();
            });
    }

    // Declared before pool, whose creation callback reads it. Members are destroyed in reverse
    // order, so the pool goes first.
    game::PoolUtil<StockItem> stock;
    game::UnityObjectPool<StockItem> pool;
    // Holds the count of every priming in order, so a test sees both how often a kind was primed
    // and with how many items.
    std::vector<int32_t> primes;
    int empties = 0;
};

class ESceneTest : public zvtest::AssetFixture {
protected:
    // Both display kinds are registered before any scene is loaded, because a load reaches the
    // stocks only through the callbacks given to DisplayStocks.
    void SetUp() override {
        AssetFixture::SetUp();
        game::RegisterFrameworkTypes();
        m_Models = std::make_unique<TestKind>(DisplayStocks::Kind::Model, "models");
        m_Effects = std::make_unique<TestKind>(DisplayStocks::Kind::Effect, "effects");
        // Each scene has a single root named after its key. Scene_A and Scene_B count as game
        // scenes, s_void does not.
        for (const char* name : {"s_void", "Scene_A", "Scene_B"}) {
            auto scene = zvtest::TemplateBuilder::Scene();
            scene.Node(std::string(name) + "_root");
            Package().Add(name, std::string("scenes/") + name + ".scene.json", scene.Text());
        }
        m_Sound = std::make_unique<zvtest::SoundScene>();
        // As the boot scene keeps it: scene loads replace everything else.
        Node::Persist(m_Sound->Sound().GetNode());
        m_Sound->Sound().Init();
    }
    void TearDown() override {
        // What this fixture made is released first and the base fixture is torn down last, the
        // reverse of the order in SetUp.
        m_Sound.reset();
        game::ELoader::Clear();
        m_Models.reset();
        m_Effects.reset();
        AssetFixture::TearDown();
    }

    // Runs the load to its end; the task is kept so a test can read a fault.
    Task<bool>& Load(const std::string& key) {
        // The reference handed back points into m_Load and is good only until the next Load or
        // Loaded replaces the task.
        m_Load = std::make_unique<Task<bool>>(EScene::Load(key));
        RunUntil([&] { return m_Load->IsDone(); }, 10);
        return *m_Load;
    }
    // The fault is checked before Result is read, so a load that raised an error counts as not
    // loaded.
    bool Loaded(const std::string& key) {
        Task<bool>& load = Load(key);
        return load.IsDone() && !load.IsFaulted() && load.Result();
    }
    // A reset leaves eight entries in playingIndex. TakeChannel removes one, so seven entries
    // afterwards mean that no reset took place. TakeChannel needs a non-empty list, which the Init
    // in SetUp provides.
    bool SoundReset() const { return game::ESound::Instance->playingIndex.size() == 8u; }
    void TakeChannel() { game::ESound::Instance->playingIndex.pop_back(); }

    std::unique_ptr<TestKind> m_Models;
    std::unique_ptr<TestKind> m_Effects;
    std::unique_ptr<zvtest::SoundScene> m_Sound;
    std::unique_ptr<Task<bool>> m_Load;
};

TEST_F(ESceneTest, AKeyedLoadEmptiesThePoolsFreesTheChannelsAndPrimesForTheScene) {
    struct Case {
        const char* key;
        int32_t effects;
        bool inGame;
    };
    // Each key differs from the one before it, as a repeated key would return at once without any
    // of these effects. Going from game to void and back also makes inGame change both ways.
    for (const Case& c :
         {Case{"Scene_A", 500, true}, Case{"s_void", 50, false}, Case{"Scene_B", 500, true}}) {
        SCOPED_TRACE(c.key);
        m_Models->primes.clear();
        m_Effects->primes.clear();
        // One counter serves for both kinds, because each load empties models and effects once and
        // they start out equal.
        const int empties = m_Models->empties;
        TakeChannel();
        ASSERT_TRUE(Loaded(c.key));
        EXPECT_EQ(m_Models->empties, empties + 1);
        EXPECT_EQ(m_Effects->empties, empties + 1);
        EXPECT_TRUE(SoundReset());
        EXPECT_EQ(m_Models->primes, std::vector<int32_t>{50});
        EXPECT_EQ(m_Effects->primes, std::vector<int32_t>{c.effects});
        // The free count must match exactly. After the 500 of Scene_A, s_void has to end with 50,
        // which would fail if items of the earlier stock were still counted.
        EXPECT_EQ(m_Effects->stock.FreeCount(), static_cast<std::size_t>(c.effects));
        EXPECT_EQ(EScene::inGame, c.inGame);
        EXPECT_EQ(EScene::_lastSceneUrl, c.key);
        EXPECT_EQ(Scenes::GetActive()->GetName(), c.key);
    }
}

TEST_F(ESceneTest, TheCurrentKeyAnswersTrueAtOnceAndTouchesNothing) {
    ASSERT_TRUE(Loaded("Scene_A"));
    // A camera rig in the scene; the camera door and the fit's hook are cleared behind it.
    Ref<Node> rig = Node::Create("rig");
    Ref<Node> camera = Node::Create("camera");
    camera->SetParent(rig.Get(), false);
    camera->AddComponent<Camera>();
    rig->AddComponent<game::CameraManager>();
    Frame();
    ASSERT_TRUE(game::ECamera::MainCamera);
    // With both cleared while the camera rig is still in the scene, a repeated load that set up
    // the camera again would fill them and be noticed.
    game::ECamera::MainCamera = {};
    game::CameraManager::InGame = nullptr;
    const std::size_t loads = Assets().GetSceneLoads().size();
    TakeChannel();
    Task<bool> again = EScene::Load("Scene_A");
    // No frame runs between the call and this check, so the task has to be complete when Load
    // returns.
    ASSERT_TRUE(again.IsDone());
    EXPECT_TRUE(again.Result());
    EXPECT_EQ(Assets().GetSceneLoads().size(), loads);
    // The one emptying and the one priming come from the first load; the repeated call adds none.
    EXPECT_EQ(m_Models->empties, 1);
    EXPECT_EQ(m_Models->primes.size(), 1u);
    EXPECT_FALSE(SoundReset());
    EXPECT_FALSE(game::ECamera::MainCamera);
    EXPECT_FALSE(game::CameraManager::InGame);
}

TEST_F(ESceneTest, AnEmptyKeyLoadsEmptyKeepsThePoolsAndTheNextKeyedLoadUnloadsItFirst) {
    // An empty key loads the address "Empty" and primes the stocks with 50, but neither empties
    // the pools nor records a key.
    ASSERT_TRUE(Loaded(""));
    EXPECT_EQ(Assets().GetSceneLoads().back().address, "Empty");
    EXPECT_EQ(m_Models->empties, 0);
    EXPECT_EQ(m_Models->primes, std::vector<int32_t>{50});
    EXPECT_FALSE(EScene::_lastSceneUrl.has_value());

    // The scene's load is held: the unload of "Empty" alone completes.
    const platform::assets::SceneInstance empty = EScene::_sceneInstance;
    ASSERT_TRUE(empty.IsValid());
    // While Scene_A is held, it cannot replace the current scene. If the empty instance becomes
    // invalid within these two frames, an unload of its own must have done it.
    Assets().Hold("Scene_A");
    Task<bool> keyed = EScene::Load("Scene_A");
    Frames(2);
    EXPECT_FALSE(empty.IsValid());
    Assets().Complete("Scene_A");
    RunUntil([&] { return keyed.IsDone(); }, 10);
    EXPECT_TRUE(keyed.Result());
    EXPECT_EQ(Scenes::GetActive()->GetName(), "Scene_A");

    // Once a key is recorded, an empty key's instance is left to the next single load.
    ASSERT_TRUE(Loaded(""));
    const platform::assets::SceneInstance later = EScene::_sceneInstance;
    Assets().Hold("Scene_B");
    Task<bool> next = EScene::Load("Scene_B");
    Frames(2);
    // Here Scene_A is the recorded key, so no separate unload is made and the instance outlives
    // the two frames during which Scene_B is held.
    EXPECT_TRUE(later.IsValid());
    Assets().Complete("Scene_B");
    // Lets the held load finish, so that the task does not end with the test while still waiting.
    RunUntil([&] { return next.IsDone(); }, 10);
}

TEST_F(ESceneTest, AfterAnEmptyLoadNothingThatDiedWithTheSceneIsHandedOut) {
    ASSERT_TRUE(Loaded("Scene_A"));
    Ref<StockItem> used = m_Models->pool.Get("u_knight");
    ASSERT_TRUE(used);
    // Put back under its key, the item lies idle in the pool when the scene is replaced. The empty
    // load does not empty the pool, so the pool itself has to notice that the item has died.
    ASSERT_TRUE(m_Models->pool.Release("u_knight", used));
    ASSERT_TRUE(Loaded(""));
    ASSERT_FALSE(used);
    // The idle display went with the replaced scene; the key pool hands out a live one from
    // the stock primed in the new scene.
    Ref<StockItem> again = m_Models->pool.Get("u_knight");
    ASSERT_TRUE(again);
    EXPECT_NE(again, used);
    EXPECT_EQ(again->GetNode()->GetScene(), Scenes::GetActive());
    // Two different items have been handed out for this key, yet the count is 1, because the dead
    // one no longer takes up a place.
    EXPECT_EQ(m_Models->pool.MaxCount("u_knight"), 1);
}

TEST_F(ESceneTest, AnInvalidSceneAnswersFalseKeepsTheKeyAndIsNotTriedAgain) {
    // s_void leaves inGame false and the effects primed with 50. A successful Scene_A would give
    // true and 500, so the checks below can tell whether the failed load got that far.
    ASSERT_TRUE(Loaded("s_void"));
    Assets().Inject("Scene_A", AssetFault::InvalidScene);
    Task<bool>& failed = Load("Scene_A");
    ASSERT_TRUE(failed.IsDone());
    EXPECT_FALSE(failed.Result());
    // The key is recorded although the load failed. The second call for Scene_A therefore counts
    // as a repeat: it answers true and adds no scene load.
    EXPECT_EQ(EScene::_lastSceneUrl, "Scene_A");
    // inGame and the stocks stay as the last good load left them; the pools were emptied.
    EXPECT_FALSE(EScene::inGame);
    EXPECT_EQ(m_Effects->primes, (std::vector<int32_t>{50}));
    // One emptying belongs to s_void and one to the failed Scene_A, which empties the pools before
    // the result of its load is known.
    EXPECT_EQ(m_Models->empties, 2);
    const std::size_t loads = Assets().GetSceneLoads().size();
    EXPECT_TRUE(Loaded("Scene_A"));
    EXPECT_EQ(Assets().GetSceneLoads().size(), loads);
}

// Unlike an invalid scene, which answers false, a raised error leaves the task faulted, so the
// test does not read Result. Priming comes after the load and is not reached, but the key is
// already recorded.
TEST_F(ESceneTest, AnErrorRaisedByTheAssetSystemReachesTheCaller) {
    Assets().Inject("Scene_A", AssetFault::Raise);
    Task<bool>& raised = Load("Scene_A");
    ASSERT_TRUE(raised.IsDone());
    EXPECT_TRUE(raised.IsFaulted());
    EXPECT_TRUE(m_Models->primes.empty());
    EXPECT_EQ(EScene::_lastSceneUrl, "Scene_A");
}

TEST_F(ESceneTest, ALoadAsksForASingleSceneActivatedAtPriority100) {
    ASSERT_TRUE(Loaded("Scene_A"));
    const auto record = Assets().GetSceneLoads().back();
    EXPECT_EQ(record.address, "Scene_A");
    EXPECT_EQ(record.mode, platform::assets::LoadSceneMode::Single);
    EXPECT_TRUE(record.activateOnLoad);
    EXPECT_EQ(record.priority, 100);
}

// A scene whose rig carries a scene root over a level with both renderers and an effect
// holder that already shows an effect.
class SceneRootTest : public zvtest::AssetFixture {
protected:
    // The scene root's fields are authored as node paths and become references when the scene is
    // loaded. The background starts with a texture, so a test can tell a cleared texture from one
    // that was never changed.
    void SetUp() override {
        AssetFixture::SetUp();
        game::RegisterFrameworkTypes();
        auto scene = zvtest::TemplateBuilder::Scene();
        scene.Node("Rig")
            .Node("Rig/Level")
            .Node("Rig/Level/Bg")
            .Component(
                "Rig/Level/Bg", "MeshRenderer",
                {{"materials", {{{"name", "bg"}, {"textures", {{"_MainTex", "tex/old_bg"}}}}}}})
            .Node("Rig/Level/Land")
            .Component("Rig/Level/Land", "MeshRenderer", {{"materials", {{{"name", "land"}}}}})
            .Node("Rig/Level/Fx")
            .Node("Rig/Level/Fx/old_a")
            .Node("Rig/Level/Fx/old_b")
            .Component("Rig", "SceneRoot",
                       {{"wujian", "Rig/Level"},
                        {"bgRender", "Rig/Level/Bg"},
                        {"landRender", "Rig/Level/Land"},
                        {"effectNode", "Rig/Level/Fx"}});
        Package().Add("Scene_R", "scenes/Scene_R.scene.json", scene.Text());
        for (const char* tex : {"old_bg", "bg_2", "land_2"}) {
            Package().Add(std::string("tex/") + tex, std::string("tex/") + tex + ".png", "{}");
        }
        zvtest::TemplateBuilder glow("glow");
        // An offset of 0.5 in y lets a test check that the instance keeps the template's local
        // placement.
        glow.Set(".", "position", {0, 0.5, 0});
        Package().Add("fx/glow", "fx/glow.prefab.json", glow.Text());
        auto load = EScene::Load("Scene_R");
        RunUntil([&] { return load.IsDone(); }, 10);
        // Rig is the only root of this scene, so front() is the node that carries the scene root.
        m_Root = Ref<SceneRoot>(Scenes::GetActive()->GetRoots().front()->GetComponent<SceneRoot>());
    }
    void TearDown() override {
        game::ELoader::Clear();
        AssetFixture::TearDown();
    }

    static std::string MainTexture(const Ref<MeshRenderer>& renderer) {
        // Reads the first shared material only, which is the only one each renderer here has. A
        // missing texture becomes "none", so tests can compare it as text.
        Texture2D* texture = renderer->GetSharedMaterials().front()->GetMainTexture();
        return texture == nullptr ? "none" : texture->GetName();
    }
    std::vector<std::string> Effects() const {
        std::vector<std::string> names;
        Node* holder = m_Root->effectNode.Get();
        for (int i = 0; i < holder->GetChildCount(); ++i) {
            names.push_back(holder->GetChild(i)->GetName());
        }
        return names;
    }
    void Swap(const std::string& bg, const std::string& land, const std::string& effect) {
        auto swap = m_Root->ChangeBattleResAsync(bg, land, effect);
        RunUntil([&] { return swap.IsDone(); }, 20);
        // A fatal assertion in a helper returns from the helper only; the calling test goes on to
        // its own checks.
        ASSERT_TRUE(swap.IsDone());
    }

    Ref<SceneRoot> m_Root;
};

TEST_F(SceneRootTest, ASwapWithoutAnEffectKeyChangesBothTexturesAndKeepsTheOldEffect) {
    ASSERT_TRUE(m_Root);
    Swap("tex/bg_2", "tex/land_2", "");
    EXPECT_EQ(MainTexture(m_Root->bgRender), "tex/bg_2");
    EXPECT_EQ(MainTexture(m_Root->landRender), "tex/land_2");
    EXPECT_EQ(Effects(), (std::vector<std::string>{"old_a", "old_b"}));
    // effectInstance refers only to an effect made by a swap, so the two authored children do not
    // count.
    EXPECT_FALSE(m_Root->effectInstance);
}

TEST_F(SceneRootTest, ASwapWithATemplateReplacesEveryChildOfTheHolder) {
    Swap("tex/bg_2", "tex/land_2", "fx/glow");
    // Both authored children are gone, not just an effect from an earlier swap, and the new
    // instance is the only child left.
    EXPECT_EQ(Effects(), (std::vector<std::string>{"glow"}));
    ASSERT_TRUE(m_Root->effectInstance);
    EXPECT_TRUE(m_Root->effectInstance->IsActiveSelf());
    // The template's own local placement under the holder.
    EXPECT_FLOAT_EQ(m_Root->effectInstance->GetLocalPosition().y, 0.5f);
}

// The background starts with tex/old_bg, so "none" shows that a failed load clears the texture and
// does not keep the old one. The landscape's step still runs after it.
TEST_F(SceneRootTest, AFailedTextureLoadLeavesTheMaterialWithoutTexture) {
    Swap("tex/missing", "tex/land_2", "");
    EXPECT_EQ(MainTexture(m_Root->bgRender), "none");
    EXPECT_EQ(MainTexture(m_Root->landRender), "tex/land_2");
}

TEST_F(SceneRootTest, AMissingRendererOrHolderSkipsItsStep) {
    Ref<MeshRenderer> land = m_Root->landRender;
    m_Root->bgRender = {};
    // Without a holder the effect step is skipped, although a valid effect key is passed.
    m_Root->effectNode = {};
    Swap("tex/bg_2", "tex/land_2", "fx/glow");
    EXPECT_EQ(MainTexture(land), "tex/land_2");
    EXPECT_FALSE(m_Root->effectInstance);
}

TEST_F(SceneRootTest, ADetachedSwapReportsARaisedErrorAsUnhandled) {
    Assets().Inject("tex/bg_2", AssetFault::Raise);
    // This form gives the caller no task to inspect, so an error raised inside it can be seen only
    // in the engine log.
    m_Root->ChangeBattleRes("tex/bg_2", "tex/land_2", "fx/glow");
    Frames(5);
    bool reported = false;
    for (const auto& line : EngineLog::Instance().Recent()) {
        reported = reported || line.text.starts_with("Unhandled exception in task:");
    }
    EXPECT_TRUE(reported);
    // The error comes from the background texture and ends the swap before the effect step, so the
    // holder keeps its old children.
    EXPECT_EQ(Effects(), (std::vector<std::string>{"old_a", "old_b"}));
}

TEST_F(SceneRootTest, ElementsComeFromTheModelFactoryUnderTheLevelAtTheirWorldPosition) {
    std::vector<std::string> asked;
    DisplayStocks::SetModelFactory([&asked](const std::string& key) {
        asked.push_back(key);
        if (key == "missing") {
            // An empty reference stands for a model that could not be made. The key is still asked
            // for, but no character is added: two requests, one entry.
            return Ref<EDisplay>{};
        }
        Ref<Node> node = Node::Create(key);
        return Ref<EDisplay>(node->AddComponent<ElementDisplay>());
    });
    // Moving the level to x = 1 makes world and local positions differ. The element asked for at x
    // = 3 must have world x 3 and local x 3 - 1 = 2; with the level at the origin both would be 3.
    m_Root->wujian->SetPosition(Vec3{1, 0, 0});
    m_Root->CreateSceneElement("tree", 3, 0, 4);
    m_Root->CreateSceneElement("missing", 0, 0, 0);
    EXPECT_EQ(asked, (std::vector<std::string>{"tree", "missing"}));
    ASSERT_EQ(m_Root->characters.size(), 1u);
    Node* tree = m_Root->characters.front()->GetNode();
    EXPECT_EQ(tree->GetParent(), m_Root->wujian.Get());
    EXPECT_FLOAT_EQ(tree->GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(tree->GetLocalPosition().x, 2.0f);

    m_Root->ChangeBattleRes("tex/bg_2", "tex/land_2", "fx/glow");
    // Waits until the effect exists, so that its absence after Unload really is Unload's doing.
    RunUntil([&] { return static_cast<bool>(m_Root->effectInstance); }, 20);
    m_Root->Unload();
    EXPECT_TRUE(m_Root->characters.empty());
    // The character list is empty as soon as Unload returns, while the effect instance is checked
    // only after a frame has run.
    Frame();
    EXPECT_FALSE(m_Root->effectInstance);
}

}  // namespace
