// The rules by which the card tables' readers use their records: skill levels by card level,
// description parameters, stats by level rate, synergy groups, skins and season cards.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ConfigTestUtil.h"
#include "TableFixture.h"
#include "config/tables/CardGroup.h"
#include "config/tables/CardSetting.h"
#include "config/tables/CardSkillSetting.h"
#include "config/tables/CardSkinSetting.h"
#include "config/tables/CardUpLevel.h"
#include "config/tables/SeasonSpecialCard.h"
#include "config/tables/SeasonUnlockCard.h"
#include "config/tables/UpSkillPreviewSetting.h"

using namespace game;
using game::test::LoadTable;
using game::test::LogCapture;

namespace {

// The expected level is 1 plus the one-based position of the last positive step the card level has
// reached. Steps {3, 0, 7} at card level 7 reach the third entry and give 4; at 6 the first entry
// is the last one reached, which gives 2.
TEST(CardTablesTest, SkillLevelByCardLevel) {
    struct Case {
        std::vector<int32_t> steps;
        int32_t cardLevel;
        int32_t skillLevel;
    };
    // Zero and negative steps keep their position but are not reached, so {-1, 2} at level 2 gives
    // 3 and {0, 0} stays at 1. Steps need not ascend: {5, 3} at level 4 gives 3 through its second
    // entry.
    const Case cases[] = {
        {{3, 0, 7}, 0, 1},    {{3, 0, 7}, 2, 1},  {{3, 0, 7}, 3, 2}, {{3, 0, 7}, 6, 2},
        {{3, 0, 7}, 7, 4},    {{3, 0, 7}, 99, 4}, {{}, 50, 1},       {{0, 0}, 50, 1},
        {{-1, 2}, 0, 1},      {{-1, 2}, 2, 3},    {{5, 3}, 4, 3},    {{5, 3}, 2, 1},
        {{1, 2, 3, 4}, 4, 5}, {{1}, -5, 1},
    };
    for (const auto& c : cases) {
        CardSkillSetting skill;
        skill.cardlevel = c.steps;
        EXPECT_EQ(CardSkillLevel(skill, c.cardLevel), c.skillLevel)
            << "steps " << testing::PrintToString(c.steps) << " card level " << c.cardLevel;
    }
}

// The skill level is a one-based index; 0, a negative level or one past the list yields empty
// text.
TEST(CardTablesTest, LevelParameterBySkillLevel) {
    struct Case {
        std::vector<float> params;
        int32_t skillLevel;
        std::string text;
    };
    // At most seven significant digits are written: 1234567 stays plain, while 12345678 is rounded
    // to 1.234568E+07. Small values turn to exponent form between 0.0001 and 0.00001.
    const Case cases[] = {
        {{10, 20, 30}, 1, "10"},
        {{10, 20, 30}, 2, "20"},
        {{10, 20, 30}, 3, "30"},
        {{10, 20, 30}, 4, ""},
        {{10, 20, 30}, 0, ""},
        {{10, 20, 30}, -1, ""},
        {{}, 1, ""},
        {{0.5f}, 1, "0.5"},
        {{1.1f}, 1, "1.1"},
        {{-2.25f}, 1, "-2.25"},
        {{1234567.0f}, 1, "1234567"},
        {{12345678.0f}, 1, "1.234568E+07"},
        {{1e20f}, 1, "1E+20"},
        {{0.0001f}, 1, "0.0001"},
        {{0.00001f}, 1, "1E-05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CardSkillLevelParam(c.params, c.skillLevel), c.text)
            << testing::PrintToString(c.params) << " at skill level " << c.skillLevel;
    }
}

TEST(CardTablesTest, LevelParametersFromTheFileFillTheDescription) {
    // The piece "x" is no number and is dropped when the list is read, so LevelParam2 holds {1.5,
    // 2.5} and skill level 2 finds 2.5.
    auto skills = LoadTable(CardSkillSettingSchema(),
                            "id\tCardID\tSkillIndex\tLevelParam1\tLevelParam2\tDesc\n"
                            "1\t100\t1\t10|20|30\t1.5|x|2.5\t7\n");
    const CardSkillSetting* skill = skills.Find(1);
    ASSERT_NE(skill, nullptr);
    // {2} and {3} are known placeholders without values here, so they vanish. {{0}} is an escape
    // that comes out as {0}, while {4} and the unclosed {x are copied unchanged.
    const std::string format = "hit {0} for {1}s{2}{3} {{0}} {4} {x";
    EXPECT_EQ(CardSkillDescKey(*skill, 2), 7);
    EXPECT_EQ(CardSkillDescText(*skill, 1, format), "hit 10 for 1.5s {0} {4} {x");
    EXPECT_EQ(CardSkillDescText(*skill, 2, format), "hit 20 for 2.5s {0} {4} {x");
    EXPECT_EQ(CardSkillDescText(*skill, 3, format), "hit 30 for s {0} {4} {x");
    // Level 4 is past both lists, so {0} and {1} turn into nothing and the spaces around them
    // stay.
    EXPECT_EQ(CardSkillDescText(*skill, 4, format), "hit  for s {0} {4} {x");
}

// A positive switch selects from specialdesc by one-based skill level. A level outside that list
// takes its first entry, and an empty list gives 0, not the ordinary key 7.
TEST(CardTablesTest, DescriptionKeyBySkillLevel) {
    struct Case {
        const char* name;
        int32_t useSpDesc;
        std::vector<int32_t> special;
        int32_t skillLevel;
        int32_t key;
    };
    const Case cases[] = {
        {"format text", 0, {11, 12}, 2, 7},
        {"negative switch is off", -1, {11, 12}, 2, 7},
        {"special at its level", 1, {11, 12}, 2, 12},
        {"special first level", 3, {11, 12}, 1, 11},
        {"level beyond the list takes the first", 1, {11, 12}, 3, 11},
        {"level below 1 takes the first", 1, {11, 12}, 0, 11},
        {"no special entries", 1, {}, 1, 0},
    };
    for (const auto& c : cases) {
        CardSkillSetting skill;
        skill.desc = 7;
        skill.usespdesc = c.useSpDesc;
        skill.specialdesc = c.special;
        EXPECT_EQ(CardSkillDescKey(skill, c.skillLevel), c.key) << c.name;
    }
}

// With the switch on, placeholders are not filled: {0} stays although levelparam1 has a value for
// this level.
TEST(CardTablesTest, SpecialDescriptionStandsAsWritten) {
    CardSkillSetting skill;
    skill.usespdesc = 1;
    skill.levelparam1 = {5};
    EXPECT_EQ(CardSkillDescText(skill, 1, "whole {0} text"), "whole {0} text");
}

TEST(CardTablesTest, StatAtLevelUsesIntegerDivision) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t base;
        int32_t rate;
        int32_t value;
    };
    // The product needs more than 32 bits: 100000 x 30000 is above MAX, yet the quotient 300000
    // fits. A quotient that does not fit is held at the int32_t limit, as with 2000000000 doubled.
    const Case cases[] = {
        {333, 15000, 499},
        {333, 10000, 333},
        {333, 0, 0},
        {1, 9999, 0},
        {-333, 15000, -499},
        {100000, 30000, 300000},
        {2000000000, 20000, MAX},
        {MIN, 20000, MIN},
        {7, 10001, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CardStatAtLevel(c.base, c.rate), c.value) << c.base << " x " << c.rate;
    }
}

// The rates differ so that a swap shows: attack 200 at 12500 gives 250, but with the life rate it
// would give 300.
TEST(CardTablesTest, EachStatTakesItsOwnRate) {
    CardSetting card;
    card.addlife = 333;
    card.addattack = 200;
    card.addshield = 50;
    CardUpLevel level;
    level.addliferate = 15000;
    level.addattackrate = 12500;
    level.addshieldrate = 20000;
    EXPECT_EQ(CardLifeAtLevel(card, level), 499);
    EXPECT_EQ(CardAttackAtLevel(card, level), 250);
    EXPECT_EQ(CardShieldAtLevel(card, level), 100);
}

TEST(CardTablesTest, CardRules) {
    CardSetting card;
    card.maxlevel = 12;
    EXPECT_FALSE(IsCardAtMaxLevel(card, 11));
    EXPECT_TRUE(IsCardAtMaxLevel(card, 12));
    EXPECT_TRUE(IsCardAtMaxLevel(card, 13));
    EXPECT_FALSE(IsPlayerCard(card));
    // A negative flag counts as set here, unlike usespdesc, where a negative switch is off.
    card.isplayercard = -1;
    EXPECT_TRUE(IsPlayerCard(card));
    EXPECT_EQ(OccupationTextKey(3), "occupation3");

    UpSkillPreviewSetting preview;
    preview.requirelevel = 5;
    EXPECT_TRUE(IsPreviewAhead(preview, 4));
    EXPECT_FALSE(IsPreviewAhead(preview, 5));
}

TEST(CardTablesTest, SynergyGroupRules) {
    struct Case {
        int32_t minStarLevel;
        int32_t needOccCount;
        int32_t iconBg;
        std::string icon;
        int32_t descSkill;
        bool counted;
        const char* background;
        bool shown;
    };
    // In these rows a minstarlevel of 4 selects description skill 2, while 3 and 5 select 1. A
    // needocccount of 0 or below is not counted, and an empty icon hides the change.
    const Case cases[] = {
        {4, 1, 1, "g", 2, true, "ui://main/i_buff_di1", true},
        {3, 0, 2, "", 1, false, "ui://main/i_buff_di2", false},
        {5, -1, 0, "g", 1, false, "ui://main/i_buff_di2", true},
    };
    for (const auto& c : cases) {
        CardGroup group;
        group.minstarlevel = c.minStarLevel;
        group.needocccount = c.needOccCount;
        group.iconbg = c.iconBg;
        group.icon = c.icon;
        SCOPED_TRACE(c.minStarLevel);
        EXPECT_EQ(CardGroupDescSkillIndex(group), c.descSkill);
        EXPECT_EQ(IsCardGroupCounted(group), c.counted);
        EXPECT_EQ(CardGroupIconBg(group), c.background);
        EXPECT_EQ(IsCardGroupChangeShown(group), c.shown);
    }
}

TEST(CardTablesTest, GroupOfACoreCardSkillIsTheFirstInFileOrder) {
    // Rows 3 and 5 share card and skill index, so the earlier one wins. Row 9 stands first but has
    // index 2, which shows that the index is compared too.
    auto groups = LoadTable(CardGroupSchema(),
                            "Id\tCardID\tCardSkillIndex\n"
                            "9\t100\t2\n"
                            "3\t100\t1\n"
                            "5\t100\t1\n");
    ASSERT_NE(FindCardGroup(groups, 100, 1), nullptr);
    EXPECT_EQ(FindCardGroup(groups, 100, 1)->id, 3);
    EXPECT_EQ(FindCardGroup(groups, 100, 2)->id, 9);
    EXPECT_EQ(FindCardGroup(groups, 100, 3), nullptr);
    EXPECT_EQ(FindCardGroup(groups, 101, 1), nullptr);
}

TEST(CardTablesTest, SkinOfAUnitIsFoundFromCardAndTemplate) {
    // Template 700 is used by both cards, so it cannot identify a skin without the card. Rows 2
    // and 3 repeat one pair, and the earlier row is returned.
    auto skins = LoadTable(CardSkinSettingSchema(),
                           "SkinID\tCardID\tSkinNpcID\tIsShow\n"
                           "1\t100\t700\t0\n"
                           "2\t101\t700\t1\n"
                           "3\t101\t700\t1\n");
    EXPECT_EQ(FindCardSkinByNpc(skins, 101, 700)->skinid, 2);
    EXPECT_EQ(FindCardSkinByNpc(skins, 100, 700)->skinid, 1);
    EXPECT_EQ(FindCardSkinByNpc(skins, 100, 701), nullptr);
    EXPECT_FALSE(IsSkinListed(*skins.Find(1)));
    EXPECT_TRUE(IsSkinListed(*skins.Find(2)));
}

TEST(CardTablesTest, SeasonCards) {
    auto seasons = LoadTable(SeasonSpecialCardSchema(),
                             "SeasonIndex\tCardID1\tCardID2\tSeasonCardID\n"
                             "2\t101\t102\t500\n"
                             "1\t\t\t400\n");
    struct Case {
        int32_t season;
        int32_t card;
        bool special;
        int32_t featured;
    };
    // Season 3 has no row and takes the featured card of season 1's row, 400, although season 2's
    // row stands first in the table.
    const Case cases[] = {
        {2, 101, true, 500},  {2, 102, true, 500}, {2, 103, false, 500},
        {3, 101, false, 400}, {1, 0, true, 400},  // season 1's empty cells read as card 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "season " << c.season << " card " << c.card);
        EXPECT_EQ(IsSpecialCardOfSeason(seasons, c.season, c.card), c.special);
        EXPECT_EQ(FeaturedCardOfSeason(seasons, c.season), c.featured);
    }
    EXPECT_EQ(FeaturedCardOfSeason({}, 2), 0);

    struct LevelCase {
        int32_t card;
        int32_t level;
        int32_t isOpen;
        int32_t shown;
    };
    // A card listed for season 2 is shown at the higher of its own level and 9 when isOpen is
    // nonzero: 3 becomes 9, and 12 stays 12. Card 103 is not listed and keeps 3.
    const LevelCase levels[] = {
        {101, 3, 1, 9}, {101, 12, 1, 12}, {101, 3, 0, 3}, {103, 3, 1, 3}, {102, 3, -1, 9},
    };
    for (const auto& c : levels) {
        EXPECT_EQ(SeasonShownCardLevel(seasons, 2, c.card, c.level, c.isOpen, 9), c.shown)
            << "card " << c.card << " level " << c.level << " open " << c.isOpen;
    }
}

TEST(CardTablesTest, CardsNotYetAvailableAreReplaced) {
    auto unlocks = LoadTable(SeasonUnlockCardSchema(),
                             "CardID\tUnlockSeasonIndex\tReplaceCard1\tReplaceCard2\n"
                             "10\t3\t20\t30\n"
                             "11\t5\t20\t\n"
                             "12\t2\t\t\n"
                             "13\t2\t\t40\n");
    struct Case {
        const char* name;
        int32_t season;
        std::vector<int32_t> cards;
        std::vector<int32_t> replaced;
        std::vector<std::string> warnings;
    };
    // In the first case card 10 is locked until season 3 and its replacement 20 is already in the
    // list, so 30 is used. Card 11 offers just 20, so it stays, without a warning.
    const Case cases[] = {
        {"first replacement the list lacks",
         1,
         {10, 20, 11},
         {30, 20, 11},
         {"10 need replace... replace =>30"}},
        {"unlock season reached", 3, {10, 11}, {10, 20}, {"11 need replace... replace =>20"}},
        {"card without a row", 1, {99}, {99}, {}},
        {"no replacement: empty cells name no card", 1, {12}, {12}, {}},
        {"empty cell passed over", 1, {13}, {40}, {"13 need replace... replace =>40"}},
        {"all available", 5, {10, 11, 12}, {10, 11, 12}, {}},
    };
    for (const auto& c : cases) {
        LogCapture log;
        std::vector<int32_t> cards = c.cards;
        ReplaceUnavailableCards(unlocks, c.season, cards);
        EXPECT_EQ(cards, c.replaced) << c.name;
        std::vector<std::string> warnings;
        for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
            // The text up to and including the first ": " is cut off, because the expected strings
            // start at the card id.
            if (line.severity == platform::engine::EngineLog::Severity::Warning)
                warnings.push_back(line.text.substr(line.text.find(": ") + 2));
        }
        EXPECT_EQ(warnings, c.warnings) << c.name;
    }
    // The unlock season itself already counts as available.
    EXPECT_TRUE(IsCardAvailableInSeason(unlocks, 10, 3));
    EXPECT_FALSE(IsCardAvailableInSeason(unlocks, 10, 2));
}

}  // namespace
