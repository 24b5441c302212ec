/*
 * Fills the large card component for the different places a card appears in. Each Show method
 * first calls Reset, because a component may have shown another card before, then looks up the
 * card row and stops on a blank state if there is none. RefreshBase draws what depends on the card
 * alone, and RefreshLevel adds the level and the upgrade bar where a level matters. Both write to
 * shared controllers, so the order in which a Show method calls them and sets its own pages
 * decides what is seen.
 */
#include "ui/widgets/UICardCom.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "platform/ui/Component.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Tweens.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

// A non-null result also proves that ConfigManager::Inst and its tables exist; the Show methods
// rely on this when they use Inst without a check of their own.
const CardSetting* FindCard(int32_t cardID) {
    const ConfigManager* config = ConfigManager::Inst;
    if (config == nullptr || config->m_Configs == nullptr) {
        return nullptr;
    }
    return config->m_Configs->GetCardSetting(cardID);
}

}  // namespace

std::string UICardCom::QualityUrl(const ImageTable& table, int32_t quality) {
    return UIComFill::TableUrl(kPkgUrl, table, quality);
}

std::string UICardCom::ClassIconUrl(int32_t occupation) {
    return UIComFill::TableUrl(kPkgUrl, CLASS_ICON, occupation);
}

void UICardCom::ShowSelfCard(int32_t cardID, platform::ui::Component* com, bool showSeasonST) {
    Reset(com);
    const CardSetting* card = FindCard(cardID);
    if (card == nullptr) {
        return;
    }
    // The values for a card the player does not own: no copies, level 1, skin 0.
    int32_t count = 0;
    int32_t lv = 1;
    int32_t skin = 0;
    const CardData::CardInfo* info =
        DataManager::Inst != nullptr ? DataManager::Inst->m_Card.GetCardInfo(cardID) : nullptr;
    if (info != nullptr) {
        count = info->m_HaveCount;
        lv = info->m_Level;
        skin = info->m_UseSkinID;
    }
    RefreshBase(*card, com, skin);
    if (showSeasonST) {
        const ConfigManager& config = *ConfigManager::Inst;
        const int32_t seasonLv = config.GetConfig(CONST_CONFIG_KEY::cskSeasonSpecialCardLevel);
        // Only raises a level: with a season level of 10, a special card at level 4 is drawn as
        // 10, while one at level 12 keeps 12 and gets no mark.
        if (lv < seasonLv && config.IsSeasonSpecialCard(cardID)) {
            // Has to follow RefreshBase, which puts "stCard" back to 0.
            UIComFill::SetPage(com, "stCard", 1);
            lv = seasonLv;
        }
    }
    // Set before RefreshLevel, which replaces this page with kStateMaxLevel when no further level
    // exists.
    UIComFill::SetPage(com, "state", kStateOwn);
    RefreshLevel(*card, lv, count, com);
}

void UICardCom::ShowEmptyCard(platform::ui::Component* com) {
    Reset(com);
    // After Reset, which hides both marks.
    UIComFill::SetVisible(com, "empty", true);
    UIComFill::SetVisible(com, "emptyLa", true);
}

void UICardCom::ShowNotHaveCard(int32_t cardID, platform::ui::Component* com) {
    Reset(com);
    if (const CardSetting* card = FindCard(cardID)) {
        RefreshBase(*card, com, 0);
        UIComFill::SetPage(com, "state", kStateNotOwned);
    }
}

void UICardCom::ShowShopCard(int32_t cardID, int32_t count, bool isNew, bool isLock,
                             platform::ui::Component* com) {
    Reset(com);
    const CardSetting* card = FindCard(cardID);
    if (card == nullptr) {
        return;
    }
    RefreshBase(*card, com, 0);
    // A locked card borrows the look of a card not owned.
    UIComFill::SetPage(com, "state", isLock ? kStateNotOwned : kStateShop);
    // Inst is known to exist here because FindCard returned a row.
    const std::string name = ConfigManager::Inst->GetCardName(card, 0);
    UIComFill::SetText(
        com, "newcardcount",
        count > 1 ? UICommonFun::FormatStr(UICommonFun::GetUIStr("NameCount"), name, count) : name);
    UIComFill::SetVisible(com, "new", isNew);
}

void UICardCom::ShowBattleCard(int32_t cardID, int32_t level, int32_t skinID,
                               platform::ui::Component* com) {
    Reset(com);
    if (const CardSetting* card = FindCard(cardID)) {
        RefreshBase(*card, com, skinID);
        RefreshLevel(*card, level, 0, com);
        // Set after RefreshLevel, the reverse of ShowSelfCard, so a card at its top level keeps
        // the battle page instead of the max-level one.
        UIComFill::SetPage(com, "state", kStateBattle);
    }
}

void UICardCom::Reset(platform::ui::Component* com) {
    if (com == nullptr) {
        return;
    }
    com->onClick.Clear();
    if (platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst()) {
        // Tweens are killed before the rotation is reset; one still running could turn the card
        // again afterwards.
        toolkit->GetTweens().Kill(com);
    }
    com->SetRotation(0);
    for (const char* mark : {"new", "empty", "emptyLa"}) {
        UIComFill::SetVisible(com, mark, false);
    }
}

// Needs a live ConfigManager::Inst, which a card row from FindCard implies. It hides marks and
// resets pages as well, so callers set their own marks and pages after it.
void UICardCom::RefreshBase(const CardSetting& card, platform::ui::Component* com, int32_t skinID) {
    const int32_t q = card.quality;
    UIComFill::SetUrl(com, "cardbg", QualityUrl(CARD_BG, q));
    UIComFill::SetUrl(com, "topbg", QualityUrl(CARD_TOP_BG, q));
    UIComFill::SetUrl(com, "btmbg", QualityUrl(CARD_BTM_BG, q));
    UIComFill::SetUrl(com, "classbg", QualityUrl(CLASS_BG, q));
    UIComFill::SetUrl(com, "lvlbar", QualityUrl(CARD_LV_BAR, q));
    UIComFill::SetUrl(com, "lvlicon", QualityUrl(CARD_LV_ICON, q));
    UIComFill::SetUrl(com, "classicon", ClassIconUrl(card.occupation));
    // The index is fixed at 1, so the arrow looks the same for each quality.
    UIComFill::SetUrl(com, "arrow", QualityUrl(CARD_LV_ARROW, 1));
    const ConfigManager& config = *ConfigManager::Inst;
    UIComFill::SetUrl(com, "cardicon", config.GetCardBigIcon(&card, skinID));
    // The card's own name even under a skin.
    UIComFill::SetText(com, "heroname", config.GetCardName(&card, 0));
    for (const char* mark : {"empty", "emptyLa", "red"}) {
        UIComFill::SetVisible(com, mark, false);
    }
    UIComFill::SetPage(com, "used", 1);
    UIComFill::SetPage(com, "stCard", 0);
}

void UICardCom::RefreshLevel(const CardSetting& card, int32_t lv, int32_t count,
                             platform::ui::Component* com) {
    // The price of an upgrade stands in the row of the level it leads to, hence lv + 1.
    const CardUpLevel* next = ConfigManager::Inst->GetCardUpLevel(card.quality, lv + 1);
    UIComFill::SetVisible(com, "arrow", false);
    UIComFill::SetText(com, "currentLvl", std::to_string(lv));
    // Both must hold: the card's own limit may lie below the last row of the quality's table, and
    // the table may end before the limit.
    if (lv < card.maxlevel && next != nullptr) {
        const int32_t required = next->requireselfcount;
        UIComFill::SetText(com, "lvlvalue",
                           UICommonFun::FormatNum(count) + "/" + UICommonFun::FormatNum(required));
        auto* bar = UIBind::Child<platform::ui::Object>(com, "lvlbar");
        // Enough copies show the arrow and a full bar, which also keeps the width from passing
        // kLvBarWidth. Below that the width is proportional and rounded down: 30 of 40 copies give
        // 30 * 116 / 40 = 87. The product is taken in 64 bits so a large count cannot overflow.
        if (count >= required) {
            UIComFill::SetVisible(com, "arrow", true);
            if (bar != nullptr) {
                bar->SetWidth(kLvBarWidth);
            }
        } else if (bar != nullptr) {
            // A negative copy count below a required count of 0 would divide by zero.
            bar->SetWidth(required > 0 ? static_cast<float>(int64_t{count} * kLvBarWidth / required)
                                       : 0.0f);
        }
    } else {
        // Overwrites the page the caller set before; the bar's width is left as it was.
        UIComFill::SetPage(com, "state", kStateMaxLevel);
        UIComFill::SetText(com, "lvlvalue", UICommonFun::GetUIStr("maxLv"));
    }
}

}  // namespace game
