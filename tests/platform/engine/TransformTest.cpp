// The engine's placement conventions, world values through parents, and the placements and
// hierarchies it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/EngineVector.h"
#include "core/ZvMath.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scenes.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;
using game::ZvMath;

namespace {

// Builds small node trees, places them through the Node setters and compares the world values read
// back with figures worked out by hand. Make creates a named node, and MakePair supplies a moved,
// turned and scaled parent with a child, so conversions between local and world space show up in
// the numbers. Refusals are checked through the shared EngineLog: a test clears its recent lines
// just before the calls it cares about, then counts warnings. Case tables hold functions instead
// of results, so the node work runs inside the loop under that case's trace.
class TransformTest : public zvtest::EngineFixture {
protected:
    static Node* Make(const std::string& name) { return Node::Create(name).Get(); }
    // Counts over the log's recent lines, so the result covers what was logged since the last
    // ClearRecent, not just the latest call.
    static std::size_t Warnings() {
        std::size_t count = 0;
        for (const auto& line : EngineLog::Instance().Recent()) {
            count += line.severity == EngineLog::Severity::Warning ? 1 : 0;
        }
        return count;
    }
};

// Compares each component within 1e-4, because rotations through sines and cosines rarely land on
// exact floats. This is looser than Vec3's own equality, which already tells 1 and 1 + 2e-5 apart.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A parent at (10, 0, 0), yawed 90, scaled 2, with a child at local (1, 0, 0).
struct Pair {
    Node* parent;
    Node* child;
};
// The child's world position follows by scale, then turn, then move: (1, 0, 0) doubles to (2, 0,
// 0), yaw 90 turns it to (0, 0, -2), and the parent's position makes it (10, 0, -2).
Pair MakePair() {
    Pair p{Node::Create("parent").Get(), Node::Create("child").Get()};
    p.parent->SetLocalPosition({10, 0, 0});
    p.parent->SetLocalEulerAngles({0, 90, 0});
    p.parent->SetLocalScale({2, 2, 2});
    // Passing false keeps the child's local values, and the position written next is read in the
    // parent's space. Setting it as a world position would change the figures above.
    p.child->SetParent(p.parent, false);
    p.child->SetLocalPosition({1, 0, 0});
    return p;
}

TEST_F(TransformTest, ConventionsAndWorldValues) {
    struct Case {
        const char* name;
        std::function<Vec3()> actual;
        Vec3 expected;
    };
    // Works on a new root node each time, so the world yaw is also the local one and no earlier
    // case leaks into the result.
    auto forwardAtYaw = [](float yaw) {
        Node* n = Make("n");
        n->SetEulerAngles({0, yaw, 0});
        return n->GetForward();
    };
    const Case cases[] = {
        {"yaw 90 turns +Z to +X", [&] { return forwardAtYaw(90); }, {1, 0, 0}},
        {"direction 0 is yaw 450, +X",
         [&] { return forwardAtYaw(ZvMath::DIRECTION_TO_RADIAN(0)); },
         {1, 0, 0}},
        {"direction 64 is yaw 360, +Z",
         [&] { return forwardAtYaw(ZvMath::DIRECTION_TO_RADIAN(64)); },
         {0, 0, 1}},
        {"direction 256 is yaw 90, +X",
         [&] { return forwardAtYaw(ZvMath::DIRECTION_TO_RADIAN(256)); },
         {1, 0, 0}},
        {"pitch 30 tilts forward down",
         [] {
             Node* n = Make("n");
             // Positive pitch turns forward towards -Y: y is -sin 30 = -0.5 and z is cos 30 =
             // 0.866.
             n->SetLocalEulerAngles({30, 0, 0});
             return n->GetForward();
         },
         {0, -0.5f, 0.8660254f}},
        {"Euler (30, 90, 0) pitches, then yaws",
         [] { return Quat::Euler(30, 90, 0) * Vec3::Forward(); },
         {0.8660254f, -0.5f, 0}},
        {"y 450 reads 90, x -10 reads 350",
         [] {
             Node* n = Make("n");
             // Angles come back wrapped into one turn: -10 + 360 = 350 and 450 - 360 = 90.
             n->SetEulerAngles({-10, 450, 0});
             return n->GetEulerAngles();
         },
         {350, 90, 0}},
        {"a child under a moved, turned, scaled parent",
         [] { return MakePair().child->GetPosition(); },
         {10, 0, -2}},
        {"detached keeping world stays",
         [] {
             Node* child = MakePair().child;
             // With no parent left, the local position has to become the old world position, (10,
             // 0, -2), for the node to stay where it was.
             child->SetParent(nullptr, true);
             return child->GetPosition();
         },
         {10, 0, -2}},
        {"detached keeping local goes to its local values",
         [] {
             Node* child = MakePair().child;
             child->SetParent(nullptr, false);
             return child->GetPosition();
         },
         {1, 0, 0}},
        {"a world position set under the parent reads back",
         [] {
             Node* child = MakePair().child;
             // The setter has to undo the parent's placement. Less (10, 0, 0) the target is (-7,
             // 4, 5), turned back by 90 it is (-5, 4, -7), and halved the local position is (-2.5,
             // 2, -3.5).
             child->SetPosition({3, 4, 5});
             return child->GetPosition();
         },
         {3, 4, 5}},
        {"a world rotation set under the parent reads back",
         [] {
             Node* child = MakePair().child;
             // The parent's yaw of 90 must be taken out of the stored local rotation, or the
             // angles would read back turned by it.
             child->SetEulerAngles({10, 20, 30});
             return child->GetEulerAngles();
         },
         {10, 20, 30}},
        {"InverseTransformPoint undoes TransformPoint",
         [] {
             Node* child = MakePair().child;
             // Gives the child a turn of its own, so the round trip passes through two rotations
             // as well as the parent's scale and position.
             child->SetLocalEulerAngles({15, 40, 5});
             return child->InverseTransformPoint(child->TransformPoint({1, 2, 3}));
         },
         {1, 2, 3}},
        {"FromToRotation turns one direction onto another",
         [] {
             // The target has length 5, so it also shows that directions need not be unit length:
             // (3, 0, 4) / 5 = (0.6, 0, 0.8).
             return Quat::FromToRotation(Vec3::Forward(), {3, 0, 4}) * Vec3::Forward();
         },
         {0.6f, 0, 0.8f}},
        {"FromToRotation between opposite directions is half a turn",
         [] {
             // Opposite directions have a zero cross product and so give no turning axis of their
             // own. A perpendicular axis must be picked, and half a turn about it still ends at
             // (0, 0, -1).
             return Quat::FromToRotation(Vec3::Forward(), {0, 0, -2}) * Vec3::Forward();
         },
         {0, 0, -1}},
        {"the game's vector crosses unchanged",
         [] {
             return game::ToEngine(game::ToGame(Vec3{1.5f, -2, 3}));
         },
         {1.5f, -2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(c.actual(), c.expected);
    }
    // Despite the name the results are degrees, as the Euler setters above take them. The three
    // values fit 450 - d * 360 / 256: direction 64 takes off 90, and 256 a full turn.
    EXPECT_FLOAT_EQ(ZvMath::DIRECTION_TO_RADIAN(0), 450);
    EXPECT_FLOAT_EQ(ZvMath::DIRECTION_TO_RADIAN(64), 360);
    EXPECT_FLOAT_EQ(ZvMath::DIRECTION_TO_RADIAN(256), 90);
}

TEST_F(TransformTest, VectorsCompareWithinTheEngineTolerance) {
    Vec3 p{1, 2, 3};
    // The two offsets bracket the tolerance: 9e-6 still counts as equal and 2e-5 does not. Both
    // are far above the float step near 1, so the sums really differ from 1.
    EXPECT_EQ(p, (Vec3{1 + 9e-6f, 2, 3}));
    EXPECT_NE(p, (Vec3{1 + 2e-5f, 2, 3}));
    EXPECT_EQ((Vec3{0, 0, 9e-6f}.Normalized()), Vec3::Zero()) << "too short to have a direction";
}

// Display code re-places nodes every frame whether they moved or not. Whatever a placement
// writes, the world values below it must follow: after a repeat of the held value, after a move
// smaller than the vectors' equality tolerance, and after a parent's move under a child that
// writes its own unchanged local value back.
TEST_F(TransformTest, RepeatedAndTinyPlacementsKeepTheSubtreeWorldValuesRight) {
    struct Case {
        const char* name;
        // Receives the parent at (10, 0, 0) and the child at local (1, 0, 0), unscaled and
        // unturned, and makes the placements under test.
        std::function<void(Node& parent, Node& child)> place;
        Vec3 childWorld;
    };
    // Within the vectors' equality tolerance, yet several float steps at this distance.
    const float tiny = 8e-6f;
    const std::vector<Case> cases = {
        {"the same position again",
         [](Node& p, Node&) {
             p.SetPosition({10, 0, 0});
         },
         {11, 0, 0}},
        {"the same local values again",
         [](Node& p, Node&) {
             p.SetLocalPosition({10, 0, 0});
             p.SetLocalEulerAngles({0, 0, 0});
             p.SetLocalScale({1, 1, 1});
         },
         {11, 0, 0}},
        {"a move below the tolerance",
         [tiny](Node& p, Node&) {
             // The new position equals the old one by Vec3's operator ==, so a setter that skipped
             // equal values by that operator would lose the move.
             p.SetPosition({10 + tiny, 0, 0});
         },
         {11 + tiny, 0, 0}},
        {"the parent moves, the child re-placed as it was",
         [](Node& p, Node& c) {
             // The child's local write changes nothing, yet its world position must still go from
             // 11 to 20 + 1 = 21.
             p.SetPosition({20, 0, 0});
             c.SetLocalPosition({1, 0, 0});
         },
         {21, 0, 0}},
        {"the parent scaled, then the same scale again",
         [](Node& p, Node&) {
             p.SetLocalScale({2, 2, 2});
             p.SetLocalScale({2, 2, 2});
         },
         {12, 0, 0}},
        {"the child placed by world position before and after the parent moves",
         [](Node& p, Node& c) {
             // World 5 under a parent at 10 is local -5, and moving the parent to 20 carries the
             // child to 15. The second call repeats the first one's argument but must still act,
             // making the local value -15.
             c.SetPosition({5, 0, 0});
             p.SetPosition({20, 0, 0});
             c.SetPosition({5, 0, 0});
         },
         {5, 0, 0}},
        {"the child placed by world position after the parent is scaled",
         [](Node& p, Node& c) {
             // World 12 is local 2, which the doubled scale turns into 10 + 2 * 2 = 14. The last
             // call therefore asks for the place the child already has.
             c.SetPosition({12, 0, 0});
             p.SetLocalScale({2, 2, 2});
             c.SetPosition({14, 0, 0});
         },
         {14, 0, 0}},
        {"the parent yawed through world and local setters",
         [](Node& p, Node&) {
             // Both setters name the same rotation on a root. Yaw 90 takes the child's +X offset
             // to -Z, giving (10, 0, -1).
             p.SetEulerAngles({0, 90, 0});
             p.SetLocalEulerAngles({0, 90, 0});
         },
         {10, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Make("parent");
        Node* child = Make("child");
        ASSERT_TRUE(child->SetParent(parent, false));
        parent->SetPosition({10, 0, 0});
        child->SetLocalPosition({1, 0, 0});
        // Besides checking the start, this reads the child's world position before the placement,
        // so a value kept from this read would show up as stale afterwards.
        ExpectNear(child->GetPosition(), {11, 0, 0});
        c.place(*parent, *child);
        const Vec3 world = child->GetPosition();
        // Near 11 a float step is about 9.5e-7, so the tiny move is about eight steps.
        // EXPECT_FLOAT_EQ allows four and catches a lost move, while ExpectNear alone would let it
        // pass.
        EXPECT_FLOAT_EQ(world.x, c.childWorld.x) << "to the float step, not within a tolerance";
        ExpectNear(world, c.childWorld);
    }
}

TEST_F(TransformTest, NonFiniteValuesAreRefusedWithOneWarningAndTheTreeStaysSound) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    using Setter = std::function<void(Node&)>;
    // Pairs each setter with its name, which is also the start of the expected log text. The bad
    // values sit in different components, so checking just the first one would not be enough.
    const std::pair<const char*, Setter> setters[] = {
        {"SetLocalPosition",
         [&](Node& n) {
             n.SetLocalPosition({nan, 0, 0});
         }},
        {"SetLocalRotation",
         [&](Node& n) {
             n.SetLocalRotation({0, inf, 0, 1});
         }},
        {"SetLocalEulerAngles",
         [&](Node& n) {
             // NaN passes through the direction conversion unchanged in kind, so a bad game
             // direction is stopped at the setter.
             n.SetLocalEulerAngles({0, ZvMath::DIRECTION_TO_RADIAN(nan), 0});
         }},
        {"SetLocalScale",
         [&](Node& n) {
             n.SetLocalScale({1, -inf, 1});
         }},
        {"SetPosition",
         [&](Node& n) {
             n.SetPosition({0, 0, inf});
         }},
        {"SetRotation",
         [&](Node& n) {
             n.SetRotation({nan, 0, 0, 1});
         }},
        {"SetEulerAngles",
         [&](Node& n) {
             n.SetEulerAngles({nan, nan, nan});
         }},
    };
    for (const auto& [name, set] : setters) {
        SCOPED_TRACE(name);
        Pair p = MakePair();
        // Cleared after the pair is built, so the count below belongs to the one refused call.
        EngineLog::Instance().ClearRecent();
        set(*p.parent);
        EXPECT_EQ(Warnings(), 1u);
        EXPECT_EQ(EngineLog::Instance().Count(std::string("Node \"parent\": ") + name +
                                              " refused a value that is not finite"),
                  1u);
        // A refused call leaves the old placement whole, for the parent and for the child whose
        // world values derive from it.
        ExpectNear(p.parent->GetPosition(), {10, 0, 0});
        ExpectNear(p.child->GetPosition(), {10, 0, -2});
        EXPECT_TRUE(p.child->WorldMatrix().IsFinite());
    }
    // A world position under a parent of scale 0 has no local value.
    Pair p = MakePair();
    // Getting a local position from a world one means dividing by the parent's scale, which 0
    // makes impossible. The child then keeps its local (1, 0, 0) and one warning is logged.
    p.parent->SetLocalScale({0, 0, 0});
    EngineLog::Instance().ClearRecent();
    p.child->SetPosition({1, 1, 1});
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_EQ(p.child->GetLocalPosition(), (Vec3{1, 0, 0}));
}

TEST_F(TransformTest, ACycleIsRefusedAndOnlyARootPersists) {
    Node* a = Make("a");
    Node* b = Make("b");
    Node* c = Make("c");
    b->SetParent(a);
    c->SetParent(b);
    // Cleared once for the whole test, so the warning counts run on: two refused parents, then a
    // third for the refused Persist.
    EngineLog::Instance().ClearRecent();
    // Putting a under c would close the loop a, b, c, a, and a under itself is the shortest such
    // loop. Walks up the parents, like GetRoot, depend on neither being accepted.
    EXPECT_FALSE(a->SetParent(c));
    EXPECT_FALSE(a->SetParent(a));
    EXPECT_EQ(Warnings(), 2u);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(c->GetRoot(), a) << "every walk up still ends";
    EXPECT_EQ(a->Dump(), "a\n  b\n    c\n");

    // b still has a parent, and moving it alone would split one tree over two scenes. It stays in
    // the active scene.
    EXPECT_FALSE(Node::Persist(b));
    EXPECT_EQ(Warnings(), 3u);
    EXPECT_EQ(b->GetScene(), Scenes::GetActive());
    EXPECT_TRUE(Node::Persist(a));
    EXPECT_EQ(c->GetScene(), Scenes::GetPersistent()) << "the subtree goes with its root";
    EXPECT_EQ(Scenes::GetPersistent()->GetRoots(), (std::vector<Node*>{a}));
    EXPECT_EQ(Scenes::GetLoaded(),
              (std::vector<EngineScene*>{Scenes::GetActive(), Scenes::GetPersistent()}));
    // A node put under a persistent one joins that scene.
    Node* d = Make("d");
    // The parent c is two levels below the persistent root, so the scene comes from the tree d
    // joins, not from a direct Persist call.
    d->SetParent(c);
    EXPECT_EQ(d->GetScene(), Scenes::GetPersistent());
}

}  // namespace
