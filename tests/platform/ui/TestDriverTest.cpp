// The test driver taps like a finger and says what got in the way.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/Component.h"
#include "platform/ui/ContentScale.h"
#include "platform/ui/Group.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toolkit.h"

using namespace platform::ui;

namespace {

class TestDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ContentScale::Set(828, 1470, ContentScale::MatchWidthOrHeight);
        m_Driver.SetScreen(1656, 2940);  // a factor of 2
        m_Window = Add(m_Toolkit.GetRoot(), "window", 0, 0, 828, 1470);
        m_Window->SetSortingOrder(10);
        Component* ok = Add(*m_Window, "ok", 100, 100, 200, 80);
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
    TestDriver m_Driver{m_Toolkit};
    Component* m_Window = nullptr;
    int m_Taps = 0;
};

TEST_F(TestDriverTest, TapReachesTheObjectOrNamesWhatIsHitInstead) {
    EXPECT_TRUE(m_Driver.Tap("window.ok"));
    EXPECT_EQ(m_Taps, 1);

    Component* modal = Add(m_Toolkit.GetRoot(), "modal", 0, 0, 828, 1470);
    modal->SetSortingOrder(20);
    Add<Object>(*modal, "mask", 0, 0, 828, 1470);
    const TestDriver::Result covered = m_Driver.Tap("window.ok");
    EXPECT_FALSE(covered);
    EXPECT_NE(covered.message.find("\"modal.mask\" is hit instead"), std::string::npos) << covered;
    EXPECT_NE(covered.message.find("  ok [component] 100,100 200x80"), std::string::npos)
        << "the failure carries the dump: " << covered;
    EXPECT_EQ(m_Taps, 1) << "a covered object is not tapped";
    EXPECT_TRUE(m_Driver.FireClick("window.ok")) << "a direct click ignores what covers it";
    EXPECT_EQ(m_Taps, 2);

    modal->SetVisible(false);
    m_Driver.Find("window.ok")->SetVisible(false);
    const TestDriver::Result hidden = m_Driver.Tap("window.ok");
    EXPECT_NE(hidden.message.find("\"window.ok\" is hidden"), std::string::npos) << hidden;
    const TestDriver::Result missing = m_Driver.Tap("window.nope");
    EXPECT_NE(missing.message.find("no object at \"window.nope\""), std::string::npos) << missing;
    EXPECT_EQ(m_Driver.LastFailure(), missing.message);
}

TEST_F(TestDriverTest, PressHoldsTheTouchUntilRelease) {
    Object* ok = m_Driver.Find("window.ok");
    std::string events;
    ok->onTouchBegin.Add([&] { events += "begin "; });
    ok->onTouchEnd.Add([&] { events += "end "; });
    EXPECT_FALSE(m_Driver.Release()) << "nothing pressed yet";
    ASSERT_TRUE(m_Driver.Press("window.ok"));
    EXPECT_EQ(events, "begin ");
    EXPECT_FALSE(m_Driver.Press("window.ok")) << "one press at a time";
    EXPECT_TRUE(m_Driver.Release());
    EXPECT_EQ(events, "begin end ");
    EXPECT_EQ(m_Taps, 1);
}

TEST_F(TestDriverTest, DragMovesADraggableObjectAndTapsNothing) {
    Object* knob = Add<Object>(*m_Window, "knob", 400, 400, 40, 40);
    knob->SetDraggable(true);
    int taps = 0;
    knob->onClick.Add([&] { ++taps; });
    EXPECT_TRUE(m_Driver.Drag("window.knob", 30, -20));
    EXPECT_FLOAT_EQ(m_Driver.Pos("window.knob").x, 430);
    EXPECT_FLOAT_EQ(m_Driver.Pos("window.knob").y, 380);
    EXPECT_EQ(taps, 0);
}

TEST_F(TestDriverTest, InspectionsReadWhatIsShown) {
    Group* group = Add<Group>(*m_Window, "conGroup", 0, 0, 0, 0);
    Object* ok = m_Driver.Find("window.ok");
    ok->SetGroup(group);
    group->SetVisible(false);
    EXPECT_FALSE(m_Driver.Visible("window.ok")) << "effective visibility";
    EXPECT_FALSE(m_Driver.Visible("window.missing"));
    m_Window->SetGrayed(true);
    EXPECT_TRUE(m_Driver.Grayed("window.ok"));
    ok->SetScale(0.5f, 2);
    EXPECT_FLOAT_EQ(m_Driver.Scale("window.ok").y, 2);
    EXPECT_FLOAT_EQ(m_Driver.Width("window.ok"), 200);
    EXPECT_FLOAT_EQ(m_Driver.Height("window"), 1470);
    EXPECT_EQ(m_Driver.Dump("window"),
              "window [component] 0,0 828x1470 grayed order=10\n"
              "  ok [component] 100,100 200x80 not shown\n"
              "  conGroup [group] 0,0 0x0 hidden\n");
}

}  // namespace
