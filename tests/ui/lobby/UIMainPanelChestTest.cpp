// The lobby's own rhythm: the four chest slots and their count-downs, the chest window a slot
// opens, the main-quest tracker over rebate group 108 with its two clicks, the guild-history
// poll, and the tutorial and after-battle advert checks, over the bundled game server on a
// manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/QuestData.h"
#include "data/RebateData.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressBar.h"
#include "tests/support/CaseName.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UICommonFun.h"
#include "ui/lobby/UIChestMainPanel.h"
#include "ui/lobby/UIMainPanel.h"
#include "world/Player.h"
#include "world/World.h"

using namespace game;

namespace {

// The span does not own its bytes, so the text behind it must outlive its use. kQuests is a
// constant and does.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Main-line quests: 9006 reach 100 cups, 9058 three quality-4 cards in the deck.
constexpr std::string_view kQuests =
    "QuestID\tUseType\tStarLv\tDayReset\tWeekReset\tPresentID\tAchieveType\tAchieveParam\t"
    "AchieveCount\n"
    "9006\t2\t1\t0\t0\t101\t6\t0\t100\n"
    "9058\t2\t1\t0\t0\t101\t58\t4\t3\n";

// The tests put slots, cups, quests and claims straight into the game data, then call a refresh or
// check of the lobby or let the manual clock run, and read the result from the views or the sent
// requests. Filling a slot does not redraw it; a refresh, the slot event or a count-down step does
// that.
class UIMainPanelChestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        // A logic tick sets the world's clock, which the server time counts from.
        m_Harness.Advance(0.1f);
        // The tracker tests rely on these two rows: quests 9006 and 9058 are found, while 9999 has
        // no row.
        ASSERT_TRUE(
            ConfigManager::Inst->m_Configs->LoadQuestSetting("QuestSetting.bytes", Bytes(kQuests)));
        // Box 0 with end time 0 is an empty slot, so the tests start from four hidden chests.
        for (int32_t slot = 1; slot <= 4; ++slot) {
            Slot(slot, 0, 0);
        }
        // As a start of the client sets it; an earlier test of this program may have used it.
        UIManager::Inst->m_RunFlags.m_IsLoginShowGuide40 = true;
    }

    RebateData& Rebates() { return m_Harness.Data().m_Rebate; }
    QuestData& Quests() { return m_Harness.Data().m_Quest; }
    int32_t Now() const { return m_Harness.GetWorld().GetServerTime(); }
    // The end time is absolute server time in seconds: 0 means the unlock has not started, a later
    // time than Now() that it is running, and an earlier one that it is done.
    void Slot(int32_t slot, int32_t boxID, int64_t endTime) {
        m_Harness.SetRandomBox(slot, boxID, endTime);
    }
    // Opens the lobby only if it is not shown, so repeated calls in one test work on the same
    // window. The extra frame lets a newly opened window run once before it is read.
    UIMainPanel* Lobby() {
        if (!m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_Main)) {
            m_Harness.Open(UI_WND::WT_Main);
            m_Harness.Frames(1);
        }
        return m_Harness.Window<UIMainPanel>(UI_WND::WT_Main);
    }
    void SetCups(int32_t cups) {
        Player* player = m_Harness.GetWorld().GetClientPlayer();
        // Ends only this helper on failure; the calling test continues with the failure recorded.
        ASSERT_NE(player, nullptr);
        player->m_Cup = cups;
    }
    bool Shown(UI_WND wnd) const { return m_Harness.UI().m_WndMgr->IsPanelShow(wnd); }
    // Takes the chest's name within the lobby, such as "chest2", and gives the page its controller
    // stands on.
    int Page(const std::string& chest, const char* ctrl) {
        return m_Harness.Driver().Page("WT_Main." + chest, ctrl);
    }
    std::string Desc(const std::string& chest) {
        return m_Harness.Driver().Text("WT_Main." + chest + ".desc");
    }
    // Called before sent requests are counted, so that what is still pending does not blur the
    // count.
    void Settle() { ASSERT_TRUE(m_Harness.Flush()); }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

// --- the chest slots ---------------------------------------------------------------------------

struct SlotCase {
    const char* name;
    // 0 for an empty slot, which hides the chest.
    int32_t box;
    // Seconds from now to the unlock's end (nullopt: not started).
    std::optional<int32_t> endIn;
    // Slot 3 unlocking beside it.
    bool otherUnlocking;
    bool visible;
    // 0 while locked or empty, 1 while unlocking, 2 once unlocked.
    int status;
    int ads;
    // Empty when the row makes no claim about the text; the check is then skipped.
    std::string desc;
};

class SlotStateTest : public UIMainPanelChestTest,
                      public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotStateTest, DrawsTheShownStateOfTheSlot) {
    const SlotCase& c = GetParam();
    Lobby();
    // The offset becomes an absolute time: 125 ends in the future and gives status 1, -1 is
    // already past and gives status 2, and a row without an offset stores 0 and stays locked.
    Slot(2, c.box, c.endIn ? Now() + *c.endIn : 0);
    if (c.otherUnlocking) {
        // Gives slot 3 a running unlock of 600 s; slot 2 must still be drawn as locked with no
        // advert.
        Slot(3, 1, Now() + 600);
    }

    Lobby()->RefreshRandomBox(2);

    EXPECT_EQ(m_Harness.Driver().Visible("WT_Main.chest2"), c.visible);
    // Read for the hidden chest as well, which has to stand on page 0.
    EXPECT_EQ(Page("chest2", "status"), c.status);
    if (c.visible) {
        EXPECT_EQ(m_Harness.Driver().Url("WT_Main.chest2.chest"),
                  Rebates().GetRandomBoxIconFullPath(2));
        EXPECT_EQ(Page("chest2", "Ads"), c.ads);
    }
    if (!c.desc.empty()) {
        EXPECT_EQ(Desc("chest2"), c.desc);
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, SlotStateTest,
    ::testing::Values(SlotCase{"Empty", 0, std::nullopt, false, false, 0, 0, ""},
                      SlotCase{"Locked", 1, std::nullopt, false, true, 0, 0, ""},
                      SlotCase{"UnlockingOfQuality3", 3, 125, false, true, 1, 1,
                               UICommonFun::GetNearTime(125)},
                      SlotCase{"Unlocked", 2, -1, false, true, 2, 0, ""},
                      SlotCase{"LockedWhileAnotherUnlocks", 1, std::nullopt, true, true, 0, 0, ""}),
    zvtest::CaseName{});

TEST_F(UIMainPanelChestTest, ASlotThatEndsBetweenStepsStaysUnlockingUntilTheNextStep) {
    UIMainPanel* lobby = Lobby();
    // The unlock ends after one second, well before the step set below.
    Slot(1, 1, Now() + 1);
    lobby->RefreshRandomBox(1);
    const std::string lastText = Desc("chest1");
    ASSERT_EQ(Page("chest1", "status"), 1);

    // The unlock ends while the next step is still ahead.
    lobby->_nextRandomBoxFrameRefresh = 2.0f;
    m_Harness.Advance(1.5f);
    // Makes sure the unlock really is over; without this the unchanged page and text would prove
    // nothing.
    ASSERT_GE(Now(), static_cast<int32_t>(Rebates().GetRandomBoxDataByIndex(1)->uEndTimeForUnlock));
    EXPECT_EQ(Page("chest1", "status"), 1);
    EXPECT_EQ(Desc("chest1"), lastText);

    m_Harness.Advance(0.6f);
    EXPECT_EQ(Page("chest1", "status"), 2);
}

TEST_F(UIMainPanelChestTest, ALongFrameIsOneCountDownStepAndTheNextFollowsAWholeStepLater) {
    UIMainPanel* lobby = Lobby();
    Slot(4, 1, Now() + 100);
    lobby->RefreshRandomBox(4);
    lobby->_nextRandomBoxFrameRefresh = 1.0f;

    // A single frame of 2.5 s overshoots the step by 1.5 s. The timer starts again at a full
    // second, and the lost time is not made up with further steps.
    m_Harness.Frames(1, 2.5f);
    EXPECT_FLOAT_EQ(lobby->_nextRandomBoxFrameRefresh, 1.0f) << "reset, not carried over";
    // Taken from the server time after the frame, which is the time the step drew.
    const int32_t left =
        static_cast<int32_t>(Rebates().GetRandomBoxDataByIndex(4)->uEndTimeForUnlock) - Now();
    EXPECT_EQ(Desc("chest4"), UICommonFun::GetNearTime(left));

    // Another 0.9 s is no step yet; 0.2 s more is.
    Slot(4, 1, Now() + 50);
    m_Harness.Frames(1, 0.9f);
    EXPECT_EQ(Desc("chest4"), UICommonFun::GetNearTime(left));
    m_Harness.Frames(1, 0.2f);
    EXPECT_EQ(
        Desc("chest4"),
        UICommonFun::GetNearTime(
            static_cast<int32_t>(Rebates().GetRandomBoxDataByIndex(4)->uEndTimeForUnlock) - Now()));
}

TEST_F(UIMainPanelChestTest, ASlotsRedrawFindsTheButtonThatCarriesTheSlotNumber) {
    UIMainPanel* lobby = Lobby();
    ASSERT_EQ(lobby->_randomBoxList.size(), 4u);
    // As a layout without "chest1" would leave it: slot 2's button first in the list.
    lobby->_randomBoxList.erase(lobby->_randomBoxList.begin());
    // Zero redraws all slots; as they are empty, this hides them and gives the test a known start.
    lobby->RefreshRandomBox(0);
    ASSERT_FALSE(m_Harness.Driver().Visible("WT_Main.chest3"));
    Slot(2, 1, 0);
    Slot(3, 1, 0);

    lobby->RefreshRandomBox(2);

    EXPECT_TRUE(m_Harness.Driver().Visible("WT_Main.chest2"));
    EXPECT_FALSE(m_Harness.Driver().Visible("WT_Main.chest3")) << "slot 3 is not redrawn";

    // Shows that slot 3 had been ready to draw all along and was left alone by the redraw of slot
    // 2.
    lobby->RefreshRandomBox(0);
    EXPECT_TRUE(m_Harness.Driver().Visible("WT_Main.chest3"));
}

TEST_F(UIMainPanelChestTest, TheSlotEventRedrawsItsSlotOrAllOfThemForZero) {
    Lobby();
    ASSERT_FALSE(m_Harness.Driver().Visible("WT_Main.chest1"));
    ASSERT_FALSE(m_Harness.Driver().Visible("WT_Main.chest3"));
    // Both slots are filled before the event, so a redraw of the wrong slot would be visible.
    Slot(1, 1, 0);
    Slot(3, 1, 0);

    m_Harness.Fire(EVENT_TYPE_N_OnRefreshRandomBoxdata, 3);
    EXPECT_TRUE(m_Harness.Driver().Visible("WT_Main.chest3"));
    EXPECT_FALSE(m_Harness.Driver().Visible("WT_Main.chest1")) << "only the slot of the event";

    m_Harness.Fire(EVENT_TYPE_N_OnRefreshRandomBoxdata, 0);
    EXPECT_TRUE(m_Harness.Driver().Visible("WT_Main.chest1"));
    EXPECT_TRUE(m_Harness.Driver().Visible("WT_Main.chest3"));
}

TEST_F(UIMainPanelChestTest, ASlotOpensTheChestWindowOnItsNumberWhateverItsState) {
    for (int32_t slot : {3, 1}) {
        // Slot 1's unlock ended a second ago and slot 3's has not started, so one window opens on
        // an unlocked chest and the other on a locked one. Both are filled before the lobby opens,
        // so that its show draws them.
        Slot(slot, 1, slot == 1 ? Now() - 1 : 0);
    }
    Lobby();
    for (int32_t slot : {3, 1}) {
        const std::string chest = "WT_Main.chest" + std::to_string(slot);
        ASSERT_TRUE(m_Harness.Driver().Tap(chest)) << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.3f);
        auto* window = m_Harness.Window<UIChestMainPanel>(UI_WND::WT_ChestMainPanel);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsShow());
        EXPECT_EQ(window->_boxIndex, slot);
        // The window is closed and given half a second, so that the next tap reaches the lobby's
        // other chest.
        m_Harness.Hide(UI_WND::WT_ChestMainPanel);
        m_Harness.Advance(0.5f);
    }
}

// --- the guild-history poll --------------------------------------------------------------------

TEST_F(UIMainPanelChestTest, PollsTheGuildHistoryASecondAfterShowThenEvery10sOr3sWithTheGuild) {
    UIMainPanel* lobby = Lobby();
    Settle();
    // As the show steps set it.
    lobby->_nextCheckTongChatTime = 1.0f;
    // The logic frame the gaps are counted from. It is taken together with the timer's reset, so
    // the first gap measures the first second.
    const uint32_t shown = static_cast<uint32_t>(m_Harness.GetWorld().m_GameLoop);

    // The three stretches add up to 40.5 s, which takes in the request at 40 s and stops well
    // before another 10 s have passed.
    m_Harness.Advance(11.5f);
    m_Harness.Open(UI_WND::WT_TongMain, 1);
    m_Harness.Advance(16.0f);
    m_Harness.Hide(UI_WND::WT_TongMain);
    m_Harness.Advance(13.0f);
    Settle();

    // The logic frames (16 a second) the requests were sent in, from the show on.
    std::vector<int64_t> gaps;
    int64_t last = shown;
    for (const auto& request : m_Harness.Sent(c2s_request_tong_history)) {
        // Skips requests sent up to this moment, among them those the opening of the lobby may
        // have caused.
        if (request.m_Frame > shown) {
            gaps.push_back(int64_t{request.m_Frame} - last);
            last = request.m_Frame;
        }
    }
    // At 1 s and 11 s; the guild window opens at 11.5 s, after the interval of 10 s was set:
    // 21 s, then every 3 s while it is shown: 24, 27; it closes at 27.5 s, so 30 s still comes
    // 3 s later, then 10 s again: 40.
    const std::vector<int64_t> expected = {16, 160, 160, 48, 48, 48, 160};
    // Fatal, because the loop below indexes both lists by the same position.
    ASSERT_EQ(gaps.size(), expected.size()) << ::testing::PrintToString(gaps);
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        // Two frames, an eighth of a second, are allowed for a timer that runs out between logic
        // frames.
        EXPECT_NEAR(gaps[i], expected[i], 2) << "request " << i;
    }
}

// --- the main-quest tracker --------------------------------------------------------------------

struct TrackerCase {
    const char* name;
    // Claims of the chapter rebates 111, 112 and 113.
    std::vector<int32_t> claims;
    int32_t cups;
    // 0 for no main-line quest, which hides the tracker.
    int32_t quest;
    bool shown;
    bool red;
    // The title's language key and its {0}; no key: the title is left as it was.
    const char* key;
    int32_t arg;
    // 0 when the row says nothing about the bar, whose range and value are then not checked.
    float max;
    float value;
};

class TrackerTest : public UIMainPanelChestTest,
                    public ::testing::WithParamInterface<TrackerCase> {};

TEST_P(TrackerTest, ShowsTheFirstChapterNotCollectedOrTheMainLineQuest) {
    const TrackerCase& c = GetParam();
    for (std::size_t i = 0; i < c.claims.size(); ++i) {
        // The position in the list picks the rebate: {1} claims 111 alone and {1, 1, 1} claims
        // 111, 112 and 113. An empty list leaves the counts as they are.
        Rebates().m_RebateCounts[111 + static_cast<int32_t>(i)] = c.claims[i];
    }
    SetCups(c.cups);
    Quests().m_MainLineQuestID = c.quest;
    UIMainPanel* lobby = Lobby();
    // A marker set after the lobby has opened and before the refresh, so a refresh that leaves the
    // title alone can be told from one that writes it.
    lobby->_traceBtn->SetTitle("untouched");

    lobby->RefreshQuest();

    EXPECT_EQ(m_Harness.Driver().Visible("WT_Main.mainQuestBtn"), c.shown);
    EXPECT_EQ(m_Harness.Driver().Visible("WT_Main.questRewardBtn"), c.shown);
    // A hidden tracker has no contents worth checking, so those rows end here.
    if (!c.shown) {
        return;
    }
    EXPECT_EQ(m_Harness.Driver().Visible("WT_Main.mainQuestBtn.notice"), c.red);
    EXPECT_EQ(lobby->_traceBtn->title(), c.key != nullptr
                                             ? UICommonFun::FormatStr2(LAN_TYPE::UI, c.key, c.arg)
                                             : std::string("untouched"));
    if (c.max > 0) {
        EXPECT_FLOAT_EQ(lobby->_traceBar->max(), c.max);
        EXPECT_FLOAT_EQ(lobby->_traceBar->min(), 0.0f);
        EXPECT_FLOAT_EQ(lobby->_traceBar->value(), c.value);
    }
}

// A claimable chapter goes before the quest: 600 cups show chapter 111, while 120 cups are too few
// for it and show quest 9006. There the bar's value is 120 against a maximum of 100, so it is not
// capped. Quest 9058 puts its parameter 4 into the key "quest_ach58_4" and its count 3 into the
// text and the maximum.
INSTANTIATE_TEST_SUITE_P(
    Tracker, TrackerTest,
    ::testing::Values(
        TrackerCase{"AllChaptersCollected", {1, 1, 1}, 5000, 9006, false, false, nullptr, 0, 0, 0},
        TrackerCase{"NoMainLineQuest", {}, 120, 0, false, false, nullptr, 0, 0, 0},
        TrackerCase{"ClaimableChapter111", {}, 600, 9006, true, true, "triceRebate", 1, 1, 1},
        TrackerCase{"QuestOfCupsReached", {}, 120, 9006, true, true, "quest_ach6", 100, 100, 120},
        TrackerCase{"QuestOfDeckQualityNamesItsParameter",
                    {1},
                    120,
                    9058,
                    true,
                    false,
                    "quest_ach58_4",
                    3,
                    3,
                    0},
        TrackerCase{
            "QuestWithoutARowLeavesTheTitle", {}, 120, 9999, true, false, nullptr, 0, 0, 0}),
    zvtest::CaseName{});

TEST_F(UIMainPanelChestTest, TheTrackerClaimsTheChapterAndItsRewardButtonOpensTheMainLineTab) {
    // 600 cups make chapter 111 claimable, so the tracker stands on the chapter although quest
    // 9006 is set too.
    SetCups(600);
    Quests().m_MainLineQuestID = 9006;
    Lobby()->RefreshQuest();
    Settle();
    // Counted after settling, so the check below sees just the request of the tap.
    const size_t claims = m_Harness.Sent(c2s_request_rebate_present).size();

    ASSERT_TRUE(m_Harness.Driver().Tap("WT_Main.mainQuestBtn")) << m_Harness.Driver().LastFailure();
    Settle();
    const auto sent = m_Harness.Sent(c2s_request_rebate_present);
    ASSERT_EQ(sent.size(), claims + 1);
    // The body begins with 111, the chapter the tracker showed. The comparison covers the full
    // body, so a change in its layout fails here too.
    EXPECT_EQ(sent.back().m_Body, (std::vector<uint8_t>{111, 0, 0, 0, 0, 0, 1}));

    ASSERT_TRUE(m_Harness.Driver().Tap("WT_Main.questRewardBtn"))
        << m_Harness.Driver().LastFailure();
    m_Harness.Frames(1);
    UIBasePanel* quests = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_QuestPanel);
    ASSERT_NE(quests, nullptr);
    EXPECT_TRUE(quests->IsShow());
    // The quest window receives its tab as the first show parameter; 3 is the main-line tab.
    EXPECT_EQ(quests->m_ShowParam1, 3);
}

// --- the checks run on show --------------------------------------------------------------------

struct GuideCase {
    const char* name;
    bool loginData;
    // The number of tutorials finished: 0 leads to guide 21, and 1 lets the quest decide.
    int32_t finished;
    int32_t quest;
    // The guide the tutorial window is opened on; 0 for none.
    int32_t guide;
    // The flag starts true in SetUp() and turns false only when guide 40 has been opened.
    bool flagAfter;
};

class BeginGuideTest : public UIMainPanelChestTest,
                       public ::testing::WithParamInterface<GuideCase> {};

TEST_P(BeginGuideTest, StartsTheFirstTutorialOrTheQuestTutorialOncePerRun) {
    const GuideCase& c = GetParam();
    // Quest 101 counts cups: a player who has none has not begun it.
    SetCups(0);
    // The data is set before Lobby() opens the window, so the opening and the direct check below
    // work on the same values.
    m_Harness.Data().m_IsLoadLoginData = c.loginData;
    m_Harness.Data().m_Player.m_FinishGuideCount = c.finished;
    Quests().m_MainLineQuestID = c.quest;

    Lobby()->CheckBeginGuide();

    UIBasePanel* guide = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_GuidePanel);
    if (c.guide == 0) {
        // A window that was not created and one that is hidden both count as no tutorial.
        EXPECT_TRUE(guide == nullptr || !guide->IsShow());
    } else {
        ASSERT_NE(guide, nullptr);
        EXPECT_TRUE(guide->IsShow());
        EXPECT_EQ(guide->m_ShowParam1, c.guide);
    }
    EXPECT_EQ(UIManager::Inst->m_RunFlags.m_IsLoginShowGuide40, c.flagAfter);
}

// The second row has quest 101 as well but opens 21, so the first tutorial goes before the quest's
// and leaves the flag for a later 40. With one tutorial finished, quest 101 opens 40 while quest
// 102 opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Guides, BeginGuideTest,
    ::testing::Values(GuideCase{"BeforeTheLoginData", false, 0, 101, 0, true},
                      GuideCase{"NoTutorialFinishedStartsOnly21", true, 0, 101, 21, true},
                      GuideCase{"QuestTutorialOnQuest101", true, 1, 101, 40, false},
                      GuideCase{"NothingOnAnotherQuest", true, 1, 102, 0, true}),
    zvtest::CaseName{});

TEST_F(UIMainPanelChestTest, TheQuestTutorialStartsOnlyOnceARun) {
    SetCups(0);
    m_Harness.Data().m_IsLoadLoginData = true;
    m_Harness.Data().m_Player.m_FinishGuideCount = 1;
    Quests().m_MainLineQuestID = 101;
    UIMainPanel* lobby = Lobby();
    lobby->CheckBeginGuide();
    // Without this the second check could pass on a tutorial that had not started at all.
    ASSERT_TRUE(Shown(UI_WND::WT_GuidePanel));
    m_Harness.Hide(UI_WND::WT_GuidePanel);
    m_Harness.Frames(1);

    // Login data, finished count and quest are unchanged since the first call, so the spent run
    // flag is what has to hold the tutorial back.
    lobby->CheckBeginGuide();

    UIBasePanel* guide = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_GuidePanel);
    EXPECT_TRUE(guide == nullptr || !guide->IsShow());
}

TEST_F(UIMainPanelChestTest, OffersTheAfterBattleAdvertOnlyForALostBattleWithItsRewardLeft) {
    struct Case {
        int32_t state;
        int32_t claims;
        bool opens;
    };
    // The first two cases fail one condition apiece: state 1 is not a lost battle, and with 3
    // claims no reward is left. State 2 without claims meets both and opens the window.
    for (const Case& c : {Case{1, 0, false}, Case{2, 3, false}, Case{2, 0, true}}) {
        Rebates().m_BattleFinishState = c.state;
        Rebates().m_RebateCounts[RebateData::BATTLE_LOSE_REBATE_ID] = c.claims;
        Lobby()->CheckBattleAD();
        EXPECT_EQ(Shown(UI_WND::WT_AfterBattleAd), c.opens)
            << "state " << c.state << ", " << c.claims << " claims";
        // Closes the advert between the cases, so that a window left open cannot count for the
        // next one.
        m_Harness.Hide(UI_WND::WT_AfterBattleAd);
        m_Harness.Advance(0.5f);
    }
}

}  // namespace
