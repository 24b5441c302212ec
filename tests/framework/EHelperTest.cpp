// The shared scene-node operations: child lookups, placement copies and alignment, vector
// texts, value comparison and particle-system timing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/EHelper.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/MinMaxCurve.h"
#include "platform/engine/Node.h"
#include "platform/engine/Object.h"
#include "platform/engine/ParticleSystem.h"
#include "tests/support/CaseName.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;
using game::EHelper;

namespace {

// An empty component, needed only because GetMaxParticleLifetime starts from a component and not
// from a node.
class Marker : public BehaviourOf<Marker> {};

class EHelperTest : public zvtest::EngineFixture {
protected:
    // Passing false to SetParent keeps the node's local placement, so a new child sits at its
    // parent's position instead of holding its own world position.
    Ref<Node> Make(const std::string& name, Node* parent = nullptr) {
        Ref<Node> node = Node::Create(name);
        if (parent != nullptr) {
            node->SetParent(parent, false);
        }
        return node;
    }
};

// root
//   a
//     inner
//       shared   (first)
//     x          (deeper than root's own x)
//   b
//     shared     (second, shallower)
//   x
class FindChildTest : public EHelperTest {
protected:
    // The creation order is the sibling order, and the searches depend on it: a has to come before
    // b for its deep "shared" to be met first.
    void SetUp() override {
        EHelperTest::SetUp();
        m_Nodes["root"] = Make("root");
        m_Nodes["a"] = Make("a", m_Nodes["root"].Get());
        m_Nodes["inner"] = Make("inner", m_Nodes["a"].Get());
        m_Nodes["shared first"] = Make("shared", m_Nodes["inner"].Get());
        m_Nodes["deep x"] = Make("x", m_Nodes["a"].Get());
        m_Nodes["b"] = Make("b", m_Nodes["root"].Get());
        m_Nodes["shared second"] = Make("shared", m_Nodes["b"].Get());
        m_Nodes["x"] = Make("x", m_Nodes["root"].Get());
    }
    // Keyed by a label, not by the node's name, since two nodes are called "shared" and two are
    // called "x".
    std::map<std::string, Ref<Node>> m_Nodes;
};

// Direct children win over deeper nodes: from root, "x" is root's own child although a, visited
// earlier, holds another. When no direct child matches, order beats depth: "shared" is the one
// three levels down under a, not the shallower one under b.
TEST_F(FindChildTest, LooksAtItselfThenDirectChildrenThenDepthFirst) {
    struct Case {
        const char* from;
        const char* name;
        // Affects only the starting node. With false, looking for "root" from root finds nothing.
        bool includeSelf;
        const char* expected;  // null: nothing found
    };
    const Case cases[] = {
        {"root", "root", true, "root"},
        {"root", "root", false, nullptr},
        {"root", "b", false, "b"},
        {"root", "x", false, "x"},
        {"root", "shared", false, "shared first"},
        {"b", "shared", false, "shared second"},
        {"root", "inner", false, "inner"},
        {"root", "missing", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " / " + c.name);
        Node* found = EHelper::FindChildByName(m_Nodes[c.from].Get(), c.name, c.includeSelf);
        EXPECT_EQ(found, c.expected == nullptr ? nullptr : m_Nodes[c.expected].Get());
    }
    EXPECT_EQ(EHelper::FindChildByName(nullptr, "x", true), nullptr);
}

// FindRoot climbs to the topmost node and gives a root back as itself. RemoveAllChild returns the
// node it was given, so calls can be chained, and both give null for null.
TEST_F(FindChildTest, FindRootAndRemoveAllChild) {
    EXPECT_EQ(EHelper::FindRoot(nullptr), nullptr);
    EXPECT_EQ(EHelper::FindRoot(m_Nodes["shared first"].Get()), m_Nodes["root"].Get());
    EXPECT_EQ(EHelper::FindRoot(m_Nodes["root"].Get()), m_Nodes["root"].Get());

    EXPECT_EQ(EHelper::RemoveAllChild(m_Nodes["root"].Get()), m_Nodes["root"].Get());
    EXPECT_EQ(m_Nodes["root"]->GetChildCount(), 0);
    // No frame runs between the call and this loop, so the whole subtree, not only the direct
    // children, must be destroyed at once. A Ref turns false when its node is destroyed; only the
    // one to root may stay true.
    for (const auto& [label, node] : m_Nodes) {
        EXPECT_EQ(static_cast<bool>(node), label == "root") << label;
    }
    EXPECT_EQ(EHelper::RemoveAllChild(nullptr), nullptr);
}

// The parent at x = 10 keeps local and world values apart. Clone makes the world positions equal,
// while CloneLocal copies the local numbers, which puts the node at world x = 11.
TEST_F(EHelperTest, ResetAndClonePlacement) {
    Ref<Node> parent = Make("parent");
    parent->SetPosition(Vec3{10.0f, 0.0f, 0.0f});
    Ref<Node> node = Make("node", parent.Get());
    Ref<Node> other = Make("other");
    other->SetPosition(Vec3{1.0f, 2.0f, 3.0f});
    other->SetEulerAngles(Vec3{0.0f, 90.0f, 0.0f});
    other->SetLocalScale(Vec3{2.0f, 2.0f, 2.0f});

    EHelper::Clone(node.Get(), other.Get());
    // The world values win over the local ones copied before them.
    EXPECT_EQ(node->GetPosition(), (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_NEAR(node->GetEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(node->GetLocalScale(), (Vec3{2.0f, 2.0f, 2.0f}));

    EHelper::CloneLocal(node.Get(), other.Get());
    EXPECT_EQ(node->GetLocalPosition(), (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(node->GetPosition(), (Vec3{11.0f, 2.0f, 3.0f}));

    // Reset works on local values: under this parent a local zero is still x = 10 in the world.
    EXPECT_EQ(EHelper::Reset(node.Get()), node.Get());
    EXPECT_EQ(node->GetLocalPosition(), Vec3::Zero());
    EXPECT_EQ(node->GetLocalEulerAngles(), Vec3::Zero());
    EXPECT_EQ(node->GetLocalScale(), Vec3::One());

    // A dead source copies nothing.
    Object::DestroyImmediate(other);
    // The node was reset just before, so any value copied from the destroyed source would show up
    // as a position other than zero.
    EHelper::Clone(node.Get(), other.Get());
    EHelper::CloneLocal(node.Get(), other.Get());
    EXPECT_EQ(node->GetLocalPosition(), Vec3::Zero());
    EXPECT_EQ(EHelper::Reset(nullptr), nullptr);
}

// Both calls snap x and z to steps of 0.5 and replace the height by a fixed one. The plain call
// rounds down, 2.7 to 2.5 and -1.2 to -1.5, with y at 0; the other rounds up, to 3.0 and -1.0,
// with y at 0.05. The negative z shows that down means towards minus infinity, not towards zero.
TEST_F(EHelperTest, AlignsOntoTheGrid) {
    Ref<Node> node = Make("node");
    node->SetPosition(Vec3{2.7f, 5.0f, -1.2f});
    EXPECT_EQ(EHelper::AlianTransform(node.Get()), node.Get());
    EXPECT_EQ(node->GetPosition(), (Vec3{2.5f, 0.0f, -1.5f}));

    // The first call moved the node onto the grid, so the off-grid position is set again for the
    // second.
    node->SetPosition(Vec3{2.7f, 5.0f, -1.2f});
    EXPECT_EQ(EHelper::AlianTransformCeil(node.Get()), node.Get());
    EXPECT_EQ(node->GetPosition(), (Vec3{3.0f, 0.05f, -1.0f}));
    EXPECT_EQ(EHelper::AlianTransform(nullptr), nullptr);
}

// Rows that expect (7, 8, 9) are the ones where the text is rejected and the given vector comes
// back.
struct ParseCase {
    const char* name;
    const char* text;
    Vec3 expected;
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

// Parsing is all or nothing: one bad part gives back the whole given vector and never a mix. The
// given numbers appear in no text, so a fallback cannot be mistaken for a parsed result.
TEST_P(ParseTest, ReadsThreeNumbersOrGivesTheVectorBack) {
    const Vec3 given{7.0f, 8.0f, 9.0f};
    Vec3 parsed = EHelper::Parse(given, GetParam().text);
    EXPECT_FLOAT_EQ(parsed.x, GetParam().expected.x);
    EXPECT_FLOAT_EQ(parsed.y, GetParam().expected.y);
    EXPECT_FLOAT_EQ(parsed.z, GetParam().expected.z);
}

// Brackets, blanks and signs are accepted and a fourth number is ignored. Fewer than three parts,
// an empty part or trailing letters reject the text, so "2x" is not read as 2.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTest,
    ::testing::Values(ParseCase{"in brackets", "(1, 2, 3)", {1.0f, 2.0f, 3.0f}},
                      ParseCase{"spaces and signs", "  ( -1.5 ,+2,3.25 ) ", {-1.5f, 2.0f, 3.25f}},
                      ParseCase{"more than three", "1,2,3,4", {1.0f, 2.0f, 3.0f}},
                      ParseCase{"two numbers", "1, 2", {7.0f, 8.0f, 9.0f}},
                      ParseCase{"empty", "", {7.0f, 8.0f, 9.0f}},
                      ParseCase{"only brackets", "()", {7.0f, 8.0f, 9.0f}},
                      ParseCase{"not a number", "(a, 2, 3)", {7.0f, 8.0f, 9.0f}},
                      ParseCase{"number with trailing text", "1, 2x, 3", {7.0f, 8.0f, 9.0f}},
                      ParseCase{"empty part", "1, , 3", {7.0f, 8.0f, 9.0f}}),
    zvtest::CaseName());

// Callers must read a true result as "these differ". The comparison has a small tolerance: 1e-8
// away from zero still counts as the same, 1e-6 does not.
TEST(EHelperValueTest, EqualIsTrueWhenTheValuesDiffer) {
    EXPECT_FALSE(EHelper::Equal(1.0f, 1.0f));
    EXPECT_TRUE(EHelper::Equal(1.0f, 1.001f));
    EXPECT_FALSE(EHelper::Equal(0.0f, 1e-8f));
    EXPECT_TRUE(EHelper::Equal(0.0f, -1e-6f));
}

// The result is the largest value the setting can give. For a curve that is its highest key times
// the multiplier: 2 * 3 = 6. For two curves the higher peak counts whichever curve holds it, so 7
// against 4 gives 7. A curve without keys gives 0.
TEST(EHelperValueTest, GetMinOrMaxValueInEachMode) {
    struct Case {
        const char* name;
        MinMaxCurve curve;
        float expected;
    };
    const Case cases[] = {
        {"constant", MinMaxCurve(4.0f), 4.0f},
        {"two constants", MinMaxCurve(2.0f, 5.0f), 5.0f},
        {"two constants reversed", MinMaxCurve(5.0f, 2.0f), 5.0f},
        {"curve with multiplier",
         MinMaxCurve(2.0f, AnimationCurve::Linear({{0, 1}, {1, 3}, {2, 2}})), 6.0f},
        {"curve without keys", MinMaxCurve(2.0f, AnimationCurve()), 0.0f},
        {"two curves, minimum larger",
         MinMaxCurve(1.0f, AnimationCurve::Linear({{0, 7}}),
                     AnimationCurve::Linear({{0, 1}, {1, 4}})),
         7.0f},
        {"two curves, maximum larger",
         MinMaxCurve(1.0f, AnimationCurve::Linear({{0, 2}}),
                     AnimationCurve::Linear({{0, 1}, {1, 4}})),
         4.0f},
    };
    for (const Case& c : cases) {
        // Each row is asked with both flag values and must give the same number.
        EXPECT_FLOAT_EQ(EHelper::GetMinOrMaxValue(c.curve, true), c.expected) << c.name;
        EXPECT_FLOAT_EQ(EHelper::GetMinOrMaxValue(c.curve, false), c.expected) << c.name;
    }
}

// Settings for one particle system. The defaults describe one that emits and does not loop; the
// rows below spell out all six values in this order.
struct SystemCase {
    bool loop = false;
    float life = 1.0f;
    float delay = 0.0f;
    bool emission = true;
    float rate = 10.0f;
    float duration = 5.0f;
};

// total is the expected return value and life the expected out parameter. The two maxima are taken
// separately and may come from different systems.
struct LifetimeCase {
    const char* name;
    std::vector<SystemCase> systems;  // the first on the component's node, the rest on children
    float total;
    float life;
};

class LifetimeTest : public EHelperTest, public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(LifetimeTest, AddsLifeDelayAndEmittingDuration) {
    Ref<Node> root = Make("effect");
    // The marker is added even for a row without systems, so that row tests an effect with nothing
    // to measure and not a missing component.
    Ref<Marker> marker = root->AddComponent<Marker>();
    for (std::size_t i = 0; i < GetParam().systems.size(); ++i) {
        const SystemCase& wanted = GetParam().systems[i];
        // The Ref made for a child is gone at the end of this statement; the raw pointer relies on
        // the child staying alive under its parent.
        Node* node = i == 0 ? root.Get() : Make("part", root.Get()).Get();
        auto* system = node->AddComponent<ParticleSystem>();
        system->SetLooping(wanted.loop);
        system->SetStartLifetime(MinMaxCurve(wanted.life));
        system->SetStartDelay(MinMaxCurve(wanted.delay));
        system->SetEmissionEnabled(wanted.emission);
        system->SetRateOverTime(MinMaxCurve(wanted.rate));
        system->SetDuration(wanted.duration);
    }
    // Starts at -1 so that an expected 0 shows the function wrote it.
    float life = -1.0f;
    EXPECT_FLOAT_EQ(EHelper::GetMaxParticleLifetime(marker.Get(), life), GetParam().total);
    EXPECT_FLOAT_EQ(life, GetParam().life);
}

// A system counts as life plus delay, plus its duration if it emits: 2 + 0 + 5 = 7, but 2 + 1.5 =
// 3.5 with emission off. A rate of zero counts as not emitting. With two systems the totals are 1
// + 4 = 5 and 3 + 0 = 3, so total is 5 while life is 3. A looping system makes the total 0 and
// stops the walk, leaving life at the 3 found before it; neither its own 9 nor the later 6 is
// looked at.
INSTANTIATE_TEST_SUITE_P(
    Systems, LifetimeTest,
    ::testing::Values(
        LifetimeCase{"no systems", {}, 0.0f, 0.0f},
        LifetimeCase{
            "emitting adds the duration", {{false, 2.0f, 0.0f, true, 10.0f, 5.0f}}, 7.0f, 2.0f},
        LifetimeCase{
            "start delay without emission", {{false, 2.0f, 1.5f, false, 10.0f, 5.0f}}, 3.5f, 2.0f},
        LifetimeCase{"emission at rate zero", {{false, 2.0f, 0.0f, true, 0.0f, 5.0f}}, 2.0f, 2.0f},
        LifetimeCase{
            "largest total and life from different systems",
            {{false, 1.0f, 4.0f, false, 10.0f, 5.0f}, {false, 3.0f, 0.0f, false, 10.0f, 5.0f}},
            5.0f,
            3.0f},
        LifetimeCase{"a looping system ends the walk",
                     {{false, 3.0f, 0.0f, false, 10.0f, 5.0f},
                      {true, 9.0f, 0.0f, true, 10.0f, 5.0f},
                      {false, 6.0f, 0.0f, false, 10.0f, 5.0f}},
                     0.0f,
                     3.0f}),
    zvtest::CaseName());

// The out parameter is written on this early exit too, so a caller never reads its old value.
TEST_F(EHelperTest, ParticleLifetimeOfNoComponentIsZero) {
    float life = -1.0f;
    EXPECT_FLOAT_EQ(EHelper::GetMaxParticleLifetime(nullptr, life), 0.0f);
    EXPECT_FLOAT_EQ(life, 0.0f);
}

}  // namespace
