/*
 * Drives the window that shows the looks of one card and puts one of them on. OnShow takes the
 * card's id, then RefreshPanel rebuilds the list and picks the selection, RefreshSkinInfo fills in
 * the texts and the state page, and RefreshModel shows the figure. Skin id 0 stands for the
 * default look and has row 0, so a skin in _showSkinIDList sits one row below its position there.
 * A click on a row only changes _curSkinID; OnUseBtnClick hands that id to CardData, and the
 * change event leads back through OnNotifyUI to a repaint.
 */
#include "ui/cards/UICardSkinPanel.h"

#include <algorithm>
#include <optional>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/CardSetting.h"
#include "config/tables/CardSkinSetting.h"
#include "core/EventType.h"
#include "data/CardData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"
#include "ui/shared/CardWindowCommon.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"
#include "world/EngineObj.h"

namespace game {

namespace {

using namespace CardWindowCommon;

// Null means either no card data or no record for this skin; callers treat the two alike.
const CardData::CardSkinInfo* SkinRecord(int32_t skinID) {
    const CardData* cards = Cards();
    return cards != nullptr ? cards->GetCardSkinInfo(skinID) : nullptr;
}

// A record alone is not ownership: its count must be above 0.
bool HasSkin(int32_t skinID) {
    const CardData::CardSkinInfo* info = SkinRecord(skinID);
    return info != nullptr && info->m_Count > 0;
}

// A card without a record gives 0, the same id as the default look, so callers need no separate
// case.
int32_t UsedSkin(int32_t cardID) {
    const CardData* cards = Cards();
    const CardData::CardInfo* info = cards != nullptr ? cards->GetCardInfo(cardID) : nullptr;
    return info != nullptr ? info->m_UseSkinID : 0;
}

std::string SkinText(int32_t key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetStr(LAN_TYPE::CardSkinTB, key)
                                          : std::string();
}

}  // namespace

UICardSkinPanel::UICardSkinPanel() : UIBasePanel(UI_WND::WT_CardSkinPanel) {}

// A window destroyed while shown lets its model go without the pool, which may be gone by then.
UICardSkinPanel::~UICardSkinPanel() {
    if (_showObj != nullptr) {
        _showObj->UnInit();
    }
}

void UICardSkinPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _imgBg = UIBind::Child<Loader>(m_View, "imagebg");
    _name = UIBind::Child<TextField>(m_View, "name");
    _desc = UIBind::Child<TextField>(m_View, "desc");
    _btnRed = UIBind::Child<Object>(m_View, "red");
    _modelBox = UIBind::Child<Graph>(m_View, "skin");
    _list = UIBind::Child<List>(m_View, "list");
    _typeCtrl = UIBind::Ctrl(m_View, "type");
    if (_list != nullptr) {
        // Rows get their content only through this callback, so it has to be set before
        // RefreshPanel sets the row count.
        _list->itemRenderer = [this](int index, Object* row) { OnSkinListRender(index, row); };
        _list->onClickItem.Add([this] { OnClickListItem(); });
    }
    if (auto* use = UIBind::Child<Button>(m_View, "useBtn")) {
        use->onClick.Add([this] { OnUseBtnClick(); });
    }
    if (auto* rule = UIBind::Child<Button>(m_View, "RuleBtn")) {
        rule->onClick.Add([] { UICommonFun::ShowRulePanel(kRuleType); });
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UICardSkinPanel::OnShow() {
    UIBasePanel::OnShow();
    _cardID = m_ShowParam1;
    // Counts a load only when the picture has a path, because Release gives the texture back once
    // per count. Two shows without a release between them make 2, and Release then runs its loop
    // twice.
    if (ConfigManager::Inst != nullptr && !ConfigManager::Inst->GetUIResPath(kBgRes).empty()) {
        ++_bgLoads;
    }
    UICommonFun::FullLoaderImg(_imgBg, kBgRes, std::nullopt, nullptr);
    RefreshPanel(-1);
}

// Hide and OnHide both end in Release, so the model and picture go whichever one is entered. A
// second run finds _bgLoads at 0 and releases no texture again.
void UICardSkinPanel::Hide() {
    UIBasePanel::Hide();
    Release();
}

void UICardSkinPanel::OnHide() {
    UIBasePanel::OnHide();
    Release();
}

void UICardSkinPanel::Release() {
    ReleaseModel(_showObj, _modelBox);
    // The count drops even when the resource manager is gone, so it still ends at 0 and nothing
    // carries over to the next show.
    for (; _bgLoads > 0; --_bgLoads) {
        if (UIManager::Inst != nullptr && UIManager::Inst->m_ResMgr != nullptr) {
            UIManager::Inst->m_ResMgr->ReleaseTexture2D(kBgRes);
        }
    }
}

void UICardSkinPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnChangeCardSkin) {
        // 0 does not select row 0: a value that is not negative keeps _curSkinID and the list's
        // selection, while the rows, texts and model are redone with the new state.
        RefreshPanel(0);
    }
}

// Works from m_ShowParam1 and a fresh ShownSkins rather than from _cardID and _showSkinIDList, so
// it does not depend on RefreshPanel having run. Two listed skins give four entries: the card's
// name, "default" and one for each skin.
std::vector<std::string> UICardSkinPanel::GetReportTexts() const {
    const CardSetting* card = Card(m_ShowParam1);
    if (card == nullptr || ConfigManager::Inst == nullptr) {
        return {};
    }
    std::vector<std::string> texts{ConfigManager::Inst->GetCardName(card, 0)};
    texts.push_back("default");
    for (int32_t skin : ShownSkins(m_ShowParam1)) {
        texts.push_back(ConfigManager::Inst->GetCardName(card, skin) +
                        (HasSkin(skin) ? " (owned)" : ""));
    }
    return texts;
}

// Scans the whole skin table and keeps this card's rows with isshow above 0. Without tables the
// result is empty and the window lists just the default look.
std::vector<int32_t> UICardSkinPanel::ShownSkins(int32_t cardID) {
    std::vector<int32_t> ids;
    if (const ConfigExport* tables = ConfigManager::Tables()) {
        for (const auto& [id, skin] : tables->m_CardSkinSettings) {
            if (skin.cardid == cardID && skin.isshow > 0) {
                ids.push_back(skin.skinid);
            }
        }
    }
    return ids;
}

void UICardSkinPanel::RefreshPanel(int selectedIndex) {
    _showSkinIDList = ShownSkins(_cardID);
    if (_list != nullptr) {
        // One more row than there are skins, for the default look: three skins make rows 0 to 3.
        _list->SetNumItems(static_cast<int>(_showSkinIDList.size()) + 1);
    }
    if (selectedIndex < 0) {
        // The worn skin's row, or the default row when it is not listed: keeping the previous
        // card's skin would let "use" put it on this card.
        const int32_t worn = UsedSkin(_cardID);
        const auto it = std::find(_showSkinIDList.begin(), _showSkinIDList.end(), worn);
        const bool listed = worn > 0 && it != _showSkinIDList.end();
        _curSkinID = listed ? worn : 0;
        if (_list != nullptr) {
            // The row is the position in the id list plus one. With skins 11 and 12 listed and 12
            // worn, the position is 1 and row 2 is selected.
            _list->SetSelectedIndex(listed ? static_cast<int>(it - _showSkinIDList.begin()) + 1
                                           : 0);
        }
    }
    RefreshSkinInfo();
}

// Fills one row, and stores the skin's id as the row's data, 0 for the default look.
void UICardSkinPanel::OnSkinListRender(int index, platform::ui::Object* item) {
    auto* row = dynamic_cast<platform::ui::Component*>(item);
    const CardSetting* card = Card(_cardID);
    if (row == nullptr || card == nullptr || ConfigManager::Inst == nullptr) {
        return;
    }
    // Cleared before the branches, since the default row and skins not owned do not set the dot
    // again and would otherwise keep an earlier one.
    UIComFill::SetVisible(row, "red", false);
    UIComFill::SetUrl(row, "bg",
                      UIComFill::TableUrl(std::string("ui://") + UIItemCom::pkg,
                                          UIItemCom::ITEM_QUALITY_BG, card->quality));
    if (index <= 0) {
        UIComFill::SetUrl(row, "icon", "ui://avatar/" + ConfigManager::Inst->GetCardIcon(card, 0));
        // Page 1 is the owned state and 0 the other. The default look has no record of its own, so
        // it follows the card: owned once the card's level is above 0.
        UIComFill::SetPage(row, "grayed", OwnedLevel(_cardID) > 0 ? 1 : 0);
        row->SetData(int32_t{0});
        return;
    }
    // An index equal to the size is valid because of the default row: with three skins, index 3
    // reads entry 2.
    if (static_cast<std::size_t>(index) > _showSkinIDList.size()) {
        return;
    }
    const int32_t skin = _showSkinIDList[index - 1];
    UIComFill::SetUrl(row, "icon", "ui://avatar/" + ConfigManager::Inst->GetCardIcon(card, skin));
    if (HasSkin(skin)) {
        UIComFill::SetPage(row, "grayed", 1);
        // HasSkin has just found this record, so the pointer is not null here. The dot stays until
        // the record's notice is marked finished.
        UIComFill::SetVisible(row, "red", !SkinRecord(skin)->m_NoticeFinish);
    } else {
        UIComFill::SetPage(row, "grayed", 0);
    }
    row->SetData(skin);
}

// No selection (-1) and row 0 both end as id 0, the default look.
void UICardSkinPanel::OnClickListItem() {
    const int index = _list != nullptr ? _list->selectedIndex() : -1;
    _curSkinID = index > 0 && static_cast<std::size_t>(index) <= _showSkinIDList.size()
                     ? _showSkinIDList[index - 1]
                     : 0;
    // For a skin without a record the player is told its dropdesc text, but the skin stays
    // selected, so its model and description can still be viewed.
    if (_curSkinID > 0 && SkinRecord(_curSkinID) == nullptr) {
        if (const CardSkinSetting* skin = FindRow(&ConfigExport::GetCardSkinSetting, _curSkinID)) {
            UICommonFun::ShowError(SkinText(skin->dropdesc));
        }
    }
    RefreshSkinInfo();
}

void UICardSkinPanel::RefreshSkinInfo() {
    const CardSetting* card = Card(_cardID);
    if (ConfigManager::Inst != nullptr) {
        // For the default look this name is replaced further down by a fixed text.
        SetText(_name, ConfigManager::Inst->GetCardName(card, _curSkinID));
    }
    SetVisible(_btnRed, false);
    if (_curSkinID <= 0) {
        // The default look is in use exactly when no skin is worn; otherwise it counts as owned
        // and can be put back on.
        SetPage(_typeCtrl, UsedSkin(_cardID) > 0 ? kTypeOwned : kTypeInUse);
        SetText(_desc, UICommonFun::GetUIStr("CardSkinDefaultDesc"));
        SetText(_name, UICommonFun::GetUIStr("CardSkinDefaultName"));
    } else {
        // Owning the skin is not enough: the card itself must have a level above 0, or the page is
        // the not-owned one.
        if (HasSkin(_curSkinID) && OwnedLevel(_cardID) > 0) {
            SetVisible(_btnRed, !SkinRecord(_curSkinID)->m_NoticeFinish);
            SetPage(_typeCtrl, UsedSkin(_cardID) == _curSkinID ? kTypeInUse : kTypeOwned);
        } else {
            SetPage(_typeCtrl, kTypeNotOwned);
        }
        if (const CardSkinSetting* skin = FindRow(&ConfigExport::GetCardSkinSetting, _curSkinID)) {
            SetText(_desc, SkinText(skin->desc));
        }
    }
    RefreshModel();
}

// Runs after each change of selection, and _showObj is reused as the handle, so one model at a
// time belongs to this window.
void UICardSkinPanel::RefreshModel() {
    const NpcRepresent* look = UICommonFun::GetCardRepresent(_cardID, _curSkinID);
    if (look == nullptr) {
        // The model of the look before must not stand for this one.
        ReleaseModel(_showObj, _modelBox);
        return;
    }
    ShowModel(_showObj, *look, kModelPosition, kModelScale, _modelBox, true);
}

// Id 0 asks for the default look. Nothing is repainted here; that waits for the skin change event
// in OnNotifyUI.
void UICardSkinPanel::OnUseBtnClick() {
    if (CardData* cards = Cards()) {
        cards->ChangeUseCardSkin(_cardID, _curSkinID);
    }
}

}  // namespace game
