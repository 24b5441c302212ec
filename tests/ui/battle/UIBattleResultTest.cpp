// The battle result window and its statistics window over the battle store's finish record, as
// the finish message writes it: the header of each finish type, the cups, streaks and shares of
// both sides, the opponent from the name cache or a dummy, the rewards, the auto-close of type 5,
// the way back to the lobby and the six statistics rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/CardSetting.h"
#include "core/EventType.h"
#include "data/BattleData.h"
#include "data/CacheData.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TextField.h"
#include "tests/support/CaseName.h"
#include "tests/support/WindowHarness.h"
#include "ui/battle/UIBattleResult.h"
#include "ui/battle/UIBattleResultDetail.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIResManager.h"
#include "ui/widgets/UICardSmallCom.h"
#include "world/World.h"

using namespace game;

namespace {

// Writes finish records straight into the battle store, opens the result or the statistics window
// over them and reads the widgets back through the test driver. A test first fills in the record,
// changes single fields where its case needs it and then opens the window, because the window
// draws from the store when it opens. For a second record the window is hidden and opened again,
// which also shows what a reused window keeps. Messages to the server are counted after a flush
// and, where earlier ones may exist, against a count taken before. The statistics tests derive
// from the same fixture to reuse its finish record.
constexpr uint32_t kRole = zvtest::WindowHarness::kRole;
// The opponent's id. Its name is not in the cache when a test begins, so showing it takes a
// question to the bundled server.
constexpr uint32_t kRival = 1001;

// Holds the harness with the store and the windows. The test framework builds a new fixture for
// each test, so no finish record, award or count carries over from one test to the next.
class BattleResultTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests need not check that the
    // harness has started.
    void SetUp() override { ASSERT_TRUE(m_Harness.Start()) << m_Harness.Failure(); }

    BattleData& B() { return m_Harness.Data().m_Battle; }
    platform::ui::TestDriver& D() { return m_Harness.Driver(); }
    // Driver paths begin with the window's name; this helper adds it for the result window and the
    // next one for the statistics window.
    static std::string R(const std::string& child) { return "WT_BattleResult." + child; }
    static std::string S(const std::string& child) { return "WT_BattleResultDetail." + child; }
    std::string UIText(const std::string& key) const {
        return ConfigManager::Inst->GetStr(LAN_TYPE::UI, key);
    }

    // A finished battle the client won (or lost) against the rival, both with cups and changes.
    void Finish(int32_t type, bool won, int32_t rounds = 3) {
        B().m_FinishType = static_cast<uint8_t>(type);
        B().m_FinishRoundCount = rounds;
        // Cups and changes belong to the winner and the loser, not to the client: the winner has
        // 150 and +30, the loser 100 and -20, whoever won. The two ids alone decide on which side
        // of the window the figures appear.
        B().m_WinPlayerID = won ? kRole : kRival;
        B().m_LosePlayerID = won ? kRival : kRole;
        B().m_WinCup = 150;
        B().m_LoseCup = 100;
        B().m_WinAddCup = 30;
        B().m_LoseAddCup = -20;
    }
    UIBattleResult* OpenResult() {
        m_Harness.Open(UI_WND::WT_BattleResult);
        // A short step so that the window has been shown and drawn before its widgets are read.
        // Tests with a countdown have to reckon with these 0.05 seconds.
        m_Harness.Advance(0.05f);
        return m_Harness.Window<UIBattleResult>(UI_WND::WT_BattleResult);
    }
    bool Shown(UI_WND wnd) const { return m_Harness.UI().m_WndMgr->IsPanelShow(wnd); }
    // Looks for the sound's name among those the UI manager has loaded, which tells that it was
    // asked for without playing or hearing anything.
    static bool WinSoundPlayed() {
        const auto& sounds = UIManager::Inst->m_LoadedAudioAssistNames;
        return std::find(sounds.begin(), sounds.end(), "sound/ui_battle_win") != sounds.end();
    }
    // The number of references held on the light image. An image without an entry counts as 0, so
    // one not yet loaded and one released read alike.
    int32_t LightCount() const {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(UIBattleResult::kLightWinRes);
        return it != counts.end() ? it->second : 0;
    }
    // Reads the map's logic file from the source tree and makes the scene from its bytes. The
    // client's map id is set after the scene exists, so that the two agree.
    void EnterMap(int32_t mapID) {
        std::ifstream in(
            std::string(ZV_SOURCE_DIR) + "/data/maps/Map_" + std::to_string(mapID) + "_Logic.bytes",
            std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        ASSERT_NE(m_Harness.GetWorld().CreateSceneRaw(mapID, bytes), nullptr);
        m_Harness.GetWorld().m_ClientMapID = mapID;
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

// One finish type with its outcome, and the header page and effects it must lead to.
struct FinishCase {
    const char* name;
    int32_t type;
    bool won;
    int32_t rounds;
    int page;
    // The win sound and the light image.
    bool winEffects;
    // The "round" text and the damage labels.
    bool roundShown;
};

class FinishTypeTest : public BattleResultTest, public ::testing::WithParamInterface<FinishCase> {};

// Checks the effects on opening and once more after the hide, because the light image is held by a
// reference that the window has to give back.
TEST_P(FinishTypeTest, TheHeaderTheWinEffectsAndTheRoundFollowTheFinishType) {
    const FinishCase& c = GetParam();
    Finish(c.type, c.won, c.rounds);
    UIBattleResult* result = OpenResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(D().Page("WT_BattleResult", "header"), c.page);
    EXPECT_EQ(result->_isWin, c.winEffects);
    EXPECT_EQ(D().Text(R("round")), c.roundShown ? std::to_string(c.rounds) : "");
    EXPECT_EQ(D().Visible(R("dmgMe")), c.roundShown);
    EXPECT_EQ(D().Visible(R("dmgOther")), c.roundShown);
    // The image loads in its own time, so a win waits until the texture is there. A loss has
    // nothing to wait for and gets a fixed 0.2 seconds in which none may appear.
    if (c.winEffects) {
        EXPECT_TRUE(m_Harness.RunUntil([&] { return result->_lightWin->texture() != nullptr; }));
    } else {
        m_Harness.Advance(0.2f);
        EXPECT_EQ(result->_lightWin->texture(), nullptr);
    }
    EXPECT_EQ(WinSoundPlayed(), c.winEffects);
    EXPECT_EQ(LightCount(), c.winEffects ? 1 : 0);
    m_Harness.Hide(UI_WND::WT_BattleResult);
    m_Harness.Advance(0.3f);
    EXPECT_EQ(LightCount(), 0) << "the light's reference goes with the window";
}

// Types 3 to 6 have a page pair each, the win at 2 * type - 2 and the loss one further: type 5
// gives 8 and 9. Types 1, 2, 7 and 8 show the rounds and the win effects, the first, seventh and
// eighth even for a loser. Type 7 picks its page by the round count, and type 9 shares the pages
// of type 0.
INSTANTIATE_TEST_SUITE_P(
    Types, FinishTypeTest,
    ::testing::Values(FinishCase{"OrdinaryWin", 0, true, 3, 0, true, false},
                      FinishCase{"OrdinaryLoss", 0, false, 3, 1, false, false},
                      FinishCase{"CooperativeLossCountsAsWin", 1, false, 3, 2, true, true},
                      FinishCase{"PveWin", 2, true, 3, 3, true, true},
                      FinishCase{"Type3Win", 3, true, 3, 4, true, false},
                      FinishCase{"Type3Loss", 3, false, 3, 5, false, false},
                      FinishCase{"ArenaWin", 4, true, 3, 6, true, false},
                      FinishCase{"ArenaLoss", 4, false, 3, 7, false, false},
                      FinishCase{"Type5Win", 5, true, 3, 8, true, false},
                      FinishCase{"Type5Loss", 5, false, 3, 9, false, false},
                      FinishCase{"Type6Win", 6, true, 3, 10, true, false},
                      FinishCase{"Type6Loss", 6, false, 3, 11, false, false},
                      FinishCase{"Type7TwoRounds", 7, false, 2, 12, true, true},
                      FinishCase{"Type7OneRound", 7, true, 1, 13, true, true},
                      FinishCase{"Type8", 8, false, 3, 14, true, true},
                      FinishCase{"Type9AsOrdinaryWin", 9, true, 3, 0, true, false},
                      FinishCase{"Type9AsOrdinaryLoss", 9, false, 3, 1, false, false}),
    zvtest::CaseName{});

// An outcome and both stored streaks, with the three texts expected on the client's side and on
// the other.
struct SidesCase {
    const char* name;
    bool won;
    int32_t winStreak;
    int32_t loseStreak;
    // score1, score1add, winstrike1 / score2, score2add, winstrike2
    std::vector<std::string> mine;
    std::vector<std::string> theirs;
};

class ResultSidesTest : public BattleResultTest, public ::testing::WithParamInterface<SidesCase> {};

// The record is kept by winner and loser, the window by own side and other side. Running the same
// figures through a win and a loss shows that the two columns change places.
TEST_P(ResultSidesTest, CupsChangesAndStreaksStandOnTheClientsSideAndTheOther) {
    const SidesCase& c = GetParam();
    Finish(0, c.won);
    B().m_WinSuccessiveCount = c.winStreak;
    B().m_LoseSuccessiveCount = c.loseStreak;
    ASSERT_NE(OpenResult(), nullptr);
    EXPECT_EQ((std::vector<std::string>{D().Text(R("score1")), D().Text(R("score1add")),
                                        D().Text(R("winstrike1"))}),
              c.mine);
    EXPECT_EQ((std::vector<std::string>{D().Text(R("score2")), D().Text(R("score2add")),
                                        D().Text(R("winstrike2"))}),
              c.theirs);
}

// The winner's stored streak leaves this battle out and the loser's counts it in: a stored 1 reads
// as 2 wins, a stored 2 as 2 losses. A streak of one is not shown, which is why a winner with 0
// and a loser with 1 have an empty text.
INSTANTIATE_TEST_SUITE_P(
    Streaks, ResultSidesTest,
    ::testing::Values(
        SidesCase{"WinWithoutStreak", true, 0, 1, {"150", "+30", ""}, {"100", "-20", ""}},
        SidesCase{
            "WinCountsThisBattle", true, 1, 2, {"150", "+30", "2连胜"}, {"100", "-20", "2连败"}},
        SidesCase{"LossStreakOfOne", false, 0, 1, {"100", "-20", ""}, {"150", "+30", ""}},
        SidesCase{
            "LossStreakOfTwo", false, 3, 2, {"100", "-20", "2连败"}, {"150", "+30", "4连胜"}}),
    zvtest::CaseName{});

// A change of 0 leaves the label empty instead of showing a signed zero, while the other side
// keeps its +30.
TEST_F(BattleResultTest, ALoserWithoutChangeShowsNoChange) {
    Finish(0, false);
    B().m_LoseAddCup = 0;
    ASSERT_NE(OpenResult(), nullptr);
    EXPECT_EQ(D().Text(R("score1add")), "");
    EXPECT_EQ(D().Text(R("score2add")), "+30");
}

// The damage totals of winner and loser and the client's seat, with the two percentages expected.
struct ShareCase {
    const char* name;
    bool bottom;
    uint32_t win;
    uint32_t lose;
    std::string mine;
    std::string theirs;
};

class DamageShareTest : public BattleResultTest, public ::testing::WithParamInterface<ShareCase> {};

// Finish type 1 is used because it shows the damage labels. The client is the winner by id in
// every case, so what swaps the two totals is its seat: at the bottom it takes the winner's, at
// the top the loser's.
TEST_P(DamageShareTest, SharesAreWholePercentsWithHalvesToEven) {
    const ShareCase& c = GetParam();
    Finish(1, true);
    B().m_IsBottom = c.bottom;
    B().m_WinTotalDamage = c.win;
    B().m_LoseTotalDamage = c.lose;
    ASSERT_NE(OpenResult(), nullptr);
    EXPECT_EQ(D().Text(R("dmgMe")), "伤害占比" + c.mine + "%");
    EXPECT_EQ(D().Text(R("dmgOther")), "伤害占比" + c.theirs + "%");
}

// 1 of 8 is 12.5 and goes to 12, 7 of 8 is 87.5 and goes to 88, so halves to even still add up to
// 100 here. Without any damage there is nothing to divide by, and each side gets 50.
INSTANTIATE_TEST_SUITE_P(
    Shares, DamageShareTest,
    ::testing::Values(ShareCase{"OneToTwo", true, 1, 2, "33", "67"},
                      ShareCase{"OneToSevenHalvesToEven", true, 1, 7, "12", "88"},
                      ShareCase{"TopSideTakesTheLosersTotal", false, 1, 7, "88", "12"},
                      ShareCase{"NoDamage", true, 0, 0, "50", "50"},
                      // 32-bit sums of these would wrap into shares far above 100.
                      ShareCase{"TotalsNearTwoToThe32", true, 4000000000u, 4000000000u, "50", "50"},
                      ShareCase{"LargeUnevenTotals", true, 3000000000u, 1000000000u, "75", "25"}),
    zvtest::CaseName{});

// A won arena battle shows +1 on both sides in place of the stored +30 and -20, while the counters
// show the stored 150 and 100. After a loss the stored changes are back and the counters follow
// the client to the loser's figures.
TEST_F(BattleResultTest, AnArenaWinReadsPlusOneTwiceAndShowsBothCounters) {
    Finish(4, true);
    ASSERT_NE(OpenResult(), nullptr);
    EXPECT_EQ(D().Text(R("score1add")), "+1");
    EXPECT_EQ(D().Text(R("score2add")), "+1");
    EXPECT_EQ(D().Text(R("arenaCount1")), "150");
    EXPECT_EQ(D().Text(R("arenaCount2")), "100");
    EXPECT_TRUE(D().Visible(R("arenaCount1")));

    // The new record is written while the old window is still open; it counts from the next
    // opening, after the hide.
    Finish(4, false);
    m_Harness.Hide(UI_WND::WT_BattleResult);
    m_Harness.Advance(0.3f);
    ASSERT_NE(OpenResult(), nullptr);
    EXPECT_EQ(D().Text(R("score1add")), "-20") << "a loss keeps the cup changes";
    EXPECT_EQ(D().Text(R("arenaCount1")), "100");
    EXPECT_EQ(D().Text(R("arenaCount2")), "150");
}

// The pet cup is 5 in every round of the loop, so the type and the outcome alone decide: on the
// left for an own win, on the right for a loss, and nowhere for type 4 even when won.
TEST_F(BattleResultTest, ThePetMarkShowsOnTheWinnersSideOfAnOrdinaryBattleOnly) {
    for (const auto& [type, won, left, right] :
         {std::tuple{0, true, true, false}, {0, false, false, true}, {4, true, false, false}}) {
        SCOPED_TRACE(type);
        Finish(type, won);
        B().m_PetAddCup = 5;
        ASSERT_NE(OpenResult(), nullptr);
        EXPECT_EQ(D().Visible(R("winpet1")), left);
        EXPECT_EQ(D().Visible(R("winpet2")), right);
        // Hidden between the rounds, so that each record is drawn by a new opening and a mark left
        // from the round before would be noticed.
        m_Harness.Hide(UI_WND::WT_BattleResult);
        m_Harness.Advance(0.3f);
    }
}

// Type 5 neither shows nor uses up the awards: they have to be in the player's list still when the
// window has closed by itself.
TEST_F(BattleResultTest, TypeFiveCountsDownAndClosesByItselfKeepingTheAwards) {
    Finish(5, true);
    m_Harness.Data().m_Player.AddAwardsInfo(1, 0, 30);
    UIBattleResult* result = OpenResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->_rewardList->numItems(), 0) << "type 5 shows no rewards";
    // Taken before the window closes, to show at the end that closing by itself sends no message
    // for the way back.
    const std::size_t backCity = m_Harness.Sent(c2s_player_back_city).size();
    std::vector<std::string> shown;
    // Steps of 0.05 seconds catch each text of the countdown, and a text is noted when it differs
    // from the last one. The limit of 400 steps, 20 seconds, ends the loop if the window never
    // closes.
    for (int i = 0; i < 400 && Shown(UI_WND::WT_BattleResult); ++i) {
        m_Harness.Advance(0.05f);
        const std::string count = D().Text(R("autoTime"));
        if (shown.empty() || shown.back() != count) {
            shown.push_back(count);
        }
        // Once the hide animation runs the countdown is over, and later texts are of no interest.
        if (result->m_HideAniTime > 0) {
            break;
        }
    }
    // The seconds left are cut to whole ones: the first look comes a moment after opening, when
    // less than 3 are left and the text says 2. The 0 stands for the last part of a second before
    // closing.
    EXPECT_EQ(shown, (std::vector<std::string>{"2秒后关闭", "1秒后关闭", "0秒后关闭"}));
    m_Harness.Advance(0.3f);
    EXPECT_FALSE(Shown(UI_WND::WT_BattleResult));
    EXPECT_EQ(m_Harness.Data().m_Player.m_AwardsInfos.size(), 1u) << "kept for the next window";
    // Messages are sent on before they are counted, or one still waiting would be missed.
    ASSERT_TRUE(m_Harness.Flush());
    EXPECT_EQ(m_Harness.Sent(c2s_player_back_city).size(), backCity);
}

// With the 0.05 seconds of opening, the first look is at 2.85, when hiding must not have begun,
// and the second at 3.35, when the window must be gone. The two bracket the three seconds without
// tying the test to a frame.
TEST_F(BattleResultTest, TheCountDownClosesAboutThreeSecondsAfterOpening) {
    Finish(5, false);
    ASSERT_NE(OpenResult(), nullptr);
    m_Harness.Advance(2.8f);
    EXPECT_EQ(m_Harness.Window<UIBattleResult>(UI_WND::WT_BattleResult)->m_HideAniTime, 0.0f);
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(Shown(UI_WND::WT_BattleResult));
}

// The same window serves both results. A countdown left over from the first would close the second
// after about two seconds, before the player has confirmed it.
TEST_F(BattleResultTest, AnAutoClosingResultClosedEarlyLeavesNoCountDownToTheNext) {
    Finish(5, true);
    UIBattleResult* result = OpenResult();
    ASSERT_NE(result, nullptr);
    m_Harness.Advance(1.0f);
    // Closed by the button after about one second, so roughly two seconds of the countdown are
    // still left.
    D().FireClick(R("confirmBtn"));
    m_Harness.Advance(0.3f);
    ASSERT_FALSE(Shown(UI_WND::WT_BattleResult));

    Finish(0, true);
    m_Harness.Data().m_Player.AddAwardsInfo(1, 0, 30);
    result = OpenResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->_showAutoTime, 0.0f);
    EXPECT_FALSE(D().Visible(R("autoTime")));
    EXPECT_EQ(result->_rewardList->numItems(), 1);
    // Longer than a whole countdown, so even one started anew would have closed the window by now.
    m_Harness.Advance(4.0f);
    EXPECT_TRUE(Shown(UI_WND::WT_BattleResult)) << "stays until confirmed";
    m_Harness.Hide(UI_WND::WT_BattleResult);
    m_Harness.Advance(0.3f);
    // An ordinary result has shown its awards, so its hide empties the list; compare type 5, which
    // keeps it.
    EXPECT_TRUE(m_Harness.Data().m_Player.m_AwardsInfos.empty()) << "the hide clears the awards";
}

// The second award is added while the window is open and appears with the event. The list then has
// 2 entries and not 3, so it is built anew from the awards and not added to.
TEST_F(BattleResultTest, TheRewardsAreTheAwardListAndRedrawnWhenPresentsCome) {
    Finish(0, true);
    m_Harness.Data().m_Player.AddAwardsInfo(1, 0, 30);
    UIBattleResult* result = OpenResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->_rewardList->numItems(), 1);
    m_Harness.Data().m_Player.AddAwardsInfo(2, 0, 5);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncPlayerPresents);
    EXPECT_EQ(result->_rewardList->numItems(), 2);
}

// On map 102 the button closes the window and sends one request for the way back. On map 1, the
// lobby, it closes the window and sends none, as the client is already there.
TEST_F(BattleResultTest, ConfirmSendsTheWayBackToTheLobbyOnlyOffTheLobbyMap) {
    for (const auto& [map, sends] : {std::pair{102, 1u}, {1, 0u}}) {
        SCOPED_TRACE(map);
        EnterMap(map);
        Finish(0, true);
        ASSERT_NE(OpenResult(), nullptr);
        // Sends on what opening the window has caused, so that the difference taken below holds
        // the button's message alone.
        ASSERT_TRUE(m_Harness.Flush());
        const std::size_t before = m_Harness.Sent(c2s_player_back_city).size();
        D().FireClick(R("confirmBtn"));
        m_Harness.Advance(0.3f);
        EXPECT_FALSE(Shown(UI_WND::WT_BattleResult));
        ASSERT_TRUE(m_Harness.Flush());
        EXPECT_EQ(m_Harness.Sent(c2s_player_back_city).size() - before, sends);
    }
}

// Filled in two steps: the name answer brings the guild's id, and the guild's name needs a
// question of its own. The window must take in each answer while it is open.
TEST_F(BattleResultTest, AnUncachedOpponentIsAskedForAndFilledWhenTheNamesCome) {
    Finish(0, true);
    CacheData& cache = m_Harness.Data().m_Cache;
    // The test means something only while the name is unknown; a cached one would be shown at once
    // and never asked for.
    ASSERT_EQ(cache.GetRoleCache(kRival), nullptr);
    ASSERT_NE(OpenResult(), nullptr);
    // The bundled server answers with "Rival" of guild 7, whose name is asked for in turn.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return D().Text(R("nameOther")) == "Rival"; }));
    ASSERT_FALSE(m_Harness.Sent(c2s_request_get_player_name).empty());
    ASSERT_TRUE(m_Harness.RunUntil(
        [&] { return D().Text(R("OtherGuildName")) == "Guild of the Thirty-Two Letters!"; }));
    const World& world = m_Harness.GetWorld();
    EXPECT_EQ(D().Text(R("nameMe")), world.GetClientPlayer()->m_NickName);
}

// The name and the head come from the dummy's setting, but the guild is made up, so the test asks
// for its ending and not for a fixed name.
TEST_F(BattleResultTest, ADummyOpponentHasItsSettingAndAMadeUpGuild) {
    Finish(0, false);
    B().m_DummyID = 2;
    ASSERT_NE(OpenResult(), nullptr);
    EXPECT_EQ(D().Text(R("nameOther")), "热血少年");
    EXPECT_EQ(D().Url(R("playerOther.icon")).empty(), false);
    const std::string guild = D().Text(R("OtherGuildName"));
    EXPECT_TRUE(guild.ends_with("公会")) << guild;

    // A dummy without a setting keeps its name unfilled; the guild is still made up.
    m_Harness.Hide(UI_WND::WT_BattleResult);
    m_Harness.Advance(0.3f);
    // The reused window still holds the first dummy's name. Emptying the label by hand shows that
    // dummy 99, which has no setting, writes nothing there.
    m_Harness.Window<UIBattleResult>(UI_WND::WT_BattleResult)->_name2->SetText("");
    B().m_DummyID = 99;
    ASSERT_NE(OpenResult(), nullptr);
    EXPECT_EQ(D().Text(R("nameOther")), "");
    EXPECT_TRUE(D().Text(R("OtherGuildName")).ends_with("公会"));
}

// The statistics lie over the result and do not replace it: both are shown together, and closing
// the upper one must leave the result open.
TEST_F(BattleResultTest, TheDetailButtonOpensTheStatisticsOverTheResult) {
    Finish(0, true);
    ASSERT_NE(OpenResult(), nullptr);
    D().FireClick(R("detailBtn"));
    m_Harness.Advance(0.3f);
    EXPECT_TRUE(Shown(UI_WND::WT_BattleResultDetail));
    EXPECT_TRUE(Shown(UI_WND::WT_BattleResult));
    D().FireClick(S("bg.closeBtn"));
    m_Harness.Advance(0.3f);
    EXPECT_FALSE(Shown(UI_WND::WT_BattleResultDetail));
    EXPECT_TRUE(Shown(UI_WND::WT_BattleResult));
}

// The statistics window.
class BattleResultDetailTest : public BattleResultTest {
protected:
    // Opens the statistics directly, without the result window, since they too draw from the
    // finish record. The record must be filled in before the call.
    UIBattleResultDetail* OpenDetail() {
        m_Harness.Open(UI_WND::WT_BattleResultDetail);
        m_Harness.Advance(0.05f);
        return m_Harness.Window<UIBattleResultDetail>(UI_WND::WT_BattleResultDetail);
    }
    // The row at an index of the statistics list. The tests use 0 to 5, the six rows the window
    // shows.
    platform::ui::Component* Row(int index) {
        return dynamic_cast<platform::ui::Component*>(D().Find(S("resultDetail"), index));
    }
    // A missing child gives a text of its own, so that a wrong path is not taken for an empty
    // label.
    std::string RowText(int index, const char* child) {
        auto* text = dynamic_cast<platform::ui::TextField*>(Row(index)->GetChildByPath(child));
        return text != nullptr ? text->text() : "<none>";
    }
    // The same for pictures, where it matters more: some tests expect an empty address, which a
    // missing loader must not seem to fulfil.
    std::string RowUrl(int index, const char* child) {
        auto* loader = dynamic_cast<platform::ui::Loader*>(Row(index)->GetChildByPath(child));
        return loader != nullptr ? loader->url() : "<none>";
    }
    // Gives -1 when the row or the controller is missing, a value that no page has.
    static int PageOf(const platform::ui::Object* row, const char* controller) {
        const auto* com = dynamic_cast<const platform::ui::Component*>(row);
        const platform::ui::Controller* found =
            com != nullptr ? com->GetController(controller) : nullptr;
        return found != nullptr ? found->selectedIndex() : -1;
    }
    // Gives -1 for a row without a bar, outside the 0 to 100 of a share.
    float Bar(int index) {
        auto* bar = dynamic_cast<platform::ui::ProgressBar*>(Row(index)->GetChildByPath("bar"));
        return bar != nullptr ? bar->value() : -1.0f;
    }
};

// The client lost, so its own box takes the loser's arrays and the other box the winner's. Slots
// with card 0 are left out: 6, 0, 7, 8, 0, 0 makes three entries, and the winner's five cards make
// five.
TEST_F(BattleResultDetailTest, ALossListsTheClientsCardsFromTheLosersArrays) {
    Finish(0, false);
    B().m_WinBattleCards = {1, 2, 3, 4, 5, 0};
    B().m_WinBattleCardLevels = {1, 2, 3, 4, 1, 0};
    B().m_LoseBattleCards = {6, 0, 7, 8, 0, 0};
    B().m_LoseBattleCardLevels = {2, 0, 1, 1, 0, 0};
    UIBattleResultDetail* detail = OpenDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(D().Page("WT_BattleResultDetail", "result"), 1);
    EXPECT_EQ(D().Page("WT_BattleResultDetail", "state"), 1);
    EXPECT_EQ(D().NumItems(S("selfBox")), 3);
    EXPECT_EQ(D().NumItems(S("destBox")), 5);
    // Index 3 is the winner's card 4 at level 4, shown on star page 3, since the pages count from
    // 0.
    const auto* fourth = dynamic_cast<platform::ui::Component*>(D().Find(S("destBox"), 3));
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(PageOf(fourth->GetChildByPath("star"), "star"), 3)
        << "the winner's fourth card at star 4";
    EXPECT_EQ(D().NumItems(S("resultDetail")), 6);
    EXPECT_EQ(D().Text(S("selfName")), m_Harness.GetWorld().GetClientPlayer()->m_NickName);
}

// The client won, so its value is the winner's and the bar shows that value's share of both. Row 0
// keeps the fraction, 1 of 3 being 33.33, while row 4 cuts the same share to 33.
TEST_F(BattleResultDetailTest, TheRowsShowBothValuesAndTheClientsShare) {
    Finish(0, true);
    B().m_WinTotalDamage = 1;
    B().m_LoseTotalDamage = 2;
    // Nothing on either side would mean dividing by zero; the bar stands in the middle instead.
    B().m_WinTotalBehitDamage = 0;
    B().m_LoseTotalBehitDamage = 0;
    // Together 8000000000, more than 32 bits hold, so the sum has to be taken wider for the share
    // to come out at 50.
    B().m_WinTotalTherapy = 4000000000u;
    B().m_LoseTotalTherapy = 4000000000u;
    B().m_WinTotalMoney = 1;
    B().m_LoseTotalMoney = 2;
    // 2000000000 * 100 does not fit in 32 bits, nor does the sum of both counts in int32; the
    // share has to be reckoned wider than the counts are stored.
    B().m_WinRefreshCount = 2000000000;
    B().m_LoseRefreshCount = 2000000000;
    ASSERT_NE(OpenDetail(), nullptr);
    EXPECT_EQ(RowText(0, "title"), UIText("BattleDetailL0"));
    EXPECT_EQ(RowText(0, "value1"), "1");
    EXPECT_EQ(RowText(0, "value2"), "2");
    EXPECT_NEAR(Bar(0), 100.0f / 3.0f, 1e-4) << "the exact share";
    EXPECT_EQ(Bar(1), 50.0f) << "nothing on either side";
    EXPECT_EQ(RowText(2, "value1"), "4000000000");
    EXPECT_EQ(Bar(2), 50.0f) << "no wrap of the sum";
    EXPECT_EQ(Bar(4), 33.0f) << "whole percents";
    EXPECT_EQ(Bar(5), 50.0f) << "no wrap of the product";
    // Each row selects the controller page of its own index, so rows drawn in another order would
    // fail here.
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(PageOf(Row(r), "state"), r);
    }
}

// The counterpart of the loss above, which shows state 1: here the finish type and the match type
// are both the cooperative ones.
TEST_F(BattleResultDetailTest, ACooperativeBattleShowsStateZero) {
    Finish(1, true);
    B().m_MatchType = BattleData::smrtMatchCooperate;
    ASSERT_NE(OpenDetail(), nullptr);
    EXPECT_EQ(D().Page("WT_BattleResultDetail", "state"), 0);
}

// The frame comes from a table by the card's quality, counted from 1, hence the index quality - 1.
// A card id without a setting gives an empty icon and leaves the frame alone, which on a new
// window is still empty.
TEST_F(BattleResultDetailTest, TheHighestHitShowsItsCardsIconAndFrame) {
    Finish(0, true);
    B().m_WinMaxDamageCardID = 1;
    B().m_LoseMaxDamageCardID = 250;  // no such card
    ASSERT_NE(OpenDetail(), nullptr);
    const CardSetting* card = ConfigManager::Inst->m_Configs->GetCardSetting(1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(RowUrl(3, "icon1"), "ui://avatar/" + card->iconname);
    EXPECT_EQ(RowUrl(3, "bg1"),
              std::string("ui://avatar/") + UICardSmallCom::BG_PATH[card->quality - 1]);
    EXPECT_EQ(RowUrl(3, "icon2"), "");
    EXPECT_EQ(RowUrl(3, "bg2"), "") << "the frame is left as it was";

    // A quality past the frame table leaves the frame as it was, and reads nothing past it.
    const std::string frame = RowUrl(3, "bg1");
    // Changes the loaded setting itself, so that the next draw of the same card meets a quality of
    // 9.
    ConfigManager::Inst->m_Configs->m_CardSettings.Find(1)->quality = 9;
    B().m_WinMaxDamageCardID = 1;
    // Draws again in the open window. Opening a new one would not do, as the frame of the first
    // draw has to be there to be kept.
    m_Harness.Window<UIBattleResultDetail>(UI_WND::WT_BattleResultDetail)->RefreshPanel();
    EXPECT_EQ(RowUrl(3, "icon1"), "ui://avatar/" + card->iconname);
    EXPECT_EQ(RowUrl(3, "bg1"), frame);
}

}  // namespace
