// The chest window over the four slots of the rebate store and the bundled game server: the
// timer button's page, cost and times by the operation the slot offers, the gold confirmation,
// the advert button, the contents with the sweep-card entry, the events it follows and its
// closing once its slot is empty.
#include "ui/lobby/UIChestMainPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConstConfigKey.h"
#include "config/tables/ConfigSetting.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "tests/support/CaseName.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UICommonFun.h"
#include "world/World.h"

using namespace game;

namespace {

// Runs the chest window inside a started client with the bundled game server, and judges it by
// what it draws, the notices it shows and the request bodies the server received. SetUp waits for
// the handshake, then loads two small tables, fixes the price and empties the four slots, so that
// a test's own slots decide the outcome. A test fills slots with end times counted from Now(),
// opens the window on a slot, taps, and compares. Requests travel asynchronously, so Operations()
// flushes before it reads them.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Box 7701 holds present 77701: gold, a daily-benefit counter the window leaves out, a card
// whose count list is short, and sweep cards; box 7702 the same present without sweep cards.
constexpr std::string_view kBoxes =
    "Id\tShowQuality\tUnlockTime\tPresentID\tIconName\tName\tDesc\n"
    "7701\t2\t600\t77701\tbox_2\t2\t12\n"
    "7702\t1\t600\t77702\tbox_1\t1\t11\n";
// Drop columns with the same number belong together: present 77701 reads as (type 2, param 0,
// count 100), (36, 0, 1) and (3, 4, blank). Present 77702 leaves columns 2 and 3 blank and so
// yields a single drop.
constexpr std::string_view kPresents =
    "PresentID\tShowRandomDrop\tDropType1\tDropType2\tDropType3\tDropParam1\tDropParam2\t"
    "DropParam3\tDropCount1\tDropCount2\tDropCount3\tCanSelectAllCard\tSelectCardQuality\t"
    "SelectCardCount\tUIShowSweepCard\n"
    "77701\t0\t2\t36\t3\t0\t0\t4\t100\t1\t\t0\t0\t0\t5\n"
    "77702\t0\t2\t\t\t0\t\t\t100\t\t\t0\t0\t0\t\n";

// Written over the configured price in SetUp, so expected costs are whole multiples of it: 61 s
// counts as two minutes and costs 20.
constexpr int32_t kPricePerMinute = 10;
const char* const kChest = "WT_ChestMainPanel";

std::string Path(const char* child) {
    return std::string(kChest) + "." + child;
}

class UIChestMainPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // against a client that has not started.
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        // The handshake's syncs end with the gold; a later one would overwrite the fixture's.
        ASSERT_TRUE(m_Harness.RunUntil([&] {
            return Rebates().m_RandomBoxList.size() == 4 && m_Harness.Data().m_Player.m_Gold == 100;
        }));
        // A logic tick sets the world's clock, which the server time counts from.
        m_Harness.Advance(0.1f);
        ConfigExport& tables = *ConfigManager::Inst->m_Configs;
        // The tests also use boxes 1 to 3, which are not in kBoxes, so they rely on this load
        // leaving the bundled rows in place.
        ASSERT_TRUE(tables.LoadRandomBoxSetting("RandomBoxSetting.bytes", Bytes(kBoxes)));
        ASSERT_TRUE(tables.LoadPresentSetting("PresentSetting.bytes", Bytes(kPresents)));
        ConfigSetting* price = tables.m_ConfigSettings.Find(
            static_cast<int32_t>(CONST_CONFIG_KEY::cskRandomBoxClearTimeCostPerMinute));
        ASSERT_NE(price, nullptr);
        price->value = kPricePerMinute;
        // A box left over from the sync could be unlocking, and that alone turns a locked slot's
        // button from starting the unlock to paying gold.
        for (int32_t slot = 1; slot <= 4; ++slot) {
            Slot(slot, 0, 0);
        }
        // Far above the dearest speed-up in these tests, 180 minutes at 10 = 1800, so gold is
        // short just where a test lowers it.
        m_Harness.SetGold(100000);
    }

    RebateData& Rebates() { return m_Harness.Data().m_Rebate; }
    int32_t Now() const { return m_Harness.GetWorld().GetServerTime(); }
    // Box 0 means an empty slot. An end time of 0 means the unlock has not started, a future one
    // that it is running, a past one that the box can be opened.
    void Slot(int32_t slot, int32_t boxID, int64_t endTime) {
        m_Harness.SetRandomBox(slot, boxID, endTime);
    }
    // Half a second passes before the window is returned, so a countdown may already have moved
    // on. Tests that compare exact seconds open the window themselves and run a single frame.
    UIChestMainPanel* Open(int32_t slot) {
        m_Harness.Open(UI_WND::WT_ChestMainPanel, slot);
        m_Harness.Advance(0.5f);
        return m_Harness.Window<UIChestMainPanel>(UI_WND::WT_ChestMainPanel);
    }
    bool Shown() const { return m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_ChestMainPanel); }
    // A failed assertion leaves this helper but not the calling test, which goes on and may report
    // follow-up failures.
    void Tap(const std::string& path) {
        ASSERT_TRUE(m_Harness.Driver().Tap(path)) << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.3f);
    }
    // The chest operations the server received, as (operation, slot), once every request sent
    // so far has arrived.
    std::vector<std::vector<uint8_t>> Operations() {
        // A non-fatal check, because the fatal kind cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(m_Harness.Flush());
        std::vector<std::vector<uint8_t>> bodies;
        for (const auto& request : m_Harness.Sent(c2s_request_randombox_op)) {
            // Two bytes per body: {1, 3} starts the unlock in slot 3, {2, 3} opens its box and {3,
            // 3} speeds it up for gold.
            bodies.push_back(request.m_Body);
        }
        return bodies;
    }
    static std::string ErrorText(int32_t number) {
        return ConfigManager::Inst->GetStr(LAN_TYPE::Error, std::to_string(number));
    }
    std::vector<std::string> Notices() const { return m_Harness.Notices(); }
    static std::string Url(const platform::ui::Component* row, const char* child) {
        const auto* loader =
            row != nullptr ? dynamic_cast<const platform::ui::Loader*>(row->GetChildByPath(child))
                           : nullptr;
        return loader != nullptr ? loader->url() : "<none>";
    }
    static std::string RowText(const platform::ui::Component* row, const char* child) {
        const auto* text =
            row != nullptr
                ? dynamic_cast<const platform::ui::TextField*>(row->GetChildByPath(child))
                : nullptr;
        return text != nullptr ? text->text() : "<none>";
    }
    std::string Text(const char* child) { return m_Harness.Driver().Text(Path(child)); }
    int Page(const char* child, const char* ctrl) {
        // An empty child name addresses the window itself, as in Page("", "time"). The first
        // character is read without a check, so child must not be null.
        return m_Harness.Driver().Page(child[0] != 0 ? Path(child) : kChest, ctrl);
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

// --- the timer button ----------------------------------------------------------------------

struct TimerCase {
    const char* name;
    // Seconds from now to the unlock's end of the shown slot 1 (nullopt: not started), and of
    // another box in slot 2 (nullopt: slot 2 empty).
    std::optional<int32_t> endIn;
    std::optional<int32_t> otherEndIn;
    // 0 offers to start the unlock, 1 to finish it for gold, 2 to open the box.
    int page;
    // Compared on the gold page alone; the other cases leave it at 0.
    int32_t cost;
    int32_t seconds;
    int timePage;
};

class TimerButtonTest : public UIChestMainPanelTest,
                        public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerButtonTest, ShowsTheOperationOfTheSlotWithItsCostAndTime) {
    const TimerCase& c = GetParam();
    // Box 2 unlocks in 10800 s.
    Slot(1, 2, c.endIn ? Now() + *c.endIn : 0);
    // The second box matters through its running unlock: with it, a locked slot 1 offers the gold
    // page in place of the start.
    if (c.otherEndIn) {
        Slot(2, 1, Now() + *c.otherEndIn);
    }
    m_Harness.Open(UI_WND::WT_ChestMainPanel, 1);
    // One frame keeps the clock close to the Now() used above. If a second passed, the case with
    // 61 s left would read 60 and cost one minute instead of two.
    m_Harness.Frames(1);

    EXPECT_EQ(Page("timerBtn", "status"), c.page);
    EXPECT_EQ(Page("", "time"), c.timePage);
    // The two timed pages format differently: the gold page has the cost on the button and the
    // exact time beside it, the unlock page the same rounded time in both places.
    switch (c.page) {
        case UIChestMainPanel::kTimerPageGold:
            EXPECT_EQ(Text("timerBtn.value"), std::to_string(c.cost));
            EXPECT_EQ(Text("timerValue"), UICommonFun::FormatTimeCn(c.seconds, false, false));
            break;
        case UIChestMainPanel::kTimerPageUnlock:
            EXPECT_EQ(Text("timerBtn.value"), UICommonFun::GetNearTime(c.seconds));
            EXPECT_EQ(Text("timerValue"), UICommonFun::GetNearTime(c.seconds));
            break;
        // An unlocked box has neither cost nor time left to show, so both texts must be blank.
        default:
            EXPECT_EQ(Text("timerBtn.value"), "");
            EXPECT_EQ(Text("timerValue"), "");
    }
}

// The cost is the remaining time in minutes, rounded up, times the price: 59 s gives 1 x 10, 61 s
// gives 2 x 10. A box whose unlock has not started counts in full, 10800 s being 180 minutes and
// so 1800 gold.
INSTANTIATE_TEST_SUITE_P(
    Operations, TimerButtonTest,
    ::testing::Values(TimerCase{"Locked", std::nullopt, std::nullopt, 0, 0, 10800, 0},
                      TimerCase{"UnlockingWith59sLeftCostsOneMinute", 59, std::nullopt, 1,
                                kPricePerMinute, 59, 0},
                      TimerCase{"UnlockingWith61sLeftCostsTwoMinutes", 61, std::nullopt, 1,
                                2 * kPricePerMinute, 61, 0},
                      TimerCase{"LockedWhileAnotherUnlocksCostsTheWholeTime", std::nullopt, 300, 1,
                                180 * kPricePerMinute, 10800, 0},
                      TimerCase{"Unlocked", -1, std::nullopt, 2, 0, 0, 1}),
    zvtest::CaseName{});

TEST_F(UIChestMainPanelTest, TheLockedBoxsGoldSpeedUpAsksWithTheWholeTimeAndSendsOnOk) {
    Slot(1, 2, 0);
    Slot(2, 1, Now() + 300);
    Open(1);

    Tap(Path("timerBtn"));
    const zvtest::WindowHarness::MessageBoxView box = m_Harness.MessageBox();
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text,
              UICommonFun::FormatStr2(LAN_TYPE::UI, "RamdomBoxGoldClearCD", 180 * kPricePerMinute,
                                      UICommonFun::GetNearTime(10800)));
    // Operations() flushes first, so an empty result means that nothing was sent, not that a
    // request is still on its way.
    EXPECT_TRUE(Operations().empty()) << "nothing goes out before the player agrees";

    Tap("WT_MessageBox.n9");
    EXPECT_EQ(Operations(), (std::vector<std::vector<uint8_t>>{{3, 1}}));
}

TEST_F(UIChestMainPanelTest, OkAfterTheUnlockEndedShowsTheErrorAndSendsNothing) {
    Slot(1, 1, Now() + 30);
    Open(1);
    Tap(Path("timerBtn"));
    ASSERT_TRUE(m_Harness.MessageBox().shown);

    // The slot changes while the confirmation is still open. What was true at the first tap no
    // longer holds, so the state has to be checked again on OK.
    Slot(1, 1, Now() - 1);
    Tap("WT_MessageBox.n9");

    EXPECT_EQ(Notices(), std::vector<std::string>{ErrorText(210)});
    EXPECT_TRUE(Operations().empty());
}

struct TapCase {
    const char* name;
    std::optional<int32_t> endIn;
    int32_t gold;
    std::vector<std::vector<uint8_t>> sent;
    // Number of the expected error text, or 0 when no notice may appear.
    int32_t error;
};

class TimerTapTest : public UIChestMainPanelTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TimerTapTest, SendsTheAllowedOperationOrShowsTheStoresRefusal) {
    const TapCase& c = GetParam();
    Slot(3, 1, c.endIn ? Now() + *c.endIn : 0);
    Open(3);
    // Set after the window has opened, so the outcome depends on the gold held at the moment of
    // the tap.
    m_Harness.SetGold(c.gold);

    Tap(Path("timerBtn"));
    // The speed-up asks first, while starting and opening send at once. Confirming when a box is
    // shown lets one body serve all the cases.
    if (m_Harness.MessageBox().shown) {
        Tap("WT_MessageBox.n9");
    }

    EXPECT_EQ(Operations(), c.sent);
    EXPECT_EQ(Notices(), c.error != 0 ? std::vector<std::string>{ErrorText(c.error)}
                                      : std::vector<std::string>{});
}

// With about 100 s left the speed-up costs two minutes, 20 gold: a balance of 20 is just enough
// and 19 is refused with error 22. Starting and opening work with no gold at all.
INSTANTIATE_TEST_SUITE_P(
    Taps, TimerTapTest,
    ::testing::Values(TapCase{"StartsTheUnlock", std::nullopt, 0, {{1, 3}}, 0},
                      TapCase{"OpensTheUnlockedBox", -1, 0, {{2, 3}}, 0},
                      TapCase{"SpeedsUpForGold", 100, kPricePerMinute * 2, {{3, 3}}, 0},
                      TapCase{"LacksTheGold", 100, kPricePerMinute * 2 - 1, {}, 22}),
    zvtest::CaseName{});

// --- the advert button -----------------------------------------------------------------------

struct AdvertCase {
    const char* name;
    // Adverts already used out of three, so 1 reads as "(2/3)".
    int32_t claims;
    std::optional<int32_t> endIn;
    std::string value;
    // Follows the adverts left, not whether the slot can be sped up: an unlocked box with three
    // left is not greyed, yet its tap is refused.
    bool grayed;
    int32_t error;
};

class AdvertTest : public UIChestMainPanelTest, public ::testing::WithParamInterface<AdvertCase> {};

TEST_P(AdvertTest, ReadsTheAdvertsLeftAndRefusesWhatCannotBeSpedUp) {
    const AdvertCase& c = GetParam();
    Rebates().m_RebateCounts[UIChestMainPanel::ADVERTISE_REBATE_ID] = c.claims;
    Rebates().m_HaveFreeADPrivilege = true;
    Slot(2, 1, c.endIn ? Now() + *c.endIn : 0);
    Open(2);
    EXPECT_EQ(Text("adBtn.value"), c.value);
    EXPECT_EQ(m_Harness.Driver().Grayed(Path("adBtn")), c.grayed);
    // The claim is measured as a difference, so requests of this kind sent before the tap do not
    // count.
    const size_t claimsBefore = m_Harness.Sent(c2s_request_rebate_present).size();

    Tap(Path("adBtn"));

    // Called for its flush; the result is not needed. Without it the claim could still be under
    // way when the requests are read below.
    Operations();
    const auto claims = m_Harness.Sent(c2s_request_rebate_present);
    if (c.error != 0) {
        EXPECT_EQ(Notices(), std::vector<std::string>{ErrorText(c.error)});
        EXPECT_EQ(claims.size(), claimsBefore);
    } else {
        EXPECT_EQ(Notices(), std::vector<std::string>{});
        // Fatal, because back() on an empty list would be undefined.
        ASSERT_EQ(claims.size(), claimsBefore + 1);
        // Low byte first: 109 in two bytes, then slot 2 in four.
        EXPECT_EQ(claims.back().m_Body, (std::vector<uint8_t>{109, 0, 2, 0, 0, 0, 1}))
            << "the advert rebate for slot 2";
    }
}

// The last case has two grounds for refusal, no adverts and a finished unlock. It expects 210 and
// not 211, so the slot's state is checked before the adverts left.
INSTANTIATE_TEST_SUITE_P(
    Adverts, AdvertTest,
    ::testing::Values(AdvertCase{"NoneLeftIsGreyedAndRefused", 3, 100, "(0/3)", true, 211},
                      AdvertCase{"LeftSpeedsTheUnlockUp", 1, 100, "(2/3)", false, 0},
                      AdvertCase{"UnlockedBoxWithAdvertsLeft", 0, -1, "(3/3)", false, 210},
                      AdvertCase{"UnlockedBoxWithoutAdvertsLeft", 3, -1, "(0/3)", true, 210}),
    zvtest::CaseName{});

TEST_F(UIChestMainPanelTest, OnlyBoxesBelowQuality3OfferTheAdvertAndThePrivilegeShows) {
    struct Case {
        int32_t box;
        bool privilege;
        int adPage;
        int privilegePage;
    };
    for (const Case& c : {Case{1, false, 0, 0}, Case{2, true, 0, 1}, Case{3, false, 1, 0}}) {
        Slot(1, c.box, 0);
        Rebates().m_HaveFreeADPrivilege = c.privilege;
        Open(1);
        EXPECT_EQ(Page("", "adBtnHide"), c.adPage) << "box " << c.box;
        EXPECT_EQ(m_Harness.Driver().Visible(Path("adBtn")), c.adPage == 0) << "box " << c.box;
        EXPECT_EQ(Page("", "privilegeStat"), c.privilegePage) << "box " << c.box;
        // Hidden after each round, so that the next Open() is a fresh showing that reads the new
        // box and privilege.
        m_Harness.Hide(UI_WND::WT_ChestMainPanel);
        m_Harness.Advance(0.5f);
    }
}

// --- the contents ----------------------------------------------------------------------------

TEST_F(UIChestMainPanelTest, ListsTheShownDropsAndTheSweepCardsLast) {
    Slot(1, 7701, 0);
    UIChestMainPanel* chest = Open(1);
    ASSERT_NE(chest, nullptr);
    using Drop = UIChestMainPanel::DropData;
    // Entries are (type, param, count). The closing {0, 0, 0} stands for the sweep cards, whose
    // count is kept apart as text.
    EXPECT_EQ(chest->_dropList, (std::vector<Drop>{{2, 0, 100}, {3, 4, 0}, {0, 0, 0}}))
        << "the daily-benefit counter is left out, the short count list reads as 0";
    EXPECT_EQ(chest->_presentUIShowSweepCardCount, "5");
    EXPECT_EQ(Text("chestLvl"), ConfigManager::Inst->GetStr(LAN_TYPE::RandomBoxSettingTB, 2));
    EXPECT_EQ(Text("chestName"), UICommonFun::GetUIStr("RandomBoxQuality2"));
    EXPECT_EQ(m_Harness.Driver().Url(Path("chest")), "ui://avatar/box_2");

    // Fatal, because the rows are fetched by index below.
    ASSERT_EQ(m_Harness.Driver().NumItems(Path("randomList")), 3);
    const auto row = [&](int index) {
        return dynamic_cast<platform::ui::Component*>(chest->_randomList->GetChildAt(index));
    };
    EXPECT_EQ(Url(row(0), "icon"), UICommonFun::GetDropIcon(2, 0));
    EXPECT_EQ(RowText(row(0), "count"), UICommonFun::GetDropShowCount(2, 0, 100));
    EXPECT_EQ(Url(row(2), "icon"), UIChestMainPanel::kSweepCardIcon);
    EXPECT_EQ(RowText(row(2), "count"), "x5");

    // Shown again on a box whose present has no sweep cards.
    m_Harness.Hide(UI_WND::WT_ChestMainPanel);
    m_Harness.Advance(0.5f);
    Slot(2, 7702, 0);
    Open(2);
    // The pointer comes from the first opening, so this also relies on the hidden window object
    // being shown again, with its old list replaced and not added to.
    EXPECT_EQ(chest->_dropList, (std::vector<Drop>{{2, 0, 100}}));
    EXPECT_EQ(chest->_presentUIShowSweepCardCount, "");
    EXPECT_EQ(m_Harness.Driver().NumItems(Path("randomList")), 1);
}

// --- events and closing ----------------------------------------------------------------------

TEST_F(UIChestMainPanelTest, RedrawsOnlyForTheAdvertRebateTheBaseDataAndItsOwnSlot) {
    struct Case {
        int32_t evt;
        // A rebate id for the rebate event and a slot for the random box event, where 0 redraws as
        // well as the window's own slot 2.
        int32_t arg;
        bool redraws;
    };
    const Case cases[] = {
        {EVENT_TYPE_N_OnSyncRebateInfo, UIChestMainPanel::ADVERTISE_REBATE_ID, true},
        {EVENT_TYPE_N_OnSyncRebateInfo, 106, false},
        {EVENT_TYPE_N_OnSyncRebateBaseData, 0, true},
        {EVENT_TYPE_N_OnRefreshRandomBoxdata, 0, true},
        {EVENT_TYPE_N_OnRefreshRandomBoxdata, 2, true},
        {EVENT_TYPE_N_OnRefreshRandomBoxdata, 3, false},
        {EVENT_TYPE_N_OnSyncPlayerGold, 0, false},
    };
    Slot(2, 1, 0);
    Open(2);
    int32_t claims = 0;
    for (const Case& c : cases) {
        const std::string before = Text("adBtn.value");
        // The advert text serves as the probe: the count changes silently, so a new text proves a
        // redraw. The values run 1, 2, 0, 1 and so on, so neighbours differ and a redraw cannot
        // leave the text as it was.
        Rebates().m_RebateCounts[UIChestMainPanel::ADVERTISE_REBATE_ID] = ++claims % 3;
        m_Harness.Fire(c.evt, c.arg);
        EXPECT_EQ(Text("adBtn.value") != before, c.redraws) << "event " << c.evt << " " << c.arg;
        // Back to what is drawn, whatever the event did.
        m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateBaseData);
    }
}

TEST_F(UIChestMainPanelTest, ClosesOnceTheServerHasEmptiedItsSlot) {
    Slot(1, 1, Now() - 1);
    Open(1);

    Tap(Path("timerBtn"));

    // The bundled game server empties slot 1 when its box is opened.
    EXPECT_TRUE(m_Harness.RunUntil([&] { return !Shown(); }));
    // The past end time made the button offer the opening, so a single operation 2 for slot 1 is
    // expected, with no confirmation in between.
    EXPECT_EQ(Operations(), (std::vector<std::vector<uint8_t>>{{2, 1}}));
    EXPECT_EQ(Rebates().GetRandomBoxDataByIndex(1)->wBoxID, 0);
}

TEST_F(UIChestMainPanelTest, ClosesWithinASecondOfItsSlotEmptyingWithoutAnEvent) {
    Slot(4, 1, Now() - 1);
    Open(4);
    // Changes the stored slot without firing an event, which leaves the window's own periodic step
    // to notice it.
    Slot(4, 0, 0);

    // Open() has already run 0.5 s, so this reaches 0.8 s, short of the one-second step.
    m_Harness.Advance(0.3f);
    ASSERT_TRUE(Shown()) << "before the timer's step";
    // Brings the total to 1.6 s, past that step.
    m_Harness.Advance(0.8f);
    EXPECT_FALSE(Shown());
}

}  // namespace
