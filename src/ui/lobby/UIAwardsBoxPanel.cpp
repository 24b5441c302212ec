/*
 * Shows what a reward box holds, for four kinds of box: a rebate, a redeem, a present or a
 * competition reward. OnShow copies the show parameters, and RefreshPanel picks the page: fixed
 * items, random items, or cards to choose from. Each refresh first stores what the row renderers
 * read, such as _showPresentID, _showCardList or _showDropList, then sets the row count, and ends
 * with the state of the collect button. Collecting and choosing a card only send requests; the
 * selection event draws the box again.
 */
#include "ui/lobby/UIAwardsBoxPanel.h"

#include <algorithm>
#include <any>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/ConstConfigKey.h"
#include "config/tables/CardSetting.h"
#include "config/tables/CompeteRewardSetting.h"
#include "config/tables/PresentSetting.h"
#include "config/tables/RebateSetting.h"
#include "config/tables/RedeemSetting.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/EventContext.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

namespace {

using DT = LogicDef::DROP_TYPE;

// "type" pages and "colbtn" pages.
constexpr int kPageCards = 0;
constexpr int kPageFixed = 1;
constexpr int kPageRandom = 2;
constexpr int kBtnNone = 0;
constexpr int kBtnNotYet = 1;
constexpr int kBtnClaimable = 2;
constexpr int kBtnClaimed = 3;
// "color" of a random row: the random card drops by their rank, every other kind last.
constexpr int kColorOther = 4;

DataManager* Data() {
    return DataManager::Inst;
}

// Accepts null, as does RowCtrl below, so renderers can chain the two without testing for a row or
// view that lacks the part.
void SetPage(platform::ui::Controller* ctrl, int page) {
    if (ctrl != nullptr) {
        ctrl->SetSelectedIndex(page);
    }
}

platform::ui::Controller* RowCtrl(platform::ui::Component* row, const char* name) {
    return row != nullptr ? UIBind::Ctrl(row, name) : nullptr;
}

// The present's items with a picture, in the record's order.
std::vector<DropItem> PicturedItems(const PresentSetting& present) {
    std::vector<DropItem> items;
    for (const DropItem& item : PresentItems(present)) {
        // Both the row count and the renderer use this filter. If they differed, a row index would
        // point at the wrong item or past the end.
        if (!UICommonFun::GetDropIcon(item.droptype, item.dropparam).empty()) {
            items.push_back(item);
        }
    }
    return items;
}

// The present's items of the kinds a reward list shows, in the record's order.
std::vector<DropItem> ListedItems(const PresentSetting& present) {
    std::vector<DropItem> items;
    for (const DropItem& item : PresentItems(present)) {
        if (UIItemCom::IsShowDropType(item.droptype)) {
            // Serves the fixed page in the same way as PicturedItems serves the random one: count
            // and rows must come from the same filter.
            items.push_back(item);
        }
    }
    return items;
}

// The competition reward's gold, money and listed extra items; none without a record.
std::vector<UIAwardsBoxPanel::ShowDropInfo> CompeteEntries(int32_t rewardID) {
    std::vector<UIAwardsBoxPanel::ShowDropInfo> entries;
    const CompeteRewardSetting* reward = FindRow(&ConfigExport::GetCompeteRewardSetting, rewardID);
    if (reward == nullptr) {
        return entries;
    }
    // Gold and money are amounts in the record, not drops, so they are turned into entries with
    // parameter 0. Gold 500, money 0 and one extra of a listed kind give two entries.
    if (reward->gold > 0) {
        entries.push_back({static_cast<int32_t>(DT::dtGold), 0, reward->gold});
    }
    if (reward->money > 0) {
        entries.push_back({static_cast<int32_t>(DT::dtMoney), 0, reward->money});
    }
    for (const UIAwardsBoxPanel::ShowDropInfo& extra :
         {UIAwardsBoxPanel::ShowDropInfo{reward->droptype1, reward->dropparam1, reward->dropcount1},
          UIAwardsBoxPanel::ShowDropInfo{reward->droptype2, reward->dropparam2,
                                         reward->dropcount2}}) {
        if (UIItemCom::IsShowDropType(extra.droptype)) {
            entries.push_back(extra);
        }
    }
    return entries;
}

// The present a box of that kind and id shows; null for a competition reward or an unknown id.
const PresentSetting* BoxPresent(int32_t kind, int32_t id) {
    // 0 stands for no present and is kept for a competition reward, an unknown kind, or a redeem
    // or rebate id without a record.
    int32_t presentID = 0;
    if (kind == UIAwardsBoxPanel::kPresent) {
        presentID = id;
    } else if (kind == UIAwardsBoxPanel::kRedeem) {
        const RedeemSetting* redeem = FindRow(&ConfigExport::GetRedeemSetting, id);
        presentID = redeem != nullptr ? redeem->presentid : 0;
    } else if (kind == UIAwardsBoxPanel::kRebate) {
        const RebateSetting* rebate = FindRow(&ConfigExport::GetRebateSetting, id);
        presentID = rebate != nullptr ? rebate->presentid : 0;
    }
    return presentID != 0 ? FindRow(&ConfigExport::GetPresentSetting, presentID) : nullptr;
}

}  // namespace

void UIAwardsBoxPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _baseWnd = UIBind::Child<Component>(m_View, "bg");
    _randomList = UIBind::Child<List>(m_View, "randomList");
    _cardList = UIBind::Child<List>(m_View, "cardList");
    _dropList = UIBind::Child<List>(m_View, "dropList");
    _selDesc = UIBind::Child<TextField>(m_View, "selDesc");
    _typeCtrl = UIBind::Ctrl(m_View, "type");
    _colBtnCtrl = UIBind::Ctrl(m_View, "colbtn");
    if (_randomList != nullptr) {
        _randomList->itemRenderer = [this](int index, Object* row) {
            OnRandomListRender(index, row);
        };
    }
    if (_cardList != nullptr) {
        _cardList->itemRenderer = [this](int index, Object* row) { OnCardListRender(index, row); };
        _cardList->onClickItem.Add([this](EventContext& context) {
            // The pointer form of any_cast gives null for event data of another type, where the
            // value form would throw.
            if (auto* const* row = std::any_cast<Object*>(&context.data)) {
                OnCardBoxClick(*row);
            }
        });
    }
    if (auto* collect = UIBind::Child<Button>(m_View, "collectBtn")) {
        collect->onClick.Add([this] { OnCollectBtnClick(); });
    }
    if (auto* close = UIBind::Child<Button>(_baseWnd, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIAwardsBoxPanel::OnShow() {
    UIBasePanel::OnShow();
    _showType = m_ShowParam1;
    _showID = m_ShowParam2;
    // Only decides whether a collect state is shown; whether a claim is possible is worked out at
    // refresh and again at the click.
    _showCollectBtn = m_ShowParam3 != 0;
    RefreshPanel();
}

void UIAwardsBoxPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // Sent back after a card choice, so the redraw moves the chosen mark to the new card.
    if (evt == EVENT_TYPE_N_OnSyncPresentSelectCard) {
        RefreshPanel();
    }
}

void UIAwardsBoxPanel::RefreshPanel() {
    // The renderer has to be in place before the switch sets a row count. The kinds are tested as
    // one range of numbers, so a new kind that uses this list needs a value inside it.
    if (_dropList != nullptr && _showType >= kRebate && _showType <= kCompeteReward) {
        _dropList->itemRenderer = [this](int index, platform::ui::Object* row) {
            // The kind is read when a row is drawn, not when the renderer is installed, so it must
            // match the list that was filled last.
            if (_showType == kCompeteReward) {
                OnDropListRenderByCompeteReward(index, row);
            } else {
                OnDropListRender(index, row);
            }
        };
    }
    switch (_showType) {
        case kRebate:
            RefreshRebate(_showID);
            break;
        case kRedeem:
            RefreshRedeem(_showID);
            break;
        case kPresent:
            if (const PresentSetting* present =
                    FindRow(&ConfigExport::GetPresentSetting, _showID)) {
                if (IsPresentRandomDrop(*present)) {
                    // A present opened directly has no claim state, so if the collect button is
                    // asked for it shows as not yet claimable.
                    RefreshRandomPresent(_showID, false, false);
                } else {
                    RefreshPresent(_showID, false, false);
                }
            }
            break;
        case kCompeteReward:
            RefreshCompeteReward();
            break;
        default:
            break;
    }
}

void UIAwardsBoxPanel::RefreshRebate(int32_t rebateID) {
    const RebateSetting* rebate = FindRow(&ConfigExport::GetRebateSetting, rebateID);
    const PresentSetting* present =
        rebate != nullptr ? FindRow(&ConfigExport::GetPresentSetting, rebate->presentid) : nullptr;
    if (present == nullptr || Data() == nullptr) {
        return;
    }
    // The claim state belongs to the rebate and not to its present, so it is read here and handed
    // down to either page.
    const bool claimed = Data()->m_Rebate.IsRebateCollected(rebateID);
    const bool claimable = Data()->m_Rebate.CanGetRebate(rebateID, true, false);
    if (IsPresentRandomDrop(*present)) {
        RefreshRandomPresent(present->presentid, claimed, claimable);
    } else {
        RefreshPresent(present->presentid, claimed, claimable);
    }
}

void UIAwardsBoxPanel::RefreshRedeem(int32_t redeemID) {
    if (const RedeemSetting* redeem = FindRow(&ConfigExport::GetRedeemSetting, redeemID)) {
        RefreshPresent(redeem->presentid, false, false);
    }
}

void UIAwardsBoxPanel::RefreshRandomPresent(int32_t presentID, bool claimed, bool claimable) {
    // Has to be set first: ShownPresent looks the record up by this id, here and again for each
    // row drawn.
    _showPresentID = presentID;
    const PresentSetting* present = ShownPresent();
    if (present == nullptr) {
        return;
    }
    SetPage(_typeCtrl, kPageRandom);
    if (_randomList != nullptr) {
        _randomList->SetNumItems(static_cast<int>(PicturedItems(*present).size()));
    }
    // On this page a claim shows only on the button; the random rows carry no collected mark.
    RefreshBtnState(_showCollectBtn, claimed, claimable);
}

void UIAwardsBoxPanel::RefreshPresent(int32_t presentID, bool claimed, bool claimable) {
    _showPresentID = presentID;
    const PresentSetting* present = ShownPresent();
    if (present == nullptr) {
        return;
    }
    if (!HasPresentCardChoice(*present)) {
        SetPage(_typeCtrl, kPageFixed);
        // Set before the row count, because OnDropListRender reads it to mark each item as
        // collected.
        _dropShowCollected = claimed;
        if (_dropList != nullptr) {
            _dropList->SetNumItems(static_cast<int>(ListedItems(*present).size()));
        }
    } else {
        SetPage(_typeCtrl, kPageCards);
        // The list has to be built before its size is used, and it stays in place afterwards
        // because the renderer indexes it.
        BuildCardList(*present);
        if (_cardList != nullptr) {
            _cardList->SetNumItems(static_cast<int>(_showCardList.size()));
        }
        if (_selDesc != nullptr) {
            // The text depends on whether the present offers every card or only those the player
            // owns.
            _selDesc->SetText(UICommonFun::GetUIStr(
                present->canselectallcard != 0 ? "BuyCardShowL4" : "BuyCardShowL3"));
        }
    }
    RefreshBtnState(_showCollectBtn, claimed, claimable);
}

void UIAwardsBoxPanel::BuildCardList(const PresentSetting& present) {
    // Cleared ahead of the early return, so missing data gives an empty list and not the cards of
    // an earlier box.
    _showCardList.clear();
    DataManager* data = Data();
    const ConfigExport* tables = ConfigManager::Tables();
    if (data == nullptr || tables == nullptr) {
        return;
    }
    const ConfigSetting* ban =
        tables->GetConfigSetting(static_cast<int32_t>(CONST_CONFIG_KEY::cksBanSelectCardIDs));
    // Without the config record no card is banned.
    auto banned = [ban](int32_t cardID) {
        return ban != nullptr &&
               std::find(ban->values.begin(), ban->values.end(), cardID) != ban->values.end();
    };
    // The loop walks m_AllCardSortList and keeps its order, so the sort has to run before it.
    data->m_Card.SortCardList(0);
    std::vector<int32_t> unowned;
    for (int32_t cardID : data->m_Card.m_AllCardSortList) {
        const CardSetting* card = tables->GetCardSetting(cardID);
        // A selectcardquality of 0 admits every quality; a positive one admits only cards of
        // exactly that quality.
        if (card == nullptr || !IsPlayerCard(*card) ||
            (present.selectcardquality > 0 && card->quality != present.selectcardquality) ||
            banned(cardID)) {
            continue;
        }
        // If every card may be chosen, all go into one list in sort order. Otherwise the owned
        // cards come first: with the order 7, 3, 9 and only 7 unowned, the list becomes 3, 9, 7.
        if (present.canselectallcard != 0 || data->m_Card.GetCardInfo(cardID) != nullptr) {
            _showCardList.push_back(cardID);
        } else {
            unowned.push_back(cardID);
        }
    }
    _showCardList.insert(_showCardList.end(), unowned.begin(), unowned.end());
}

void UIAwardsBoxPanel::RefreshCompeteReward() {
    // Competition rewards have no present record, so their entries are kept here for the renderer
    // and _showPresentID is not used.
    _showDropList = CompeteEntries(_showID);
    _dropShowCollected = false;
    SetPage(_typeCtrl, kPageFixed);
    if (_dropList != nullptr) {
        _dropList->SetNumItems(static_cast<int>(_showDropList.size()));
    }
    RefreshBtnState(_showCollectBtn, false, false);
}

void UIAwardsBoxPanel::RefreshBtnState(bool show, bool claimed, bool claimable) {
    // The first match wins: a hidden button beats any claim state, and a claimed reward shows as
    // claimed even if claimable is also true.
    SetPage(_colBtnCtrl, !show       ? kBtnNone
                         : claimed   ? kBtnClaimed
                         : claimable ? kBtnClaimable
                                     : kBtnNotYet);
}

void UIAwardsBoxPanel::OnRandomListRender(int index, platform::ui::Object* row) {
    const PresentSetting* present = ShownPresent();
    if (present == nullptr) {
        return;
    }
    // The list is built again for each row, so the index is tested against the items as they are
    // now.
    const std::vector<DropItem> items = PicturedItems(*present);
    if (index < 0 || index >= static_cast<int>(items.size())) {
        return;
    }
    const DropItem& item = items[index];
    RefreshRandomListItem(UICommonFun::GetDropIcon(item.droptype, item.dropparam), item.droptype,
                          item.dropparam, item.dropcount,
                          dynamic_cast<platform::ui::Component*>(row));
}

void UIAwardsBoxPanel::RefreshRandomListItem(const std::string& icon, int32_t dropType,
                                             int32_t dropParam, int32_t dropCount,
                                             platform::ui::Component* row) {
    if (row == nullptr) {
        return;
    }
    if (auto* loader = UIBind::Child<platform::ui::Loader>(row, "icon")) {
        loader->SetURL(icon);
    }
    if (auto* count = UIBind::Child<platform::ui::TextField>(row, "count")) {
        count->SetText(UICommonFun::GetDropShowCount(dropType, dropParam, dropCount));
    }
    const int32_t first = static_cast<int32_t>(DT::dtRandomCard1);
    const int32_t last = static_cast<int32_t>(DT::dtRandomCard4);
    // The subtraction needs the four random card kinds to be consecutive in the enum:
    // dtRandomCard1 gives page 0, dtRandomCard4 page 3, and gold or any other kind page 4.
    SetPage(RowCtrl(row, "color"),
            dropType >= first && dropType <= last ? dropType - first : kColorOther);
}

void UIAwardsBoxPanel::OnCardListRender(int index, platform::ui::Object* row) {
    auto* com = dynamic_cast<platform::ui::Component*>(row);
    const PresentSetting* present = ShownPresent();
    if (com == nullptr || present == nullptr || index < 0 ||
        index >= static_cast<int>(_showCardList.size())) {
        return;
    }
    const int32_t cardID = _showCardList[index];
    // The click handler reads the card from the row's data. It must be stored as int32_t, since
    // OnCardBoxClick asks for exactly that type.
    com->SetData(cardID);
    auto* item = UIBind::Child<platform::ui::Component>(com, "item");
    UIItemCom::RefreshItemCom(item, static_cast<int32_t>(DT::dtCard), cardID,
                              present->selectcardcount, false);
    const DataManager* data = Data();
    const bool owned = data != nullptr && data->m_Card.GetCardInfo(cardID) != nullptr;
    if (item != nullptr) {
        // A card the player lacks is grey only when the present is limited to owned cards.
        item->SetGrayed(present->canselectallcard == 0 && !owned);
    }
    const bool chosen =
        data != nullptr && data->m_Rebate.GetSelectCardID(present->presentid) == cardID;
    SetPage(RowCtrl(com, "state"), chosen ? 1 : 0);
}

void UIAwardsBoxPanel::OnDropListRender(int index, platform::ui::Object* row) {
    auto* com = dynamic_cast<platform::ui::Component*>(row);
    const PresentSetting* present = ShownPresent();
    if (com == nullptr || present == nullptr) {
        return;
    }
    // Two nested parts are both called "item": the outer one holds the "state" page for the
    // collected mark, the inner one draws the item.
    auto* holder = UIBind::Child<platform::ui::Component>(com, "item");
    SetPage(RowCtrl(holder, "state"), _dropShowCollected ? 1 : 0);
    const std::vector<DropItem> items = ListedItems(*present);
    if (index < 0 || index >= static_cast<int>(items.size())) {
        return;
    }
    const DropItem& item = items[index];
    if (auto* name = UIBind::Child<platform::ui::TextField>(com, "name")) {
        name->SetText(
            UICommonFun::GetDropName(item.droptype, item.dropparam, item.dropcount, false));
    }
    UIItemCom::RefreshItemCom(UIBind::Child<platform::ui::Component>(holder, "item"), item.droptype,
                              item.dropparam, item.dropcount, false);
}

void UIAwardsBoxPanel::OnDropListRenderByCompeteReward(int index, platform::ui::Object* row) {
    auto* com = dynamic_cast<platform::ui::Component*>(row);
    if (com == nullptr) {
        return;
    }
    auto* holder = UIBind::Child<platform::ui::Component>(com, "item");
    SetPage(RowCtrl(holder, "state"), _dropShowCollected ? 1 : 0);
    if (index < 0 || index >= static_cast<int>(_showDropList.size())) {
        return;
    }
    // Works like OnDropListRender, but takes its entry from the list stored by
    // RefreshCompeteReward, as there is no present to look up.
    const ShowDropInfo& item = _showDropList[index];
    if (auto* name = UIBind::Child<platform::ui::TextField>(com, "name")) {
        name->SetText(
            UICommonFun::GetDropName(item.droptype, item.dropparam, item.dropcount, false));
    }
    UIItemCom::RefreshItemCom(UIBind::Child<platform::ui::Component>(holder, "item"), item.droptype,
                              item.dropparam, item.dropcount, true);
}

void UIAwardsBoxPanel::OnCollectBtnClick() {
    // When no collect state is shown, the button simply closes the box.
    if (!_showCollectBtn) {
        Hide();
        return;
    }
    DataManager* data = Data();
    // Only a rebate is claimed from here. The claim is tested again because the state may have
    // changed since the box was drawn, and the box closes once the request is sent, without
    // waiting for the answer.
    if (_showType == kRebate && data != nullptr &&
        data->m_Rebate.CanGetRebate(_showID, true, true)) {
        data->m_Rebate.RequestRebate(_showID, 0, 1);
        Hide();
    }
}

int32_t UIAwardsBoxPanel::BoxPresentID() const {
    // Found from the kind and id of the box, not from _showPresentID, so it gives 0 for a
    // competition reward even if an earlier present id is still stored.
    const PresentSetting* present = BoxPresent(_showType, _showID);
    return present != nullptr ? present->presentid : 0;
}

void UIAwardsBoxPanel::OnCardBoxClick(platform::ui::Object* row) {
    const int32_t presentID = BoxPresentID();
    // Gives null for a row without data or with data of another type, and the click is then
    // ignored.
    const auto* cardID = row != nullptr ? std::any_cast<int32_t>(&row->data()) : nullptr;
    if (presentID == 0 || cardID == nullptr || Data() == nullptr) {
        return;
    }
    Data()->m_Rebate.RequestSelectCard(presentID, *cardID);
}

const PresentSetting* UIAwardsBoxPanel::ShownPresent() const {
    // Looked up at each call and not kept as a pointer; an unknown id gives null, which the
    // callers test for.
    return FindRow(&ConfigExport::GetPresentSetting, _showPresentID);
}

std::vector<std::string> UIAwardsBoxPanel::GetReportTexts() const {
    // Asked while the show runs, before the lists are rebuilt: read from the show request.
    std::vector<std::string> texts;
    auto add = [&texts](int32_t type, int32_t param, int32_t count) {
        texts.push_back(UICommonFun::GetDropName(type, param, count, true));
    };
    // Tests the show parameter and not _showType, which still holds the previous box until OnShow
    // has copied the new one.
    if (m_ShowParam1 == kCompeteReward) {
        for (const ShowDropInfo& item : CompeteEntries(m_ShowParam2)) {
            add(item.droptype, item.dropparam, item.dropcount);
        }
        return texts;
    }
    const PresentSetting* present = BoxPresent(m_ShowParam1, m_ShowParam2);
    if (present == nullptr) {
        return texts;
    }
    // For a choice of cards only the line describing the choice is reported, not the cards.
    if (HasPresentCardChoice(*present)) {
        texts.push_back(UICommonFun::GetUIStr(present->canselectallcard != 0 ? "BuyCardShowL4"
                                                                             : "BuyCardShowL3"));
        return texts;
    }
    // Uses the same filters as the pages, so items without a picture or of an unlisted kind are
    // left out here too.
    for (const DropItem& item :
         IsPresentRandomDrop(*present) ? PicturedItems(*present) : ListedItems(*present)) {
        add(item.droptype, item.dropparam, item.dropcount);
    }
    return texts;
}

}  // namespace game
