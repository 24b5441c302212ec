// The arena window on the bundled account (seed 1: slot 1 offers cards 5, 39 and 26): the pick
// slot and class counts of a deck, the levels cards are shown at, a pick and the server's answer,
// the battle button's checks in their order, the monthly card's reset, the card taps and the
// background texture's count over shows.
#include "ui/activity/UIActivityArenaWnd.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetProtocol.h"
#include "platform/ui/TextField.h"
#include "tests/ui/activity/ActivityTestSupport.h"
#include "ui/core/UIResManager.h"

using namespace game;

namespace {

using Key = CONST_CONFIG_KEY;
using Deck = std::array<int32_t, ActivityData::ARENA_CARD_COUNT>;
using Bodies = std::vector<std::vector<uint8_t>>;
// Root name of the driver's paths: Page reads the window's controllers with it directly, and At
// puts it before a child's name.
constexpr const char* kWnd = "WT_ActivityArenaWnd";
// Ten non-zero ids, so no slot is empty and the window has nothing left to pick.
const Deck kFull{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Tests put state straight into the activity store and then open the window, which draws from it
// on show. Table-driven tests keep one harness for all their cases, so store values and sent
// requests carry over from one case to the next.
class ActivityArenaTest : public zvtest::ActivityWindowTest {
protected:
    ActivityData& Arena() { return m_Harness.Data().m_Activity; }
    // Set up the deck and the counters before calling this. The half second lets the show settle
    // before anything is read or tapped.
    UIActivityArenaWnd* Open() {
        m_Harness.Open(UI_WND::WT_ActivityArenaWnd);
        m_Harness.Advance(0.5f);
        return m_Harness.Window<UIActivityArenaWnd>(UI_WND::WT_ActivityArenaWnd);
    }
    // Needed between cases: opening a window that is still shown starts no new show, so the next
    // case's state would not be picked up that way.
    void Close() {
        m_Harness.Hide(UI_WND::WT_ActivityArenaWnd);
        m_Harness.Advance(0.5f);
    }
    // Reads a template variable of a text field. A missing object, one that is not a text field
    // and a variable never set all give "<unset>", so a wrong path fails the comparison instead of
    // dereferencing null.
    std::string Var(const std::string& path, const char* name) {
        auto* field = dynamic_cast<platform::ui::TextField*>(m_Harness.Driver().Find(path));
        const std::string* value = field != nullptr ? field->Var(name) : nullptr;
        return value != nullptr ? *value : "<unset>";
    }
    static std::string At(const char* child) { return std::string(kWnd) + "." + child; }
    // A run of the full deck with no reward step reached.
    void StartRun(int32_t losses) {
        Arena().m_ArenaUseCardIDs = kFull;
        Arena().m_ArenaWinCount = 0;
        Arena().m_ArenaLoseCount = losses;
    }
    // A texture without an entry counts as 0, so one never loaded and one whose entry is gone read
    // the same.
    int32_t TextureCount() {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(UIActivityArenaWnd::kBgTexture);
        return it != counts.end() ? it->second : 0;
    }
};

// A zero id marks an empty slot. In the gap case, {1, 9, 0, 4, ...} gives slot 2 and count 2, and
// only cards 1 and 9, both of one class, reach the group text; the seven cards behind the gap are
// ignored. A full deck gives slot -1 and turns selectCard to page 1.
TEST_F(ActivityArenaTest, TheFirstEmptySlotIsPickedAndOnlyTheCardsBeforeItCount) {
    const struct {
        const char* name;
        Deck deck;
        int32_t slot;
        int selectCard;
        std::string count;
        std::string group;
    } cases[] = {
        {"a fresh run", {}, 0, 0, "0", ""},
        {"five picked", {1, 2, 9, 4, 5}, 5, 0, "5", "战士x2 骑士x1 猎人x1 法师x1 "},
        {"a gap in the middle", {1, 9, 0, 4, 5, 6, 7, 8, 2, 10}, 2, 0, "2", "战士x2 "},
        {"all ten", kFull, -1, 1, "10", "战士x2 骑士x1 刺客x2 猎人x1 法师x1 术士x1 机械x1 萨满x1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arena().m_ArenaUseCardIDs = c.deck;
        UIActivityArenaWnd* window = Open();
        EXPECT_EQ(window->_curSelectIndex, c.slot);
        EXPECT_EQ(m_Harness.Driver().Page(kWnd, "selectCard"), c.selectCard);
        EXPECT_EQ(Var(At("cardCount"), "Count"), c.count);
        EXPECT_EQ(m_Harness.Driver().Text(At("cardGroup")), c.group);
        // The list has ten rows whatever the deck holds, empty slots included.
        EXPECT_EQ(m_Harness.Driver().NumItems(At("useCards")), 10);
        Close();
    }
}

TEST_F(ActivityArenaTest, CardsShowAtTheirLevelRaisedForTheSeasonAndCapped) {
    m_Harness.GetWorld().m_SeasonIndex = 1;  // cards 5 and 6 are the season's special cards
    // Removed so that the rich account's own cards cannot make this the owned case.
    m_Harness.RemoveCard(7);
    m_Harness.GiveCard(1, 3, 1);
    m_Harness.GiveCard(5, 2, 1, 51);
    m_Harness.GiveCard(2, 9, 1);
    m_Harness.GiveCard(3, 0, 1, 31);
    // Card 5 is owned at level 2 and shows at 4, two levels up for the season; card 2 at level 9
    // is cut to 5. Card 3 has skin 31 in its record, but at level 0 it counts as not owned and
    // falls back to level 1 and skin 0.
    const struct {
        const char* name;
        int32_t card, level, skin;
    } cases[] = {{"not owned", 7, 1, 0},
                 {"a record at level 0 is not owned", 3, 1, 0},
                 {"owned", 1, 3, 0},
                 {"a season special card raised", 5, 4, 51},
                 {"capped at the arena's level", 2, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UIActivityArenaWnd::GetCardShowLevel(c.card), c.level);
        EXPECT_EQ(UIActivityArenaWnd::GetCardShowSkin(c.card), c.skin);
    }

    // A card tap opens the battlefield card detail with the card, its skin and its level.
    Arena().m_ArenaUseCardIDs = {5};
    Open();
    Tap(RowPath(At("useCards"), 0));
    UIBasePanel* detail = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_CardDetailBattle);
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->IsShow());
    // The same skin 51 and raised level 4 as in the table above, not the stored level 2.
    EXPECT_EQ((std::array{detail->m_ShowParam1, detail->m_ShowParam2, detail->m_ShowParam3,
                          detail->m_ShowParam4}),
              (std::array{5, 51, 0, 4}));
}

TEST_F(ActivityArenaTest, APickAsksForTheSlotAndTheAnswerMovesOnToTheNext) {
    UIActivityArenaWnd* window = Open();
    ASSERT_EQ(window->_curSelectIndex, 0);

    Tap(At("btn1"));

    // The request counts slots from 1 while _curSelectIndex counts from 0; 5 is the first card on
    // offer.
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_set_arena_battle_card), (Bodies{{1, 5}}));
    // The server's answer moves the index, not the tap, so the test has to run frames until it
    // arrives.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return window->_curSelectIndex == 1; }));
    EXPECT_EQ(Var(At("cardCount"), "Count"), "1");
    EXPECT_EQ(window->GetReportTexts().front(), "pick slot 2 of 10");
    EXPECT_EQ(m_Harness.Driver().Page(At("card1"), "state"), 4) << "slot 2's first offer drawn";
    // An empty offer takes no pick.
    Arena().m_ArenaSelectCards[1] = {0, 0, 0};
    // Writing to the store directly notifies nobody, so the window is told to redraw before the
    // tap.
    window->RefreshInfo();
    Tap(At("btn2"));
    // Still the one request from the first pick, as the sent list is never emptied here.
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_set_arena_battle_card).size(), 1u);
}

// The first case meets a reached step, used-up losses and a closed arena all at once; one claim
// and no notice show that collecting comes before the other checks.
TEST_F(ActivityArenaTest, TheBattleButtonCollectsFirstThenChecksLossesAndTheOpenTime) {
    const struct {
        const char* name;
        int32_t wins, losses;
        bool open;
        std::string notice;
        std::size_t claims, joins;
        bool wait;
    } cases[] = {
        {"a reached step is collected, losses used and closed", 1, 3, false, "", 1, 0, false},
        {"losses at the setting", 0, 3, true, "本轮失败次数已满", 0, 0, false},
        {"outside the open time", 0, 2, false, "竞技场未到开放时间", 0, 0, false},
        {"joins the arena queue", 0, 2, true, "", 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun(c.losses);
        // Must follow StartRun, which sets the wins to 0.
        Arena().m_ArenaWinCount = c.wins;
        // The pair is a range in seconds of the day: 0 to 86399 covers all of it, 0 to 1 just its
        // very start.
        SetValues(Key::cksArenaLimitTime, c.open ? std::vector{0, 86399} : std::vector{0, 1});
        // Requests and notices pile up over the cases, so each case compares against the counts
        // taken before its tap.
        const std::size_t claims = m_Harness.SentBodies(c2s_request_rebate_present).size();
        const std::size_t joins = m_Harness.SentBodies(c2s_request_match_battle).size();
        const std::size_t notices = m_Harness.Notices().size();
        Open();
        EXPECT_EQ(m_Harness.Driver().Page(kWnd, "finish"), c.losses >= 3 ? 0 : 1);

        Tap(At("battleBtn"));

        EXPECT_EQ(m_Harness.SentBodies(c2s_request_rebate_present).size() - claims, c.claims);
        const Bodies sent = m_Harness.SentBodies(c2s_request_match_battle);
        // An assertion that stops the test, because sent.back() below needs at least one entry.
        ASSERT_EQ(sent.size() - joins, c.joins);
        if (c.joins > 0) {
            EXPECT_EQ(sent.back(), (std::vector<uint8_t>{6, 1}));
        }
        EXPECT_EQ(Shown(UI_WND::WT_ArenaBattleSearchPanel), c.wait);
        if (c.notice.empty()) {
            EXPECT_EQ(m_Harness.Notices().size(), notices);
        } else {
            EXPECT_EQ(m_Harness.Notices().back(), c.notice);
        }
        // Hidden here so that the next case does not find the search window of this one.
        m_Harness.Hide(UI_WND::WT_ArenaBattleSearchPanel);
        Close();
    }
}

TEST_F(ActivityArenaTest, WhileOfflineTheLossResetIsParkedAndTheMatchIsNot) {
    // Two losses stay under the limit of three, so the loss check does not stop the battle button.
    StartRun(2);
    Open();
    NetClient& client = m_Harness.Client();
    const NetClient::SOCKET_STATE state = client.m_SocketConnectState;
    client.m_NextConnectTime = UINT32_MAX;
    client.m_SocketConnectState = NetClient::SOCKET_STATE::Invalid;

    // FireClick on the driver skips the hit test and, unlike the fixture's Tap, advances no time,
    // so no frame runs while the socket state is forced to Invalid.
    m_Harness.Driver().FireClick(At("battleBtn"));
    // Read between the two clicks, since the reset request overwrites the cached id.
    const SCLIENT_SERVER_PROTOCOL afterMatch = client.m_NetClientMsg->m_CacheProtoID;
    m_Harness.Driver().FireClick(At("monthBtn"));
    const SCLIENT_SERVER_PROTOCOL afterReset = client.m_NetClientMsg->m_CacheProtoID;

    client.m_SocketConnectState = state;
    client.m_NextConnectTime = 0;
    m_Harness.Hide(UI_WND::WT_ConnectServerPanel);
    EXPECT_NE(afterMatch, c2s_request_match_battle);
    EXPECT_EQ(afterReset, c2s_request_clear_arena_lose_count);
}

// Page monthCard is 1 without the card, 0 with a reset still to use and 2 once today's is used.
TEST_F(ActivityArenaTest, TheMonthlyCardResetsTheLossesOnceADay) {
    StartRun(3);
    RebateData& rebate = m_Harness.Data().m_Rebate;
    // The real end time is kept for the second half; 0 stands for an account without the card.
    const int32_t card = rebate.m_MonthlyCardEndTime;
    rebate.m_MonthlyCardEndTime = 0;
    Open();
    EXPECT_EQ(m_Harness.Driver().Page(kWnd, "monthCard"), 1);
    Tap(At("monthBtn"));
    ASSERT_TRUE(Shown(UI_WND::WT_ShopPanel)) << "the store tab sells the card";
    EXPECT_EQ(m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_ShopPanel)->m_ShowParam1, 3);
    m_Harness.Hide(UI_WND::WT_ShopPanel);
    m_Harness.Advance(0.5f);

    rebate.m_MonthlyCardEndTime = card;
    Arena().m_DayClearArenaLoseCount = 0;
    // The window stays open from the first half, so the event is what makes it read the restored
    // card.
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateBaseData);
    EXPECT_EQ(m_Harness.Driver().Page(kWnd, "monthCard"), 0);
    Tap(At("monthBtn"));
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_clear_arena_lose_count).size(), 1u);
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Arena().m_DayClearArenaLoseCount != 0; }));
    m_Harness.Advance(0.1f);
    EXPECT_EQ(Arena().m_ArenaLoseCount, 0);
    EXPECT_EQ(m_Harness.Driver().Page(kWnd, "monthCard"), 2);
    EXPECT_EQ(m_Harness.Driver().Page(kWnd, "loseCount"), 0);

    Tap(At("monthBtn"));
    EXPECT_EQ(m_Harness.Notices().back(), "今日已重置过失败次数");
    // The count stays at 1: the second tap is refused on the client, with a notice and no request.
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_clear_arena_lose_count).size(), 1u);
}

TEST_F(ActivityArenaTest, TheShownStepIsTheFirstNotCollectedAndTheNextFollowsInGroupOrder) {
    StartRun(0);
    RebateData& rebate = m_Harness.Data().m_Rebate;
    const struct {
        const char* name;
        std::vector<int32_t> collected;
        int32_t shown;
        int drop2Items;
        int finish;
    } cases[] = {
        {"none collected", {}, 1131, 1, 1},
        {"the first collected", {1131}, 1132, 1, 1},
        // After the last step the second list keeps what it showed.
        {"all collected", {1131, 1132, 1133}, 1133, 1, 0},
    };
    // Collected marks stay in the store from case to case, so the order matters: each list must
    // contain the one before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t id : c.collected) {
            rebate.m_RebateCounts[id] = 1;
        }
        UIActivityArenaWnd* window = Open();
        EXPECT_EQ(window->_curShowRebateID, c.shown);
        EXPECT_EQ(m_Harness.Driver().NumItems(At("dropList2")), c.drop2Items);
        // Page 0 here comes from the collected steps alone, as the run has no losses.
        EXPECT_EQ(m_Harness.Driver().Page(kWnd, "finish"), c.finish);
        Close();
    }
}

TEST_F(ActivityArenaTest, TheBackgroundIsCountedOncePerShow) {
    // Counts are compared with this starting value, so references held elsewhere do not matter;
    // three rounds would reveal one left behind per show.
    const int32_t before = TextureCount();
    for (int round = 0; round < 3; ++round) {
        Open();
        // Shown again while shown: no second show, no second load.
        m_Harness.Open(UI_WND::WT_ActivityArenaWnd);
        EXPECT_EQ(TextureCount(), before + 1);
        Close();
        EXPECT_EQ(TextureCount(), before);
    }
    Open();
    // Destroyed without a hide first, the window must still give back its one reference.
    m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_ActivityArenaWnd)->Destory();
    EXPECT_EQ(TextureCount(), before) << "destroyed while shown";
}

}  // namespace
