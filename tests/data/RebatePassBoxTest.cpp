// The reward store's rules on the season passes, the four random-box slots, the game circle and
// the invitation list, over small tables on a valid game-server session with the notice window:
// what each claim, box operation and request sends or refuses, the box costs and offered
// operations, the sign-in cycle and the invitation throttle across the tick's wrap.
#include "data/RebateData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvTime.h"
#include "platform/engine/Clock.h"
#include "tests/support/CaseName.h"
#include "tests/support/StoreMsgTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

// Serves as the session's current time in seconds. Box end times are written relative to it, so
// kNow + 61 reads as 61 seconds left and kNow itself as just unlocked.
constexpr int32_t kNow = 1700000000;
constexpr uint32_t kRole = 42;
// Box 1: quality 2, three hours; box 2: quality 3, a minute and a second.
constexpr int32_t kIdleBox = 1;
constexpr int32_t kShortBox = 2;

// Common ground for the rule tests: each test gets fresh tables and one logged-in role, changes
// reward state directly through R(), then compares what TakeSent() and TakeNotices() return. Both
// hand over what has gathered since they were last called, so a test with several phases takes
// them after each phase.
class RebateRulesTest : public StoreMsgTest {
protected:
    // The base set-up has to run first, because the tables, world and connection filled in here
    // are reached through members it prepares.
    void SetUp() override {
        StoreMsgTest::SetUp();
        ConfigExport& t = *m_Config->m_Configs;
        // Pass group 1: step 10 at index 0 (no exp), step 11 at index 33 (100 exp).
        t.m_PassportSettings.Insert(10, PassportSetting{10, 1, 0, 0, 0, 0});
        // Index 33 is past the 32 bits of one claim mask, so this step is tracked as bit 33 - 32 =
        // 1 of the second mask, while step 10 uses bit 0 of the first.
        t.m_PassportSettings.Insert(11, PassportSetting{11, 1, 33, 100, 0, 0});
        RandomBoxSetting box;
        box.id = kIdleBox;
        box.showquality = 2;
        box.unlocktime = 3 * 3600;
        box.iconname = "i_xt_chest2";
        box.name = 501;
        t.m_RandomBoxSettings.Insert(kIdleBox, box);
        // The same object is inserted a second time, so box 2 keeps the icon name and name 501 of
        // box 1 and differs in id, quality and unlock time.
        box.id = kShortBox;
        box.showquality = 3;
        box.unlocktime = 61;
        t.m_RandomBoxSettings.Insert(kShortBox, box);
        SetSetting(CONST_CONFIG_KEY::cskRandomBoxClearTimeCostPerMinute, 10, {});
        SetSetting(CONST_CONFIG_KEY::cksGameCircleDailySign, 0, {1, 3, 7});
        for (auto key :
             {CONST_CONFIG_KEY::cksGameCircleNewbieLike, CONST_CONFIG_KEY::cksGameCircleDailyPost,
              CONST_CONFIG_KEY::cksGameCircleDailyComment,
              CONST_CONFIG_KEY::cksGameCircleDailyLike}) {
            SetSetting(key, 0, {1});
        }
        // A failed ASSERT in SetUp makes gtest skip the test body, so no rule is checked against
        // settings that were not parsed.
        ASSERT_TRUE(m_Config->ParseMultKeySetting());
        m_Config->m_Languages[LAN_TYPE::RandomBoxSettingTB] = {{"501", "Silver chest"}};
        auto& errors = m_Config->m_Languages[LAN_TYPE::Error];
        // Each error text carries its own number, which lets a test tell from the notice alone
        // which rule refused.
        for (int n : {22, 82, 83, 84, 207, 208, 209, 210}) {
            errors[std::to_string(n)] = "error " + std::to_string(n);
        }
        m_World->m_CurTime = kNow;
        Player* player = m_World->NewPlayer(kRole);
        player->m_Level = 1;
        m_World->m_ClientPlayerID = kRole;
        // Drops whatever the set-up put on the connection, so that TakeSent() holds just the
        // messages of the test body.
        Conn().m_Sent.clear();
    }
    // Adds the setting or changes it in place.
    void SetSetting(CONST_CONFIG_KEY key, int32_t value, std::vector<int32_t> values) {
        const int32_t id = static_cast<int32_t>(key);
        auto& settings = m_Config->m_Configs->m_ConfigSettings;
        ConfigSetting row{id, value, std::move(values)};
        // The parameterised tests call this again for keys SetUp has already added. Find gives a
        // const row, hence the cast; assigning through it replaces the contents and leaves the row
        // at its address.
        if (const ConfigSetting* old = settings.Find(id)) {
            *const_cast<ConfigSetting*>(old) = std::move(row);
        } else {
            settings.Insert(id, std::move(row));
        }
    }
    RebateData& R() { return m_Data->m_Rebate; }
    // Slots count from 1, and the returned pointer is used unchecked, so pass 1 to 4. A boxID of 0
    // makes the slot empty and an endTime of 0 leaves the box idle. The end time is cut to 32
    // bits, so 0xffffffff is the largest that survives.
    void SetBox(int32_t slot, int32_t boxID, int64_t endTime) {
        R().GetRandomBoxDataByIndex(slot)->wBoxID = boxID;
        R().GetRandomBoxDataByIndex(slot)->uEndTimeForUnlock = static_cast<uint32_t>(endTime);
    }
};

// Builds the whole expected message, the 16-bit id followed by the body, so it can be compared
// byte for byte with an entry of TakeSent().
Bytes Request(uint16_t id, const Bytes& body) {
    return Cat({U16(id), body});
}

// --- season passes ---------------------------------------------------------------------------

struct MaskCase {
    const char* name;
    uint32_t low;
    uint32_t high;
    int32_t index;
    bool claimed;
};

// Each boundary index is tried with its bit in the right mask and then in the wrong one: 33 maps
// to 0x2 of the second, 31 to the top bit of the first. For 64 and -1 all bits are set, so a false
// can come only from the range check and not from a clear bit.
const MaskCase kMaskCases[] = {
    {"Index33ReadsBit1OfTheSecondMask", 0, 0x2, 33, true},
    {"Index33IgnoresTheFirstMask", 0x2, 0, 33, false},
    {"Index31ReadsBit31OfTheFirstMask", 0x80000000u, 0, 31, true},
    {"Index31IgnoresTheSecondMask", 0, 0x80000000u, 31, false},
    {"Index64IsNoReward", 0xffffffffu, 0xffffffffu, 64, false},
    {"ANegativeIndexIsNoReward", 0xffffffffu, 0xffffffffu, -1, false},
};

class PassMaskTest : public ::testing::TestWithParam<MaskCase> {};

// Fills one track at a time and asks both about the same index, so a reader that mixes up the
// normal and special masks fails on the cases expected to be claimed.
TEST_P(PassMaskTest, BothTracksReadTheirOwnMasks) {
    const MaskCase& c = GetParam();
    RebateData::PassportInfo normal;
    normal.normalPresentMask = c.low;
    normal.normalPresentMask2 = c.high;
    EXPECT_EQ(normal.IsNormalPresent(c.index), c.claimed);
    EXPECT_FALSE(normal.IsSpecialPresent(c.index));
    RebateData::PassportInfo special;
    special.specialPresentMask = c.low;
    special.specialPresentMask2 = c.high;
    EXPECT_EQ(special.IsSpecialPresent(c.index), c.claimed);
    EXPECT_FALSE(special.IsNormalPresent(c.index));
}

INSTANTIATE_TEST_SUITE_P(Indexes, PassMaskTest, ::testing::ValuesIn(kMaskCases), CaseName{});

// The body is the pass group, always 1 here, then the reward's index from the step's row, then 1
// for the normal track or 0 for the special one. Step 11 is therefore sent as 33, not as 11.
Bytes PassClaim(uint8_t index, uint8_t isNor) {
    return Request(c2s_request_passport_present, Bytes{1, index, isNor});
}

TEST_F(RebateRulesTest, ASpecialRewardNeedsThePassBoughtAndIsClaimedOnce) {
    // The exp already reaches step 11, so the refusal with 84 can come only from the pass not
    // being bought.
    R().GetPassportInfo(1).exp = 100;
    R().RequestPassportPresent(11, false);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"error 84"});
    EXPECT_TRUE(TakeSent().empty());

    R().GetPassportInfo(1).isBuy = true;
    R().RequestPassportPresent(11, false);
    EXPECT_EQ(TakeSent(), std::vector<Bytes>{PassClaim(33, 0)});

    R().GetPassportInfo(1).specialPresentMask2 = 0x2;
    R().RequestPassportPresent(11, false);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"error 83"});
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(RebateRulesTest, ANormalRewardIsClaimedWithoutBuyingWhenTheExpSuffices) {
    // One exp short of the 100 that step 11 asks for; the same claim passes at exactly 100, so the
    // limit is inclusive.
    R().GetPassportInfo(1).exp = 99;
    R().RequestPassportPresent(11, true);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"error 82"});
    R().GetPassportInfo(1).exp = 100;
    R().RequestPassportPresent(11, true);
    R().RequestPassportPresent(10, true);
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{PassClaim(33, 1), PassClaim(0, 1)}));
    // Two claims follow but one notice is expected: step 10 is already claimed and gives 83, while
    // the unknown step 99 is dropped without a word.
    R().GetPassportInfo(1).normalPresentMask = 0x1;
    R().RequestPassportPresent(10, true);
    R().RequestPassportPresent(99, true);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"error 83"}) << "step 99 has no row";
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(RebateRulesTest, APassNoticeNeedsAStepWithAnUnclaimedReward) {
    EXPECT_TRUE(R().IsPassportShowNotice(1)) << "step 10 needs no exp";
    // With step 10's normal reward claimed and step 11 out of reach for lack of exp, nothing is
    // left to claim. The special reward of step 10 starts to count only when the pass is bought
    // below.
    R().GetPassportInfo(1).normalPresentMask = 0x1;
    EXPECT_FALSE(R().IsPassportShowNotice(1));
    R().GetPassportInfo(1).isBuy = true;
    EXPECT_TRUE(R().IsPassportShowNotice(1)) << "its bought reward is open";
    EXPECT_FALSE(R().IsPassportShowNotice(5)) << "a group without steps";
}

// --- random boxes ----------------------------------------------------------------------------

struct CostCase {
    const char* name;
    int32_t boxID;
    int64_t endTime;
    int32_t perMinute;
    int32_t cost;
};

// Cost is the seconds left, rounded up to whole minutes, times the price per minute: 61 s gives 2
// minutes, so 2 * 10 = 20. An idle box counts its full unlock time, 10800 / 60 * 10 = 1800. The
// far end leaves 2594967295 s, or 43249455 minutes; times 1000 that exceeds 32 bits, so the result
// is held at INT32_MAX.
const CostCase kCostCases[] = {
    {"SixtyOneSecondsLeftCostTwoMinutes", kShortBox, kNow + 61, 10, 20},
    {"FiftyNineSecondsLeftCostOneMinute", kShortBox, kNow + 59, 10, 10},
    {"OneSecondLeftCostsOneMinute", kShortBox, kNow + 1, 10, 10},
    {"AnIdleThreeHourBox", kIdleBox, 0, 10, 1800},
    {"AnUnlockedBoxIsFree", kShortBox, kNow, 10, 0},
    {"AFarEndIsHeldAtTheLimit", kShortBox, 0xffffffffLL, 1000, INT32_MAX},
};

// The fixture already derives from gtest's Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class BoxCostTest : public RebateRulesTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(BoxCostTest, CostsPerBegunMinute) {
    const CostCase& c = GetParam();
    SetSetting(CONST_CONFIG_KEY::cskRandomBoxClearTimeCostPerMinute, c.perMinute, {});
    SetBox(2, c.boxID, c.endTime);
    EXPECT_EQ(R().GetRandomBoxClearCDCost(2), c.cost);
}

INSTANTIATE_TEST_SUITE_P(Slots, BoxCostTest, ::testing::ValuesIn(kCostCases), CaseName{});

TEST_F(RebateRulesTest, ASlotOutsideOneToFourActsAsAMissingOne) {
    for (int32_t slot : {0, 5, -1}) {
        EXPECT_EQ(R().GetRandomBoxClearCDCost(slot), 0) << slot;
        EXPECT_FALSE(R().CanDoRandomBoxOp(RebateData::kBoxOpUnlock, slot, true)) << slot;
        EXPECT_EQ(R().GetRandomBoxIconFullPath(slot), "") << slot;
    }
    // Three slots give three notices: the operation check is the one call here that reports the
    // missing box, while the cost and icon queries answer 0 and an empty string quietly.
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>(3, "error 207")));
}

struct BoxOpCase {
    const char* name;
    // Slot 2 holds box 1 with this end time; -1: slot 2 is empty.
    int64_t slot2End;
    int32_t gold;
    int32_t op;
    bool allowed;
    std::vector<std::string> notices;
};

// The price is 10 per minute from SetUp. With 60 s left one minute costs 10, which 10 gold just
// covers; with 61 s left two minutes cost 20, so 19 gold is one short and gives 22. An end time
// equal to kNow counts as unlocked. The unknown operation 4 is refused without a notice.
const BoxOpCase kBoxOpCases[] = {
    {"AnEmptySlot", -1, 0, RebateData::kBoxOpUnlock, false, {"error 207"}},
    {"StartAnIdleBox", 0, 0, RebateData::kBoxOpUnlock, true, {}},
    {"StartAnUnlockingBox", kNow + 10, 0, RebateData::kBoxOpUnlock, false, {"error 208"}},
    {"OpenAnIdleBox", 0, 0, RebateData::kBoxOpOpen, false, {"error 209"}},
    {"OpenAnUnlockingBox", kNow + 10, 0, RebateData::kBoxOpOpen, false, {"error 209"}},
    {"OpenAnUnlockedBox", kNow, 0, RebateData::kBoxOpOpen, true, {}},
    {"SpeedUpAnUnlockedBox", kNow, 100, RebateData::kBoxOpOpenNow, false, {"error 210"}},
    {"SpeedUpWithEnoughGold", kNow + 60, 10, RebateData::kBoxOpOpenNow, true, {}},
    {"SpeedUpGoldShort", kNow + 61, 19, RebateData::kBoxOpOpenNow, false, {"error 22"}},
    {"AnUnknownOperation", 0, 0, 4, false, {}},
};

class BoxOpTest : public RebateRulesTest, public ::testing::WithParamInterface<BoxOpCase> {};

// Runs the same operation three ways: a quiet check, a check with notices, and the real request.
// All three must agree, and a message may go out only where the checks allow it. The notices are
// taken after the quiet check so that it cannot hide behind the second one's.
TEST_P(BoxOpTest, ChecksTheSlotsState) {
    const BoxOpCase& c = GetParam();
    SetBox(2, c.slot2End < 0 ? 0 : kIdleBox, c.slot2End < 0 ? 0 : c.slot2End);
    m_Data->m_Player.m_Gold = c.gold;
    EXPECT_EQ(R().CanDoRandomBoxOp(c.op, 2, false), c.allowed);
    EXPECT_TRUE(TakeNotices().empty()) << "quiet";
    EXPECT_EQ(R().CanDoRandomBoxOp(c.op, 2, true), c.allowed);
    EXPECT_EQ(TakeNotices(), c.notices);
    EXPECT_EQ(R().DoRandomBoxOp(c.op, 2), c.allowed);
    const std::vector<Bytes> sent = TakeSent();
    EXPECT_EQ(sent.size(), c.allowed ? 1u : 0u);
    if (c.allowed) {
        EXPECT_EQ(sent[0], Request(c2s_request_randombox_op, Bytes{static_cast<uint8_t>(c.op), 2}));
    }
}

INSTANTIATE_TEST_SUITE_P(States, BoxOpTest, ::testing::ValuesIn(kBoxOpCases), CaseName{});

// Slot 3 is idle and could start on its own, so the 208 here is caused by slot 2 still unlocking.
TEST_F(RebateRulesTest, OneBoxUnlocksAtATime) {
    SetBox(2, kIdleBox, kNow + 100);
    SetBox(3, kIdleBox, 0);
    EXPECT_TRUE(R().IsLimitProcessUnlock());
    EXPECT_FALSE(R().CanDoRandomBoxOp(RebateData::kBoxOpUnlock, 3, true));
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"error 208"});
    // Only the clock moves; slot 2's data stays as it was. Unlocking is thus judged by comparing
    // the end time with the current time, and it is over at the exact end second.
    m_World->m_CurTime = kNow + 100;
    EXPECT_FALSE(R().IsLimitProcessUnlock());
    EXPECT_TRUE(R().CanDoRandomBoxOp(RebateData::kBoxOpUnlock, 3, true));
}

struct OfferCase {
    const char* name;
    int32_t boxID;
    int64_t slot2End;
    // Slot 3 holds box 1 with this end time; -1: slot 3 is empty.
    int64_t slot3End;
    int32_t op;
    int32_t param1;
    int32_t showOp;
};

// The columns op, param1 and showOp are the operation offered, the seconds it concerns and the
// operation displayed. An idle box gives its full 10800 s, an unlocking one the 42 s left. While
// slot 3 unlocks, an idle box is offered 3 instead of 1, yet showOp remains 1, so the two must not
// be merged.
const OfferCase kOfferCases[] = {
    {"Empty", 0, 0, -1, 0, 0, 0},
    {"IdleStartsUnlocking", kIdleBox, 0, -1, 1, 3 * 3600, 1},
    {"IdleWhileAnotherUnlocksOnlyOpensNow", kIdleBox, 0, kNow + 5, 3, 3 * 3600, 1},
    {"UnlockingOpensNow", kShortBox, kNow + 42, -1, 3, 42, 3},
    {"UnlockedOpens", kShortBox, kNow, -1, 2, 0, 2},
};

class BoxOfferTest : public RebateRulesTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(BoxOfferTest, OffersTheStatesOperation) {
    const OfferCase& c = GetParam();
    SetBox(2, c.boxID, c.slot2End);
    if (c.slot3End >= 0) {
        SetBox(3, kIdleBox, c.slot3End);
    }
    // No case expects -1, so an output the call leaves unwritten shows up as a failure.
    int32_t param1 = -1;
    int32_t showOp = -1;
    EXPECT_EQ(R().GetRandomBoxCanDoOperate(2, param1, showOp), c.op);
    EXPECT_EQ(param1, c.param1);
    EXPECT_EQ(showOp, c.showOp);
}

INSTANTIATE_TEST_SUITE_P(States, BoxOfferTest, ::testing::ValuesIn(kOfferCases), CaseName{});

TEST_F(RebateRulesTest, ABoxShowsItsIconNameAndAdvertByQuality) {
    SetBox(1, kIdleBox, 0);
    SetBox(2, kShortBox, 0);
    // Slot 3 holds a box id without a row and slot 4 holds no box at all; both must come back as
    // empty text, though the lookup stops at a different point.
    SetBox(3, 99, 0);
    EXPECT_EQ(R().GetRandomBoxIconFullPath(1), "ui://avatar/i_xt_chest2");
    EXPECT_EQ(R().GetRandomBoxName(1), "Silver chest");
    EXPECT_TRUE(R().IsRandomBoxShowAd(1)) << "quality 2";
    EXPECT_FALSE(R().IsRandomBoxShowAd(2)) << "quality 3";
    EXPECT_EQ(R().GetRandomBoxIconFullPath(3), "") << "box 99 has no row";
    EXPECT_EQ(R().GetRandomBoxName(3), "");
    EXPECT_FALSE(R().IsRandomBoxShowAd(3));
    EXPECT_EQ(R().GetRandomBoxName(4), "") << "an empty slot";
}

// --- the game circle -------------------------------------------------------------------------

struct SignCase {
    const char* name;
    std::vector<int32_t> days;
    int32_t signDays;
    int32_t claimedDays;
    int32_t param;
    int32_t state;
};

// The last list entry is the cycle length, and a day counts by its place in its cycle: day 10 is
// 10 - 7 = 3, which is listed, while day 9 is 2, which is not. State 1 is claimable, 2 claimed, 0
// neither. In the last three rows day 1 is signed and unclaimed, so only the missing, zero or
// negative cycle can refuse it.
const SignCase kSignCases[] = {
    {"DaySevenEndsTheFirstCycle", {1, 3, 7}, 7, 6, 7, 1},
    {"DaySevenNotSignedYet", {1, 3, 7}, 6, 3, 7, 0},
    {"DaySevenClaimed", {1, 3, 7}, 7, 7, 7, 2},
    {"DayEightStartsTheSecondCycle", {1, 3, 7}, 8, 7, 8, 1},
    {"DayTenIsTheSecondCyclesThird", {1, 3, 7}, 10, 8, 10, 1},
    {"DayNineIsNeverARewardDay", {1, 3, 7}, 9, 8, 9, 0},
    {"DayFourteenEndsTheSecondCycle", {1, 3, 7}, 14, 10, 14, 1},
    {"NoListNoRewardDay", {}, 3, 0, 1, 0},
    {"ACycleOfZeroNoRewardDay", {0}, 3, 0, 1, 0},
    {"ANegativeCycleNoRewardDay", {1, -7}, 3, 0, 1, 0},
};

class SignDayTest : public RebateRulesTest, public ::testing::WithParamInterface<SignCase> {};

TEST_P(SignDayTest, FollowsTheCycle) {
    const SignCase& c = GetParam();
    SetSetting(CONST_CONFIG_KEY::cksGameCircleDailySign, 0, c.days);
    R().m_GameCircleData.wSignDays = c.signDays;
    // This is compared as a day number, not as a tally of claims: with 8 here, day 10 is still
    // open although day 9 had no reward.
    R().m_GameCircleData.wSignGetPresentDays = c.claimedDays;
    EXPECT_EQ(R().GetGameCircleGetPresentState(2, c.param), c.state);
    EXPECT_EQ(R().CanGameCircleGetPresent(2, c.param), c.state == 1);
    // The post action is used up, so the sign button shows only a claimable day.
    R().m_GameCircleData.byDailyPostCount = 1;
    EXPECT_EQ(R().IsSignBtnShowRed_GameCircle(), c.state == 1);
}

INSTANTIATE_TEST_SUITE_P(Days, SignDayTest, ::testing::ValuesIn(kSignCases), CaseName{});

TEST_F(RebateRulesTest, AtTheStartOfADayTheDailyTasksShowARedDot) {
    EXPECT_TRUE(R().IsQuestBtnShowRed_GameCircle());
    EXPECT_TRUE(R().IsGameCirclePanelShowRed());
    R().m_GameCircleData.byDailyPostGetPresentCount = 1;
    R().m_GameCircleData.byDailyCommentGetPresentCount = 1;
    // Two of the three daily claims are done and the dot stays, so a single open one is enough to
    // keep it lit.
    EXPECT_TRUE(R().IsQuestBtnShowRed_GameCircle());
    R().m_GameCircleData.byDailyLikeGetPresentCount = 1;
    EXPECT_FALSE(R().IsQuestBtnShowRed_GameCircle());
    // The quest button is already dark, but the panel also covers other entries, so the newbie
    // like and the daily post have to be settled before it goes dark too.
    R().m_GameCircleData.byNewbieLikeGetPresentCount = 1;
    R().m_GameCircleData.byDailyPostCount = 1;
    EXPECT_FALSE(R().IsGameCirclePanelShowRed());
}

// Of the eight calls four send. Operation 1 passes once and is refused when its daily count is 1,
// as is operation 4; the unknown operation 9 and claim 3 are dropped. A claim's message puts the
// 16-bit day first and the kind after it, the reverse of the call's arguments.
TEST_F(RebateRulesTest, GameCircleActionsAndClaimsAreSentOnlyWhenAllowed) {
    R().DoGameCircleOperator(1, 1);
    R().DoGameCircleOperator(2, 3);
    R().m_GameCircleData.byDailySignCount = 1;
    R().m_GameCircleData.byDailyLikeCount = 1;
    R().DoGameCircleOperator(1, 1);
    R().DoGameCircleOperator(4, 1);
    R().DoGameCircleOperator(9, 1);
    R().DoGameCircleGetPresent(5, 0);
    R().DoGameCircleGetPresent(3, 0);
    R().m_GameCircleData.wSignDays = 3;
    R().DoGameCircleGetPresent(2, 3);
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{
                              Request(c2s_request_gamecircle_op, Bytes{1, 1}),
                              Request(c2s_request_gamecircle_op, Bytes{2, 3}),
                              Request(c2s_request_gamecircle_get_present, Cat({U16(0), Bytes{5}})),
                              Request(c2s_request_gamecircle_get_present, Cat({U16(3), Bytes{2}})),
                          }));
}

TEST_F(RebateRulesTest, ThePlatformsCountsOfZeroSendNothing) {
    R().OnProcessSDKGameClubData();
    EXPECT_TRUE(TakeSent().empty());
}

// --- invitations -----------------------------------------------------------------------------

class InviteThrottleTest : public RebateRulesTest,
                           public ::testing::WithParamInterface<uint32_t> {};

TEST_P(InviteThrottleTest, AsksAtMostOnceInSixSeconds) {
    // The clock is a shared instance that outlives a test, so the tick origin is reset first. The
    // reading at clock 0 is thrown away; it has to happen before the clock jumps, so that the
    // ticks count from 0 and not from the start value.
    auto& clock = platform::engine::Clock::Instance();
    ZvTime::ResetTickOrigin();
    clock.SetTickMs(0);
    ZvTime::GetTickCount();
    // The tick reads the clock's plus 1.
    clock.SetTickMs(GetParam() - 1);
    ASSERT_EQ(ZvTime::GetTickCount(), GetParam());
    // With a start tick of 1 this request must still go out: having sent none before must not be
    // taken for a request sent at tick 0.
    R().RequestInviteRole();
    clock.AdvanceMs(5000);
    R().RequestInviteRole();
    clock.AdvanceMs(2000);
    // It comes 7 s after the sent request but just 2 s after the dropped one, so a dropped request
    // must not restart the wait. In the second case the tick runs 4294960296 + 7000 = 2^32, which
    // wraps to 0; the unsigned difference is still 7000 ms, while comparing the raw ticks would
    // hold the request back.
    R().RequestInviteRole();
    const Bytes invite = Request(c2s_transfer_message, Bytes{1, 2});
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{invite, invite}));
}

// From the start, and 7 s before the 32-bit tick wraps, so that the third request comes at 0.
INSTANTIATE_TEST_SUITE_P(Ticks, InviteThrottleTest, ::testing::Values(1u, 0xffffffffu - 6999u));

}  // namespace
