// Copies of a subtree: references inside point into the copy, outside ones stay; the copy wakes
// once it exists whole, and not where it is inactive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefVisitor.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;

namespace {

// Refers to nodes and checks in Awake that what it refers to is already there.
class Linker : public BehaviourOf<Linker> {
public:
    explicit Linker(std::vector<std::string>* awakes) : m_Awakes(awakes) {}
    Linker(const Linker&) = default;

    Ref<Node> grandchild;
    Ref<Node> outside;
    std::vector<Ref<Node>> more;

    // Shows the engine each reference the component holds, including those in the list. Copying
    // relies on this to point them into the copy; a reference left out here would not be offered
    // for that.
    void VisitRefs(RefVisitor& visitor) override {
        visitor(grandchild);
        visitor(outside);
        visitor(more);
    }

protected:
    // Writes the node's name and, if a grandchild is set, whether that node already has its
    // Linker. A copy woken before it was complete would report a bare grandchild.
    void Awake() override {
        std::string seen = GetNode()->GetName();
        if (grandchild) {
            seen += grandchild->GetComponent<Linker>() != nullptr ? " sees a whole grandchild"
                                                                  : " sees a bare grandchild";
        }
        m_Awakes->push_back(seen);
    }

private:
    // Not owned. The copy constructor copies the pointer, so copied components write to the same
    // list as their source.
    std::vector<std::string>* m_Awakes;
};

class InstantiateTest : public zvtest::EngineFixture {
protected:
    // root -> child -> grandchild, and root -> sleeping (inactive) -> dreamer.
    void SetUp() override {
        EngineFixture::SetUp();
        root = Node::Create("root").Get();
        child = Node::Create("child").Get();
        child->SetParent(root, false);
        grandchild = Node::Create("grandchild").Get();
        grandchild->SetParent(child, false);
        sleeping = Node::Create("sleeping").Get();
        sleeping->SetParent(root, false);
        // Switched off before dreamer and its Linker are added, so that component has not woken
        // yet in the source either.
        sleeping->SetActive(false);
        Node* dreamer = Node::Create("dreamer").Get();
        dreamer->SetParent(sleeping, false);
        outside = Node::Create("outside").Get();

        root->SetLocalPosition({1, 2, 3});
        root->SetLayer(Layers::kUI);
        // The root is active, so Awake runs inside this call, before the references below are set.
        // That entry is dropped at the end of SetUp.
        Linker* linker = root->AddComponent<Linker>(&awakes);
        linker->grandchild = Ref<Node>(grandchild);
        linker->outside = Ref<Node>(outside);
        // Mixes a node inside the subtree with one outside it, so both rules are tested within a
        // single list.
        linker->more = {Ref<Node>(child), Ref<Node>(outside)};
        grandchild->AddComponent<Linker>(&awakes);
        dreamer->AddComponent<Linker>(&awakes);
        awakes.clear();
    }

    std::vector<std::string> awakes;
    Node* root = nullptr;
    Node* child = nullptr;
    Node* grandchild = nullptr;
    Node* sleeping = nullptr;
    Node* outside = nullptr;
};

TEST_F(InstantiateTest, CopyRefersToItsOwnInsideAndTheSameOutside) {
    Ref<Node> copy = Object::Instantiate(root);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), root);
    EXPECT_EQ(copy->GetScene(), root->GetScene());
    EXPECT_EQ(copy->GetLocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(copy->GetLayer(), Layers::kUI);
    // The dump compares the shape of the whole subtree in one step, the inactive branch included.
    EXPECT_EQ(copy->Dump(), root->Dump());

    Node* copiedChild = copy->FindDirectChild("child");
    Node* copiedGrandchild = copiedChild->FindDirectChild("grandchild");
    auto* linker = copy->GetComponent<Linker>();
    EXPECT_EQ(linker->grandchild.Get(), copiedGrandchild);
    EXPECT_EQ(linker->outside.Get(), outside);
    // The first entry has moved to the copied child while the second still names the original
    // outside node; the order of the list is kept.
    EXPECT_EQ(linker->more, (std::vector<Ref<Node>>{Ref<Node>(copiedChild), Ref<Node>(outside)}));
    EXPECT_EQ(root->GetComponent<Linker>()->grandchild.Get(), grandchild) << "the source keeps its";

    // Awake once per active copied component, each seeing the whole copy; nothing wakes in the
    // inactive branch until it is activated.
    EXPECT_EQ(awakes, (std::vector<std::string>{"root sees a whole grandchild", "grandchild"}));
    awakes.clear();
    copy->FindDirectChild("sleeping")->SetActive(true);
    EXPECT_EQ(awakes, (std::vector<std::string>{"dreamer"}));
}

// The root stands at (1, 2, 3) and the child at (0, 1, 0) below it, so the child's world position
// is (1, 3, 3). The holder at (10, 0, 0) makes the local and world results differ.
TEST_F(InstantiateTest, PlacesTheCopyUnderAParentAtLocalWorldOrGivenPlacement) {
    Node* holder = Node::Create("holder").Get();
    holder->SetLocalPosition({10, 0, 0});
    child->SetLocalPosition({0, 1, 0});

    // With false the local position is kept: (0, 1, 0) under the holder gives (10, 1, 0) in the
    // world.
    Ref<Node> local = Object::Instantiate(child, holder, false);
    EXPECT_EQ(local->GetParent(), holder);
    EXPECT_EQ(local->GetPosition(), (Vec3{10, 1, 0}));
    Ref<Node> world = Object::Instantiate(child, holder, true);
    EXPECT_EQ(world->GetPosition(), child->GetPosition());
    // With true the world position is kept, so the local one makes up for the holder: 1 - 10 = -9,
    // while 3 and 3 stay.
    EXPECT_EQ(world->GetLocalPosition(), (Vec3{-9, 3, 3}));
    // A given placement is in world space: the copy ends up at (5, 0, 5) although its parent is at
    // x = 10. Turning 90 degrees about y takes forward from z to x.
    Ref<Node> placed = Object::Instantiate(child, Vec3{5, 0, 5}, Quat::Euler(0, 90, 0), holder);
    EXPECT_EQ(placed->GetPosition(), (Vec3{5, 0, 5}));
    EXPECT_EQ(placed->GetForward(), (Vec3{1, 0, 0}));
    EXPECT_EQ(holder->GetChildCount(), 3);

    // Copying null gives an empty reference and is not an error.
    EXPECT_FALSE(Object::Instantiate(nullptr));
}

}  // namespace
