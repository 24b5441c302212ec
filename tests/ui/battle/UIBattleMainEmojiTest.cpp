// The battle screen's hints beside the side list, the guide mask, the emoji sent and shown over
// the towers, the chat button's dot, the power-save button and the surrender.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ESound.h"
#include "tests/support/BattleScreenFixture.h"
#include "tests/support/SoundScene.h"
#include "ui/core/UICommonFun.h"
#include "world/Npc.h"

using namespace game;

namespace {

// Puts battle data, towers and map ids in place, opens the battle screen, then taps its buttons or
// fires the events that the rest of the game would send. The results are read from widgets,
// transition plays, notices and sent requests. Plays and requests add up over a whole test, so an
// unchanged total is the proof that a step did nothing. What the screen decides when it is shown,
// such as the guide mask, must be set before it opens, which is why several tests hide it and open
// it again. Where an answer from the bundled server would interfere, a rule keeps it silent.
class BattleHudTest : public zvtest::BattleMainTest {
protected:
    // Core 71 (occupation 1) first in the side list, core 70 (occupation 3) second.
    void SideList() {
        AddCard(70, 3, 1);
        AddCard(71, 1, 1);
        // The cores go in as 70, then 71, yet 71 takes the first row. The expected heights of the
        // hints depend on that.
        B().m_AllMatchGroupCards.Insert(70, {1});
        B().m_AllMatchGroupCards.Insert(71, {1, 2});
    }
    // The npc belongs to the world, so the pointer must not be used after the world has deleted
    // it.
    Npc* Tower(uint32_t id, float x, float y) {
        Npc* npc = W().NewNpc(id);
        npc->m_RepresentX = x;
        npc->m_RepresentY = y;
        return npc;
    }
    int Played(const std::string& name) { return Plays("", name); }
    int Plays(const std::string& path, const std::string& name) {
        // An empty path means the screen itself; any other path is taken as a child of it.
        const std::string at = path.empty() ? std::string(kView) : P(path);
        return static_cast<int>(D().TransitionPlays(at, name).size());
    }
};

TEST_F(BattleHudTest, AHintStandsBesideItsOccupationsRowForSixSeconds) {
    SideList();
    UIBattleMain* window = Open();
    EXPECT_FALSE(D().Visible(P("tips"))) << "hidden on show";
    // The hint heights are measured from the list's own position, so a change of layout that moves
    // the list does not break them.
    const float listY = D().Pos(P("sidebuff")).y;

    // The arguments are the hint id and the occupation it is about.
    m_Harness.Fire(EVENT_TYPE_W_BattleShowGuide, 2, 3);
    EXPECT_TRUE(D().Visible(P("tips")));
    EXPECT_EQ(D().Text(P("tips.tipcontent")), UIText("occupation3") + "羁绊已激活");
    // The height is the list's top plus 64 for each row above, less 94. Occupation 3 is in the
    // second row and lands at listY - 30; occupation 1 is in the first and lands at listY - 94.
    EXPECT_EQ(D().Pos(P("tips")).y, listY + 64 - 94);
    EXPECT_EQ(window->_closeGuideTime, 6.0f);

    // No row of occupation 5: the box stays where it stood.
    m_Harness.Fire(EVENT_TYPE_W_BattleShowGuide, 1, 5);
    EXPECT_EQ(D().Text(P("tips.tipcontent")),
              UICommonFun::FormatStr(UIText("battleguide1"), UIText("occupation5")));
    EXPECT_EQ(D().Pos(P("tips")).y, listY + 64 - 94);
    m_Harness.Fire(EVENT_TYPE_W_BattleShowGuide, 3, 1);
    EXPECT_EQ(D().Pos(P("tips")).y, listY - 94);

    // The two steps come to 5.9 and 6.1 seconds, one on each side of the six-second limit.
    m_Harness.Advance(5.9f);
    EXPECT_TRUE(D().Visible(P("tips")));
    m_Harness.Advance(0.2f);
    EXPECT_FALSE(D().Visible(P("tips")));
    EXPECT_EQ(window->_closeGuideTime, 0.0f);

    // Other hint ids show nothing.
    m_Harness.Fire(EVENT_TYPE_W_BattleShowGuide, 5, 1);
    EXPECT_FALSE(D().Visible(P("tips")));
}

TEST_F(BattleHudTest, TheGuideMapsShowTheMaskAndNoHintsUntilTheirGuideEnds) {
    SideList();
    // The map id is set before the show because the mask and the side list are decided there. With
    // the list hidden, the hint fired below has no row to stand beside and stays away.
    W().m_ClientMapID = 2;
    Open();
    EXPECT_TRUE(D().Visible(P("guidemask")));
    EXPECT_FALSE(D().Visible(P("sidebuff")));
    m_Harness.Fire(EVENT_TYPE_W_BattleShowGuide, 2, 3);
    EXPECT_FALSE(D().Visible(P("tips")));

    struct Case {
        int32_t guide;
        bool mask;
    };
    // Guides 8 and 32 take the mask off on map 3, while the end of guide 7 leaves it.
    for (const Case& c : {Case{7, true}, Case{8, false}, Case{32, false}}) {
        SCOPED_TRACE(c.guide);
        // Every case needs a new show, since a finished guide may already have removed the mask;
        // the wait lets the hiding complete first.
        m_Harness.Hide(UI_WND::WT_BattleMain);
        m_Harness.Advance(0.5f);
        W().m_ClientMapID = 3;
        Open();
        ASSERT_TRUE(D().Visible(P("guidemask")));
        m_Harness.Fire(EVENT_TYPE_W_FinishGuide, c.guide);
        EXPECT_EQ(D().Visible(P("guidemask")), c.mask);
    }

    m_Harness.Hide(UI_WND::WT_BattleMain);
    m_Harness.Advance(0.5f);
    // Map 5 is an ordinary map for this purpose: no mask, and the side list is visible from the
    // start.
    W().m_ClientMapID = 5;
    Open();
    EXPECT_FALSE(D().Visible(P("guidemask")));
    EXPECT_TRUE(D().Visible(P("sidebuff")));
}

TEST_F(BattleHudTest, AnEmojiTapSendsItsCodeOnTheSceneChannelAndShowsNothingYet) {
    const std::string code = "{emoji='3'}";
    // The message is the channel byte 2, four zero bytes and then the emoji's text.
    Bytes body = {2, 0, 0, 0, 0};
    body.insert(body.end(), code.begin(), code.end());
    // The bundled server echoes the emoji; here it stays silent, so nothing can come back.
    m_Harness.Server().SetRule({c2s_chitchat, body, {testpeer::GameServerPeer::Answer{}}});
    // The rule above was given the body without its closing zero, but the request is expected with
    // it: 5 + 11 + 1 = 17 bytes.
    body.push_back(0);
    Open();
    EXPECT_FALSE(D().Visible(P("emojiBox")));
    ASSERT_TRUE(D().Tap(P("emojiBtn"))) << D().LastFailure();
    EXPECT_TRUE(D().Visible(P("emojiBox")));
    EXPECT_EQ(Played("emojiOpen"), 1);
    ASSERT_TRUE(D().Tap(P("emojiBtn")));
    EXPECT_FALSE(D().Visible(P("emojiBox")));
    EXPECT_EQ(Played("emojiOpen"), 1) << "closing plays nothing";

    ASSERT_TRUE(D().Tap(P("emojiBtn")));
    ASSERT_TRUE(D().Tap(P("emojiBox.helpless"))) << D().LastFailure();
    // Choosing a picture also closes the box, without a second tap on the emoji button.
    EXPECT_FALSE(D().Visible(P("emojiBox")));
    EXPECT_EQ(Sent(c2s_chitchat), (std::vector<Bytes>{body}));
    // The player's own emoji is not drawn on the tap; it waits for the message to come back from
    // the server.
    EXPECT_EQ(Played("selfEmo"), 0);
}

TEST_F(BattleHudTest, AReceivedEmojiPlaysOverItsSendersTower) {
    // The screen finds a tower through these ids, so they must equal the ids of the npcs made
    // below.
    B().m_SelfTowerNpcID = 0x40000010u;
    B().m_DestTowerNpcID = 0x40000011u;
    const Npc* own = Tower(0x40000010u, 320.0f, 160.0f);
    const Npc* theirs = Tower(0x40000011u, 320.0f, 1600.0f);
    Open();
    const auto expected = [](const Npc* tower) {
        const platform::engine::Vec3 at = UICommonFun::GameToScreenPoint(
            tower->m_RepresentX, tower->m_RepresentY, tower->m_RLZ, false);
        // The emoji stands 30 above the tower's point on the screen.
        return platform::engine::Vec2{at.x, at.y - 30.0f};
    };
    const auto self = static_cast<int32_t>(W().m_ClientPlayerID);
    m_Harness.Fire(EVENT_TYPE_W_OnReceiveNewSceneEmoji, self, 2);
    EXPECT_EQ(D().Url(P("selfEmoji.emoji")), "ui://chat/Emoji2");
    EXPECT_EQ(Played("selfEmo"), 1);
    EXPECT_TRUE(D().Visible(P("selfEmoji")));
    // The position is kept as plain numbers because the tower is deleted later in the test, while
    // the comparison is still needed.
    const float ownX = expected(own).x;
    // The emoji is placed relative to the battle screen, so the screen's own height is taken off
    // the tower's point.
    const float ownY = expected(own).y - D().Pos(kView).y;
    EXPECT_EQ(D().Pos(P("selfEmoji")).x, ownX);
    EXPECT_EQ(D().Pos(P("selfEmoji")).y, ownY);

    // The sender 1001 is not the player, so the picture appears over the opponent's tower.
    m_Harness.Fire(EVENT_TYPE_W_OnReceiveNewSceneEmoji, 1001, 5);
    EXPECT_EQ(D().Url(P("destEmoji.emoji")), "ui://chat/Emoji5");
    EXPECT_EQ(Played("destEmo"), 1);
    EXPECT_EQ(D().Pos(P("destEmoji")).y, expected(theirs).y - D().Pos(kView).y);

    // An unknown emoji shows nothing; without its tower the picture plays where it stood.
    m_Harness.Fire(EVENT_TYPE_W_OnReceiveNewSceneEmoji, self, 9);
    EXPECT_EQ(Played("selfEmo"), 1);
    EXPECT_EQ(D().Url(P("selfEmoji.emoji")), "ui://chat/Emoji2");
    W().DelNpc(W().GetNpc(0x40000010u));
    m_Harness.Fire(EVENT_TYPE_W_OnReceiveNewSceneEmoji, self, 4);
    EXPECT_EQ(Played("selfEmo"), 2);
    EXPECT_EQ(D().Url(P("selfEmoji.emoji")), "ui://chat/Emoji4");
    EXPECT_EQ(D().Pos(P("selfEmoji")).y, ownY);
}

TEST_F(BattleHudTest, TheChatDotFollowsTheStoresMarkAndTheButtonOpensTheChat) {
    // The mark is set before the screen opens, which shows that a message from before the show
    // does not light the dot.
    m_Harness.Data().m_Chat.m_IsShowSceneChatNotice = true;
    Open();
    EXPECT_FALSE(D().Visible(P("chatRed")));
    EXPECT_FALSE(m_Harness.Data().m_Chat.m_IsShowSceneChatNotice) << "cleared on show";
    m_Harness.Data().m_Chat.AddSceneMsg(1001, 0, "gg");
    // The dot lights as soon as the store takes the message, with no time advanced in between.
    EXPECT_TRUE(D().Visible(P("chatRed")));
    ASSERT_TRUE(D().Tap(P("chatBtn"))) << D().LastFailure();
    EXPECT_FALSE(D().Visible(P("chatRed")));
    EXPECT_TRUE(m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_SceneChatPanel));
}

TEST_F(BattleHudTest, ThePowerSaveButtonSwitchesTheMusicAndTellsOnlyOnATap) {
    // The sound component joins the scene the login's map brought, so the screen is shown first.
    Open();
    // The sound scene stays alive to the end of the test, as the volume is read after every tap.
    zvtest::SoundScene sound;
    m_Harness.Hide(UI_WND::WT_BattleMain);
    m_Harness.Advance(0.5f);
    // The stored music value is a percentage, so 60 is expected as a volume of 0.6.
    m_Harness.Data().m_MusicValue = 60;
    m_Harness.Data().m_PowerOpen = true;
    Open();
    ASSERT_NE(ESound::Instance.Get(), nullptr);
    EXPECT_EQ(D().Page(P("effectBtn"), "effectClose"), 1);
    EXPECT_FLOAT_EQ(ESound::GetBGMVolume(), 0.6f);
    EXPECT_TRUE(m_Harness.Notices().empty()) << "no notice on show";

    struct Case {
        bool open;
        int page;
        float volume;
        int32_t error;
    };
    // Each tap flips the setting left by the one before, so the order matters. The first switches
    // it off and silences the music; the second switches it on and brings back 0.6 from the stored
    // 60.
    for (const Case& c : {Case{false, 0, 0.0f, 109}, Case{true, 1, 0.6f, 108}}) {
        SCOPED_TRACE(c.error);
        ASSERT_TRUE(D().Tap(P("effectBtn"))) << D().LastFailure();
        EXPECT_EQ(m_Harness.Data().m_PowerOpen, c.open);
        EXPECT_EQ(D().Page(P("effectBtn"), "effectClose"), c.page);
        EXPECT_FLOAT_EQ(ESound::GetBGMVolume(), c.volume);
        ASSERT_FALSE(m_Harness.Notices().empty());
        EXPECT_EQ(m_Harness.Notices().back(), ErrorText(c.error));
    }
}

TEST_F(BattleHudTest, SurrenderAsksFirstAndSendsOnlyOnOk) {
    // An empty answer keeps the server quiet, so the battle does not finish while the two cases
    // run.
    m_Harness.Server().SetRule(
        {c2s_request_finish_battle, {}, {testpeer::GameServerPeer::Answer{}}});
    // The match type and the state are set before the show, and the exit button is then expected
    // to be visible.
    B().m_MatchType = BattleData::smrtMatchPlayer;
    B().m_BattleState = 2;
    Open();
    ASSERT_TRUE(D().Visible(P("exitBtn")));
    struct Case {
        const char* button;
        std::size_t sent;
    };
    // Declining comes first because the counts are totals: 0 after n10 shows that asking alone
    // sends nothing, and n9 then brings it to 1.
    for (const Case& c : {Case{"n10", 0}, Case{"n9", 1}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(D().Tap(P("exitBtn"))) << D().LastFailure();
        m_Harness.Advance(0.3f);
        const zvtest::WindowHarness::MessageBoxView box = m_Harness.MessageBox();
        ASSERT_TRUE(box.shown);
        EXPECT_EQ(box.text, UIText("SceneBattleL7"));
        ASSERT_TRUE(D().Tap(std::string("WT_MessageBox.") + c.button)) << D().LastFailure();
        m_Harness.Advance(0.3f);
        EXPECT_EQ(Sent(c2s_request_finish_battle).size(), c.sent);
    }
    EXPECT_EQ(Sent(c2s_request_finish_battle), (std::vector<Bytes>{Bytes{}}));
}

// The bundled server answers the surrender with the battle's finish record.
TEST_F(BattleHudTest, ASurrenderReachesTheServerAndItsFinishFollows) {
    B().m_MatchType = BattleData::smrtMatchPlayer;
    B().m_BattleState = 2;
    // The winner is cleared first, so the wait below can end only when the finish record names the
    // player.
    B().m_WinPlayerID = 0;
    Open();
    ASSERT_TRUE(D().Tap(P("exitBtn"))) << D().LastFailure();
    m_Harness.Advance(0.3f);
    ASSERT_TRUE(D().Tap("WT_MessageBox.n9")) << D().LastFailure();
    ASSERT_TRUE(
        m_Harness.RunUntil([&] { return B().m_WinPlayerID == zvtest::WindowHarness::kRole; }));
    EXPECT_EQ(m_Harness.Sent(c2s_request_finish_battle).size(), 1u);
}

}  // namespace
