// The bundled session end to end in one process: the whole client with the bundled run's player
// against the loopback servers scripted by data/testpeer/game-server.json, from the host's first
// frame through the login, the lobby and its stores, the match, the battle and its result back
// to the lobby, with the story's lines in order and no error line; and the faults a session
// meets on the way: the connection dropped mid-battle and a message for an object the client
// does not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/BundledPlayer.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "testpeer/PeerLink.h"
#include "tests/support/LoopbackTestSupport.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "world/Bullet.h"
#include "world/BulletManager.h"
#include "world/Npc.h"
#include "world/World.h"

using namespace game;
using namespace std::chrono_literals;
using testpeer::GameServerPeer;

namespace {

const std::string kBackInTheLobby = "story: back in the lobby";

// The battle's story as the bundled script plays it, after the lobby's.
const std::vector<std::string> kBattleStory = {
    "story: joined the match queue",
    "story: the battle starts: match type 5 against 9001 on map 101",
    "story: card 3 deployed by the opponent 9001",
    "story: card 4 deployed by the player",
    "story: card 5 deployed by the player",
    "story: card 2 deployed by the opponent 9001",
    "story: the battle is over: won in round 3, 30 cups",
    "story: the result window is shown",
    kBackInTheLobby,
};

class SessionLoopbackTest : public zvtest::LoopbackTest {
protected:
    SessionLoopbackTest() { BundledPlayer::SetEnabled(true); }
    ~SessionLoopbackTest() override { BundledPlayer::SetEnabled(false); }

    void ScriptGameServer(GameServerPeer& peer) override {
        zvtest::ApplyBundledGameServer(peer);
        ScriptFault(peer);
    }
    virtual void ScriptFault(GameServerPeer&) {}

    static std::vector<std::string> Lines(const std::string& prefix) {
        std::vector<std::string> lines;
        for (const std::string& message : zvtest::LoggedMessages()) {
            if (message.starts_with(prefix)) {
                lines.push_back(message);
            }
        }
        return lines;
    }
    static bool BackInTheLobby() { return zvtest::LogMentions(kBackInTheLobby); }
    static int CountLines(const std::string& line) {
        const std::vector<std::string> messages = zvtest::LoggedMessages();
        return static_cast<int>(std::count(messages.begin(), messages.end(), line));
    }
    // The story and the player's taps so far, for a session that did not get through.
    static std::string Told() {
        std::string told;
        for (const std::string& message : zvtest::LoggedMessages()) {
            if (message.starts_with("story: ") || message.starts_with("player: ") ||
                message.starts_with("test peer: ")) {
                told += message + "\n";
            }
        }
        return told;
    }

    // Every tap the player meant reached its target: a tap out of reach is waited for, and one
    // given up is a warning of the player's.
    static void ExpectEveryTapReached() {
        for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
            EXPECT_FALSE(line.severity == platform::engine::EngineLog::Severity::Warning &&
                         line.text.find("player: ") != std::string::npos)
                << line.text;
        }
    }

    // The lines of the story from the first lobby on, without the stores' (whose order the
    // server's timing decides).
    static std::vector<std::string> BattleStory() {
        std::vector<std::string> story;
        for (const std::string& line : Lines("story: ")) {
            if (std::find(kBattleStory.begin(), kBattleStory.end(), line) != kBattleStory.end()) {
                story.push_back(line);
            }
        }
        return story;
    }
};

TEST_F(SessionLoopbackTest, RunsFromTheFirstFrameThroughABattleBackToTheLobby) {
    // What the fight leaves on the screen for a moment: the struck unit's coins and a tower's
    // star bullet (990).
    bool coins = false;
    bool towerBullet = false;
    const auto watch = [&] {
        const World* world = World::Current();
        if (world != nullptr && world->m_BulletMgr != nullptr) {
            const Npc* struck = world->GetNpc(0x40000201u);
            coins = coins || (struck != nullptr && !struck->m_MoneyDoodads.empty());
            for (const auto& bullet : world->m_BulletMgr->m_BulletList) {
                towerBullet = towerBullet || bullet->m_BulletID == 990;
            }
        }
        return BackInTheLobby();
    };
    ASSERT_TRUE(RunUntil(watch, 60s)) << Told();
    EXPECT_TRUE(coins);
    EXPECT_TRUE(towerBullet);

    const auto story = Lines("story: ");
    ASSERT_GE(story.size(), 3u);
    EXPECT_EQ(story[0], "story: entered the lobby");
    EXPECT_EQ(story[1],
              "story: the lobby's stores arrived: cards 10, decks 1, quests 3, daily quests 3, "
              "shop slots 15");
    // The mailbox and the friend list the lobby asks for come before the player asks for a match.
    const auto before = [&](const std::string& line) {
        const auto at = std::find(story.begin(), story.end(), line);
        const auto match = std::find(story.begin(), story.end(), kBattleStory[0]);
        return at != story.end() && at < match;
    };
    EXPECT_TRUE(before("story: the mailbox holds 3 mails"));
    EXPECT_TRUE(before("story: the friend list arrived: 3 friends"));
    EXPECT_EQ(BattleStory(), kBattleStory);

    // Which pop-ups over the lobby the player closes before a tap there depends on when the
    // server's pushes come.
    std::vector<std::string> taps = Lines("player: ");
    std::erase_if(taps, [](const std::string& line) {
        return line.starts_with("player: close window ") && line.ends_with(" over the lobby");
    });
    // In the lobby one tap follows another; in the battle the deploys, the emoji (after the
    // first deploy) and the look at the battlefield card detail (after the last hand) each keep
    // their order, and when the server's syncs come decides how they interleave.
    const std::vector<std::string> lobby = {"player: tap the avatar on the lobby",
                                            "player: close the profile",
                                            "player: tap \"chest1\" on the lobby",
                                            "player: tap \"timerBtn\" on the chest window",
                                            "player: tap \"closeBtn\" on the chest window",
                                            "player: tap \"moreBtn\" on the lobby",
                                            "player: tap \"mailBtn\" on the lobby",
                                            "player: tap \"collectBtn\" on the mailbox",
                                            "player: close the mailbox",
                                            "player: close the lobby's menu",
                                            "player: tap \"fight\" on the lobby",
                                            "player: tap \"battleBtn\" on the pre-match window"};
    const std::vector<std::string> deploys = {
        "player: refresh the hand (tap \"btnR\")",
        "player: put hand card 1 (card 4) on the stage (tap \"card1\")",
        "player: put hand card 1 (card 5) on the stage (tap \"card1\")"};
    const std::vector<std::string> emojiTaps = {"player: open the emoji box (tap \"emojiBtn\")",
                                                "player: send the laughing emoji (tap \"laugh\")"};
    const std::vector<std::string> look = {
        "player: hold hand card 1 (card 1)", "player: close the battlefield card detail",
        "player: tap the opponent's unit of card 3", "player: close the battlefield card detail"};
    const std::vector<std::string> result = {"player: tap \"detailBtn\" on the result window",
                                             "player: tap \"bg.closeBtn\" on the statistics window",
                                             "player: tap \"confirmBtn\" on the result window"};
    const size_t battleTaps = deploys.size() + emojiTaps.size() + look.size();
    ASSERT_EQ(taps.size(), lobby.size() + battleTaps + result.size()) << Told();
    EXPECT_EQ(std::vector<std::string>(taps.begin(), taps.begin() + lobby.size()), lobby);
    EXPECT_EQ(std::vector<std::string>(taps.end() - result.size(), taps.end()), result);
    const std::vector<std::string> battle(taps.begin() + lobby.size(),
                                          taps.begin() + lobby.size() + battleTaps);
    // Each chain appears in the battle's taps in its order, and nothing else does.
    const auto chain = [&battle](const std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        std::copy_if(battle.begin(), battle.end(), std::back_inserter(kept),
                     [&](const std::string& line) {
                         return std::find(lines.begin(), lines.end(), line) != lines.end();
                     });
        return kept;
    };
    EXPECT_EQ(chain(deploys), deploys);
    EXPECT_EQ(chain(emojiTaps), emojiTaps);
    EXPECT_EQ(chain(look), look);
    EXPECT_LT(std::find(battle.begin(), battle.end(), deploys[1]) - battle.begin(),
              std::find(battle.begin(), battle.end(), emojiTaps[0]) - battle.begin())
        << "the emoji comes after the first deploy";
    // The player only joined the ranked queue through the pre-match window; the server sent
    // the battle and the way back.
    const auto match = m_GameServer.Requests(c2s_request_match_battle);
    ASSERT_EQ(match.size(), 1u);
    EXPECT_EQ(match[0].m_Body, (GameServerPeer::Bytes{0, 1}));
    EXPECT_EQ(m_GameServer.Requests(c2s_refresh_hand_cards_request).size(), 1u);
    EXPECT_EQ(m_GameServer.Requests(c2s_add_card_in_stage_request).size(), 2u);

    World* world = World::Current();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->m_ClientMapID, LogicDef::CITY_MAP_ID);
    ASSERT_NE(DataManager::Inst, nullptr);
    EXPECT_EQ(DataManager::Inst->m_Battle.m_WinPlayerID, world->m_ClientPlayerID);
    // The towers start full and fall with the hits of round 3; the won cups the result showed
    // are the player's back in the lobby, where no after-battle advert is offered.
    const auto towers = Lines("towers: ");
    ASSERT_FALSE(towers.empty());
    EXPECT_EQ(towers.front(), "towers: mine 65535, theirs 65535");
    EXPECT_EQ(towers.back(), "towers: mine 58982, theirs 41943");
    const auto screens = Lines("battle screen: ");
    ASSERT_FALSE(screens.empty());
    EXPECT_NE(screens.front().find(" | towers 3000 and 3000 | "), std::string::npos)
        << screens.front();
    EXPECT_TRUE(zvtest::LogMentions("window shown: 15 | won | cups 150 (+30) and 100 (-20)"));
    const Player* player = world->GetClientPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->m_Cup, 150);
    // The lobby's NPCs come with every entry into the lobby, the one after the battle too, and
    // the lobby window shows again, with the cups won.
    ASSERT_TRUE(RunUntil(
        [] {
            const World* lobby = World::Current();
            return lobby != nullptr && lobby->GetNpc(0x40000101u) != nullptr &&
                   lobby->GetNpc(0x40000102u) != nullptr && lobby->GetNpc(0x40000103u) != nullptr &&
                   Lines("window shown: 9 | ").size() >= 2;
        },
        5s));
    // Its NPCs answer the lobby's enter-scene request, which the server has counted by then.
    EXPECT_GE(m_GameServer.Requests(c2s_apply_enter_scene).size(), 3u)
        << "the lobby, the arena and the lobby again";
    const auto lobbies = Lines("window shown: 9 | ");
    EXPECT_NE(lobbies.front().find(" | cups 120 | "), std::string::npos) << lobbies.front();
    EXPECT_NE(lobbies.back().find(" | cups 150 | "), std::string::npos) << lobbies.back();
    EXPECT_TRUE(Lines("window shown: 52 ").empty()) << "the battle was won";
    // The laughing emoji went out on the scene channel, and the server's echo came back as the
    // player's own emoji.
    const std::string laugh = "{emoji='5'}";
    GameServerPeer::Bytes emoji = {2, 0, 0, 0, 0};
    emoji.insert(emoji.end(), laugh.begin(), laugh.end());
    emoji.push_back(0);
    const auto chats = m_GameServer.Requests(c2s_chitchat);
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(chats[0].m_Body, emoji);
    EXPECT_TRUE(zvtest::LogMentions(
        "scene emoji: 5 from " + std::to_string(world->m_ClientPlayerID) + " over the own tower"));

    // Back in the lobby, after the card collection, the player looks into the activity hub's
    // arena and picks a card.
    ASSERT_TRUE(RunUntil([] { return zvtest::LogMentions("player: close the activity hub"); }, 45s))
        << Told();
    taps = Lines("player: ");
    std::erase_if(taps, [](const std::string& line) {
        return line.starts_with("player: close window ") && line.ends_with(" over the lobby");
    });
    // After the card collection's visit.
    const auto arena =
        std::find(taps.begin(), taps.end(), "player: tap \"tabActivity\" on the lobby");
    ASSERT_NE(arena, taps.end());
    ASSERT_NE(arena, taps.begin());
    EXPECT_EQ(*(arena - 1), "player: close the timed offer");
    EXPECT_EQ(
        std::vector<std::string>(arena, taps.end()),
        (std::vector<std::string>{
            "player: tap \"tabActivity\" on the lobby", "player: tap the arena on the activity hub",
            "player: pick the first offered card (tap \"btn1\")",
            "player: close the arena, now on slot 2", "player: close the activity hub"}));
    const auto hub = Lines("window shown: 65 | open: ");
    ASSERT_EQ(hub.size(), 1u);
    EXPECT_NE(hub[0].find("竞技场"), std::string::npos) << hub[0];
    EXPECT_NE(hub[0].find(" | unopened: "), std::string::npos) << hub[0];
    EXPECT_EQ(Lines("window shown: 81 | pick slot 1 of 10 | offers 5 39 26").size(), 1u);
    const auto picks = m_GameServer.Requests(c2s_request_set_arena_battle_card);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].m_Body, (GameServerPeer::Bytes{1, 5}));
    EXPECT_EQ(DataManager::Inst->m_Activity.m_ArenaUseCardIDs[0], 5);
    zvtest::ExpectNoErrorInTheSession();
    ExpectEveryTapReached();

    // Back in the lobby the player draws ten cards for the login's ticket, opens them and meets
    // the two new ones in turn, then goes back to the lobby. A tap's line follows the line of
    // the window it opened.
    ASSERT_TRUE(RunUntil(
        [] { return zvtest::LogMentions("player: tap \"backBtn\" on the card draw"); }, 60s))
        << Told();
    std::vector<std::string> draw;
    for (const std::string& message : zvtest::LoggedMessages()) {
        for (const char* prefix :
             {"window shown: 21 ", "window shown: 22 ", "window shown: 26 ",
              "card draw: ", "player: tap \"tabDraw\"", "player: tap \"buy10\"",
              "player: close the new card", "player: tap \"oneKeyOpen\"",
              "player: tap \"onKeyQuickOpen\"", "player: tap \"backBtn\""}) {
            if (message.starts_with(prefix)) {
                draw.push_back(message);
            }
        }
    }
    EXPECT_EQ(
        draw,
        (std::vector<std::string>{
            "window shown: 21 | gold " + std::to_string(DataManager::Inst->m_Player.m_Gold) +
                " | tickets 1 | milestones 0/0 0/0",
            "player: tap \"tabDraw\" on the lobby", "player: tap \"buy10\" on the card draw",
            "window shown: 22 | waiting for the cards",
            "card draw: 3 x2, 1 x5, 8 x1 new, 2 x3, 5 x1 new, 1 x4, 4 x2, 7 x1, 6 x1, 2 x1",
            "player: tap \"oneKeyOpen\" on the pack opening", "window shown: 26 | 萨满 | quality 2",
            "player: close the new card", "window shown: 26 | 火焰法师 | quality 3",
            "player: close the new card", "player: tap \"onKeyQuickOpen\" on the pack opening",
            "player: tap \"backBtn\" on the pack opening",
            "player: tap \"backBtn\" on the card draw"}))
        << Told();
    EXPECT_TRUE(zvtest::LogMentions("card draw in shop 1, ten cards 1"));
    const auto draws = m_GameServer.Requests(c2s_request_buy_card);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_Body, (GameServerPeer::Bytes{1, 1}));
    EXPECT_EQ(DataManager::Inst->m_Player.GetCurrency(
                  static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctBuyCard10)),
              0)
        << "the ticket is spent";
    ASSERT_TRUE(RunUntil(
        [] { return !UIManager::Inst->m_WndMgr->IsPanelShow(UI_WND::WT_BuyCardPanel); }, 5s));
    EXPECT_TRUE(UIManager::Inst->m_WndMgr->IsPanelShow(UI_WND::WT_Main));
    zvtest::ExpectNoErrorInTheSession();
    ExpectEveryTapReached();

    // Then the quests: the finished day quest's present is collected through the advert box,
    // which the server answers; then the season road, the top three with the rank prizes, and
    // the leaderboards with the ranked guilds.
    ASSERT_TRUE(RunUntil([] { return zvtest::LogMentions("player: close the season road"); }, 60s))
        << Told();
    const auto claims = m_GameServer.Requests(c2s_request_get_quest_present);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].m_Body, (GameServerPeer::Bytes{3, 0}));
    EXPECT_TRUE(zvtest::LogMentions("quest present of quest 3"));
    for (const char* shown : {"window shown: 49 ", "window shown: 51 ", "window shown: 28 ",
                              "window shown: 36 ", "window shown: 37 ", "window shown: 29 "}) {
        EXPECT_FALSE(Lines(shown).empty()) << shown;
    }
    EXPECT_FALSE(m_GameServer.Requests(c2s_get_tong_list_data_request).empty());
    EXPECT_FALSE(DataManager::Inst->m_Tong.m_RankTongList.empty());
    // The leaderboards show before the server's pages come; each page they draw is told: the
    // cup ranking they open on, then the ranked guilds of the guild tab.
    EXPECT_EQ(Lines("window redrawn: 29 "),
              (std::vector<std::string>{
                  "window redrawn: 29 | tab 1 | page 1/2 | ranked 80 | own place 7",
                  "window redrawn: 29 | tab 3 | page 1/1 | ranked 2 | own place 2"}))
        << Told();

    // Then the top-up offers of the side lists: the first top-up's day-1 package is bought, its
    // pre-pay order starts the payment and the purchase sync shows it bought up; the daily
    // benefit and the accumulated top-up are looked at.
    ASSERT_TRUE(
        RunUntil([] { return zvtest::LogMentions("player: close the accumulated top-up"); }, 60s))
        << Told();
    std::vector<std::string> topup;
    for (const std::string& message : zvtest::LoggedMessages()) {
        for (const char* prefix :
             {"window shown: 60 ", "window redrawn: 60 ", "window shown: 88 ",
              "pre-pay order for goods ", "player: tap the first top-up", "player: buy the day 1",
              "player: close the first top-up", "player: tap the daily benefit",
              "player: close the daily benefit", "player: tap the accumulated top-up",
              "player: close the accumulated top-up"}) {
            if (message.starts_with(prefix)) {
                topup.push_back(message);
            }
        }
    }
    EXPECT_EQ(topup, (std::vector<std::string>{
                         "window shown: 60 | day 1 | 6元 | 原价 6元 | on sale",
                         "player: tap the first top-up offer on the lobby",
                         "player: buy the day 1 package (tap \"getBtn\")",
                         "pre-pay order for goods 101: payment starts",
                         "window redrawn: 60 | day 1 | 6元 | 原价 6元 | bought up",
                         "player: close the first top-up, its package bought up",
                         "player: tap the daily benefit offer on the lobby",
                         "player: close the daily benefit",
                         "window shown: 88 | tier topup10 | topped up 0 | claimable: none",
                         "player: tap the accumulated top-up offer on the lobby",
                         "player: close the accumulated top-up"}))
        << Told();
    EXPECT_EQ(Lines("window shown: 64 | tab 1 | ").size(), 1u);
    const auto purchases = m_GameServer.Requests(c2s_request_redeem);
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].m_Body, (GameServerPeer::Bytes{0, 0, 0, 0, 101, 0, 0}));
    EXPECT_EQ(DataManager::Inst->m_Rebate.GetRedeemCount(101), 1);

    // Then the first team competition from the activity hub: its notice, the join the server
    // answers with the team, and the team's three places filling in one by one (a tap's line
    // follows the line of the window it opened).
    ASSERT_TRUE(RunUntil(
        [] {
            return zvtest::LogMentions("player: close the activity hub after the team competition");
        },
        60s))
        << Told();
    std::vector<std::string> compete;
    for (const std::string& message : zvtest::LoggedMessages()) {
        // The notice's time left is the clock's: only its title is compared; player 1001's
        // name may still be on its way when its place is revealed.
        for (const std::string shown :
             {"window shown: 102 | competition 1 | 报名截止:", "competition 1: place 2 shows "}) {
            if (message.starts_with(shown)) {
                compete.push_back(shown);
            }
        }
        for (const char* prefix :
             {"window shown: 99 ", "competition 1: place 3 ",
              "player: tap the first team competition", "player: join the first team competition",
              "player: close the team competition"}) {
            if (message.starts_with(prefix)) {
                compete.push_back(message);
            }
        }
    }
    EXPECT_EQ(compete, (std::vector<std::string>{
                           "window shown: 102 | competition 1 | 报名截止:",
                           "player: tap the first team competition on the activity hub",
                           "window shown: 99 | competition 1, places 3",
                           "player: join the first team competition (tap \"joinBtn\")",
                           "competition 1: place 2 shows ", "competition 1: place 3 shows 疾风",
                           "player: close the team competition once its places have filled in"}))
        << Told();
    const auto joins = m_GameServer.Requests(c2s_request_join_compete);
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].m_Body, (GameServerPeer::Bytes{1}));
    EXPECT_TRUE(DataManager::Inst->m_CompeteData.IsJoinedInCompete(1));
    EXPECT_EQ(DataManager::Inst->m_CompeteData.GetMemberListCount(1), 3);

    // Then the rotating event's PvP window of period kind 1 on its 13th day: its fight joins
    // queue 7 and shows the wait window, whose cancel leaves queue 7; the server's answer closes
    // the wait window, and the player closes the event's window.
    ASSERT_TRUE(
        RunUntil([] { return zvtest::LogMentions("player: close the rotating event"); }, 30s))
        << Told();
    // A window's line comes before the line of the tap that opened it; the ranked match's wait
    // window came before the event's.
    std::vector<std::string> event;
    for (const std::string& message : zvtest::LoggedMessages()) {
        if (event.empty() && !message.starts_with("window shown: 91 ")) {
            continue;
        }
        for (const char* prefix :
             {"window shown: 91 ", "window shown: 48 ", "player: tap \"loopActivityBtn\"",
              "player: tap \"fightBtn\" on the rotating", "player: cancel the rotating",
              "player: close the rotating"}) {
            if (message.starts_with(prefix)) {
                event.push_back(message.starts_with("window shown: 48 ") ? "window shown: 48"
                                                                         : message);
            }
        }
    }
    EXPECT_EQ(event,
              (std::vector<std::string>{
                  "window shown: 91 | variant 0 | matches left 8 | card group 104",
                  "player: tap \"loopActivityBtn\" on the lobby", "window shown: 48",
                  "player: tap \"fightBtn\" on the rotating event",
                  "player: cancel the rotating event's match", "player: close the rotating event"}))
        << Told();
    const auto queue = m_GameServer.Requests(c2s_request_match_battle);
    ASSERT_GE(queue.size(), 2u);
    EXPECT_EQ(queue[queue.size() - 2].m_Body, (GameServerPeer::Bytes{7, 1}));
    EXPECT_EQ(queue.back().m_Body, (GameServerPeer::Bytes{7, 0}));
    // The peer's lines name the join of queue 7, then its leave (logged after the answer went).
    const std::string joinedSeven = ": joined the rotating event's queue 7";
    const std::string leftSeven = ": left the rotating event's queue 7";
    ASSERT_TRUE(RunUntil([&] { return zvtest::LogMentions(leftSeven); }, 5s)) << Told();
    std::vector<std::string> queueSeven;
    for (const std::string& message : zvtest::LoggedMessages()) {
        for (const std::string& line : {joinedSeven, leftSeven}) {
            if (message.starts_with("test peer: game server got request 63 ") &&
                message.ends_with(line)) {
                queueSeven.push_back(line);
            }
        }
    }
    EXPECT_EQ(queueSeven, (std::vector<std::string>{joinedSeven, leftSeven})) << Told();
    ASSERT_TRUE(RunUntil(
        [] { return !UIManager::Inst->m_WndMgr->IsPanelShow(UI_WND::WT_LoopPvPMainPanel); }, 5s));
    EXPECT_FALSE(UIManager::Inst->m_WndMgr->IsPanelShow(UI_WND::WT_SearchPanel));

    // Then the chat on its social tab and a line sent on the world tab, which the game server
    // counts (this session has no chat login to bring it back); the friends (highest cup first)
    // and the game club from the menu.
    ASSERT_TRUE(RunUntil(
        [] {
            return zvtest::LogMentions("player: close the lobby's menu") &&
                   zvtest::LogMentions("player: close the game club");
        },
        60s))
        << Told();
    std::vector<std::string> social;
    for (const std::string& message : zvtest::LoggedMessages()) {
        for (const char* prefix :
             {"window shown: 76 ", "window shown: 23 ", "window shown: 87 ",
              "player: tap \"chatBtn\"", "player: tap the world tab", "player: type a line",
              "player: send the line", "player: close the chat", "player: tap \"friendBtn\"",
              "player: close the friends", "player: tap \"circleBtn\"",
              "player: close the game club"}) {
            if (message.starts_with(prefix)) {
                social.push_back(message);
            }
        }
    }
    // A tap's line follows the line of the window it opened; the friends are told by id while
    // their names are not cached yet (the team competition's visit has fetched 1001's).
    EXPECT_EQ(social,
              (std::vector<std::string>{
                  "window shown: 76 | 社交 | lines 0", "player: tap \"chatBtn\" on the lobby",
                  "player: tap the world tab on the chat", "player: type a line on the world tab",
                  "player: send the line (tap \"sendBtn\")",
                  "player: close the chat, the line in its list",
                  "window shown: 23 | 好友 | friends 3/30 | 1002 300 | 1003 120 | Rival 50",
                  "player: tap \"friendBtn\" on the lobby", "player: close the friends",
                  "window shown: 87 | signed 1 | sign days 1 3 7",
                  "player: tap \"circleBtn\" on the lobby", "player: close the game club"}))
        << Told();
    EXPECT_EQ(m_GameServer.Requests(c2s_chat_world_suc).size(), 1u);

    // Last the season passport: its window tells the experience and the levels reached, the
    // normal reward of the first reached level is claimed, and the window closes once the
    // server's masks show it claimed.
    ASSERT_TRUE(
        RunUntil([] { return zvtest::LogMentions("player: close the season passport"); }, 30s))
        << Told();
    std::vector<std::string> passport;
    for (const std::string& message : zvtest::LoggedMessages()) {
        for (const char* prefix :
             {"window shown: 61 ", "player: tap \"passportBtn\"", "player: claim the normal reward",
              "player: close the season passport"}) {
            if (message.starts_with(prefix)) {
                passport.push_back(message);
            }
        }
    }
    EXPECT_EQ(passport,
              (std::vector<std::string>{
                  "window shown: 61 | season passport 1 | exp 150 | levels 1/9 | not bought",
                  "player: tap \"passportBtn\" on the lobby",
                  "player: claim the normal reward of the passport's first level",
                  "player: close the season passport, its first level claimed"}))
        << Told();
    const auto passportClaims = m_GameServer.Requests(c2s_request_passport_present);
    ASSERT_EQ(passportClaims.size(), 1u);
    EXPECT_EQ(passportClaims[0].m_Body, (GameServerPeer::Bytes{1, 1, 1}));
    ASSERT_TRUE(RunUntil(
        [] { return !UIManager::Inst->m_WndMgr->IsPanelShow(UI_WND::WT_PassportMain); }, 5s));
    // Then the guild the server put the player in: its home on the chat tab with the welcome,
    // which is closed; a line sent in the guild chat, which the server brings back in its next
    // history answer; the member tab, whose roster now holds the player, sorted once; the
    // donation by advert, whose reward the server counts; the battle tab with the guild-battle
    // ranking and, in the server's auction phase, the auction, each redrawn with the server's
    // answer; the passport tab with the detail of today's experience, the advert donation's
    // share in; the shop tab; and back.
    ASSERT_TRUE(RunUntil([] { return zvtest::LogMentions("player: close the guild home"); }, 60s))
        << Told();
    std::vector<std::string> guild;
    for (const std::string& message : zvtest::LoggedMessages()) {
        for (const char* prefix : {"window shown: 44 ",
                                   "window redrawn: 44 ",
                                   "player: tap \"tabTong\"",
                                   "player: close the guild's welcome",
                                   "player: type a line in the guild chat",
                                   "player: send the guild line",
                                   "player: open the member tab",
                                   "player: sort the members",
                                   "player: open the guild donation",
                                   "player: donate by watching",
                                   "player: close the donation's awards",
                                   "player: close the guild donation",
                                   "window shown: 71 ",
                                   "window redrawn: 71 ",
                                   "window shown: 72 ",
                                   "window redrawn: 72 ",
                                   "window shown: 59 ",
                                   "player: open the battle tab",
                                   "player: open the guild-battle ranking",
                                   "player: close the guild-battle ranking",
                                   "player: open the guild auction",
                                   "player: close the guild auction",
                                   "player: open the passport tab",
                                   "player: open the guild passport's detail",
                                   "player: close the guild passport's detail",
                                   "player: open the shop tab",
                                   "player: close the guild home"}) {
            if (message.starts_with(prefix)) {
                // The tabs' dots and the guild's name follow the server's pushes: the tab is
                // what is compared.
                const std::size_t tab = message.find(" | tab ");
                guild.push_back(message.starts_with("window ") && tab != std::string::npos
                                    ? message.substr(0, message.find(" | ")) +
                                          message.substr(tab, message.find(" | ", tab + 3) - tab)
                                    : message);
            }
        }
        // The guild search that follows opens the home again.
        if (message == "player: close the guild home") {
            break;
        }
    }
    EXPECT_EQ(guild, (std::vector<std::string>{
                         "window shown: 44 | tab chat",
                         "player: tap \"tabTong\" on the lobby",
                         "player: close the guild's welcome",
                         "player: type a line in the guild chat",
                         "player: send the guild line (tap \"sendBtn\")",
                         "window redrawn: 44 | tab members",
                         "player: open the member tab, the line in the chat",
                         "player: sort the members (tap \"SortBtn\")",
                         "player: open the guild donation (tap \"donateBtn\")",
                         "player: donate by watching an advert (tap \"adtBtn\")",
                         "player: close the donation's awards",
                         "player: close the guild donation, the advert's reward in",
                         "window redrawn: 44 | tab battle",
                         "player: open the battle tab",
                         "window shown: 71 | own place 0 | cups 0",
                         "player: open the guild-battle ranking (tap \"GuildRank\")",
                         "window redrawn: 71 | own place 2 | cups 1500",
                         "player: close the guild-battle ranking, the ranked guilds in",
                         "window shown: 72 | page 1/1 | phase 3 | lots 0",
                         "player: open the guild auction (tap \"MatchingBtn\")",
                         "window redrawn: 72 | page 1/1 | phase 3 | lots 5",
                         "player: close the guild auction, its lots in",
                         "window redrawn: 44 | tab passport",
                         "player: open the passport tab",
                         "window shown: 59 | today 40/1100 | 每日通行证经验 0/1000 | 广告捐献 "
                         "40/40 | 金币捐献 0/60",
                         "player: open the guild passport's detail (tap \"addBtn\")",
                         "player: close the guild passport's detail",
                         "window redrawn: 44 | tab shop",
                         "player: open the shop tab",
                         "player: close the guild home"}))
        << Told();
    const auto lines = m_GameServer.Requests(c2s_request_tong_chat);
    ASSERT_EQ(lines.size(), 1u);
    const std::string line = "hello guild mates";
    EXPECT_EQ(lines[0].m_Body, GameServerPeer::Bytes(line.c_str(), line.c_str() + line.size() + 1));
    const TongData& tong = DataManager::Inst->m_Tong;
    EXPECT_NE(tong.GetMember(World::Current()->m_ClientPlayerID), nullptr);
    EXPECT_GT(DataManager::Inst->m_Rebate.GetRebateCount(TongData::kDonateRebateID), 0);
    // Then the guild search from the guild home's menu: the second guild's id typed, its info
    // with its members, and the way back to the lobby.
    ASSERT_TRUE(RunUntil(
        [] {
            return zvtest::LogMentions("player: close the guild home, the search done") ||
                   zvtest::LogMentions("the guild search visit ends");
        },
        60s))
        << Told();
    EXPECT_TRUE(zvtest::LogMentions("player: close the guild home, the search done")) << Told();
    std::vector<std::string> search;
    for (const std::string& message : zvtest::LoggedMessages()) {
        for (const char* prefix :
             {"window shown: 40 ", "window shown: 42 ", "player: type the second guild's id",
              "player: search the guild", "player: close the second"}) {
            if (message.starts_with(prefix)) {
                search.push_back(message);
            }
        }
    }
    EXPECT_EQ(search,
              (std::vector<std::string>{
                  "window shown: 40 | 搜索公会", "player: type the second guild's id",
                  "player: search the guild (tap \"searchBtn\")",
                  "window shown: 42 | 公会信息 | guild 8 | Guild Eight | lv 2 3/30 members | "
                  "members 2001 2003 2002",
                  "player: close the second guild's info"}))
        << Told();
    const auto views = m_GameServer.Requests(c2s_fetch_tong_info_request);
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(views.back().m_Body, (GameServerPeer::Bytes{8, 0, 0, 0}));
    EXPECT_FALSE(UIManager::Inst->m_WndMgr->IsPanelShow(UI_WND::WT_TongMain));
    zvtest::ExpectNoErrorInTheSession();
    ExpectEveryTapReached();
}

// Back in the lobby after the won battle, which brings no after-battle offer, the player first
// collects the online gift of the advert gifts with its video, which the publisher stand-in plays
// to the end, and closes the window once it shows the next gift counting down. Then the player
// visits the card collection: card 1 into the empty deck 2 through its detail window, then its
// level-up, whose result window shows the values at level 2 and is closed once its lock has run;
// deck 1 is in use again at the end, and leaving it pops up the timed offer of the login, which
// the player closes. In the
// battle it looked at a hand card and at the opponent's unit, whose attributes the server told.
TEST_F(SessionLoopbackTest, VisitsTheCardCollectionAfterTheBattle) {
    const auto done = [] {
        return zvtest::LogMentions("player: close the timed offer") ||
               zvtest::LogMentions("visit ends");
    };
    ASSERT_TRUE(RunUntil(done, 90s)) << Told();

    std::vector<std::string> taps = Lines("player: ");
    const auto after =
        std::find(taps.begin(), taps.end(), "player: tap \"confirmBtn\" on the result window");
    ASSERT_NE(after, taps.end());
    taps.erase(taps.begin(), after + 1);
    // A banner of the server's notices may stand over a button for a moment: the tap waits.
    std::erase_if(taps, [](const std::string& line) {
        return line.starts_with("player: close window ") && line.ends_with(" over the lobby");
    });
    EXPECT_EQ(
        taps,
        (std::vector<std::string>{
            "player: tap the advert-gift offer on the lobby",
            "player: watch the online gift's video (tap \"watchBtn\")",
            "player: close the online gift's awards",
            "player: close the advert gifts, the online gift claimed and the next one counting "
            "down",
            "player: tap \"tabHero\" on the lobby", "player: tap deck 2 on the card collection",
            "player: tap card 1 in the card collection",
            "player: put card 1 into deck 2 (tap \"entranceBtn\")", "player: tap slot 1 of deck 2",
            "player: tap \"upBtn\" on the card detail",
            "player: close the level-up result after its lock", "player: close the card detail",
            "player: tap deck 1 on the card collection", "player: close the card collection",
            "player: close the timed offer"}));
    EXPECT_TRUE(Lines("window shown: 52 ").empty()) << "the battle was won";
    EXPECT_EQ(Lines("window shown: 80 | 限时特惠1 | offer 1 | left ").size(), 1u);
    EXPECT_TRUE(m_GameServer.Requests(c2s_reset_reabte_battle_state).empty());
    const auto claims = m_GameServer.Requests(c2s_request_rebate_present);
    ASSERT_FALSE(claims.empty());
    EXPECT_EQ(claims.back().m_Body, (GameServerPeer::Bytes{81, 0, 0, 0, 0, 0, 1}))
        << "the online gift, claimed after its video";
    EXPECT_EQ(DataManager::Inst->m_Rebate.GetRebateCount(81), 1);
    // The publisher stand-in plays the online gift's video to the end before the claim (the tap
    // asks for the video before its line is told).
    const std::vector<std::string> messages = zvtest::LoggedMessages();
    const auto gifts = std::find(messages.begin(), messages.end(),
                                 "player: tap the advert-gift offer on the lobby");
    const auto played = std::find(gifts, messages.end(), "video: the publisher plays one");
    const auto watched = std::find(played, messages.end(), "video: watched to the end");
    const auto claimed = std::find(watched, messages.end(), "reward claimed: 81, 1 times in all");
    EXPECT_NE(claimed, messages.end()) << "the watch, the video played and watched, the claim";
    const auto deckChanges = m_GameServer.Requests(c2s_change_battle_card_request);
    ASSERT_EQ(deckChanges.size(), 1u);
    EXPECT_EQ(deckChanges[0].m_Body, (GameServerPeer::Bytes{2, 1, 1}));
    const auto levelUps = m_GameServer.Requests(c2s_up_card_level_request);
    ASSERT_EQ(levelUps.size(), 1u);
    EXPECT_EQ(levelUps[0].m_Body, (GameServerPeer::Bytes{1}));
    const auto decks = m_GameServer.Requests(c2s_change_battle_group_request);
    ASSERT_GE(decks.size(), 2u);
    EXPECT_EQ(decks[decks.size() - 2].m_Body, (GameServerPeer::Bytes{2}));
    EXPECT_EQ(decks.back().m_Body, (GameServerPeer::Bytes{1}));
    ASSERT_NE(DataManager::Inst, nullptr);
    EXPECT_EQ(DataManager::Inst->m_Card.m_UseBattleCardGroup, 1);
    EXPECT_EQ(DataManager::Inst->m_Card.GetCardInfo(1)->m_Level, 2);

    // Card 1 (attack 80, armour 20, life 900) at level 2 (11000): tower life at 500 per 10,000.
    EXPECT_EQ(CountLines("window shown: 20 | 步兵 | level 1 -> 2 | attack 88 +8 | armour 22 +2 | "
                         "life 990 +90 | tower life 49 +4"),
              1);
    EXPECT_EQ(CountLines("window shown: 17 | 步兵 | level 1 | 3/2"), 2)
        << "from the list and the slot";
    EXPECT_EQ(CountLines("unit attributes: npc 1073742337: attack 80, life 700, shield 10, sells "
                         "for 0"),
              1);
    const auto collection = Lines("window shown: 13");
    EXPECT_EQ(collection,
              std::vector<std::string>{"window shown: 13 | deck 1 | 10 of 10 slots | (9/9)"});
    EXPECT_TRUE(zvtest::LogMentions("window shown: 18 | 步兵 | level 1"));
    EXPECT_TRUE(zvtest::LogMentions("window shown: 18 | 刺客"));
    zvtest::ExpectNoErrorInTheSession();
    ExpectEveryTapReached();
}

// After the card draw the player visits the shop on its store tab: the daily shop's free box is
// bought at once and a priced one through the confirmation, then a gold pack is paid through the
// publisher, whose purchase sync the server sends; a look at the cup pass and fund tabs follows.
TEST_F(SessionLoopbackTest, VisitsTheShopAfterTheCardDraw) {
    const auto done = [] {
        return zvtest::LogMentions("player: close the shop") ||
               zvtest::LogMentions("the shop visit ends");
    };
    ASSERT_TRUE(RunUntil(done, 240s)) << Told();
    std::vector<std::string> shop = Lines("player: ");
    const auto from = std::find(shop.begin(), shop.end(), "player: tap \"tabShop\" on the lobby");
    ASSERT_NE(from, shop.end());
    shop.erase(shop.begin(), from);
    const auto to = std::find(shop.begin(), shop.end(), "player: close the shop");
    ASSERT_NE(to, shop.end());
    shop.erase(to + 1, shop.end());
    std::erase_if(shop, [](const std::string& line) {
        return line.starts_with("player: close window ") && line.ends_with(" over the lobby");
    });
    EXPECT_EQ(shop,
              (std::vector<std::string>{
                  "player: tap \"tabShop\" on the lobby", "player: buy the daily shop's free box 2",
                  "player: tap the daily shop's priced box 3", "player: confirm the priced box",
                  "player: buy gold pack 2", "player: open the cup pass tab",
                  "player: open the fund tab", "player: close the shop"}))
        << Told();
    const auto goods = m_GameServer.Requests(c2s_request_buy_shop_goods);
    ASSERT_EQ(goods.size(), 2u);
    EXPECT_EQ(goods[0].m_Body, (GameServerPeer::Bytes{2, 2, 1}));
    EXPECT_EQ(goods[1].m_Body, (GameServerPeer::Bytes{2, 3, 1}));
    // The top-up visit before the shop bought its own package.
    const auto packs = m_GameServer.Requests(c2s_request_redeem);
    ASSERT_FALSE(packs.empty());
    EXPECT_EQ(packs.back().m_Body, (GameServerPeer::Bytes{0, 0, 0, 0, 22, 0, 0}));
    ASSERT_TRUE(RunUntil([] { return DataManager::Inst->m_Rebate.GetRedeemCount(22) == 1; }, 5s));
    EXPECT_TRUE(zvtest::LogMentions("pre-pay order for goods 22: payment starts"));
    EXPECT_EQ(DataManager::Inst->m_Player.m_Gold, 350);
    // The shop's frame drew the gold pack's syncs before the cup pass tab was opened; the cups
    // the battle won reach a reward of the cup pass, whose tab shows its dot.
    std::string redrawn;
    for (const std::string& message : zvtest::LoggedMessages()) {
        if (message == "player: open the cup pass tab") {
            break;
        }
        if (message.starts_with("window redrawn: 14 ")) {
            redrawn = message;
        }
    }
    EXPECT_EQ(redrawn, "window redrawn: 14 | store tab | money 980 | gold 350 | dots: cup pass");
    EXPECT_EQ(Lines("window shown: 14 | store tab").size(), 1u);
    EXPECT_EQ(Lines("window shown: 94 ").size(), 1u);
    zvtest::ExpectNoErrorInTheSession();
    ExpectEveryTapReached();
}

// The connection goes right after the first deploy's answer came in, before the player taps the
// second: the tap either waits in the offline cache or, once the reconnect window covers the
// battle screen, is not made until it has gone; the client reconnects, the server tells the
// battle's state again and the deploy goes out once, on the new connection, where the battle
// plays on to its finish.
class SessionDroppedMidBattleTest : public SessionLoopbackTest {
protected:
    void ScriptFault(GameServerPeer& peer) override {
        // The server's state of the battle: round 1 running, the hand after the first deploy.
        std::vector<GameServerPeer::Payload> state(3);
        std::string error;
        for (std::size_t i = 0; i < state.size(); ++i) {
            const char* text[] = {"0300 00000000 {now} {zone}", "6100 01 0100", "5800 05 01 02 01"};
            ASSERT_TRUE(testpeer::BundledGameServer::ParsePayload(text[i], state[i], error))
                << error;
        }
        peer.SetAfterReconnect(state);
    }
};

TEST_F(SessionDroppedMidBattleTest, ReconnectsAndPlaysTheBattleOnWithTheParkedDeploy) {
    // The first deploy's answer brings the next hand; the server goes while the player takes
    // its moment before the tap.
    ASSERT_TRUE(RunUntil(
        [] {
            return DataManager::Inst != nullptr &&
                   DataManager::Inst->m_Battle.m_HandCards == std::array<int32_t, 3>{5, 1, 2};
        },
        60s))
        << Told();
    // The first reconnect is asked to wait for an account check, so the player surely looks at
    // the hand while the session is down.
    m_GameServer.SetReconnectState(
        static_cast<uint8_t>(NetClient::SOCKET_STATE::ReconnectCheckAccount));
    const auto link = m_GameServer.WaitLink(0, 1s);
    ASSERT_NE(link, nullptr);
    link->Close();
    // The reconnect window over the battle screen keeps the finger from the card: the player
    // waits for it to go.
    ASSERT_TRUE(RunUntil(
        [] {
            return zvtest::LogMentions("player: put hand card 1 (card 5) on the stage") ||
                   UIManager::Inst->m_WndMgr->IsPanelShow(UI_WND::WT_ConnectServerPanel);
        },
        10s))
        << Told();
    EXPECT_EQ(m_GameServer.Requests(c2s_add_card_in_stage_request).size(), 1u)
        << "nothing reaches the server while it is down";
    m_GameServer.SetReconnectState(static_cast<uint8_t>(NetClient::SOCKET_STATE::ReconnectSuccess));
    ASSERT_TRUE(RunUntil(BackInTheLobby, 60s)) << Told();

    EXPECT_TRUE(zvtest::LogMentions("reconnected to the game server"));
    const auto deploys = m_GameServer.Requests(c2s_add_card_in_stage_request);
    ASSERT_EQ(deploys.size(), 2u) << "the deploy is sent once, on a new connection";
    EXPECT_EQ(deploys[0].m_Link, 0u);
    EXPECT_GE(deploys[1].m_Link, 1u);
    EXPECT_EQ(deploys[1].m_Body, (GameServerPeer::Bytes{1, 5}));
    EXPECT_EQ(CountLines("player: put hand card 1 (card 5) on the stage (tap \"card1\")"), 1);
    const auto reconnects = m_GameServer.Requests(c2s_handshake_reconnect_request);
    ASSERT_FALSE(reconnects.empty());
    EXPECT_EQ(reconnects.back().m_Link, deploys[1].m_Link);
    EXPECT_EQ(BattleStory(), kBattleStory);
    zvtest::ExpectNoErrorInTheSession();
    ExpectEveryTapReached();
}

// In the battle the server moves a unit the client has never seen: the client asks for it, the
// server's answer brings it into the world, and the session goes on.
class SessionUnknownObjectTest : public SessionLoopbackTest {
protected:
    static constexpr uint32_t kStranger = 0x40000777u;

    void ScriptFault(GameServerPeer& peer) override {
        GameServerPeer::NpcInfo npc;
        npc.m_ID = kStranger;
        npc.m_Employer = 9001;
        npc.m_TemplateID = 1003;
        npc.m_Serial = 9;
        npc.m_X = 1200;
        npc.m_Y = 1500;
        const GameServerPeer::Bytes id{0x77, 0x07, 0x00, 0x40};
        peer.SetRule({c2s_apply_character, id, {{GameServerPeer::SyncNewNpc(npc)}}});
    }
};

TEST_F(SessionUnknownObjectTest, AsksForTheObjectAndGoesOnWithIt) {
    ASSERT_TRUE(RunUntil([] { return zvtest::LogMentions(kBattleStory[2]); }, 30s));
    GameServerPeer::MoveStateInfo move;
    move.m_ID = kStranger;
    move.m_X = 1200;
    move.m_Y = 1500;
    move.m_MoveState = 2;
    move.m_DestX = 1200;
    move.m_DestY = 1000;
    move.m_Speed = 8;
    ASSERT_TRUE(m_GameServer.SendPayload(0, GameServerPeer::SyncMoveState(move)));
    ASSERT_TRUE(RunUntil([] {
        const World* world = World::Current();
        return world != nullptr && world->GetNpc(kStranger) != nullptr;
    }));
    const auto asked = m_GameServer.Requests(c2s_apply_character);
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const auto& request) {
        return request.m_Body.size() >= 4 &&
               GameServerPeer::Bytes(request.m_Body.begin(), request.m_Body.begin() + 4) ==
                   GameServerPeer::Bytes{0x77, 0x07, 0x00, 0x40};
    }));

    ASSERT_TRUE(RunUntil(BackInTheLobby, 60s)) << Told();
    EXPECT_EQ(BattleStory(), kBattleStory);
    zvtest::ExpectNoErrorInTheSession();
    ExpectEveryTapReached();
}

}  // namespace
