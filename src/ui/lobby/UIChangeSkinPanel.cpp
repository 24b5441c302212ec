/*
 * Lists the machines, previews the chosen one and asks the server to use it if it is owned.
 * RefreshList builds _showIds, and rows, taps and the opening selection all translate between a
 * list index and an id through it, so the list and the vector must keep the same order and length.
 * OnMachineBoxClick serves both the opening selection and a tap, and only a tap may send a
 * request. The preview model and the background picture are held while the window is shown and
 * given back in OnHide.
 */
#include "ui/lobby/UIChangeSkinPanel.h"

#include <algorithm>
#include <optional>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConstConfigKey.h"
#include "config/tables/ConfigSetting.h"
#include "config/tables/EggMachineSetting.h"
#include "config/tables/NpcRepresent.h"
#include "config/tables/NpcTemplate.h"
#include "core/EventType.h"
#include "core/ZvObjectPool.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"
#include "ui/lobby/UIBattleManager.h"
#include "ui/widgets/UIItemCom.h"
#include "world/EngineObj.h"

namespace game {

namespace {

CardData* Cards() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Card : nullptr;
}

// Null both without the tables and for an unknown id. A result that is not null therefore also
// means that the tables exist, which RefreshModel relies on when it uses them without a check of
// its own.
const EggMachineSetting* Machine(int32_t id) {
    const ConfigExport* tables = ConfigManager::Tables();
    return tables != nullptr ? tables->GetEggMachineSetting(id) : nullptr;
}

// The cumulative copy counts at which a machine reaches each level; null without the setting.
const std::vector<int32_t>* LevelCounts() {
    const ConfigExport* tables = ConfigManager::Tables();
    const ConfigSetting* setting =
        tables != nullptr ? tables->GetConfigSetting(
                                static_cast<int32_t>(CONST_CONFIG_KEY::cksEggMachineLevelCount))
                          : nullptr;
    return setting != nullptr ? &setting->values : nullptr;
}

// Owned means a record with at least one copy; a record with none counts as not owned.
bool IsOwned(const CardData* cards, int32_t id) {
    const CardData::MachineInfo* info = cards != nullptr ? cards->GetMachineInfo(id) : nullptr;
    return info != nullptr && info->m_Count > 0;
}

std::string MachineText(int32_t key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetStr(LAN_TYPE::MachineTB, key)
                                          : std::string();
}

void ReleasePicture(int32_t resID) {
    if (UIManager::Inst != nullptr && UIManager::Inst->m_ResMgr != nullptr) {
        UIManager::Inst->m_ResMgr->ReleaseTexture2D(resID);
    }
}

}  // namespace

UIChangeSkinPanel::UIChangeSkinPanel() : UIBasePanel(UI_WND::WT_ChangeSkinPanel) {}

// A window destroyed while shown lets its model go without the pool, which may be gone by then.
UIChangeSkinPanel::~UIChangeSkinPanel() {
    if (_showObj != nullptr) {
        _showObj->UnInit();
    }
}

void UIChangeSkinPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _list = UIBind::Child<List>(m_View, "list");
    _name = UIBind::Child<TextField>(m_View, "name");
    _desc = UIBind::Child<TextField>(m_View, "attribute");
    _level = UIBind::Child<TextField>(m_View, "lv");
    _bar = UIBind::Child<ProgressBar>(m_View, "bar");
    _modelBox = UIBind::Child<Graph>(m_View, "skin");
    _bgLoader = UIBind::Child<Loader>(m_View, "imagebg");
    _barCtrl = UIBind::Ctrl(m_View, "bar");
    if (_list != nullptr) {
        // Set here, before the first RefreshList, because giving the list its item count is what
        // makes it ask for rows.
        _list->itemRenderer = [this](int index, Object* item) { OnListItemRender(index, item); };
        _list->onClickItem.Add([this] { OnClickListItem(); });
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
    if (auto* rule = UIBind::Child<Button>(m_View, "RuleBtn")) {
        rule->onClick.Add([this] { OnRuleBtnClick(); });
    }
}

void UIChangeSkinPanel::OnShow() {
    UIBasePanel::OnShow();
    RefreshList();
    // Cleared on each showing, so that closing the window without choosing a tower does not
    // restart the fight.
    isChangeSkin = false;
    const CardData* cards = Cards();
    // A positive show parameter names the machine to preview; otherwise it is the one in use. The
    // search below needs the ids that RefreshList has just collected.
    const int32_t selectID =
        m_ShowParam1 > 0 ? m_ShowParam1 : (cards != nullptr ? cards->m_UseMachineID : 0);
    for (std::size_t i = 0; i < _showIds.size(); ++i) {
        if (_showIds[i] != selectID) {
            continue;
        }
        if (_list != nullptr) {
            _list->SetSelectedIndex(static_cast<int>(i));
        }
        // Passing false keeps this a mere preview: no request goes out and isChangeSkin stays off.
        OnMachineBoxClick(selectID, false);
        return;
    }
    // Reached when no row has the id, as for a machine that is neither owned nor enabled.
    if (_list != nullptr) {
        _list->ClearSelection();
    }
}

void UIChangeSkinPanel::OnHide() {
    UIBasePanel::OnHide();
    // The flag is raised by a tap on a machine of level 1 or more, at the moment of asking; it
    // does not wait for the server's answer.
    if (isChangeSkin) {
        UIBattleManager::Ins().BeginBattle();
    }
    // The model is emptied before the pool gets it back. The move hands over ownership, and
    // RefreshModel fetches an object again when it finds _showObj null.
    if (_showObj != nullptr) {
        _showObj->UnInit();
        ZvObjectPool<EngineObj>::Return(std::move(_showObj));
    }
    if (_modelBox != nullptr) {
        _modelBox->ClearHolder();
    }
    if (_curUseBgResID > 0) {
        ReleasePicture(_curUseBgResID);
        // The id doubles as the mark that a picture is held. Without the reset, the next preview
        // would release the same picture a second time.
        _curUseBgResID = 0;
    }
}

void UIChangeSkinPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_OnMachineFinishNotice:
        case EVENT_TYPE_N_OnSyncMachineInfo:
        case EVENT_TYPE_N_OnSyncMachineUseID:
            // Setting the same count again redraws the rows with their new levels, notices and
            // greying. _showIds is not rebuilt, so a machine gained while the window is open keeps
            // its place until the next showing.
            if (_list != nullptr) {
                _list->SetNumItems(static_cast<int>(_showIds.size()));
            }
            break;
        default:
            break;
    }
}

void UIChangeSkinPanel::RefreshList() {
    _showIds.clear();
    const ConfigExport* tables = ConfigManager::Tables();
    const CardData* cards = Cards();
    if (tables != nullptr) {
        // Two passes put the owned machines first, each group in the table's order. An owned
        // machine is listed even when it is disabled, while one not owned must be enabled. The
        // conditions exclude each other, so no id appears twice: with machines 1, 2 and 3 enabled
        // and only 3 owned, the list is 3, 1, 2.
        for (const auto& [id, machine] : tables->m_EggMachineSettings) {
            if (IsOwned(cards, id)) {
                _showIds.push_back(id);
            }
        }
        for (const auto& [id, machine] : tables->m_EggMachineSettings) {
            if (machine.enable > 0 && !IsOwned(cards, id)) {
                _showIds.push_back(id);
            }
        }
    }
    if (_list != nullptr) {
        _list->SetNumItems(static_cast<int>(_showIds.size()));
    }
}

void UIChangeSkinPanel::OnListItemRender(int index, platform::ui::Object* item) {
    using namespace platform::ui;
    auto* row = dynamic_cast<Component*>(item);
    if (row == nullptr || index < 0 || static_cast<std::size_t>(index) >= _showIds.size()) {
        return;
    }
    const int32_t id = _showIds[index];
    auto* notice = UIBind::Child<Image>(row, "notice");
    auto* level = UIBind::Child<TextField>(row, "level");
    auto* frame = UIBind::Child<Loader>(row, "frame");
    auto* icon = UIBind::Child<Loader>(row, "skin");
    // A row may have shown another machine before, so the notice and the level are reset ahead of
    // the early return for machines not owned.
    if (notice != nullptr) {
        notice->SetVisible(false);
    }
    if (level != nullptr) {
        level->SetText("");
    }
    const int32_t quality = id == kDefaultMachineID ? kDefaultMachineQuality : kMachineQuality;
    if (frame != nullptr) {
        // Qualities count from 1 and the array from 0, so quality 4 takes the entry at index 3.
        frame->SetURL(std::string("ui://") + UIItemCom::pkg +
                      UIItemCom::ITEM_QUALITY_BG[quality - 1]);
    }
    if (const EggMachineSetting* machine = Machine(id); machine != nullptr && icon != nullptr) {
        icon->SetURL("ui://avatar/" + machine->iconname);
    }
    const CardData* cards = Cards();
    const bool owned = IsOwned(cards, id);
    if (icon != nullptr) {
        icon->SetGrayed(!owned);
    }
    if (frame != nullptr) {
        frame->SetGrayed(!owned);
    }
    if (!owned) {
        return;
    }
    // Past the return above, IsOwned has established that both the card data and the machine's
    // record exist, so they are used here without a null check.
    if (level != nullptr) {
        level->SetText("Lv" + std::to_string(cards->GetMachineLevel(id)));
    }
    if (notice != nullptr) {
        notice->SetVisible(!cards->GetMachineInfo(id)->m_NoticeFinish);
    }
}

void UIChangeSkinPanel::OnClickListItem() {
    const std::optional<int32_t> selected = UICommonFun::SelectedId(_list, _showIds);
    if (!selected) {
        return;
    }
    const int32_t id = *selected;
    OnMachineBoxClick(id, true);
    // Reported for a tap on any row, whether or not the machine is owned. The row's notice
    // disappears once the record has m_NoticeFinish set and the list is redrawn.
    if (CardData* cards = Cards()) {
        cards->OnMachineFinishNotice(id);
    }
}

void UIChangeSkinPanel::OnMachineBoxClick(int32_t id, bool showError) {
    const EggMachineSetting* machine = Machine(id);
    if (machine == nullptr) {
        return;
    }
    const CardData* cards = Cards();
    const int32_t level = cards != nullptr ? cards->GetMachineLevel(id) : 0;
    if (showError) {
        // A level of 0, which also results without card data, counts as not owned. The player sees
        // the text on how to get the machine, and the preview below still runs.
        if (level <= 0) {
            UICommonFun::ShowError(MachineText(machine->dropdesc));
        } else {
            isChangeSkin = true;
            if (NetClient* client = NetClient::Ins()) {
                client->DoRequest(c2s_change_use_machine_request, {id}, true);
            }
        }
    }
    // Must be set before RefreshModel, which reads the id from this member.
    _curShowMachineID = id;
    // A machine not owned is previewed as level 1, so that the effect, the texts and the level
    // counts below have a valid level to work with.
    const int32_t shown = std::max<int32_t>(level, 1);
    const int32_t effect = EggMachineLevelParam(*machine, shown);
    if (_name != nullptr) {
        _name->SetText(MachineText(machine->name) + "Lv" + std::to_string(shown));
    }
    if (_desc != nullptr) {
        _desc->SetText(
            UICommonFun::FormatStr2(LAN_TYPE::MachineTB, std::to_string(machine->desc), effect));
    }
    if (_level != nullptr) {
        _level->SetText(std::to_string(shown));
    }
    const int32_t cost = GetMachineUpLevelCostCount(shown);
    if (cost > 1) {
        if (_barCtrl != nullptr) {
            _barCtrl->SetSelectedIndex(kBarPageProgress);
        }
        if (_bar != nullptr) {
            // The bar starts anew at each level: its maximum is the distance between two levels
            // and its value the copies gathered since the lower one, not the total.
            _bar->SetMin(0);
            _bar->SetMax(static_cast<float>(cost));
            _bar->SetValue(static_cast<float>(GetMachineUpLevelHaveCount(id, shown)));
        }
    } else if (_barCtrl != nullptr) {
        _barCtrl->SetSelectedIndex(kBarPageNoNextLevel);
    }
    RefreshModel();
    // The earlier picture is given back before its id is overwritten, as _curUseBgResID is the
    // only record of what this window holds.
    if (_curUseBgResID > 0) {
        ReleasePicture(_curUseBgResID);
    }
    _curUseBgResID = machine->bgresid;
    UICommonFun::FullLoaderImg(_bgLoader, _curUseBgResID, std::nullopt, nullptr);
}

// The counts are cumulative, with level n at index n - 1, so the distance is the difference of two
// neighbours. With counts {1, 5, 15}, level 1 gives 5 - 1 = 4, level 2 gives 10, and level 3,
// having no next entry, gives -15. Level 0 gives the first count itself, and without the setting
// the result is 0. The level must not be negative, as it is used as an index; OnMachineBoxClick
// passes at least 1.
int32_t UIChangeSkinPanel::GetMachineUpLevelCostCount(int32_t curLevel) {
    const std::vector<int32_t>* counts = LevelCounts();
    if (counts == nullptr) {
        return 0;
    }
    const auto size = static_cast<int32_t>(counts->size());
    const int32_t prev = curLevel >= 1 && curLevel <= size ? (*counts)[curLevel - 1] : 0;
    return size > curLevel ? (*counts)[curLevel] - prev : -prev;
}

// Subtracts the cumulative count of the level reached from the copies owned. With counts {1, 5,
// 15}, 8 copies at level 2 give 8 - 5 = 3, shown against a cost of 10. For a level below 1 or
// beyond the table there is nothing to subtract and the whole count is returned; without a record
// or the setting it is 0.
int32_t UIChangeSkinPanel::GetMachineUpLevelHaveCount(int32_t id, int32_t curLevel) {
    const CardData* cards = Cards();
    const CardData::MachineInfo* info = cards != nullptr ? cards->GetMachineInfo(id) : nullptr;
    const std::vector<int32_t>* counts = LevelCounts();
    if (info == nullptr || counts == nullptr) {
        return 0;
    }
    if (curLevel <= 0 || static_cast<int32_t>(counts->size()) < curLevel) {
        return info->m_Count;
    }
    return info->m_Count - (*counts)[curLevel - 1];
}

// Follows the machine to its NPC template and from there to its look. If a link is missing, the
// method returns early and the model loaded before stays in place.
void UIChangeSkinPanel::RefreshModel() {
    const ConfigExport* tables = ConfigManager::Tables();
    const EggMachineSetting* machine = Machine(_curShowMachineID);
    const NpcTemplate* npc = machine != nullptr ? tables->GetNpcTemplate(machine->npcid) : nullptr;
    const NpcRepresent* look = npc != nullptr ? tables->GetNpcRepresent(npc->representid) : nullptr;
    if (look == nullptr) {
        return;
    }
    // One object serves all previews of a showing: it is fetched and initialised once, then loaded
    // with another character for each machine.
    if (_showObj == nullptr) {
        _showObj = ZvObjectPool<EngineObj>::Get();
        _showObj->Init(nullptr);
    }
    // A look with a path for the UI is preferred. The path, the flag and the animation name belong
    // together, so a change to one of them must fit the other two.
    if (!look->uipath.empty()) {
        _showObj->LoadUICharacter(look->uipath, kModelPosition, kModelScale, kModelTurn, _modelBox,
                                  true, "battle_idle");
    } else {
        _showObj->LoadUICharacter(look->path, kModelPosition, kModelScale, kModelTurn, _modelBox,
                                  false, "show");
    }
}

void UIChangeSkinPanel::OnRuleBtnClick() {
    UICommonFun::ShowRulePanel(kRuleType);
}

}  // namespace game
