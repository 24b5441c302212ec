/*
 * Shows one card in full: its face, texts, level progress, attributes, upgrade cost, skill
 * previews and model. OnShow stores the card id and the operate flag, and RefreshPanel then runs
 * the separate refresh steps, which read the card's row and the player's record afresh. Later
 * events rerun only the steps they affect. RefreshBase must come before RefreshModel because it
 * sets the skin the model wears. The buttons only send requests or open other windows; changes
 * come back as events.
 */
#include "ui/cards/UICardDetail.h"

#include <algorithm>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/ConstConfigKey.h"
#include "config/tables/CardSetting.h"
#include "config/tables/CardUpLevel.h"
#include "config/tables/UpSkillPreviewSetting.h"
#include "core/ClampedMath.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "ui/cards/UICardMainPanel.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/CardWindowCommon.h"
#include "ui/widgets/UICardCom.h"
#include "ui/widgets/UIComFill.h"
#include "world/EngineObj.h"
#include "world/World.h"

namespace game {

namespace {

using namespace CardWindowCommon;

// Page numbers, in pairs, of the view's preview, canOperate and useBtn controllers; they have to
// match the pages defined in the view.
constexpr int kPreviewAffordable = 0;
constexpr int kPreviewPlain = 1;
constexpr int kOperate = 0;
constexpr int kNoOperate = 1;
constexpr int kUseOffered = 0;
constexpr int kUseNotOffered = 1;

// Null if there is no card store or the store has no record of the card. The callers then show the
// card at level 1 with no copies.
const CardData::CardInfo* Record(int32_t cardID) {
    const CardData* cards = Cards();
    return cards != nullptr ? cards->GetCardInfo(cardID) : nullptr;
}

// checkMoney tells whether the price counts. The red dot and the preview page pass true; the
// upgrade button's grey state passes false, so it does not go grey for lack of money, which the
// red price shows instead.
bool CanLevelUp(int32_t cardID, bool checkMoney) {
    const CardData* cards = Cards();
    return cards != nullptr && cards->CanUpLvCard(cardID, checkMoney, false);
}

// "{0}" is red while the held amount does not reach the price.
std::string CostText(const char* key, int32_t held, int32_t price) {
    return UICommonFun::FormatStr(UICommonFun::GetUIStr(key), held < price ? "#FF0000" : "#FFFFFF",
                                  price);
}

}  // namespace

UICardDetail::UICardDetail() : UIBasePanel(UI_WND::WT_CardDetail) {}

// A window destroyed while shown lets its model go without the pool, which may be gone by then.
UICardDetail::~UICardDetail() {
    if (_showObj != nullptr) {
        _showObj->UnInit();
    }
}

void UICardDetail::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _colorbg1 = UIBind::Child<Loader>(m_View, "colorBg1");
    _colorbg2 = UIBind::Child<Loader>(m_View, "colorBg2");
    _topBg = UIBind::Child<Loader>(m_View, "topBg");
    _tab1 = UIBind::Child<Button>(m_View, "tab1");
    _tab2 = UIBind::Child<Button>(m_View, "tab2");
    _tab2Red = UIBind::Child<Object>(m_View, "tab2.red");
    UIBind::Child<Object>(m_View, "tab1.red");
    _classValue = UIBind::Child<TextField>(m_View, "careerValue");
    _classIcon = UIBind::Child<Loader>(m_View, "careericon");
    _orientationValue = UIBind::Child<TextField>(m_View, "locationValue");
    _heroName = UIBind::Child<TextField>(m_View, "heroname");
    _skillDesc = UIBind::Child<TextField>(m_View, "skillDesc");
    _passiveDesc1 = UIBind::Child<TextField>(m_View, "passiveSkill1");
    _passiveDesc2 = UIBind::Child<TextField>(m_View, "passiveSkill2");
    _cardTemp = UIBind::Child<Component>(m_View, "cardTemp");
    _attack = UIBind::Child<TextField>(m_View, "attcValue");
    _attackType = UIBind::Child<TextField>(m_View, "typedesc");
    _armor = UIBind::Child<TextField>(m_View, "defValue");
    _life = UIBind::Child<TextField>(m_View, "lifeValue");
    _attackSpeed = UIBind::Child<TextField>(m_View, "attcspeedValue");
    _useBtn = UIBind::Child<Button>(m_View, "entranceBtn");
    _lvGroup = UIBind::Child<Object>(m_View, "lvGroup");
    _lvBar = UIBind::Child<Loader>(m_View, "lvlbar");
    _lvIcon = UIBind::Child<Loader>(m_View, "lvlicon");
    _lvValue = UIBind::Child<TextField>(m_View, "lvlvalue");
    _curLv = UIBind::Child<TextField>(m_View, "currentLvl");
    _previewList = UIBind::Child<List>(m_View, "preview.list");
    _upBtn = UIBind::Child<Button>(m_View, "upBtn");
    _upCost = UIBind::Child<RichText>(m_View, "upBtn.cost");
    _skinRed = UIBind::Child<Object>(m_View, "red");
    _seasonEndTime = UIBind::Child<TextField>(m_View, "stTime");
    _modelBox = UIBind::Child<Graph>(m_View, "modelBox");
    _previewCtrl = UIBind::Ctrl(m_View, "preview");
    _canOperateCtrl = UIBind::Ctrl(m_View, "canOperate");
    _stCardCtrl = UIBind::Ctrl(m_View, "stCard");
    _useBtnCtrl = UIBind::Ctrl(m_View, "useBtn");
    // Set before the first refresh, because RefreshUpLvBox sets the item count and the rows are
    // drawn through this callback.
    if (_previewList != nullptr) {
        _previewList->itemRenderer = [this](int index, Object* row) {
            OnPreviewListRender(index, row);
        };
    }
    if (auto* close = UIBind::Child<Button>(m_View, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
    if (_useBtn != nullptr) {
        _useBtn->onClick.Add([this] { OnUseBtnClick(); });
    }
    if (_upBtn != nullptr) {
        _upBtn->onClick.Add([this] { OnUpBtnClick(); });
    }
    if (auto* skin = UIBind::Child<Button>(m_View, "skinBtn")) {
        skin->onClick.Add([this] { OnSkinBtnClick(); });
    }
}

void UICardDetail::OnShow() {
    UIBasePanel::OnShow();
    // Both parameters are stored before RefreshPanel, since each refresh step reads _cardID.
    // OnHide makes the matching sound call with the same id.
    _cardID = m_ShowParam1;
    _showOperateBtn = m_ShowParam2;
    RefreshPanel();
    UICommonFun::PlayCardSound(_cardID, true);
}

// Lets the model go at once instead of waiting for a hide animation to end. OnHide clears it again
// for the other ways of closing, so ClearModel has to accept a model that is already gone.
void UICardDetail::Hide() {
    UIBasePanel::Hide();
    ClearModel();
}

void UICardDetail::OnHide() {
    UIBasePanel::OnHide();
    // A hide that ends an animation, or one the framework asks for, lets the model go too.
    ClearModel();
    UICommonFun::PlayCardSound(_cardID, false);
}

void UICardDetail::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // Holds a window id only for the two panel events below; the other cases do not use it.
    const int32_t arg1 = EventManager::Inst().m_Arg1;
    switch (evt) {
        // Money and currency change the price colours, so only the upgrade box is redrawn.
        case EVENT_TYPE_N_OnSyncPlayerMoney:
        case EVENT_TYPE_N_OnSyncPlayerCurrency:
            RefreshUpLvBox();
            break;
        // The model is left alone, because its look depends on the card and the skin and not on
        // the level.
        case EVENT_TYPE_N_OnUpCardLevel:
            RefreshBase();
            RefreshUpLvBox();
            RefreshAttrBox();
            UICommonFun::PlaySound(kLevelUpSound);
            break;
        // RefreshBase first: it copies the skin in use into _skinID, which RefreshModel then
        // reads. In the other order the old skin would be drawn.
        case EVENT_TYPE_N_OnChangeCardSkin:
            RefreshBase();
            RefreshModel(false);
            break;
        // This window's model makes way while the level-up success window is open, and comes back
        // without its entry animation once that window hides.
        case EVENT_TYPE_UI_OnPanelShow:
            if (arg1 == static_cast<int32_t>(UI_WND::WT_CardUpSucPanel)) {
                ClearModel();
            }
            break;
        case EVENT_TYPE_UI_OnPanelHide:
            if (arg1 == static_cast<int32_t>(UI_WND::WT_CardUpSucPanel)) {
                RefreshModel(false);
            }
            break;
        default:
            break;
    }
}

std::vector<std::string> UICardDetail::GetReportTexts() const {
    // Read from the stores: the shown line is written before this window draws.
    const int32_t cardID = m_ShowParam1;
    const CardSetting* card = Card(cardID);
    if (card == nullptr || ConfigManager::Inst == nullptr) {
        return {};
    }
    const CardData::CardInfo* info = Record(cardID);
    const int32_t level = info != nullptr ? info->m_Level : 1;
    const int32_t copies = info != nullptr ? info->m_HaveCount : 0;
    const CardUpLevel* next = UpLevel(card->quality, level + 1);
    // With 3 copies held and 10 needed this gives "3/10"; at the top level, or without a row for
    // the next one, it gives the maximum-level text.
    const std::string progress =
        level < card->maxlevel && next != nullptr
            ? std::to_string(copies) + "/" + std::to_string(next->requireselfcount)
            : UICommonFun::GetUIStr("maxLv");
    return {ConfigManager::Inst->GetCardName(card, 0), "level " + std::to_string(level), progress};
}

void UICardDetail::RefreshPanel() {
    SetVisible(_tab2Red, false);
    // A zero flag opens the card for viewing only: the plain preview page, no operate page and no
    // red dot.
    if (_showOperateBtn != 0) {
        if (CanLevelUp(_cardID, true)) {
            SetPage(_previewCtrl, kPreviewAffordable);
            SetVisible(_tab2Red, true);
        } else {
            SetPage(_previewCtrl, kPreviewPlain);
        }
        SetPage(_canOperateCtrl, kOperate);
    } else {
        SetPage(_previewCtrl, kPreviewPlain);
        SetPage(_canOperateCtrl, kNoOperate);
    }
    // The base step goes before the model step for the sake of _skinID. Only this full refresh
    // plays the model's entry animation.
    RefreshBase();
    RefreshAttrBox();
    RefreshUpLvBox();
    RefreshModel(true);
}

void UICardDetail::RefreshBase() {
    const CardSetting* card = Card(_cardID);
    // Clears instead of just returning, because the window is reused and would otherwise keep the
    // previous card's face and texts.
    if (card == nullptr || ConfigManager::Inst == nullptr) {
        ClearBase();
        return;
    }
    const ConfigManager& config = *ConfigManager::Inst;
    UICardCom::ShowSelfCard(_cardID, _cardTemp, false);
    SetUrl(_colorbg1, UICardCom::QualityUrl(UICardCom::COLOR_BG2, card->quality));
    SetUrl(_colorbg2, UICardCom::QualityUrl(UICardCom::COLOR_BG2, card->quality));
    SetUrl(_topBg, UIComFill::TableUrl(UICardCom::kPkgUrl, COLOR_BG, card->quality));
    SetText(_classValue, UICommonFun::GetUIStr(OccupationTextKey(card->occupation)));
    SetUrl(_classIcon, UICardCom::ClassIconUrl(card->occupation));
    SetText(_orientationValue, config.GetStr(LAN_TYPE::Card, card->orientation));

    const CardData::CardInfo* info = Record(_cardID);
    int32_t level = info != nullptr ? info->m_Level : 1;
    const int32_t copies = info != nullptr ? info->m_HaveCount : 0;
    _skinID = info != nullptr ? info->m_UseSkinID : 0;
    if (config.IsSeasonSpecialCard(_cardID)) {
        SetPage(_stCardCtrl, 1);
        const World* world = World::Current();
        if (world != nullptr) {
            SetText(_seasonEndTime, UICommonFun::GetNearTime(ClampedMath::Sub(
                                        world->m_SeasonFinishTime, world->GetServerTime())));
        }
        // A season card is shown at no less than the configured level: with a floor of 5, a
        // recorded 3 shows as 5 and a recorded 7 stays 7. This has to come before the skill texts
        // and the search for the next level, which both use the raised value.
        level = std::max(level, config.GetConfig(CONST_CONFIG_KEY::cskSeasonSpecialCardLevel));
    } else {
        SetPage(_stCardCtrl, 0);
    }
    SetText(_heroName, config.GetCardName(card, 0));
    SetSkillTexts(_cardID, level, _skillDesc, _passiveDesc1, _passiveDesc2);
    SetUrl(_lvBar, UICardCom::QualityUrl(UICardCom::CARD_LV_BAR, card->quality));
    SetUrl(_lvIcon, UICardCom::QualityUrl(UICardCom::CARD_LV_ICON, card->quality));
    SetText(_curLv, std::to_string(level));

    const CardUpLevel* next = UpLevel(card->quality, level + 1);
    // Both tests are needed: the card may have reached its own maximum although its quality has
    // further rows, or the next row may not exist.
    if (level < card->maxlevel && next != nullptr) {
        const int32_t need = next->requireselfcount;
        SetText(_lvValue, std::to_string(copies) + "/" + std::to_string(need));
        if (_lvBar != nullptr) {
            // The bar fills in proportion to the copies, rounded down: 3 of 10 gives three tenths
            // of kLvBarWidth, and 12 of 10 stops at the full width. The product is taken in 64
            // bits so that a large count cannot overflow, the test of need keeps zero out of the
            // division, and the final max turns a negative count into an empty bar.
            const int64_t width = copies >= need ? kLvBarWidth
                                  : need > 0     ? int64_t{copies} * kLvBarWidth / need
                                                 : 0;
            _lvBar->SetWidth(static_cast<float>(std::max<int64_t>(width, 0)));
        }
    } else {
        SetText(_lvValue, UICommonFun::GetUIStr("maxLv"));
    }

    // The dot and the use button start switched off, so a view-only card, or one that fails the
    // tests below, does not keep the previous card's state.
    SetVisible(_tab2Red, false);
    SetPage(_useBtnCtrl, kUseNotOffered);
    if (_showOperateBtn != 0) {
        const CardData* cards = Cards();
        // Use is offered only for a card the player has a record of and whose battle index is 0 or
        // less.
        if (cards != nullptr && cards->GetBattleCardIndex(_cardID) <= 0 && info != nullptr) {
            SetPage(_useBtnCtrl, kUseOffered);
        }
        SetVisible(_tab2Red, CanLevelUp(_cardID, true));
    }
    CardData* cards = Cards();
    SetVisible(_skinRed, cards != nullptr && cards->IsShowCardSkinNotice(_cardID));
}

// Empties what RefreshBase fills. The attribute fields are not touched here, as RefreshAttrBox
// blanks its own.
void UICardDetail::ClearBase() {
    UICardCom::ShowEmptyCard(_cardTemp);
    for (platform::ui::Loader* loader :
         {_colorbg1, _colorbg2, _topBg, _classIcon, _lvBar, _lvIcon}) {
        SetUrl(loader, "");
    }
    for (platform::ui::TextField* field :
         {_classValue, _orientationValue, _heroName, _skillDesc, _passiveDesc1, _passiveDesc2,
          _curLv, _lvValue, _seasonEndTime}) {
        SetText(field, "");
    }
    // Forgets the previous card's skin, so that a following RefreshModel does not ask for it.
    _skinID = 0;
    SetPage(_stCardCtrl, 0);
    SetPage(_useBtnCtrl, kUseNotOffered);
    SetVisible(_tab2Red, false);
    SetVisible(_skinRed, false);
}

void UICardDetail::RefreshAttrBox() {
    const CardSetting* card = Card(_cardID);
    const CardData::CardInfo* info = Record(_cardID);
    const int32_t level = info != nullptr ? info->m_Level : 1;
    // The attributes combine the card's own row with the row for its quality and level; if either
    // is missing there is nothing to compute and the fields are blanked.
    const CardUpLevel* row = card != nullptr ? UpLevel(card->quality, level) : nullptr;
    if (row == nullptr) {
        // A reused window must not go on showing the previous card's values.
        for (platform::ui::TextField* field : {_attack, _life, _armor, _attackType, _attackSpeed}) {
            SetText(field, "");
        }
        return;
    }
    SetText(_attack, std::to_string(CardAttackAtLevel(*card, *row)));
    SetText(_life, std::to_string(CardLifeAtLevel(*card, *row)));
    SetText(_armor, std::to_string(CardShieldAtLevel(*card, *row)));
    SetText(_attackType, UICommonFun::GetUIStr(card->damagetype));
    const CardData* cards = Cards();
    SetText(_attackSpeed,
            UICommonFun::FormatStr(
                UICommonFun::GetUIStr("attackspeed"),
                cards != nullptr ? cards->GetAttackInterval(_cardID) : std::string()));
}

void UICardDetail::RefreshUpLvBox() {
    const CardSetting* card = Card(_cardID);
    const CardData::CardInfo* info = Record(_cardID);
    // OnPreviewListRender compares against these two, so they are set before the list is filled
    // below. A card without a record counts as level 1.
    _tempCardLevel = 1;
    _tempCardQuality = 1;
    if (card != nullptr && info != nullptr) {
        _tempCardLevel = info->m_Level;
        _tempCardQuality = card->quality;
    }
    // Null for a card without a record, at its maximum level, or with no row for the next level;
    // each of these hides the upgrade button.
    const CardUpLevel* next = card != nullptr && info != nullptr && info->m_Level < card->maxlevel
                                  ? UpLevel(card->quality, info->m_Level + 1)
                                  : nullptr;
    if (next != nullptr) {
        const PlayerData* player =
            DataManager::Inst != nullptr ? &DataManager::Inst->m_Player : nullptr;
        // Missing player data counts as holding nothing, so a positive price turns red. With a
        // price of 800, holding 500 gives red and holding 800 gives white.
        const int32_t money = player != nullptr ? player->m_Money : 0;
        std::string cost = CostText("UpCardCost1", money, next->requiremoney);
        // The stone price is added to the same text only if the level asks for stones.
        if (next->requirestone > 0) {
            const int32_t stones = player != nullptr ? player->GetCurrency(static_cast<int32_t>(
                                                           LogicDef::CURRENCY_TYPE::ctUpCardStone))
                                                     : 0;
            cost += CostText("UpCardCost2", stones, next->requirestone);
        }
        SetText(_upCost, cost);
        if (_upBtn != nullptr) {
            _upBtn->SetVisible(_showOperateBtn != 0);
            _upBtn->SetGrayed(!CanLevelUp(_cardID, false));
        }
    } else {
        SetVisible(_upBtn, false);
    }
    // Keeps its own copy of the ids, because the renderer looks them up by index whenever the list
    // draws a row.
    _previewIDs.clear();
    if (ConfigManager::Inst != nullptr) {
        if (const std::vector<int32_t>* ids = ConfigManager::Inst->GetCardPreviewIDs(_cardID)) {
            _previewIDs = *ids;
        }
    }
    if (_previewList != nullptr) {
        _previewList->SetNumItems(static_cast<int>(_previewIDs.size()));
        // A reused window would otherwise open at the scroll position left by the previous card.
        if (auto* pane = _previewList->scrollPane()) {
            pane->ScrollTop();
        }
    }
}

void UICardDetail::OnPreviewListRender(int index, platform::ui::Object* item) {
    using namespace platform::ui;
    auto* row = dynamic_cast<Component*>(item);
    // The index is checked against the id list and not the item count, since it is used to read
    // that list.
    if (row == nullptr || index < 0 || static_cast<std::size_t>(index) >= _previewIDs.size()) {
        return;
    }
    const UpSkillPreviewSetting* preview =
        FindRow(&ConfigExport::GetUpSkillPreviewSetting, _previewIDs[index]);
    if (preview == nullptr || ConfigManager::Inst == nullptr) {
        return;
    }
    auto* desc = UIBind::Child<TextField>(row, "desc");
    SetText(UIBind::Child<TextField>(row, "lvl"), std::to_string(preview->requirelevel));
    SetText(desc, ConfigManager::Inst->GetStr(LAN_TYPE::UpSkillPreviewTB, preview->desc));
    auto* icon = UIBind::Child<Loader>(row, "icon");
    // A skill opens at exactly its required level: with 5 required, level 4 is locked and level 5
    // is not. An open one gets the level icon of the card's quality and a green description, a
    // locked one the lock icon and white.
    const bool locked = _tempCardLevel < preview->requirelevel;
    SetUrl(icon, locked ? std::string(kLockedSkillIcon)
                        : UICardCom::QualityUrl(UICardCom::CARD_LV_ICON, _tempCardQuality));
    if (desc != nullptr) {
        desc->SetColor(locked ? kColorWhite : kColorGreen);
    }
}

// Draws the look for the stored card and skin; without one, nothing is shown and _showObj is left
// as it was.
void UICardDetail::RefreshModel(bool isShowAni) {
    const NpcRepresent* look = UICommonFun::GetCardRepresent(_cardID, _skinID);
    if (look == nullptr) {
        return;
    }
    ShowModel(_showObj, *look, kModelPosition, kModelScale, _modelBox, isShowAni);
}

void UICardDetail::ClearModel() {
    ReleaseModel(_showObj, _modelBox);
}

void UICardDetail::OnUseBtnClick() {
    // Relies on the page RefreshBase chose instead of repeating its tests, so the click and the
    // button's look agree.
    if (_useBtnCtrl != nullptr && _useBtnCtrl->selectedIndex() == kUseNotOffered) {
        return;
    }
    if (UIWndManager* windows = UIManager::Windows()) {
        // The card goes to the main card window if that exists; either way this window closes, so
        // the player returns to what lies beneath.
        if (auto* main = dynamic_cast<UICardMainPanel*>(windows->GetPanel(UI_WND::WT_CardMain))) {
            main->ShowUseCard(_cardID);
        }
    }
    Hide();
}

// Nothing is redrawn here: the new level appears when EVENT_TYPE_N_OnUpCardLevel arrives.
void UICardDetail::OnUpBtnClick() {
    if (CardData* cards = Cards()) {
        cards->RequestUpCardLevel(_cardID);
    }
}

// This window stays open under the skin window, and a skin chosen there reaches it as
// EVENT_TYPE_N_OnChangeCardSkin.
void UICardDetail::OnSkinBtnClick() {
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->ShowPanel(UI_WND::WT_CardSkinPanel, _cardID, 0, 0, 0);
    }
}

}  // namespace game
