// The quest window and the achievement-point rewards on the bundled data: the day's advert
// boxes and their count-down, the main line's chapter and step, the achievement groups' order
// across claims, the rewards' claim states, and the way to a quest's goal from its row.
#include "ui/cards/UIQuestPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/tables/QuestSetting.h"
#include "config/tables/RebateSetting.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "net/NetProtocol.h"
#include "tests/ui/cards/QuestRankTestSupport.h"
#include "ui/cards/UIAchievePanel.h"
#include "ui/core/UICommonFun.h"
#include "world/Player.h"
#include "world/World.h"

using namespace game;

namespace {

// Seeds reward counts, box times, quest rows and the player's cup, opens the quest or
// achievement-point window on them and reads back texts, pages and list orders. The seeds are
// written straight into the data, so a window already open learns of them only through a fired
// sync event or its own count-down. Several tests loop over cases in one harness and close the
// window after each, so that every case is drawn by a fresh open. Requests pile up over such a
// loop and are compared with the number there before the tap.
constexpr const char* kDaily = "WT_QuestPanel.Daily";
constexpr const char* kMain = "WT_QuestPanel.MaiQuest";
constexpr const char* kAchList = "WT_QuestPanel.Achieve.list";
constexpr const char* kPointList = "WT_AchievePoint.achieveList";

class QuestPanelTest : public zvtest::QuestRankWindowTest {
protected:
    RebateData& Rebate() { return m_Harness.Data().m_Rebate; }
    QuestData& Quest() { return m_Harness.Data().m_Quest; }
    World& GetWorld() { return m_Harness.GetWorld(); }
    int32_t Now() { return GetWorld().GetServerTime(); }
    void SetCup(int32_t cup) { GetWorld().GetClientPlayer()->m_Cup = cup; }
    // Writes the count without telling a window. A test that changes it while one is open fires
    // the sync event itself.
    void Claimed(int32_t rebateID, int32_t count) { Rebate().m_RebateCounts[rebateID] = count; }
    // Gives the table's own row, so edits through it change what the windows read. The id has to
    // exist, since the result of Find is not checked.
    RebateSetting& RebateRow(int32_t id) { return *Tables().m_RebateSettings.Find(id); }
    // Adds a plain row when the bundled table has none for the id, so tests can use quests the
    // data lacks. An existing row is returned untouched, and edits through the reference reach the
    // table either way.
    QuestSetting& QuestRow(int32_t id) {
        if (Tables().m_QuestSettings.Find(id) == nullptr) {
            Tables().m_QuestSettings.Insert(id, QuestSetting{id, 3, 1, 0, 0, 101, 6, 0, 100});
        }
        return *Tables().m_QuestSettings.Find(id);
    }
    UIQuestPanel* OpenQuest(int32_t page) {
        // Null when the open fails or gives another type, so callers that read the window's fields
        // assert first.
        return dynamic_cast<UIQuestPanel*>(Open(UI_WND::WT_QuestPanel, page));
    }
    std::vector<int32_t> AdLogRebates() {
        std::vector<int32_t> ids;
        for (const auto& body : m_Harness.SentBodies(c2s_request_log_ad_action)) {
            // The reward id is in the first two bytes, low byte first: 1 and 2 would give 1 + 2 *
            // 256 = 513. A body too short for that becomes -1, which matches no reward, so the
            // entry still counts but cannot pass for a real one.
            ids.push_back(body.size() >= 2 ? body[0] | (body[1] << 8) : -1);
        }
        return ids;
    }
};

TEST_F(QuestPanelTest, DayBoxesShowTheClaimsAndTheAdvertButtonItsStateOrCountDown) {
    struct Case {
        int32_t claims;
        bool ready;  // the next box's time has passed
        const char* title;
        bool grayed;
    };
    const Case cases[] = {
        {0, true, "QuestL7", false},
        {1, true, "QuestL7", false},
        {2, true, "QuestL7", false},
        {3, true, "QuestL8", true},
        {0, false, "", true},
        {1, false, "", true},
        {2, false, "", true},
        // Right after a count-down: the third claim ends it.
        {3, false, "QuestL8", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.claims) + (c.ready ? " ready" : " waiting"));
        Claimed(RebateData::QUEST_DAY_BOX_REBATE_ID, c.claims);
        // Five seconds ago counts as ready. Ninety seconds ahead leaves enough time for the
        // count-down to be still running when the texts are read.
        Rebate().m_DayGiftBoxTime = c.ready ? Now() - 5 : Now() + 90;
        UIQuestPanel* quest = OpenQuest(UIQuestPanel::kDailyPage);
        ASSERT_NE(quest, nullptr);
        for (int i = 1; i <= 3; ++i) {
            // Boxes are opened in order, so the claim count alone decides: with 2 claims, boxes 1
            // and 2 are on page 1 and box 3 is on page 0.
            EXPECT_EQ(D().Page(std::string(kDaily) + ".boxBtn" + std::to_string(i), "state"),
                      c.claims >= i ? 1 : 0);
        }
        const std::string title = D().Text(std::string(kDaily) + ".adBtn.title");
        // An empty title in a case stands for a running count-down, whose text depends on the time
        // left and is worked out from the window's own field. It is rounded up to whole seconds,
        // so 89.4 s left reads as 90.
        if (*c.title != '\0') {
            EXPECT_EQ(title, UIText(c.title));
        } else {
            EXPECT_EQ(title,
                      UICommonFun::FormatTime(static_cast<int32_t>(std::ceil(quest->_showLeftTime)),
                                              false, false))
                << "the count-down runs";
        }
        EXPECT_EQ(D().Grayed(std::string(kDaily) + ".adBtn"), c.grayed);
        // The red mark goes with a button that can be used: it is hidden both while waiting and
        // after the third claim.
        EXPECT_EQ(D().Visible(std::string(kDaily) + ".dayAdBtnRed"), !c.grayed);
        Close(UI_WND::WT_QuestPanel);
    }
}

TEST_F(QuestPanelTest, TheCountDownsEndRefreshesTheBoxFromTheFrameLoopAlone) {
    Claimed(RebateData::QUEST_DAY_BOX_REBATE_ID, 1);
    Rebate().m_DayGiftBoxTime = Now() + 2;
    UIQuestPanel* quest = OpenQuest(UIQuestPanel::kDailyPage);
    ASSERT_NE(quest, nullptr);
    EXPECT_GT(quest->_showLeftTime, 0);
    // The server's clock has passed the box's time by the end of the count-down.
    Rebate().m_DayGiftBoxTime = Now() - 1;
    // Runs past the 2 s count-down. No event is fired and the window is not opened again, so the
    // new title can only come from the window's own frame updates.
    m_Harness.Advance(2.5f);
    EXPECT_EQ(D().Text(std::string(kDaily) + ".adBtn.title"), UIText("QuestL7"));
    EXPECT_FALSE(D().Grayed(std::string(kDaily) + ".adBtn"));
    EXPECT_LE(quest->_showLeftTime, 0);
}

TEST_F(QuestPanelTest, TheAdvertButtonRefusesWithItsErrorsOrStartsTheBoxsVideo) {
    struct Case {
        int32_t claims;
        bool ready;
        int32_t error;  // 0: the video road of the box
    };
    // With all three claims made, the used-up error 64 applies although the time has passed. With
    // one claim it depends on the time: 65 while waiting, the video once ready.
    const Case cases[] = {{3, true, 64}, {1, false, 65}, {1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Claimed(RebateData::QUEST_DAY_BOX_REBATE_ID, c.claims);
        Rebate().m_DayGiftBoxTime = c.ready ? Now() - 5 : Now() + 90;
        // Held false in every case, so this flag cannot be what sets the outcomes apart.
        Rebate().m_HaveFreeADPrivilege = false;
        OpenQuest(UIQuestPanel::kDailyPage);
        // Log requests of earlier cases stay in the list, so only entries from this index on
        // belong to this tap.
        const std::size_t before = AdLogRebates().size();
        Click(std::string(kDaily) + ".adBtn");
        // Messages still queued are pushed out first. Otherwise the check for "no video" could
        // pass just because the request had not left yet.
        ASSERT_TRUE(m_Harness.Flush());
        if (c.error != 0) {
            EXPECT_TRUE(Noticed(ErrorText(c.error)));
            EXPECT_EQ(AdLogRebates().size(), before) << "no video";
        } else {
            const std::vector<int32_t> logged = AdLogRebates();
            ASSERT_GT(logged.size(), before);
            EXPECT_EQ(logged[before], RebateData::QUEST_DAY_BOX_REBATE_ID);
        }
        Close(UI_WND::WT_QuestPanel);
    }
}

TEST_F(QuestPanelTest, TheMainLineShowsTheQuestsChapterAndStepAndItsGoal) {
    SetCup(0);  // no chapter reward can be claimed
    struct Case {
        int32_t quest;
        int32_t chapter;
        int32_t step;
    };
    // Ten quests make a chapter and the ids fit chapter (id - 1) / 10 - 9 and step (id - 1) % 10 +
    // 1. Quest 110 gives 1 and 10, and 111 gives 2 and 1. Quest 100 lies before the first chapter
    // and gives 0 and 10, so the tenth step must not turn into step 0 of the next chapter.
    const Case cases[] = {{101, 1, 1}, {110, 1, 10}, {111, 2, 1}, {120, 2, 10}, {100, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quest);
        QuestRow(c.quest);
        Quest().m_MainLineQuestID = c.quest;
        OpenQuest(UIQuestPanel::kMainLinePage);
        EXPECT_EQ(D().Page(kMain, "GroupAward"), 0);
        EXPECT_EQ(D().Text(std::string(kMain) + ".btmtitle"),
                  UICommonFun::FormatStr(UIText("mainquesttitle"), c.chapter, c.step));
        Close(UI_WND::WT_QuestPanel);
    }
    // The goal text is chosen by type and parameter, here 58 and 4 in the key, and the count is
    // filled into it. The row is changed before the open, which draws the text.
    QuestSetting& quest = QuestRow(101);
    quest.achievetype = 58;
    quest.achieveparam = 4;
    Quest().m_MainLineQuestID = 101;
    OpenQuest(UIQuestPanel::kMainLinePage);
    EXPECT_EQ(D().Text(std::string(kMain) + ".questdesc"),
              UICommonFun::FormatStr(UIText("quest_ach58_4"), quest.achievecount));
}

TEST_F(QuestPanelTest, TheChapterDotsCountFromTheChapterRewardsOwnGoal) {
    // With the goal at 20 the ten dots cover the last ten cups before it, 11 to 20. A cup of 15
    // therefore lights 15 - 10 = 5 of them, from the left.
    RebateRow(111).achievecount = 20;
    SetCup(15);
    OpenQuest(UIQuestPanel::kMainLinePage);
    const std::string dots = std::string(kMain) + ".progress";
    ASSERT_EQ(D().NumItems(dots), 10);
    int lit = 0;
    for (int i = 0; i < 10; ++i) {
        const bool on = D().Visible(Row(dots, i) + ".n0");
        EXPECT_EQ(on, i < 5) << "dot " << i;
        lit += on ? 1 : 0;
    }
    // The loop ties each dot to its place and this line gives the total, so a failure shows at a
    // glance how far the row is off.
    EXPECT_EQ(lit, 5);
}

TEST_F(QuestPanelTest, AchievementGroupsKeepTheirOrderAcrossAClaimUntilASubTabIsChosen) {
    SetCup(0);
    OpenQuest(UIQuestPanel::kAchievePage);
    auto* quest = m_Harness.Window<UIQuestPanel>(UI_WND::WT_QuestPanel);
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->_achShowList, (std::vector<int32_t>{201, 202}));
    EXPECT_EQ(D().Text(Row(kAchList, 0) + ".title"), UIText("rebate_group201"));

    // Both rewards of group 201 are claimed: the rows are filled again in place.
    Claimed(2011, 1);
    Claimed(2012, 1);
    // The counts were written directly, so the event is fired by hand to make the open window draw
    // again. It refills the rows but must not sort them, or a row would jump away under the
    // player's finger.
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateInfo, 2012);
    m_Harness.Advance(0.1f);
    EXPECT_EQ(quest->_achShowList, (std::vector<int32_t>{201, 202}));
    EXPECT_EQ(D().Page(Row(kAchList, 0), "BtnState"), 2) << "its last reward, claimed";

    // Choosing a sub-tab builds the list anew. Group 201 has both rewards claimed and moves behind
    // 202.
    Click("WT_QuestPanel.Achieve.battleBtn");
    EXPECT_EQ(quest->_achShowList, (std::vector<int32_t>{202, 201})) << "finished groups last";

    // A group whose reward has no claim limit never counts as finished.
    Claimed(2021, 7);
    // Seven claims do not finish group 202, as its reward has no limit, so it stays ahead of 201
    // even though the list is built again.
    Click("WT_QuestPanel.Achieve.battleBtn");
    EXPECT_EQ(quest->_achShowList, (std::vector<int32_t>{202, 201}));
    EXPECT_EQ(D().Page(Row(kAchList, 0), "BtnState"), 2) << "claimed once, still unfinished";
}

TEST_F(QuestPanelTest, PointRewardsStayInPlaceWhenClaimedAndAnUnlimitedOneIsNeverClaimed) {
    // 100 points reach the first two rewards but not the third, which needs 200. That gives one
    // list with both reachable and unreachable rows.
    m_Harness.SetCurrency(static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctAchievePoint), 100);
    // A limit of 0 means no limit, so the three claims below must leave this reward claimable.
    RebateRow(2002).limitcount = 0;
    Open(UI_WND::WT_AchievePoint);
    auto* points = m_Harness.Window<UIAchievePanel>(UI_WND::WT_AchievePoint);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->_showRebateList, (std::vector<int32_t>{2001, 2002, 2003}));
    EXPECT_EQ(D().Page(Row(kPointList, 0), "state"), 1);
    EXPECT_EQ(D().Page(Row(kPointList, 2), "state"), 0) << "200 points not reached";

    Claimed(2001, 1);
    Claimed(2002, 3);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateInfo, 2001);
    m_Harness.Advance(0.1f);
    EXPECT_EQ(points->_showRebateList, (std::vector<int32_t>{2001, 2002, 2003}));
    EXPECT_EQ(D().Page(Row(kPointList, 0), "state"), 2) << "claimed, in its place";
    EXPECT_EQ(D().Page(Row(kPointList, 1), "state"), 1) << "no limit: still claimable";

    Close(UI_WND::WT_AchievePoint);
    Open(UI_WND::WT_AchievePoint);
    // Opening again is what sorts the list. Reward 2003 has never been claimed and comes first
    // although its points are not reached; 2001 and 2002 follow with their claims, the unlimited
    // one included.
    EXPECT_EQ(points->_showRebateList, (std::vector<int32_t>{2003, 2001, 2002}));
}

TEST_F(QuestPanelTest, ADayQuestsGoButtonHidesTheQueueWindowsAndOpensWhereItsGoalIsWorkedOn) {
    struct Case {
        int32_t type;
        UI_WND opens;  // WT_None: nothing
        int32_t p1;
    };
    // Type 21 leads back to the quest window, on page 2, so that window has to be hidden and then
    // shown again with another parameter. Type 16 has no window to go to, yet its button still
    // hides the ones that are open.
    const Case cases[] = {
        {6, UI_WND::WT_PrematchPanel, 0},   {14, UI_WND::WT_CardMain, 0},
        {21, UI_WND::WT_QuestPanel, 2},     {57, UI_WND::WT_BuyCardPanel, 0},
        {59, UI_WND::WT_RankSeasonMain, 0}, {16, static_cast<UI_WND>(0), 0},
    };
    Quest().m_DayQuestIDs = {1, 2, 3};
    // The row's quest id is asked for instead of taken as 1, so the goal type is set on the quest
    // that the data gives for place 0.
    const int32_t first = Quest().GetDayQuestID(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        QuestRow(first).achievetype = c.type;
        // Written again for each case, so every pass starts from the same quest record and the row
        // offers its go button.
        Quest().m_QuestInfos[first] = QuestData::QuestInfo{first, false, 0};
        Open(UI_WND::WT_RankMain);  // another queue window
        OpenQuest(UIQuestPanel::kDailyPage);
        Click(Row(std::string(kDaily) + ".list", 0) + ".GoBtn");
        EXPECT_FALSE(Shown(UI_WND::WT_RankMain));
        if (c.opens == static_cast<UI_WND>(0)) {
            EXPECT_FALSE(Shown(UI_WND::WT_QuestPanel));
        } else {
            EXPECT_TRUE(Shown(c.opens));
            UIBasePanel* panel = m_Harness.UI().m_WndMgr->GetPanel(c.opens);
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->m_ShowParam1, c.p1);
            // Closed so that the next case cannot find this window already shown and pass without
            // opening it.
            Close(c.opens);
        }
    }
}

}  // namespace
