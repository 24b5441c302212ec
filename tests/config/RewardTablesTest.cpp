// The rules by which the reward, shop and product tables' readers use their records: package
// items, open days of packs, purchase and claim limits, costs and chest presentation.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "config/tables/AuctionDropSetting.h"
#include "config/tables/GoodsSetting.h"
#include "config/tables/PassportSetting.h"
#include "config/tables/PresentSetting.h"
#include "config/tables/RandomBoxSetting.h"
#include "config/tables/RankPrizePresent.h"
#include "config/tables/RebateSetting.h"
#include "config/tables/RedeemSetting.h"
#include "config/tables/ShopSetting.h"
#include "config/tables/SpecialTriggerSetting.h"

using namespace game;
using game::test::LoadTable;

namespace {

// The three item groups are read independently, so a file may give them different lengths;
// the items read together stop at the shortest.
TEST(RewardTablesTest, PresentItemsStopAtTheShortestGroup) {
    // The header has no DropCount3, so the record gets three types and three params but two
    // counts. The third type, 2, therefore never becomes an item, and items pair up by position:
    // 3, 101, 2 and then 1, 0, 500.
    auto presents = LoadTable(PresentSettingSchema(),
                              "PresentID\tDropType1\tDropType2\tDropType3\tDropParam1\t"
                              "DropParam2\tDropParam3\tDropCount1\tDropCount2\n"
                              "1\t3\t1\t2\t101\t0\t0\t2\t500\n"
                              "2\t\t\t\t\t\t\t\t\n");
    const PresentSetting& present = *presents.Find(1);
    EXPECT_EQ(present.droptype.size(), 3u);
    EXPECT_EQ(present.dropcount.size(), 2u);
    EXPECT_EQ(PresentItems(present), (std::vector<DropItem>{{3, 101, 2}, {1, 0, 500}}));
    DropItem face;
    ASSERT_TRUE(PresentFaceItem(present, face));
    EXPECT_EQ(face, (DropItem{3, 101, 2}));

    // The header decides how long a group is, not the row, so a row with no values still has two
    // counts and gives two items.
    EXPECT_EQ(PresentItems(*presents.Find(2)).size(), 2u);  // empty cells are items of 0

    // With one type and neither params nor counts, the shortest group has length 0. There is then
    // no first item either, and PresentFaceItem reports that by returning false, so a caller must
    // test the result before using the item.
    PresentSetting empty;
    empty.droptype = {3};
    EXPECT_TRUE(PresentItems(empty).empty());
    EXPECT_FALSE(PresentFaceItem(empty, face));
}

TEST(RewardTablesTest, AuctionItemsStopAtTheShortestGroup) {
    // The amounts are a fourth group that takes part in the shortest length. Two types, params and
    // counts meet a single Amount1 column here, so the item of type 2 is dropped.
    auto drops = LoadTable(AuctionDropSettingSchema(),
                           "Id\tMinRank\tMaxRank\tDropType1\tDropType2\tDropParam1\tDropParam2\t"
                           "DropCount1\tDropCount2\tAmount1\n"
                           "1\t1\t3\t3\t2\t101\t0\t1\t50\t250\n");
    EXPECT_EQ(AuctionDropItems(*drops.Find(1)), (std::vector<AuctionDropItem>{{{3, 101, 1}, 250}}));
}

TEST(RewardTablesTest, AuctionAmountsShowSureCountsOrOneItemWithItsChance) {
    struct Case {
        int32_t amount;
        AuctionDropShown shown;
    };
    // An amount counts in ten-thousandths of an item. Below 10000 it shows one item with a
    // percentage rounded down: 9999 gives 99% and 99 gives 0%. From 10000 on it shows a count
    // rounded up and no percentage: 10001 gives 2 and 25000 gives 3. The largest int32 must work
    // too, so adding 9999 before a 32-bit division would overflow.
    const Case cases[] = {
        {5000, {1, "50%"}},         {9999, {1, "99%"}}, {99, {1, "0%"}},
        {10000, {1, ""}},           {10001, {2, ""}},   {25000, {3, ""}},
        {2147483647, {214749, ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShowAuctionAmount(c.amount), c.shown) << c.amount;
    }
}

TEST(RewardTablesTest, PresentChoiceRules) {
    struct Case {
        const char* name;
        int32_t selectAll;
        int32_t quality;
        int32_t cardQuality;
        bool owned;
        bool choosable;
    };
    // A quality above 0 decides alone: a card of quality 4 passes without being owned, and an
    // owned card of quality 3 fails even with the select-all flag at 1. With the quality at 0 or
    // -1 the flag counts, 1 admitting a card that is not owned and 0 asking for ownership.
    const Case cases[] = {
        {"owned card of any quality", 0, 0, 3, true, true},
        {"card not owned", 0, 0, 3, false, false},
        {"any card", 1, -1, 3, false, true},
        {"quality matches", -1, 4, 4, false, true},
        {"quality differs", 1, 4, 3, true, false},
    };
    for (const auto& c : cases) {
        PresentSetting present;
        present.canselectallcard = c.selectAll;
        present.selectcardquality = c.quality;
        EXPECT_EQ(CanChoosePresentCard(present, c.cardQuality, c.owned), c.choosable) << c.name;
    }
    PresentSetting present;
    // A default present has a select count of 0 and can be claimed while the second argument is
    // false. A count of 1 makes the claim depend on that argument.
    EXPECT_TRUE(CanClaimPresent(present, false));
    present.selectcardcount = 1;
    EXPECT_FALSE(CanClaimPresent(present, false));
    EXPECT_TRUE(CanClaimPresent(present, true));
    EXPECT_FALSE(IsPresentRandomDrop(present));
    present.showrandomdrop = 1;
    EXPECT_TRUE(IsPresentRandomDrop(present));
    EXPECT_FALSE(HasPresentSweepEntry(present));
    present.uishowsweepcard = "sweep";
    EXPECT_TRUE(HasPresentSweepEntry(present));
}

TEST(RewardTablesTest, DayStartOnTheLocalClock) {
    constexpr int64_t DAY = 86400;
    constexpr int64_t D = 19000 * DAY;  // a midnight, UTC
    struct Case {
        int64_t time;
        int32_t offset;
        int64_t start;
    };
    // The start is found by moving the time to the local clock, rounding down to a whole day and
    // moving back. With an offset of 10 hours, D + 15 h is 25 h locally, so the local day began at
    // 24 h, which is D + 14 h in UTC. The rounding must go down for negative times as well: plain
    // integer division would turn -1 into day 0 instead of -DAY.
    const Case cases[] = {
        {D + 15 * 3600, 0, D},
        {D, 0, D},
        {D - 1, 0, D - DAY},
        {D + 15 * 3600, 8 * 3600, D - 8 * 3600},
        {D + 15 * 3600, 10 * 3600, D + 14 * 3600},
        {D + 3600, -5 * 3600, D - DAY + 5 * 3600},
        {-1, 0, -DAY},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayStart(c.time, c.offset), c.start) << c.time << " offset " << c.offset;
    }
}

TEST(RewardTablesTest, RedeemOpenDays) {
    constexpr int64_t DAY = 86400;
    constexpr int64_t D = 19000 * DAY;
    // The cases below count from D and not from 15:00, because the open days start at the midnight
    // of the creation day.
    const int64_t created = D + 15 * 3600;  // 15:00 on the creation day
    struct Case {
        const char* name;
        int32_t openDay;
        int32_t lastDay;
        int64_t now;
        bool open;
    };
    // The pack opens at D + openDay days and closes lastDay days later, with both ends included: 2
    // and 3 give D + 2 days up to and including D + 5 days. A lastDay of 0 beside an openDay of 1
    // leaves a single instant. When both are 0 or below there is no window, and the pack is open
    // even before the creation day.
    const Case cases[] = {
        {"before the open day", 2, 3, D + 2 * DAY - 1, false},
        {"start of the open day", 2, 3, D + 2 * DAY, true},
        {"last instant", 2, 3, D + 5 * DAY, true},
        {"after the last instant", 2, 3, D + 5 * DAY + 1, false},
        {"both 0: always", 0, 0, D - 100 * DAY, true},
        {"both below 0: always", -1, -2, D + 100 * DAY, true},
        {"from creation day", 0, 1, D, true},
        {"a day from creation day", 0, 1, D + DAY + 1, false},
        {"open day only: one instant", 1, 0, D + DAY, true},
        {"open day only: after it", 1, 0, D + DAY + 1, false},
    };
    for (const auto& c : cases) {
        RedeemSetting redeem;
        redeem.openday = c.openDay;
        redeem.lastday = c.lastDay;
        // The 0 is the clock offset, so days begin at UTC midnight in these cases.
        EXPECT_EQ(IsRedeemOpen(redeem, created, 0, c.now), c.open) << c.name;
    }
}

TEST(RewardTablesTest, PurchaseAndClaimLimits) {
    struct Case {
        int32_t limit;
        int32_t used;
        bool reached;
    };
    // A limit of 0 or below means no limit. A positive limit is reached when the used count equals
    // it and stays reached beyond it: with a limit of 2, one use leaves room, while two or three
    // do not.
    const Case cases[] = {
        {0, 100, false}, {-1, 5, false}, {2, 1, false}, {2, 2, true}, {2, 3, true}};
    // Packs, rebates and goods get the same limit in turn, so the three functions are held to one
    // rule. The trace names the pair, since the expectation lines are the same for all rows.
    for (const auto& c : cases) {
        RedeemSetting redeem;
        redeem.limitcount = c.limit;
        RebateSetting rebate;
        rebate.limitcount = c.limit;
        GoodsSetting goods;
        goods.limitcount = c.limit;
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << " used " << c.used);
        EXPECT_EQ(IsRedeemSoldOut(redeem, c.used), c.reached);
        EXPECT_EQ(IsRebateCollected(rebate, c.used), c.reached);
        EXPECT_EQ(IsGoodsSoldOut(goods, c.used), c.reached);
    }
}

TEST(RewardTablesTest, RebateRules) {
    struct Case {
        int32_t enable;
        int32_t type;
        int32_t param;
        bool offered;
        bool ad;
        int32_t pack;
    };
    // A rebate is offered when enable is above 0, so 2 counts as on and -1 as off. Type 11 alone
    // makes it an ad rebate. The required pack is the param of type 81 when that is positive,
    // otherwise 0: type 11 with param 5 gives 0, as does type 81 with -3. The pack is reported
    // even for a rebate that is not offered, as in the second row.
    const Case cases[] = {
        {1, 11, 5, true, true, 0},   {0, 81, 5, false, false, 5}, {-1, 81, 0, false, false, 0},
        {2, 81, -3, true, false, 0}, {1, 12, 5, true, false, 0},
    };
    for (const auto& c : cases) {
        RebateSetting rebate;
        rebate.enable = c.enable;
        rebate.achievetype = c.type;
        rebate.achieveparam = c.param;
        SCOPED_TRACE(testing::Message() << "type " << c.type << " param " << c.param);
        EXPECT_EQ(IsRebateOffered(rebate), c.offered);
        EXPECT_EQ(IsAdRebate(rebate), c.ad);
        EXPECT_EQ(RebateRequiredRedeem(rebate), c.pack);
    }
    RebateSetting rebate;
    rebate.costtype = 8;
    rebate.costparam = 2;
    rebate.costcount = 30;
    EXPECT_EQ(RebateCost(rebate), (DropItem{8, 2, 30}));
    EXPECT_EQ(RebateGroupTextKey(12), "rebate_group12");
}

TEST(RewardTablesTest, ShopGoodsAndPassRules) {
    // The cost counts are 0, -5 and 1. A cost count of 0 or below makes the goods free, whatever
    // the cost type and param say.
    auto goods = LoadTable(GoodsSettingSchema(),
                           "GoodsID\tDropType\tDropParam\tDropCount\tCostType\tCostParam\t"
                           "CostCount\n"
                           "1\t3\t101\t1\t8\t2\t0\n"
                           "2\t1\t0\t100\t8\t2\t-5\n"
                           "3\t1\t0\t100\t8\t2\t1\n");
    EXPECT_TRUE(IsGoodsFree(*goods.Find(1)));
    EXPECT_TRUE(IsGoodsFree(*goods.Find(2)));
    EXPECT_FALSE(IsGoodsFree(*goods.Find(3)));
    EXPECT_EQ(GoodsItem(*goods.Find(1)), (DropItem{3, 101, 1}));
    EXPECT_EQ(GoodsCost(*goods.Find(3)), (DropItem{8, 2, 1}));

    struct ResetCase {
        int32_t allowed;
        int32_t done;
        bool canReset;
    };
    // Here 0 or below means that no reset is allowed, the opposite of limitcount, where it means
    // no limit. With 2 allowed, the second reset is possible after one is done and a third is not.
    for (const auto& c : {ResetCase{0, 0, false}, ResetCase{-1, 0, false}, ResetCase{2, 1, true},
                          ResetCase{2, 2, false}}) {
        ShopSetting shop;
        shop.dayresetcount = c.allowed;
        EXPECT_EQ(CanResetShop(shop, c.done), c.canReset) << c.allowed << " " << c.done;
    }

    PassportSetting level;
    // Reaching the required experience exactly is enough: 300 passes and 299 fails.
    level.requireexp = 300;
    EXPECT_FALSE(CanClaimPassportLevel(level, 299));
    EXPECT_TRUE(CanClaimPassportLevel(level, 300));
}

TEST(RewardTablesTest, RankBandsAndTriggers) {
    struct Case {
        int32_t minRank;
        int32_t maxRank;
        bool single;
    };
    // A band is single when both ranks are equal and lie from 1 to 3. Rank 4 to 4 is one rank but
    // counts as a band, and 0 to 0 is no rank at all.
    const Case cases[] = {{1, 1, true},  {3, 3, true},  {4, 4, false},
                          {1, 2, false}, {0, 0, false}, {2, 10, false}};
    for (const auto& c : cases) {
        RankPrizePresent prize;
        prize.minrank = c.minRank;
        prize.maxrank = c.maxRank;
        EXPECT_EQ(IsSingleRankBand(prize), c.single) << c.minRank << "-" << c.maxRank;
    }

    // A default trigger is neither kind. One record can be both at once, as with condition and
    // type at 1; changing the type alone to 2 ends the rebate kind.
    SpecialTriggerSetting trigger;
    EXPECT_FALSE(IsCardTrigger(trigger));
    EXPECT_FALSE(IsRebateTrigger(trigger));
    trigger.triggetcondition = 1;
    trigger.triggertype = 1;
    EXPECT_TRUE(IsCardTrigger(trigger));
    EXPECT_TRUE(IsRebateTrigger(trigger));
    trigger.triggertype = 2;
    EXPECT_FALSE(IsRebateTrigger(trigger));
}

TEST(RewardTablesTest, ChestPresentation) {
    struct Case {
        int32_t seconds;
        int32_t minutes;
    };
    // Seconds are rounded up to minutes, so 3601 gives 61 and a single second gives 1, while 0 and
    // negative times give 0. For the largest int32, adding 59 before a 32-bit division would
    // overflow.
    const Case cases[] = {
        {3601, 61}, {3600, 60}, {59, 1}, {1, 1}, {0, 0}, {-30, 0}, {2147483647, 35791395}};
    for (const auto& c : cases) {
        RandomBoxSetting box;
        box.unlocktime = c.seconds;
        EXPECT_EQ(RandomBoxUnlockMinutes(box), c.minutes) << c.seconds;
    }

    RandomBoxSetting box;
    box.showquality = 2;
    box.iconname = "i_xt_chest3";
    // These functions take a pointer and must accept null, for which they give quality 4 and the
    // first chest's icon. The record holds the bare icon name, and RandomBoxIcon puts the package
    // path before it.
    EXPECT_EQ(RandomBoxQuality(&box), 2);
    EXPECT_EQ(RandomBoxQuality(nullptr), 4);
    EXPECT_EQ(RandomBoxIcon(&box), "ui://avatar/i_xt_chest3");
    EXPECT_EQ(RandomBoxIcon(nullptr), "ui://avatar/i_xt_chest1");
    EXPECT_EQ(RandomBoxQualityTextKey(4), "RandomBoxQuality4");
}

}  // namespace
