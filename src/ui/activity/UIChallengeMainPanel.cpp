/*
 * Runs the challenge window, which has a quest page with one tab per day and a reward page with a
 * ladder of point rewards. OnShow picks the ids of the running variant, and the later refreshes
 * and requests work from those ids. RefreshQuestTab and RefreshRewardPage build the lists of shown
 * entries, and the row renderers look their index up in them. Server events either rebuild a page
 * or redraw its rows in place, and RefreshNotice keeps the red marks in step.
 */
#include "ui/activity/UIChallengeMainPanel.h"

#include <algorithm>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UIComFill.h"
#include "world/World.h"

namespace game {

namespace {

DataManager* Data() {
    return DataManager::Inst;
}

// Hands out a reference, so the empty case needs a static vector that outlives the call. Callers
// can loop over an unknown group without a null check.
const std::vector<int32_t>& Group(int32_t group) {
    static const std::vector<int32_t> none;
    const std::vector<int32_t>* ids =
        ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetRebateGroup(group) : nullptr;
    return ids != nullptr ? *ids : none;
}

// Sets the range before the value, so the value is not measured against the range of an earlier
// use.
void SetBar(platform::ui::ProgressBar* bar, float max, float value) {
    if (bar != nullptr) {
        bar->SetMin(0);
        bar->SetMax(max);
        bar->SetValue(value);
    }
}

// The "index" page of the running variant; another variant leaves the page as it is.
void SetVariantPage(const platform::ui::Component* com, int32_t variant) {
    if (variant == 0 || variant == 1) {
        UIComFill::SetPage(com, "index", variant);
    }
}

// A missing component or controller counts as page 0, which ShownDay turns into day 1 and
// RefreshPanel takes as the reward page.
int Page(const platform::ui::Component* com, const char* name) {
    const platform::ui::Controller* ctrl =
        com != nullptr ? com->GetController<platform::ui::Controller>(name) : nullptr;
    return ctrl != nullptr ? ctrl->selectedIndex() : 0;
}

}  // namespace

// Gives -1 without a data store. Callers use the result as an index into kVariants or _bgTextures
// only after testing it for 0 or 1.
int32_t UIChallengeMainPanel::Variant() const {
    const DataManager* data = Data();
    return data != nullptr ? data->m_Quest.m_CurActivityQuestIndex : -1;
}

void UIChallengeMainPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _bg = UIBind::Child<Loader>(m_View, "bg");
    _leftTime = UIBind::Child<TextField>(m_View, "leftTime");
    _ptsValue = UIBind::Child<TextField>(m_View, "ptsValue");
    _bar = UIBind::Child<ProgressBar>(m_View, "bar");
    _questPage = UIBind::Child<Component>(m_View, "questPage");
    _rewardPage = UIBind::Child<Component>(m_View, "rewardPage");
    _tabBtnList = UIBind::Child<List>(m_View, "tabList");
    _questBtn = UIBind::Child<Button>(_tabBtnList, "quest");
    _rewardBtn = UIBind::Child<Button>(_tabBtnList, "reward");
    _rewardBar = UIBind::Child<ProgressBar>(_rewardPage, "progressBar");
    _rewardList = UIBind::Child<List>(_rewardPage, "list");
    _questList = UIBind::Child<List>(_questPage, "questList");
    for (const char* name : {"index", "tab", "unLock"}) {
        UIBind::Ctrl(m_View, name);
    }
    for (const char* name : {"index", "day", "tab"}) {
        UIBind::Ctrl(_questPage, name);
    }
    if (_rewardList != nullptr) {
        _rewardList->itemRenderer = [this](int index, Object* row) { RenderRewardRow(index, row); };
    }
    if (_questList != nullptr) {
        _questList->itemRenderer = [this](int index, Object* row) { RenderQuestRow(index, row); };
    }
    // The page and day buttons select their controller's page before their handlers run.
    auto* viewTab = m_View != nullptr ? m_View->GetController<Controller>("tab") : nullptr;
    // These page numbers are the ones RefreshPanel tests: 1 is the quest page and 0 the reward
    // page.
    for (auto [button, page] : {std::pair{_questBtn, 1}, std::pair{_rewardBtn, 0}}) {
        if (button != nullptr) {
            button->SetRelatedController(viewTab, page);
            button->onClick.Add([this] { RefreshPanel(); });
        }
    }
    auto* dayTab = _questPage != nullptr ? _questPage->GetController<Controller>("tab") : nullptr;
    for (int32_t day = 1; day <= kDays; ++day) {
        Button* tab = UIBind::Child<Button>(_questPage, "tab" + std::to_string(day));
        UIBind::Child<Object>(_questPage, "tab" + std::to_string(day) + ".red");
        if (tab != nullptr) {
            // Tab pages count from 0 and days from 1; ShownDay adds the 1 back.
            tab->SetRelatedController(dayTab, day - 1);
            tab->onClick.Add([this] { RefreshQuestTab(); });
        }
    }
    UIBind::Child<Object>(_questPage, "empty");
    UIBind::Child<Object>(_questBtn, "red");
    UIBind::Child<Object>(_rewardBtn, "red");
    _buyBtn = UIBind::Child<Button>(m_View, "buyBtn");
    if (_buyBtn != nullptr) {
        _buyBtn->onClick.Add([this] {
            if (DataManager* data = Data()) {
                // The id is read at the click and not when the handler is added, because OnShow
                // sets it later, once the variant is known.
                data->m_Rebate.RequestRedeem(_showRedeemID);
            }
        });
    }
    if (Button* rule = UIBind::Child<Button>(m_View, "fullbg.ruleBtn")) {
        rule->onClick.Add([this] {
            const int32_t variant = Variant();
            if (variant == 0 || variant == 1) {
                UICommonFun::ShowRulePanel(kVariants[static_cast<std::size_t>(variant)].rulePage);
            }
        });
    }
    if (Button* back = UIBind::Child<Button>(m_View, "fullbg.backBtn")) {
        back->onClick.Add([this] { Hide(); });
    }
}

void UIChallengeMainPanel::UnInit() {
    for (ShownTexture& texture : _bgTextures) {
        texture.Release();
    }
    UIBasePanel::UnInit();
}

void UIChallengeMainPanel::OnShow() {
    UIBasePanel::OnShow();
    const int32_t variant = Variant();
    // For another variant the ids stay as they were and no background is loaded.
    if (variant == 0 || variant == 1) {
        const ChallengeVariant& ids = kVariants[static_cast<std::size_t>(variant)];
        // The ids must be set before ChangeTab and RefreshNotice below, which look up the reward
        // group, the adverts and the purchase through them.
        _showRebateGroup = ids.rebateGroup;
        _showAdGroup = ids.adGroup;
        _showRedeemID = ids.redeemID;
        _bgTextures[static_cast<std::size_t>(variant)].Load(
            _bg, UICommonFun::Scale9Grid{0, 478, 828, 7});
    }
    SetVariantPage(m_View, variant);
    // Each showing starts on the quest page, whichever page was open before.
    ChangeTab(1);
    RefreshNotice();
    const DataManager* data = Data();
    // Read once per showing; FrameLoop counts down from this kept value.
    _showEndTime = data != nullptr ? data->m_Quest.GetQuestActitiyEndTime() : 0;
}

void UIChallengeMainPanel::OnHide() {
    UIBasePanel::OnHide();
    // Only the background this window loaded is given back.
    for (ShownTexture& texture : _bgTextures) {
        texture.Release();
    }
}

void UIChallengeMainPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_OnSyncRedeemInfo:
            RefreshBaseInfo();
            break;
        case EVENT_TYPE_N_OnSyncRebateInfo:
            // Redraws the rows without rebuilding their order, so an advert just claimed changes
            // its look but stays in its place until RefreshQuestTab runs again. The list also
            // keeps its scroll position, as the jump to the top belongs to RefreshQuestTab.
            RedrawQuestRows();
            if (_rewardList != nullptr) {
                _rewardList->SetNumItems(static_cast<int>(_showRebateIDs.size()));
            }
            RefreshNotice();
            break;
        case EVENT_TYPE_N_OnSyncQuestAllData:
            // New quest data can add a day or change the number of quests, so the open page is
            // rebuilt and not just redrawn.
            RefreshPanel();
            break;
        case EVENT_TYPE_N_OnSyncActivityQuestData:
            RedrawQuestRows();
            RefreshNotice();
            break;
        case EVENT_TYPE_N_OnSyncActivityQuestBaseData:
            // The points may have changed, which moves the progress bar and can make a reward
            // collectable, hence the red marks as well.
            RefreshBaseInfo();
            RefreshNotice();
            RedrawQuestRows();
            break;
        default:
            break;
    }
}

void UIChallengeMainPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    const World* world = World::Current();
    int32_t left = _showEndTime;
    if (_showEndTime > 0 && world != nullptr) {
        // Worked out afresh from the server's time on each frame, so the count-down does not drift
        // with the frame rate.
        left -= world->GetServerTime();
    }
    if (_leftTime != nullptr) {
        _leftTime->SetVar("time", UICommonFun::FormatTimeCn(left, true, false));
    }
}

void UIChallengeMainPanel::ChangeTab(int32_t page) {
    UIComFill::SetPage(m_View, "tab", page);
    RefreshPanel();
}

void UIChallengeMainPanel::RefreshPanel() {
    if (Page(m_View, "tab") == 1) {
        RefreshQuestPage();
    } else {
        RefreshRewardPage();
    }
    RefreshBaseInfo();
}

// Finds the step of the ladder the player stands on and fills the bar with the progress inside
// that step. With rewards at 100, 250 and 450 and 300 points, two are reached, so the bar shows
// 300 - 250 = 50 of 450 - 250 = 200 and the number reads 3. This relies on the group being listed
// in rising order of points.
void UIChallengeMainPanel::RefreshBaseInfo() {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const int32_t points = data->m_Quest.m_ChallegeQuestExp;
    int32_t rows = 0;
    int32_t reached = 0;
    int32_t lastReached = 0;
    // Stays -1 when no reward is left to reach, which selects the full bar below.
    int32_t next = -1;
    for (int32_t id : Group(_showRebateGroup)) {
        const RebateSetting* rebate = FindRow(&ConfigExport::GetRebateSetting, id);
        if (rebate == nullptr) {
            continue;
        }
        // Counts just the ids that have a config row, so the numbers match the rows of the reward
        // page, which skips the same ids.
        ++rows;
        if (points >= rebate->achievecount) {
            reached = rows;
            lastReached = rebate->achievecount;
        } else if (next < 0) {
            next = rebate->achievecount;
        }
    }
    if (next >= 0) {
        SetBar(_bar, static_cast<float>(next - lastReached),
               static_cast<float>(points - lastReached));
        if (_ptsValue != nullptr) {
            _ptsValue->SetText(std::to_string(reached + 1));
        }
    } else {
        // Everything is reached: with a last reward at 450 the bar shows 450 of 450 and the number
        // stays at the last step. A group without rewards ends here too, with 0.
        SetBar(_bar, static_cast<float>(lastReached), static_cast<float>(lastReached));
        if (_ptsValue != nullptr) {
            _ptsValue->SetText(std::to_string(reached));
        }
    }
    // Not bought yet: page 0 carries the price on the button. After the purchase the title is left
    // alone and just the page changes.
    if (data->m_Rebate.GetRedeemCount(_showRedeemID) <= 0) {
        UIComFill::SetPage(m_View, "unLock", 0);
        const RedeemSetting* redeem = FindRow(&ConfigExport::GetRedeemSetting, _showRedeemID);
        if (redeem != nullptr && _buyBtn != nullptr) {
            _buyBtn->SetTitle(
                UICommonFun::FormatStr(UICommonFun::GetUIStr("RMBCount"), redeem->price));
        }
    } else {
        UIComFill::SetPage(m_View, "unLock", 1);
    }
}

void UIChallengeMainPanel::RefreshRewardPage() {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const int32_t points = data->m_Quest.m_ChallegeQuestExp;
    _showRebateIDs.clear();
    int32_t reached = 0;
    for (int32_t id : Group(_showRebateGroup)) {
        const RebateSetting* rebate = FindRow(&ConfigExport::GetRebateSetting, id);
        if (rebate == nullptr) {
            continue;
        }
        _showRebateIDs.push_back(id);
        if (rebate->achievecount <= points) {
            // The size after adding the row is its number counted from 1. The same value is the
            // 0-based index of the row after it, which is how the scrolling below uses it.
            reached = static_cast<int32_t>(_showRebateIDs.size());
        }
    }
    if (_rewardList != nullptr) {
        _rewardList->SetNumItems(static_cast<int>(_showRebateIDs.size()));
        _rewardList->ResizeToFit();
        // The height is taken after the list has been fitted to its rows and before the extra is
        // added, so the bar is as long as the rows and not as the enlarged list.
        const float fitted = _rewardList->height();
        _rewardList->SetHeight(fitted + kLadderExtraHeight);
        const auto whole = static_cast<float>(static_cast<int32_t>(fitted));
        if (_rewardBar != nullptr) {
            _rewardBar->SetHeight(whole);
        }
        // The bar's maximum is its own height, so its value is a length: kLadderStep for each
        // reached row, with kLadderLeast as the smallest fill. A fitted height of 900.6 gives a
        // maximum of 900.
        SetBar(_rewardBar, whole,
               static_cast<float>(std::max(reached * kLadderStep, kLadderLeast)));
    }
    _rewardScrollToIndex = reached;
    // The scroll waits for the delay and then reads _rewardScrollToIndex, so the index has to be
    // stored before the call is set up.
    DelayCall(kScrollDelay, DelayCallAction::Bind<&UIChallengeMainPanel::ScrollRewardList>(this));
}

void UIChallengeMainPanel::ScrollRewardList() {
    // Goes back to the top first, so that the result does not depend on where the page was left.
    auto* pane =
        _rewardPage != nullptr ? _rewardPage->scrollPane<platform::ui::ScrollPane>() : nullptr;
    if (pane != nullptr) {
        pane->ScrollTop();
    }
    // The index is that of the first reward not yet reached. With all of them reached it equals
    // the row count, no such row exists, and the page stays at the top.
    if (_rewardList != nullptr && _rewardScrollToIndex < _rewardList->numItems()) {
        _rewardList->ScrollToView(_rewardScrollToIndex, true);
    }
}

void UIChallengeMainPanel::RenderRewardRow(int index, platform::ui::Object* object) {
    auto* row = dynamic_cast<platform::ui::Component*>(object);
    DataManager* data = Data();
    if (row == nullptr || data == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= _showRebateIDs.size()) {
        return;
    }
    const int32_t id = _showRebateIDs[static_cast<std::size_t>(index)];
    const bool last = static_cast<std::size_t>(index) + 1 == _showRebateIDs.size();
    // The last row has page 2 and the others alternate between 0 and 1, so four rows get 0, 1, 0,
    // 2. In a ladder of one row, that row counts as the last.
    UIComFill::SetPage(row, "pos", last ? 2 : index % 2);
    UIComFill::SetText(row, "ptsValue", std::to_string(index + 1));
    auto* item = UIBind::Child<platform::ui::Component>(row, "item");
    const RebateSetting* rebate = FindRow(&ConfigExport::GetRebateSetting, id);
    const PresentSetting* present =
        rebate != nullptr ? FindRow(&ConfigExport::GetPresentSetting, rebate->presentid) : nullptr;
    // All three arrays are tested because the first entry of each is read below; a present with
    // several drops shows just its first.
    if (present != nullptr && !present->droptype.empty() && !present->dropparam.empty() &&
        !present->dropcount.empty()) {
        const int32_t type = present->droptype[0];
        const int32_t param = present->dropparam[0];
        // Qualities count from 1 and pages from 0. A quality of 0 becomes -1 and leaves the page
        // unchanged.
        const int32_t quality = UICommonFun::GetDropQuality(type, param) - 1;
        if (quality >= 0) {
            UIComFill::SetPage(item, "quality", quality);
        }
        UIComFill::SetUrl(item, "item", UICommonFun::GetDropIcon(type, param));
        UIComFill::SetText(row, "itemName",
                           UICommonFun::GetDropName(type, param, present->dropcount[0], true));
    }
    const RebateData& rebates = data->m_Rebate;
    // Collected is tested first, so a reward already taken gets 2 whatever CanGetRebate would say.
    const int state = rebates.IsRebateCollected(id)           ? 2
                      : rebates.CanGetRebate(id, true, false) ? 1
                                                              : 0;
    UIComFill::SetPage(item, "state", state);
    if (item != nullptr) {
        // Set and not Add, because a row is drawn many times and must answer for its present
        // reward alone. The id is captured by value, as _showRebateIDs may be rebuilt before the
        // click.
        item->onClick.Set([id] {
            if (DataManager* stores = Data()) {
                stores->m_Rebate.RequestRebate(id, 0, 1);
            }
        });
    }
}

void UIChallengeMainPanel::RefreshQuestPage() {
    const DataManager* data = Data();
    SetVariantPage(_questPage, Variant());
    if (data == nullptr) {
        return;
    }
    // Opens the last day that has quests: if days 1 to 3 have some, shown ends at 3 and both
    // controllers turn to page 2. A refresh of the whole page therefore leaves an earlier day the
    // player had picked.
    int32_t shown = 0;
    for (int32_t day = 1; day <= kDays; ++day) {
        const auto* quests = data->m_Quest.GetActivityDayQuests(day);
        if (quests != nullptr && !quests->empty()) {
            shown = day;
        }
    }
    if (shown == 0) {
        return;
    }
    UIComFill::SetPage(_questPage, "day", shown - 1);
    UIComFill::SetPage(_questPage, "tab", shown - 1);
    RefreshQuestTab();
}

int32_t UIChallengeMainPanel::ShownDay() const {
    return Page(_questPage, "tab") + 1;
}

// Adverts are listed by day, with day 1 at index 0. A day outside the list gives 0, which callers
// read as no advert.
int32_t UIChallengeMainPanel::DayAdRebate(int32_t day) const {
    const std::vector<int32_t>& ads = Group(_showAdGroup);
    return day >= 1 && static_cast<std::size_t>(day) <= ads.size()
               ? ads[static_cast<std::size_t>(day - 1)]
               : 0;
}

void UIChallengeMainPanel::RefreshQuestTab() {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const int32_t day = ShownDay();
    const auto* quests = data->m_Quest.GetActivityDayQuests(day);
    // Entries are quest positions counted from 1, with 0 kept for the advert. With four quests,
    // the second finished and the advert waiting, the list is 0, 1, 3, 4, 2; once the advert is
    // claimed it is 1, 3, 4, 0, 2.
    _showQuestIndexs.clear();
    if (quests != nullptr && !quests->empty()) {
        // The advert comes first while it waits, after the open quests once watched; a day
        // without an advert reward has no advert row.
        const int32_t ad = DayAdRebate(day);
        const bool hasAd = ad >= 1;
        const bool adClaimed = hasAd && data->m_Rebate.GetRebateCount(ad) > 0;
        if (hasAd && !adClaimed) {
            _showQuestIndexs.push_back(0);
        }
        for (std::size_t i = 0; i < quests->size(); ++i) {
            if (!(*quests)[i].m_IsFinish) {
                _showQuestIndexs.push_back(static_cast<int32_t>(i) + 1);
            }
        }
        if (adClaimed) {
            _showQuestIndexs.push_back(0);
        }
        for (std::size_t i = 0; i < quests->size(); ++i) {
            if ((*quests)[i].m_IsFinish) {
                _showQuestIndexs.push_back(static_cast<int32_t>(i) + 1);
            }
        }
    }
    UIComFill::SetVisible(_questPage, "empty", _showQuestIndexs.empty());
    if (_questList != nullptr) {
        _questList->SetNumItems(static_cast<int>(_showQuestIndexs.size()));
        if (auto* pane = _questList->scrollPane<platform::ui::ScrollPane>()) {
            pane->ScrollTop();
        }
    }
}

// Setting the count again makes the list draw its rows anew from the present data.
// _showQuestIndexs is left as it is, so RenderQuestRow has to cope with positions that the new
// data no longer holds.
void UIChallengeMainPanel::RedrawQuestRows() {
    if (_questList != nullptr) {
        _questList->SetNumItems(static_cast<int>(_showQuestIndexs.size()));
    }
}

void UIChallengeMainPanel::RenderQuestRow(int index, platform::ui::Object* object) {
    auto* row = dynamic_cast<platform::ui::Component*>(object);
    DataManager* data = Data();
    if (row == nullptr || data == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= _showQuestIndexs.size()) {
        return;
    }
    const QuestData& quest = data->m_Quest;
    SetVariantPage(row, Variant());
    const int32_t q = _showQuestIndexs[static_cast<std::size_t>(index)];
    const int32_t day = ShownDay();
    auto* bar = UIBind::Child<platform::ui::ProgressBar>(row, "bar");
    if (q == 0) {
        const int32_t ad = DayAdRebate(day);
        if (ad < 1) {
            return;
        }
        const bool claimed = data->m_Rebate.GetRebateCount(ad) > 0;
        // The advert is either claimed, page 2, or waiting, page 3. Page 3 is not used by quest
        // rows, whose pages run from 0 to 2.
        UIComFill::SetPage(row, "collect", claimed ? 2 : 3);
        UIComFill::SetPage(row, "buy", 0);
        UIComFill::SetPage(row, "type", 0);
        // The advert takes its points from position 1, as it has no quest position of its own.
        UIComFill::SetText(row, "value", std::to_string(quest.GetActivityQuestDropExp(1)));
        SetBar(bar, 1, claimed ? 1 : 0);
        UIComFill::SetText(row, "desc", UICommonFun::GetUIStr("challegeAD"));
        if (auto* adBtn = UIBind::Child<platform::ui::Button>(row, "adBtn")) {
            adBtn->onClick.Set([ad] {
                if (DataManager* stores = Data()) {
                    stores->m_Rebate.RequestRebate(ad, 0, 1);
                }
            });
        }
        return;
    }
    const auto* quests = quest.GetActivityDayQuests(day);
    // Positions come from the last RefreshQuestTab, and the day's quests may have been replaced
    // since, so a position past the end is dropped.
    if (quests == nullptr || static_cast<std::size_t>(q) > quests->size()) {
        return;
    }
    const QuestData::QuestInfo& info = (*quests)[static_cast<std::size_t>(q - 1)];
    const QuestSetting* setting = FindRow(&ConfigExport::GetQuestSetting, info.m_QuestID);
    if (setting == nullptr) {
        return;
    }
    // Finished gives 2, a goal met but not yet collected gives 1, and an open quest gives 0. With
    // a goal of 10, a count of 10 gives 1 and a count of 9 gives 0.
    int collect = info.m_IsFinish ? 2 : info.m_AchieveCount >= setting->achievecount ? 1 : 0;
    // The test goes by the position within the day, not by the quest id.
    if (quest.IsSpecialActivityQuest(q)) {
        UIComFill::SetPage(row, "type", 1);
        if (quest.m_UnlockSpecialActivityQuest > 0) {
            UIComFill::SetPage(row, "buy", 1);
        } else {
            UIComFill::SetPage(row, "buy", 0);
            // A locked special quest shows as open even when its goal is met, so page 1 does not
            // appear before the unlock.
            collect = 0;
        }
    } else {
        UIComFill::SetPage(row, "type", 0);
    }
    UIComFill::SetPage(row, "collect", collect);
    UIComFill::SetText(row, "value", std::to_string(quest.GetActivityQuestDropExp(q)));
    SetBar(bar, static_cast<float>(setting->achievecount), static_cast<float>(info.m_AchieveCount));
    std::string key = "quest_ach" + std::to_string(setting->achievetype);
    // This type has a separate text for each parameter: a parameter of 3 makes the key
    // "quest_ach58_3", while other types use the type alone.
    if (setting->achievetype == 58) {
        key += "_" + std::to_string(setting->achieveparam);
    }
    UIComFill::SetText(row, "desc",
                       UICommonFun::FormatStr(UICommonFun::GetUIStr(key), setting->achievecount));
    if (auto* getBtn = UIBind::Child<platform::ui::Button>(row, "getBtn")) {
        // The request takes the day counted from 0 but the quest counted from 1, so the second
        // quest of day 3 sends 2 and 2.
        const int32_t tab = day - 1;
        getBtn->onClick.Set([tab, q] {
            if (NetClient* client = NetClient::Ins()) {
                client->DoRequest(c2s_request_get_activity_quest_present, {tab, q}, true);
            }
        });
    }
}

void UIChallengeMainPanel::RefreshNotice() {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    bool any = false;
    // Runs through all days without stopping at the first mark, since each tab's own mark has to
    // be switched on or off.
    for (int32_t day = 1; day <= kDays; ++day) {
        const bool red = data->m_Quest.IsShowChallegeQuestNotice(day);
        any = any || red;
        UIComFill::SetVisible(_questPage, "tab" + std::to_string(day) + ".red", red);
    }
    UIComFill::SetVisible(_questBtn, "red", any);
    UIComFill::SetVisible(_rewardBtn, "red",
                          data->m_Rebate.IsRebateGroupCanCollect(_showRebateGroup));
}

std::vector<std::string> UIChallengeMainPanel::GetReportTexts() const {
    const DataManager* data = Data();
    if (data == nullptr) {
        return {};
    }
    const QuestData& quest = data->m_Quest;
    int32_t day = 0;
    std::size_t count = 0;
    // Picks the last day with quests, as RefreshQuestPage does, so the report names the day the
    // page opens on and not one the player has since chosen. Without quests it reads day 0 with 0
    // quests.
    for (int32_t d = 1; d <= kDays; ++d) {
        const auto* quests = quest.GetActivityDayQuests(d);
        if (quests != nullptr && !quests->empty()) {
            day = d;
            count = quests->size();
        }
    }
    return {"variant " + std::to_string(quest.m_CurActivityQuestIndex),
            "day " + std::to_string(day) + ": " + std::to_string(count) + " quests",
            "points " + std::to_string(quest.m_ChallegeQuestExp)};
}

}  // namespace game
