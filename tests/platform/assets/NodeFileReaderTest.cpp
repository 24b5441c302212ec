// The template reader on small files: each malformed one fails with its error text, comments
// are accepted, and a member may name a component of a later node.
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/AssetSystem.h"
#include "platform/engine/Node.h"
#include "platform/engine/Template.h"
#include "tests/platform/assets/AssetProbes.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/TemplateBuilder.h"

using namespace platform::engine;
using namespace platform::assets;
using assettest::Probe;
using zvtest::TemplateBuilder;

namespace {

// Feeds small texts to the template reader through the normal load path. The probes are registered
// before any load because the files name "Probe" as a component type.
class NodeFileReaderTest : public zvtest::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        assettest::RegisterProbes();
    }
    // The error of loading the text as the template "bad".
    std::string ErrorOf(const std::string& text) {
        // Every call uses the same address, so the table relies on the newest text being the one
        // that loads.
        Package().Add("bad", "bad.prefab.json", text);
        auto handle = Assets().LoadObjectAsync<Template>("bad");
        Frame();
        EXPECT_TRUE(handle.IsDone());
        return handle.GetError();
    }
};

// Each error starts with the address, then gives the place in the file as a path of member names
// and array indices. The texts are compared whole, so a change of wording in the reader must be
// made here too.
TEST_F(NodeFileReaderTest, MalformedFilesFailWithTheirErrorText) {
    // The edit spoils a builder that would otherwise give a good file; the label is only printed
    // when the texts differ.
    struct Case {
        const char* what;
        std::function<void(TemplateBuilder&)> edit;
        const char* error;
    };
    // Each row breaks one rule. The last one shows that "persist" is not merely refused in a
    // template but is no known member there at all.
    const Case cases[] = {
        {"unknown member",
         [](TemplateBuilder& t) {
             t.Set(".", "positon", {0, 0, 0});
         },
         "bad: /root/positon: unknown member"},
        {"unknown member of a component",
         [](TemplateBuilder& t) {
             t.Component(".", "Probe", {{"valeu", 1}});
         },
         "bad: /root/components/0/valeu: unknown member"},
        {"unknown component type",
         [](TemplateBuilder& t) {
             // The body is child 0 of the root and the head is child 0 of the body, hence
             // children/0/children/0 in the expected path. The message names the node as well, so
             // the reader need not count.
             t.Node("body").Node("body/head").Component("body/head", "Nope");
         },
         "bad: /root/children/0/children/0/components/0/type: unknown component type \"Nope\" "
         "on node \"body/head\""},
        {"wrong vector length",
         [](TemplateBuilder& t) {
             t.Set(".", "position", {1, 2});
         },
         "bad: /root/position: expected 3 finite numbers"},
        {"a number too large for a float",
         [](TemplateBuilder& t) {
             // 1e39 is a finite double, but the largest float is about 3.4e38, so it would turn
             // infinite when narrowed.
             t.Component(".", "Probe", {{"value", 1e39}});
         },
         "bad: /root/components/0/value: expected a finite number"},
        {"a name with a slash", [](TemplateBuilder& t) { t.Set(".", "name", "a/b"); },
         "bad: /root/name: a node name is not empty and holds no \"/\""},
        {"an unresolved node path",
         [](TemplateBuilder& t) {
             // An unresolved node path fails the whole file, unlike an asset address that leads
             // nowhere, which only gives a warning.
             t.Component(".", "Probe", {{"target", "nowhere"}});
         },
         "bad: /root/components/0/target: unresolved node path \"nowhere\""},
        {"a component that is not there",
         [](TemplateBuilder& t) {
             // The node exists here but carries no Probe. A member that refers to a component
             // names its node, and the component is then looked up on it by type.
             t.Node("body").Component(".", "Probe", {{"other", "body"}});
         },
         "bad: /root/components/0/other: no Probe on node \"body\""},
        {"no format", [](TemplateBuilder& t) { t.Doc().erase("format"); },
         "bad: /format: missing, expected \"prefab/1\""},
        {"an unknown layer", [](TemplateBuilder& t) { t.Set(".", "layer", "Water"); },
         "bad: /root/layer: unknown layer \"Water\""},
        {"persist outside a scene", [](TemplateBuilder& t) { t.Set(".", "persist", true); },
         "bad: /root/persist: unknown member"},
    };
    for (const Case& c : cases) {
        // A fresh builder for each row, so that one row's edit does not leak into the next.
        TemplateBuilder bad("bad");
        c.edit(bad);
        EXPECT_EQ(ErrorOf(bad.Text()), c.error) << c.what;
    }
    // These two are written by hand: one breaks off in the middle of an object, the other is sound
    // JSON with an array outermost, so its error points at the bare "/".
    EXPECT_EQ(ErrorOf("{\"format\": \"prefab/1\", "), "bad: not valid JSON");
    EXPECT_EQ(ErrorOf("[1, 2]"), "bad: /: expected a JSON object");
}

TEST_F(NodeFileReaderTest, CommentsPassAndMembersMayNameLaterNodes) {
    TemplateBuilder good("good");
    // The "//" member is tried at all three levels: on a node here, in a component below, and on
    // the document itself. None may trip the unknown member check.
    good.Set(".", "//", "authored by hand")
        .Node("first")
        .Node("later")
        .Node("later/deep")
        .Component("first", "Probe",
                   {{"//", "points forward"}, {"other", "later/deep"}, {"offset", {1, 2, 3}}})
        .Component("later/deep", "Probe", {{"value", 4}, {"target", "first"}})
        .Set("later", "active", false)
        .Set("later", "layer", "UI")
        .Set("first", "euler", {0, 90, 0});
    good.Doc()["//"] = "a file comment";
    Package().Add("good", "good.prefab.json", good.Text());
    auto handle = Assets().LoadObjectAsync<Template>("good");
    Frame();
    ASSERT_TRUE(handle.GetResult()) << handle.GetError();
    Node* root = handle.GetResult()->GetRoot();
    Node* first = root->FindDirectChild("first");
    Node* deep = root->FindDirectChild("later")->FindDirectChild("deep");
    auto* probe = first->GetComponent<Probe>();
    // "first" stands before "later" in the file, so the reference can only be bound once the later
    // nodes and their components exist. "other" arrives as the Probe on that node, while "target"
    // below is the node itself.
    EXPECT_EQ(probe->other.Get(), deep->GetComponent<Probe>());
    EXPECT_EQ(probe->offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(deep->GetComponent<Probe>()->target.Get(), first);
    EXPECT_FLOAT_EQ(deep->GetComponent<Probe>()->value, 4.0f);
    EXPECT_FALSE(root->FindDirectChild("later")->IsActiveSelf());
    EXPECT_EQ(root->FindDirectChild("later")->GetLayer(), Layers::kUI);
    // Compared with a tolerance because the angle need not come back from the stored rotation
    // exactly.
    EXPECT_NEAR(first->GetLocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(root->GetScene(), nullptr) << "a template stands outside every scene";

    // A copy points its references into itself and wakes where it lands.
    Ref<Node> copy = Object::Instantiate(handle.GetResult().Get());
    ASSERT_TRUE(copy);
    Node* copyFirst = copy->FindDirectChild("first");
    Node* copyDeep = copy->FindDirectChild("later")->FindDirectChild("deep");
    // The copy must refer to its own Probe. A reference still pointing at the template would give
    // a different pointer and fail here.
    EXPECT_EQ(copyFirst->GetComponent<Probe>()->other.Get(), copyDeep->GetComponent<Probe>());
    EXPECT_EQ(copy->GetScene(), Scenes::GetActive());
}

}  // namespace
