// Content scaling and touches: the screen maps onto the scaled root, the hit test picks what a
// finger lands on, and taps and drags follow the toolkit's rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/ContentScale.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Group.h"
#include "platform/ui/List.h"
#include "platform/ui/Toolkit.h"

using namespace platform::ui;
using platform::engine::Vec2;

namespace {

TEST(ContentScaleTest, TheRootFitsTheDesignIntoTheScreen) {
    struct Case {
        float screenW, screenH;
        float factor, rootW, rootH;
    };
    // The factor is the smaller of width / 828 and height / 1470, at most 10, and the root is the
    // screen divided by it. For 1536 x 2048 the ratios are 1.855 and 1.3932, so the factor is
    // 1.3932 and the root 1536 / 1.3932 = 1102.5 wide and 1470 high.
    const Case cases[] = {
        {1536, 2048, 1.39320f, 1102.5f, 1470}, {828, 1470, 1, 828, 1470},
        {1080, 2340, 1.30435f, 828, 1794.0f},  // a tall phone: the width decides
        {2000, 1470, 1, 2000, 1470},           // a wide screen: the height decides
        {100000, 100000, 10, 10000, 10000},    // at most 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + " x " + std::to_string(c.screenH));
        // A new toolkit per case starts without a design size, so Set has to follow it before the
        // screen size can give a factor.
        Toolkit toolkit;
        ContentScale::Set(828, 1470, ContentScale::MatchWidthOrHeight);
        toolkit.GetStage().SetScreenSize(c.screenW, c.screenH);
        EXPECT_NEAR(ContentScale::Factor(), c.factor, 1e-4f);
        EXPECT_NEAR(toolkit.GetRoot().GetActualWidth(), c.rootW, 0.05f);
        EXPECT_NEAR(toolkit.GetRoot().GetActualHeight(), c.rootH, 0.05f);
        // The root carries the factor as its scale, which is how root units become screen pixels.
        EXPECT_FLOAT_EQ(toolkit.GetRoot().scaleX(), ContentScale::Factor());
    }
}

TEST(ContentScaleTest, OneSizeChangePerChangeAndAScreenWithoutAreaKeepsTheFactor) {
    Toolkit toolkit;
    Stage& stage = toolkit.GetStage();
    int changes = 0;
    // Counts notices rather than sides, so a change of width and height together must add one.
    toolkit.GetRoot().onSizeChanged.Add([&] { ++changes; });
    stage.SetScreenSize(1536, 2048);
    EXPECT_EQ(changes, 0) << "no design size yet: the root keeps its default";
    EXPECT_FLOAT_EQ(toolkit.GetRoot().GetActualHeight(), Root::kDefaultHeight);

    // The screen size given earlier was remembered, so setting the design size is enough to lay
    // out the root.
    ContentScale::Set(828, 1470, ContentScale::MatchWidthOrHeight);
    EXPECT_EQ(changes, 1) << "both sides change at once: one notice";
    stage.SetScreenSize(1536, 2048);
    EXPECT_EQ(changes, 1) << "the same screen again is no change";
    const float factor = ContentScale::Factor();
    // With a side of 0 the smaller ratio would be 0 and the root size a division by zero, so the
    // factor and root size of the last usable screen must stay.
    for (Vec2 empty : {Vec2{0, 0}, Vec2{0, 2048}, Vec2{1536, 0}}) {
        stage.SetScreenSize(empty.x, empty.y);
        EXPECT_FLOAT_EQ(ContentScale::Factor(), factor);
        EXPECT_NEAR(toolkit.GetRoot().GetActualWidth(), 1102.48f, 0.05f);
    }
    EXPECT_EQ(changes, 1);
    // Back to the design size: the root shrinks from about 1102.5 to 828 wide, which is a real
    // change and gives the second notice.
    stage.SetScreenSize(828, 1470);
    EXPECT_EQ(changes, 2);
    EXPECT_FLOAT_EQ(ContentScale::Factor(), 1);
}

// A scene of windows on a root scaled by 2: screen pixels are twice the root units.
class TouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ContentScale::Set(828, 1470, ContentScale::MatchWidthOrHeight);
        m_Toolkit.GetStage().SetScreenSize(828 * 2, 1470 * 2);
        // A fatal failure in SetUp skips the test body, whose coordinates would mean nothing with
        // another factor.
        ASSERT_FLOAT_EQ(ContentScale::Factor(), 2);
    }

    template <class T = Component>
    T* Add(Component& parent, const char* name, float x, float y, float w, float h) {
        // The parent takes ownership; the raw pointer stays usable as long as the object remains
        // in the tree.
        auto o = std::make_unique<T>();
        o->SetName(name);
        o->SetXY(x, y);
        o->SetSize(w, h);
        T* raw = parent.AddChild(std::move(o));
        // Logs the name alone when the object itself was hit, and name<initiator when the tap
        // bubbled up to it. A tap on the background of ok in window gives "bg ok<bg window<bg ".
        raw->onClick.Add([this, raw](EventContext& c) {
            m_Log += raw->name() + (c.initiator == raw ? "" : "<" + c.initiator->name()) + " ";
        });
        return raw;
    }
    Component* Window(const char* name, int order) {
        // Covers the whole root but is not opaque, so by itself it is no target; touches land on
        // its children or fall through.
        Component* view = Add(Root(), name, 0, 0, 828, 1470);
        view->SetSortingOrder(order);
        return view;
    }
    // A button: an opaque component with a background image.
    Component* Button(Component& parent, const char* name, float x, float y) {
        // The background fills the button, so the hit test returns "bg" and the button hears the
        // tap by bubbling. This helper hides the toolkit's Button class inside the fixture, which
        // is why tests spell that class out in full.
        Component* button = Add(parent, name, x, y, 200, 80);
        button->SetOpaque(true);
        Add<Object>(*button, "bg", 0, 0, 200, 80);
        return button;
    }
    ::platform::ui::Root& Root() { return m_Toolkit.GetRoot(); }
    Stage& TheStage() { return m_Toolkit.GetStage(); }
    // In root units.
    void Down(float x, float y, int id = 1) { TheStage().TouchDown(id, x * 2, y * 2); }
    // Touches enter the stage in screen pixels, so root units are doubled to match the factor of
    // 2.
    void Move(float x, float y, int id = 1) { TheStage().TouchMove(id, x * 2, y * 2); }
    void Up(float x, float y, int id = 1) { TheStage().TouchUp(id, x * 2, y * 2); }
    void Tap(float x, float y) {
        Down(x, y);
        Up(x, y);
    }
    std::string Hit(float x, float y) {
        // Unlike the touch functions, HitTest takes root units, so nothing is doubled here.
        Object* hit = TheStage().HitTest({x, y});
        return hit != nullptr ? hit->name() : "(none)";
    }

    Toolkit m_Toolkit;
    std::string m_Log;
};

TEST_F(TouchTest, AModalMaskTakesTheTapMeantForTheButtonBelow) {
    Component* window = Window("window", 10);
    Button(*window, "ok", 100, 100);
    Tap(150, 120);
    EXPECT_EQ(m_Log, "bg ok<bg window<bg ") << "the image inside is hit; the tap bubbles up";

    m_Log.clear();
    Component* modal = Window("modal", 20);
    // A plain object that fills the modal. The tap bubbles from it to its parent and does not
    // cross over to the window, which is a sibling.
    Add<Object>(*modal, "mask", 0, 0, 828, 1470);
    Tap(150, 120);
    EXPECT_EQ(m_Log, "mask modal<mask ");
    EXPECT_EQ(Hit(150, 120), "mask");
}

TEST_F(TouchTest, TheHitTestOrder) {
    struct Case {
        const char* what;
        int firstOrder, secondOrder;
        const char* hit;
    };
    // The two buttons lie on the same spot, so the order alone decides. The second argument of
    // each window is its sorting order; "first" is always added before "second".
    const Case cases[] = {
        {"a higher sorting order wins though added first", 30, 10, "a"},
        {"among equal orders the later child wins", 10, 10, "b"},
        {"the later child with the higher order", 10, 30, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the buttons of the earlier cases would still lie on the same spot and could
        // be hit.
        Root().RemoveChildren();
        Button(*Window("first", c.firstOrder), "a", 100, 100);
        Button(*Window("second", c.secondOrder), "b", 100, 100);
        Object* hit = TheStage().HitTest({150, 120});
        ASSERT_NE(hit, nullptr);
        // The object hit is the background, whose name is the same in both buttons, so the parent
        // tells them apart.
        EXPECT_EQ(hit->parent()->name(), c.hit);
    }
}

TEST_F(TouchTest, WhatATouchPassesThroughAndWhatItLandsOn) {
    Component* window = Window("window", 10);
    Component* ok = Button(*window, "ok", 100, 100);
    Component* overlay = Window("overlay", 50);
    // Covers the button at (150, 120) but not the point (500, 900) used further down.
    Object* notice = Add<Object>(*overlay, "notice", 0, 0, 828, 400);
    EXPECT_EQ(Hit(150, 120), "notice");

    overlay->SetTouchable(false);
    EXPECT_EQ(Hit(150, 120), "bg") << "an untouchable overlay lets the touch through";
    overlay->SetTouchable(true);
    notice->SetVisible(false);
    EXPECT_EQ(Hit(150, 120), "bg") << "hidden objects are not hit";
    EXPECT_EQ(Hit(500, 900), "(none)") << "a component is no target itself unless opaque";
    window->SetOpaque(true);
    EXPECT_EQ(Hit(500, 900), "window");
    // Turned off again, or the checks below would find the window where they expect nothing.
    window->SetOpaque(false);

    Group* group = window->AddChild(std::make_unique<Group>());
    // The button stays a child of the window; the group is a sibling it is linked to, and the link
    // alone passes the hidden state on.
    ok->SetGroup(group);
    group->SetVisible(false);
    EXPECT_EQ(Hit(150, 120), "(none)") << "a hidden group hides its members from touches";
    group->SetVisible(true);

    ok->SetScale(0.5f, 0.5f);  // now covers 100..200 x 100..140
    EXPECT_EQ(Hit(190, 130), "bg");
    // Inside the button's unscaled 100..300 but outside the scaled 100..200, so the hit test must
    // take the scale into account.
    EXPECT_EQ(Hit(210, 130), "(none)");

    window->SetOverflow(Overflow::Hidden);
    // Still at half scale, the button now covers -50..50 x 100..140 in the window. The point x =
    // 10 lies in both the button and the window.
    ok->SetXY(-50, 100);  // sticks out to the left of its window
    EXPECT_EQ(Hit(10, 110), "bg");
    // The button moves along to 50..150 while the window starts at 100. At x = 90 the touch is on
    // the button but outside its clipping window; at x = 110 it is inside both.
    window->SetXY(100, 0);
    EXPECT_EQ(Hit(90, 110), "(none)") << "a clipping parent hides children outside it";
    EXPECT_EQ(Hit(110, 110), "bg");
}

TEST_F(TouchTest, ATapIsAReleaseOnTheSameObjectWithinTenUnits) {
    struct Case {
        const char* what;
        Vec2 down, via, up;
        bool tapped;
    };
    // 9 units are 18 screen pixels and still a tap, so the limit counts root units. "12 units and
    // back" fails although it ends where it began: once the limit is passed, the tap is lost. The
    // button ends at y = 180, so going from 175 to 183 is short enough but leaves it.
    const Case cases[] = {
        {"still", {110, 110}, {110, 110}, {110, 110}, true},
        {"9 units", {110, 110}, {119, 110}, {119, 110}, true},
        {"12 units", {110, 110}, {122, 110}, {122, 110}, false},
        {"12 units and back", {110, 110}, {122, 110}, {110, 110}, false},
        {"8 units but off the button", {110, 175}, {110, 183}, {110, 183}, false},
    };
    Button(*Window("window", 0), "ok", 100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Log.clear();
        Down(c.down.x, c.down.y);
        Move(c.via.x, c.via.y);
        // Each case ends its touch, so the next one starts with no finger down.
        Up(c.up.x, c.up.y);
        EXPECT_EQ(m_Log.find("ok<bg") != std::string::npos, c.tapped) << m_Log;
    }
}

TEST_F(TouchTest, AButtonAnswersATapFromTheStageBeforeItsHandlers) {
    using ToolkitButton = ::platform::ui::Button;
    Component* window = Window("window", 10);
    // Two pages, cards at 0 and decks at 1; the tab button below is tied to page 1.
    Controller* tabs = window->AddController(
        std::make_unique<Controller>("tab", std::vector<std::string>{"cards", "decks"}));
    auto* check = Add<ToolkitButton>(*window, "check", 100, 100, 200, 80);
    check->SetMode(ButtonMode::Check);
    auto* tab = Add<ToolkitButton>(*window, "tab", 100, 300, 200, 80);
    tab->SetMode(ButtonMode::Radio);
    tab->SetRelatedController(tabs, 1);
    std::vector<bool> seen;
    // Records the selection as the handler sees it, which fixes the order: the button changes its
    // state first and calls its handlers after.
    check->onClick.Add([&] { seen.push_back(check->selected()); });

    Tap(150, 120);
    Tap(150, 120);
    EXPECT_EQ(seen, (std::vector<bool>{true, false})) << "handlers see the new selection";
    Tap(150, 320);
    EXPECT_EQ(tabs->selectedIndex(), 1) << "the tab moves its controller";
    EXPECT_TRUE(tab->selected());

    // A horizontal move of 12 units passes the limit of ten while staying on the button, so the
    // distance alone rules the tap out.
    Down(150, 120);
    Move(162, 120);
    Up(162, 120);
    EXPECT_EQ(seen.size(), 2u) << "a 12-unit move is no tap: no toggle";
    Component* modal = Window("modal", 20);
    Add<Object>(*modal, "mask", 0, 0, 828, 1470);
    Tap(150, 120);
    EXPECT_EQ(seen.size(), 2u) << "under a modal mask the button is not tapped";
    // Two taps turned it on and off again, and neither the long move nor the masked tap changed
    // that.
    EXPECT_FALSE(check->selected());
}

TEST_F(TouchTest, ListRowsAreTappedThroughTheStageOnlyInsideTheScrollView) {
    Component* window = Window("window", 10);
    Component* behind = Button(*window, "behind", 0, 0);
    behind->SetSize(300, 300);
    // The background is what the hit test finds, so it has to grow together with its button.
    behind->GetChild("bg")->SetSize(300, 300);
    // Added after the behind button, so it lies on top where the two overlap, at y 100..200.
    auto* list = Add<List>(*window, "list", 0, 100, 100, 100);
    std::string buys;
    // Each row is 100 x 40 with a button at x 50..90 and y 10..30 inside it.
    list->SetRowFactory([&](const std::string&) {
        auto row = std::make_unique<Component>();
        row->SetSize(100, 40);
        auto buy = std::make_unique<::platform::ui::Button>();
        buy->SetName("buy");
        buy->SetXY(50, 10);
        buy->SetSize(40, 20);
        ::platform::ui::Button* raw = row->AddChild(std::move(buy));
        raw->onClick.Add([&buys, raw](EventContext& c) {
            // The row's index is read at the time of the tap from the data that itemRenderer
            // stores; any_cast throws if that is not an int.
            buys += "buy" + std::to_string(std::any_cast<int>(raw->parent()->data())) + " ";
            if (std::any_cast<int>(raw->parent()->data()) == 3) {
                c.StopPropagation();  // this row's button keeps its tap to itself
            }
        });
        return row;
    });
    // No package of that name is added; the row factory makes the rows whatever the URL says.
    list->SetDefaultItem("ui://test/row");
    list->itemRenderer = [](int index, Object* row) { row->SetData(index); };
    list->EnableScroll();
    list->SetNumItems(5);
    // Five rows are 200 high in a view of 100, so 40 lies within the scroll range. Row 0 moves to
    // 60..100, just above the view.
    list->scrollPane()->SetPosY(40);
    // Rows now lie at root y 60 + 40 i; the view is 100..200.
    const struct {
        Vec2 at;
        int item;  // -1: no row was tapped
        const char* behindLog;
        const char* buyLog;
    } cases[] = {
        {{10, 80}, -1, "bg behind<bg ", ""},   // row 0 is scrolled out of the view
        {{10, 110}, 1, "", ""},                // a blank part of row 1
        {{60, 150}, 2, "", "buy2 "},           // row 2's button, then the row
        {{60, 190}, -1, "", "buy3 "},          // row 3's button stops the tap
        {{10, 210}, -1, "bg behind<bg ", ""},  // row 3's part below the view
    };
    // Row 2 spans y 140..180 and its button 150..170, so (60, 150) hits the button's top edge. Row
    // 3 spans 180..220: its button at 190 is in view, but y = 210 is below the view and goes to
    // the button behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.y);
        m_Log.clear();
        buys.clear();
        // Starts each case at a selection of -1, which a case without a tapped row must leave as
        // it is.
        list->ClearSelection();
        std::vector<int> items;
        // Set replaces the previous case's handler. Add would keep that one too, and it refers to
        // an items vector that no longer exists.
        list->onClickItem.Set([&](EventContext& e) {
            items.push_back(std::any_cast<int>(std::any_cast<Object*>(e.data)->data()));
        });
        Tap(c.at.x, c.at.y);
        EXPECT_EQ(items, c.item >= 0 ? std::vector<int>{c.item} : std::vector<int>{});
        EXPECT_EQ(list->selectedIndex(), c.item);
        EXPECT_EQ(buys, c.buyLog);
        // The window hears taps that bubble through it; only the behind button's own are kept.
        EXPECT_EQ(m_Log.substr(0, std::string(c.behindLog).size()), c.behindLog) << m_Log;
        EXPECT_EQ(m_Log.find("behind") != std::string::npos, *c.behindLog != 0) << m_Log;
    }
}

TEST_F(TouchTest, TouchEventsBubbleAndTheStageHearsEveryTouchDownLast) {
    Component* window = Window("window", 0);
    Component* ok = Button(*window, "ok", 100, 100);
    std::string events;
    auto listen = [&](Object& o) {
        // Each handler keeps a reference to its object, so the objects must outlive the touches
        // sent below.
        o.onTouchBegin.Add([&events, &o](EventContext&) { events += "begin:" + o.name() + " "; });
        o.onTouchMove.Add([&events, &o](EventContext&) { events += "move:" + o.name() + " "; });
        o.onTouchEnd.Add([&events, &o](EventContext&) { events += "end:" + o.name() + " "; });
    };
    listen(*ok);
    listen(*window);
    TheStage().onTouchBegin.Add([&](EventContext& c) {
        events += "stage<" + (c.initiator != nullptr ? c.initiator->name() : "none") + " ";
    });
    // Stops taps at the button, not touch events: begin, move and end still reach the window.
    ok->onClick.Add([](EventContext& c) { c.StopPropagation(); });
    Down(110, 120);
    EXPECT_FLOAT_EQ(TheStage().TouchPosition().x, 220) << "in screen pixels";
    EXPECT_FLOAT_EQ(TheStage().TouchPosition().y, 240);
    Move(111, 120);
    Up(600, 1200);  // released elsewhere: the end still goes to what was hit, no tap
    EXPECT_EQ(events, "begin:ok begin:window stage<bg move:ok move:window end:ok end:window ");
    // 600 root units are 1200 pixels: the position follows the release point although the end
    // event goes to the object first hit.
    EXPECT_EQ(TheStage().TouchPosition().x, 1200);
    EXPECT_EQ(m_Log, "");

    Tap(110, 120);
    // The button's logging handler was added before the one that stops the event, and it has run;
    // "window<bg" is missing because the bubbling ended there.
    EXPECT_EQ(m_Log, "bg ok<bg ") << "the button stopped the tap from reaching the window";

    events.clear();
    // Given directly in pixels, this is root point (5, 5), where the window has no child and is
    // not opaque. There is no initiator then, so the stage handler has to check for null.
    TheStage().TouchDown(1, 10, 10);  // nothing there
    EXPECT_EQ(events, "stage<none ") << "the stage hears touches that hit nothing";
}

TEST_F(TouchTest, ADragCancelledOnItsHandleAndRestartedOnThePanelFiresNoTap) {
    Component* panel = Window("panel", 0);
    panel->SetOpaque(true);
    Object* handle = Add<Object>(*panel, "drag", 0, 0, 100, 100);
    // The handle only detects the drag; what moves is the panel around it.
    handle->SetDraggable(true);
    std::string drags;
    handle->onDragStart.Add([&](EventContext& c) {
        drags += "start:drag ";
        // Cancels the handle's own drag; the panel then takes over the same touch by its id, so
        // the finger need not be lifted.
        c.PreventDefault();
        panel->StartDrag(c.touchId);
    });
    panel->onDragEnd.Add([&] { drags += "end:panel "; });
    Down(50, 50);
    Move(53, 50);
    EXPECT_EQ(drags, "") << "under 5 units nothing drags";
    // 6 units from the start, past the limit of 5. The panel counts its offset from this point
    // (56, 50), not from the touch down at (50, 50).
    Move(56, 50);
    EXPECT_EQ(drags, "start:drag ");
    EXPECT_EQ(TheStage().DraggingObject(1), panel);
    Move(58, 54);
    EXPECT_FLOAT_EQ(panel->x(), 2) << "the panel follows from where it was taken over";
    EXPECT_FLOAT_EQ(panel->y(), 4);
    // The position is relative to the panel, so the handle stays at 0 while it travels along on
    // screen.
    EXPECT_FLOAT_EQ(handle->x(), 0);
    // Only 2 units from the touch down, well within the range of a tap, so the missing tap is due
    // to the drag alone.
    Move(52, 50);
    Up(52, 50);
    EXPECT_EQ(drags, "start:drag end:panel ");
    EXPECT_EQ(m_Log, "") << "no tap after a drag, though it ended near its start";
    // 52 - 56 = -4, again counted from the point of the takeover.
    EXPECT_FLOAT_EQ(panel->x(), -4);
}

TEST_F(TouchTest, ADraggableObjectFollowsTheTouchAndReportsItsDrag) {
    Component* window = Window("window", 0);
    Object* knob = Add<Object>(*window, "knob", 100, 100, 50, 50);
    knob->SetDraggable(true);
    int moves = 0;
    knob->onDragMove.Add([&] { ++moves; });
    Down(110, 110);
    // A single move both starts the drag and applies it in full: +20 and +30 from the touch down
    // take the knob from (100, 100) to (120, 130), with nothing held back for the start limit.
    Move(130, 140);
    EXPECT_FLOAT_EQ(knob->x(), 120);
    EXPECT_FLOAT_EQ(knob->y(), 130);
    Up(130, 140);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(m_Log, "");
    EXPECT_EQ(TheStage().DraggingObject(1), nullptr);
}

TEST_F(TouchTest, AButtonDisposedInItsOwnTapHandler) {
    Component* window = Window("window", 0);
    Component* ok = Button(*window, "ok", 100, 100);
    ObjectRef<Object> ref = ok->Weak();
    // Tied to the button by a weak reference, so the ticker has to vanish with its owner.
    const auto ticker = m_Toolkit.AddTicker(Toolkit::Phase::Tweens, ok->Weak(), [](float) {});
    ok->onClick.Add([ok](EventContext& c) {
        ok->Dispose();
        // The handler added by the fixture has already logged "ok<bg"; using the sender after
        // Dispose checks that the object is kept alive during the dispatch.
        c.sender->SetX(1);  // still there until the dispatch ends
    });
    Tap(150, 120);
    EXPECT_EQ(m_Log, "bg ok<bg window<bg ") << "every handler of the chain ran";
    EXPECT_FALSE(ref);
    EXPECT_EQ(window->numChildren(), 0);
    EXPECT_FALSE(m_Toolkit.HasTicker(ticker));
    // Runs the tickers once more, now that the owner of the removed one is gone.
    m_Toolkit.Update(0.1f);
    Tap(150, 120);
    EXPECT_EQ(m_Log, "bg ok<bg window<bg ") << "nothing left to tap";
}

}  // namespace
