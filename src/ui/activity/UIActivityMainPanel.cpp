/*
 * Sorts a fixed set of activities into an open and an unopened list and draws a tile for each.
 * PlaceTiles decides the lists from the data store, RefreshPanel hands their sizes to the two UI
 * lists, and their renderers call RefreshActivitySub, which stores the tile id in the row. That id
 * is the link used afterwards: UpdateTimes finds the end time in _showEndTime by it, and
 * OnClickListItem picks the window or store call by it. The id vectors must be filled before the
 * lists are resized, because the renderers read them by index.
 */
#include "ui/activity/UIActivityMainPanel.h"

#include <any>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/ClampedMath.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/EventContext.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIComFill.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

using SYS = LogicDef::SYS_TYPE;
using Key = CONST_CONFIG_KEY;

// Moves a daily window's start on to the next day once today's window is over.
constexpr int32_t kDaySeconds = 86400;
// The race's team record the hub shows the progress of.
constexpr int32_t kRaceCompete = 2;
// Compete types are numbered apart from the tiles: tile 0 asks the store for type 1 and tile 1 for
// type 2, so a tile id must not be passed where a compete type is wanted.
constexpr int32_t kImpactCompete = 1;
// Rebate groups by running challenge variant: quest index 0 reads group 191, any other index reads
// 192.
constexpr int32_t kChallengeGroups[2] = {191, 192};

// The values are stored in the rows and also index ACTIVITY_BG_PATH and kTileFeature and end the
// "Activity_Name" text key. Renumbering a tile means reordering both arrays and the text keys with
// it.
enum Tile : int32_t {
    kImpact = 0,
    kRace = 1,
    kArena = 2,
    kChallenge0 = 3,
    kChallenge1 = 4,
    kRune = 5,
    kChicken = 6,
};

// Indexed by tile id and read for the unlock cup. Both challenge tiles share one feature, so they
// unlock at the same cup.
constexpr SYS kTileFeature[UIActivityMainPanel::kTileCount] = {
    SYS::TowerDamage,   SYS::HeroSpeed,     SYS::Activity_Arena,  SYS::QuestActivity,
    SYS::QuestActivity, SYS::Activity_Rune, SYS::Activity_Chicken};

DataManager* Data() {
    return DataManager::Inst;
}

// Falls back to 0 without a world, so count-downs are then taken against time 0.
int32_t ServerTime() {
    const World* world = World::Current();
    return world != nullptr ? world->GetServerTime() : 0;
}

// Without a client player the count is 0, which makes a tile with a positive unlock cup show its
// cup condition.
int32_t PlayerCup() {
    const World* world = World::Current();
    const Player* player = world != nullptr ? world->GetClientPlayer() : nullptr;
    return player != nullptr ? player->m_Cup : 0;
}

// The [begin, end] of a day window of a setting (seconds after the day's begin), or false
// without the setting.
bool DayWindow(Key key, int32_t dayBegin, int32_t& begin, int32_t& end) {
    const ConfigSetting* row = FindRow(&ConfigExport::GetConfigSetting, static_cast<int32_t>(key));
    if (row == nullptr) {
        return false;
    }
    const ConfigManager* config = ConfigManager::Inst;
    // The setting's entries 0 and 1 are offsets from the day's begin: with a day beginning at
    // 1000000, offsets 36000 and 72000 give the window 1036000 to 1072000. When the row is
    // missing, begin and end keep what the caller put in them.
    begin = ClampedMath::Add(dayBegin, config->GetMultConfig(key, 0));
    end = ClampedMath::Add(dayBegin, config->GetMultConfig(key, 1));
    return true;
}

std::string TileTitle(int32_t id) {
    return UICommonFun::GetUIStr("Activity_Name" + std::to_string(id));
}

void Open(UI_WND wnd, int32_t p1 = 0) {
    if (UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
        UIManager::Inst->m_WndMgr->ShowPanel(wnd, p1);
    }
}

}  // namespace

// Both lists share one renderer and one click handler. A list missing from the view is skipped,
// and the code that uses the lists later checks for null again.
void UIActivityMainPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _openList = UIBind::Child<List>(m_View, "listCom.openList");
    _unOpenList = UIBind::Child<List>(m_View, "listCom.unOpenList");
    for (List* list : {_openList, _unOpenList}) {
        if (list == nullptr) {
            continue;
        }
        // Fixed here and captured by value, so the renderer knows its own list long after the loop
        // variable has moved on. The id vector, in contrast, is looked up at each call and so
        // reflects the latest placement.
        const bool open = list == _openList;
        list->itemRenderer = [this, open](int index, Object* row) {
            const std::vector<int32_t>& ids = open ? _showList : _unOpenShowList;
            if (index >= 0 && index < static_cast<int>(ids.size())) {
                RefreshActivitySub(dynamic_cast<Component*>(row),
                                   ids[static_cast<std::size_t>(index)], open);
            }
        };
        list->onClickItem.Add([this](EventContext& context) {
            // The pointer form of any_cast gives null when the event carries something other than
            // an Object*, so such a click is ignored instead of throwing.
            if (auto* const* row = std::any_cast<Object*>(&context.data)) {
                OnClickListItem(*row);
            }
        });
    }
    if (auto* back = UIBind::Child<Button>(m_View, "backBtn")) {
        back->onClick.Add([this] { Hide(); });
    }
}

void UIActivityMainPanel::OnShow() {
    UIBasePanel::OnShow();
    if (DataManager* data = Data()) {
        // Asks for the race team's data, then draws at once from what the store holds. The compete
        // events handled in OnNotifyUI redraw the hub when the data changes.
        data->m_CompeteData.DoRequestCompeteTeamInfo(kRaceCompete);
    }
    RefreshPanel();
}

void UIActivityMainPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        // These events touch what the tiles show or where they are placed, so the whole hub is
        // placed anew: a tile may have to change lists, not just its text.
        case EVENT_TYPE_N_OnSyncRebateInfo:
        case EVENT_TYPE_N_OnSyncDayLimitCount:
        case EVENT_TYPE_N_OnSyncActivityQuestData:
        case EVENT_TYPE_N_OnUpdateCompeteTeamInfo:
        case EVENT_TYPE_N_OnUpdateCompeteTeamMemberList:
            RefreshPanel();
            break;
        default:
            break;
    }
}

void UIActivityMainPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    _nextSecondCall -= dt;
    // The counter starts at 0, so the first pass already fills in the times. After a long pass it
    // can stay at or below zero, and the following passes then tick one after another until it is
    // positive again.
    if (_nextSecondCall <= 0) {
        // Added, not set, so the ticks keep a one-second rhythm whatever the pass length.
        _nextSecondCall += 1;
        UpdateTimes(_openList);
        UpdateTimes(_unOpenList);
    }
}

// Goes by the rows present in the list and the id stored in each, not by the id vectors, so a row
// that has not been given an id is passed over.
void UIActivityMainPanel::UpdateTimes(platform::ui::List* list) {
    if (list == nullptr) {
        return;
    }
    const int32_t now = ServerTime();
    for (int i = 0; i < list->numChildren(); ++i) {
        auto* row = dynamic_cast<platform::ui::Component*>(list->GetChildAt(i));
        const auto* id = row != nullptr ? std::any_cast<int32_t>(&row->data()) : nullptr;
        auto* openTime =
            row != nullptr ? dynamic_cast<platform::ui::TextField*>(row->GetChildByPath("openTime"))
                           : nullptr;
        if (id == nullptr || openTime == nullptr) {
            continue;
        }
        const auto it = _showEndTime.find(*id);
        const int32_t end = it != _showEndTime.end() ? it->second : 0;
        // A positive end is a server time and is turned into the seconds left: end 5000 at time
        // 4400 shows 600. An end of 0 means no time is known and is formatted as it stands, since
        // subtracting now would give a large negative number.
        openTime->SetVar("time", UICommonFun::FormatTimeCn(
                                     end > 0 ? ClampedMath::Sub(end, now) : end, false, false));
    }
}

// Static and free of UI access, so GetReportTexts can use it before the window is drawn. The order
// of the place calls is the display order within both lists. Without a data store both lists come
// back empty.
void UIActivityMainPanel::PlaceTiles(std::vector<int32_t>& open, std::vector<int32_t>& unopened) {
    open.clear();
    unopened.clear();
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const auto place = [&](int32_t id, bool isOpen) { (isOpen ? open : unopened).push_back(id); };
    const CompeteData& compete = data->m_CompeteData;
    // The two competitions need both the feature unlocked and their time window running; failing
    // either puts the tile in the unopened list.
    place(kImpact, UICommonFun::IsSysOpen(SYS::TowerDamage, false) &&
                       compete.IsCompeteTimeOpen(kImpactCompete, false));
    place(kRace, UICommonFun::IsSysOpen(SYS::HeroSpeed, false) &&
                     compete.IsCompeteTimeOpen(kRaceCompete, false));
    place(kArena, data->m_Activity.IsArenaOpen());
    // One challenge variant runs at a time, so with the feature open exactly one of the two tiles
    // is open: index 0 opens kChallenge0, any other index opens kChallenge1. With the feature
    // closed both are unopened.
    if (UICommonFun::IsSysOpen(SYS::QuestActivity, false)) {
        const bool first = data->m_Quest.m_CurActivityQuestIndex == 0;
        place(kChallenge0, first);
        place(kChallenge1, !first);
    } else {
        place(kChallenge0, false);
        place(kChallenge1, false);
    }
    place(kRune, data->m_Activity.IsRuneOpen());
    // The one tile that can be missing from both lists: while this feature is closed it is not
    // shown at all, so the two lists together hold six or seven tiles.
    if (UICommonFun::IsSysOpen(SYS::Activity_ChickenOpen, false)) {
        place(kChicken, data->m_Activity.IsChickenOpen());
    }
}

// Placement comes first because the renderers index _showList and _unOpenShowList. The fit follows
// the new item count, as the height depends on it.
void UIActivityMainPanel::RefreshPanel() {
    PlaceTiles(_showList, _unOpenShowList);
    for (platform::ui::List* list : {_openList, _unOpenList}) {
        if (list != nullptr) {
            list->SetNumItems(
                static_cast<int>((list == _openList ? _showList : _unOpenShowList).size()));
            list->ResizeToFit();
        }
    }
}

// Draws in two steps: the parts common to all tiles are set back to a plain state, then the switch
// adds what a certain tile needs. An id outside the tile range leaves the row untouched, which
// also protects the array lookups below.
void UIActivityMainPanel::RefreshActivitySub(platform::ui::Component* item, int32_t id,
                                             bool isOpen) {
    using UIComFill::SetPage;
    using UIComFill::SetText;
    using UIComFill::SetVisible;
    if (item == nullptr || id < 0 || id >= kTileCount) {
        return;
    }
    // Must go in as an int32_t: UpdateTimes and OnClickListItem read it back with any_cast, which
    // matches the exact type and would not find a Tile value.
    item->SetData(id);
    // Named after its tile, so that a finger driven by name finds the tile whatever its row.
    item->SetName("tile" + std::to_string(id));
    UIComFill::SetUrl(item, "bg",
                      std::string("ui://") + ACTIVITY_BG_PATH[static_cast<std::size_t>(id)]);
    SetText(item, "ActivityTitle", TileTitle(id));
    if (isOpen) {
        SetPage(item, "open", 1);
    } else {
        SetPage(item, "open", 0);
        const int32_t unlockCup = GetUnlockCup(id);
        // The cup condition and the count-down exclude each other: with 300 cups and an unlock at
        // 500 the row names the 500 and hides the time, while at exactly 500 the time is shown.
        const bool below = PlayerCup() < unlockCup;
        SetPage(item, "condition", below ? 1 : 0);
        if (below) {
            SetText(item, "condition",
                    UICommonFun::FormatStr(UICommonFun::GetUIStr("Activity_OpenCup"), unlockCup));
        }
        SetVisible(item, "openTime", !below);
    }
    // Cleared on each draw because a row may have shown another tile before; otherwise that tile's
    // progress, limit or red dot would remain.
    SetPage(item, "process", 0);
    SetPage(item, "type", 0);
    SetVisible(item, "frequency", false);
    SetVisible(item, "red", false);
    // Sets the text that holds the time variable; UpdateTimes fills the variable in from the end
    // time stored just below.
    SetText(item, "openTime",
            UICommonFun::GetUIStr(isOpen ? "compete_end_title" : "compete_next_open_title"));
    _showEndTime[id] = GetShowEndTime(id);

    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    switch (id) {
        case kImpact:
            if (isOpen) {
                // Replaces the general end title: a player who has not joined yet is told about
                // joining instead.
                SetText(item, "openTime",
                        UICommonFun::GetUIStr(data->m_CompeteData.IsJoinedInCompete(kImpactCompete)
                                                  ? "compete_end_title"
                                                  : "compete_join_title"));
            }
            break;
        case kRace:
            if (isOpen) {
                const CompeteTypeSetting* race =
                    FindRow(&ConfigExport::GetCompeteTypeSetting, kRaceCompete);
                // Page 1 of "process" turns the progress part on and "type" picks its variant: 1
                // for the race, 2 and 3 for the two challenges.
                SetPage(item, "process", 1);
                SetPage(item, "type", 1);
                SetText(item, "processValue",
                        std::to_string(data->m_CompeteData.GetCompeteTeamValue(kRaceCompete)) +
                            "/" + std::to_string(race != nullptr ? race->toprankmaxvalue : 0));
            }
            break;
        case kChallenge0:
        case kChallenge1:
            if (isOpen) {
                SetPage(item, "process", 1);
                SetPage(item, "type", id == kChallenge0 ? 2 : 3);
                SetText(item, "processValue", GetChallegeQuestExp());
                SetVisible(item, "red", data->m_Quest.IsShowChallegeNotice());
            }
            break;
        case kChicken:
            if (isOpen) {
                const int32_t limit =
                    ConfigManager::Inst != nullptr
                        ? ConfigManager::Inst->GetConfig(Key::cksMaxChickenBattleCount)
                        : 0;
                SetVisible(item, "frequency", true);
                // Shows the battles left, then the limit: a limit of 10 with 3 played today gives
                // 7 and 10.
                SetText(item, "frequency",
                        UICommonFun::FormatStr(UICommonFun::GetUIStr("Activity_LimitCount"),
                                               limit - data->m_Activity.m_DayChickenBattleCount,
                                               limit));
            }
            break;
        default:
            break;
    }
}

// Returns the next moment at which the tile's state changes: the end while it is running,
// otherwise the next opening. The result is an absolute server time, so UpdateTimes can count down
// without asking again.
int32_t UIActivityMainPanel::GetShowEndTime(int32_t id) const {
    const int32_t now = ServerTime();
    const int32_t dayBegin = World::GetDayBeginSecond(now);
    DataManager* data = Data();
    switch (id) {
        case kImpact:
        case kRace:
            return data != nullptr ? data->m_CompeteData.GetNextTimeOpenOrEndTime(
                                         id == kImpact ? kImpactCompete : kRaceCompete)
                                   : 0;
        case kArena: {
            int32_t begin = 0, end = 0;
            if (!DayWindow(Key::cksArenaLimitTime, dayBegin, begin, end)) {
                return 0;
            }
            if (now < begin) {
                return begin;
            }
            // Example with a window from 10:00 to 12:00: at 9:00 the target is 10:00, at 11:00 it
            // is 12:00, and at 13:00 it is 10:00 the next day. At exactly the end the window still
            // counts as running.
            return now > end ? ClampedMath::Add(begin, kDaySeconds) : end;
        }
        case kChallenge0:
        case kChallenge1:
            return data != nullptr ? data->m_Quest.GetQuestActitiyEndTime() : 0;
        case kRune:
            // Runs to the end of the day as RebateData counts it, not from the dayBegin used for
            // the windows above.
            return ClampedMath::Add(RebateData::GetDayBeginTime(now), kDaySeconds);
        case kChicken: {
            int32_t b1 = 0, e1 = 0, b2 = 0, e2 = 0;
            if (!DayWindow(Key::cksChickenLimitTime1, dayBegin, b1, e1) ||
                !DayWindow(Key::cksChickenLimitTime2, dayBegin, b2, e2)) {
                return 0;
            }
            // The checks rely on the first window lying before the second and must stay in time
            // order. With 12:00 to 14:00 and 20:00 to 22:00, 10:00 gives 12:00, 13:00 gives 14:00,
            // 15:00 gives 20:00, 21:00 gives 22:00, and 23:00 gives 12:00 the next day.
            if (now < b1) {
                return b1;
            }
            if (now <= e1) {
                return e1;
            }
            if (now < b2) {
                return b2;
            }
            return now <= e2 ? e2 : ClampedMath::Add(b1, kDaySeconds);
        }
        default:
            return 0;
    }
}

int32_t UIActivityMainPanel::GetUnlockCup(int32_t id) {
    if (id < 0 || id >= kTileCount) {
        return 0;
    }
    const SysOpenSetting* row =
        FindRow(&ConfigExport::GetSysOpenSetting, static_cast<int32_t>(kTileFeature[id]));
    return row != nullptr ? row->opencup : 0;
}

// Walks the running variant's reward steps and measures the experience within the current step,
// not from zero. With steps at 10, 30 and 60, experience 45 has reached 30 and heads for 60,
// giving "15/30"; experience 5 gives "5/10".
std::string UIActivityMainPanel::GetChallegeQuestExp() {
    const DataManager* data = Data();
    const ConfigManager* config = ConfigManager::Inst;
    if (data == nullptr || config == nullptr) {
        return "0/0";
    }
    const QuestData& quest = data->m_Quest;
    const std::vector<int32_t>* group =
        config->GetRebateGroup(kChallengeGroups[quest.m_CurActivityQuestIndex == 0 ? 0 : 1]);
    int32_t reached = 0;
    int32_t next = -1;
    if (group != nullptr) {
        for (const int32_t rebateID : *group) {
            const RebateSetting* row = FindRow(&ConfigExport::GetRebateSetting, rebateID);
            if (row == nullptr) {
                continue;
            }
            // The last step met becomes reached and the first one not met becomes next, so the
            // group has to be listed in rising achievecount for the two to be neighbours.
            if (quest.m_ChallegeQuestExp >= row->achievecount) {
                reached = row->achievecount;
            } else if (next < 0) {
                next = row->achievecount;
            }
        }
    }
    if (next >= 0) {
        return std::to_string(quest.m_ChallegeQuestExp - reached) + "/" +
               std::to_string(next - reached);
    }
    // No step is left: the bar shows full with the last step, such as "60/60", or "0/0" when the
    // group is missing or empty.
    return std::to_string(reached) + "/" + std::to_string(reached);
}

// Works from the id stored in the row, so it does not matter which list was tapped. Unopened tiles
// come through here too, and the checks below or in the store decide what happens.
void UIActivityMainPanel::OnClickListItem(platform::ui::Object* row) {
    const auto* data = row != nullptr ? std::any_cast<int32_t>(&row->data()) : nullptr;
    // A row without a stored id is treated as tile 0.
    const int32_t id = data != nullptr ? *data : kImpact;
    DataManager* stores = Data();
    if (stores == nullptr) {
        return;
    }
    switch (id) {
        case kImpact:
            stores->m_CompeteData.OnBaseImpactClick(false);
            break;
        case kRace:
            stores->m_CompeteData.OnHeroRacingClick();
            break;
        case kArena:
            if (UICommonFun::IsSysOpen(SYS::Activity_Arena, true)) {
                Open(UI_WND::WT_ActivityArenaWnd);
            }
            break;
        case kChallenge0:
        case kChallenge1:
            if (UICommonFun::IsSysOpen(SYS::QuestActivity, true)) {
                const int32_t running = stores->m_Quest.m_CurActivityQuestIndex;
                // The tile must match the running variant; the other one reports an error instead
                // of opening. The window takes the variant counted from 1, so quest index 0 opens
                // it with p1 = 1.
                if ((id == kChallenge0 && running == 0) || (id == kChallenge1 && running == 1)) {
                    Open(UI_WND::WT_ChallengeMain, id == kChallenge0 ? 1 : 2);
                } else {
                    UICommonFun::ShowError(kNotRunningError);
                }
            }
            break;
        case kRune:
            if (UICommonFun::IsSysOpen(SYS::Activity_Rune, true)) {
                Open(UI_WND::WT_ActivityRuneWnd);
            }
            break;
        case kChicken:
            if (UICommonFun::IsSysOpen(SYS::Activity_Chicken, true)) {
                Open(UI_WND::WT_ChickenMainPanel);
            }
            break;
        default:
            break;
    }
}

std::vector<std::string> UIActivityMainPanel::GetReportTexts() const {
    // Joins the titles with commas after the head, such as "open: A, B"; an empty list leaves the
    // head alone.
    const auto titles = [](const char* head, const std::vector<int32_t>& ids) {
        std::string line = head;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            line += (i == 0 ? " " : ", ") + TileTitle(ids[i]);
        }
        return line;
    };
    // Placed anew: the line is told as the window shows, before its first refresh.
    std::vector<int32_t> open, unopened;
    PlaceTiles(open, unopened);
    return {titles("open:", open), titles("unopened:", unopened)};
}

}  // namespace game
