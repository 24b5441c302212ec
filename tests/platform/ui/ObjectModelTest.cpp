// The component tree: paths, ownership, geometry, visibility, weak handles and disposal at
// safe points.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/Group.h"
#include "platform/ui/Toolkit.h"

using namespace platform::ui;
using platform::engine::Vec2;

namespace {

// Builds a detached object held by a unique_ptr, ready to be handed to AddChild, which takes
// ownership and returns a raw pointer of the same type. Tests keep that pointer for as long as the
// tree holds the object.
template <class T = Component>
std::unique_ptr<T> Named(const char* name, float w = 0, float h = 0) {
    auto o = std::make_unique<T>();
    o->SetName(name);
    o->SetSize(w, h);
    return o;
}

TEST(ObjectModelTest, DotPathsFindNestedChildrenAndNothingPastALeaf) {
    auto view = Named("view");
    Component* bg = view->AddChild(Named("bg"));
    Component* close = bg->AddChild(Named("closeBtn"));
    Object* icon = close->AddChild(Named<Object>("icon"));
    Component* second = view->AddChild(Named("bg"));

    EXPECT_EQ(view->GetChildByPath("bg"), bg) << "the first of two names wins";
    EXPECT_NE(view->GetChildByPath("bg"), second);
    EXPECT_EQ(view->GetChildByPath("bg.closeBtn"), close);
    EXPECT_EQ(view->GetChildByPath("bg.closeBtn.icon"), icon);
    EXPECT_EQ(view->GetChildByPath("bg.closeBtn.icon.more"), nullptr) << "a leaf has no children";
    EXPECT_EQ(view->GetChildByPath("bg.missing"), nullptr);
    // A trailing dot leaves an empty last segment, and that matches no child instead of falling
    // back to bg itself.
    EXPECT_EQ(view->GetChildByPath("bg."), nullptr);
    EXPECT_EQ(view->GetChildByPath(""), nullptr);
}

TEST(ObjectModelTest, ChildrenKeepTheirOrderAndRemovalHandsThemBack) {
    auto view = Named("view");
    view->AddChild(Named("a"));
    view->AddChild(Named("b"));
    Object* lowest = view->AddChildAt(Named("mask"), 0);
    // An index past the end appends. The mask went in at 0, so the order becomes mask, a, b, top.
    view->AddChildAt(Named("top"), 99);
    auto names = [&] {
        std::string out;
        for (int i = 0; i < view->numChildren(); ++i) {
            out += view->GetChildAt(i)->name() + " ";
        }
        return out;
    };
    EXPECT_EQ(names(), "mask a b top ");
    ObjectRef<Object> ref = lowest->Weak();
    // Ownership passes to taken, which keeps the object alive. That is why lowest can still be
    // passed to the second RemoveChild below, which finds no such child and returns null.
    std::unique_ptr<Object> taken = view->RemoveChild(lowest);
    ASSERT_EQ(taken.get(), lowest);
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_TRUE(ref) << "removing is not disposing";
    EXPECT_EQ(names(), "a b top ");
    EXPECT_EQ(view->RemoveChild(lowest), nullptr) << "not a child any more";
    // Moving a child shifts the others along: a, b, top becomes top, a, b.
    view->SetChildIndex(view->GetChild("top"), 0);
    EXPECT_EQ(names(), "top a b ");
    EXPECT_EQ(view->GetChildAt(3), nullptr);
    EXPECT_EQ(view->GetChildAt(-1), nullptr);
}

TEST(ObjectModelTest, DisposingUnlinksAtOnceNullsEveryHandleAndFreesAtTheSafePoint) {
    Toolkit toolkit;
    Component* panel = toolkit.GetRoot().AddChild(Named("panel"));
    Object* child = panel->AddChild(Named<Object>("child"));
    ObjectRef<Component> panelRef(panel);
    ObjectRef<Object> childRef = child->Weak();
    std::vector<std::string> gone;
    // Dispose does two things at different times: the tree and the weak handles change inside this
    // call, while the memory is released later by Update. The raw pointer panel therefore stays
    // usable until that update, but not after it.
    panel->Dispose();
    EXPECT_EQ(toolkit.GetRoot().numChildren(), 0) << "unlinked at once";
    EXPECT_FALSE(panelRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_TRUE(childRef.Expired());
    // Expired tells a handle that lost its object from one that never had any. Testing the handle
    // as a bool gives false for both.
    EXPECT_FALSE(ObjectRef<Object>().Expired()) << "an empty handle never expires";
    panel->Dispose();  // twice is harmless: the memory lives until the next safe point
    toolkit.Update(0.016f);
}

TEST(ObjectModelTest, AHandlerDisposingItsOwnObjectRunsTheRestOfTheList) {
    Toolkit toolkit;
    Component* button = toolkit.GetRoot().AddChild(Named("btn"));
    ObjectRef<Object> ref = button->Weak();
    int calls = 0;
    // The first handler disposes the object whose list is being run. The second must still be
    // called, so the list and its owner have to outlast the whole call.
    button->onClick.Add([&](EventContext& context) {
        ++calls;
        context.sender->Dispose();
        EXPECT_TRUE(context.sender->IsDisposed()) << "still readable inside the dispatch";
        EXPECT_FALSE(ref);
    });
    button->onClick.Add([&] { ++calls; });
    {
        // Marks a dispatch in progress and holds back the freeing of disposed objects until it
        // closes. Without it the running list, a member of button, could vanish under the loop.
        Object::DispatchScope dispatch;
        EventContext context;
        // The list is called directly here, so the sender has to be filled in by hand; the first
        // handler reads it.
        context.sender = button;
        button->onClick.Call(context);
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(toolkit.GetRoot().numChildren(), 0);
}

TEST(ObjectModelTest, EventListsSetRemoveAndClearWhileRunning) {
    EventList list;
    std::string log;
    EventList::Token second = 0;
    // In the first run this handler logs a, cancels the handler after it and appends another.
    // Neither b nor new is logged: b is gone before its turn, and new has to wait.
    list.Add([&] {
        log += "a";
        list.Remove(second);              // not called any more in this run
        list.Add([&] { log += "new"; });  // waits for the next run
    });
    second = list.Add([&] { log += "b"; });
    EventContext context;
    list.Call(context);
    EXPECT_EQ(log, "a");
    EXPECT_FALSE(list.Remove(second));
    // Set drops what the list held, including the handler waiting to log new, so the second run
    // adds just |set.
    list.Set([&] { log += "|set"; });
    list.Call(context);
    EXPECT_EQ(log, "a|set");
    list.Clear();
    list.Call(context);
    EXPECT_EQ(log, "a|set");
    // Add returns 0 when nothing was registered, so 0 can serve as the value of a token that is
    // not yet assigned.
    EXPECT_EQ(list.Add(EventList::Handler()), 0u) << "an empty handler is refused";
}

TEST(ObjectModelTest, TickersRunInPhaseOrderAndDropWithTheirOwner) {
    Toolkit toolkit;
    Component* parent = toolkit.GetRoot().AddChild(Named("parent"));
    Object* child = parent->AddChild(Named<Object>("child"));
    const ObjectRef<Object> childRef = child->Weak();
    std::string log;
    using Phase = Toolkit::Phase;
    // Scrolls and MovieClips are added in the reverse of their running order, so the log shows
    // that the phase decides and not the time of adding. The empty owner ties a ticker to no
    // object, and it runs until removed.
    toolkit.AddTicker(Phase::Scrolls, {}, [&](float) { log += "s"; });
    toolkit.AddTicker(Phase::MovieClips, {}, [&](float) { log += "m"; });
    // A child tweening while its parent is disposed from an earlier phase of the same update.
    const auto tween = toolkit.AddTicker(Phase::Tweens, child->Weak(), [&, child](float dt) {
        log += "w";
        child->SetX(child->x() + dt);
    });
    toolkit.AddTicker(Phase::Timers, {}, [&](float) {
        log += "t";
        // The clock has already moved on when the Timers phase runs. It reads about 0.01 in the
        // first update and 0.02 in the second, so the parent goes in the second, just before
        // Tweens.
        if (toolkit.Time() > 0.015) {
            parent->Dispose();
        }
    });
    toolkit.AddTicker(Phase::Transitions, {}, [&](float) { log += "r"; });
    toolkit.Update(0.01f);
    EXPECT_EQ(log, "twrms");
    log.clear();
    toolkit.Update(0.01f);
    EXPECT_EQ(log, "trms") << "the disposed child's ticker is dropped before it runs";
    EXPECT_FALSE(toolkit.HasTicker(tween));
    // Five were added and one was dropped.
    EXPECT_EQ(toolkit.TickerCount(), 4u);
    // The clock adds float steps in double. The expected value widens 0.01f the same way, because
    // 0.01f is not exactly 0.01 and a sum of double literals would differ.
    EXPECT_DOUBLE_EQ(toolkit.Time(), static_cast<double>(0.01f) + 0.01f);
    EXPECT_EQ(toolkit.AddTicker(Phase::Tweens, childRef, [](float) {}), 0u)
        << "a disposed owner gets no ticker";
}

// Within a phase tickers run in the order added, whatever was added to other phases between;
// a tick may add to its own phase (first run next update) and remove a ticker still to come.
TEST(ObjectModelTest, TickersOfAPhaseRunInTheOrderAddedAndChangesTakeEffectInTurn) {
    Toolkit toolkit;
    using Phase = Toolkit::Phase;
    std::string log;
    // Declared ahead of the first ticker, whose callback captures it by reference. The real token
    // is stored further down, before any update runs.
    Toolkit::TickerToken later = 0;
    bool added = false;
    toolkit.AddTicker(Phase::Timers, {}, [&](float) {
        log += "a";
        // Limits the change to the first update. Otherwise each update would add one more n, and
        // the second RemoveTicker would return false.
        if (!added) {
            added = true;
            toolkit.AddTicker(Phase::Timers, {}, [&](float) { log += "n"; });
            EXPECT_TRUE(toolkit.RemoveTicker(later));
        }
    });
    toolkit.AddTicker(Phase::Scrolls, {}, [&](float) { log += "b"; });
    toolkit.AddTicker(Phase::Timers, {}, [&](float) { log += "c"; });
    later = toolkit.AddTicker(Phase::MovieClips, {}, [&](float) { log += "x"; });
    toolkit.AddTicker(Phase::Tweens, {}, [&](float) { log += "d"; });
    toolkit.Update(0.01f);
    EXPECT_EQ(log, "acdb");
    log.clear();
    toolkit.Update(0.01f);
    // The new ticker joined the Timers phase after c, so it runs third, still ahead of the Tweens
    // ticker d.
    EXPECT_EQ(log, "acndb");
    EXPECT_FALSE(toolkit.HasTicker(later));
    EXPECT_FALSE(toolkit.RemoveTicker(later));
    // Five added at the start, less x, plus n.
    EXPECT_EQ(toolkit.TickerCount(), 5u);
}

TEST(ObjectModelTest, SizeRelationsKeepTheDifferenceToTheirTarget) {
    Toolkit toolkit;
    Root& root = toolkit.GetRoot();
    root.SetActualSize(800, 1400);
    Component* view = root.AddChild(Named("view", 700, 1300));
    Object* both = view->AddChild(Named<Object>("both", 600, 1000));
    Object* wide = view->AddChild(Named<Object>("wide", 650, 50));
    Object* high = view->AddChild(Named<Object>("high", 20, 1200));
    // A relation applies the target's change in size, so the difference at this moment is what is
    // kept: view stays 100 narrower and 100 shorter than the root.
    view->AddRelation(&root, RelationType::Size);
    both->AddRelation(view, RelationType::Size);
    wide->AddRelation(view, RelationType::Width);
    high->AddRelation(view, RelationType::Height);

    // Both sides grow by 100. The root passes this to view, and view passes its own change on to
    // its three children, each along the axes its relation names.
    root.SetActualSize(900, 1500);
    EXPECT_FLOAT_EQ(view->width(), 800);
    EXPECT_FLOAT_EQ(view->height(), 1400);
    EXPECT_FLOAT_EQ(both->width(), 700);
    EXPECT_FLOAT_EQ(both->height(), 1100);
    EXPECT_FLOAT_EQ(wide->width(), 750);
    EXPECT_FLOAT_EQ(wide->height(), 50);
    EXPECT_FLOAT_EQ(high->width(), 20);
    EXPECT_FLOAT_EQ(high->height(), 1300);

    // Disposed while view still has it as a follower, so the next resize has to pass over it.
    both->Dispose();
    root.SetActualSize(100, 100);
    EXPECT_FLOAT_EQ(view->width(), 0) << "never below zero";
}

TEST(ObjectModelTest, CenterTruncatesAndFullScreenTakesTheRootSize) {
    Toolkit toolkit;
    toolkit.GetRoot().SetActualSize(828, 1470);
    auto loose = Named<Object>("loose", 101, 51);
    // With no parent the object centres within the root. On y, (1470 - 51) / 2 = 709.5 gives 709.
    loose->Center();
    EXPECT_FLOAT_EQ(loose->x(), 363) << "(828 - 101) / 2 = 363.5";
    EXPECT_FLOAT_EQ(loose->y(), 709);
    Component* panel = toolkit.GetRoot().AddChild(Named("panel", 300, 200));
    Object* inside = panel->AddChild(Named<Object>("in", 301, 10));
    // With a parent, the parent's size counts: (300 - 301) / 2 = -0.5 across, where rounding down
    // would give -1, and (200 - 10) / 2 = 95 down.
    inside->Center();
    EXPECT_FLOAT_EQ(inside->x(), 0) << "trunc(-0.5) is 0";
    EXPECT_FLOAT_EQ(inside->y(), 95);
    panel->MakeFullScreen();
    EXPECT_FLOAT_EQ(panel->width(), 828);
    EXPECT_FLOAT_EQ(panel->height(), 1470);
}

TEST(ObjectModelTest, PointsMapThroughPivotScaleAndNesting) {
    Toolkit toolkit;
    Component* outer = toolkit.GetRoot().AddChild(Named("outer", 200, 100));
    outer->SetXY(100, 50);
    outer->SetScale(2, 2);  // about its top-left corner
    Object* inner = outer->AddChild(Named<Object>("inner", 40, 20));
    inner->SetXY(10, 10);
    inner->SetPivot(0.5f, 0.5f);
    inner->SetScale(0.5f, 0.5f);  // about its centre: covers 20..40 x 15..25 in outer

    // The scale keeps the centre (20, 10) in place, so the corner moves half of that inwards: 10 +
    // 20 - 10 = 20 and 10 + 10 - 5 = 15 in outer.
    const Vec2 topLeft = inner->LocalToRoot({0, 0});
    EXPECT_FLOAT_EQ(topLeft.x, 100 + 2 * 20);
    EXPECT_FLOAT_EQ(topLeft.y, 50 + 2 * 15);
    // The way back undoes outer first, (150 - 100) / 2 = 25 and (90 - 50) / 2 = 20, then inner:
    // (25 - 20) / 0.5 = 10 and (20 - 15) / 0.5 = 10.
    const Vec2 back = inner->RootToLocal({150, 90});  // (25, 20) in outer
    EXPECT_FLOAT_EQ(back.x, 10);
    EXPECT_FLOAT_EQ(back.y, 10);

    // The third argument makes the pivot the anchor. Local (20, 10) is the pivot point, which
    // scaling does not move, so it lands on inner's position (10, 10).
    inner->SetPivot(0.5f, 0.5f, true);  // the position is now where the centre sits
    const Vec2 centre = inner->LocalToRoot({20, 10});
    EXPECT_FLOAT_EQ(centre.x, 100 + 2 * 10);
    EXPECT_FLOAT_EQ(centre.y, 50 + 2 * 10);
}

// A page source whose index a test sets directly. It sends no notice of a change, so the gear has
// to read the index whenever visibility is asked for.
class Pages : public PageSource {
public:
    int selectedIndex() const override { return page; }
    int page = 0;
};

TEST(ObjectModelTest, VisibilityFollowsAncestorsGroupsAndDisplayGears) {
    Toolkit toolkit;
    Component* view = toolkit.GetRoot().AddChild(Named("view"));
    Group* group = view->AddChild(Named<Group>("n6"));
    Object* member = view->AddChild(Named<Object>("member"));
    member->SetGroup(group);
    Pages state;
    Object* geared = view->AddChild(Named<Object>("geared"));
    // The gear keeps the address of state, and the object shows on pages 0 and 2 only.
    geared->SetDisplay({&state, {0, 2}});

    EXPECT_TRUE(member->EffectiveVisible());
    group->SetVisible(false);
    EXPECT_FALSE(member->EffectiveVisible());
    EXPECT_TRUE(member->visible()) << "its own flag is untouched";
    // The group is still hidden at this point, so member can reappear only because its link to the
    // group is gone.
    group->Dispose();
    EXPECT_TRUE(member->EffectiveVisible()) << "a disposed group hides nothing";

    for (int page : {0, 1, 2, 3}) {
        state.page = page;
        EXPECT_EQ(geared->EffectiveVisible(), page == 0 || page == 2) << "page " << page;
    }
    // Puts the gear back on a page that shows the object, leaving the hidden parent as the sole
    // reason for the next result.
    state.page = 0;
    view->SetVisible(false);
    EXPECT_FALSE(geared->EffectiveVisible());

    // Graying passes down like visibility: it is worked out from the ancestors on request and is
    // not written into the child.
    view->SetGrayed(true);
    EXPECT_TRUE(geared->EffectiveGrayed());
    EXPECT_FALSE(geared->grayed());
}

}  // namespace
