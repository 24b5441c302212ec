/*
 * Draws one core card's synergy group from the battle store. OnShow takes the card id from the
 * show parameter and hides the panel when no config row has it; otherwise RefreshOccBox reads the
 * occupation, skill states and star level and fills _showCardList. CardListOnRender then draws
 * each slot from that vector by index, so the vector must be complete before the list gets its
 * item count. Init has to run first, because it finds the widgets and installs the renderer.
 */
#include "ui/battle/UIBattleGroupDetail.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigRow.h"
#include "config/tables/CardSetting.h"
#include "data/BattleData.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UICardCom.h"
#include "ui/widgets/UICardSmallCom.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

constexpr int kShowCardPage = 0;
constexpr int kEmptySlotPage = 1;
constexpr int kGroupNowPage = 0;
constexpr int kGroupTargetPage = 1;
// The skin in use of an owned card.
constexpr int32_t kUsedSkin = -1;

const BattleData* Battle() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Battle : nullptr;
}

// Clamps each channel to 0..1, scales it to 255, rounds it and packs the three as 0xRRGGBB; alpha
// is dropped. For example, (1, 0.5, 0) gives 255, 128 and 0, so 0xFF8000.
uint32_t Rgb(const platform::engine::Color& color) {
    const auto channel = [](float value) {
        return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return channel(color.r) << 16 | channel(color.g) << 8 | channel(color.b);
}

void SetSkill(platform::ui::TextField* field, const std::string& text, bool active) {
    if (field != nullptr) {
        field->SetText(text);
        // These strings hold the same values as kActiveColor and kInactiveColor but are not
        // derived from them, so changing one leaves the other as it was.
        field->SetColor(Rgb(UICommonFun::FormatColor(active ? "#6ef683" : "#adadad")));
    }
}

// A card component: the small card at a star level, greyed without its tick when it is not
// reached.
void ShowCardCom(platform::ui::Component* com, int32_t cardID, int32_t star, bool reached) {
    if (com == nullptr) {
        return;
    }
    // A negative star level is drawn as 0; whether the card counts as reached is passed separately
    // and does not follow from the star.
    UICardSmallCom::ShowCard(cardID, std::max(star, 0), 0,
                             UIBind::Child<platform::ui::Component>(com, "card"), nullptr,
                             kUsedSkin);
    com->SetGrayed(!reached);
    UIComFill::SetVisible(com, "gou", reached);
    UIComFill::SetPage(com, "showCard", kShowCardPage);
}

void SetPage(platform::ui::Component* view, int page) {
    if (view != nullptr) {
        UIComFill::SetPage(view, "group", page);
    }
}

}  // namespace

UIBattleGroupDetail::UIBattleGroupDetail() : UIBasePanel(UI_WND::WT_BattleGroupDetail) {}

void UIBattleGroupDetail::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _titleDesc = UIBind::Child<TextField>(m_View, "titleDesc");
    _cardsTitle = UIBind::Child<TextField>(m_View, "cardsTitle");
    _skillDesc1 = UIBind::Child<TextField>(m_View, "skillDesc1");
    _skillDesc2 = UIBind::Child<TextField>(m_View, "skillDesc2");
    _curCard = UIBind::Child<Component>(m_View, "card");
    _destCard = UIBind::Child<Component>(m_View, "cardDest");
    _cardList = UIBind::Child<List>(m_View, "cards");
    _buff = UIBind::Child<Component>(m_View, "buff");
    // The result is dropped: the lookup only makes sure that the view has the controller whose
    // page SetPage switches.
    UIBind::Ctrl(m_View, "group");
    if (_cardList != nullptr) {
        // The lambda holds a raw this, so the list must not render after the panel is gone.
        _cardList->itemRenderer = [this](int index, Object* item) {
            CardListOnRender(index, item);
        };
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIBattleGroupDetail::OnShow() {
    UIBasePanel::OnShow();
    _coreCardID = m_ShowParam1;
    // Checked before drawing, since RefreshOccBox returns early on an unknown card and would leave
    // the previous card's texts on screen.
    if (FindRow(&ConfigExport::GetCardSetting, _coreCardID) == nullptr) {
        Hide();
        return;
    }
    RefreshOccBox();
}

void UIBattleGroupDetail::RefreshOccBox() {
    const CardSetting* core = FindRow(&ConfigExport::GetCardSetting, _coreCardID);
    const BattleData* battle = Battle();
    // A non-null battle also proves that DataManager::Inst exists, which the m_Card access below
    // relies on.
    if (core == nullptr || battle == nullptr) {
        return;
    }
    const CardData& cards = DataManager::Inst->m_Card;
    _occupation = core->occupation;
    const std::string name = UICommonFun::GetUIStr(OccupationTextKey(_occupation));
    if (_titleDesc != nullptr) {
        _titleDesc->SetText(name);
    }
    if (_cardsTitle != nullptr) {
        _cardsTitle->SetText(UICommonFun::FormatStr2(LAN_TYPE::UI, "battlegroup2", name));
    }
    const CardData::CardInfo* owned = cards.GetCardInfo(_coreCardID);
    // A card the player does not own is described at level 1.
    const int32_t level = owned != nullptr ? owned->m_Level : 1;
    const bool active1 = battle->IsActiveGroup(_coreCardID, 1);
    const bool active2 = battle->IsActiveGroup(_coreCardID, 2);
    SetSkill(_skillDesc1,
             UICommonFun::GetUIStr("cardskill1") + cards.GetCardSkillDesc(_coreCardID, 1, level, 0),
             active1);
    SetSkill(_skillDesc2,
             UICommonFun::GetUIStr("cardskill2") + cards.GetCardSkillDesc(_coreCardID, 2, level, 0),
             active2);

    const int32_t star = battle->GetCardStarLv(_coreCardID);
    ShowCardCom(_curCard, _coreCardID, star, star > 0);
    SetPage(m_View, kGroupNowPage);
    // The slots leave out the core card, which is drawn separately: a target of 3 cards needs 2
    // others, a target of 5 needs 4.
    std::size_t slots = 2;
    // The second card is drawn only once the first skill works. With both skills active it repeats
    // the current star; with the first alone it shows kMaxStar. At star 2 that means a grey 4-star
    // card and the target page, at star 4 a ticked card and the group-now page.
    if (active1 && active2) {
        ShowCardCom(_destCard, _coreCardID, star, true);
        slots = 4;
    } else if (active1) {
        ShowCardCom(_destCard, _coreCardID, kMaxStar, star >= kMaxStar);
        SetPage(m_View, star >= kMaxStar ? kGroupNowPage : kGroupTargetPage);
        slots = 4;
    }
    UIComFill::SetUrl(_buff, "type", UICardCom::ClassIconUrl(_occupation));
    UIComFill::SetUrl(_buff, "bg", slots == 2 ? "ui://main/i_buff_di1" : "ui://main/i_buff_di2");
    UIComFill::SetText(_buff, "count", slots == 2 ? "3" : "5");

    _showCardList.clear();
    if (const std::vector<int32_t>* members = battle->m_AllMatchGroupCards.Find(_coreCardID)) {
        // Takes members in the group's own order and stops when the slots are full, so further
        // members on the stage are not listed.
        for (int32_t member : *members) {
            if (_showCardList.size() >= slots) {
                break;
            }
            if (member != _coreCardID && battle->IsCardInState(member)) {
                _showCardList.push_back(member);
            }
        }
    }
    // Pads with 0, which the renderer reads as an empty slot. Two members found for 4 slots give
    // {a, b, 0, 0}. It never shortens the list, because the loop stops at slots.
    _showCardList.resize(slots, 0);
    if (_cardList != nullptr) {
        _cardList->SetNumItems(static_cast<int>(_showCardList.size()));
    }
}

void UIBattleGroupDetail::CardListOnRender(int index, platform::ui::Object* item) {
    auto* com = dynamic_cast<platform::ui::Component*>(item);
    const BattleData* battle = Battle();
    if (com == nullptr || battle == nullptr || index < 0 ||
        index >= static_cast<int>(_showCardList.size())) {
        return;
    }
    const int32_t card = _showCardList[index];
    if (card > 0) {
        UICardSmallCom::ShowCard(card, battle->GetCardStarLv(card), 0,
                                 UIBind::Child<platform::ui::Component>(com, "card"), nullptr,
                                 kUsedSkin);
        UIComFill::SetPage(com, "showCard", kShowCardPage);
        UIComFill::SetVisible(com, "gou", true);
        return;
    }
    // Both branches set the page and the tick, so an item drawn earlier as the other kind does not
    // keep its old look.
    UIComFill::SetPage(com, "showCard", kEmptySlotPage);
    UIComFill::SetVisible(com, "gou", false);
    if (FindRow(&ConfigExport::GetCardSetting, _coreCardID) != nullptr) {
        UIComFill::SetUrl(com, "classIcon", UICardCom::ClassIconUrl(_occupation));
    }
}

}  // namespace game
