// The component tree: paths, ownership, weak handles and disposal at safe points.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Component.h"
#include "platform/ui/Group.h"
#include "platform/ui/Toolkit.h"

using namespace platform::ui;

namespace {

std::unique_ptr<Component> Named(const char* name) {
    auto c = std::make_unique<Component>();
    c->SetName(name);
    return c;
}

TEST(ObjectModelTest, DotPathsFindNestedChildrenAndNothingPastALeaf) {
    auto view = Named("view");
    Component* bg = view->AddChild(Named("bg"));
    Component* close = bg->AddChild(Named("closeBtn"));
    auto leaf = std::make_unique<Object>();
    leaf->SetName("icon");
    Object* icon = close->AddChild(std::move(leaf));

    EXPECT_EQ(view->GetChildByPath("bg"), bg);
    EXPECT_EQ(view->GetChildByPath("bg.closeBtn"), close);
    EXPECT_EQ(view->GetChildByPath("bg.closeBtn.icon"), icon);
    EXPECT_EQ(view->GetChildByPath("bg.closeBtn.icon.more"), nullptr) << "a leaf has no children";
    EXPECT_EQ(view->GetChildByPath("bg.missing"), nullptr);
    EXPECT_EQ(view->GetChildByPath(""), nullptr);
}

TEST(ObjectModelTest, AHandlerDisposingItsOwnObjectLeavesItUntilTheDispatchEnds) {
    Toolkit toolkit;
    Component* button = toolkit.GetRoot().AddChild(Named("btn"));
    ObjectRef<Object> ref = button->Weak();
    int calls = 0;
    button->onClick.Add([&](EventContext& context) {
        ++calls;
        context.sender->Dispose();
        // Still readable inside the dispatch; unreachable through handles.
        EXPECT_TRUE(context.sender->IsDisposed());
        EXPECT_FALSE(ref);
    });
    button->onClick.Add([&] { ++calls; });
    {
        Object::DispatchScope dispatch;
        EventContext context;
        context.sender = button;
        button->onClick.Call(context);
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(toolkit.GetRoot().numChildren(), 0);
    EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
