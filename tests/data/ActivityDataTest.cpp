// The activity store: guild-battle revives, the arena offers drawn from the server's seed, the
// rune refreshes, the open tests, the battle-royale room and ranking, and the rotating event's
// card lists, over small tables, a client player and a valid session on a scripted transport.
#include "data/ActivityData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/ByteStream.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/StoreMsgTestSupport.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

using namespace game;
using zvtest::Bytes;
using zvtest::Cat;
using zvtest::U16;
using zvtest::U32;

namespace {

std::span<const uint8_t> Text(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

constexpr int32_t kZone = 28800;
// 2023-11-14 22:13:20 UTC, 06:13:20 at the test's zone; that local day starts at 1,699,977,600,
// so now lies 22,400 s into it. A Wednesday there.
constexpr int32_t kNow = 1700000000;
constexpr int32_t kSinceDayBegin = 22400;
constexpr uint32_t kRole = 42;

// The core cards 5, 26, 22, 39, 12; sixteen quality-4 cards (101-103 of class 1, 104-106 of
// class 2, the rest class 3), nine quality-3 (121-122 class 1, 123-124 class 2), four each of
// qualities 2 and 1 (one of class 1, one of class 2), a card players do not hold (150) and one
// of quality 5 (160), both of class 1.
constexpr std::string_view kCards =
    "CardID\tOccupation\tIsPlayerCard\tQuality\n"
    "5\t3\t1\t1\n26\t1\t1\t2\n22\t2\t1\t3\n39\t2\t1\t4\n12\t1\t1\t2\n"
    "101\t1\t1\t4\n102\t1\t1\t4\n103\t1\t1\t4\n104\t2\t1\t4\n105\t2\t1\t4\n106\t2\t1\t4\n"
    "107\t3\t1\t4\n108\t3\t1\t4\n109\t3\t1\t4\n110\t3\t1\t4\n111\t3\t1\t4\n112\t3\t1\t4\n"
    "113\t3\t1\t4\n114\t3\t1\t4\n115\t3\t1\t4\n116\t3\t1\t4\n"
    "121\t1\t1\t3\n122\t1\t1\t3\n123\t2\t1\t3\n124\t2\t1\t3\n125\t3\t1\t3\n126\t3\t1\t3\n"
    "127\t3\t1\t3\n128\t3\t1\t3\n129\t3\t1\t3\n"
    "131\t1\t1\t2\n132\t2\t1\t2\n133\t3\t1\t2\n134\t3\t1\t2\n"
    "141\t1\t1\t1\n142\t2\t1\t1\n143\t3\t1\t1\n144\t3\t1\t1\n"
    "150\t1\t0\t4\n160\t1\t1\t5\n";

// Rune refreshes cost 0, 20 and 50 gold, three rune battles a day; five battle-royale fights a
// day.
constexpr std::string_view kSettings = "Id\tvalue\tvalues\n41\t0\t0|20|50\n42\t3\t\n48\t5\t\n";

// The rune, arena and battle-royale activities and the challenge quests need no cups.
constexpr std::string_view kSysOpen =
    "Id\tOpenCup\tFinishGuide\tFinishQuestID\n13\t0\t0\t0\n15\t0\t0\t0\n16\t0\t0\t0\n"
    "21\t0\t0\t0\n";

// A challenge quest done after three steps.
constexpr std::string_view kQuests =
    "QuestID\tAchieveType\tAchieveParam\tAchieveCount\n1\t1\t0\t3\n";

// The rotating event 1: three card lists on day 1, one on day 2.
constexpr std::string_view kLoopGroups =
    "GroupID\tRecurActivityIndex\tRecurActivityDay\tGroupIndex\tCardID1\n"
    "101\t1\t1\t1\t1\n102\t1\t1\t2\t2\n103\t1\t1\t3\t3\n201\t1\t2\t1\t4\n";

constexpr std::string_view kRuneGroups = "GroupID\tCardID1\n1\t1\n2\t2\n";

// Wednesday's drop is 3; 2 drops on Wednesdays too but is a random equipment.
constexpr std::string_view kEquips =
    "EquipID\tIsRandomEquip\tDropWeek\n1\t0\t0\n2\t1\t3\n3\t0\t3\n4\t0\t3\n";

class ActivityStoreTest : public zvtest::StoreMsgTest {
protected:
    void SetUp() override {
        StoreMsgTest::SetUp();
        platform::engine::Clock::Instance().UseManual(0, int64_t{kNow} * 1000, kZone);
        ConfigExport& t = *m_Config->m_Configs;
        ASSERT_TRUE(t.LoadCardSetting("CardSetting.bytes", Text(CardTable())));
        ASSERT_TRUE(t.LoadConfigSetting("ConfigSetting.bytes", Text(kSettings)));
        ASSERT_TRUE(t.LoadSysOpenSetting("SysOpenSetting.bytes", Text(kSysOpen)));
        ASSERT_TRUE(t.LoadLoopCardGroupSetting("LoopCardGroupSetting.bytes", Text(kLoopGroups)));
        ASSERT_TRUE(
            t.LoadActivityCardGroupSetting("ActivityCardGroupSetting.bytes", Text(kRuneGroups)));
        ASSERT_TRUE(t.LoadEquipSetting("EquipSetting.bytes", Text(kEquips)));
        ASSERT_TRUE(t.LoadQuestSetting("QuestSetting.bytes", Text(kQuests)));
        ASSERT_TRUE(m_Config->ParseMultKeySetting());
        auto& errors = m_Config->m_Languages[LAN_TYPE::Error];
        for (int n : {22, 87, 88}) {
            errors[std::to_string(n)] = "error " + std::to_string(n);
        }
        m_World->m_CurTime = kNow;
        m_World->NewPlayer(kRole)->m_Level = 1;
        m_World->m_ClientPlayerID = kRole;
        m_World->m_RecurActivityIndex = 1;
        // Day 1 of the rotating event: it finishes 15 days from an hour ago.
        m_World->m_RecurActivityFinishTime = kNow + 15 * 86400 - 3600;
        platform::engine::EngineLog::Instance().ClearRecent();
    }
    ConfigManager::TextMap UITexts() const override {
        return {
            {"Activity_CostNotify", "Spend {0} gold?"}, {"okBtn", "OK"}, {"cancelBtn", "Cancel"}};
    }
    virtual std::string_view CardTable() const { return kCards; }

    ActivityData& A() { return m_Data->m_Activity; }
    UIMessageBox* ShownBox() {
        return Shown(UI_WND::WT_MessageBox)
                   ? dynamic_cast<UIMessageBox*>(m_UI->m_WndMgr->GetPanel(UI_WND::WT_MessageBox))
                   : nullptr;
    }
    const CardSetting& Card(int32_t id) { return *m_Config->m_Configs->GetCardSetting(id); }
};

Bytes Request(uint16_t id, const Bytes& body = {}) {
    return Cat({U16(id), body});
}

using Grid = std::array<std::array<int32_t, 3>, 10>;

Grid Filled(int32_t value) {
    Grid grid;
    for (auto& slot : grid) {
        slot.fill(value);
    }
    return grid;
}

// --- guild battle ------------------------------------------------------------------------------

TEST(ActivityDataReviveTest, EachReviveCostsTwoHundredMoreUpToTwoThousand) {
    const struct {
        int32_t revives;
        int32_t gold;
    } cases[] = {{0, 200}, {1, 400}, {8, 1800}, {9, 2000}, {10, 2000}, {200, 2000}};
    for (const auto& c : cases) {
        ActivityData activity;
        activity.m_TBReviveCount = c.revives;
        EXPECT_EQ(activity.GetTBReviveCostGold(), c.gold) << c.revives << " revives bought";
    }
}

// --- arena offers --------------------------------------------------------------------------------

TEST_F(ActivityStoreTest, ArenaWithoutASeedLeavesTheOffersAlone) {
    A().m_ArenaSelectCards = Filled(7);
    A().m_ArenaUseCardIDs[0] = 26;
    A().GeneralRandomArenaSelectCard();
    EXPECT_EQ(A().m_ArenaSelectCards, Filled(7));
}

TEST_F(ActivityStoreTest, ArenaGeneratorKeepsItsFullStateBetweenDraws) {
    std::vector<int32_t> core = {5, 26, 22, 39, 12};
    A()._curArenaRandomSeed = 1;
    EXPECT_EQ(A().DrawArenaCard(core, 0, 0), 5) << "203450 mod 50000 is below 10000";
    EXPECT_EQ(A()._curArenaRandomSeed, 203450u);
    EXPECT_EQ(core, (std::vector<int32_t>{26, 22, 39, 12}));

    // Before the first pick only slot 0 is drawn, from the core cards.
    A().m_ArenaSelectCards = Filled(7);
    A().m_ArenaRandomSeed = 1;
    A().GeneralRandomArenaSelectCard();
    Grid expected = Filled(7);
    expected[0] = {5, 39, 26};
    EXPECT_EQ(A().m_ArenaSelectCards, expected);
    // 203450 * 23877 + 179573 wraps past 32 bits on the third draw; nothing reduces it.
    EXPECT_EQ(A()._curArenaRandomSeed, 3510243368u);
}

TEST_F(ActivityStoreTest, ArenaAfterTheFirstPickFillsEverySlotByItsRule) {
    const struct {
        int32_t first;
        bool mixed;  // slots 1 and 2 end with a quality-3 card
        Grid grid;   // the server's draw for seed 1 over the fixture
    } cases[] = {
        {26,
         true,
         {{{115, 110, 107},
           {121, 122, 123},
           {131, 101, 124},
           {22, 125, 128},
           {113, 111, 112},
           {144, 142, 143},
           {12, 129, 127},
           {116, 105, 109},
           {134, 133, 132},
           {104, 108, 114}}}},
        {39,
         false,
         {{{115, 110, 107},
           {142, 132, 106},
           {124, 104, 105},
           {22, 125, 129},
           {113, 109, 116},
           {143, 141, 144},
           {12, 123, 127},
           {103, 111, 101},
           {134, 133, 131},
           {112, 114, 108}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        A().m_ArenaRandomSeed = 1;
        A().m_ArenaUseCardIDs = {};
        A().m_ArenaUseCardIDs[0] = c.first;
        A().GeneralRandomArenaSelectCard();
        const Grid& grid = A().m_ArenaSelectCards;
        EXPECT_EQ(grid, c.grid);

        // The rules behind those numbers.
        const int32_t occupation = Card(c.first).occupation;
        const auto quality = [&](int32_t slot, int32_t choice) {
            return Card(grid[slot][choice]).quality;
        };
        EXPECT_EQ(grid[3][0], 22) << "the core cards slot 0 did not take, in list order";
        EXPECT_EQ(grid[6][0], 12);
        std::set<int32_t> sameClass;
        for (int32_t slot : {1, 2}) {
            for (int32_t choice = 0; choice < 3; ++choice) {
                if (choice == 2 && c.mixed) {
                    EXPECT_EQ(quality(slot, choice), 3) << slot;
                } else {
                    EXPECT_EQ(Card(grid[slot][choice]).occupation, occupation) << slot;
                    sameClass.insert(grid[slot][choice]);
                }
            }
        }
        for (int32_t choice = 0; choice < 3; ++choice) {
            for (int32_t slot : {0, 4, 7, 9}) {
                EXPECT_EQ(quality(slot, choice), 4) << slot;
            }
            EXPECT_EQ(quality(5, choice), 1);
            EXPECT_EQ(quality(8, choice), 2);
            if (choice > 0) {
                EXPECT_EQ(quality(3, choice), 3);
                EXPECT_EQ(quality(6, choice), 3);
            }
        }
        for (int32_t slot = 3; slot < 10; ++slot) {
            for (int32_t card : grid[slot]) {
                EXPECT_FALSE(sameClass.contains(card)) << card << " offered again in " << slot;
            }
        }
    }
}

TEST_F(ActivityStoreTest, ArenaCardIsReadOnlyInsideTheGrid) {
    A().m_ArenaSelectCards = Filled(7);
    A().m_ArenaSelectCards[9][2] = 9;
    const struct {
        int32_t slot;
        int32_t choice;
        int32_t card;
    } cases[] = {{0, 0, 7}, {9, 2, 9}, {-1, 0, 0}, {10, 0, 0}, {0, -1, 0}, {0, 3, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(A().GetArenaSelectCardID(c.slot, c.choice), c.card) << c.slot << ", " << c.choice;
    }
}

// A card table of the core cards alone: every pool but the core list is empty.
class ArenaEmptyPoolTest : public ActivityStoreTest {
protected:
    std::string_view CardTable() const override {
        return "CardID\tOccupation\tIsPlayerCard\tQuality\n"
               "5\t3\t1\t1\n26\t1\t1\t2\n22\t2\t1\t3\n39\t2\t1\t4\n12\t1\t1\t2\n";
    }
};

TEST_F(ArenaEmptyPoolTest, ADrawFromAnEmptyPoolOffersNothingAndSaysSo) {
    A().m_ArenaSelectCards = Filled(7);
    A().m_ArenaRandomSeed = 1;
    A().m_ArenaUseCardIDs[0] = 26;
    A().GeneralRandomArenaSelectCard();
    Grid expected = Filled(0);
    expected[3][0] = 22;
    expected[6][0] = 12;
    EXPECT_EQ(A().m_ArenaSelectCards, expected);
    EXPECT_EQ(zvtest::CountLines("activity data: no arena card left to offer"), 28);
    EXPECT_EQ(zvtest::CountLines("activity data: no arena card left to offer in slot 4, choice 1"),
              1);
    EXPECT_EQ(A()._curArenaRandomSeed, 3510243368u) << "an empty pool draws nothing";
}

// --- rune challenge ------------------------------------------------------------------------------

TEST_F(ActivityStoreTest, RuneRefreshFollowsTheCostList) {
    m_Data->m_Player.m_Gold = 30;
    const struct {
        const char* name;
        int32_t battles;
        int32_t refreshes;
        int32_t gold;
        bool sent;
        const char* box;     // the question asked, or null
        const char* notice;  // the error shown, or null
    } cases[] = {
        {"the first refresh is free", 0, 0, 30, true, nullptr, nullptr},
        {"the second costs 20", 0, 1, 30, false, "Spend 20 gold?", nullptr},
        {"the third costs more than the gold", 0, 2, 30, false, nullptr, "error 22"},
        {"three refreshes of three", 0, 3, 999, false, nullptr, "error 88"},
        {"no battle left", 3, 0, 30, false, nullptr, "error 87"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        A().m_RuneDayBattleCount = c.battles;
        A().m_RuneDayRefreshCount = c.refreshes;
        m_Data->m_Player.m_Gold = c.gold;
        A().RequestRefreshRuneCard(true);
        EXPECT_EQ(TakeSent(), c.sent ? std::vector<Bytes>{Request(c2s_request_change_rune_group)}
                                     : std::vector<Bytes>{});
        UIMessageBox* box = ShownBox();
        ASSERT_EQ(box != nullptr, c.box != nullptr);
        if (box != nullptr) {
            EXPECT_EQ(box->m_Content, c.box);
            EXPECT_EQ(box->GetButtonCount(), 2);
            box->OnClickBtn2();
            EXPECT_TRUE(TakeSent().empty()) << "cancel sends nothing";
            A().RequestRefreshRuneCard(true);
            ShownBox()->OnClickBtn1();
            EXPECT_EQ(TakeSent(), std::vector<Bytes>{Request(c2s_request_change_rune_group)});
        }
        EXPECT_EQ(TakeNotices(), c.notice != nullptr ? std::vector<std::string>{c.notice}
                                                     : std::vector<std::string>{});
        A().RequestRefreshRuneCard(false);
        if (c.notice != nullptr) {
            EXPECT_TRUE(TakeNotices().empty()) << "quiet when not asked";
            EXPECT_TRUE(TakeSent().empty());
        }
        TakeSent();
        m_UI->m_WndMgr->HidePanel(UI_WND::WT_MessageBox);
    }
}

TEST_F(ActivityStoreTest, RuneBattleQueuesUntilTheDaysBattlesAreUsed) {
    A().m_RuneDayBattleCount = 2;
    EXPECT_TRUE(A().RequestRuneBattle());
    EXPECT_EQ(TakeSent(), std::vector<Bytes>{Request(c2s_request_match_battle, {3, 1})});
    EXPECT_TRUE(TakeNotices().empty());
    A().m_RuneDayBattleCount = 3;
    EXPECT_FALSE(A().RequestRuneBattle());
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"error 87"});
}

TEST_F(ActivityStoreTest, RuneCardListIsTheDrawnOneElseTheServers) {
    A().m_ServerRuneCardGroupID = 2;
    const struct {
        int32_t drawn;
        int32_t expected;  // 0 for none
    } cases[] = {{1, 1}, {0, 2}, {9, 2}};
    for (const auto& c : cases) {
        A().m_RuneCardGroupID = c.drawn;
        const ActivityCardGroupSetting* group = A().GetRuneDayCardGroup();
        ASSERT_NE(group, nullptr) << c.drawn;
        EXPECT_EQ(group->groupid, c.expected) << c.drawn;
    }
    A().m_ServerRuneCardGroupID = 9;
    A().m_RuneCardGroupID = 0;
    EXPECT_EQ(A().GetRuneDayCardGroup(), nullptr);
    EXPECT_EQ(A().GetRefreshRuneMaxCount(), 3);
}

// --- open tests ----------------------------------------------------------------------------------

TEST_F(ActivityStoreTest, ArenaAndBattleRoyaleOpenInsideTheirDailyWindows) {
    struct Case {
        const char* name;
        std::string settings;
        int32_t chickenBattles;
        bool arena;
        bool chicken;
    };
    const auto window = [](int key, int from, int to) {
        return std::to_string(key) + "\t0\t" + std::to_string(from) + "|" + std::to_string(to) +
               "\n";
    };
    const int32_t t = kSinceDayBegin;
    const Case cases[] = {
        {"now is each window's end", window(47, 0, t) + window(49, 0, t), 0, true, true},
        {"now is each window's start", window(47, t, t + 1) + window(50, t, 86399), 4, true, true},
        {"a second before the windows", window(47, t + 1, t + 9) + window(49, t + 1, t + 9), 0,
         false, false},
        {"the second window only", window(49, 0, 10) + window(50, t - 1, t + 1), 0, false, true},
        {"the day's fights are used", window(49, 0, t), 5, false, false},
        {"no windows at all", "", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Config->m_Configs->m_ConfigSettings.Clear();
        ASSERT_TRUE(m_Config->m_Configs->LoadConfigSetting(
            "ConfigSetting.bytes", Text("Id\tvalue\tvalues\n48\t5\t\n" + c.settings)));
        A().m_DayChickenBattleCount = c.chickenBattles;
        EXPECT_EQ(A().IsArenaOpen(), c.arena);
        EXPECT_EQ(A().IsChickenOpen(), c.chicken);
    }
}

TEST_F(ActivityStoreTest, ActivitiesAreClosedWhileTheirFeatureIs) {
    m_Config->m_Configs->m_ConfigSettings.Clear();
    ASSERT_TRUE(m_Config->m_Configs->LoadConfigSetting(
        "ConfigSetting.bytes", Text("Id\tvalue\tvalues\n42\t3\t\n47\t0\t0|86399\n48\t5\t\n"
                                    "49\t0\t0|86399\n")));
    EXPECT_TRUE(A().IsRuneOpen());
    EXPECT_TRUE(A().IsArenaOpen());
    EXPECT_TRUE(A().IsChickenOpen());
    A().m_RuneDayBattleCount = 3;
    EXPECT_FALSE(A().IsRuneOpen()) << "the day's rune battles are used";
    A().m_RuneDayBattleCount = 0;
    m_World->m_ClientPlayerID = 0;
    EXPECT_FALSE(A().IsRuneOpen()) << "no client player";
    EXPECT_FALSE(A().IsArenaOpen());
    EXPECT_FALSE(A().IsChickenOpen());
}

TEST_F(ActivityStoreTest, ActivityRedDotIsTheChallengesNotice) {
    const struct {
        const char* name;
        int32_t steps;
        bool claimed;
        bool red;
    } cases[] = {
        {"a challenge quest to claim", 3, false, true},
        {"not done yet", 2, false, false},
        {"claimed already", 3, true, false},
    };
    for (const auto& c : cases) {
        m_Data->m_Quest.m_ActivityQuests[0] = {{1, c.claimed, c.steps}};
        EXPECT_EQ(A().IsShowActivityRed(), c.red) << c.name;
    }
    m_Config->m_Configs->m_SysOpenSettings.Clear();
    EXPECT_FALSE(A().IsShowActivityRed()) << "the challenge is closed";
}

// --- battle royale -------------------------------------------------------------------------------

TEST_F(ActivityStoreTest, RoomCountsItsFramesDownToZero) {
    A().m_ChickenRoomNextStateLeftFrame = 2;
    std::vector<int32_t> left;
    for (int i = 0; i < 3; ++i) {
        m_Data->Activate();
        left.push_back(A().m_ChickenRoomNextStateLeftFrame);
    }
    EXPECT_EQ(left, (std::vector<int32_t>{1, 0, 0}));
}

TEST_F(ActivityStoreTest, ClearingTheRoomKeepsTheDaysCountAndTheWaitingResult) {
    ActivityData& a = A();
    a.m_ChickenRoomState = 2;
    a.m_ChickenRoomNextStateLeftFrame = 40;
    a.m_NextChickenMatchTime = kNow;
    a.m_ChickenWinCount = 3;
    a.m_ChickenFinishRank = 1;
    a.m_SurviveRoleCount = 4;
    a.m_DayChickenBattleCount = 2;
    a.m_WaitShowChickenResult = true;
    a.m_ChickenJoinRoleIDs = {1, 2};
    a.AddChickenRoleInfo(kRole, 1, 0);
    a.SortChickenRoleInfo();
    ASSERT_EQ(a.m_ChickenTempRank, 1);
    a.ClearChickenBattleData();
    EXPECT_EQ(a.m_ChickenRoomState, 0);
    EXPECT_EQ(a.m_ChickenRoomNextStateLeftFrame, 0);
    EXPECT_EQ(a.m_NextChickenMatchTime, 0);
    EXPECT_EQ(a.m_ChickenWinCount, 0);
    EXPECT_EQ(a.m_ChickenFinishRank, 0);
    EXPECT_EQ(a.m_ChickenTempRank, 0);
    EXPECT_EQ(a.m_SurviveRoleCount, 0);
    EXPECT_TRUE(a.m_ChickenJoinRoleIDs.empty());
    EXPECT_TRUE(a.m_ChickenRoleInfos.empty());
    EXPECT_EQ(a.m_DayChickenBattleCount, 2);
    EXPECT_TRUE(a.m_WaitShowChickenResult);
}

TEST_F(ActivityStoreTest, RankingSortsByRankThenKillsAndFindsThePlayer) {
    const struct {
        const char* name;
        std::vector<ChickenRoleInfo> rows;
        std::vector<uint32_t> order;
        int32_t place;
    } cases[] = {
        {"the player second", {{7, 2, 1}, {kRole, 2, 5}, {9, 1, 0}}, {9, kRole, 7}, 2},
        {"the player absent", {{7, 3, 0}, {8, 1, 0}, {9, 2, 0}}, {8, 9, 7}, 3},
        {"nobody", {}, {}, 0},
        // (255 - 1) * 10,000,000 does not fit 32 bits.
        {"ranks far apart", {{7, 255, 200}, {kRole, 1, 0}}, {kRole, 7}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        A().ClearChickenRoleInfo();
        for (const ChickenRoleInfo& row : c.rows) {
            A().AddChickenRoleInfo(row.m_RoleID, row.m_Rank, row.m_KillCount);
        }
        A().SortChickenRoleInfo();
        std::vector<uint32_t> order;
        for (const auto& info : A().m_ChickenRoleInfos) {
            order.push_back(info->m_RoleID);
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(A().m_ChickenTempRank, c.place);
    }
}

TEST_F(ActivityStoreTest, RankingRowsGoBackToTheirPool) {
    ASSERT_TRUE(ZvPoolManager::HasPool("ChickenRoleInfo"));
    ZvPoolManager::Inst().Init();
    EXPECT_EQ(ZvObjectPool<ChickenRoleInfo>::GetMaxCount(), 16);
    A().AddChickenRoleInfo(1, 1, 0);
    A().AddChickenRoleInfo(2, 2, 0);
    const ChickenRoleInfo* first = A().m_ChickenRoleInfos[0].get();
    A().ClearChickenRoleInfo();
    EXPECT_EQ(ZvObjectPool<ChickenRoleInfo>::GetCount(), 2);
    A().AddChickenRoleInfo(3, 1, 0);
    EXPECT_EQ(A().m_ChickenRoleInfos[0].get(), first) << "the oldest idle row is reused";
    EXPECT_EQ(A().m_ChickenRoleInfos[0]->m_RoleID, 3u);
    A().ClearChickenRoleInfo();
    ZvPoolManager::Inst().UnInit();
}

TEST_F(ActivityStoreTest, WeekDropIsTheFirstFixedEquipmentOfTheWeekday) {
    EXPECT_EQ(A().GetWeekDropEquipID(), 3) << "a Wednesday at the device's zone";
    m_World->m_CurTime += 4 * 86400;
    EXPECT_EQ(A().GetWeekDropEquipID(), 1) << "Sunday";
    m_World->m_CurTime += 86400;
    EXPECT_EQ(A().GetWeekDropEquipID(), 0) << "Monday drops nothing";
}

// --- the rotating event --------------------------------------------------------------------------

TEST_F(ActivityStoreTest, LoopCardListFallsBackToTheFirstAndTellsTheServerOnce) {
    const struct {
        const char* name;
        int32_t index;
        int32_t group;
        std::vector<Bytes> sent;
    } cases[] = {
        {"the first", 0, 101, {}},
        {"the last", 2, 103, {}},
        {"one past the last", 3, 101, {Request(c2s_request_change_loop_card_group, {0})}},
        {"negative", -1, 101, {Request(c2s_request_change_loop_card_group, {0})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        A().m_LoopCardGroupIndex = c.index;
        const LoopCardGroupSetting* group = A().GetCurDayLoopCardGroup();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->groupid, c.group);
        EXPECT_EQ(TakeSent(), c.sent);
        EXPECT_EQ(A().GetCurDayLoopCardGroup()->groupid, c.group);
        EXPECT_TRUE(TakeSent().empty()) << "asked again";
    }
}

TEST_F(ActivityStoreTest, LoopCardListFollowsTheEventsDay) {
    // d = (now - finish + 15 days) div 1 day + 1.
    const struct {
        int32_t finishFromNow;
        int32_t day;
        int32_t group;  // 0 for none
    } cases[] = {
        {15 * 86400 - 3600, 1, 101},
        {15 * 86400 + 3600, 1, 101},  // an hour before the start:
                                      // -3600 div 86400 is 0
        {15 * 86400, 1, 101},
        {14 * 86400, 2, 201},
        {14 * 86400 - 1, 2, 201},
        {13 * 86400, 3, 0},
    };
    for (const auto& c : cases) {
        m_World->m_RecurActivityFinishTime = kNow + c.finishFromNow;
        A().m_LoopCardGroupIndex = 0;
        EXPECT_EQ(A().GetLoopActivityDay(), c.day) << c.finishFromNow;
        const LoopCardGroupSetting* group = A().GetCurDayLoopCardGroup();
        EXPECT_EQ(group != nullptr ? group->groupid : 0, c.group) << c.finishFromNow;
    }
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(ActivityStoreTest, ChangingTheLoopCardListGoesRoundTheDaysLists) {
    const struct {
        int32_t index;
        int32_t sent;
    } cases[] = {{0, 1}, {1, 2}, {2, 0}, {7, 0}};
    for (const auto& c : cases) {
        A().m_LoopCardGroupIndex = c.index;
        A().RequestChangeUseLoopCard();
        EXPECT_EQ(A().m_LoopCardGroupIndex, c.sent) << c.index;
        EXPECT_EQ(TakeSent(), std::vector<Bytes>{Request(c2s_request_change_loop_card_group,
                                                         {static_cast<uint8_t>(c.sent)})})
            << c.index;
    }
    // Without a list for the day the index just moves on.
    m_World->m_RecurActivityFinishTime = kNow;
    A().m_LoopCardGroupIndex = 4;
    A().RequestChangeUseLoopCard();
    EXPECT_EQ(TakeSent(), std::vector<Bytes>{Request(c2s_request_change_loop_card_group, {5})});
}

// --- sync and clearing ---------------------------------------------------------------------------

// Section 1 of the activity sync, 66 bytes.
Bytes Counters() {
    return Cat({U16(2), Bytes{2, 1, 0xee, 1, 4, 0xee}, U16(900), U16(7), U16(30), U16(1),
                Bytes{5, 3, 2}, Bytes{26, 0, 0, 0, 0, 0, 0, 0, 0, 11}, Bytes{1, 3}, U16(450),
                Bytes{6, 4, 1, 2, 1, 3, 2}, Bytes(26, 0xee)});
}

TEST_F(ActivityStoreTest, SyncReadsItsCountersPastOtherSectionsAndDrawsTheOffers) {
    const Bytes counters = Counters();
    ASSERT_EQ(counters.size(), 66u);
    const Bytes body =
        Cat({Bytes{0}, Bytes{2}, U32(3), Bytes{9, 9, 9}, Bytes{1}, U32(66), counters});
    ByteStream stream;
    stream.Assign(body);
    BinaryReader reader(stream);
    A().UpdateAllData(reader, static_cast<int32_t>(body.size()));
    const ActivityData& a = A();
    EXPECT_EQ(a.m_RuneCardGroupID, 2);
    EXPECT_EQ(a.m_RuneDayBattleCount, 2);
    EXPECT_EQ(a.m_RuneDayRefreshCount, 1);
    EXPECT_TRUE(a.m_TBIsLose);
    EXPECT_EQ(a.m_TBReviveCount, 4);
    EXPECT_EQ(a.m_SelfTBCup, 900);
    EXPECT_EQ(a.m_DayRuneFinishRound, 7);
    EXPECT_EQ(a.m_wMaxRuneFinishRound, 30);
    EXPECT_EQ(a.m_ArenaRandomSeed, 1u);
    EXPECT_EQ(a.m_ArenaWinCount, 5);
    EXPECT_EQ(a.m_ArenaLoseCount, 3);
    EXPECT_EQ(a.m_ArenaSuccessiveWinCount, 2);
    EXPECT_EQ(a.m_ArenaUseCardIDs, (std::array<int32_t, 10>{26, 0, 0, 0, 0, 0, 0, 0, 0, 11}));
    EXPECT_EQ(a.m_DayClearArenaLoseCount, 1);
    EXPECT_EQ(a.m_DayChickenBattleCount, 3);
    EXPECT_EQ(a.m_LoopBattleCup, 450);
    EXPECT_EQ(a.m_LoopBattleWinCount, 6);
    EXPECT_EQ(a.m_LoopBattleLoseCount, 4);
    EXPECT_EQ(a.m_LoopBattleSuccessiveWinCount, 1);
    EXPECT_EQ(a.m_DayLoopBattleCount, 2);
    EXPECT_EQ(a.m_LoopCardGroupIndex, 1);
    EXPECT_EQ(a.m_LoopBossDayBattleCount, 3);
    EXPECT_EQ(a.m_LoopBossDifficulty, 2);
    EXPECT_EQ(a.m_ArenaSelectCards[3][0], 22) << "the offers drawn with the first pick 26";
    EXPECT_EQ(a.m_ArenaSelectCards[1][0], 121);
}

TEST_F(ActivityStoreTest, AShortCounterSectionChangesNothing) {
    const Bytes counters = Counters();
    const Bytes body =
        Cat({Bytes{0}, Bytes{1}, U32(65), Bytes(counters.begin(), counters.end() - 1)});
    ByteStream stream;
    stream.Assign(body);
    BinaryReader reader(stream);
    A().UpdateAllData(reader, static_cast<int32_t>(body.size()));
    EXPECT_EQ(A().m_RuneCardGroupID, 0);
    EXPECT_EQ(A().m_ArenaRandomSeed, 0u);
    EXPECT_EQ(A().m_ArenaSelectCards, Filled(0));
}

TEST_F(ActivityStoreTest, ClearingKeepsTheDailyFieldsAndTheOffers) {
    ActivityData& a = A();
    a.m_RuneCardGroupID = 2;
    a.m_RuneDayBattleCount = 1;
    a.m_TBIsLose = true;
    a.m_TBReviveCount = 3;
    a.m_SelfTBCup = 900;
    a.m_ArenaRandomSeed = 1;
    a.m_ArenaWinCount = 5;
    a.m_ArenaLoseCount = 2;
    a.m_ArenaSuccessiveWinCount = 1;
    a.m_ArenaUseCardIDs[4] = 9;
    a.m_ArenaSelectCards = Filled(7);
    a.m_DayClearArenaLoseCount = 1;
    a.m_DayChickenBattleCount = 2;
    a.m_ChickenRoomState = 1;
    a.m_WaitShowChickenResult = true;
    a.m_LoopBattleCup = 450;
    a.m_LoopBattleWinCount = 6;
    a.m_LoopBattleLoseCount = 4;
    a.m_LoopBattleSuccessiveWinCount = 1;
    a.m_DayLoopBattleCount = 2;
    a.m_LoopCardGroupIndex = 2;
    a.m_LoopBossDayBattleCount = 3;
    a.m_LoopBossDifficulty = 2;
    m_Data->ClearData();
    EXPECT_FALSE(a.m_TBIsLose);
    EXPECT_EQ(a.m_TBReviveCount, 0);
    EXPECT_EQ(a.m_SelfTBCup, 0);
    EXPECT_EQ(a.m_ArenaRandomSeed, 0u);
    EXPECT_EQ(a.m_ArenaWinCount + a.m_ArenaLoseCount + a.m_ArenaSuccessiveWinCount, 0);
    EXPECT_EQ(a.m_ArenaUseCardIDs, (std::array<int32_t, 10>{}));
    EXPECT_EQ(a.m_ChickenRoomState, 0);
    EXPECT_EQ(a.m_LoopBattleCup + a.m_LoopBattleWinCount + a.m_LoopBattleLoseCount +
                  a.m_LoopBattleSuccessiveWinCount + a.m_DayLoopBattleCount +
                  a.m_LoopCardGroupIndex,
              0);
    // Kept until the server sends them again.
    EXPECT_EQ(a.m_RuneCardGroupID, 2);
    EXPECT_EQ(a.m_RuneDayBattleCount, 1);
    EXPECT_EQ(a.m_DayClearArenaLoseCount, 1);
    EXPECT_EQ(a.m_DayChickenBattleCount, 2);
    EXPECT_EQ(a.m_LoopBossDayBattleCount, 3);
    EXPECT_EQ(a.m_LoopBossDifficulty, 2);
    EXPECT_EQ(a.m_ArenaSelectCards, Filled(7));
    EXPECT_TRUE(a.m_WaitShowChickenResult);
}

}  // namespace
