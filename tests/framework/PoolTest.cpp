// The key pools and the component stock over a small display type: caps, order, refusals,
// sweeps, scene changes and the keyed pool that nothing uses yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ELoader.h"
#include "framework/EPool.h"
#include "framework/PoolUtil.h"
#include "framework/UnityObjectPool.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/Template.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/TemplateBuilder.h"

using namespace platform::engine;
using game::ELoader;
using game::EPool;
using game::PoolUtil;
using game::UnityObjectPool;

namespace {

// Checks two layers of pooling together. A UnityObjectPool keeps idle and active displays by key;
// when it has no idle one it calls its creation function, which draws from m_Stock, and the stock
// clones a disabled template. A display over the limit or swept as stale goes to the destroy
// function, which records its key. The stock gives nothing until Init is called. A Ref to a
// destroyed display tests false, which is how the tests see what died. EPool, tested last, works
// on plain values without the fixture.
class Display : public BehaviourOf<Display> {
public:
    std::string key;
};
using DisplayRef = Ref<Display>;

class PoolTest : public zvtest::AssetFixture {
protected:
    static constexpr int kMax = 10;

    void TearDown() override {
        ELoader::Clear();
        AssetFixture::TearDown();
    }

    // A pool whose displays come from the stock, as the model pool's do; the destroy function
    // notes the key and destroys the display's node.
    UnityObjectPool<Display> MakePool() {
        // Both functions capture the fixture, so a pool must not outlive it; the tests keep theirs
        // in local variables. The stock is asked only when a display is needed, so a pool can be
        // made before Init.
        return UnityObjectPool<Display>(
            [this](const std::string& key) {
                DisplayRef display = m_Stock.GetPool();
                if (display) {
                    display->key = key;
                }
                return display;
            },
            [this](const std::string& key, const DisplayRef& display) {
                m_Destroyed.push_back(key);
                // Destroyed at once and not at the end of the frame, so a test can check its
                // references right after the call.
                Object::DestroyImmediate(Ref<Node>(display->GetNode()));
            },
            kMax);
    }
    static bool HasWarning(const std::string& text) {
        for (const auto& line : EngineLog::Instance().Recent()) {
            if (line.severity == EngineLog::Severity::Warning && line.text == text) {
                return true;
            }
        }
        return false;
    }

    PoolUtil<Display> m_Stock{100};
    // One entry for each call of the destroy function, so an empty list shows that the pool
    // destroyed nothing.
    std::vector<std::string> m_Destroyed;
};

TEST_F(PoolTest, KeepsTenIdlePerKeyAndDestroysTheEleventh) {
    m_Stock.Init(11);
    auto pool = MakePool();
    std::vector<DisplayRef> displays;
    for (int i = 0; i < 11; ++i) {
        displays.push_back(pool.Get("u_knight"));
        ASSERT_TRUE(displays.back());
    }
    EXPECT_EQ(pool.MaxCount("u_knight"), 11);

    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(pool.Release("u_knight", displays[i])) << i;
    }
    // Ten idle displays are the limit set by kMax, so the eleventh is destroyed. False means that
    // it was not kept, though the pool has dealt with it and taken it off the active list.
    EXPECT_FALSE(pool.Release("u_knight", displays[10]));
    EXPECT_EQ(m_Destroyed, std::vector<std::string>{"u_knight"});
    EXPECT_FALSE(displays[10]);
    EXPECT_EQ(pool.MaxCount("u_knight"), 0) << "the destroyed display left the active list";
    EXPECT_EQ(pool.Find("u_knight")->items.size(), 10u);
}

TEST_F(PoolTest, GetIsFirstInFirstOutWhileTheStockIsLastInFirstOut) {
    m_Stock.Init(0);
    auto pool = MakePool();
    DisplayRef first = pool.Get("a");
    DisplayRef second = pool.Get("a");
    pool.Release("a", first);
    pool.Release("a", second);
    EXPECT_EQ(pool.Get("a"), first);
    EXPECT_EQ(pool.Get("a"), second);

    DisplayRef one = m_Stock.GetPool();
    DisplayRef two = m_Stock.GetPool();
    // Disabled by hand so that the last check shows GetPool enabling what it hands out.
    one->SetEnabled(false);
    two->SetEnabled(false);
    m_Stock.Release(one);
    m_Stock.Release(two);
    EXPECT_EQ(m_Stock.GetPool(), two);
    EXPECT_EQ(m_Stock.GetPool(), one);
    EXPECT_TRUE(one->IsEnabled());
}

TEST_F(PoolTest, RefusesUnknownKeysAndNull) {
    m_Stock.Init(1);
    auto pool = MakePool();
    DisplayRef stranger = m_Stock.GetPool();
    // No Get was made with this key, so the pool neither keeps the display nor destroys it.
    EXPECT_FALSE(pool.Release("never", stranger));
    EXPECT_TRUE(stranger) << "the element stays with its caller";
    EXPECT_TRUE(m_Destroyed.empty());

    EXPECT_FALSE(pool.Release("a", DisplayRef{}));
    EXPECT_TRUE(HasWarning("a, value is null."));
}

TEST_F(PoolTest, DestroyAllForgetsEveryDisplayAndDropsEachKeysAsset) {
    Package().Add("u_knight", "models/u_knight.prefab.json",
                  zvtest::TemplateBuilder("u_knight").Text());
    bool loaded = false;
    ELoader::LoadPrefabAsync<Template>("u_knight", [&](const Ref<Template>&) { loaded = true; });
    ASSERT_TRUE(RunUntil([&] { return loaded; }, 10));

    m_Stock.Init(4);
    auto pool = MakePool();
    DisplayRef idle = pool.Get("u_knight");
    pool.Get("u_knight");
    // This key has no loaded asset, unlike u_knight, so DestoryAll must cope with a key that has
    // nothing to drop.
    pool.Get("u_horse");
    pool.Release("u_knight", idle);

    pool.DestoryAll();
    // The displays are forgotten, not destroyed: the destroy function is not called even for the
    // idle one.
    EXPECT_TRUE(m_Destroyed.empty());
    for (const char* key : {"u_knight", "u_horse"}) {
        ASSERT_NE(pool.Find(key), nullptr) << key;
        EXPECT_TRUE(pool.Find(key)->items.empty()) << key;
        EXPECT_EQ(pool.MaxCount(key), 0) << key;
    }
    EXPECT_EQ(ELoader::OriginSource().count("u_knight"), 0u);
    EXPECT_TRUE(Assets().GetOutstanding().empty());
}

struct SweepCase {
    const char* name;
    int framesSinceUse;
    bool inUse;
    bool ignored;
    bool swept;
};

class PoolSweepTest : public PoolTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(PoolSweepTest, SweepsOnlyStaleUnusedKeys) {
    const SweepCase& c = GetParam();
    m_Stock.Init(2);
    auto pool = MakePool();
    DisplayRef idle = pool.Get("a");
    // A second display stays active under the key. It protects the idle one too, since the sweep
    // judges the key as a whole.
    if (c.inUse) {
        pool.Get("a");
    }
    pool.Release("a", idle);
    Frames(c.framesSinceUse);

    std::vector<std::string> ignore = {"b"};
    if (c.ignored) {
        ignore.push_back("a");
    }
    // The limit is inclusive: 599 frames since the last use keep the key, 600 sweep it.
    pool.AutoClear(ignore, 600);
    EXPECT_EQ(pool.Find("a")->items.empty(), c.swept);
    EXPECT_EQ(static_cast<bool>(idle), !c.swept);
    EXPECT_EQ(m_Destroyed.size(), c.swept ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PoolSweepTest,
    ::testing::Values(SweepCase{"UsedFramesAgo599Kept", 599, false, false, false},
                      SweepCase{"UsedFramesAgo600Swept", 600, false, false, true},
                      SweepCase{"InUseKept", 5000, true, false, false},
                      SweepCase{"IgnoredKept", 5000, false, true, false}),
    zvtest::CaseName());

TEST_F(PoolTest, TheStockClonesItsTemplateAndGivesNothingBeforeInit) {
    auto pool = MakePool();
    EXPECT_EQ(pool.MaxCount("never"), 0);
    EXPECT_FALSE(m_Stock.IsInit());
    EXPECT_FALSE(m_Stock.GetPool());
    EXPECT_FALSE(pool.Get("a")) << "no stock, no display";
    EXPECT_EQ(pool.MaxCount("a"), 0);

    // Init(0) clones nothing in advance but still makes the root and the disabled template under
    // it, which GetPool then clones on demand.
    m_Stock.Init(0);
    ASSERT_TRUE(m_Stock.IsInit());
    ASSERT_TRUE(m_Stock.root);
    EXPECT_EQ(m_Stock.root->GetName(), "Node");
    ASSERT_EQ(m_Stock.root->GetChildCount(), 1);
    Node* origin = m_Stock.root->GetChild(0);
    EXPECT_EQ(origin->GetName(), "1");
    EXPECT_FALSE(origin->GetComponent<Display>()->IsEnabled());

    DisplayRef clone = m_Stock.GetPool();
    ASSERT_TRUE(clone);
    EXPECT_NE(clone->GetNode(), origin);
    EXPECT_EQ(clone->GetNode()->GetParent(), m_Stock.root.Get());
    EXPECT_TRUE(clone->IsEnabled());

    m_Stock.UnInit();
    EXPECT_FALSE(m_Stock.IsInit());
    EXPECT_FALSE(m_Stock.GetPool());
}

TEST_F(PoolTest, NothingDeadComesOutAfterTheSceneIsReplaced) {
    m_Stock.Init(3);
    auto pool = MakePool();
    DisplayRef idle = pool.Get("a");
    DisplayRef inUse = pool.Get("a");
    pool.Release("a", idle);
    DisplayRef spare = m_Stock.GetPool();
    spare->SetEnabled(false);
    m_Stock.Release(spare);

    // One display is idle in the pool, one in use and one free in the stock; replacing the scene
    // destroys all three and the template.
    auto scene = Assets().LoadSceneAsync(platform::assets::AssetSystem::kEmptyScene);
    ASSERT_TRUE(RunUntil([&] { return scene.IsDone(); }, 10));
    ASSERT_FALSE(idle);
    ASSERT_FALSE(inUse);

    EXPECT_FALSE(m_Stock.IsInit()) << "a dead template is no template";
    EXPECT_FALSE(m_Stock.GetPool());
    EXPECT_FALSE(pool.Get("a")) << "the dead idle display was dropped, not handed out";
    EXPECT_EQ(pool.MaxCount("a"), 1) << "the display that died in use still counts";
    EXPECT_FALSE(pool.Release("a", inUse));
    EXPECT_TRUE(m_Destroyed.empty());

    // Primed again in the new scene, the stock skips what the old one left in its free list.
    m_Stock.Init(0);
    DisplayRef fresh = m_Stock.GetPool();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->GetNode()->GetParent(), m_Stock.root.Get());
    DisplayRef next = pool.Get("a");
    ASSERT_TRUE(next);
    // The count is the new display plus the one that died in use, which could not be released.
    EXPECT_EQ(pool.MaxCount("a"), 2);
}

TEST_F(PoolTest, TheStockDropsFreeComponentsThatDied) {
    m_Stock.Init(2);
    DisplayRef a = m_Stock.GetPool();
    DisplayRef b = m_Stock.GetPool();
    m_Stock.Release(a);
    m_Stock.Release(b);
    // Released last, b would come out first; being dead, it is passed over for a.
    Object::DestroyImmediate(Ref<Node>(b->GetNode()));
    EXPECT_EQ(m_Stock.GetPool(), a);
}

TEST(EPoolTest, KeepsPerKeyRefusesDoubleReleasesAndCapsWhatItKeeps) {
    EPool<int> pool;
    int next = 0;
    std::vector<int> destroyed;
    auto make = [&] { return ++next; };
    auto destroy = [&](const int& v) { destroyed.push_back(v); };
    EXPECT_EQ(pool.MaxCount("a"), 0);

    int first = pool.Get("a", make, destroy);
    pool.Release("a", first);
    pool.Release("a", first);
    EXPECT_EQ(pool.Get("a", make, destroy), first);
    EXPECT_EQ(pool.Get("a", make, destroy), 2) << "the twice-released object came out once";
    pool.Release("b", first);
    // In this pool MaxCount gives the idle objects, as the 100 further down shows, so 0 means that
    // the release under an unused key was refused.
    EXPECT_EQ(pool.MaxCount("b"), 0);

    std::vector<int> many;
    for (int i = 0; i < 101; ++i) {
        many.push_back(pool.Get("c", make, destroy));
    }
    for (int v : many) {
        pool.Release("c", v);
    }
    // Values 3 to 103 were made under this key. The cap keeps the first 100 released and destroys
    // the last, 103.
    EXPECT_EQ(destroyed, std::vector<int>{many.back()});
    EXPECT_EQ(pool.MaxCount("c"), 100);

    pool.Clear();
    // The 100 idle values join the one destroyed before. The two values taken under the first key
    // were not idle, so they are not among them.
    EXPECT_EQ(destroyed.size(), 101u);
    EXPECT_EQ(pool.MaxCount("c"), 0);
}

}  // namespace
