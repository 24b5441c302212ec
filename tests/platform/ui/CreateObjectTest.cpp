// Objects made from component descriptions: nested sources, dot paths, the nesting limit and
// what an object shows once its package's assets are gone.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/ui/Component.h"
#include "platform/ui/Group.h"
#include "platform/ui/Packages.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/EngineFixture.h"

using namespace platform::ui;

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A package whose component C<i> holds C<i+1>, for depth components.
std::string Chain(int depth) {
    std::string items;
    for (int i = 0; i < depth; ++i) {
        items += (i ? "," : "") + std::string(R"({"id": "C)") + std::to_string(i) +
                 R"(", "type": "component", "width": 10, "height": 10, "children": [)";
        if (i + 1 < depth) {
            items +=
                R"({"name": "c", "type": "component", "src": "C)" + std::to_string(i + 1) + R"("})";
        }
        items += "]}";
    }
    return R"({"schema": "ui-package/1", "name": "deep", "items": [)" + items + "]}";
}

class CreateObjectTest : public zvtest::EngineFixture {
protected:
    Toolkit m_Toolkit;
    Packages& m_Packages = m_Toolkit.GetPackages();
};

TEST_F(CreateObjectTest, TheMessageBoxComesWithItsChildrenReachableByPath) {
    ASSERT_NE(m_Packages.Add(ReadText(std::string(ZV_SOURCE_DIR) + "/data/ui/common_fui.json"),
                             "common", {}),
              nullptr)
        << m_Packages.LastError();
    std::unique_ptr<Component> box = m_Packages.CreateObjectFromURL("ui://common/MessageBox");
    ASSERT_NE(box, nullptr) << m_Packages.LastError();
    EXPECT_EQ(box->packageName(), "common");
    EXPECT_EQ(box->itemName(), "MessageBox");
    EXPECT_FLOAT_EQ(box->width(), 620);
    EXPECT_TRUE(box->opaque());
    for (const char* path : {"n11", "n1", "n1.title", "n1.closeBtn", "n1.closeBtn.title", "n9",
                             "n10", "n8", "n8.bg"}) {
        EXPECT_NE(box->GetChildByPath(path), nullptr) << path;
    }
    Object* close = box->GetChildByPath("n1.closeBtn");
    EXPECT_FLOAT_EQ(close->x(), 540);
    EXPECT_FLOAT_EQ(close->width(), 70) << "the child's own size overrides its item's";
    Object* n9 = box->GetChild("n9");
    EXPECT_FLOAT_EQ(n9->width(), 220) << "without one it takes its item's size";
    EXPECT_FLOAT_EQ(n9->y(), 310);
    EXPECT_EQ(n9->AsComponent()->itemName(), "Button1");
    EXPECT_NE(box->GetChildByPath("n9.title"), box->GetChildByPath("n10.title"))
        << "every use of an item is an object of its own";
}

TEST_F(CreateObjectTest, NestingStopsAtThirtyTwoComponents) {
    ASSERT_NE(m_Packages.Add(Chain(32), "deep", {}), nullptr) << m_Packages.LastError();
    EXPECT_NE(m_Packages.CreateObject("deep", "C0"), nullptr) << m_Packages.LastError();
    m_Packages.Remove("deep");
    ASSERT_NE(m_Packages.Add(Chain(33), "deep", {}), nullptr);
    EXPECT_EQ(m_Packages.CreateObject("deep", "C0"), nullptr);
    EXPECT_NE(m_Packages.LastError().find("nest deeper than 32"), std::string::npos)
        << m_Packages.LastError();
}

TEST_F(CreateObjectTest, AChainAcrossPackagesBackToItselfStops) {
    ASSERT_NE(m_Packages.Add(R"({"schema": "ui-package/1", "name": "a", "items": [
        {"id": "A", "type": "component", "width": 1, "height": 1,
         "children": [{"name": "b", "type": "component", "src": "ui://b/B"}]}]})",
                             "a", {}),
              nullptr);
    ASSERT_NE(m_Packages.Add(R"({"schema": "ui-package/1", "name": "b", "items": [
        {"id": "B", "type": "component", "width": 1, "height": 1,
         "children": [{"name": "a", "type": "component", "src": "ui://a/A"}]}]})",
                             "b", {}),
              nullptr);
    EXPECT_EQ(m_Packages.CreateObjectFromURL("ui://a/A"), nullptr);
    EXPECT_NE(m_Packages.LastError().find("nest deeper than 32"), std::string::npos);
}

TEST_F(CreateObjectTest, AUrlNamingNoComponentGivesNull) {
    ASSERT_NE(m_Packages.Add(ReadText(std::string(ZV_SOURCE_DIR) + "/data/ui/common_fui.json"),
                             "common", {}),
              nullptr);
    for (const char* url : {"ui://common/nothing", "ui://other/MessageBox", "ui://common/i_frame",
                            "MessageBox", "ui://common/"}) {
        EXPECT_EQ(m_Packages.CreateObjectFromURL(url), nullptr) << url;
        EXPECT_FALSE(m_Packages.LastError().empty()) << url;
    }
}

TEST_F(CreateObjectTest, AppliesCommonKeysGroupsMasksAndRelations) {
    ASSERT_NE(m_Packages.Add(R"({"schema": "ui-package/1", "name": "p", "items": [
        {"id": "P", "type": "component", "width": 300, "height": 200, "mask": "m",
         "reversedMask": true, "overflow": "hidden",
         "children": [
           {"name": "m", "type": "graph", "width": 300, "height": 200},
           {"name": "g", "type": "group", "visible": false},
           {"name": "t", "type": "text", "x": 5, "y": 6, "width": 100, "height": 20,
            "pivot": [0.5, 0.5], "anchor": true, "scale": [2, 3], "alpha": 0.5,
            "touchable": false, "grayed": true, "group": "g", "data": 7,
            "relations": [{"target": "parent", "type": "width"}]}]}]})",
                             "p", {}),
              nullptr)
        << m_Packages.LastError();
    std::unique_ptr<Component> p = m_Packages.CreateObject("p", "P");
    ASSERT_NE(p, nullptr) << m_Packages.LastError();
    Object* t = p->GetChild("t");
    EXPECT_FLOAT_EQ(t->x(), 5);
    EXPECT_TRUE(t->pivotAsAnchor());
    EXPECT_FLOAT_EQ(t->scaleY(), 3);
    EXPECT_FLOAT_EQ(t->alpha(), 0.5f);
    EXPECT_FALSE(t->touchable());
    EXPECT_TRUE(t->grayed());
    EXPECT_EQ(std::any_cast<int32_t>(t->data()), 7);
    EXPECT_EQ(t->group(), p->GetChild("g"));
    EXPECT_FALSE(t->EffectiveVisible()) << "its group is hidden";
    EXPECT_EQ(p->mask(), p->GetChild("m"));
    EXPECT_TRUE(p->reversedMask());
    p->SetWidth(400);
    EXPECT_FLOAT_EQ(t->width(), 200) << "the width relation keeps the difference to the parent";
}

}  // namespace
