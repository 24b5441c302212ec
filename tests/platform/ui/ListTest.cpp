// Lists and scroll panes: rows made, reused and rendered, layouts, selection by tap, virtual and
// looping lists, animated scrolls, and rows outside the view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/List.h"
#include "platform/ui/Packages.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/Toolkit.h"

using namespace platform::ui;

namespace {

// Many expected numbers below are worked out from these two sizes, such as 45 (40 plus a line gap
// of 5) and 107 (100 plus a column gap of 7), so a change here means working them out again.
constexpr float kRowW = 100;
constexpr float kRowH = 40;

// A toolkit with one list in its root whose rows are 100 x 40 components, each with a "title"
// child; it counts the rows made and records the renderer's calls.
class ListFixture : public ::testing::Test {
protected:
    // The root owns the list and the fixture keeps a plain pointer to it. No size is set here, so
    // tests that depend on a view height set one themselves.
    ListFixture() {
        list = toolkit.GetRoot().AddChild(std::make_unique<List>());
        list->SetDefaultItem("ui://test/row");
        list->SetRowFactory([this](const std::string& url) -> std::unique_ptr<Object> {
            EXPECT_EQ(url, "ui://test/row");
            ++made;
            auto row = std::make_unique<Component>();
            row->SetSize(kRowW, kRowH);
            // The title covers the top left 50 x 20 of a 100 x 40 row. The rest of the row stays
            // blank, which lets the tap tests hit the row without hitting its title.
            auto title = std::make_unique<Object>();
            title->SetName("title");
            title->SetSize(50, 20);
            row->AddChild(std::move(title));
            return row;
        });
        // The index is stored on the row as well as in the log, so a test can check both the order
        // of the calls and which row each index went to.
        list->itemRenderer = [this](int index, Object* row) {
            rendered.push_back(index);
            row->SetData(index);
        };
    }

    // A copy of the child pointers in child order, so a test can compare the rows of one step with
    // those of a later one. In a virtual list a place in this order is not an item index.
    std::vector<Object*> Rows() const {
        std::vector<Object*> rows;
        for (int i = 0; i < list->numChildren(); ++i) {
            rows.push_back(list->GetChildAt(i));
        }
        return rows;
    }

    // Children of the list that overlap its view.
    int RowsInView() const {
        int count = 0;
        for (Object* row : Rows()) {
            // Row positions are relative to the view, since rows move with the scroll. Both
            // comparisons are strict, so a row that just touches an edge is not counted: in a view
            // of 200, a 40-high row at y = 200 or y = -40 is out, and one at -39 is in.
            if (row->y() < list->height() && row->y() + row->height() > 0) {
                ++count;
            }
        }
        return count;
    }

    // A real tap through the stage, at a root point (the root is not scaled here).
    void TapAt(float x, float y) {
        // Down and up share one touch id and one point, so together they make a single tap with no
        // movement in between.
        toolkit.GetStage().TouchDown(1, x, y);
        toolkit.GetStage().TouchUp(1, x, y);
    }

    Toolkit toolkit;
    List* list = nullptr;
    int made = 0;
    std::vector<int> rendered;
};

// Upto(3) is {0, 1, 2} and Upto(0) is empty, which is what the log of rendered indices must equal
// after a full render.
std::vector<int> Upto(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) {
        v.push_back(i);
    }
    return v;
}

TEST_F(ListFixture, NumItemsRendersEveryRowInOrderBeforeReturningAndReusesRows) {
    // Each step: the new count; rows kept from the step before stay the same objects in order,
    // rows given back are the ones taken again, and no more rows are made than ever shown.
    const struct {
        int count;
        // The running maximum of the counts. Shrinking from 5 to 2 or from 4 to 0 gives rows back,
        // so growing to 4 makes none and going from 0 to 6 makes just the sixth.
        int madeSoFar;
    } steps[] = {{3, 3}, {5, 5}, {2, 5}, {4, 5}, {0, 5}, {6, 6}};
    std::vector<Object*> before;
    std::set<Object*> everMade;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.count);
        // Cleared first, so that the comparison after SetNumItems sees this step's calls alone.
        // Rows kept from the step before are rendered again too: going from 3 to 5 must log 0 to
        // 4, not just 3 and 4.
        rendered.clear();
        list->SetNumItems(step.count);
        EXPECT_EQ(rendered, Upto(step.count));
        ASSERT_EQ(list->numItems(), step.count);
        const std::vector<Object*> now = Rows();
        // Compares the rows both steps have. Going from 5 to 2 checks rows 0 and 1; after the step
        // with no rows there is nothing to compare.
        for (std::size_t i = 0; i < std::min(before.size(), now.size()); ++i) {
            EXPECT_EQ(now[i], before[i]) << "row " << i << " kept in place";
        }
        for (int i = 0; i < step.count; ++i) {
            EXPECT_EQ(std::any_cast<int>(now[i]->data()), i);
        }
        EXPECT_EQ(made, step.madeSoFar);
        everMade.insert(now.begin(), now.end());
        before = now;
    }
    // A set of addresses over all the steps: it holds 6 because the largest count is 6 and the
    // same objects keep coming back.
    EXPECT_EQ(everMade.size(), 6u) << "rows given back come out of the pool again";
}

TEST_F(ListFixture, LayoutsPlaceRowsWithTheirGapsAndResizeToFitSizesTheList) {
    const struct {
        ListLayout layout;
        int perLine;
        // With two to a line, the third row starts a new line: FlowHorizontal puts it below at (0,
        // 40 + 5) and FlowVertical beside at (100 + 7, 0).
        std::vector<platform::engine::Vec2> at;
        float fitW;  // after ResizeToFit(2); 0 = width unchanged
        float fitH;
    } cases[] = {
        {ListLayout::Column, 0, {{0, 0}, {0, 45}, {0, 90}}, 0, 85},
        {ListLayout::Row, 0, {{0, 0}, {107, 0}, {214, 0}}, 207, 0},
        {ListLayout::FlowHorizontal, 2, {{0, 0}, {107, 0}, {0, 45}}, 0, 40},
        {ListLayout::FlowVertical, 2, {{0, 0}, {0, 45}, {107, 0}}, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        // One list serves all the cases, and ResizeToFit at the end of a case changes its size.
        // Setting 1000 x 1000 again gives each layout the same room and makes an unchanged side
        // easy to tell.
        list->SetSize(1000, 1000);
        list->SetLineGap(5);
        list->SetColumnGap(7);
        list->SetColumnCount(c.perLine);
        list->SetLineCount(c.perLine);
        list->SetLayout(c.layout);
        list->SetNumItems(3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(list->GetChildAt(i)->x(), c.at[i].x) << i;
            EXPECT_FLOAT_EQ(list->GetChildAt(i)->y(), c.at[i].y) << i;
        }
        // Fits the first two of the three rows: a column is 40 + 5 + 40 = 85 high and a row 100 +
        // 7 + 100 = 207 wide. In the flow layouts two rows fill one line, so that line's own 40 or
        // 100 is the result, with no gap added.
        list->ResizeToFit(2);
        EXPECT_FLOAT_EQ(list->width(), c.fitW != 0 ? c.fitW : 1000);
        EXPECT_FLOAT_EQ(list->height(), c.fitH != 0 ? c.fitH : 1000);
    }
}

TEST_F(ListFixture, ATapInsideARowSelectsAsTheModeSaysAndFiresOnClickItemWithTheRow) {
    const struct {
        ListSelectionMode mode;
        std::vector<int> taps;
        // In the order of choosing, not sorted: taps on 2 then 1 give {2, 1}. In Multiple mode a
        // second tap takes a row out again, so 0, 2, 0 leaves {2}.
        std::vector<int> selection;
        // The row chosen last among those still selected, or -1 when there is none: the selection
        // {2, 1} gives 1.
        int selectedIndex;
    } cases[] = {
        {ListSelectionMode::Single, {1, 2}, {2}, 2},
        {ListSelectionMode::Multiple, {0, 2, 0}, {2}, 2},
        {ListSelectionMode::Multiple, {2, 1}, {2, 1}, 1},
        {ListSelectionMode::None, {1}, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The list carries its mode and selection over from the case before, so both are set anew
        // ahead of the taps.
        list->SetSelectionMode(c.mode);
        list->ClearSelection();
        list->SetNumItems(3);
        std::vector<Object*> clicked;
        std::vector<int> selectedSeen;
        // Set replaces the handler of the case before, so a tap is recorded once and goes into
        // this case's vectors.
        list->onClickItem.Set([&](EventContext& context) {
            EXPECT_EQ(context.sender, list);
            // The event data must hold exactly an Object*. std::any_cast throws for another type,
            // even for a pointer to a derived class such as Component*.
            clicked.push_back(std::any_cast<Object*>(context.data));
            selectedSeen.push_back(list->selectedIndex());
        });
        // Tap 2 lands at (25, 40 * 2 + 10) = (25, 90), inside the title of row 2, which spans x 0
        // to 50 and y 80 to 100.
        for (int tap : c.taps) {
            // On the row's title: the stage bubbles the tap from it to the list.
            TapAt(25, kRowH * static_cast<float>(tap) + 10);
        }
        ASSERT_EQ(clicked.size(), c.taps.size());
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            EXPECT_EQ(clicked[i], list->GetChildAt(c.taps[i]));
        }
        EXPECT_EQ(list->GetSelection(), c.selection);
        EXPECT_EQ(list->selectedIndex(), c.selectedIndex);
        // The index was read inside the handler, so this shows that the selection changes before
        // onClickItem fires.
        EXPECT_EQ(selectedSeen.back(), c.selectedIndex) << "handlers read the new selection";
    }
}

TEST_F(ListFixture, ATapOnTheListItselfSelectsTheRowUnderItIfAny) {
    // A blank part of a row (outside its title) is still that row; below the rows the list
    // itself is hit and nothing is selected. The list sits at (10, 300) in the root, 200 high,
    // with three rows of 40; handlers the code sets on the list's own onClick change nothing.
    const struct {
        // Take (10, 300) away for the point in the list. (15, 350) is (5, 50), in row 1's title;
        // (80, 365) is (70, 65), in row 1 but right of its title; (15, 421) is (5, 121), one unit
        // below the last row; (5, 350) lies 5 left of the list.
        platform::engine::Vec2 root;
        int selected;
        const char* hit;
    } cases[] = {{{15, 350}, 1, "title"},
                 {{109, 300}, 0, "row"},
                 {{80, 365}, 1, "row"},
                 {{15, 421}, -1, "list"},
                 {{5, 350}, -1, ""}};
    list->SetXY(10, 300);
    list->SetSize(kRowW, 200);
    list->SetNumItems(3);
    list->onClick.Set([] {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root.y);
        list->ClearSelection();
        int clicks = 0;
        list->onClickItem.Set([&] { ++clicks; });
        const Object* hit = toolkit.GetStage().HitTest(c.root);
        // The null check comes first because the later tests read through the pointer. A title's
        // parent is its row and not the list, so a title falls through to its name.
        EXPECT_EQ(hit == nullptr          ? ""
                  : hit == list           ? "list"
                  : hit->parent() == list ? "row"
                                          : hit->name(),
                  std::string(c.hit));
        TapAt(c.root.x, c.root.y);
        // Exactly one click for a row, whether its title or its blank part was hit: a tap that
        // bubbles from title to row to list must not count twice.
        EXPECT_EQ(clicks, c.selected >= 0 ? 1 : 0);
        EXPECT_EQ(list->selectedIndex(), c.selected);
    }
}

TEST_F(ListFixture, AVirtualListWithRowsOfDifferentHeightsReachesTheBottomWithFewRows) {
    list->SetSize(kRowW, 200);
    list->SetVirtual();
    list->itemRenderer = [this](int index, Object* row) {
        rendered.push_back(index);
        // Heights repeat as 40, 90, 140, so the place of a row depends on the real heights of
        // those before it and cannot be had from index times a fixed height.
        row->SetHeight(kRowH + static_cast<float>(index % 3) * 50);
    };
    list->SetNumItems(60);
    ScrollPane& pane = *list->scrollPane();
    // The list may hold one child more than those in view. With 60 items, this bound shows that
    // rows are made for the view and not for the items.
    EXPECT_LE(list->numChildren(), RowsInView() + 1);
    EXPECT_FLOAT_EQ(list->GetChildAt(1)->y(), kRowH) << "row 0 measured before row 1 is placed";

    pane.ScrollBottom();
    EXPECT_TRUE(pane.IsBottomMost()) << pane.posY() << " of " << pane.contentHeight();
    EXPECT_FALSE(pane.IsTopMost());
    EXPECT_LE(list->numChildren(), RowsInView() + 1);
    // The log covers both the first fill and the jump to the end, so a jump that rendered its way
    // through all 60 items would fail here.
    EXPECT_LT(rendered.size(), 30u) << "rows out of view are never rendered";
    const int last = list->ItemIndexToChildIndex(59);
    // -1 would mean that item 59 has no row, and it must not reach GetChildAt.
    ASSERT_GE(last, 0);
    Object* lastRow = list->GetChildAt(last);
    // 59 % 3 is 2, so the last row is 40 + 2 * 50 = 140 high and must span 60 to 200 in the view.
    // The check on its end allows half a unit.
    EXPECT_FLOAT_EQ(lastRow->height(), kRowH + 100);
    EXPECT_NEAR(lastRow->y() + lastRow->height(), 200, 0.5)
        << "the last row ends at the view's end";
    EXPECT_EQ(list->ChildIndexToItemIndex(last), 59);
}

TEST_F(ListFixture, ScrollToViewBringsAVirtualRowIntoTheViewWhole) {
    list->SetSize(kRowW, 200);
    list->SetVirtual();
    list->SetNumItems(100);
    // The view of 200 starts at the top and holds rows 0 to 4, so item 30 has no child yet and
    // maps to -1.
    EXPECT_EQ(list->ItemIndexToChildIndex(30), -1);
    list->ScrollToView(30);
    const int child = list->ItemIndexToChildIndex(30);
    ASSERT_GE(child, 0);
    Object* row = list->GetChildAt(child);
    EXPECT_GE(row->y(), 0);
    EXPECT_LE(row->y() + row->height(), 200);
    // Item 2 now lies above the view, so its top edge is brought to the view's: 2 * 40 = 80.
    list->ScrollToView(2);
    EXPECT_FLOAT_EQ(list->scrollPane()->posY(), 2 * kRowH);
}

TEST_F(ListFixture, ALoopListScrolledForEverStaysInItsContentAndKeepsTheViewFilled) {
    list->SetSize(kRowW, 100);
    list->SetVirtualAndLoop();
    list->SetNumItems(10);
    ScrollPane& pane = *list->scrollPane();
    const float copy = 10 * kRowH;
    // The content is the ten rows three times over, 3 * 400 = 1200, and the position is kept in
    // the middle copy, from 400 up to but not including 800. That leaves a whole copy on either
    // side of it.
    EXPECT_FLOAT_EQ(pane.contentHeight(), 3 * copy);
    for (int step = 0; step < 10000; ++step) {
        // A step from 795 would give 800, the end of the middle copy, and must read back as 400.
        // Both copies show the same rows, so the view looks unbroken.
        pane.SetPosY(pane.posY() + 5);
        ASSERT_GE(pane.posY(), copy) << step;
        ASSERT_LT(pane.posY(), 2 * copy) << step;
        // A lap of 400 takes 80 steps. 97 shares no factor with 80, so the 104 samples fall on
        // every one of the 80 offsets in a lap rather than on the same few.
        if (step % 97 == 0) {
            // The row at the top covers the view's first unit and names an item of the list.
            bool covered = false;
            for (int i = 0; i < list->numChildren(); ++i) {
                Object* row = list->GetChildAt(i);
                covered = covered || (row->y() <= 0 && row->y() + row->height() > 0);
                EXPECT_GE(list->ChildIndexToItemIndex(i), 0);
                EXPECT_LT(list->ChildIndexToItemIndex(i), 10);
            }
            ASSERT_TRUE(covered) << step;
            // A view of 100 over rows of 40 touches at most 4 of them, for instance 5 + 40 + 40 +
            // 15, so 5 allows one spare.
            ASSERT_LE(list->numChildren(), 5);
        }
    }
    // 50 000 units on: 125 copies of 400, the list shows item 0 at the top again.
    EXPECT_FLOAT_EQ(std::fmod(pane.posY(), copy), 0);
}

TEST_F(ListFixture, AnAnimatedScrollEasesOverItsTimeAndANewTargetStartsWhereItIs) {
    list->SetSize(kRowW, 100);
    list->EnableScroll();
    list->SetNumItems(25);  // 1000 units of rows
    ScrollPane& pane = *list->scrollPane();
    int scrolls = 0;
    pane.onScroll.Add([&] { ++scrolls; });

    pane.SetPosY(300, true);
    EXPECT_FLOAT_EQ(pane.posY(), 0) << "nothing moves before the toolkit updates";
    toolkit.Update(0.15f);
    // Quad-out at half the time: 1 - 0.5^2 = 0.75 of the way.
    EXPECT_NEAR(pane.posY(), 225, 0.01);
    EXPECT_NEAR(list->GetChildAt(0)->y(), -225, 0.01) << "rows move with the position";
    // The new scroll starts from the 225 reached so far, not from the old target of 300. After
    // half its time a quarter of the way is left: 225 * 0.25 = 56.25.
    pane.SetPosY(0, true);
    toolkit.Update(0.15f);
    EXPECT_NEAR(pane.posY(), 225 * 0.25, 0.01);
    toolkit.Update(0.15f);
    EXPECT_FLOAT_EQ(pane.posY(), 0);
    EXPECT_FALSE(pane.IsAnimating());
    EXPECT_TRUE(pane.IsTopMost());
    // One event for each of the three updates that moved the pane. Setting a target with animation
    // fires none by itself.
    EXPECT_EQ(scrolls, 3);
    toolkit.Update(0.15f);
    EXPECT_EQ(scrolls, 3) << "a finished scroll fires nothing more";

    pane.ScrollBottom(true);
    // Longer than the whole scroll, so the position must stop on its target, 1000 - 100 = 900, and
    // not run past it.
    toolkit.Update(1.0f);
    EXPECT_FLOAT_EQ(pane.posY(), 900);
    EXPECT_TRUE(pane.IsBottomMost());
}

TEST_F(ListFixture, AScrollPaneOfAPlainComponentMovesItsChildrenAndClampsToItsContent) {
    auto* box = toolkit.GetRoot().AddChild(std::make_unique<Component>());
    box->SetSize(50, 50);
    box->SetOverflow(Overflow::Scroll);
    // The pane is built on the component it scrolls and then handed to it. The component owns the
    // pane, and the returned pointer is for use here.
    ScrollPane* pane = box->SetScrollPane(std::make_unique<ScrollPane>(*box));
    Object* child = box->AddChild(std::make_unique<Object>());
    child->SetXY(10, 20);
    pane->SetContentSize(50, 120);
    // Past the end on purpose: the furthest position is 120 - 50 = 70, which puts the child at 20
    // - 70 = -50. Scrolling back to 0 must restore its own 20.
    pane->SetPosY(500);
    EXPECT_FLOAT_EQ(pane->posY(), 70);
    EXPECT_FLOAT_EQ(child->y(), -50);
    pane->SetPosY(-3);
    EXPECT_FLOAT_EQ(pane->posY(), 0);
    EXPECT_FLOAT_EQ(child->y(), 20);
}

TEST_F(ListFixture, ScrollToViewMovesTheLeastThatShowsANestedChildAndCanAnimate) {
    // A 100-high pane over a 1000-high box; the target sits 400 down inside the box.
    auto* pane = toolkit.GetRoot().AddChild(std::make_unique<Component>());
    pane->SetSize(100, 100);
    pane->SetOverflow(Overflow::Scroll);
    ScrollPane* scroll = pane->SetScrollPane(std::make_unique<ScrollPane>(*pane));
    scroll->SetContentSize(100, 1000);
    auto* box = pane->AddChild(std::make_unique<Component>());
    box->SetSize(100, 1000);
    Object* target = box->AddChild(std::make_unique<Object>());
    target->SetXY(0, 400);
    target->SetSize(50, 60);
    Object* outside = toolkit.GetRoot().AddChild(std::make_unique<Object>());

    struct Case {
        float from;
        float to;
        const char* why;
    };
    // The target spans 400 to 460. From 0 its end decides: 460 - 100 = 360. From 700 its top
    // decides: 400. From 380 the view covers 380 to 480 and already holds all of it.
    const Case cases[] = {
        {0, 360, "below the view: its bottom edge comes to the view's"},
        {700, 400, "above the view: its top edge comes to the view's"},
        {380, 380, "already whole in view: nothing moves"},
    };
    for (const Case& c : cases) {
        scroll->SetPosY(c.from);
        scroll->ScrollToView(*target);
        EXPECT_FLOAT_EQ(scroll->posY(), c.to) << c.why;
        // The box is the pane's direct child, so it is the box that moves. The target keeps its
        // place of 400 inside the box.
        EXPECT_FLOAT_EQ(box->y(), -c.to) << c.why;
    }

    scroll->SetPosY(0);
    scroll->ScrollToView(*target, true);
    EXPECT_FLOAT_EQ(scroll->posY(), 0) << "an animated scroll moves with the toolkit's time";
    toolkit.Update(ScrollPane::kScrollDuration);
    EXPECT_FLOAT_EQ(scroll->posY(), 360);
    scroll->ScrollToView(*outside);
    EXPECT_FLOAT_EQ(scroll->posY(), 360) << "an object outside the pane is ignored";
}

TEST_F(ListFixture, ARowScrolledOutOfTheViewIsNotHit) {
    list->SetSize(kRowW, 100);
    list->EnableScroll();
    list->SetNumItems(5);
    // Five rows make 200 against a view of 100, so 40 is within the range of 0 to 100 and is not
    // clamped.
    list->scrollPane()->SetPosY(kRowH);
    // Row 0 now lies at -40..0, above the view; row 3 at 80..120 crosses its end.
    Object* above = list->GetChildAt(0);
    // By its own bounds the row does contain the point, so the miss that follows must come from
    // the list's view and not from the row.
    EXPECT_TRUE(above->ContainsLocal(above->RootToLocal({5, -20})));
    EXPECT_FALSE(list->ChildrenHitAt({5, -20}));
    EXPECT_TRUE(list->ChildrenHitAt({5, 90}));
    // Row 3 reaches down to 120, but the view ends at 100, so its lower half takes no hits.
    EXPECT_FALSE(list->ChildrenHitAt({5, 110}));
}

TEST_F(ListFixture, ARendererDisposingItsRowTouchesNoFreedMemory) {
    // Plain and virtual lists both: the renderer drops item 1's row (and reads nothing after).
    for (bool virtualList : {false, true}) {
        SCOPED_TRACE(virtualList);
        // The list of the fixture, or of the pass before, goes away, and the pointer is set to a
        // new list before anything else uses it.
        list->Dispose();
        toolkit.Update(0);
        list = toolkit.GetRoot().AddChild(std::make_unique<List>());
        list->SetSize(kRowW, 200);
        list->SetRowFactory([](const std::string&) {
            auto row = std::make_unique<Component>();
            row->SetSize(kRowW, kRowH);
            return row;
        });
        if (virtualList) {
            list->SetVirtual();
        }
        std::vector<int> seen;
        list->itemRenderer = [&](int index, Object* row) {
            seen.push_back(index);
            if (index == 1) {
                // The row goes away while SetNumItems is still walking the items. The walk must
                // carry on to item 2, which the full log 0, 1, 2 shows, with two children left.
                row->Dispose();
            }
        };
        list->SetNumItems(3);
        EXPECT_EQ(seen, Upto(3));
        EXPECT_EQ(list->numChildren(), 2);
        if (virtualList) {
            EXPECT_EQ(list->ItemIndexToChildIndex(1), -1);
        }
        toolkit.Update(0.1f);
        seen.clear();
        // The new renderer disposes nothing, so the second SetNumItems has to fill the gap at item
        // 1 and end with three children.
        list->itemRenderer = [&](int index, Object*) { seen.push_back(index); };
        list->SetNumItems(3);
        EXPECT_EQ(list->numChildren(), 3) << "a new row stands in for the disposed one";
    }
}

// The scroll key of a description: the axes a pane moves along, and for a list without a layout
// the way its rows run. Six 100 x 40 rows in a 150 x 100 list; each case scrolls as far as it
// can both ways.
TEST(ScrollDirectionTest, TheDescriptionSaysWhichWayAPaneScrollsAndHowAListsRowsRun) {
    const struct {
        const char* keys;
        ListLayout layout;
        ScrollDirection direction;
        // Content less view on each axis. A column gives 6 * 40 - 100 = 140 and a row 600 - 150 =
        // 450. Two lines give three columns, 300 - 150 = 150, and two columns give 200 - 150 = 50
        // and 120 - 100 = 20. A column that scrolls sideways is 100 wide in 150, so it cannot
        // move.
        float maxX, maxY;
    } cases[] = {
        {"", ListLayout::Column, ScrollDirection::Vertical, 0, 140},
        {R"(, "scroll": "horizontal")", ListLayout::Row, ScrollDirection::Horizontal, 450, 0},
        {R"(, "layout": "row")", ListLayout::Row, ScrollDirection::Horizontal, 450, 0},
        {R"(, "layout": "flowVertical", "lineCount": 2)", ListLayout::FlowVertical,
         ScrollDirection::Horizontal, 150, 0},
        {R"(, "layout": "flowHorizontal", "columnCount": 2, "scroll": "both")",
         ListLayout::FlowHorizontal, ScrollDirection::Both, 50, 20},
        {R"(, "layout": "column", "scroll": "horizontal")", ListLayout::Column,
         ScrollDirection::Horizontal, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // A new toolkit for each case, so every case adds its own package under the name "s".
        Toolkit toolkit;
        // The keys of the case go inside the list's object, after its height, which is why each
        // non-empty entry begins with a comma. The closing text then ends the list, the children,
        // the box, the items and the package.
        const std::string description =
            std::string(R"({"schema": "ui-package/1", "name": "s", "items": [
              {"id": "Row", "type": "component", "width": 100, "height": 40},
              {"id": "Box", "type": "component", "width": 150, "height": 100, "overflow": "scroll",
               "scroll": "horizontal", "children": [{"name": "list", "type": "list",
               "defaultItem": "ui://s/Row", "overflow": "scroll", "width": 150, "height": 100)") +
            c.keys + "}]}]}";
        ASSERT_NE(toolkit.GetPackages().Add(description, "s", {}), nullptr)
            << toolkit.GetPackages().LastError();
        std::unique_ptr<Component> box = toolkit.GetPackages().CreateObject("s", "Box");
        ASSERT_NE(box, nullptr) << toolkit.GetPackages().LastError();
        EXPECT_EQ(box->scrollPane()->direction(), ScrollDirection::Horizontal)
            << "a component scrolls as its item says";
        auto* list = dynamic_cast<List*>(box->GetChild("list"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->layout(), c.layout);
        ScrollPane& pane = *list->scrollPane();
        EXPECT_EQ(pane.direction(), c.direction);
        list->SetNumItems(6);
        // Beyond every limit in the table, so the position read back is the furthest the pane can
        // go on each axis, and 0 on an axis it does not scroll.
        pane.SetPos(1000, 1000);
        EXPECT_FLOAT_EQ(pane.posX(), c.maxX);
        EXPECT_FLOAT_EQ(pane.posY(), c.maxY);
    }
    // Without the key a component scrolls down, and code may turn a list's pane either way.
    Toolkit toolkit;
    ASSERT_NE(toolkit.GetPackages().Add(R"({"schema": "ui-package/1", "name": "s", "items": [
        {"id": "Box", "type": "component", "width": 10, "height": 10, "overflow": "scroll"}]})",
                                        "s", {}),
              nullptr);
    EXPECT_EQ(toolkit.GetPackages().CreateObject("s", "Box")->scrollPane()->direction(),
              ScrollDirection::Vertical);
    List list;
    list.SetSize(100, 100);
    ScrollPane& pane = list.EnableScroll();
    pane.SetContentSize(300, 300);
    pane.SetPos(50, 60);
    list.SetLayout(ListLayout::Row);
    EXPECT_EQ(pane.direction(), ScrollDirection::Horizontal) << "the pane follows the layout";
    EXPECT_FLOAT_EQ(pane.posY(), 0) << "back to 0 across the axis it left";
    // From here on the direction is set by hand, so the change to Column below no longer turns the
    // pane as the change to Row did.
    list.SetScrollDirection(ScrollDirection::Both);
    list.SetLayout(ListLayout::Column);
    EXPECT_EQ(pane.direction(), ScrollDirection::Both) << "a direction set stays";
}

}  // namespace
