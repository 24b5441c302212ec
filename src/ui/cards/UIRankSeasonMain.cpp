/*
 * Lays the season's stages out as one scrolling column and keeps their reward states current.
 * OnShow stores the season's end time and calls BuildRoad, which walks the stage table from last
 * row to first, takes a reusable component for each stage, fills and stacks it, then places the
 * cup marker by interpolating between two stages. Fills go through FillTemp, which finds its table
 * row by the id stored on the component, so RefreshState can refill every stage without moving
 * any. Rebate events lead to RefreshState after a short delay, while the other handled events
 * touch a single red dot. The _showBuffIDs member is shared by the big stage fills and the buff
 * tip, so each of them sets it before it draws.
 */
#include "ui/cards/UIRankSeasonMain.h"

#include <algorithm>
#include <any>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/BattleSceneBuffSetting.h"
#include "config/tables/RebateSetting.h"
#include "config/tables/UnLockMapSetting.h"
#include "core/ClampedMath.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Packages.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolkit.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

// Where a stage's point on the line sits above its bottom edge.
constexpr int32_t kNormalPointRise = 200;
// Big and BigBuff stages share this rise. A big stage whose bottom edge is at 1700 has its point
// at 1400, while a normal one ending there has it at 1500.
constexpr int32_t kBigPointRise = 300;
// Marker position used when no stage lies above the player's cups, so there is nothing to
// interpolate towards.
constexpr int32_t kTopMarker = 15;
// The line starts this far below the road's top and is shortened by the same amount, so it still
// ends at the road's bottom.
constexpr float kLineTop = 30;
constexpr float kDescBelowTop = 30;
// The cup group is set this much higher than the computed marker: a marker at 600 puts the group
// at 530 + 40 = 570.
constexpr float kMarkerRise = 30;
// Lower bounds of the middle and top box looks in FillNormal; a stage requiring exactly this many
// cups already gets the higher look.
constexpr int32_t kSilverCup = 3000;
constexpr int32_t kGoldCup = 10000;

DataManager* Data() {
    return DataManager::Inst;
}

// Gives 0 when there is no world or client player, so callers then treat the player as having no
// cups and need no check of their own.
int32_t ClientCup() {
    const World* world = World::Current();
    const Player* player = world != nullptr ? world->GetClientPlayer() : nullptr;
    return player != nullptr ? player->m_Cup : 0;
}

std::string SceneBuffText(int32_t key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetStr(LAN_TYPE::SceneBuffTB, key)
                                          : "";
}

// The pointer form of any_cast gives null instead of throwing when the component has no data or
// data of another type, and the result is then 0. The stored value must be exactly an int32_t to
// be found.
int32_t StageID(const platform::ui::Component* com) {
    const int32_t* id = com != nullptr ? std::any_cast<int32_t>(&com->data()) : nullptr;
    return id != nullptr ? *id : 0;
}

// Darkened while the reward's goal is not reached.
void DrawStagePicture(platform::ui::Loader* loader, const RebateSetting* reward) {
    if (loader == nullptr) {
        return;
    }
    DataManager* data = Data();
    // A missing reward or data manager counts as reached, so the picture is drawn normally. With a
    // goal of 5, a count of 4 darkens it and a count of 5 does not.
    const bool unreached = reward != nullptr && data != nullptr &&
                           data->m_Rebate.GetAchieveCount(reward->rebateid) < reward->achievecount;
    // Both modes are written explicitly because the loader is reused: a picture darkened by an
    // earlier fill has to return to normal once the goal is met.
    loader->SetBlendMode(unreached ? platform::ui::BlendMode::Multiply
                                   : platform::ui::BlendMode::Normal);
}

}  // namespace

// The big flag decides first, so buffs listed on a row without that flag do not change its kind.
// The kind selects the package item, the component list and the fill method.
UIRankSeasonMain::StageKind UIRankSeasonMain::KindOf(const UnLockMapSetting& row) {
    if (row.isbigtemp == 0) {
        return StageKind::Normal;
    }
    return row.showbuffids.empty() ? StageKind::Big : StageKind::BigBuff;
}

void UIRankSeasonMain::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _baseWnd = UIBind::Child<Component>(m_View, "bg");
    if (auto* back = UIBind::Child<Button>(_baseWnd, "backBtn")) {
        back->onClick.Add([this] { Hide(); });
    }
    if (auto* rule = UIBind::Child<Button>(_baseWnd, "ruleBtn")) {
        rule->onClick.Add([] { UICommonFun::ShowRulePanel(1); });
    }
    _timeLeft = UIBind::Child<TextField>(m_View, "time");
    _seasonPanel = UIBind::Child<Component>(m_View, "SeasonPanel");
    _myCupGroup = UIBind::Child<Object>(_seasonPanel, "cupGroup");
    _myCup = UIBind::Child<TextField>(_seasonPanel, "pointValue");
    _line = UIBind::Child<Object>(_seasonPanel, "line");
    _lineCover = UIBind::Child<Object>(_seasonPanel, "cover");
    _fullBox = UIBind::Child<Component>(_seasonPanel, "fullBox");
    _descCom = UIBind::Child<Component>(_seasonPanel, "descCom");
    _rankBtn = UIBind::Child<Button>(m_View, "famousBtn");
    _redRank = UIBind::Child<Object>(_rankBtn, "n1");
    _sjtzBtn = UIBind::Child<Button>(m_View, "sjtzBtn");
    _sjtzBtnRed = UIBind::Child<Object>(_sjtzBtn, "n1");
    _tipBuffList = UIBind::Child<List>(m_View, "buffList");
    UIBind::Ctrl(m_View, "AllBtnState");
    UIBind::Ctrl(m_View, "tip");
    if (auto* all = UIBind::Child<Button>(m_View, "allBtn")) {
        all->onClick.Add([] {
            // The check runs at click time, so the request goes out only if the season group is
            // collectable at that moment, whatever the button shows.
            if (DataManager* data = Data();
                data != nullptr &&
                data->m_Rebate.IsRebateGroupCanCollect(RebateData::SEASON_GROUP)) {
                data->m_Rebate.RequestRebateGroup(RebateData::SEASON_GROUP);
            }
        });
    }
    if (_rankBtn != nullptr) {
        _rankBtn->onClick.Add([] {
            UIWndManager* windows = UIManager::Windows();
            if (windows != nullptr && UICommonFun::IsSysOpen(LogicDef::SYS_TYPE::Rank, true)) {
                windows->ShowPanel(UI_WND::WT_RankTop3, 0, 0, 0, 0);
            }
        });
    }
    if (_sjtzBtn != nullptr) {
        _sjtzBtn->onClick.Add([] {
            if (UIWndManager* windows = UIManager::Windows()) {
                windows->ShowPanel(UI_WND::WT_SeasonChallengePanel, 0, 0, 0, 0);
            }
        });
    }
    if (auto* bgEvent = UIBind::Child<Object>(m_View, "bgEvent")) {
        // Page 0 closes the buff tip that ShowBuffTip opens with page 1.
        bgEvent->onClick.Add([this] { UIComFill::SetPage(m_View, "tip", 0); });
    }
    if (_tipBuffList != nullptr) {
        // This renderer reads the member list when a row is drawn, so _showBuffIDs must hold the
        // tip's stage before SetNumItems is called. The index check covers a list that has become
        // shorter than the row being drawn.
        _tipBuffList->itemRenderer = [this](int index, Object* obj) {
            Component* row = obj != nullptr ? obj->AsComponent() : nullptr;
            if (row == nullptr || index < 0 || index >= static_cast<int>(_showBuffIDs.size())) {
                return;
            }
            const BattleSceneBuffSetting* buff =
                FindRow(&ConfigExport::GetBattleSceneBuffSetting,
                        _showBuffIDs[static_cast<std::size_t>(index)]);
            if (buff == nullptr) {
                return;
            }
            UIComFill::SetUrl(row, "icon", "ui://main/" + buff->icon);
            UIComFill::SetText(row, "title", SceneBuffText(buff->name));
            UIComFill::SetText(row, "desc", SceneBuffText(buff->desc));
        };
    }
}

// Disposes the stage components and empties the lists before the base class tears down. The lists
// hold plain pointers, so leaving them filled would make a later TakeTemp hand out disposed
// components.
void UIRankSeasonMain::UnInit() {
    for (std::vector<platform::ui::Component*>* temps : {&_bigTemps, &_bigBuffTemps, &_norTemps}) {
        for (platform::ui::Component* com : *temps) {
            if (com != nullptr) {
                com->Dispose();
            }
        }
        temps->clear();
    }
    UIBasePanel::UnInit();
}

void UIRankSeasonMain::OnShow() {
    UIBasePanel::OnShow();
    const World* world = World::Current();
    // Without a world the end time is 0, which FrameLoop takes as no countdown and leaves the time
    // text alone.
    _endTime = world != nullptr ? world->m_SeasonFinishTime : 0;
    BuildRoad();
    RefreshRankRed();
    RefreshSeasonChallengeRed();
    if (_sjtzBtn != nullptr) {
        _sjtzBtn->SetVisible(UICommonFun::IsSysOpen(LogicDef::SYS_TYPE::SeasonChallege, false));
    }
}

// Returns the list itself, not a copy, because TakeTemp appends to it.
std::vector<platform::ui::Component*>& UIRankSeasonMain::Temps(StageKind kind) {
    switch (kind) {
        case StageKind::Big:
            return _bigTemps;
        case StageKind::BigBuff:
            return _bigBuffTemps;
        default:
            return _norTemps;
    }
}

// Index counts the stages of this kind only, from 0 and without gaps. New components are appended,
// so index may be at most the list's present size; a larger one would store the component at
// another place than the one asked for.
platform::ui::Component* UIRankSeasonMain::TakeTemp(StageKind kind, std::size_t index) {
    std::vector<platform::ui::Component*>& temps = Temps(kind);
    if (index < temps.size()) {
        // This can be null for a place that failed earlier. Such a place is not tried again until
        // UnInit has cleared the lists.
        return temps[index];
    }
    platform::ui::Component* made = nullptr;
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    if (toolkit != nullptr && _fullBox != nullptr) {
        const char* item = kind == StageKind::Normal ? "RankSeasonNormalSub"
                           : kind == StageKind::Big  ? "RankSeasonBigSub"
                                                     : "RankSeasonBigBuffSub";
        if (auto com = toolkit->GetPackages().CreateObject(kPackage, item)) {
            // The box takes over the new component, and the list keeps only the plain pointer for
            // reuse and for disposal in UnInit.
            made = _fullBox->AddChild(std::move(com));
        }
    }
    // A place whose component could not be made stays empty, so the next ones keep their index.
    temps.push_back(made);
    return made;
}

// Rebuilds the whole layout from the table and the current cups. One pass computes each stage's
// position, the stage to scroll to and the marker, and the line, cover and scroll area are sized
// afterwards because they need the final height.
void UIRankSeasonMain::BuildRoad() {
    const ConfigExport* tables = ConfigManager::Tables();
    if (tables == nullptr || _fullBox == nullptr) {
        return;
    }
    platform::ui::ScrollPane* pane = _seasonPanel != nullptr ? _seasonPanel->scrollPane() : nullptr;
    // The road is placed in the panel's own units, from its top.
    if (pane != nullptr) {
        pane->ScrollTop();
    }
    const int32_t cup = ClientCup();
    std::vector<int32_t> keys;
    for (const auto& [id, row] : tables->m_UnLockMapSettings) {
        keys.push_back(id);
    }
    int32_t total = 0;
    // One counter per kind, indexed by the enum's value, so the array must grow if StageKind gets
    // another entry.
    std::size_t indexes[3] = {0, 0, 0};
    platform::ui::Object* target = nullptr;
    int32_t marker = 0;
    int32_t aheadCup = 0;
    int32_t aheadPoint = 0;
    // Walking the keys backwards puts the last row at the top. The marker and target logic relies
    // on the required cups falling from one step to the next.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        const UnLockMapSetting* row = FindRow(&ConfigExport::GetUnLockMapSetting, *it);
        if (row == nullptr) {
            continue;
        }
        const StageKind kind = KindOf(*row);
        platform::ui::Component* com = TakeTemp(kind, indexes[static_cast<int>(kind)]++);
        if (com == nullptr) {
            // A stage without a component adds no height and takes no part in the marker or the
            // scroll target.
            continue;
        }
        // The id has to be stored before the fill, because FillTemp reads it back from the
        // component to find the row.
        com->SetData(row->id);
        FillTemp(kind, com);
        com->SetXY(0, static_cast<float>(total));
        // The height is cut to a whole number, and the new total is both this stage's bottom edge
        // and the next one's top.
        total += static_cast<int32_t>(com->height());
        if (kind != StageKind::Normal && row->requirecup == kDescCup && _descCom != nullptr) {
            // The total already includes this stage, so its height is taken off again to get back
            // to its top. A stage from 1200 to 1700 puts the description at 1700 - 500 + 30 =
            // 1230.
            _descCom->SetXY(0, static_cast<float>(total) - com->height() + kDescBelowTop);
        }
        // The first match on the way down is the highest stage the player has reached; later
        // matches are lower ones and are ignored.
        if (target == nullptr && cup >= row->requirecup) {
            target = com;
        }
        const int32_t point =
            total - (kind == StageKind::Normal ? kNormalPointRise : kBigPointRise);
        // While stages are still out of reach, each one overwrites the last, so the pair ends up
        // holding the nearest stage above the player. The first reached stage then fixes the
        // marker.
        if (cup < row->requirecup) {
            aheadCup = row->requirecup;
            aheadPoint = point;
        } else if (marker == 0) {
            if (aheadCup == 0) {
                marker = kTopMarker;
            } else if (aheadCup == row->requirecup) {
                marker = point;
            } else {
                // Moves up from the reached stage's point in proportion to the cups gained towards
                // the next stage. With 700 cups, a reached stage of 600 at point 700 and a next
                // one of 1000 at point 300, this gives 700 - 100 * 400 / 400 = 600. The double
                // keeps the fraction until the final cut to a whole number.
                marker = static_cast<int32_t>(point - static_cast<double>(cup - row->requirecup) *
                                                          (point - aheadPoint) /
                                                          (aheadCup - row->requirecup));
            }
        }
    }
    const auto t = static_cast<float>(total);
    const auto m = static_cast<float>(marker);
    _fullBox->SetHeight(t);
    if (_myCup != nullptr) {
        _myCup->SetText(std::to_string(cup));
    }
    if (_line != nullptr) {
        _line->SetY(kLineTop);
        _line->SetHeight(t - kLineTop);
    }
    if (_lineCover != nullptr) {
        _lineCover->SetY(m - 1);
        // The cover runs from just above the marker almost to the bottom: with a height of 3000
        // and a marker at 600 it starts at 599, is 2398 high and ends at 2997.
        _lineCover->SetHeight(t - m - 2);
    }
    if (_myCupGroup != nullptr) {
        _myCupGroup->SetY(m - kMarkerRise);
    }
    if (pane != nullptr) {
        pane->ScrollTop();
        // The content size has to be set before scrolling to the target, since the road's height
        // has just been computed. It includes the offset of the box inside the panel.
        pane->SetContentSize(_seasonPanel->width(), _fullBox->y() + t);
        if (target != nullptr) {
            pane->ScrollToView(*target, true);
        } else {
            // No stage is reached yet, so the view starts at the bottom, where the lowest stage
            // is.
            pane->ScrollBottom();
        }
    }
    DataManager* data = Data();
    UIComFill::SetPage(
        m_View, "AllBtnState",
        data != nullptr && data->m_Rebate.IsRebateGroupCanCollect(RebateData::SEASON_GROUP) ? 1
                                                                                            : 0);
}

// Used by both the first layout and later refreshes, so the fill methods must cope with a
// component that has been filled before. A component whose id has no row keeps its present look.
void UIRankSeasonMain::FillTemp(StageKind kind, platform::ui::Component* com) {
    const UnLockMapSetting* row = FindRow(&ConfigExport::GetUnLockMapSetting, StageID(com));
    if (row == nullptr) {
        return;
    }
    if (kind == StageKind::Normal) {
        FillNormal(com, *row);
    } else {
        FillBig(com, *row, kind == StageKind::BigBuff);
    }
}

void UIRankSeasonMain::FillNormal(platform::ui::Component* com, const UnLockMapSetting& row) {
    auto* stage = UIBind::Child<platform::ui::Button>(com, "stage");
    if (stage != nullptr) {
        // Fills repeat on the same button, so the old handler goes first; otherwise one click
        // would open the reward once for each past fill.
        stage->onClick.Clear();
        stage->onClick.Add([id = row.id] { OpenStageReward(id); });
    }
    UIComFill::SetUrl(stage, "stage", "ui://season/" + row.seasonimg);
    UIComFill::SetText(com, "pointsValue", std::to_string(row.requirecup));
    UIComFill::SetText(stage, "name",
                       UICommonFun::GetUIStr("seasonBox" + std::to_string(row.seasonlevel)));
    // Stages with neighbouring ids take different pages: id 7 gives page 1 and id 8 gives page 0.
    UIComFill::SetPage(stage, "position", row.id % 2);
    auto* box = UIBind::Child<platform::ui::Component>(stage, "boxBtn");
    // The look follows the required cups, not the player's: 2999 gives 0, 3000 and 9999 give 1,
    // and 10000 gives 2.
    UIComFill::SetPage(box, "state",
                       row.requirecup < kSilverCup ? 0 : (row.requirecup < kGoldCup ? 1 : 2));
    // Page 1 is the state for a reward that is neither collected nor claimable; 2 means collected
    // and 0 claimable. FillBig numbers its pages differently, with 0 as the default and 1 for
    // claimable.
    UIComFill::SetPage(box, "notice", 1);
    const RebateSetting* reward = FindRow(&ConfigExport::GetRebateSetting, row.rebateid);
    DataManager* data = Data();
    if (reward == nullptr || data == nullptr) {
        return;
    }
    if (data->m_Rebate.IsRebateCollected(reward->rebateid)) {
        UIComFill::SetPage(box, "notice", 2);
    } else if (data->m_Rebate.CanGetRebate(reward->rebateid, true, false)) {
        UIComFill::SetPage(box, "notice", 0);
    }
    DrawStagePicture(UIBind::Child<platform::ui::Loader>(stage, "stage"), reward);
}

void UIRankSeasonMain::FillBig(platform::ui::Component* com, const UnLockMapSetting& row,
                               bool withBuffs) {
    auto* stage = UIBind::Child<platform::ui::Button>(com, "stage");
    if (stage != nullptr) {
        stage->onClick.Clear();
        stage->onClick.Add([id = row.id] { OpenStageReward(id); });
    }
    auto* picture = UIBind::Child<platform::ui::Loader>(stage, "stage");
    UIComFill::SetUrl(stage, "stage", "ui://season/" + row.seasonimg);
    UIComFill::SetText(com, "pointsValue", std::to_string(row.requirecup));
    UIComFill::SetText(com, "jjc_pts", std::to_string(row.requirecup));
    UIComFill::SetText(stage, "name",
                       UICommonFun::GetUIStr("seasonMap" + std::to_string(row.seasonlevel)));
    UIComFill::SetText(
        com, "jjc_lvl",
        UICommonFun::FormatStr(UICommonFun::GetUIStr("seasonLevel"), row.seasonlevel));
    UIComFill::SetPage(stage, "notice", 0);
    auto* items = UIBind::Child<platform::ui::List>(stage, "items");
    const RebateSetting* reward = FindRow(&ConfigExport::GetRebateSetting, row.rebateid);
    DataManager* data = Data();
    if (reward != nullptr && data != nullptr) {
        if (data->m_Rebate.IsRebateCollected(reward->rebateid)) {
            UIComFill::SetPage(stage, "notice", 2);
        } else if (data->m_Rebate.CanGetRebate(reward->rebateid, true, false)) {
            UIComFill::SetPage(stage, "notice", 1);
        }
        UIItemCom::FullPresentItemList(reward->presentid, items);
        DrawStagePicture(picture, reward);
    } else {
        if (items != nullptr) {
            // Clears the items an earlier fill may have left in the reused list.
            items->SetNumItems(0);
        }
        DrawStagePicture(picture, nullptr);
    }
    if (!withBuffs) {
        return;
    }
    // The member serves here as working storage and is overwritten by the next stage with buffs.
    _showBuffIDs = GetShowBuffIDs(row);
    auto* buffs = UIBind::Child<platform::ui::List>(com, "buffList");
    if (buffs == nullptr) {
        return;
    }
    // The ids are captured by value because _showBuffIDs will belong to another stage or to the
    // tip by the time a row is drawn again. The stage id is captured so that a click can look up
    // the full buff list anew.
    buffs->itemRenderer = [this, ids = _showBuffIDs, id = row.id](int i,
                                                                  platform::ui::Object* obj) {
        auto* button = dynamic_cast<platform::ui::Button*>(obj);
        if (button == nullptr || i < 0 || i >= static_cast<int>(ids.size())) {
            return;
        }
        if (const BattleSceneBuffSetting* buff = FindRow(&ConfigExport::GetBattleSceneBuffSetting,
                                                         ids[static_cast<std::size_t>(i)])) {
            button->SetIcon("ui://main/" + buff->icon);
            UrlLog::Check(button->icon());
            button->SetTitle(SceneBuffText(buff->name));
        }
        button->onClick.Clear();
        button->onClick.Add([this, id] { ShowBuffTip(id); });
    };
    buffs->SetNumItems(static_cast<int>(_showBuffIDs.size()));
    buffs->ResizeToFit();
}

// Does nothing for an unknown stage or one without a reward, so it can be bound to every stage
// button.
void UIRankSeasonMain::OpenStageReward(int32_t stageID) {
    const UnLockMapSetting* row =
        stageID > 0 ? FindRow(&ConfigExport::GetUnLockMapSetting, stageID) : nullptr;
    UIWndManager* windows = UIManager::Windows();
    if (row != nullptr && row->rebateid > 0 && windows != nullptr) {
        windows->ShowPanel(UI_WND::WT_AwardsBoxPanel, 1, row->rebateid, 1, 0);
    }
}

void UIRankSeasonMain::ShowBuffTip(int32_t stageID) {
    const UnLockMapSetting* row =
        stageID > 0 ? FindRow(&ConfigExport::GetUnLockMapSetting, stageID) : nullptr;
    if (row == nullptr || row->showbuffids.empty()) {
        return;
    }
    // Must come before SetNumItems, whose row renderer reads this member.
    _showBuffIDs = GetShowBuffIDs(*row);
    if (_tipBuffList != nullptr) {
        _tipBuffList->SetNumItems(static_cast<int>(_showBuffIDs.size()));
        if (_tipBuffList->scrollPane() != nullptr) {
            // The list is reused between stages, so it is returned to the top instead of keeping
            // the scroll position of the tip shown before.
            _tipBuffList->scrollPane()->ScrollTop();
        }
        _tipBuffList->ResizeToFit();
        // Fits the content first and then caps it: a fitted height of 600 stays 600, while 1000
        // becomes 840.
        _tipBuffList->SetHeight(std::min(_tipBuffList->height(), kTipMaxHeight));
    }
    UIComFill::SetPage(m_View, "tip", 1);
}

// Refills the components that already exist, in any order, since each carries its stage id.
// Positions, marker and scroll stay as BuildRoad left them, so a change in cups shows on the road
// only after another BuildRoad.
void UIRankSeasonMain::RefreshState() {
    DataManager* data = Data();
    UIComFill::SetPage(
        m_View, "AllBtnState",
        data != nullptr && data->m_Rebate.IsRebateGroupCanCollect(RebateData::SEASON_GROUP) ? 1
                                                                                            : 0);
    for (StageKind kind : {StageKind::Big, StageKind::BigBuff, StageKind::Normal}) {
        for (platform::ui::Component* com : Temps(kind)) {
            if (com != nullptr) {
                FillTemp(kind, com);
            }
        }
    }
    RefreshRankRed();
    RefreshSeasonChallengeRed();
}

void UIRankSeasonMain::RefreshRankRed() {
    DataManager* data = Data();
    if (_redRank != nullptr) {
        // Needs both an open ranking system and a collectable top-rank reward; without a data
        // manager the dot is hidden.
        _redRank->SetVisible(UICommonFun::IsSysOpen(LogicDef::SYS_TYPE::Rank, false) &&
                             data != nullptr && data->m_Rank.IsRankTopCanRebate());
    }
}

void UIRankSeasonMain::RefreshSeasonChallengeRed() {
    DataManager* data = Data();
    if (_sjtzBtnRed != nullptr) {
        _sjtzBtnRed->SetVisible(data != nullptr && data->m_Rebate.IsSeasonChallengeRedShow());
    }
}

void UIRankSeasonMain::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    const World* world = World::Current();
    // The countdown is rewritten on each call from the server's time, so it does not add up dt and
    // cannot drift from it.
    if (_endTime > 0 && _timeLeft != nullptr && world != nullptr) {
        _timeLeft->SetText(UICommonFun::FormatTime(
            ClampedMath::Sub(_endTime, world->GetServerTime()), true, false));
    }
}

void UIRankSeasonMain::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_OnSyncPlayerCurrency:
        case EVENT_TYPE_N_OnSyncRedeemInfo:
            RefreshSeasonChallengeRed();
            break;
        case EVENT_TYPE_N_OnLastRankTop3Response:
            RefreshRankRed();
            break;
        case EVENT_TYPE_N_OnSyncRebateInfo:
            // A rebate change can affect any stage, the collect-all button and both dots, hence
            // the full refresh, made through DelayCall after 0.05.
            DelayCall(kRefreshDelay, DelayCallAction::Bind<&UIRankSeasonMain::RefreshState>(this));
            break;
        default:
            break;
    }
}

std::vector<std::string> UIRankSeasonMain::GetReportTexts() const {
    const ConfigExport* tables = ConfigManager::Tables();
    const int32_t cup = ClientCup();
    int reached = 0;
    int stages = 0;
    if (tables != nullptr) {
        for (const auto& [id, row] : tables->m_UnLockMapSettings) {
            ++stages;
            // Reaching the exact requirement counts, as in BuildRoad.
            reached += cup >= row.requirecup ? 1 : 0;
        }
    }
    const World* world = World::Current();
    // Reads the finish time from the world, not from _endTime, so the report does not depend on
    // the window having been shown.
    const int32_t left =
        world != nullptr ? ClampedMath::Sub(world->m_SeasonFinishTime, world->GetServerTime()) : 0;
    return {"cups " + std::to_string(cup),
            "stages reached " + std::to_string(reached) + "/" + std::to_string(stages),
            "time " + UICommonFun::FormatTime(left, true, false)};
}

}  // namespace game
