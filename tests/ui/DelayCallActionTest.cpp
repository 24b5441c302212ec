// Deferred-call actions of the windows: which requests fold into one call, and the pool of
// their records.
#include "ui/core/DelayCallAction.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"

namespace game {
namespace {

// Both methods share a signature but count separately, so two bindings can differ in the method
// alone and a test sees which one ran on which object.
struct Refresher {
    int refreshed = 0;
    int redrawn = 0;
    void Refresh() { ++refreshed; }
    void Redraw() { ++redrawn; }
};

TEST(DelayCallActionTest, EqualWhenTargetAndMethodAre) {
    Refresher a;
    Refresher b;
    // The closures have the same empty body and must still compare as different: a fresh action
    // equals only its own copies, so unrelated closures do not fold into one call.
    const DelayCallAction freshA = DelayCallAction::Fresh([] {});
    const DelayCallAction freshB = DelayCallAction::Fresh([] {});
    struct Case {
        const char* name;
        DelayCallAction left;
        DelayCallAction right;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"same target and method", DelayCallAction::Bind<&Refresher::Refresh>(&a),
         DelayCallAction::Bind<&Refresher::Refresh>(&a), true},
        {"other target", DelayCallAction::Bind<&Refresher::Refresh>(&a),
         DelayCallAction::Bind<&Refresher::Refresh>(&b), false},
        {"other method", DelayCallAction::Bind<&Refresher::Refresh>(&a),
         DelayCallAction::Bind<&Refresher::Redraw>(&a), false},
        {"two fresh closures", freshA, freshB, false},
        {"a fresh closure and its copy", freshA, freshA, true},
        {"a fresh closure and a bound method", freshA,
         DelayCallAction::Bind<&Refresher::Refresh>(&a), false},
    };
    // Comparing in both orders catches an equality that looks at one side only, as for a closure
    // against a bound method.
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.name;
        EXPECT_EQ(c.right == c.left, c.equal) << c.name;
    }
}

TEST(DelayCallActionTest, RunsTheBoundMethodOnItsTarget) {
    Refresher a;
    Refresher b;
    DelayCallAction::Bind<&Refresher::Refresh> (&a)();
    DelayCallAction::Bind<&Refresher::Redraw> (&b)();
    EXPECT_EQ(a.refreshed, 1);
    EXPECT_EQ(a.redrawn, 0);
    EXPECT_EQ(b.redrawn, 1);

    int ran = 0;
    DelayCallAction::Fresh([&ran] { ++ran; })();
    EXPECT_EQ(ran, 1);
    DelayCallAction empty;
    EXPECT_FALSE(empty);
    empty();  // an empty action does nothing
}

TEST(DelayCallActionTest, PoolKeepsAtMostFiveIdleRecords) {
    ASSERT_TRUE(ZvPoolManager::HasPool("DelayCallInfo"));
    ZvPoolManager::Inst().Init();
    EXPECT_EQ(ZvObjectPool<DelayCallInfo>::GetMaxCount(), 5);
    std::vector<std::unique_ptr<DelayCallInfo>> taken;
    // Seven records are out at once, two over the limit; on their return five stay idle and the
    // other two are not kept.
    for (int i = 0; i < 7; ++i) {
        taken.push_back(ZvObjectPool<DelayCallInfo>::Get());
    }
    for (auto& info : taken) {
        ZvObjectPool<DelayCallInfo>::Return(std::move(info));
    }
    EXPECT_EQ(ZvObjectPool<DelayCallInfo>::GetCount(), 5);
    // UnInit also empties the pool, so no idle record carries over into a later test.
    ZvPoolManager::Inst().UnInit();
    EXPECT_EQ(ZvObjectPool<DelayCallInfo>::GetCount(), 0);
}

}  // namespace
}  // namespace game
