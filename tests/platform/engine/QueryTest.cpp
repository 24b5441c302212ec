// Component queries over a tree with inactive nodes: the walk order, subtypes found by their
// base, the nearest one upward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;

namespace {

// Builds a small tree of tagged components and checks which ones the component queries return, and
// in what order. Tags stand in for the components, so an expected result can be written as a list
// of strings. One branch is inactive, which separates the downward queries that skip such nodes
// from those told to include them. A derived type with its base named in BehaviourOf shows that a
// query for the base finds both.
class Display : public BehaviourOf<Display> {
public:
    explicit Display(std::string tag) : tag(std::move(tag)) {}
    Display(const Display&) = default;
    std::string tag;
};

// Naming Display as the second argument makes it the base class, so a Model is also a Display,
// with the same tag and the same constructor.
class Model : public BehaviourOf<Model, Display> {
public:
    using BehaviourOf::BehaviourOf;
    Model(const Model&) = default;
};

// Never added to a node, so a query for it must come back null.
class Other : public BehaviourOf<Other> {};

class QueryTest : public zvtest::EngineFixture {
protected:
    // a [Display a] -> b (inactive) [Model b] -> c [Display c]; a -> d [Model d, Display d2]
    void SetUp() override {
        // Must run first: nodes cannot be made until the fixture has its player.
        EngineFixture::SetUp();
        a = Node::Create("a").Get();
        b = Node::Create("b").Get();
        c = Node::Create("c").Get();
        d = Node::Create("d").Get();
        // The order of these calls sets the order of the children: b becomes child 0 of a, and d
        // child 1. The walk order and GetChild(1) both depend on it.
        b->SetParent(a);
        c->SetParent(b);
        d->SetParent(a);
        a->AddComponent<Display>("a");
        b->AddComponent<Model>("b");
        c->AddComponent<Display>("c");
        d->AddComponent<Model>("d");
        d->AddComponent<Display>("d2");
        // Only b is switched off, but c hangs below it and drops out of the default walk as well.
        b->SetActive(false);
    }
    // Takes vectors of Display or of a type derived from it and keeps their order, so the walk
    // order can be compared directly.
    template <class T>
    static std::vector<std::string> Tags(const std::vector<T*>& found) {
        std::vector<std::string> tags;
        for (const Display* display : found) {
            tags.push_back(display->tag);
        }
        return tags;
    }
    Node* a = nullptr;
    Node* b = nullptr;
    Node* c = nullptr;
    Node* d = nullptr;
};

TEST_F(QueryTest, WalksDepthFirstWithOrWithoutInactiveNodes) {
    // A node comes before its children, a whole branch before the next sibling, and components on
    // one node in the order they were added, hence "d" before "d2".
    EXPECT_EQ(Tags(a->GetComponentsInChildren<Display>(true)),
              (std::vector<std::string>{"a", "b", "c", "d", "d2"}));
    EXPECT_EQ(Tags(a->GetComponentsInChildren<Display>()),
              (std::vector<std::string>{"a", "d", "d2"}));
    EXPECT_EQ(Tags(a->GetComponentsInChildren<Model>(true)), (std::vector<std::string>{"b", "d"}));
    // The Model on b comes first in walk order, so "d" can only be the answer if the inactive
    // branch was left out.
    EXPECT_EQ(a->GetComponentInChildren<Model>()->tag, "d") << "the inactive branch is skipped";
    EXPECT_EQ(a->GetComponentInChildren<Model>(true)->tag, "b");
    EXPECT_EQ(b->GetComponentInChildren<Display>(), nullptr) << "an inactive start finds nothing";
    // Enabled flags do not matter to the walk.
    d->GetComponent<Model>()->SetEnabled(false);
    EXPECT_EQ(a->GetComponentInChildren<Model>()->tag, "d");
    EXPECT_EQ(a->GetComponentInChildren<Other>(true), nullptr);
}

TEST_F(QueryTest, FindsASubtypeByItsBaseAndTheNearestUpward) {
    EXPECT_EQ(d->GetComponent<Display>()->tag, "d") << "the first Display is the Model";
    EXPECT_EQ(Tags(d->GetComponents<Display>()), (std::vector<std::string>{"d", "d2"}));
    EXPECT_EQ(d->GetComponents<Model>().size(), 1u);
    // Both c and b are inactive here and b's Model is still found: unlike the default walk down,
    // the search upward does not skip inactive nodes.
    EXPECT_EQ(c->GetComponentInParent<Model>()->tag, "b");
    EXPECT_EQ(c->GetComponentInParent<Display>()->tag, "c") << "the node itself first";
    EXPECT_EQ(c->GetComponentInParent<Other>(), nullptr);
    EXPECT_EQ(a->FindDirectChild("d"), d);
    EXPECT_EQ(a->FindDirectChild("c"), nullptr) << "direct children only";
    EXPECT_EQ(a->GetChild(1), d);
    // There are two children, so index 2 is just past the end and gives null.
    EXPECT_EQ(a->GetChild(2), nullptr);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    // A layer name that is not known gives -1, which cannot be mistaken for the valid index 0 of
    // "Default".
    EXPECT_EQ(Layers::NameToLayer("Water"), -1);
}

}  // namespace
