// The mailbox and the mail window over fixture mails: the server's answer to the list request is
// silenced so that only the fixtures are listed.
#include "ui/lobby/UIPrizePanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/PrizeData.h"
#include "net/NetProtocol.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UICommonFun.h"
#include "world/World.h"

using namespace game;

namespace {

// Mails are written straight into the prize store, the mailbox is redrawn, and the rows, icons,
// buttons and sent requests are read back. The mailbox has to be open before the mails go in,
// because opening it empties the store. Requests are compared by their raw bodies, in which mail
// id 0 stands for all mails. The last test uses no fixture mails: it lets the bundled server
// answer and follows the mails from the request through the store to the redrawn rows.
constexpr int32_t kDay = 86400;

struct Mail {
    // The defaults let a test name only what it needs, but the arguments go by position: to give
    // gold, the collected flag must be written out too. In the initializers the parameter hides
    // the member of the same name, so std::move(title) moves the argument.
    Mail(uint32_t id, std::string title, int32_t age, bool collected = false, int32_t gold = 0,
         int32_t money = 0, std::vector<std::array<int32_t, 3>> drops = {})
        : id(id),
          title(std::move(title)),
          age(age),
          collected(collected),
          gold(gold),
          money(money),
          drops(std::move(drops)) {}
    uint32_t id;
    std::string title;
    // Seconds before now.
    int32_t age;
    bool collected;
    int32_t gold;
    int32_t money;
    // The first two numbers choose the icon: {3, 1, 5} is expected to draw the icon of dtCard with
    // parameter 1. The third has no part in the icon.
    std::vector<std::array<int32_t, 3>> drops;
};

class MailboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        // The rule has to stand before a test opens the mailbox, because opening sends this
        // request and an answer would mix other mails with the fixtures.
        m_Harness.Server().SetRule({c2s_get_prize_info_request, {}, {}});
    }

    platform::ui::TestDriver& Driver() { return m_Harness.Driver(); }
    PrizeData& Mails() { return m_Harness.Data().m_Prize; }
    // Ages are counted back from the server's time, not from the clock of the machine running the
    // test.
    int32_t Now() const { return m_Harness.GetWorld().GetServerTime(); }

    // Opens the mailbox (which empties the list and asks again) and then puts the mails in.
    void Open(const std::vector<Mail>& mails) {
        m_Harness.Open(UI_WND::WT_PrizePanel);
        m_Harness.Advance(0.5f);
        Put(mails);
    }
    // Adds to what the store already holds and clears nothing. The mailbox must have been opened,
    // since the redraw is called on its window.
    void Put(const std::vector<Mail>& mails) {
        for (const Mail& m : mails) {
            m_Harness.AddMail(m.id, m.title, m.drops);
            PrizeData::PrizeInfo* record = Mails().GetPrize(m.id);
            // An age of 60 makes the mail one minute old.
            record->m_SendTime = Now() - m.age;
            record->m_IsGetPresent = m.collected;
            record->m_Gold = m.gold;
            record->m_Money = m.money;
        }
        // The fields above are set directly in the records, so the redraw waits until all are in
        // place; the order of the rows depends on the send times and collected flags.
        Window()->RefreshPanel();
        m_Harness.Advance(0.1f);
    }
    UIPrizePanel* Window() { return m_Harness.Window<UIPrizePanel>(UI_WND::WT_PrizePanel); }
    // Gives null when there is no such row, which the callers below check.
    platform::ui::Component* RowOf(const std::string& list, int index) {
        return dynamic_cast<platform::ui::Component*>(Driver().Find(list, index));
    }
    std::string Row(int index, const char* child) {
        platform::ui::Component* row = RowOf("WT_PrizePanel.MailList", index);
        auto* text = row != nullptr
                         ? dynamic_cast<platform::ui::TextField*>(row->GetChildByPath(child))
                         : nullptr;
        return text != nullptr ? text->text() : "<none>";
    }
    int ReadPage(int index) {
        platform::ui::Component* row = RowOf("WT_PrizePanel.MailList", index);
        platform::ui::Controller* read = row != nullptr ? row->GetController("read") : nullptr;
        // -1 is no valid page, so a missing row or controller cannot pass for page 0.
        return read != nullptr ? read->selectedIndex() : -1;
    }
    // Read in display order, so comparing the whole vector checks the sorting as well.
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (int i = 0; i < Driver().NumItems("WT_PrizePanel.MailList"); ++i) {
            titles.push_back(Row(i, "mailTxt"));
        }
        return titles;
    }
    // The icons of a strip: the list itself, or the strip of a mailbox row.
    static std::vector<std::string> Icons(platform::ui::List* strip) {
        std::vector<std::string> icons;
        // The null test sits in the loop condition, so a null strip gives the same empty result as
        // one without items.
        for (int i = 0; strip != nullptr && i < strip->numItems(); ++i) {
            auto* item = dynamic_cast<platform::ui::Component*>(strip->GetChildAt(i));
            auto* icon = item != nullptr
                             ? dynamic_cast<platform::ui::Loader*>(item->GetChildByPath("icon"))
                             : nullptr;
            // An item without an icon still takes its place, which keeps the positions of the
            // others.
            icons.push_back(icon != nullptr ? icon->url() : "<none>");
        }
        return icons;
    }
    std::vector<std::string> RowIcons(int index) {
        platform::ui::Component* row = RowOf("WT_PrizePanel.MailList", index);
        return Icons(row != nullptr
                         ? dynamic_cast<platform::ui::List*>(row->GetChildByPath("itemList"))
                         : nullptr);
    }
    std::vector<std::string> InfoIcons() {
        return Icons(
            dynamic_cast<platform::ui::List*>(Driver().Find("WT_PrizeInfoPanel.itemList")));
    }
    // The expected address comes from GetDropIcon, so the tests pin down which drops are shown and
    // in what order, not the spelling of the address.
    static std::string Icon(LogicDef::DROP_TYPE type, int32_t param) {
        return UICommonFun::GetDropIcon(static_cast<int32_t>(type), param);
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

TEST_F(MailboxTest, OpeningAsksForTheWholeListAndEndsTheLoginNotice) {
    // Set beforehand, so that finding it false afterwards is the work of the opening.
    Mails().m_LoginNotice = true;
    m_Harness.Open(UI_WND::WT_PrizePanel);
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(Mails().m_LoginNotice);
    EXPECT_FALSE(m_Harness.Sent(c2s_get_prize_info_request).empty());
    EXPECT_TRUE(Driver().Visible("WT_PrizePanel.noMail"));
}

TEST_F(MailboxTest, ListsUncollectedMailsFirstNewestFirstAndTiesByTheLowerId) {
    // 5 and 7 are both 60 seconds old, so the lower id goes first, although 7 is added before it.
    // Mail 3 is the newest at 10 seconds but comes last because it is collected.
    Open({{7, "Seven", 60}, {5, "Five", 60}, {9, "Older", 600}, {3, "Taken", 10, true}});
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Five", "Seven", "Older", "Taken"}));
    // In the read controller page 1 marks a mail still to be collected, page 0 a collected one.
    EXPECT_EQ(ReadPage(0), 1);
    EXPECT_EQ(ReadPage(3), 0);
    EXPECT_FALSE(Driver().Visible("WT_PrizePanel.noMail"));
    EXPECT_FALSE(Driver().Grayed("WT_PrizePanel.collectBtn"));
}

TEST_F(MailboxTest, RowsShowTheRemainingLifetimeAndTheAge) {
    Open({{1, "Old", 8 * kDay}, {2, "Taken", kDay, true}});
    const auto text = [](const char* key, int32_t seconds) {
        return UICommonFun::FormatStr2(LAN_TYPE::UI, key, UICommonFun::GetNearTime(seconds));
    };
    // Seven days minus eight would be negative; the row must show 0 instead.
    EXPECT_EQ(Row(0, "exileTxt"), text("mailLeftTime", 0)) << "past its seven days";
    EXPECT_EQ(Row(0, "receiveTxt"), text("mailNearTime", 8 * kDay));
    // A collected mail lives three days: sent one day ago, it has two left.
    EXPECT_EQ(Row(1, "exileTxt"), text("mailLeftTime", 2 * kDay)) << "three days from sending";
}

TEST_F(MailboxTest, TheStripShowsItemsThenGoldThenMoneyAndNothingOnceCollected) {
    using DT = LogicDef::DROP_TYPE;
    // The gift has no money and so gets no money icon, while the second mail has no items and
    // begins with gold.
    Open({{1, "Gift", 60, false, 100, 0, {{3, 1, 5}, {4, 2, 10}}},
          {2, "Both", 120, false, 7, 9, {}},
          {3, "Taken", 30, true, 100, 0, {{3, 1, 5}}}});
    EXPECT_EQ(RowIcons(0),
              (std::vector<std::string>{Icon(DT::dtCard, 1), Icon(DT::dtRandomCard1, 2),
                                        Icon(DT::dtGold, 0)}));
    EXPECT_EQ(RowIcons(1), (std::vector<std::string>{Icon(DT::dtGold, 0), Icon(DT::dtMoney, 0)}));
    EXPECT_TRUE(RowIcons(2).empty());

    // Row 2 is "Taken": at 30 seconds it is the newest, but collected mails sort last.
    ASSERT_TRUE(Driver().TapItem("WT_PrizePanel.MailList", 2)) << Driver().LastFailure();
    m_Harness.Advance(0.5f);
    ASSERT_TRUE(m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_PrizeInfoPanel));
    EXPECT_EQ(Driver().Text("WT_PrizeInfoPanel.mailTitle"), "Taken");
    // State 1 is the collected mail; a mail still to be collected opens with state 0.
    EXPECT_EQ(Driver().Page("WT_PrizeInfoPanel", "state"), 1);
    EXPECT_EQ(InfoIcons(), (std::vector<std::string>{Icon(DT::dtCard, 1), Icon(DT::dtGold, 0)}))
        << "the mail window still lists what was collected";
}

TEST_F(MailboxTest, CollectAllAsksForEveryMailOrSaysThereIsNothingLeft) {
    Open({{1, "Open", 60}, {2, "Taken", 60, true}});
    ASSERT_TRUE(Driver().Tap("WT_PrizePanel.collectBtn"));
    m_Harness.Advance(0.1f);
    // The request needs some frames to reach the server, so the test runs on until it is recorded.
    ASSERT_TRUE(
        m_Harness.RunUntil([&] { return !m_Harness.Sent(c2s_request_get_prize_present).empty(); }));
    // Four zero bytes are mail id 0, the request for all mails.
    EXPECT_EQ(m_Harness.Sent(c2s_request_get_prize_present).front().m_Body,
              (std::vector<uint8_t>{0, 0, 0, 0}));

    // The flag is set by hand, so no waiting mail is left whatever the server does with the first
    // request.
    Mails().GetPrize(1)->m_IsGetPresent = true;
    ASSERT_TRUE(Driver().Tap("WT_PrizePanel.collectBtn"));
    m_Harness.Advance(0.1f);
    // The one request is still that of the first tap; the second tap led to the notice instead.
    EXPECT_EQ(m_Harness.Sent(c2s_request_get_prize_present).size(), 1u);
    EXPECT_EQ(m_Harness.Notices(), std::vector<std::string>{"没有可领取的附件"});
}

TEST_F(MailboxTest, DeleteAllAsksFirstAndThenSendsTheRequestForAll) {
    Open({{1, "Open", 60}});
    ASSERT_TRUE(Driver().Tap("WT_PrizePanel.deleteBtn"));
    m_Harness.Advance(0.5f);
    const auto box = m_Harness.MessageBox();
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text, UICommonFun::GetUIStr("MailL4"));
    EXPECT_TRUE(m_Harness.Sent(c2s_remove_prize_request).empty()) << "nothing before OK";
    // front() below needs at least one button. The first one is taken to be OK.
    ASSERT_FALSE(box.buttons.empty());
    ASSERT_TRUE(Driver().Tap("WT_MessageBox." + box.buttons.front().name));
    ASSERT_TRUE(
        m_Harness.RunUntil([&] { return !m_Harness.Sent(c2s_remove_prize_request).empty(); }));
    // Id 0 again, here for removing all mails.
    EXPECT_EQ(m_Harness.Sent(c2s_remove_prize_request).front().m_Body,
              (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(MailboxTest, AnEmptyMailboxGreysBothButtonsAndTheyDoNothing) {
    Open({});
    EXPECT_TRUE(Driver().Grayed("WT_PrizePanel.collectBtn"));
    EXPECT_TRUE(Driver().Grayed("WT_PrizePanel.deleteBtn"));
    // The handlers are called directly, past the greyed buttons, to show that they check for an
    // empty mailbox themselves.
    Window()->OnCollectAllBtnClick();
    Window()->OnRemoveAllBtnClick();
    m_Harness.Advance(0.5f);
    EXPECT_TRUE(m_Harness.Notices().empty());
    EXPECT_FALSE(m_Harness.MessageBox().shown);
    EXPECT_TRUE(m_Harness.Sent(c2s_request_get_prize_present).empty());
}

TEST_F(MailboxTest, ARunOfChangeNoticesRedrawsOnceAMomentAfterTheLast) {
    Open({{1, "First", 60}});
    // Added without Put, which would redraw at once and leave nothing for the events to do.
    m_Harness.AddMail(2, "Second");
    // The UI steps every second frame of 1/60 s: a step of 0.033 s after each pair.
    m_Harness.Fire(EVENT_TYPE_N_GetPrizeInfoRespond);
    m_Harness.Frames(2);
    // The second event restarts the wait. Two frames later 0.067 s have passed since the first
    // event but only 0.033 s since this one, and the row must still be missing.
    m_Harness.Fire(EVENT_TYPE_N_GetPrizeInfoRespond);
    m_Harness.Frames(2);
    EXPECT_EQ(Driver().NumItems("WT_PrizePanel.MailList"), 1) << "0.033 s after the second";
    m_Harness.Frames(2);
    // Now 0.067 s have passed since the second event, and the one delayed redraw has taken place.
    EXPECT_EQ(Driver().NumItems("WT_PrizePanel.MailList"), 2);
}

TEST_F(MailboxTest, TheMailWindowCollectsOnceAndKeepsItsContentWhenTheMailGoes) {
    Open({{4, "Gift", 60, false, 0, 50, {}}});
    // The 4 is the id of the mail to show.
    m_Harness.Open(UI_WND::WT_PrizeInfoPanel, 4);
    m_Harness.Advance(0.5f);
    EXPECT_EQ(Driver().Page("WT_PrizeInfoPanel", "state"), 0);
    EXPECT_EQ(Driver().NumItems("WT_PrizeInfoPanel.itemList"), 1);

    // The store is emptied behind the window's back. The event that follows makes the window look
    // for its mail again, and it has to keep what it drew.
    Mails().m_PrizeArray.clear();
    m_Harness.Fire(EVENT_TYPE_N_RespondGetPlayerName);
    m_Harness.Advance(0.1f);
    EXPECT_EQ(Driver().Text("WT_PrizeInfoPanel.mailTitle"), "Gift") << "kept";
    ASSERT_TRUE(Driver().Tap("WT_PrizeInfoPanel.collectBtn"));
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_PrizeInfoPanel));
    // With its mail gone the button only closes the window.
    EXPECT_TRUE(m_Harness.Sent(c2s_request_get_prize_present).empty()) << "nothing to collect";

    // The mailbox is still open underneath, so Put can be used again; the mail window was closed
    // by the tap and has to be opened anew.
    Put({{4, "Gift", 60, false, 0, 50, {}}});
    m_Harness.Open(UI_WND::WT_PrizeInfoPanel, 4);
    m_Harness.Advance(0.5f);
    ASSERT_TRUE(Driver().Tap("WT_PrizeInfoPanel.collectBtn"));
    ASSERT_TRUE(
        m_Harness.RunUntil([&] { return !m_Harness.Sent(c2s_request_get_prize_present).empty(); }));
    // Here the body is the single mail's id, 4, lowest byte first.
    EXPECT_EQ(m_Harness.Sent(c2s_request_get_prize_present).front().m_Body,
              (std::vector<uint8_t>{4, 0, 0, 0}));
}

}  // namespace

namespace {

// The bundled account's mails as the bundled game server sends them: "Welcome" and "Gift" wait
// to be collected, "Season end" is collected, and a broken record is dropped.
TEST(MailboxBundledTest, CollectingAllMarksEveryWaitingMailCollected) {
    zvtest::WindowHarness harness{std::string(ZV_SOURCE_DIR) + "/data"};
    ASSERT_TRUE(harness.Start()) << "failed at " << harness.Failure();
    harness.Open(UI_WND::WT_PrizePanel);
    PrizeData& mails = harness.Data().m_Prize;
    // The store and the rows are both waited for, because the list is redrawn a moment after the
    // mails arrive.
    ASSERT_TRUE(harness.RunUntil([&] {
        return mails.GetPrize(1) != nullptr && mails.GetPrize(2) != nullptr &&
               mails.GetPrize(3) != nullptr &&
               harness.Driver().NumItems("WT_PrizePanel.MailList") == 3;
    })) << "the list arrives and is drawn";
    // Checked only once the list is in, since before that every mail would be missing.
    EXPECT_EQ(mails.GetPrize(4), nullptr);
    auto* window = harness.Window<UIPrizePanel>(UI_WND::WT_PrizePanel);
    // One report line for each listed mail.
    EXPECT_EQ(window->GetReportTexts().size(), 3u);

    ASSERT_TRUE(harness.Driver().Tap("WT_PrizePanel.collectBtn")) << harness.Driver().LastFailure();
    ASSERT_TRUE(harness.RunUntil(
        [&] { return mails.GetPrize(1)->m_IsGetPresent && mails.GetPrize(3)->m_IsGetPresent; }));
    ASSERT_TRUE(harness.RunUntil([&] {
        // The texts are fetched anew on each pass, as the rows change only with the delayed
        // redraw.
        const auto texts = window->GetReportTexts();
        return std::all_of(texts.begin(), texts.end(), [](const std::string& line) {
            // "not collected" ends with " collected" too, so the second condition is needed to
            // rule it out.
            return line.ends_with(" collected") && !line.ends_with("not collected");
        });
    })) << "redrawn after the store's change notice";
}

}  // namespace
