/*
 * Draws the small card in one pass: it finds the card row, settles which skin to show, then fills
 * frame, icon, stars, level and class, and replaces the tap handler. The class pictures come from
 * the tables of UICardCom, while frame and icon use this class's own package. MakeGray is a
 * separate step that must follow ShowCard, since ShowCard removes the grey.
 */
#include "ui/widgets/UICardSmallCom.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/widgets/UICardCom.h"
#include "ui/widgets/UIComFill.h"

namespace game {

void UICardSmallCom::ShowCard(int32_t cardID, int32_t starLevel, int32_t cardLevel,
                              platform::ui::Component* com, ClickEvent fnClick, int32_t skinID) {
    const ConfigManager* config = ConfigManager::Inst;
    const CardSetting* card = config != nullptr && config->m_Configs != nullptr
                                  ? config->m_Configs->GetCardSetting(cardID)
                                  : nullptr;
    if (card == nullptr || com == nullptr) {
        return;
    }
    // Only a negative skin is looked up; for a card the player does not own it stays negative and
    // is passed on so.
    if (skinID < 0 && DataManager::Inst != nullptr) {
        if (const CardData::CardInfo* info = DataManager::Inst->m_Card.GetCardInfo(cardID)) {
            skinID = info->m_UseSkinID;
        }
    }
    // Undoes an earlier MakeGray on a reused component.
    com->SetGrayed(false);
    const int32_t q = card->quality;
    UIComFill::SetUrl(com, "bg", UIComFill::TableUrl(kPkgUrl, BG_PATH, q));
    UIComFill::SetUrl(com, "icon", kPkgUrl + config->GetCardIcon(card, skinID));
    if (auto* star = UIBind::Child<platform::ui::Component>(com, "star")) {
        // Pages count from 0, so star level 3 selects page 2; a level outside 1 to 4 falls back to
        // page 0.
        UIComFill::SetPage(star, "star", starLevel >= 1 && starLevel <= 4 ? starLevel - 1 : 0);
    }
    // Cleared even without a new handler, so a reused component does not report the previous card.
    com->onClick.Clear();
    if (fnClick) {
        com->onClick.Add([fnClick, cardID] { fnClick(cardID); });
    }
    // Page 1 goes with no level to show; the level text is not touched then.
    if (cardLevel <= 0) {
        UIComFill::SetPage(com, "showLevel", 1);
    } else {
        UIComFill::SetPage(com, "showLevel", 0);
        if (auto* level = UIBind::Child<platform::ui::TextField>(com, "level")) {
            level->SetVar("level", std::to_string(cardLevel));
        }
    }
    UIComFill::SetUrl(com, "classBg", UICardCom::QualityUrl(UICardCom::CLASS_BG, q));
    UIComFill::SetUrl(com, "classIcon", UICardCom::ClassIconUrl(card->occupation));
}

void UICardSmallCom::MakeGray(platform::ui::Component* com) {
    if (com != nullptr) {
        com->SetGrayed(true);
    }
}

}  // namespace game
