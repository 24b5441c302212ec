/*
 * Draws a battle card in two passes: RefreshCardBase writes values computed from the config at the
 * card's level, then RefreshServerAttr writes over life, attack and shield once the server has
 * answered. OnShow turns the show parameters into _npcID, _cardID, _skinID and the unit list, and
 * RefreshPanel draws from those fields. A click in the unit list changes the same fields and runs
 * RefreshPanel again. An _npcID of 0 means there is no unit, so the window draws the bare card and
 * sends no attribute request.
 */
#include "ui/cards/UICardDetailBattle.h"

#include <any>
#include <cmath>
#include <string>

#include "config/ConfigManager.h"
#include "config/tables/CardSetting.h"
#include "config/tables/CardUpLevel.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/ZvMath.h"
#include "data/BattleData.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/CardWindowCommon.h"
#include "ui/widgets/UICardCom.h"
#include "world/Npc.h"
#include "world/World.h"

namespace game {

namespace {

using namespace CardWindowCommon;

const BattleData* Battle() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Battle : nullptr;
}

// An ID of 0 gives nullptr without asking the world. RefreshPanel relies on this to tell a plain
// card from a unit, and OnClickUsedListItem to ignore a click that hit no row.
const Npc* SceneNpc(uint32_t npcID) {
    const World* world = World::Current();
    return world != nullptr && npcID != 0 ? world->GetNpc(npcID) : nullptr;
}

// The skin depends on the unit's template as well as its card; without card data it falls back to
// 0.
int32_t SkinOf(const Npc& npc) {
    const CardData* cards = Cards();
    return cards != nullptr ? cards->GetCardSkinID(npc.m_CardID, npc.m_TemplateID) : 0;
}

std::string SpeedText(const std::string& value) {
    return UICommonFun::FormatStr(UICommonFun::GetUIStr("attackspeed"), value);
}

}  // namespace

UICardDetailBattle::UICardDetailBattle() : UIBasePanel(UI_WND::WT_CardDetailBattle) {}

// _star has to be bound before _starCtrl, because the controller is looked up on that component
// and not on the window. Handlers are attached only to widgets that were found.
void UICardDetailBattle::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _card = UIBind::Child<Component>(m_View, "card");
    _star = UIBind::Child<Component>(m_View, "star");
    _starCtrl = UIBind::Ctrl(_star, "star");
    _skillDesc = UIBind::Child<TextField>(m_View, "skillDesc");
    _passiveDesc1 = UIBind::Child<TextField>(m_View, "passiveSkill1");
    _passiveDesc2 = UIBind::Child<TextField>(m_View, "passiveSkill2");
    _attackLa = UIBind::Child<TextField>(m_View, "attcValue");
    _typeLa = UIBind::Child<TextField>(m_View, "typedesc");
    _shieldLa = UIBind::Child<TextField>(m_View, "defValue");
    _lifeLa = UIBind::Child<TextField>(m_View, "lifeValue");
    _speedLa = UIBind::Child<TextField>(m_View, "attcspeedValue");
    _classLa = UIBind::Child<TextField>(m_View, "classValue");
    _classBg = UIBind::Child<Loader>(m_View, "classbg");
    _classIcon = UIBind::Child<Loader>(m_View, "classicon");
    _sellBtn = UIBind::Child<Button>(m_View, "sellBtn");
    _usedList = UIBind::Child<List>(m_View, "usedList");
    _haveTabList = UIBind::Ctrl(m_View, "haveTabList");
    if (_sellBtn != nullptr) {
        _sellBtn->onClick.Add([this] { OnSellBtnClick(); });
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
    if (_usedList != nullptr) {
        _usedList->itemRenderer = [this](int index, Object* row) { RenderUsedList(index, row); };
        _usedList->onClickItem.Add([this] { OnClickUsedListItem(); });
    }
}

// The first parameter holds either a unit ID or a card ID. The second, the skin, is read only for
// a card, since a unit's skin comes from SkinOf. The third turns selling on when above 0.
void UICardDetailBattle::OnShow() {
    UIBasePanel::OnShow();
    _showSellBtn = m_ShowParam3 > 0;
    // A negative level stands for level 1, while 0 is kept: -1 gives 1, 0 gives 0 and 7 gives 7.
    _cardLevel = m_ShowParam4 < 0 ? 1 : m_ShowParam4;
    // The window is reused, so units listed by an earlier showing have to go before this one fills
    // the list.
    _allCardList.clear();
    const auto id = static_cast<uint32_t>(m_ShowParam1);
    if (ZvMath::IS_NPC(id)) {
        _npcID = id;
        const Npc* npc = SceneNpc(id);
        const BattleData* battle = Battle();
        if (npc != nullptr && battle != nullptr) {
            _cardID = npc->m_CardID;
            _skinID = SkinOf(*npc);
            const World* world = World::Current();
            // The unit's employer decides whose units are listed: m_BattleCards if it is the local
            // player, m_DestBattleCards otherwise.
            _isSelfCardList = world != nullptr && npc->m_Employer == world->m_ClientPlayerID;
            for (const BattleData::BattleCardInfo& entry :
                 _isSelfCardList ? battle->m_BattleCards : battle->m_DestBattleCards) {
                // Entries without a card are left out, so row numbers in the list follow
                // _allCardList and not the positions in the battle data.
                if (entry.m_CardID > 0) {
                    _allCardList.push_back(entry.m_NpcID);
                }
            }
        }
    } else {
        _npcID = 0;
        _cardID = m_ShowParam1;
        _skinID = m_ShowParam2;
    }
    // This follows the filling because RenderUsedList reads _allCardList by row. It also runs for
    // a plain card, where the count of 0 empties the list.
    if (_usedList != nullptr) {
        _usedList->SetNumItems(static_cast<int>(_allCardList.size()));
    }
    SetPage(_haveTabList, _showSellBtn ? 0 : 1);
    RefreshPanel();
}

void UICardDetailBattle::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // The stored attributes are read without a unit ID beside them, so the event's argument is
    // what ties them to a unit. An answer that arrives after the player has switched to another
    // unit is dropped here.
    if (evt == EVENT_TYPE_N_OnRespondNpcAttribute && _npcID != 0 &&
        static_cast<uint32_t>(EventManager::Inst().m_Arg1) == _npcID) {
        RefreshServerAttr();
    }
}

std::vector<std::string> UICardDetailBattle::GetReportTexts() const {
    // Read from the scene and the stores: the shown line is written before this window draws.
    const auto id = static_cast<uint32_t>(m_ShowParam1);
    const Npc* npc = ZvMath::IS_NPC(id) ? SceneNpc(id) : nullptr;
    // There are three cases: a unit in the scene gives its own card, a unit ID with no unit gives
    // 0, and anything else is a card ID already. The middle case keeps a unit ID from being looked
    // up as a card.
    const int32_t cardID = npc != nullptr ? npc->m_CardID : (ZvMath::IS_NPC(id) ? 0 : m_ShowParam1);
    const int32_t level = npc != nullptr ? npc->m_CardLevel : (m_ShowParam4 < 0 ? 1 : m_ShowParam4);
    const CardSetting* card = Card(cardID);
    const CardUpLevel* row = card != nullptr ? UpLevel(card->quality, level) : nullptr;
    if (row == nullptr || ConfigManager::Inst == nullptr) {
        return {};
    }
    // The server's attributes come later; the event log tells them.
    return {ConfigManager::Inst->GetCardName(card, 0), "level " + std::to_string(level),
            "attack " + std::to_string(CardAttackAtLevel(*card, *row)) + ", life " +
                std::to_string(CardLifeAtLevel(*card, *row)) + ", shield " +
                std::to_string(CardShieldAtLevel(*card, *row))};
}

// With a unit, card, level and star are read from the scene at each refresh; _cardLevel serves
// only the case without one.
void UICardDetailBattle::RefreshPanel() {
    const Npc* npc = SceneNpc(_npcID);
    if (npc == nullptr) {
        RefreshCardBase(_cardID, _cardLevel, 0);
        SetVisible(_sellBtn, false);
        return;
    }
    RefreshCardBase(npc->m_CardID, npc->m_CardLevel, npc->m_StarLevel);
    // This must come after RefreshCardBase, which has just written the card's configured interval
    // into the same field; the unit's current speed replaces it.
    SetText(_speedLa, SpeedText(FormatUnitSpeed(npc->m_AttackSpeed)));
    // The store may still hold another unit's attributes: the card's values at its level stay
    // until the answer for this unit comes.
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(c2s_request_npc_attribute, {static_cast<int32_t>(_npcID)}, true);
    }
    const BattleData* battle = Battle();
    if (_showSellBtn && _usedList != nullptr) {
        for (std::size_t i = 0; i < _allCardList.size(); ++i) {
            // Marks the shown unit's row, which keeps the list in step when the window opens on a
            // unit further down.
            if (_allCardList[i] == _npcID) {
                _usedList->SetSelectedIndex(static_cast<int>(i));
            }
        }
    }
    bool own = false;
    if (_showSellBtn && battle != nullptr) {
        for (const BattleData::BattleCardInfo& entry : battle->m_BattleCards) {
            // Both IDs must match, so an entry that has the unit's ID but another card does not
            // offer the sale.
            own = own || (entry.m_NpcID == _npcID && entry.m_CardID == npc->m_CardID);
        }
    }
    SetVisible(_sellBtn, own);
}

// The level row is chosen by the card's quality together with the level, so a missing card and a
// level without a row both end in the cleared look.
void UICardDetailBattle::RefreshCardBase(int32_t cardID, int32_t level, int32_t star) {
    const CardSetting* card = Card(cardID);
    const CardUpLevel* row = card != nullptr ? UpLevel(card->quality, level) : nullptr;
    if (row == nullptr || ConfigManager::Inst == nullptr) {
        // A reused window must not go on showing the card before.
        UICardCom::ShowBattleCard(0, level, 0, _card);
        for (platform::ui::TextField* field : {_skillDesc, _passiveDesc1, _passiveDesc2, _classLa,
                                               _typeLa, _speedLa, _lifeLa, _attackLa, _shieldLa}) {
            SetText(field, "");
        }
        SetUrl(_classBg, "");
        SetUrl(_classIcon, "");
        return;
    }
    UICardCom::ShowBattleCard(cardID, level, _skinID, _card);
    // Stars count from 1 and pages from 0, so 3 stars select page 2. A plain card is passed with 0
    // stars and selects no page.
    if (_starCtrl != nullptr && star > 0 && star <= _starCtrl->pageCount()) {
        _starCtrl->SetSelectedIndex(star - 1);
    }
    SetSkillTexts(cardID, level, _skillDesc, _passiveDesc1, _passiveDesc2);
    SetUrl(_classBg, UICardCom::QualityUrl(UICardCom::CLASS_BG, card->quality));
    SetUrl(_classIcon, UICardCom::ClassIconUrl(card->occupation));
    SetText(_classLa, UICommonFun::GetUIStr(OccupationTextKey(card->occupation)));
    SetText(_typeLa, UICommonFun::GetUIStr(card->damagetype));
    const CardData* cards = Cards();
    SetText(_speedLa, SpeedText(cards != nullptr ? cards->GetAttackInterval(cardID) : ""));
    SetText(_lifeLa, std::to_string(CardLifeAtLevel(*card, *row)));
    SetText(_attackLa, std::to_string(CardAttackAtLevel(*card, *row)));
    SetText(_shieldLa, std::to_string(CardShieldAtLevel(*card, *row)));
}

// Takes whatever the battle store holds, so the caller has to make sure first that it belongs to
// the shown unit. The sell price is also written here, since it comes with the same data.
void UICardDetailBattle::RefreshServerAttr() {
    const BattleData* battle = Battle();
    if (battle == nullptr) {
        return;
    }
    SetText(_lifeLa, std::to_string(battle->m_Life));
    SetText(_attackLa, std::to_string(battle->m_Attack));
    SetText(_shieldLa, std::to_string(battle->m_Shield));
    if (_sellBtn != nullptr) {
        _sellBtn->SetTitle(
            UICommonFun::FormatStr(UICommonFun::GetUIStr("SellBtn"), battle->m_SellMoney));
    }
}

void UICardDetailBattle::RenderUsedList(int index, platform::ui::Object* item) {
    auto* row = dynamic_cast<platform::ui::Button*>(item);
    // The index is checked against _allCardList before use, and a row that is not a button is left
    // alone.
    if (row == nullptr || index < 0 || static_cast<std::size_t>(index) >= _allCardList.size()) {
        return;
    }
    const uint32_t npcID = _allCardList[index];
    row->SetData(npcID);
    SetVisible(UIBind::Child<platform::ui::Object>(row, "red"), false);
    const Npc* npc = SceneNpc(npcID);
    const CardSetting* card = npc != nullptr ? Card(npc->m_CardID) : nullptr;
    if (card != nullptr && ConfigManager::Inst != nullptr) {
        row->SetTitle(ConfigManager::Inst->GetCardName(card, 0));
    }
}

// Without a valid selection npcID stays 0, no unit is found and the panel is redrawn for the unit
// already shown. Otherwise unit, card and skin change together, because RefreshPanel draws the art
// with _skinID and the sale sends _cardID.
void UICardDetailBattle::OnClickUsedListItem() {
    uint32_t npcID = 0;
    if (_usedList != nullptr) {
        const int index = _usedList->selectedIndex();
        if (index >= 0 && static_cast<std::size_t>(index) < _allCardList.size()) {
            npcID = _allCardList[index];
        }
    }
    if (const Npc* npc = SceneNpc(npcID)) {
        _npcID = npcID;
        _cardID = npc->m_CardID;
        _skinID = SkinOf(*npc);
    }
    RefreshPanel();
}

// The request names the card and not the unit. The window closes even when nothing could be sent.
void UICardDetailBattle::OnSellBtnClick() {
    if (_cardID > 0) {
        if (NetClient* client = NetClient::Ins()) {
            client->DoRequest(c2s_sell_battle_card_request, {_cardID}, true);
        }
    }
    Hide();
}

std::string UICardDetailBattle::FormatUnitSpeed(int32_t attackSpeed) {
    if (attackSpeed <= 0) {
        return "";
    }
    // The value is rounded once, as whole hundredths, and the text is built from integers. A speed
    // of 150 gives 66.67, so 67 and "0.67"; a speed of 32 gives 312.5, which goes to the even 312
    // and "3.12".
    const auto cents = static_cast<int64_t>(std::nearbyint(100.0 * 100.0 / attackSpeed));
    std::string text = std::to_string(cents / 100);
    const int64_t frac = cents % 100;
    if (frac != 0) {
        text += '.';
        // The tenths digit is written even when it is 0, or 5 hundredths would read as 5 tenths: a
        // speed of 2000 gives "0.05". The hundredths digit is dropped when 0, so a speed of 200
        // gives "0.5".
        text += static_cast<char>('0' + frac / 10);
        if (frac % 10 != 0) {
            text += static_cast<char>('0' + frac % 10);
        }
    }
    return text;
}

}  // namespace game
