// The test driver taps like a finger and says what got in the way.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Texture2D.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Component.h"
#include "platform/ui/ContentScale.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Group.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/Packages.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Tweens.h"

using namespace platform::ui;

namespace {

class TestDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ContentScale::Set(828, 1470, ContentScale::MatchWidthOrHeight);
        // The screen is twice the design size, so tests that pass only if the driver converts root
        // units to pixels are not helped by a factor of 1.
        m_Driver.SetScreen(1656, 2940);  // a factor of 2
        m_Window = Add(m_Toolkit.GetRoot(), "window", 0, 0, 828, 1470);
        m_Window->SetSortingOrder(10);
        Component* ok = Add(*m_Window, "ok", 100, 100, 200, 80);
        // This button has no background child, so it must be opaque to be hit itself.
        ok->SetOpaque(true);
        ok->onClick.Add([this] { ++m_Taps; });
    }
    template <class T = Component>
    T* Add(Component& parent, const char* name, float x, float y, float w, float h) {
        auto o = std::make_unique<T>();
        o->SetName(name);
        o->SetXY(x, y);
        o->SetSize(w, h);
        return parent.AddChild(std::move(o));
    }

    Toolkit m_Toolkit;
    // Built from the toolkit, so it must be declared after it: members are constructed in order of
    // declaration and destroyed in reverse.
    TestDriver m_Driver{m_Toolkit};
    Component* m_Window = nullptr;
    int m_Taps = 0;
};

TEST_F(TestDriverTest, TapReachesTheObjectOrNamesWhatIsHitInstead) {
    // A path is the names from below the root downwards, joined by dots.
    EXPECT_TRUE(m_Driver.Tap("window.ok"));
    EXPECT_EQ(m_Taps, 1);

    Component* modal = Add(m_Toolkit.GetRoot(), "modal", 0, 0, 828, 1470);
    modal->SetSortingOrder(20);
    Add<Object>(*modal, "mask", 0, 0, 828, 1470);
    // The mask covers the button completely. The driver has to compare the object hit with the one
    // asked for instead of sending the tap to whatever lies there.
    const TestDriver::Result covered = m_Driver.Tap("window.ok");
    EXPECT_FALSE(covered);
    EXPECT_NE(covered.message.find("\"modal.mask\" is hit instead"), std::string::npos) << covered;
    EXPECT_NE(covered.message.find("  ok [component] 100,100 200x80"), std::string::npos)
        << "the failure carries the dump: " << covered;
    EXPECT_EQ(m_Taps, 1) << "a covered object is not tapped";
    EXPECT_TRUE(m_Driver.FireClick("window.ok")) << "a direct click ignores what covers it";
    EXPECT_EQ(m_Taps, 2);

    // The mask goes first, so that the next failure can only come from the button's own hidden
    // state.
    modal->SetVisible(false);
    m_Driver.Find("window.ok")->SetVisible(false);
    const TestDriver::Result hidden = m_Driver.Tap("window.ok");
    EXPECT_NE(hidden.message.find("\"window.ok\" is hidden"), std::string::npos) << hidden;
    const TestDriver::Result missing = m_Driver.Tap("window.nope");
    EXPECT_NE(missing.message.find("no object at \"window.nope\""), std::string::npos) << missing;
    // Holds the latest failure, not the first: the two before it have been replaced.
    EXPECT_EQ(m_Driver.LastFailure(), missing.message);
}

TEST_F(TestDriverTest, AFailureIsEchoedToStandardErrorUnlessTurnedOff) {
    for (const bool echo : {true, false}) {
        SCOPED_TRACE(echo ? "echoed" : "quiet");
        // Covers both settings on one driver, so turning the echo off has to take effect after it
        // has been on.
        m_Driver.SetEchoFailures(echo);
        ::testing::internal::CaptureStderr();
        const TestDriver::Result missing = m_Driver.Tap("window.nope");
        // Ends the capture begun just before the tap. The two calls must stay paired, since a
        // second capture cannot start while one is open.
        const std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(missing);
        EXPECT_EQ(written.find("no object at \"window.nope\"") != std::string::npos, echo)
            << written;
        EXPECT_NE(missing.message.find("no object at \"window.nope\""), std::string::npos)
            << "the result still says why";
    }
}

TEST_F(TestDriverTest, PressHoldsTheTouchUntilRelease) {
    Object* ok = m_Driver.Find("window.ok");
    std::string events;
    ok->onTouchBegin.Add([&] { events += "begin "; });
    ok->onTouchEnd.Add([&] { events += "end "; });
    // Must fail without sending a touch: the event list is still free of an "end " when the press
    // below adds its "begin ".
    EXPECT_FALSE(m_Driver.Release()) << "nothing pressed yet";
    ASSERT_TRUE(m_Driver.Press("window.ok"));
    EXPECT_EQ(events, "begin ");
    // The refused press sends nothing either, or the final list would hold a second "begin ".
    EXPECT_FALSE(m_Driver.Press("window.ok")) << "one press at a time";
    EXPECT_TRUE(m_Driver.Release());
    EXPECT_EQ(events, "begin end ");
    // A press and release on the same spot is a tap, so the click handler ran once.
    EXPECT_EQ(m_Taps, 1);
}

TEST_F(TestDriverTest, DragMovesADraggableObjectAndTapsNothing) {
    Object* knob = Add<Object>(*m_Window, "knob", 400, 400, 40, 40);
    knob->SetDraggable(true);
    int taps = 0;
    knob->onClick.Add([&] { ++taps; });
    // The offset is in root units: 400 + 30 and 400 - 20 give the position checked below, whatever
    // the factor of the screen.
    EXPECT_TRUE(m_Driver.Drag("window.knob", 30, -20));
    EXPECT_FLOAT_EQ(m_Driver.Pos("window.knob").x, 430);
    EXPECT_FLOAT_EQ(m_Driver.Pos("window.knob").y, 380);
    EXPECT_EQ(taps, 0);
}

TEST_F(TestDriverTest, InspectionsReadWhatIsShown) {
    // The group has no size and does not contain the button; it acts only through SetGroup.
    Group* group = Add<Group>(*m_Window, "conGroup", 0, 0, 0, 0);
    Object* ok = m_Driver.Find("window.ok");
    ok->SetGroup(group);
    group->SetVisible(false);
    // The button's own flag is still on, so the answer must include the group. A path without an
    // object also counts as not visible.
    EXPECT_FALSE(m_Driver.Visible("window.ok")) << "effective visibility";
    EXPECT_FALSE(m_Driver.Visible("window.missing"));
    m_Window->SetGrayed(true);
    // Only the window was grayed; the button takes it over from its parent.
    EXPECT_TRUE(m_Driver.Grayed("window.ok"));
    ok->SetScale(0.5f, 2);
    EXPECT_FLOAT_EQ(m_Driver.Scale("window.ok").y, 2);
    // The width is the unscaled one: it stays 200 at a horizontal scale of 0.5.
    EXPECT_FLOAT_EQ(m_Driver.Width("window.ok"), 200);
    EXPECT_FLOAT_EQ(m_Driver.Height("window"), 1470);
    // "hidden" marks an object whose own flag is off, "not shown" one that something else hides.
    // "grayed" appears only at the window, where it was set, though the button is grayed in
    // effect. The scale is not printed.
    EXPECT_EQ(m_Driver.Dump("window"),
              "window [component] 0,0 828x1470 grayed order=10\n"
              "  ok [component] 100,100 200x80 not shown\n"
              "  conGroup [group] 0,0 0x0 hidden\n");
}

// A shop window as a package describes it: texts, an input, a slider, a combo box, a check
// button with an icon, a movie clip, a page-gated text, a transition and a virtual list.
constexpr const char* kShopPackage = R"({"schema": "ui-package/1", "name": "t",
 "textures": ["t_atlas0"], "sounds": [],
 "items": [
  {"id": "icon", "type": "image", "texture": "t_atlas0", "width": 10, "height": 10},
  {"id": "spin", "type": "movieclip", "texture": "t_atlas0", "width": 10, "height": 10,
   "frames": 2, "interval": 0.1},
  {"id": "Btn", "type": "component", "extends": "button", "width": 100, "height": 40,
   "mode": "check", "children": [{"name": "title", "type": "text", "width": 100, "height": 40}]},
  {"id": "Row", "type": "component", "width": 200, "height": 50,
   "children": [{"name": "title", "type": "text", "width": 200, "height": 50}]},
  {"id": "Vol", "type": "component", "extends": "slider", "width": 200, "height": 20,
   "min": 0, "max": 10, "value": 5, "wholeNumbers": true},
  {"id": "Career", "type": "component", "extends": "comboBox", "width": 200, "height": 40,
   "items": [{"title": "Mage", "value": "m"}, {"title": "Knight", "value": "k"}]},
  {"id": "Shop", "type": "component", "width": 828, "height": 1470,
   "controllers": [{"name": "state", "pages": ["list", "empty"], "selected": 0}],
   "transitions": [{"name": "show", "duration": 0.3, "items": [
     {"time": 0, "target": "buy", "type": "alpha", "value": 0},
     {"time": 0.3, "target": "buy", "type": "alpha", "value": 1, "tween": true}]}],
   "children": [
     {"name": "caption", "type": "text", "text": "Shop", "width": 300, "height": 40},
     {"name": "note", "type": "richtext", "text": "[color=#FF0000]Sale[/color] today", "y": 40,
      "width": 300, "height": 40},
     {"name": "search", "type": "input", "y": 80, "width": 300, "height": 40},
     {"name": "vol", "type": "component", "src": "Vol", "y": 120},
     {"name": "career", "type": "component", "src": "Career", "y": 160},
     {"name": "buy", "type": "component", "src": "Btn", "x": 400, "title": "Buy",
      "icon": "ui://t/icon"},
     {"name": "spin", "type": "movieclip", "src": "spin", "x": 400, "y": 60},
     {"name": "pic", "type": "image", "src": "icon", "x": 500, "y": 60},
     {"name": "frame", "type": "loader", "url": "ui://t/icon", "x": 520, "y": 60, "width": 10,
      "height": 10},
     {"name": "empty", "type": "text", "text": "Nothing here", "y": 220, "width": 300,
      "height": 40, "display": {"controller": "state", "pages": [1]}},
     {"name": "rows", "type": "list", "defaultItem": "ui://t/Row", "overflow": "scroll",
      "virtual": true, "y": 300, "width": 200, "height": 120},
     {"name": "tabs", "type": "list", "defaultItem": "ui://t/Row", "overflow": "scroll",
      "x": 400, "y": 300, "width": 200, "height": 60}]}
 ]})";

// Works for rows with a text child named "title", as Row in the package has; the cast gives null
// for another type and is not checked.
std::string RowTitle(Object* row) {
    return dynamic_cast<TextField*>(row->AsComponent()->GetChild("title"))->text();
}

class DriverOnPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ContentScale::Set(828, 1470, ContentScale::MatchWidthOrHeight);
        // Equal to the design size, so the factor is 1 and the positions in failure messages can
        // be read straight from the package description.
        m_Driver.SetScreen(828, 1470);
        m_Package = m_Toolkit.GetPackages().Add(
            kShopPackage, "t",
            [this](const std::string& asset, const std::string&, AssetKind,
                   const std::shared_ptr<PackageItem>& item) {
                // Read at the time of each request, so a test can switch it between a load and a
                // reload.
                if (m_SupplyTextures) {
                    // Answers from inside the request itself, so the texture is there when
                    // LoadAllAssets returns.
                    item->SetAsset(std::make_shared<platform::engine::Texture2D>(asset, 64, 64),
                                   DestroyMethod::Custom);
                } else {
                    // One slot is enough because the package lists a single texture and no sounds.
                    m_Pending = item;
                }
            });
        ASSERT_NE(m_Package, nullptr) << m_Toolkit.GetPackages().LastError();
    }

    // A fresh shop in the root, its handlers recording what the user did.
    void OpenShop() {
        // The old shop goes first, so that the path "shop" leads to the new one. The events are
        // cleared after that, and each case starts from the state in the description.
        if (Object* old = m_Driver.Find("shop")) {
            old->Dispose();
        }
        m_Events.clear();
        std::unique_ptr<Component> made =
            m_Toolkit.GetPackages().CreateObjectFromURL("ui://t/Shop");
        // A fatal failure returns from this helper only; the calling test goes on.
        ASSERT_NE(made, nullptr) << m_Toolkit.GetPackages().LastError();
        // Paths are made of names, and the tests reach the new window as "shop".
        made->SetName("shop");
        Component* shop = m_Toolkit.GetRoot().AddChild(std::move(made));
        // The handler keeps its own copy of the word, since the parameter is gone once this lambda
        // returns.
        auto on = [this](EventList& event, std::string what) {
            event.Add([this, what] { m_Events += what + " "; });
        };
        on(dynamic_cast<TextInput*>(shop->GetChild("search"))->onChanged, "typed");
        on(dynamic_cast<Slider*>(shop->GetChild("vol"))->onChanged, "slid");
        on(dynamic_cast<ComboBox*>(shop->GetChild("career"))->onChanged, "chose");
        shop->GetChild("buy")->onClick.Add([this] {
            m_Events += "buy ";
            m_Toolkit.GetSounds().PlayOneShot(platform::engine::AudioClip("coin", 0.5f), 0.8f);
        });
        auto* rows = dynamic_cast<List*>(shop->GetChild("rows"));
        // Set before the item count below, so that rows have a renderer when they are filled.
        rows->itemRenderer = [](int index, Object* row) {
            SetChildText(*row->AsComponent(), "title", "row " + std::to_string(index));
        };
        rows->onClickItem.Add([this](EventContext& c) {
            // The event's data is the row tapped, passed as an Object pointer; its title shows
            // which item the row stood for at that moment.
            m_Events += "item:" + RowTitle(std::any_cast<Object*>(c.data)) + " ";
        });
        // Ten rows of 50 make 500 units in a view of 120, so most lie outside it. The list is
        // virtual, so an item need not have a row of its own until it is scrolled to.
        rows->SetNumItems(10);
        // Three rows of 50 in a view of 60, and not virtual: the contrast that the failure test
        // uses.
        dynamic_cast<List*>(shop->GetChild("tabs"))->SetNumItems(3);
    }

    Toolkit m_Toolkit;
    TestDriver m_Driver{m_Toolkit};
    Package* m_Package = nullptr;
    bool m_SupplyTextures = true;
    // A texture request the game has not answered yet.
    std::shared_ptr<PackageItem> m_Pending;
    std::string m_Events;
};

TEST_F(DriverOnPackageTest, OperationsDriveTheWidgetsAsAUserWould) {
    using Result = TestDriver::Result;
    // Each case acts through the driver, reads the outcome as one string and compares it with the
    // expected one. The events are part of the string where the case should also show that a
    // handler ran.
    const struct {
        const char* what;
        std::function<Result(TestDriver&)> act;
        std::function<std::string(TestDriver&)> read;
        std::string expected;
    } cases[] = {
        {"a tap toggles the check button, its handler plays a sound",
         [](TestDriver& d) { return d.Tap("shop.buy"); },
         [this](TestDriver& d) {
             // The button is in check mode, so one tap selects it and prints 1, then come the
             // recorded event and the last clip in the sound log: "1 buy coin".
             return std::to_string(d.Selected("shop.buy")) + " " + m_Events +
                    (d.SoundLog().empty() ? "(silence)" : d.SoundLog().back().clip);
         },
         "1 buy coin"},
        {"typing fires the input's change",
         [](TestDriver& d) { return d.Type("shop.search", "orc"); },
         [this](TestDriver& d) { return d.Text("shop.search") + " " + m_Events; }, "orc typed "},
        {"sliding rounds to whole numbers", [](TestDriver& d) { return d.Slide("shop.vol", 7.6f); },
         [this](TestDriver& d) {
             // The slider is described with whole numbers from 0 to 10, so 7.6 becomes 8.
             return std::to_string(
                        static_cast<int>(dynamic_cast<Slider*>(d.Find("shop.vol"))->value())) +
                    " " + m_Events;
         },
         "8 slid "},
        {"choosing shows the item's title",
         [](TestDriver& d) { return d.Choose("shop.career", 1); },
         [this](TestDriver& d) {
             // Index 1 is the second entry, Knight; the box shows the title, not the value "k".
             return d.Text("shop.career") + " " + std::to_string(d.Selected("shop.career")) + " " +
                    m_Events;
         },
         "Knight 1 chose "},
        {"a row out of view is scrolled to and tapped",
         [](TestDriver& d) { return d.TapItem("shop.rows", 7); },
         [this](TestDriver& d) {
             // Row 7 spans 350..400 while the view starts at 0..120, so the driver has to scroll
             // before it can tap.
             return std::to_string(d.Selected("shop.rows")) + " " + m_Events +
                    std::to_string(d.NumItems("shop.rows"));
         },
         "7 item:row 7 10"},
        {"scrolling moves the list's pane", [](TestDriver& d) { return d.Scroll("shop.rows", 75); },
         [](TestDriver& d) {
             const ScrollPane* pane = d.Find("shop.rows")->AsComponent()->scrollPane();
             // Read before the row is looked up, because Find changes the position. Row 1 spans
             // 50..100 and is cut off at 75, so finding it scrolls back to 50: "75 row 1 50".
             const std::string pos = std::to_string(static_cast<int>(pane->posY()));
             // Finding a row scrolls it whole into view.
             const std::string title = RowTitle(d.Find("shop.rows", 1));
             return pos + " " + title + " " + std::to_string(static_cast<int>(pane->posY()));
         },
         "75 row 1 50"},
        {"scrolling to the bottom", [](TestDriver& d) { return d.ScrollToBottom("shop.rows"); },
         [](TestDriver& d) {
             const ScrollPane* pane = d.Find("shop.rows")->AsComponent()->scrollPane();
             return std::string(pane->IsBottomMost() ? "bottom" : "not bottom");
         },
         "bottom"},
        {"a page shows the text gated on it",
         [](TestDriver& d) {
             // Set directly on the controller rather than by a tap, so the case returns an empty
             // Result, which counts as success.
             d.Find("shop")->AsComponent()->GetController("state")->SetSelectedIndex(1);
             return Result{};
         },
         [](TestDriver& d) {
             return std::to_string(d.Page("shop", "state")) + " " +
                    (d.Visible("shop.empty") ? "shown" : "hidden");
         },
         "1 shown"},
        {"texts, plain and rich", [](TestDriver&) { return Result{}; },
         [](TestDriver& d) {
             // Text gives the markup as written and PlainText drops it. For a button, Text gives
             // the title, here "Buy" from the package.
             return d.Text("shop.note") + "|" + d.PlainText("shop.note") + "|" +
                    d.PlainText("shop.caption") + "|" + d.Text("shop.buy");
         },
         "[color=#FF0000]Sale[/color] today|Sale today|Shop|Buy"},
        {"urls and the textures they show", [](TestDriver&) { return Result{}; },
         [](TestDriver& d) {
             // The button answers with its icon's URL, the clip and the image with that of their
             // source item, the loader with the one it was given. All four draw from the same
             // atlas.
             return d.Url("shop.buy") + " " + d.Url("shop.spin") + " " + d.Url("shop.pic") + " " +
                    d.Url("shop.frame") + " [" + d.Texture("shop.spin") + "] [" +
                    d.Texture("shop.buy") + "] [" + d.Texture("shop.pic") + "] [" +
                    d.Texture("shop.frame") + "]";
         },
         "ui://t/icon ui://t/spin ui://t/icon ui://t/icon [t_atlas0] [t_atlas0] [t_atlas0] "
         "[t_atlas0]"},
        {"a transition's plays and a tween",
         [this](TestDriver& d) {
             d.Find("shop")->AsComponent()->GetTransition("show")->Play();
             m_Toolkit.GetTweens().To(d.Find("shop.caption")->Weak(), TweenProperty::X, 50, 1);
             return Result{};
         },
         [this](TestDriver& d) {
             // Must be built before the update, as it records the state while both the transition
             // and the tween are running.
             std::string seen = std::to_string(d.TransitionPlays("shop", "show").size()) +
                                (d.IsTweening("shop.caption") ? " tweening" : " still");
             // Longer than the transition's 0.3 and the tween's 1, so one step finishes both.
             m_Toolkit.Update(1.5f);
             const auto plays = d.TransitionPlays("shop", "show");
             return seen + " " +
                    (plays.back().outcome == Transition::Outcome::Completed ? "completed"
                                                                            : "running") +
                    (d.IsTweening("shop.caption") ? " tweening" : " still");
         },
         "1 tweening completed still"},
    };
    // Once is enough: the assets belong to the package and stay while the shops are replaced.
    m_Package->LoadAllAssets();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenShop();
        const Result result = c.act(m_Driver);
        EXPECT_TRUE(result) << result;
        EXPECT_EQ(c.read(m_Driver), c.expected) << m_Driver.Dump("shop");
        // Covers the reading too, since a failed inspection would also leave a message here.
        EXPECT_EQ(m_Driver.LastFailure(), "");
    }
}

TEST_F(DriverOnPackageTest, FailedChecksSayWhyAndCarryTheDump) {
    // One shop serves all the cases, as a refused operation must leave it unchanged. The assets
    // are not loaded; none of the messages depends on them.
    OpenShop();
    const struct {
        const char* what;
        std::function<bool(TestDriver&)> check;
        const char* says;
    } cases[] = {
        {"typing into a text", [](TestDriver& d) { return bool(d.Type("shop.caption", "x")); },
         "\"shop.caption\" is a text, not a input"},
        {"typing into an input that takes no touch",
         [](TestDriver& d) {
             // Stays off for the remaining cases, none of which uses the input.
             d.Find("shop.search")->SetTouchable(false);
             return bool(d.Type("shop.search", "x"));
         },
         "\"shop.search\" is not touchable"},
        {"sliding a button", [](TestDriver& d) { return bool(d.Slide("shop.buy", 1)); },
         "\"shop.buy\" is a button, not a slider"},
        {"choosing past the items", [](TestDriver& d) { return bool(d.Choose("shop.career", 2)); },
         "\"shop.career\" has no item 2 of 2"},
        {"tapping an item the list lacks",
         [](TestDriver& d) { return bool(d.TapItem("shop.rows", 10)); },
         "\"shop.rows\" has no item 10 of 10"},
        {"scrolling what does not scroll",
         [](TestDriver& d) { return bool(d.Scroll("shop.vol", 5)); },
         "\"shop.vol\" does not scroll"},
        {"a page of a controller that is not there",
         [](TestDriver& d) { return d.Page("shop", "tab") >= 0; },
         "\"shop\" has no controller \"tab\""},
        {"a transition that is not there",
         [](TestDriver& d) { return !d.TransitionPlays("shop", "hide").empty(); },
         "\"shop\" has no transition \"hide\""},
        {"the items of a text", [](TestDriver& d) { return d.NumItems("shop.caption") >= 0; },
         "\"shop.caption\" is a text, not a list"},
        {"a text that is not there", [](TestDriver& d) { return !d.Text("shop.title").empty(); },
         "no object at \"shop.title\""},
        {"tapping a row of a plain list that lies outside its view",
         [](TestDriver& d) { return bool(d.TapItem("shop.tabs", 1)); },
         "item 1 of \"shop.tabs\" is not reached at its centre (500, 375): nothing is hit"},
        {"tapping a page-gated text while its page is off",
         [](TestDriver& d) { return bool(d.Tap("shop.empty")); }, "\"shop.empty\" is hidden"},
    };
    // Indices count from 0, so item 2 of 2 and item 10 of 10 are one past the end. In the plain
    // list, row 1 spans y 350..400 with its centre at 375, but the view ends at 360; the driver
    // does not scroll there, and the window behind is not opaque, so nothing is hit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The inspections return no Result, so their cases turn the answer for a failure into
        // false: a number below 0 or something empty.
        EXPECT_FALSE(c.check(m_Driver));
        // Each check must leave its own message, so it is read before the next case replaces it.
        const std::string& failure = m_Driver.LastFailure();
        EXPECT_NE(failure.find(c.says), std::string::npos) << failure;
        // The dump shows the tree with its texts and the pages of its controllers.
        EXPECT_NE(failure.find("  shop [component] 0,0 828x1470 state=0(list)\n"),
                  std::string::npos)
            << failure;
        EXPECT_NE(failure.find("    caption [text] 0,0 300x40 \"Shop\"\n"), std::string::npos)
            << failure;
        // The text's own flag is on, but its page is 1 and the controller stands at 0, hence "not
        // shown" rather than "hidden".
        EXPECT_NE(failure.find("    empty [text] 0,220 300x40 not shown \"Nothing here\""),
                  std::string::npos)
            << failure;
    }
    EXPECT_EQ(m_Events, "") << "no failed operation reached a handler";
}

TEST_F(DriverOnPackageTest, TexturesShowOnlyWhileTheirAssetsAreThere) {
    // Must be set before the load, since the request callback reads it when it is called.
    m_SupplyTextures = false;
    m_Package->LoadAllAssets();
    // Opened while the texture is pending, so the answer below has to reach objects that already
    // exist.
    OpenShop();
    EXPECT_EQ(m_Driver.Texture("shop.spin"), "") << "not supplied yet";
    // Fatal, because the next statement uses the pointer.
    ASSERT_NE(m_Pending, nullptr);
    m_Pending->SetAsset(std::make_shared<platform::engine::Texture2D>("t_atlas0", 64, 64),
                        DestroyMethod::Custom);
    EXPECT_EQ(m_Driver.Texture("shop.spin"), "t_atlas0") << "the late answer shows";
    m_Package->UnloadAssets();
    EXPECT_EQ(m_Driver.Texture("shop.spin"), "") << "gone with the unload";
    // The two answers are joined, so the result is empty only if both are.
    EXPECT_EQ(m_Driver.Texture("shop.pic") + m_Driver.Texture("shop.frame"), "")
        << "images and loaders too";
    m_SupplyTextures = true;
    // The callback answers at once again, so the same shop shows its textures without being
    // rebuilt.
    m_Package->ReloadAssets();
    EXPECT_EQ(m_Driver.Texture("shop.spin"), "t_atlas0");
    EXPECT_EQ(m_Driver.Texture("shop.frame"), "t_atlas0");
    // An object that cannot show a texture gives the same empty string as one whose texture is
    // missing, so the empty answer does not tell them apart.
    EXPECT_EQ(m_Driver.Texture("shop.caption"), "") << "a text shows no texture";
}

}  // namespace
