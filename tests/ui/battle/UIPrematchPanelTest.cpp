// The pre-match window on the bundled account (deck 1 of cards 1 to 10): the title, page and
// preview of each queue, the deck check of the match and friend buttons, the join request and the
// wait window that follows, and the sweep offer.
#include "ui/battle/UIPrematchPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CardData.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UICommonFun.h"
#include "world/World.h"

using namespace game;

namespace {

using Bytes = std::vector<uint8_t>;

// The tests start from an account with a full deck and an uncovered lobby. Most open the window
// through Open, press buttons through Tap, and read the requests that reached the network layer.
class PrematchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        ASSERT_TRUE(m_Harness.RichAccount()) << "missing " << m_Harness.Failure();
        // The login's pop-ups cover the lobby; the player has closed them.
        ASSERT_TRUE(m_Harness.CloseLoginPopUps());
        World& world = m_Harness.GetWorld();
        // Day 1 of the scene-buff rows (row 1: buffs 1 and 2) and of the rotating event.
        world.m_SeasonIndex = 0;
        world.m_SeasonFinishTime = world.m_CurTime - 86400 - 100;
        // The event ends 100 seconds short of fifteen days from now, which keeps the clock off a
        // day edge here too.
        world.m_RecurActivityFinishTime = world.GetServerTime() + 15 * 86400 - 100;
    }

    // Runs half a second before fetching the window, so callers see it after its opening frames.
    // The queue is passed as the first show parameter.
    UIPrematchPanel* Open(int32_t queue) {
        m_Harness.Open(UI_WND::WT_PrematchPanel, queue);
        m_Harness.Advance(0.5f);
        return m_Harness.Window<UIPrematchPanel>(UI_WND::WT_PrematchPanel);
    }
    // The half second lets the hiding finish before a test opens the window again for another
    // queue.
    void Close() {
        m_Harness.Hide(UI_WND::WT_PrematchPanel);
        m_Harness.Advance(0.5f);
    }
    // Takes the button's name relative to the window. A failed tap marks the test as failed but
    // returns only from this helper, so the caller's next lines still run.
    void Tap(const std::string& button) {
        ASSERT_TRUE(m_Harness.Driver().Tap("WT_PrematchPanel." + button))
            << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.1f);
    }
    // Joining and leaving share this message, told apart by the second byte, so the expected
    // bodies spell out the 1 of a join.
    std::vector<Bytes> Joins() const {
        std::vector<Bytes> bodies;
        for (const auto& request : m_Harness.Sent(c2s_request_match_battle)) {
            bodies.push_back(request.m_Body);
        }
        return bodies;
    }
    std::string RowIcon(UIPrematchPanel* window, int row) const {
        auto* item = dynamic_cast<platform::ui::Component*>(window->_useCardList->GetChildAt(row));
        auto* icon = item != nullptr
                         ? dynamic_cast<platform::ui::Loader*>(item->GetChildByPath("icon"))
                         : nullptr;
        return icon != nullptr ? icon->url() : "<none>";
    }

    mutable zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

// The event index matters for queues 10 and 12, whose title or preview follows the running event.
// An empty preview means that the list must have no rows.
struct QueueCase {
    const char* name;
    int32_t queue;
    int32_t eventIndex;
    std::string titleKey;
    int page;
    std::vector<int32_t> preview;
};

class PrematchQueueTest : public PrematchTest, public ::testing::WithParamInterface<QueueCase> {};

// Opens the window twice. The first opening leaves the page at 3, so the second shows whether a
// queue sets its own page or keeps the one it finds; from a fresh window, the kept page could not
// be told from a default.
TEST_P(PrematchQueueTest, TitlePageAndPreviewFollowTheQueue) {
    const QueueCase& c = GetParam();
    m_Harness.GetWorld().m_RecurActivityIndex = c.eventIndex;
    // The page a queue without one of its own keeps.
    UIPrematchPanel* window = Open(BattleData::smqtActivityLoopTong);
    Close();

    window = Open(c.queue);

    ASSERT_NE(window, nullptr);
    EXPECT_EQ(m_Harness.Driver().Text("WT_PrematchPanel.n13.title"),
              UICommonFun::GetUIStr(c.titleKey));
    // Guards the comparison above, which would also pass if the title and the looked-up text were
    // both empty.
    EXPECT_FALSE(UICommonFun::GetUIStr(c.titleKey).empty()) << c.titleKey << " is bundled";
    EXPECT_EQ(m_Harness.Driver().Page("WT_PrematchPanel", "battleOrCoop"), c.page);
    EXPECT_EQ(window->_showCardList, c.preview);
    EXPECT_EQ(m_Harness.Driver().NumItems("WT_PrematchPanel.cardsList"),
              static_cast<int>(c.preview.size()));
    for (std::size_t i = 0; i < c.preview.size(); ++i) {
        EXPECT_EQ(RowIcon(window, static_cast<int>(i)),
                  "ui://avatar/card_icon_" + std::to_string(c.preview[i]))
            << "row " << i;
    }
    // Covers both openings, as the harness has been recording since the start of the test.
    EXPECT_TRUE(Joins().empty()) << "opening asks for nothing";
}

// The account's deck in slot order. Queues 0 and 1 preview the player's own deck, whereas the
// event queues preview the cards of the event.
const std::vector<int32_t> kDeck{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Queue 10 runs with two events: event 2 gives title 10_1 and cards 3, 6 and 9, while event 3
// gives title 10_2 and no cards. Queue 5 has no page of its own and must stay on 3.
INSTANTIATE_TEST_SUITE_P(
    Queues, PrematchQueueTest,
    ::testing::Values(QueueCase{"Ranked", 0, 1, "prematchtitle0", 0, kDeck},
                      QueueCase{"Cooperate", 1, 1, "prematchtitle1", 1, kDeck},
                      QueueCase{"BossOfTheSecondEvent", 10, 2, "prematchtitle10_1", 2, {3, 6, 9}},
                      QueueCase{"BossOfAnotherEvent", 10, 3, "prematchtitle10_2", 2, {}},
                      QueueCase{"GuildEvent", 12, 2, "prematchtitle12", 3, {3, 6, 9}},
                      QueueCase{"OtherQueueKeepsThePage", 5, 1, "prematchtitle5", 3, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// SetUp's day selects row 1, whose buffs 1 and 2 must fill the two panels in that order, each with
// its icon, title and description.
TEST_F(PrematchTest, TheCooperativeQueueShowsTheDaysTwoSceneBuffs) {
    Open(BattleData::smqtCooperate);

    struct Buff {
        const char* path;
        std::string icon, title, desc;
    };
    const Buff expected[] = {
        {"WT_PrematchPanel.sceneBuff1", "ui://main/scene_buff_1", "狂暴", "攻击力提升"},
        {"WT_PrematchPanel.sceneBuff2", "ui://main/scene_buff_2", "坚守", "护甲提升"}};
    platform::ui::TestDriver& driver = m_Harness.Driver();
    for (const Buff& buff : expected) {
        SCOPED_TRACE(buff.path);
        EXPECT_TRUE(driver.Visible(buff.path));
        EXPECT_EQ(driver.Url(std::string(buff.path) + ".icon"), buff.icon);
        EXPECT_EQ(driver.Text(std::string(buff.path) + ".title"), buff.title);
        EXPECT_EQ(driver.Text(std::string(buff.path) + ".desc"), buff.desc);
    }
}

// Index 3 is the fourth slot. It is emptied before the window opens, so the preview and the button
// checks both work on a deck of nine cards.
TEST_F(PrematchTest, AnEmptySlotIsDrawnForCardZeroAndStopsMatchAndFriendButNotTheSweep) {
    m_Harness.Data().m_Card.m_BattleCardGroups[0].m_CardIDs[3] = 0;
    UIPrematchPanel* window = Open(BattleData::smqt1v1Battle);
    ASSERT_EQ(window->_showCardList.size(), 10u);
    // The zero keeps its place in the list. The preview still has ten entries, and row 2 still
    // shows card 3.
    EXPECT_EQ(window->_showCardList[3], 0);
    EXPECT_EQ(RowIcon(window, 2), "ui://avatar/card_icon_3");
    EXPECT_EQ(RowIcon(window, 3), "") << "card 0 draws nothing";

    // Both buttons must answer with the notice that the deck is not full and leave the window
    // open.
    for (const char* button : {"battleBtn", "friendBtn"}) {
        SCOPED_TRACE(button);
        Tap(button);
        EXPECT_EQ(m_Harness.Notices().back(), "出战卡组未满,请先放满十张卡牌");
        EXPECT_TRUE(window->IsShow());
    }
    // Gives a late request or window time to appear before the test claims that there is none.
    m_Harness.Advance(0.5f);
    EXPECT_TRUE(Joins().empty());
    EXPECT_FALSE(m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_SearchPanel));
    EXPECT_FALSE(m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_BattleRoom));

    // The sweep offer is the co-operative queue's, and asks for no deck.
    Close();
    // The fourth slot is still empty here, so reaching the offer shows that the sweep does not
    // check the deck.
    window = Open(BattleData::smqtCooperate);
    Tap("quickBtn");
    UIBasePanel* offer = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_AdMessageBox);
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->IsShow());
    // The message box serves several pages, and its first show parameter tells which one was asked
    // for.
    EXPECT_EQ(offer->m_ShowParam1, UIPrematchPanel::kSweepOfferPage);
    // The offer is up at once, but the pre-match window is checked only after half a second, when
    // its closing has had time to finish.
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(window->IsShow());
}

// The body {0, 1} is queue 0 with the join flag. The extra half second after the first request
// would bring out a second one, which the comparison of the whole list would then reject.
TEST_F(PrematchTest, AFullDeckJoinsTheQueueOnceAndHandsOverToTheWaitWindow) {
    UIPrematchPanel* window = Open(BattleData::smqt1v1Battle);

    Tap("battleBtn");

    ASSERT_TRUE(m_Harness.RunUntil([&] { return !Joins().empty(); }));
    m_Harness.Advance(0.5f);
    EXPECT_EQ(Joins(), (std::vector<Bytes>{{0, 1}}));
    EXPECT_FALSE(window->IsShow());
    UIBasePanel* wait = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_SearchPanel);
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->IsShow());
    // The queue is handed on as the wait window's show parameter, from which that window picks its
    // title and lists.
    EXPECT_EQ(wait->m_ShowParam1, 0);
}

// The room opens with two parameters, the view to show and the queue, here 1 for the co-operative
// one. Playing with a friend must not join the public queue, so no request may be sent.
TEST_F(PrematchTest, TheFriendButtonOpensTheRoomEntryForTheQueue) {
    Open(BattleData::smqtCooperate);

    Tap("friendBtn");

    UIBasePanel* room = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_BattleRoom);
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->IsShow());
    EXPECT_EQ(std::vector<int32_t>({room->m_ShowParam1, room->m_ShowParam2}),
              std::vector<int32_t>({UIPrematchPanel::kRoomEntryView, 1}));
    EXPECT_TRUE(Joins().empty());
}

// Opens the window through the harness directly and runs no frames, so the report must be complete
// as soon as the window is open.
TEST_F(PrematchTest, TheReportNamesTheTitleAndThePreviewedCards) {
    m_Harness.Open(UI_WND::WT_PrematchPanel, BattleData::smqt1v1Battle);
    UIPrematchPanel* window = m_Harness.Window<UIPrematchPanel>(UI_WND::WT_PrematchPanel);
    ASSERT_NE(window, nullptr);
    // The cards are reported as a count, 10 for the full deck, and not by their numbers.
    EXPECT_EQ(window->GetReportTexts(),
              (std::vector<std::string>{UICommonFun::GetUIStr("prematchtitle0"), "cards 10"}));
}

}  // namespace
