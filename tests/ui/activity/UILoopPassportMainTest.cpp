// The rotating event's passport on a small fixture: a boss passport (type 3) of levels at 100,
// 200, ... experience whose first special reward is box 2036 and the others plain presents. What
// hangs on the type (header, variant page, experience reward), the day bar from the event's
// battles, the special-reward rule, the claim of everything open, redraws on a new period, and
// the header texture over shows of two types.
#include "ui/activity/UILoopPassportMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tables/PassportSetting.h"
#include "config/tables/RebateSetting.h"
#include "core/EventType.h"
#include "net/NetProtocol.h"
#include "platform/ui/ProgressBar.h"
#include "tests/ui/activity/LoopEventTestSupport.h"

using namespace game;

namespace {

// Opens the passport window once for each table case, with the passport type as the show
// parameter, and reads back its widgets, the requests it sends and the textures it holds. Setting
// rows and the player's passport record are written straight into the stores before a show. Those
// stores and the log of sent requests outlive the window, so table cases reset the record they
// depend on and compare request counts with the count taken just before the tap. Each table case
// also closes its window, which lets the next one begin with a fresh show.
constexpr UI_WND kWnd = UI_WND::WT_LoopPassportMain;
const std::string kView = "WT_LoopPassportMain.";
constexpr int32_t kType = 3;
constexpr int32_t kBox = 2036;

class LoopPassportTest : public zvtest::LoopEventTest {
protected:
    // Levels of the type at 100, 200, ... experience; the first level's special reward is the
    // box, the others present 101.
    void PutLevels(int32_t type, int32_t count) {
        std::vector<int32_t> ids;
        for (int32_t i = 1; i <= count; ++i) {
            // Ids follow type * 1000 + level, so level 1 of type 3 is row 3001 and level 10 is row
            // 3010.
            const int32_t id = type * 1000 + i;
            PassportSetting row{id, type, i, 100 * i, 101, i == 1 ? kBox : 101};
            auto& rows = Tables().m_PassportSettings;
            if (rows.Find(id) == nullptr) {
                // A missing id is inserted first, and the assignment below then overwrites
                // whichever row is there, so a bundled row with the same id cannot keep its own
                // experience or rewards.
                rows.Insert(id, row);
            }
            *rows.Find(id) = row;
            ids.push_back(id);
        }
        // The type's group list is replaced rather than extended, so the ladder has exactly count
        // levels, in rising order, even if the bundled tables define more.
        ConfigManager::Inst->_passportGroup[type] = ids;
    }
    RebateData::PassportInfo& Pass(int32_t type) {
        // This is a reference into the rebate store, so assigning to it changes what the next show
        // reads.
        return m_Harness.Data().m_Rebate.GetPassportInfo(type);
    }
    UILoopPassportMain* Open(int32_t type) { return Show<UILoopPassportMain>(kWnd, type); }
    std::string Row(int index) { return RowPath(kView + "listSub.itemList", index); }
    int Page(const std::string& path, const std::string& ctrl) {
        return m_Harness.Driver().Page(path, ctrl);
    }
    std::string Text(const std::string& path) { return m_Harness.Driver().Text(path); }
    bool Visible(const std::string& path) { return m_Harness.Driver().Visible(path); }
    // Returns the bodies of all the claims sent so far in the test, oldest first. A caller has to
    // subtract an earlier count to see what one tap did.
    std::vector<std::vector<uint8_t>> Claims() {
        return m_Harness.SentBodies(c2s_request_passport_present);
    }
};

TEST_F(LoopPassportTest, TheTypeGivesTheHeaderTheVariantAndTheExperienceReward) {
    const struct {
        // The columns move in step with the type: texture is type + 237, page is type - 2 and
        // rebate is type + 92, so type 3 expects 240, 1 and 95.
        int32_t type, texture, page, rebate;
    } cases[] = {{2, 239, 0, 94}, {3, 240, 1, 95}, {4, 241, 2, 96}, {5, 242, 3, 97}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        RebateSetting rebate;
        rebate.rebateid = c.rebate;
        rebate.enable = 1;
        rebate.presentid = 101;
        rebate.limitcount = 0;
        // Claimable at once, whatever the bundled row asks.
        if (Tables().m_RebateSettings.Find(c.rebate) == nullptr) {
            Tables().m_RebateSettings.Insert(c.rebate, rebate);
        }
        *Tables().m_RebateSettings.Find(c.rebate) = rebate;
        ASSERT_NE(Open(c.type), nullptr);
        EXPECT_EQ(TextureCount(c.texture), 1);
        EXPECT_EQ(m_Harness.Driver().Page("WT_LoopPassportMain", "LoopIndex"), c.page);
        Tap(kView + "addBtn");
        ASSERT_TRUE(m_Harness.MessageBox().shown);
        // The count is taken while the message box is already up, so the single extra request must
        // come from its confirming button.
        const std::size_t before = m_Harness.SentBodies(c2s_request_rebate_present).size();
        Tap("WT_MessageBox.n9");
        const auto sent = m_Harness.SentBodies(c2s_request_rebate_present);
        ASSERT_EQ(sent.size(), before + 1);
        // The rebate id is the first two bytes of the body, low byte first: 94 arrives as 94, 0.
        EXPECT_EQ(sent.back()[0] | (sent.back()[1] << 8), c.rebate);
        Close(kWnd);
        // The header texture is held while the window is shown and must be released by the close,
        // or the count would stay at 1.
        EXPECT_EQ(TextureCount(c.texture), 0);
    }
}

TEST_F(LoopPassportTest, TheDayBarCountsBossFightsByFivesAndMatchesOneByOne) {
    const struct {
        int32_t type, matches, fights;
        // Types 3 and 5 read the boss fights at five points each and stop at the bar's end: three
        // fights make 15 and show as 10. Types 2 and 4 read the matches at one point each, so
        // seven matches show 7 although the two fights beside them would have given 10.
        float value;
    } cases[] = {{3, 0, 0, 0},  {3, 0, 1, 5}, {3, 0, 2, 10},
                 {5, 0, 3, 10}, {2, 7, 2, 7}, {4, 3, 0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " fights " << c.fights);
        // Both counters are set for every case, which shows that the type picks one and ignores
        // the other.
        Activity().m_DayLoopBattleCount = c.matches;
        Activity().m_LoopBossDayBattleCount = c.fights;
        UILoopPassportMain* window = Open(c.type);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->_dayExpBar, nullptr);
        EXPECT_EQ(window->_dayExpBar->max(), 10);
        EXPECT_EQ(window->_dayExpBar->value(), c.value);
        Close(kWnd);
    }
}

TEST_F(LoopPassportTest, TheSpecialRewardClaimsPreviewsItsBoxOrDoesNothing) {
    PutLevels(kType, 10);
    const struct {
        const char* what;
        bool bought;
        int32_t exp;
        int row;
        // A claim needs both the purchase and the level's experience. Failing either, a box is
        // previewed instead, while the plain reward of a passport not bought does nothing. Row 1
        // is level 2, so it takes 200 experience.
        bool claim, box;
    } cases[] = {
        {"bought, box below its level", true, 50, 0, false, true},
        {"bought, box reached", true, 100, 0, true, false},
        {"bought, plain reward reached", true, 200, 1, true, false},
        {"not bought, box", false, 100, 0, false, true},
        {"not bought, plain reward", false, 200, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The record belongs to the store and survives the close, so it is emptied here; otherwise
        // experience or claim marks from the previous case would decide this one.
        Pass(kType) = RebateData::PassportInfo{};
        Pass(kType).group = kType;
        Pass(kType).isBuy = c.bought;
        Pass(kType).exp = c.exp;
        ASSERT_NE(Open(kType), nullptr);
        const std::size_t before = Claims().size();
        Tap(Row(c.row) + ".itemR");
        const auto claims = Claims();
        EXPECT_EQ(claims.size(), before + (c.claim ? 1 : 0));
        if (c.claim && !claims.empty()) {
            // The claim holds the type, the level and a zero. Rows count from 0 and levels from 1,
            // so row 1 of type 3 sends 3, 2, 0.
            EXPECT_EQ(claims.back(),
                      (std::vector<uint8_t>{kType, static_cast<uint8_t>(c.row + 1), 0}));
        }
        EXPECT_EQ(Shown(UI_WND::WT_AwardsBoxPanel), c.box);
        if (c.box) {
            EXPECT_EQ(ShownP1(UI_WND::WT_AwardsBoxPanel), 3);
            EXPECT_EQ(ShownP2(UI_WND::WT_AwardsBoxPanel), kBox);
            // The preview is a window of its own and stays up when the passport closes, so it is
            // closed here to keep the next case's check from seeing it.
            Close(UI_WND::WT_AwardsBoxPanel);
        }
        Close(kWnd);
    }
}

TEST_F(LoopPassportTest, ClaimAllAsksForEverythingOpenOrSaysThereIsNothing) {
    PutLevels(kType, 10);
    const struct {
        int32_t exp;
        uint32_t normalMask;
        // Bit n of the mask marks level n as taken, so 1u << 1 is level 1. With 100 experience
        // level 1 is the only level reached, and that mark leaves nothing to claim; 50 reaches no
        // level at all.
        bool sent;
    } cases[] = {{100, 0, true}, {100, 1u << 1, false}, {50, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exp);
        Pass(kType) = RebateData::PassportInfo{};
        Pass(kType).exp = c.exp;
        Pass(kType).normalPresentMask = c.normalMask;
        ASSERT_NE(Open(kType), nullptr);
        // The notice mark on the button and the sending of a request follow the same condition, so
        // one expected value serves for both.
        EXPECT_EQ(Visible(kView + "notice1"), c.sent);
        const std::size_t before = Claims().size();
        const std::size_t notices = m_Harness.Notices().size();
        Tap(kView + "collectBtn");
        const auto claims = Claims();
        ASSERT_EQ(claims.size(), before + (c.sent ? 1 : 0));
        if (c.sent) {
            // Level 0 in the second byte stands for everything open, where a single claim names
            // its level.
            EXPECT_EQ(claims.back(), (std::vector<uint8_t>{kType, 0, 0}));
        } else {
            EXPECT_GT(m_Harness.Notices().size(), notices) << "error 54";
        }
        Close(kWnd);
    }
}

TEST_F(LoopPassportTest, TheLadderFillsToTheLevelsReachedAndANewPeriodRedraws) {
    PutLevels(kType, 10);
    Pass(kType) = RebateData::PassportInfo{};
    Pass(kType).exp = 300;
    UILoopPassportMain* window = Open(kType);
    ASSERT_NE(window, nullptr);
    // Ten levels share 2200, so each takes 220 of the bar. At 300 experience three levels are
    // reached, which gives 3 * 220 = 660.
    EXPECT_EQ(window->_bar->max(), 2200);
    EXPECT_EQ(window->_bar->value(), 660);
    // Row index 3 is level 4, the first level not yet reached.
    EXPECT_EQ(window->_ladder._scrollToIndex, 3);
    EXPECT_EQ(Text(kView + "listSub.ptsValue"), "300");
    // Row 2 is level 3, which needs exactly 300, so meeting the requirement is enough to open it.
    EXPECT_EQ(Page(Row(2) + ".itemL", "state"), 1);
    EXPECT_EQ(Page(Row(3) + ".itemL", "state"), 0);

    Pass(kType).exp = 400;  // no passport event: only the period's change tells the window
    m_Harness.Fire(EVENT_TYPE_W_OnRecurActivityTimeChange);
    EXPECT_EQ(Text(kView + "listSub.ptsValue"), "400");
    // The fourth level adds one more step: 4 * 220 = 880.
    EXPECT_EQ(window->_bar->value(), 880);
    EXPECT_EQ(Page(Row(3) + ".itemL", "state"), 1);
    EXPECT_EQ(window->_ladder._scrollToIndex, 3) << "only a show scrolls";
}

TEST_F(LoopPassportTest, EachTypesHeaderIsGivenBackOncePerShow) {
    // The second round shows each type again after the other one, so a texture kept or released
    // twice by an earlier show would upset the counts.
    for (int round = 0; round < 2; ++round) {
        for (int32_t type : {2, 3}) {
            SCOPED_TRACE(type);
            ASSERT_NE(Open(type), nullptr);
            EXPECT_EQ(TextureCount(type + 237), 1);
            Close(kWnd);
            // Both textures are checked after each close, whichever type was shown, so releasing
            // the wrong one is noticed as well.
            EXPECT_EQ(TextureCount(239), 0);
            EXPECT_EQ(TextureCount(240), 0);
        }
    }
}

}  // namespace
