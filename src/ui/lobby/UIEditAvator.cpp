/*
 * Fills one list with heads, head frames or pets, depending on the open tab, and turns a tap on a
 * row into a request to the server. RefreshPanel is the centre: it rebuilds _showIds from the
 * config tables and the player's data, sets the list's length to match and, if nothing is
 * selected, selects the entry in use. Rendering and taps both go from a row index through _showIds
 * to an id, so the ids and the list's length have to change together. _showIndex decides how an id
 * is read, and must be set before RefreshPanel runs. Nothing here changes the player's data
 * directly; choices go out as requests.
 */
#include "ui/lobby/UIEditAvator.h"

#include <algorithm>
#include <optional>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/CardSetting.h"
#include "config/tables/HeadBox.h"
#include "config/tables/PetSetting.h"
#include "core/EventType.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UIAvatarCom.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

// Borrowed pointer: the manager keeps ownership of the tables. It is null while there is no
// manager or no tables, so callers test it before use.
const ConfigExport* Tables() {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->m_Configs.get() : nullptr;
}

// Null while there is no world or no client player in it.
const Player* ClientPlayer() {
    const World* world = World::Current();
    return world != nullptr ? world->GetClientPlayer() : nullptr;
}

std::string Lan(LAN_TYPE type, int32_t key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetStr(type, key) : std::string();
}

// Without a client the request is dropped silently; the caller is not told.
void Send(SCLIENT_SERVER_PROTOCOL id, int32_t value) {
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(id, {value}, true);
    }
}

// Heads are card ids: a head is owned exactly when the player's card data has an entry for the
// card of the same id.
bool OwnsHead(const CardData& cards, int32_t cardID) {
    return cards.GetCardInfo(cardID) != nullptr;
}

bool OwnsHeadBox(const PlayerData& player, int32_t id) {
    return std::find(player.m_HeadBoxs.begin(), player.m_HeadBoxs.end(), id) !=
           player.m_HeadBoxs.end();
}

// A pet without an entry counts as 0 copies, so callers can treat "never had" and "none left"
// alike. The count is also what the list shows as the pet's level.
int32_t PetCount(const CardData& cards, int32_t petID) {
    const CardData::PetInfo* pet = cards.GetPetInfo(petID);
    return pet != nullptr ? pet->m_Count : 0;
}

// The ids of a table's rows that pass the filter, owned ones first, each part in table order.
template <class Rows, class Listed, class Owned>
void AddOwnedFirst(std::vector<int32_t>& ids, const Rows& rows, Listed listed, Owned owned) {
    // Two passes over the same rows, first taking the owned ones, then the rest. With rows 1, 2, 3
    // and only 2 owned, the result is 2, 1, 3. The ids are appended, so an entry the caller pushed
    // beforehand stays in front.
    for (const bool wantOwned : {true, false}) {
        for (const auto& [id, row] : rows) {
            if (listed(row) && owned(id) == wantOwned) {
                ids.push_back(id);
            }
        }
    }
}

// A null field is skipped, so a layout lacking one of the texts does not stop the others from
// being filled.
template <class T>
void SetText(T* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

}  // namespace

UIEditAvator::UIEditAvator() : UIBasePanel(UI_WND::WT_EditAvator) {}

void UIEditAvator::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _baseWnd = UIBind::Child<Component>(m_View, "bg");
    _list = UIBind::Child<List>(m_View, "AvatarList");
    _petDesc1 = UIBind::Child<TextField>(m_View, "messengerdesc");
    _petDesc2 = UIBind::Child<TextField>(m_View, "excludesc");
    _petCount1 = UIBind::Child<TextField>(m_View, "countValue");
    _petCount2 = UIBind::Child<TextField>(m_View, "count");
    _petAward1 = UIBind::Child<Image>(m_View, "cupicon");
    _petAward2 = UIBind::Child<Loader>(m_View, "icon");
    _ruleBtn = UIBind::Child<Button>(m_View, "ruleBtn");
    // Both buttons do the same thing, and both are looked up inside "bg", not in the view itself.
    for (const char* close : {"closeBtn", "backBtn"}) {
        if (auto* button = UIBind::Child<Button>(_baseWnd, close)) {
            button->onClick.Add([this] { Hide(); });
        }
    }
    // The tab's number is also part of its child names: tab 3 gives the button "tab3" and the dot
    // "tab3.red". The click handler captures the number by value because it runs long after the
    // loop has ended.
    for (int32_t tab = kTabHead; tab <= kTabPet; ++tab) {
        const std::string name = "tab" + std::to_string(tab);
        if (auto* button = UIBind::Child<Component>(_baseWnd, name)) {
            button->onClick.Add([this, tab] { OnTabBtnClick(tab); });
        }
        auto* red = UIBind::Child<Image>(_baseWnd, name + ".red");
        // Only the pets have a dot.
        if (tab == kTabPet) {
            _petRed = red;
        } else if (red != nullptr) {
            red->SetVisible(false);
        }
    }
    _tabCtrl = UIBind::Ctrl(_baseWnd, "tab");
    _petCtrl = UIBind::Ctrl(m_View, "pet");
    // Set once here and not touched again by the panel, unlike "tab" and "pet", which follow the
    // open tab.
    if (Controller* tabCount = UIBind::Ctrl(_baseWnd, "tabCount")) {
        tabCount->SetSelectedIndex(kTabCountPage);
    }
    if (_list != nullptr) {
        _list->itemRenderer = [this](int index, Object* item) { OnListItemRender(index, item); };
        _list->onClickItem.Add([this] { OnClickListItem(); });
    }
    if (_ruleBtn != nullptr) {
        _ruleBtn->onClick.Add([this] { OnRuleBtnClick(); });
    }
}

void UIEditAvator::OnShow() {
    UIBasePanel::OnShow();
    // Each opening starts on the heads. The index is set first because RefreshPanel chooses the
    // ids by it; controller page 0 is the same tab, as pages count from 0 and tabs from 1.
    _showIndex = kTabHead;
    if (_tabCtrl != nullptr) {
        _tabCtrl->SetSelectedIndex(0);
    }
    RefreshPanel();
    RefreshPetNotice();
}

void UIEditAvator::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnPetFinishNotice) {
        RefreshPetNotice();
        // The ids are unchanged, so the same length is set again just to have the rows drawn with
        // their current notice marks.
        if (_list != nullptr) {
            _list->SetNumItems(static_cast<int>(_showIds.size()));
        }
    }
}

void UIEditAvator::RefreshPetNotice() {
    if (_petRed != nullptr) {
        // Without player data the dot is hidden rather than left as it was.
        _petRed->SetVisible(DataManager::Inst != nullptr &&
                            DataManager::Inst->m_Card.IsShowPetNotice());
    }
}

void UIEditAvator::OnTabBtnClick(int32_t index) {
    _showIndex = index;
    // The tab buttons drive the controller "tab" in the layout's way.
    if (_tabCtrl != nullptr) {
        // Tabs run from 1 and controller pages from 0, so tab 3 selects page 2.
        _tabCtrl->SetSelectedIndex(index - 1);
    }
    if (_list != nullptr) {
        // Must come before RefreshPanel, which looks for the entry in use only when nothing is
        // selected. Otherwise the row number chosen on the old tab would carry over to an
        // unrelated id on the new one.
        _list->ClearSelection();
    }
    RefreshPanel();
}

void UIEditAvator::RefreshPanel() {
    const ConfigExport* tables = Tables();
    // Returning here leaves the previous ids and rows in place. The check also covers SelectInUse,
    // which uses the player and the data without testing them again.
    if (ClientPlayer() == nullptr || DataManager::Inst == nullptr || tables == nullptr) {
        return;
    }
    if (_petCtrl != nullptr) {
        _petCtrl->SetSelectedIndex(_showIndex == kTabPet ? kPetPageShown : kPetPageHidden);
    }
    const DataManager& data = *DataManager::Inst;
    const auto any = [](const auto&) { return true; };
    _showIds.clear();
    switch (_showIndex) {
        case kTabHead:
            // Id 0 is put first whether or not the player owns anything; the owned cards follow,
            // then the others. Only cards with isplayercard of at least 1 are listed.
            _showIds.push_back(0);
            AddOwnedFirst(
                _showIds, tables->m_CardSettings,
                [](const CardSetting& card) { return card.isplayercard >= 1; },
                [&](int32_t id) { return OwnsHead(data.m_Card, id); });
            break;
        case kTabHeadBox:
            AddOwnedFirst(_showIds, tables->m_HeadBoxs, any,
                          [&](int32_t id) { return OwnsHeadBox(data.m_Player, id); });
            break;
        case kTabPet:
            // Id 0 stands for no pet: it matches m_UsePetID when none is in use, and tapping it
            // takes the current pet off.
            _showIds.push_back(0);
            AddOwnedFirst(_showIds, tables->m_PetSettings, any,
                          [&](int32_t id) { return PetCount(data.m_Card, id) >= 1; });
            break;
        default:
            break;
    }
    if (_list == nullptr) {
        return;
    }
    // The length is set before any selection, so that the row to be selected already exists.
    _list->SetNumItems(static_cast<int>(_showIds.size()));
    // A selection stays, even one kept from an earlier opening.
    if (_list->selectedIndex() < 0) {
        SelectInUse();
    }
}

// Call only from RefreshPanel, after its checks: the player, the data and the list are all used
// here without a null test.
void UIEditAvator::SelectInUse() {
    const Player* player = ClientPlayer();
    const CardData& cards = DataManager::Inst->m_Card;
    int32_t inUse = 0;
    switch (_showIndex) {
        case kTabHead:
            inUse = player->m_HeadIndex;
            break;
        case kTabHeadBox:
            // The default frame selects the first entry.
            if (player->m_HeadBoxIndex == 0) {
                if (!_showIds.empty()) {
                    _list->SetSelectedIndex(0);
                }
                return;
            }
            inUse = player->m_HeadBoxIndex;
            break;
        case kTabPet:
            inUse = cards.m_UsePetID;
            break;
        default:
            return;
    }
    // The id is turned back into a row number: with ids 0, 7, 4 and pet 4 in use, row 2 is
    // selected. An id that is not listed leaves the list without a selection.
    const auto it = std::find(_showIds.begin(), _showIds.end(), inUse);
    if (it == _showIds.end()) {
        return;
    }
    _list->SetSelectedIndex(static_cast<int>(it - _showIds.begin()));
    // The pet texts are filled only by OnPetBoxClick, so selecting the row is not enough. For an
    // owned pet this also sends the use request again.
    if (_showIndex == kTabPet) {
        OnPetBoxClick(inUse);
    }
}

void UIEditAvator::OnListItemRender(int index, platform::ui::Object* item) {
    using namespace platform::ui;
    auto* row = dynamic_cast<Component*>(item);
    const ConfigExport* tables = Tables();
    if (row == nullptr || tables == nullptr || DataManager::Inst == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= _showIds.size()) {
        return;
    }
    const DataManager& data = *DataManager::Inst;
    const int32_t id = _showIds[index];
    auto* icon = UIBind::Child<Loader>(row, "icon");
    auto* frame = UIBind::Child<Loader>(row, "frame");
    auto* level = UIBind::Child<TextField>(row, "level");
    auto* notice = UIBind::Child<Image>(row, "notice");
    // One list serves all three tabs, so a row may still carry the mark and level of a pet. Both
    // are cleared before the tab's own drawing, which sets them only for owned pets.
    if (notice != nullptr) {
        notice->SetVisible(false);
    }
    SetText(level, "");
    const auto show = [](Loader* loader, const std::string& url, bool grey) {
        if (loader != nullptr) {
            loader->SetURL(url);
            loader->SetGrayed(grey);
        }
    };
    const auto grey = [](Loader* loader, bool grey) {
        if (loader != nullptr) {
            loader->SetGrayed(grey);
        }
    };
    switch (_showIndex) {
        case kTabHead: {
            show(frame, UIAvatarCom::DEFAULT_FRAME, false);
            const CardSetting* card = tables->GetCardSetting(id);
            if (card == nullptr) {
                return;
            }
            show(icon, UIAvatarCom::kPkgUrl + ConfigManager::Inst->GetCardIcon(card, 0),
                 !OwnsHead(data.m_Card, id));
            break;
        }
        case kTabHeadBox:
            show(icon, UIAvatarCom::kPkgUrl, false);
            if (const HeadBox* box = tables->GetHeadBox(id)) {
                if (frame != nullptr) {
                    frame->SetURL(UIAvatarCom::kPkgUrl + box->headboxpath);
                }
            }
            // On this tab the frame is the item on offer, so the frame and not the icon turns grey
            // when it is not owned.
            grey(frame, !OwnsHeadBox(data.m_Player, id));
            break;
        case kTabPet: {
            show(frame, UIAvatarCom::DEFAULT_FRAME, false);
            if (const PetSetting* pet = tables->GetPetSetting(id);
                pet != nullptr && icon != nullptr) {
                icon->SetURL(UIAvatarCom::kPkgUrl + pet->iconname);
            }
            const CardData::PetInfo* info = data.m_Card.GetPetInfo(id);
            if (info == nullptr || info->m_Count <= 0) {
                grey(icon, true);
                break;
            }
            grey(icon, false);
            // The count is capped for display only: anything above PET_MAX_COUNT still shows that
            // maximum as the level.
            SetText(level, "Lv" + std::to_string(std::min(info->m_Count, PET_MAX_COUNT)));
            if (notice != nullptr) {
                notice->SetVisible(!info->m_NoticeFinish);
            }
            break;
        }
        default:
            break;
    }
}

void UIEditAvator::OnClickListItem() {
    const std::optional<int32_t> selected = UICommonFun::SelectedId(_list, _showIds);
    if (!selected) {
        return;
    }
    const int32_t id = *selected;
    switch (_showIndex) {
        case kTabHead:
            RequestChangeHead(id);
            break;
        case kTabHeadBox:
            RequestChangeHeadBox(id);
            break;
        case kTabPet:
            OnPetBoxClick(id);
            if (DataManager::Inst != nullptr) {
                // Done for a real tap only. SelectInUse calls OnPetBoxClick directly, so a pet
                // selected automatically does not have its notice finished.
                DataManager::Inst->m_Card.OnPetFinishNotice(id);
            }
            break;
        default:
            break;
    }
}

void UIEditAvator::RequestChangeHead(int32_t id) {
    // Ownership is tested before anything is sent. A refused head shows the error and leaves the
    // editor open, while an accepted one closes it without waiting for the answer.
    if (DataManager::Inst == nullptr || !OwnsHead(DataManager::Inst->m_Card, id)) {
        UICommonFun::ShowError(kErrHeadNotOwned);
        return;
    }
    Send(c2s_request_modify_head_index, id);
    Hide();
}

void UIEditAvator::RequestChangeHeadBox(int32_t id) {
    const ConfigExport* tables = Tables();
    if (DataManager::Inst != nullptr && OwnsHeadBox(DataManager::Inst->m_Player, id)) {
        Send(c2s_request_modify_head_box_index, id);
        Hide();
        return;
    }
    // An unowned frame shows the text its table row names in avenue, and the editor stays open. An
    // id without a row does nothing.
    if (const HeadBox* box = tables != nullptr ? tables->GetHeadBox(id) : nullptr) {
        UICommonFun::ShowError(Lan(LAN_TYPE::HeadBoxTB, box->avenue));
    }
}

void UIEditAvator::OnPetBoxClick(int32_t id) {
    const ConfigExport* tables = Tables();
    if (DataManager::Inst == nullptr || tables == nullptr) {
        return;
    }
    const CardData& cards = DataManager::Inst->m_Card;
    const PetSetting* pet = tables->GetPetSetting(id);
    // An id with no table row means no pet. The request with 0 is sent only if a pet is in use, so
    // showing this entry at opening sends nothing.
    if (pet == nullptr) {
        if (cards.m_UsePetID >= 1) {
            Send(c2s_change_use_pet_request, 0);
        }
        SetText(_petDesc1, UICommonFun::GetUIStr("PetDescL1"));
        SetText(_petCount1, "");
        SetText(_petDesc2, UICommonFun::GetUIStr("PetDescL2"));
        SetText(_petCount2, "");
        for (platform::ui::Object* award : {static_cast<platform::ui::Object*>(_petAward1),
                                            static_cast<platform::ui::Object*>(_petAward2)}) {
            if (award != nullptr) {
                award->SetVisible(false);
            }
        }
        return;
    }
    const int32_t count = PetCount(cards, id);
    // An unowned pet gets an error in place of the request, but the code goes on: its bonus and
    // reward are still shown, worked out for a count of 0.
    if (count >= 1) {
        Send(c2s_change_use_pet_request, pet->petid);
    } else {
        UICommonFun::ShowError(Lan(LAN_TYPE::PetTB, pet->dropdesc));
    }
    const PetTierReward reward = GetPetTierReward(*pet, count);
    // The drop rate is kept in hundredths and divided as a float to keep the fraction: 250 becomes
    // 2.5, where whole-number division would give 2.
    const float rate = static_cast<float>(PetDropRate(*pet, count)) / 100.0f;
    SetText(_petDesc1,
            UICommonFun::FormatStr2(LAN_TYPE::UI, "PetDesc1", Lan(LAN_TYPE::PetTB, pet->name)));
    SetText(_petCount1, "+" + std::to_string(PetCupBonus(*pet, count)));
    // desc is a number used as the text's key, not the text itself; the rate is filled into that
    // text.
    SetText(_petDesc2, UICommonFun::FormatStr2(LAN_TYPE::PetTB, std::to_string(pet->desc),
                                               UICommonFun::FormatShortest(rate)));
    SetText(_petCount2, "x" + std::to_string(reward.dropcount));
    if (_petAward2 != nullptr) {
        _petAward2->SetURL(UICommonFun::GetDropIcon(reward.droptype, reward.dropparam));
        // Both award pictures have to be switched on again here, because the branch for no pet
        // hides them.
        _petAward2->SetVisible(true);
    }
    if (_petAward1 != nullptr) {
        _petAward1->SetVisible(true);
    }
}

void UIEditAvator::OnRuleBtnClick() {
    UICommonFun::ShowRulePanel(kRuleType);
}

}  // namespace game
