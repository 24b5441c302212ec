// The battle screen's rows of active synergy groups, the side list of the match's core cards
// with the group detail it opens, the battle hints beside that list and the guide mask.
#include <algorithm>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/CardGroup.h"
#include "config/tables/CardSetting.h"
#include "config/tables/EggMachineSetting.h"
#include "data/BattleData.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/RichText.h"
#include "ui/battle/UIBattleMain.h"
#include "ui/battle/UIBattleMainText.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UITipPanel.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UICardCom.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

using BattleMainText::Battle;
using BattleMainText::OnGuideMap;
using BattleMainText::SetShown;

// Machine ids 0 and 1 stand for no machine.
constexpr int32_t kFirstMachineID = 2;

const EggMachineSetting* Machine(int32_t machineID) {
    return FindRow(&ConfigExport::GetEggMachineSetting, machineID);
}

const CardGroup* Group(int32_t groupID) {
    return FindRow(&ConfigExport::GetCardGroup, groupID);
}

// Value 1 picks the first frame; every other value falls back to the second, so an unexpected
// number still gets a frame.
std::string GroupFrame(const CardGroup& group) {
    return group.iconbg == 1 ? UIBattleMain::GROUP_BG1 : UIBattleMain::GROUP_BG2;
}

// Groups that are not counted get an empty text rather than "0", which leaves their count label
// blank.
std::string GroupCount(const CardGroup& group) {
    return IsCardGroupCounted(group) ? std::to_string(group.needocccount) : std::string();
}

// The occupation of a card, 0 without its setting.
int32_t Occupation(int32_t cardID) {
    const CardSetting* card = BattleMainText::Card(cardID);
    return card != nullptr ? card->occupation : 0;
}

// Adds the entry, or keeps the larger level when it is there already.
void Merge(std::vector<int32_t>& entries, std::map<int32_t, int32_t>& levels, int32_t entry,
           int32_t level) {
    auto found = levels.find(entry);
    if (found == levels.end()) {
        // The vector keeps the order of first arrival for the row, and the map holds the level by
        // entry. Both are filled here together, so an entry in the row has a level to look up.
        entries.push_back(entry);
        levels.emplace(entry, level);
    } else {
        found->second = std::max(found->second, level);
    }
}

// Machines and groups share one list of numbers. A machine is stored as its ID minus
// kMachineEntryBase, which must come out negative, because the renderers take entries below 0 for
// machines and add the base back. Machine IDs therefore have to stay below that base. IDs under
// kFirstMachineID add nothing.
void AddMachine(std::vector<int32_t>& entries, std::map<int32_t, int32_t>& levels,
                int32_t machineID, int32_t level) {
    if (machineID >= kFirstMachineID) {
        Merge(entries, levels, machineID - UIBattleMain::kMachineEntryBase, level);
    }
}

// The two vectors run in parallel, but the levels may be shorter: a group without one counts as
// level 0. IDs {7, 9} with levels {3} give 7 at level 3 and 9 at level 0. A repeated ID yields one
// entry with its highest level.
void AddGroups(std::vector<int32_t>& entries, std::map<int32_t, int32_t>& levels,
               const std::vector<int32_t>& ids, const std::vector<int32_t>& buffLevels) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
        Merge(entries, levels, ids[i], i < buffLevels.size() ? buffLevels[i] : 0);
    }
}

// Fits the row to its items and centres a long one on the view.
void PlaceRow(platform::ui::List* row, const platform::ui::Component* view, int count) {
    if (row == nullptr) {
        return;
    }
    // The order matters: the item count is set, then the row is fitted to it, and only then is its
    // width read for centring. Reading the width earlier would centre the row by its previous
    // size.
    row->SetNumItems(count);
    row->ResizeToFit();
    const float viewWidth = view != nullptr ? view->width() : 0.0f;
    // Rows of up to kGroupRowMaxLeft items start at the fixed left position. A longer one is
    // centred: a view 1000 wide and a row 800 wide give 500 - 400 = 100.
    row->SetX(count > UIBattleMain::kGroupRowMaxLeft ? viewWidth / 2 - row->width() / 2
                                                     : UIBattleMain::kGroupRowX);
}

// Looks up without inserting, so asking for an unknown entry gives 0 and leaves the map as it was.
int32_t LevelOf(const std::map<int32_t, int32_t>& levels, int32_t entry) {
    auto found = levels.find(entry);
    return found != levels.end() ? found->second : 0;
}

// Gives null when the UI manager, its window manager or the panel is missing; callers test the
// result before they build a tip.
UITipPanel* TipPanel() {
    UIWndManager* windows = UIManager::Inst != nullptr ? UIManager::Inst->m_WndMgr.get() : nullptr;
    return windows != nullptr ? windows->GetPanel<UITipPanel>(UI_WND::WT_TipPanel) : nullptr;
}

std::string OccupationName(int32_t occupation) {
    return UICommonFun::GetUIStr(OccupationTextKey(occupation));
}

}  // namespace

// Looks up the controls and connects the lists to their render methods. The renderers read
// _selfGroupArr, _destGroupArr and _sideBuffArr by index, so the refresh methods fill the array
// before they set a list's item count.
void UIBattleMain::BindGroups() {
    using namespace platform::ui;
    _selfGroupList = UIBind::Child<List>(m_View, "selfLifeBar.selfBuffList");
    _destGroupList = UIBind::Child<List>(m_View, "destLifeBar.destBuffList");
    _sideBuffList = UIBind::Child<List>(m_View, "sidebuff");
    _tips = UIBind::Child<Component>(m_View, "tips");
    _tipContent = UIBind::Child<RichText>(m_View, "tips.tipcontent");
    _guideMask = UIBind::Child<Loader>(m_View, "guidemask");
    if (_selfGroupList != nullptr) {
        _selfGroupList->itemRenderer = [this](int index, Object* item) {
            _onSelfGroupListRender(index, item);
        };
        // The clicked item itself is not passed on: a click anywhere in the row opens a tip that
        // lists the whole row. The number tells the side, 1 for the own row and 2 for the
        // opponent's.
        _selfGroupList->onClickItem.Add([this](EventContext&) { OnGroupItemClick(1); });
    }
    if (_destGroupList != nullptr) {
        _destGroupList->itemRenderer = [this](int index, Object* item) {
            _onDestGroupListRender(index, item);
        };
        _destGroupList->onClickItem.Add([this](EventContext&) { OnGroupItemClick(2); });
    }
    if (_sideBuffList != nullptr) {
        _sideBuffList->itemRenderer = [this](int index, Object* item) {
            _onSideBuffRender(index, item);
        };
        _sideBuffList->onClickItem.Add([this](EventContext&) { OnClickSideBuffItem(); });
    }
}

// Rebuilds the rows from the battle data in one of two ways. In co-op everything goes into the own
// row; otherwise each side gets its own machine first and its groups after it. The own containers
// are cleared up front because both ways refill them, the opponent's only on the second way.
void UIBattleMain::RefreshGroupImg() {
    const BattleData* battle = Battle();
    if (battle == nullptr) {
        return;
    }
    _selfGroupArr.clear();
    _selfGroupLv.clear();
    if (battle->IsCooperate()) {
        // Both players' groups share the own row; the opponent's row keeps what it showed.
        AddGroups(_selfGroupArr, _selfGroupLv, battle->m_SelfGroupIDs, battle->m_SelfGroupBuffLvs);
        AddGroups(_selfGroupArr, _selfGroupLv, battle->m_DestGroupIDs, battle->m_DestGroupBuffLvs);
        // Two players with the same machine share one entry at the higher level: machine 3 at
        // levels 2 and 4 shows once, at level 4. Different machines get an entry each.
        if (battle->m_TopMachineID == battle->m_BottomMachineID) {
            AddMachine(_selfGroupArr, _selfGroupLv, battle->m_BottomMachineID,
                       std::max(battle->m_TopMachineLevel, battle->m_BottomMachineLevel));
        } else {
            AddMachine(_selfGroupArr, _selfGroupLv, battle->m_BottomMachineID,
                       battle->m_BottomMachineLevel);
            AddMachine(_selfGroupArr, _selfGroupLv, battle->m_TopMachineID,
                       battle->m_TopMachineLevel);
        }
        // Machine entries are negative, so an ascending sort puts them in front of the groups, and
        // the groups of both players end up mixed by ID.
        std::sort(_selfGroupArr.begin(), _selfGroupArr.end());
        PlaceRow(_selfGroupList, m_View, static_cast<int>(_selfGroupArr.size()));
        return;
    }
    _destGroupArr.clear();
    _destGroupLv.clear();
    // The battle data names machines by top and bottom, the screen by own and opponent. This flag
    // translates: for the bottom player the bottom machine is the own one, for the top player it
    // is the opponent's.
    const bool bottom = battle->m_IsBottom;
    AddMachine(_selfGroupArr, _selfGroupLv,
               bottom ? battle->m_BottomMachineID : battle->m_TopMachineID,
               bottom ? battle->m_BottomMachineLevel : battle->m_TopMachineLevel);
    AddMachine(_destGroupArr, _destGroupLv,
               bottom ? battle->m_TopMachineID : battle->m_BottomMachineID,
               bottom ? battle->m_TopMachineLevel : battle->m_BottomMachineLevel);
    // The groups are added after the machines, and this way through does not sort, so the machine
    // leads the row and the groups keep the order of the battle data.
    AddGroups(_selfGroupArr, _selfGroupLv, battle->m_SelfGroupIDs, battle->m_SelfGroupBuffLvs);
    AddGroups(_destGroupArr, _destGroupLv, battle->m_DestGroupIDs, battle->m_DestGroupBuffLvs);
    PlaceRow(_selfGroupList, m_View, static_cast<int>(_selfGroupArr.size()));
    PlaceRow(_destGroupList, m_View, static_cast<int>(_destGroupArr.size()));
}

// The index is checked against the array, since the list supplies it and the array can be rebuilt
// separately. Adding kMachineEntryBase undoes the subtraction in AddMachine and gives the real
// machine ID.
void UIBattleMain::_onSelfGroupListRender(int index, platform::ui::Object* item) {
    if (index >= 0 && index < static_cast<int>(_selfGroupArr.size())) {
        const int32_t entry = _selfGroupArr[index];
        entry < 0 ? _refreshMachineGroupChild(item, entry + kMachineEntryBase)
                  : _refreshGroupChild(item, entry);
    }
}

void UIBattleMain::_onDestGroupListRender(int index, platform::ui::Object* item) {
    if (index >= 0 && index < static_cast<int>(_destGroupArr.size())) {
        const int32_t entry = _destGroupArr[index];
        entry < 0 ? _refreshMachineGroupChild(item, entry + kMachineEntryBase)
                  : _refreshGroupChild(item, entry);
    }
}

// A group without a config row leaves the item untouched, with whatever it showed before.
void UIBattleMain::_refreshGroupChild(platform::ui::Object* item, int32_t groupID) {
    auto* com = dynamic_cast<platform::ui::Component*>(item);
    const CardGroup* group = Group(groupID);
    if (com == nullptr || group == nullptr) {
        return;
    }
    UIComFill::SetUrl(com, "bg", GroupFrame(*group));
    UIComFill::SetUrl(com, "type", group->icon);
    UIComFill::SetText(com, "count", GroupCount(*group));
}

void UIBattleMain::_refreshMachineGroupChild(platform::ui::Object* item, int32_t machineID) {
    auto* com = dynamic_cast<platform::ui::Component*>(item);
    const EggMachineSetting* machine = Machine(machineID);
    if (com == nullptr || machine == nullptr) {
        return;
    }
    UIComFill::SetUrl(com, "bg", GROUP_BG3);
    UIComFill::SetUrl(com, "type", machine->bufficon);
    // The count is blanked because the same item may have shown a group's number in an earlier
    // draw; machines have no count.
    UIComFill::SetText(com, "count", "");
}

// Builds the tip as a bracketed sequence: OpenListPanel, one AddImageTemp per entry, then
// EndAddListTemp. All checks that can leave the method come before the opening call, so an opened
// list is also ended. It reads the arrays left by the last RefreshGroupImg, in the order of the
// row.
void UIBattleMain::OnGroupItemClick(int32_t side) {
    UITipPanel* tip = TipPanel();
    const BattleData* battle = Battle();
    if (tip == nullptr || battle == nullptr || ConfigManager::Inst == nullptr) {
        return;
    }
    // In a co-op battle both players' groups are in the own row.
    const bool own = side == 1 || battle->IsCooperate();
    const std::vector<int32_t>& entries = own ? _selfGroupArr : _destGroupArr;
    const std::map<int32_t, int32_t>& levels = own ? _selfGroupLv : _destGroupLv;
    const ConfigManager& config = *ConfigManager::Inst;
    tip->OpenListPanel(UICommonFun::GetUIStr("grouptitle"));
    for (int32_t entry : entries) {
        const int32_t lv = LevelOf(levels, entry);
        if (entry < 1) {
            const EggMachineSetting* machine = Machine(entry + kMachineEntryBase);
            if (machine == nullptr) {
                // An entry without its config row is left out of the tip; the remaining entries
                // are still listed.
                continue;
            }
            // The machine's name comes first, followed by its description with the parameter for
            // this level filled in.
            const std::string text =
                config.GetStr(LAN_TYPE::MachineTB, machine->name) +
                UICommonFun::FormatStr2(LAN_TYPE::MachineTB, std::to_string(machine->desc),
                                        EggMachineLevelParam(*machine, lv));
            tip->AddImageTemp(GROUP_BG3, machine->bufficon, "", text);
            continue;
        }
        const CardGroup* group = Group(entry);
        if (group == nullptr) {
            continue;
        }
        // The level stored for the entry goes into the skill description, so the text matches the
        // level the battle data gave for this group. Without a DataManager only the card name is
        // shown.
        const std::string desc = DataManager::Inst != nullptr
                                     ? DataManager::Inst->m_Card.GetCardSkillDesc(
                                           group->cardid, CardGroupDescSkillIndex(*group), 0, lv)
                                     : std::string();
        tip->AddImageTemp(GroupFrame(*group), group->icon, GroupCount(*group),
                          GetShowCardName(group->cardid) + desc);
    }
    tip->EndAddListTemp();
}

std::string UIBattleMain::GetShowCardName(int32_t cardID) {
    return UICommonFun::FormatStr2(LAN_TYPE::UI, "cardname", BattleMainText::CardName(cardID));
}

// Opens the same tip as a click on the own row, so the guide shows exactly what the player would
// see.
void UIBattleMain::GuideShowGroupTip() {
    OnGroupItemClick(1);
}

// Collects the core cards, sorts them and only then sets the item count, so the list draws from
// the sorted array. Without a battle the array stays empty and the list is set to 0 items.
void UIBattleMain::RefreshSideBuff() {
    const BattleData* battle = Battle();
    _sideBuffArr.clear();
    if (battle != nullptr) {
        for (const auto& [core, members] : battle->m_AllMatchGroupCards) {
            _sideBuffArr.push_back(core);
        }
    }
    _sortSideBuff();
    if (_sideBuffList != nullptr) {
        _sideBuffList->SetNumItems(static_cast<int>(_sideBuffArr.size()));
    }
}

void UIBattleMain::_sortSideBuff() {
    const BattleData* battle = Battle();
    const auto key = [battle](int32_t core) {
        const std::vector<int32_t>* members =
            battle != nullptr ? battle->m_AllMatchGroupCards.Find(core) : nullptr;
        const auto count = members != nullptr ? static_cast<int32_t>(members->size()) : 0;
        // The member count decides first and the occupation breaks ties, the lower number ahead,
        // as long as occupations stay below 100. Four members with occupation 3 give 397, four
        // with occupation 1 give 399, and three with occupation 1 give 299, so the order is 399,
        // 397, 299.
        return 100 * count - Occupation(core);
    };
    // Equal keys keep the store's order, so the list does not reorder between redraws.
    std::stable_sort(_sideBuffArr.begin(), _sideBuffArr.end(),
                     [&key](int32_t a, int32_t b) { return key(a) > key(b); });
}

// Draws one core card with its progress. The background, the grey state and the count text are
// chosen together from whether the card is in state and how many cards count towards it; a core
// without a card row is not drawn.
void UIBattleMain::_onSideBuffRender(int index, platform::ui::Object* item) {
    auto* com = dynamic_cast<platform::ui::Component*>(item);
    const BattleData* battle = Battle();
    if (com == nullptr || battle == nullptr || index < 0 ||
        index >= static_cast<int>(_sideBuffArr.size())) {
        return;
    }
    const int32_t core = _sideBuffArr[index];
    const CardSetting* card = BattleMainText::Card(core);
    if (card == nullptr) {
        return;
    }
    const int32_t occupation = card->occupation;
    UIComFill::SetUrl(com, "type", UICardCom::ClassIconUrl(occupation));
    // n is the stage count of this occupation, x the extra count that comes from elsewhere, and s
    // their sum. The thresholds below are tested against s, while the text shows n alone.
    const int32_t n = battle->GetStageOccCount(occupation);
    const int32_t x = battle->GetOtherAddOccCount();
    const int32_t s = n + x;
    // x is taken off both the cap and the target, so the text reads as what n itself still has to
    // reach. With n = 2 and x = 1, count(5, 5) gives min(2, 4) = 2 and "2/4"; count(2, 3) gives
    // min(2, 1) = 1 and "1/2".
    const auto count = [n, x](int32_t shown, int32_t target) {
        return std::to_string(std::min(n, shown - x)) + "/" + std::to_string(target - x);
    };
    std::string bg = kSideBg;
    bool grey = true;
    // This is the look of a card that is not in state: grey, target 3 and the shown number capped
    // at 2, so it never reads as complete however many cards are there.
    std::string text = count(2, 3);
    // In state there are three steps. From 5 on, the item is lit and gets the full background if
    // the card is at its top star level; at 3 or 4 it is lit and counts towards 5; below 3 it
    // stays grey and counts towards 3. With x = 0, a sum of 2 shows "2/3", 4 shows "4/5" and 6
    // shows "5/5".
    if (battle->IsCardInState(core)) {
        if (s >= 5) {
            bg = battle->IsCardMaxStarLv(core) ? kSideBgFull : kSideBg;
            grey = false;
            text = count(5, 5);
        } else if (s >= 3) {
            grey = false;
            text = count(5, 5);
        } else {
            text = count(3, 3);
        }
    }
    UIComFill::SetUrl(com, "bg", bg);
    com->SetGrayed(grey);
    UIComFill::SetText(com, "count", text);
}

void UIBattleMain::OnClickSideBuffItem() {
    // The selected row is translated through _sideBuffArr, so this array must still be in the
    // order the list was drawn in. RefreshSideBuff keeps the two together. With nothing selected
    // no panel opens.
    const std::optional<int32_t> core = UICommonFun::SelectedId(_sideBuffList, _sideBuffArr);
    if (core && UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
        UIManager::Inst->m_WndMgr->ShowPanel(UI_WND::WT_BattleGroupDetail, *core, 0, 0, 0);
    }
}

// Shows a hint beside the first side row of the given occupation. It does nothing on the guide
// map, where ShowGroupsAndButtons hides the side list, nor when the hint has no text.
void UIBattleMain::ShowGuideContent(int32_t guideID, int32_t occupation) {
    if (OnGuideMap()) {
        return;
    }
    const std::string text = UICommonFun::GetUIStr("battleguide" + std::to_string(guideID));
    if (text.empty()) {
        return;
    }
    if (_tipContent != nullptr) {
        _tipContent->SetText(UICommonFun::FormatStr(text, OccupationName(occupation)));
    }
    SetShown(_tips, true);
    // Set anew on each hint, so a second one shown while the first is still up gets the full time.
    _closeGuideTime = kGuideTime;
    // The box is lined up with the row by its index: row 2 gives the list's y plus two row
    // heights, less kTipsOffset. The search stops at the first match, the topmost row. Without a
    // match the hint still shows, at the height it last had.
    for (std::size_t row = 0; row < _sideBuffArr.size(); ++row) {
        if (Occupation(_sideBuffArr[row]) == occupation) {
            if (_tips != nullptr && _sideBuffList != nullptr) {
                _tips->SetY(_sideBuffList->y() + kSideRowHeight * static_cast<float>(row) -
                            kTipsOffset);
            }
            break;
        }
    }
}

// Needs calling with the time passed since the last call, in the unit of kGuideTime. A timer of 0
// means that no hint is running, so the box is hidden just once, on the step that uses up the
// time: 0.1 left and a step of 0.16 gives -0.06, which is set back to 0.
void UIBattleMain::CountGuideTime(float dt) {
    if (_closeGuideTime > 0.0f) {
        _closeGuideTime -= dt;
        if (_closeGuideTime <= 0.0f) {
            _closeGuideTime = 0.0f;
            SetShown(_tips, false);
        }
    }
}

}  // namespace game
