// Scene loads in single mode: the old roots go, persistent ones stay, the new scene wakes in the
// drain and starts in the next frame; "Empty"; refused modes; unloading; the records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetSystem.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/EngineScene.h"
#include "platform/engine/Gc.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"
#include "tests/platform/assets/AssetProbes.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/TemplateBuilder.h"

using namespace platform::engine;
using namespace platform::assets;
using assettest::Probe;
using assettest::ProbeCalls;
using zvtest::TemplateBuilder;

namespace {

using Calls = std::vector<std::string>;

// Swapping hands over the calls so far and empties the shared list, so the next check sees only
// what happened since.
Calls TakeCalls() {
    Calls calls;
    calls.swap(ProbeCalls());
    return calls;
}

// Each test gets a scene "s_arena" with one root, "rig", whose Probe targets the child camera.
// Probes write their calls as "node.Method" into one shared list, which is how the tests see the
// order of waking and destruction.
class SceneLoadTest : public zvtest::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        assettest::RegisterProbes();
        TemplateBuilder arena = TemplateBuilder::Scene();
        arena.Node("rig").Node("rig/camera").Component("rig", "Probe", {{"target", "rig/camera"}});
        Package().Add("s_arena", "scenes/s_arena.scene.json", arena.Text());
        // The list outlives a single test, so calls left over from an earlier one are dropped.
        ProbeCalls().clear();
    }
};

TEST_F(SceneLoadTest, ASingleLoadReplacesTheActiveScene) {
    // "old" lands in the active scene and must go with it; "keep" is moved out by Persist and must
    // stay.
    Node* old = Node::Create("old").Get();
    old->AddComponent<Probe>();
    Ref<Node> keep = Node::Create("keep");
    keep->AddComponent<Probe>();
    Node::Persist(keep.Get());
    // Without this frame the two Start calls would still be pending and turn up in the lists
    // compared below.
    Frame();  // both have started
    TakeCalls();

    uint64_t started = Time::GetFrameCount();
    SceneHandle handle = Assets().LoadSceneAsync("s_arena");
    EXPECT_FALSE(handle.IsDone());
    Frame();
    ASSERT_EQ(handle.GetStatus(), AsyncOperationStatus::Succeeded) << handle.GetError();
    // The old scene is taken down completely before the new one wakes. "keep" has a Probe too and
    // is absent, so it was not even disabled, and rig.Start is absent because it waits for the
    // next frame.
    EXPECT_EQ(TakeCalls(), (Calls{"old.OnDisable", "old.OnDestroy", "rig.Awake", "rig.OnEnable"}));
    SceneInstance instance = handle.GetResult();
    ASSERT_TRUE(instance.IsValid());
    EXPECT_EQ(instance.GetScene(), Scenes::GetActive());
    EXPECT_EQ(Scenes::GetActive()->GetName(), "s_arena");
    ASSERT_EQ(Scenes::GetActive()->GetRoots().size(), 1u);
    Node* rig = Scenes::GetActive()->GetRoots()[0];
    // The path "rig/camera" in the file has become a pointer to the loaded child.
    EXPECT_EQ(rig->GetComponent<Probe>()->target.Get(), rig->GetChild(0));
    EXPECT_TRUE(keep) << "persistent roots stay";
    Frame();
    EXPECT_EQ(TakeCalls(), (Calls{"rig.Start"}));
    EXPECT_EQ(Node::Create("fresh")->GetScene(), Scenes::GetActive());

    std::vector<SceneLoadRecord> loads = Assets().GetSceneLoads();
    ASSERT_EQ(loads.size(), 1u);
    // The record holds the frame in which the load was asked for, not the one in which it
    // finished.
    EXPECT_EQ(loads[0].frame, started);
    EXPECT_EQ(loads[0].address, "s_arena");
    EXPECT_EQ(loads[0].mode, LoadSceneMode::Single);
    EXPECT_TRUE(loads[0].activateOnLoad);
    // 100 is what a call gets that names no priority; the load below passes 7 and finds it in its
    // record.
    EXPECT_EQ(loads[0].priority, 100);

    SceneHandle empty = Assets().LoadSceneAsync("Empty", LoadSceneMode::Single, true, 7);
    Frame();
    EXPECT_EQ(empty.GetStatus(), AsyncOperationStatus::Succeeded);
    // An instance is only good while its scene is loaded, so code that keeps one must ask IsValid
    // again after a later load.
    EXPECT_FALSE(instance.IsValid()) << "the replaced scene's instance is gone";
    EXPECT_EQ(Scenes::GetActive()->GetName(), "Empty");
    EXPECT_TRUE(Scenes::GetActive()->GetRoots().empty());
    EXPECT_EQ(Assets().GetSceneLoads().back().priority, 7);
    EXPECT_TRUE(keep);
    Gc::Collect();
}

TEST_F(SceneLoadTest, RefusedModesFailWithALine) {
    // Both loads differ from the supported form in one argument each. They return handles that
    // fail later, not an error at the call.
    SceneHandle additive = Assets().LoadSceneAsync("s_arena", LoadSceneMode::Additive);
    SceneHandle inactive = Assets().LoadSceneAsync("s_arena", LoadSceneMode::Single, false);
    Frame();
    EXPECT_EQ(additive.GetStatus(), AsyncOperationStatus::Failed);
    EXPECT_EQ(inactive.GetStatus(), AsyncOperationStatus::Failed);
    EXPECT_GE(EngineLog::Instance().Count(
                  "scene s_arena: only single mode with activation on load is supported"),
              2u);
    // "Empty" is the scene the test began with, so neither refused load touched it.
    EXPECT_EQ(Scenes::GetActive()->GetName(), "Empty");
    EXPECT_EQ(Assets().GetSceneLoads().size(), 2u) << "refused loads are recorded too";
}

TEST_F(SceneLoadTest, UnloadingTheActiveSceneLeavesAnEmptyOne) {
    SceneHandle handle = Assets().LoadSceneAsync("s_arena");
    // The first frame loads and wakes the scene, the second runs Start; TakeCalls then throws all
    // of it away, leaving only the unload's own calls.
    Frames(2);
    TakeCalls();
    SceneHandle unload = Assets().UnloadSceneAsync(handle.GetResult());
    EXPECT_FALSE(unload.IsDone());
    Frame();
    EXPECT_EQ(unload.GetStatus(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(TakeCalls(), (Calls{"rig.OnDisable", "rig.OnDestroy"}));
    EXPECT_TRUE(Scenes::GetActive()->GetRoots().empty());
    // The handle still gives out its old instance, whose scene is gone, so the second unload fails
    // without harm to the empty scene.
    SceneHandle again = Assets().UnloadSceneAsync(handle.GetResult());
    Frame();
    EXPECT_EQ(again.GetStatus(), AsyncOperationStatus::Failed);
}

TEST_F(SceneLoadTest, PersistIsForTheBootSceneOnly) {
    TemplateBuilder boot = TemplateBuilder::Scene();
    // Two roots, only the first marked, so the error must point at /roots/0 and the boot load must
    // split them.
    boot.Node("Keep").Set("Keep", "persist", true).Node("Stage");
    Package().Add("s_start", "scenes/s_start.scene.json", boot.Text());
    SceneHandle handle = Assets().LoadSceneAsync("s_start");
    Frame();
    EXPECT_EQ(handle.GetError(),
              "s_start: /roots/0/persist: allowed on roots of the boot scene only");

    // The same file passes here, with no frame in between. "Keep" goes to the persistent scene,
    // which leaves "Stage" as the first root of the active one.
    ASSERT_TRUE(Assets().LoadBootScene("s_start"));
    ASSERT_EQ(Scenes::GetPersistent()->GetRoots().size(), 1u);
    EXPECT_EQ(Scenes::GetPersistent()->GetRoots()[0]->GetName(), "Keep");
    EXPECT_EQ(Scenes::GetActive()->GetName(), "s_start");
    EXPECT_EQ(Scenes::GetActive()->GetRoots()[0]->GetName(), "Stage");
    EXPECT_FALSE(Assets().LoadBootScene("s_nothing"));
    EXPECT_EQ(EngineLog::Instance().Count("boot scene failed: s_nothing: not found"), 1u);
}

}  // namespace
