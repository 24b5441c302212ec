// The card widgets over the bundled cards and the player's copies: the level line and its bar,
// the season level, the maximum level, cards not owned, shop, battle and empty cards, and the
// small card's stars, level and tap.
#include "ui/widgets/UICardCom.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "data/DataManager.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Packages.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/CaseName.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UICardSmallCom.h"

using namespace game;

namespace {

// Bundled cards: 1 (quality 1, warrior) and 4 (quality 1, with skin 81) reach level 5 at most.
constexpr int32_t kCard = 1;
constexpr int32_t kSkinnedCard = 4;
// The skin shows up in the pictures as "skin_big_81" on the large card and "skin_icon_81" on the
// small one, where the base look uses the card's own number, 4.
constexpr int32_t kSkin = 81;
// The upgrade row of a quality-1 card to level 4.
constexpr int32_t kUpToLevel4 = 104;

// Each test gets its own harness, with both widgets created from the bundled packages and placed
// under the toolkit's root. Tests may edit config rows and card data of that harness directly. The
// root owns the widgets, and the two pointers are borrowed.
class CardWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The harness has to be running before Make is called, because Make goes through the
        // toolkit instance. A fatal failure in SetUp keeps the test body from running, so the
        // bodies can use both widgets without null checks.
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        m_Card = Make("ui://card/CardCom");
        m_Small = Make("ui://avatar/CardSmallCom");
        ASSERT_NE(m_Card, nullptr);
        ASSERT_NE(m_Small, nullptr);
    }
    // Every test of this fixture also checks that drawing produced no failed binding and no
    // dangling picture URL. A misspelt control name in a widget or in a test helper that binds
    // therefore fails the test here, even if its own expectations hold.
    void TearDown() override {
        EXPECT_TRUE(BindLog::Entries().empty());
        EXPECT_TRUE(UrlLog::Entries().empty());
    }
    // Returns null when the URL creates nothing, which SetUp turns into a failure. Otherwise the
    // object moves into the root and the caller gets a borrowed pointer.
    platform::ui::Component* Make(const char* url) {
        platform::ui::Toolkit& toolkit = *platform::ui::Toolkit::Inst();
        auto made = toolkit.GetPackages().CreateObjectFromURL(url);
        if (made == nullptr) {
            return nullptr;
        }
        made->SetName(made->itemName());
        return toolkit.GetRoot().AddChild(std::move(made));
    }
    // UpdateCardInfo takes the skin before the count, while this helper takes the count first so
    // that the skin can be left out. All four are int32_t, so swapped arguments would compile
    // without a warning.
    static void Own(int32_t cardID, int32_t level, int32_t count, int32_t skin = 0) {
        DataManager::Inst->m_Card.UpdateCardInfo(cardID, level, skin, count);
    }
    // The placeholder for a missing control differs from an empty text, so the two cannot be
    // confused in a comparison. The failed binding is also recorded and makes TearDown fail.
    std::string Text(platform::ui::Component* com, const char* name) const {
        auto* field = UIBind::Child<platform::ui::TextField>(com, name);
        return field != nullptr ? field->text() : "<none>";
    }
    std::string Url(platform::ui::Component* com, const char* name) const {
        auto* loader = UIBind::Child<platform::ui::Loader>(com, name);
        return loader != nullptr ? loader->url() : "<none>";
    }
    // A missing controller gives -1, which no expected page in these tests uses.
    int Page(platform::ui::Component* com, const char* controller) const {
        platform::ui::Controller* found = UIBind::Ctrl(com, controller);
        return found != nullptr ? found->selectedIndex() : -1;
    }
    // This goes through GetChild and not UIBind, so a missing child simply counts as not shown.
    // Take care with EXPECT_FALSE: it also passes if the name is wrong.
    bool Shown(platform::ui::Component* com, const char* name) const {
        platform::ui::Object* child = com->GetChild(name);
        return child != nullptr && child->visible();
    }
    // The expected name comes from the same configuration the widgets draw from, so the tests do
    // not depend on the wording of the bundled texts.
    static std::string CardName(int32_t cardID) {
        const ConfigManager& config = *ConfigManager::Inst;
        return config.GetCardName(config.m_Configs->GetCardSetting(cardID), 0);
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
    platform::ui::Component* m_Card = nullptr;
    platform::ui::Component* m_Small = nullptr;
};

// The width is that of the bar's filled part, which is 116 when full.
struct BarCase {
    const char* name;
    int32_t count;
    int32_t required;
    float width;
    bool arrow;
};

class CardLevelBarTest : public CardWidgetTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(CardLevelBarTest, FillsTheBarByCopiesAndShowsTheArrowWhenEnough) {
    const BarCase& c = GetParam();
    // A card at level 3 is measured against the row that leads to level 4. Overwriting the
    // requirement in the loaded table lets each case choose its own ratio without looking for a
    // fitting card.
    ConfigManager::Inst->m_Configs->m_CardUpLevels.Find(kUpToLevel4)->requireselfcount = c.required;
    Own(kCard, 3, c.count);

    UICardCom::ShowSelfCard(kCard, m_Card, false);

    EXPECT_EQ(Page(m_Card, "state"), UICardCom::kStateOwn);
    EXPECT_EQ(Text(m_Card, "currentLvl"), "3");
    EXPECT_EQ(Text(m_Card, "lvlvalue"), std::to_string(c.count) + "/" + std::to_string(c.required));
    // The multiplication comes before the integer division: 3 of 7 copies give 116 * 3 / 7 = 348 /
    // 7 = 49. Dividing first would give 0. With 25 of 10 copies the width stays at 116 and does
    // not run past the end.
    EXPECT_FLOAT_EQ(m_Card->GetChild("lvlbar")->width(), c.width);
    EXPECT_EQ(Shown(m_Card, "arrow"), c.arrow);
    // The arrow's picture is set even when the arrow is hidden, so this holds for each case.
    EXPECT_EQ(Url(m_Card, "arrow"), "ui://card/i_yx_jtlv");
}

INSTANTIATE_TEST_SUITE_P(Copies, CardLevelBarTest,
                         ::testing::Values(BarCase{"half", 5, 10, 58, false},
                                           BarCase{"division truncates", 3, 7, 49, false},
                                           BarCase{"none", 0, 10, 0, false},
                                           BarCase{"exactly enough", 10, 10, 116, true},
                                           BarCase{"more than enough", 25, 10, 116, true}),
                         zvtest::CaseName{});

// The last field is the expected page of the "stCard" controller: 1 when the season level replaces
// the card's own, 0 when the card is already higher.
struct SeasonCase {
    const char* name;
    int32_t level;
    std::string shown;
    int stCard;
};

class CardSeasonLevelTest : public CardWidgetTest,
                            public ::testing::WithParamInterface<SeasonCase> {};

TEST_P(CardSeasonLevelTest, ShowsASeasonSpecialCardAtLeastAtTheSeasonLevel) {
    const SeasonCase& c = GetParam();
    ConfigManager& config = *ConfigManager::Inst;
    // The season level is fixed at 9 so that the cases can lie on either side of it: level 3 is
    // raised to 9, and level 10 stays 10.
    config.m_Configs->m_ConfigSettings
        .Find(static_cast<int32_t>(CONST_CONFIG_KEY::cskSeasonSpecialCardLevel))
        ->value = 9;
    // Which card is special depends on the bundled season, so it is looked up and not written
    // down. 0 means none was found.
    int32_t special = 0;
    for (const auto& [id, card] : config.m_Configs->m_CardSettings) {
        if (config.IsSeasonSpecialCard(id)) {
            special = id;
            break;
        }
    }
    ASSERT_NE(special, 0) << "the bundled season has a special card";
    Own(special, c.level, 0);

    UICardCom::ShowSelfCard(special, m_Card, true);
    EXPECT_EQ(Text(m_Card, "currentLvl"), c.shown);
    EXPECT_EQ(Page(m_Card, "stCard"), c.stCard);

    // The same widget is drawn again without the season rule. The page must go back to 0, or a
    // widget that is reused would keep the mark of the previous draw.
    UICardCom::ShowSelfCard(special, m_Card, false);
    EXPECT_EQ(Text(m_Card, "currentLvl"), std::to_string(c.level)) << "only when asked for";
    EXPECT_EQ(Page(m_Card, "stCard"), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, CardSeasonLevelTest,
                         ::testing::Values(SeasonCase{"below", 3, "9", 1},
                                           SeasonCase{"above", 10, "10", 0}),
                         zvtest::CaseName{});

TEST_F(CardWidgetTest, ACardAtItsMaximumLevelShowsTheMaximumWithoutArrow) {
    // The 40 copies are there to tempt the arrow. At level 5 there is no further level to save
    // for, so the copies must not count.
    Own(kCard, 5, 40);
    UICardCom::ShowSelfCard(kCard, m_Card, false);

    EXPECT_EQ(Page(m_Card, "state"), UICardCom::kStateMaxLevel);
    EXPECT_EQ(Text(m_Card, "lvlvalue"), UICommonFun::GetUIStr("maxLv"));
    // If the text were missing and read as empty, the comparison above could hold between two
    // empty strings. This rules that out.
    EXPECT_FALSE(UICommonFun::GetUIStr("maxLv").empty());
    EXPECT_FALSE(Shown(m_Card, "arrow"));
}

TEST_F(CardWidgetTest, ACardNotOwnedShowsLevelOneWithoutCopiesInItsOwnArt) {
    // The test relies on the player having no entry for this card. With one, the level and copies
    // below would come from the entry.
    ASSERT_EQ(DataManager::Inst->m_Card.GetCardInfo(kSkinnedCard), nullptr);
    UICardCom::ShowSelfCard(kSkinnedCard, m_Card, false);

    // ShowSelfCard chooses the owned page even for a card the player lacks, and draws it at level
    // 1 with 0 copies. A caller that wants the not-owned page has to call ShowNotHaveCard.
    EXPECT_EQ(Page(m_Card, "state"), UICardCom::kStateOwn);
    EXPECT_EQ(Text(m_Card, "currentLvl"), "1");
    EXPECT_EQ(Text(m_Card, "lvlvalue"), "0/2");
    EXPECT_EQ(Url(m_Card, "cardicon"), "card_big_4");
    EXPECT_EQ(Page(m_Card, "used"), 1);

    UICardCom::ShowNotHaveCard(kSkinnedCard, m_Card);
    EXPECT_EQ(Page(m_Card, "state"), UICardCom::kStateNotOwned);
}

// The large picture follows the skin in use, while the name still comes from the card. Frame and
// class pictures are checked too, since they depend on the card's quality and class and must not
// move with the skin.
TEST_F(CardWidgetTest, ASkinChangesTheArtButNotTheName) {
    Own(kSkinnedCard, 2, 1, kSkin);
    UICardCom::ShowSelfCard(kSkinnedCard, m_Card, false);

    EXPECT_EQ(Url(m_Card, "cardicon"), "skin_big_81");
    EXPECT_EQ(Text(m_Card, "heroname"), CardName(kSkinnedCard));
    EXPECT_EQ(Url(m_Card, "cardbg"), "ui://card/i_kp_km1");
    EXPECT_EQ(Url(m_Card, "classicon"), "ui://card/icon_zy_lr");
    EXPECT_EQ(Url(m_Card, "classbg"), "ui://card/i_txk_lv");
}

TEST_F(CardWidgetTest, ABattleCardEndsOnItsOwnPageEvenAtTheMaximumLevel) {
    // Level and skin are passed in, and the player owns nothing here, so the card must be drawn
    // from the arguments alone.
    UICardCom::ShowBattleCard(kSkinnedCard, 5, kSkin, m_Card);

    // Level 5 writes the maximum text, and in ShowSelfCard that goes with the maximum page. The
    // battle page must therefore be the one that remains after the level line is drawn.
    EXPECT_EQ(Page(m_Card, "state"), UICardCom::kStateBattle);
    EXPECT_EQ(Text(m_Card, "lvlvalue"), UICommonFun::GetUIStr("maxLv"));
    EXPECT_EQ(Text(m_Card, "currentLvl"), "5");
    EXPECT_EQ(Url(m_Card, "cardicon"), "skin_big_81");
}

TEST_F(CardWidgetTest, AShopCardNamesItsCountAboveOneAndMarksNewAndLocked) {
    // A count of 1 is left unsaid and only the name is shown. From 2 on, the text goes through the
    // "NameCount" format.
    UICardCom::ShowShopCard(kCard, 1, false, false, m_Card);
    EXPECT_EQ(Text(m_Card, "newcardcount"), CardName(kCard));
    EXPECT_EQ(Page(m_Card, "state"), UICardCom::kStateShop);
    EXPECT_FALSE(Shown(m_Card, "new"));

    UICardCom::ShowShopCard(kCard, 2, true, true, m_Card);
    EXPECT_EQ(Text(m_Card, "newcardcount"),
              UICommonFun::FormatStr(UICommonFun::GetUIStr("NameCount"), CardName(kCard), 2));
    // This keeps the check above from passing if the format gave back the bare name.
    EXPECT_NE(Text(m_Card, "newcardcount"), CardName(kCard));
    // A locked shop card ends on the not-owned page and not on the shop page.
    EXPECT_EQ(Page(m_Card, "state"), UICardCom::kStateNotOwned);
    EXPECT_TRUE(Shown(m_Card, "new"));
}

TEST_F(CardWidgetTest, EveryDrawDropsTheTapHandlersTweensAndRotation) {
    int taps = 0;
    // A handler, a rotation and a visible red dot are planted to imitate a widget that was used
    // before. Widgets are drawn over again in place, so whatever a draw does not reset would carry
    // over to the next card.
    m_Card->onClick.Add([&taps] { ++taps; });
    m_Card->SetRotation(30);
    m_Card->GetChild("red")->SetVisible(true);

    UICardCom::ShowEmptyCard(m_Card);
    EXPECT_TRUE(m_Card->onClick.IsEmpty());
    EXPECT_FLOAT_EQ(m_Card->rotation(), 0);
    EXPECT_TRUE(Shown(m_Card, "empty"));
    EXPECT_TRUE(Shown(m_Card, "emptyLa"));

    UICardCom::ShowSelfCard(kCard, m_Card, false);
    EXPECT_FALSE(Shown(m_Card, "empty"));
    EXPECT_FALSE(Shown(m_Card, "red")) << "the card windows set the dot";
    // Dropping the handlers must not run them.
    EXPECT_EQ(taps, 0);
}

// The reset comes before the card is looked up. For id 999 the old tap handler is therefore gone,
// while the pictures of the previous card remain.
TEST_F(CardWidgetTest, AnUnknownCardIsDrawnAsNothingButTheReset) {
    UICardCom::ShowSelfCard(kCard, m_Card, false);
    m_Card->onClick.Add([] {});
    UICardCom::ShowSelfCard(999, m_Card, false);
    EXPECT_TRUE(m_Card->onClick.IsEmpty());
    EXPECT_EQ(Url(m_Card, "cardbg"), "ui://card/i_kp_km1") << "the earlier card stays drawn";
}

TEST_F(CardWidgetTest, ARowWithAQualityOrClassOutsideTheTablesDrawsNoPicture) {
    CardSetting& row = *ConfigManager::Inst->m_Configs->m_CardSettings.Find(kCard);
    // Quality 9 and class 0 have no entry in the picture tables. The widgets must cope with that
    // and not read outside them.
    row.quality = 9;
    row.occupation = 0;
    UICardCom::ShowSelfCard(kCard, m_Card, false);
    UICardSmallCom::ShowCard(kCard, 1, 1, m_Small, nullptr, 0);

    // Only the package part of the URL remains. An empty item name is accepted by the URL check,
    // so TearDown still finds no dangling URL.
    EXPECT_EQ(Url(m_Card, "cardbg"), "ui://card/");
    EXPECT_EQ(Url(m_Card, "classicon"), "ui://card/");
    // The rest of the card is still drawn: one bad column does not stop the drawing.
    EXPECT_EQ(Url(m_Card, "arrow"), "ui://card/i_yx_jtlv");
    EXPECT_EQ(Url(m_Small, "bg"), "ui://avatar/");
    EXPECT_EQ(Url(m_Small, "classIcon"), "ui://card/");
}

struct StarCase {
    const char* name;
    int32_t star;
    int page;
};

class SmallCardStarTest : public CardWidgetTest, public ::testing::WithParamInterface<StarCase> {};

// Stars 1 to 4 map to page star - 1, so 1 gives page 0 and 4 gives page 3. Values outside that
// range, such as 0, 5 and -2, fall back to page 0 and never reach the controller as an invalid
// index.
TEST_P(SmallCardStarTest, ShowsTheStarPageOfLevelsOneToFourElseTheFirst) {
    const StarCase& c = GetParam();
    UICardSmallCom::ShowCard(kCard, c.star, 3, m_Small, nullptr, 0);
    // The controller sits inside a nested component, and both are named "star". The component has
    // to be bound first and then asked for its page.
    auto* star = UIBind::Child<platform::ui::Component>(m_Small, "star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(Page(star, "star"), c.page);
}

INSTANTIATE_TEST_SUITE_P(Stars, SmallCardStarTest,
                         ::testing::Values(StarCase{"zero", 0, 0}, StarCase{"one", 1, 0},
                                           StarCase{"four", 4, 3}, StarCase{"five", 5, 0},
                                           StarCase{"negative", -2, 0}),
                         zvtest::CaseName{});

TEST_F(CardWidgetTest, TheSmallCardShowsOrHidesItsLevelAndDrawsItsImages) {
    UICardSmallCom::ShowCard(kSkinnedCard, 1, 7, m_Small, nullptr, 0);
    // Page 0 shows the level and page 1 hides it, the reverse of what the controller's name
    // suggests.
    EXPECT_EQ(Page(m_Small, "showLevel"), 0);
    EXPECT_EQ(Text(m_Small, "level"), "Lv.7");
    EXPECT_EQ(Url(m_Small, "bg"), "ui://avatar/i_djk_lv");
    EXPECT_EQ(Url(m_Small, "icon"), "ui://avatar/card_icon_4");
    EXPECT_EQ(Url(m_Small, "classBg"), "ui://card/i_txk_lv");
    EXPECT_EQ(Url(m_Small, "classIcon"), "ui://card/icon_zy_lr");

    // Level 0 is the caller's way to ask for no level.
    UICardSmallCom::ShowCard(kSkinnedCard, 1, 0, m_Small, nullptr, 0);
    EXPECT_EQ(Page(m_Small, "showLevel"), 1);
    EXPECT_FALSE(m_Small->GetChild("level")->EffectiveVisible());
}

TEST_F(CardWidgetTest, TheSmallCardTakesTheSkinInUseForANegativeSkin) {
    // A negative skin means "look up what the player uses", while 0 is a real choice, the base
    // look. The last step shows the difference: the player has skin 81 in use, yet 0 still draws
    // the card's own icon.
    UICardSmallCom::ShowCard(kSkinnedCard, 1, 1, m_Small, nullptr, -1);
    EXPECT_EQ(Url(m_Small, "icon"), "ui://avatar/card_icon_4") << "not owned: the card's icon";

    Own(kSkinnedCard, 2, 0, kSkin);
    UICardSmallCom::ShowCard(kSkinnedCard, 1, 1, m_Small, nullptr, -1);
    EXPECT_EQ(Url(m_Small, "icon"), "ui://avatar/skin_icon_81");
    UICardSmallCom::ShowCard(kSkinnedCard, 1, 1, m_Small, nullptr, 0);
    EXPECT_EQ(Url(m_Small, "icon"), "ui://avatar/card_icon_4") << "skin 0 is the base look";
}

TEST_F(CardWidgetTest, TheSmallCardsTapReportsTheCardAndIsReplacedNotStacked) {
    std::vector<int32_t> tapped;
    // The first handler would report 1 and the second 4 * 10 = 40. One tap has to yield just 40.
    // If handlers were stacked, the list would hold both.
    UICardSmallCom::ShowCard(
        kCard, 1, 1, m_Small, [&](int32_t id) { tapped.push_back(id); }, 0);
    UICardSmallCom::ShowCard(
        kSkinnedCard, 1, 1, m_Small, [&](int32_t id) { tapped.push_back(id * 10); }, 0);
    // The tap is sent through the test driver by path, as real input would reach the widget. The
    // assertion stops the test if the tap finds no target.
    ASSERT_TRUE(m_Harness.Driver().FireClick(platform::ui::TestDriver::PathOf(m_Small)));
    EXPECT_EQ(tapped, std::vector<int32_t>{kSkinnedCard * 10});

    // A null callback leaves no handler at all, so the previous one cannot fire for the new card.
    UICardSmallCom::ShowCard(kCard, 1, 1, m_Small, nullptr, 0);
    EXPECT_TRUE(m_Small->onClick.IsEmpty());
}

TEST_F(CardWidgetTest, TheSmallCardGreysAndAnUnknownCardLeavesItAsItWas) {
    UICardSmallCom::ShowCard(kCard, 1, 1, m_Small, nullptr, 0);
    UICardSmallCom::MakeGray(m_Small);
    EXPECT_TRUE(m_Small->grayed());

    // Here the lookup comes before any change, so the grey state and the old icon both survive.
    // The large card differs: it drops its tap handlers even for an unknown id.
    UICardSmallCom::ShowCard(999, 1, 1, m_Small, nullptr, 0);
    EXPECT_TRUE(m_Small->grayed());
    EXPECT_EQ(Url(m_Small, "icon"), "ui://avatar/card_icon_1");

    // Drawing a known card takes the grey away, so MakeGray has to be called after ShowCard.
    UICardSmallCom::ShowCard(kCard, 1, 1, m_Small, nullptr, 0);
    EXPECT_FALSE(m_Small->grayed());
}

}  // namespace
