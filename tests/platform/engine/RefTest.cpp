// References read null once their object is gone, whichever way it went.
#include <gtest/gtest.h>

#include <memory>
#include <unordered_set>

#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "tests/platform/engine/EngineRecorder.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;
using enginetest::Calls;
using enginetest::Recorder;

namespace {

using RefTest = zvtest::EngineFixture;

// Makes objects, gets rid of them in different ways and checks that a Ref kept from before reads
// null. A Ref does not own its object; it finds it through a slot in the current player, and slots
// are used again. The tests therefore cover a slot taken by a newer object and one taken under a
// later player, where the slot number alone would lead to the wrong object.
TEST_F(RefTest, ReadsNullAfterEitherDestroy) {
    Ref<Node> deferred = Node::Create("deferred");
    Ref<Node> immediate = Node::Create("immediate");
    Object::Destroy(deferred);
    Object::DestroyImmediate(immediate);
    // Destroy only marks the node, which stays alive until the frame below has run.
    // DestroyImmediate has already taken the other.
    EXPECT_TRUE(deferred);
    EXPECT_FALSE(immediate);
    EXPECT_EQ(immediate.Get(), nullptr);
    Frame();
    EXPECT_FALSE(deferred);
}

TEST_F(RefTest, ReadsNullWhenItsSlotHoldsANewerObject) {
    Ref<Node> old = Node::Create("old");
    Object::DestroyImmediate(old);
    Ref<Node> newer = Node::Create("newer");
    // An assertion, because without the same slot the checks below would pass without proving
    // anything. With it, they show that a Ref compares more than the slot number.
    ASSERT_EQ(newer.GetSlot(), old.GetSlot()) << "the freed slot is taken again";
    EXPECT_NE(newer, old);
    EXPECT_FALSE(old);
    EXPECT_EQ(newer->GetName(), "newer");
}

TEST(RefAcrossPlayersTest, ReadsNullWhenKeptFromAnEarlierPlayer) {
    zvtest::ResetGlobals();
    Ref<Node> kept;
    {
        // The inner scope ends this player and all its objects while the Ref outside lives on.
        Player first(Player::Mode::Manual);
        kept = Node::Create("first");
        EXPECT_TRUE(kept);
    }
    EXPECT_FALSE(kept) << "no player, nothing alive";
    {
        Player second(Player::Mode::Manual);
        Ref<Node> fresh = Node::Create("second");
        // Both nodes are the first made under their player and so get the same slot. The old Ref
        // must not come alive again as the node named "second".
        ASSERT_EQ(fresh.GetSlot(), kept.GetSlot());
        EXPECT_FALSE(kept);
        EXPECT_TRUE(fresh);
    }
    zvtest::ResetGlobals();
}

TEST_F(RefTest, ConvertsComparesAndHashes) {
    // Declared before the recorder that keeps its address, and so destroyed after the local
    // pointers below. The recorder itself belongs to the engine and would outlive it without the
    // destroy at the end.
    Calls calls;
    Node* node = Node::Create("node").Get();
    Recorder* recorder = node->AddComponent<Recorder>(&calls, "r");
    Ref<Recorder> derived(recorder);
    // Going to a base type needs no cast. The way back down goes through RefCast, which checks the
    // real type.
    Ref<Component> base = derived;
    Ref<Object> object = derived;
    EXPECT_EQ(base, derived);
    EXPECT_EQ(RefCast<Recorder>(object).Get(), recorder);
    EXPECT_FALSE(RefCast<Node>(object)) << "a cast to the wrong type is null";
    EXPECT_EQ(derived->GetNode(), node);
    // Two separately made Refs to the same node must be equal and hash alike, so three entries
    // come down to two.
    std::unordered_set<Ref<Object>> set{object, Ref<Object>(node), Ref<Object>(node)};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_FALSE(Ref<Node>(nullptr));
    EXPECT_EQ(Ref<Node>(), Ref<Node>(nullptr));
    Object::DestroyImmediate(node);  // before the calls it records to go
}

TEST(RefWithoutPlayerTest, NodesNeedAPlayer) {
    zvtest::ResetGlobals();
    EXPECT_FALSE(Node::Create("orphan"));
    // The failed call returns a null Ref and leaves exactly one log line naming the node.
    EXPECT_EQ(EngineLog::Instance().Count("Node \"orphan\" cannot be made without a player"), 1u);
    zvtest::ResetGlobals();
}

}  // namespace
