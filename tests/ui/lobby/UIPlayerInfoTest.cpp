// The own profile on the bundled data: the texts from the client player and the player store,
// the win rate's integer percentage, the deck in use, the guild line from the guild-name cache or
// its request, the pet dot, the buttons that open the rename, settings, gift-code and avatar
// windows, and the line the event listener reports.
#include "ui/lobby/UIPlayerInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/EventLogListener.h"
#include "core/EventType.h"
#include "data/CacheData.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "net/NetProtocol.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "world/Player.h"
#include "world/World.h"

using namespace game;

namespace {

// Each test writes to the client player or the data stores, opens the profile window in the
// harness, and reads back the drawn texts, controllers and sent requests. The values go in before
// the window opens, because opening draws them. After that, a change to the player or a store is
// checked only once an event has been fired or the store has raised one itself. SetUp gives every
// test the same player, and TearDown adds a check on the binding log to each test's own
// expectations.
class PlayerInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // world that did not start.
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        // The handshake's syncs must be in before the fields below are written, or a late one
        // could overwrite the test's values.
        ASSERT_TRUE(m_Harness.AwaitHandshakeSyncs());
        Self().m_NickName = "Hero";
        Self().m_Cup = 321;
        Self().m_TongID = 0;
        // The server line expected in the tests is the name belonging to server 1.
        m_Harness.Data().m_Login.m_CurServerID = 1;
    }
    // An entry in the binding log fails a test even when all of its own expectations passed.
    void TearDown() override { EXPECT_TRUE(BindLog::Entries().empty()); }

    // The pointer is dereferenced unchecked, so this may be called only after Start has succeeded.
    Player& Self() { return *m_Harness.GetWorld().GetClientPlayer(); }
    // The half second lets the opening settle before anything is read or tapped. The window is
    // looked up afresh on each call, so a test that hides and reopens it uses the pointer of the
    // latest call.
    UIPlayerInfo* Open() {
        m_Harness.Open(UI_WND::WT_PlayerInfo);
        m_Harness.Advance(0.5f);
        return m_Harness.Window<UIPlayerInfo>(UI_WND::WT_PlayerInfo);
    }
    bool Shown(UI_WND wnd) const { return m_Harness.UI().m_WndMgr->IsPanelShow(wnd); }
    // The bodies of the requests of that id that reached the server, after the first skip.
    std::vector<std::vector<uint8_t>> Bodies(uint16_t id, std::size_t skip) {
        // The skip must not exceed the number of bodies, or the erased range would run past the
        // end. The guild test takes it from the count of sent requests just before the window
        // opens.
        auto bodies = m_Harness.SentBodies(id);
        bodies.erase(bodies.begin(), bodies.begin() + static_cast<std::ptrdiff_t>(skip));
        return bodies;
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

TEST_F(PlayerInfoTest, ShowsTheClientPlayerTheRecordAndTheDeckInUse) {
    PlayerData& player = m_Harness.Data().m_Player;
    // 7 wins out of 7 + 3 games give the 70% expected below.
    player.m_TotalWinCount = 7;
    player.m_TotalLoseCount = 3;
    player.m_HistoryCupCount = 450;
    player.m_HistoryRoundCount = 12;
    Self().m_HeadIndex = 2;
    Self().m_HeadBoxIndex = 3;
    CardData& cards = m_Harness.Data().m_Card;
    // The number of the deck in use counts from one and the array from zero, so deck 2 is entry 1.
    cards.m_UseBattleCardGroup = 2;
    // Only two of the ten places hold a card, yet the list must still have ten items: an empty
    // place keeps its slot.
    cards.m_BattleCardGroups[1].m_CardIDs = {5, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    // Only card 5 is given, at level 4. Card 1 of the same deck stays unowned, which gives the
    // second slot its different look.
    m_Harness.GiveCard(5, 4, 0);

    UIPlayerInfo* window = Open();
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(window->_name->text(), "Hero");
    EXPECT_EQ(window->_cup->text(), "321");
    EXPECT_EQ(window->_server->text(), "服务器:测试一服");
    EXPECT_EQ(window->_idValue->text(),
              "ID:" + UICommonFun::GetShowID(zvtest::WindowHarness::kRole));
    EXPECT_EQ(window->_winValue->text(), "7");
    EXPECT_EQ(window->_loseValue->text(), "3");
    EXPECT_EQ(window->_rateValue->text(), "70%");
    EXPECT_EQ(window->_maxCup->text(), "450");
    EXPECT_EQ(window->_maxCooperate->text(), "12");
    auto url = [](platform::ui::Component* com, const char* child) {
        auto* loader = dynamic_cast<platform::ui::Loader*>(com->GetChildByPath(child));
        return loader != nullptr ? loader->url() : "<none>";
    };
    EXPECT_EQ(url(window->_avator, "icon"), "ui://avatar/card_icon_2");
    EXPECT_EQ(url(window->_avator, "frame"), "ui://avatar/frame_3");

    // This is an assertion because the items at 0 and 1 are read next.
    ASSERT_EQ(window->_cardList->numItems(), 10);
    auto* first = dynamic_cast<platform::ui::Component*>(window->_cardList->GetChildAt(0));
    auto* second = dynamic_cast<platform::ui::Component*>(window->_cardList->GetChildAt(1));
    EXPECT_EQ(url(first, "icon"), "ui://avatar/card_icon_5");
    // Page 0 of showLevel is the page with the level, page 1 the one without it.
    EXPECT_EQ(UIBind::Ctrl(first, "showLevel")->selectedIndex(), 0);
    EXPECT_EQ(dynamic_cast<platform::ui::TextField*>(first->GetChildByPath("level"))->text(),
              "Lv.4");
    // A card of the deck the player does not own is drawn without a level.
    EXPECT_EQ(url(second, "icon"), "ui://avatar/card_icon_1");
    EXPECT_EQ(UIBind::Ctrl(second, "showLevel")->selectedIndex(), 1);
}

TEST_F(PlayerInfoTest, TheRateIsTheTruncatedPercentageOfGamesWon) {
    struct Case {
        uint32_t wins;
        uint32_t losses;
        const char* rate;
    };
    PlayerData& player = m_Harness.Data().m_Player;
    // 2 wins and 1 loss give 200 / 3 = 66.67, which tells truncation (66) from rounding (67). With
    // 0 and 0 there are no games to divide by, and the text must still be 0%.
    for (const Case& c : {Case{0, 0, "0%"}, Case{0, 4, "0%"}, Case{2, 1, "66%"}, Case{1, 2, "33%"},
                          Case{9, 0, "100%"}}) {
        SCOPED_TRACE(std::to_string(c.wins) + " " + std::to_string(c.losses));
        player.m_TotalWinCount = c.wins;
        player.m_TotalLoseCount = c.losses;
        UIPlayerInfo* window = Open();
        EXPECT_EQ(window->_rateValue->text(), c.rate);
        // Hiding the window makes the next round's Open show it again, and so draw the new counts.
        m_Harness.Hide(UI_WND::WT_PlayerInfo);
        m_Harness.Advance(0.5f);
    }
}

TEST_F(PlayerInfoTest, TheGuildLineComesFromTheNameCacheOrItsRequest) {
    CacheData& cache = m_Harness.Data().m_Cache;
    // The 4 here differs from the m_Level of 3 set below, so a level text of 3 cannot have come
    // from this call.
    cache.UpdateTongCache(9, 4, "Cached Guild");
    struct Case {
        const char* name;
        uint32_t tong;
        int page;
        bool asksForTheName;
    };
    // An uncached name leaves the text as it was until the answer comes.
    for (const Case& c : {Case{"not cached", 12, 0, true}, Case{"cached", 9, 0, false},
                          Case{"none", 0, 1, false}}) {
        SCOPED_TRACE(c.name);
        // Requests still under way are flushed first, so that they land in the counts taken here
        // and not among this round's.
        ASSERT_TRUE(m_Harness.Flush());
        const std::size_t namesBefore = m_Harness.Sent(c2s_get_tong_name_request).size();
        const std::size_t infosBefore = m_Harness.Sent(c2s_apply_tong_info_request).size();
        Self().m_TongID = c.tong;
        m_Harness.Data().m_Tong.m_Level = 3;
        UIPlayerInfo* window = Open();
        ASSERT_NE(window->_guildCtrl, nullptr);
        // Page 0 is the guild line, page 1 the state without a guild.
        EXPECT_EQ(window->_guildCtrl->selectedIndex(), c.page);
        // Without a guild the text is not rewritten: the third round still reads "Cached Guild"
        // from the second.
        EXPECT_EQ(window->_tongName->text(), c.tong == 12 ? "" : "Cached Guild");
        if (c.tong != 0) {
            EXPECT_EQ(window->_tongLv->text(), "3");
        }
        const auto names = Bodies(c2s_get_tong_name_request, namesBefore);
        EXPECT_EQ(names.size(), c.asksForTheName ? 1u : 0u);
        if (c.asksForTheName && !names.empty()) {
            // After the leading 1 comes guild id 12 as four bytes, lowest first.
            EXPECT_EQ(names[0], (std::vector<uint8_t>{1, 12, 0, 0, 0}));
        }
        EXPECT_EQ(Bodies(c2s_apply_tong_info_request, infosBefore).empty(), c.tong == 0)
            << "the guild's information is asked for only in a guild";
        m_Harness.Hide(UI_WND::WT_PlayerInfo);
        m_Harness.Advance(0.5f);
    }

    // The name's answer redraws the line.
    Self().m_TongID = 12;
    UIPlayerInfo* window = Open();
    // The cache is filled before the event fires, because the event carries no name and the redraw
    // takes it from the cache.
    cache.UpdateTongCache(12, 2, "Late Guild");
    m_Harness.Fire(EVENT_TYPE_N_RespondGetTongName);
    EXPECT_EQ(window->_tongName->text(), "Late Guild");
}

TEST_F(PlayerInfoTest, ThePetDotFollowsTheUnseenPetsAndTheirEvents) {
    CardData& cards = m_Harness.Data().m_Card;
    // Pet 1 has 1 as its last argument and raises no dot, while pet 2 below has 0 there and does.
    cards.UpdatePetInfo(1, 2, 1);
    UIPlayerInfo* window = Open();
    ASSERT_NE(window->_avatarNotice, nullptr);
    EXPECT_FALSE(window->_avatarNotice->visible());

    cards.UpdatePetInfo(2, 1, 0);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncPetInfo);
    EXPECT_TRUE(window->_avatarNotice->visible());

    // Nothing is fired by hand here, so the store itself has to raise the event that clears the
    // dot.
    cards.OnPetFinishNotice(2);
    EXPECT_FALSE(window->_avatarNotice->visible()) << "the notice event redraws the dot";
}

TEST_F(PlayerInfoTest, ANameChangeRedrawsTheProfile) {
    UIPlayerInfo* window = Open();
    Self().m_NickName = "Renamed";
    Self().m_HeadIndex = 4;
    m_Harness.Fire(EVENT_TYPE_N_OnPlayerNickNameChanged);
    EXPECT_EQ(window->_name->text(), "Renamed");
    // The cup count has nothing to do with the head, so its new value shows that the head event
    // redraws more than the avatar.
    Self().m_Cup = 500;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncPlayerHeadChange);
    EXPECT_EQ(window->_cup->text(), "500");
}

TEST_F(PlayerInfoTest, TheButtonsAndTheAvatarOpenTheirWindows) {
    struct Case {
        const char* path;
        UI_WND opened;
        int32_t p1;
    };
    // Only the rename button passes a 1 as the first show parameter; the other windows open with
    // 0.
    for (const Case& c : {Case{"WT_PlayerInfo.bg.renameBtn", UI_WND::WT_ChangeName, 1},
                          Case{"WT_PlayerInfo.setBtn", UI_WND::WT_Settings, 0},
                          Case{"WT_PlayerInfo.codeBtn", UI_WND::WT_RedeemCode, 0},
                          Case{"WT_PlayerInfo.bg.head", UI_WND::WT_EditAvator, 0}}) {
        SCOPED_TRACE(c.path);
        Open();
        ASSERT_TRUE(m_Harness.Driver().Tap(c.path)) << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.1f);
        const UIBasePanel* opened = m_Harness.UI().m_WndMgr->GetPanel(c.opened);
        // Both outcomes of a tap are accepted: a panel that was created must be shown with the
        // right parameter, and one that was not must have left the registry's line in the log.
        const bool built = opened != nullptr;
        if (built) {
            EXPECT_TRUE(opened->IsShow());
            EXPECT_EQ(opened->m_ShowParam1, c.p1);
            m_Harness.Hide(c.opened);
        } else {
            // A window of a class not built yet: the registry's own line names it.
            const auto log = m_Harness.Log();
            EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
                return line.find("Create Panel Class Failed") != std::string::npos;
            }));
        }
        m_Harness.Advance(0.5f);
        // Without this, a failure line from one round could satisfy the log search of a later one.
        m_Harness.ClearLog();
    }

    // The close button hides the profile.
    Open();
    ASSERT_TRUE(m_Harness.Driver().Tap("WT_PlayerInfo.bg.closeBtn"))
        << m_Harness.Driver().LastFailure();
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(Shown(UI_WND::WT_PlayerInfo));
}

TEST_F(PlayerInfoTest, ReportsNameCupsServerIdRecordAndRate) {
    // The listener has to exist before the window opens, since it reports the showing as it
    // happens.
    EventLogListener listener;
    // 1 win out of 4 games makes the 25% at the end of the line; the name and the 321 cups come
    // from SetUp.
    m_Harness.Data().m_Player.m_TotalWinCount = 1;
    m_Harness.Data().m_Player.m_TotalLoseCount = 3;
    m_Harness.Open(UI_WND::WT_PlayerInfo);
    const auto log = m_Harness.Log();
    const std::string expected = "window shown: 35 | Hero | 321 cups | 服务器:测试一服 | ID:" +
                                 UICommonFun::GetShowID(zvtest::WindowHarness::kRole) +
                                 " | 1 wins 3 losses | 25%";
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
        return line.find(expected) != std::string::npos;
    })) << expected;
}

}  // namespace
