/*
 * Runs a quest window of three pages: main line, achievements and daily quests. Init binds the
 * widgets and list renderers; SelectPage stores the page, and RefreshPanel fills just that one
 * from the shared quest and rebate data, plus the red marks on the tabs. Lists are redrawn by
 * setting their item count, and the renderers read state such as _achShowList and _litDots, which
 * therefore has to be set first. Buttons send requests or open other windows, and incoming sync
 * events lead to LightRefresh. FrameLoop drives the count-down to the next daily box.
 */
#include "ui/cards/UIQuestPanel.h"

#include <cmath>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/QuestSetting.h"
#include "config/tables/RebateSetting.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"
#include "world/World.h"

namespace game {

namespace {

DataManager* Data() {
    return DataManager::Inst;
}

int32_t ServerTime() {
    World* world = World::Current();
    return world != nullptr ? world->GetServerTime() : 0;
}

int32_t DayBoxClaims() {
    DataManager* data = Data();
    return data != nullptr ? data->m_Rebate.GetRebateCount(RebateData::QUEST_DAY_BOX_REBATE_ID) : 0;
}

void SetBar(platform::ui::ProgressBar* bar, int32_t max, int32_t value) {
    if (bar != nullptr) {
        bar->SetMin(0);
        bar->SetMax(static_cast<float>(max));
        bar->SetValue(static_cast<float>(value));
    }
}

void SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

void ShowRed(const platform::ui::Component* button, bool show) {
    if (button != nullptr) {
        UIComFill::SetVisible(button, "red", show);
    }
}

const std::vector<int32_t>* RebateGroup(int32_t group) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetRebateGroup(group) : nullptr;
}

// The main line's current chapter reward (the first not used up) and the last used-up one
// before it; 0 for none.
std::pair<int32_t, int32_t> ChapterRewards(const RebateData& rebate) {
    int32_t current = 0;
    int32_t last = 0;
    // With ids 7, 8 and 9 and 7 used up, this gives current 8 and last 7. With all three used up
    // it gives 0 and 9, with none 7 and 0, and a missing group leaves both at 0.
    if (const std::vector<int32_t>* group = RebateGroup(RebateData::MAIN_QUEST_GROUP)) {
        for (int32_t id : *group) {
            if (!rebate.IsRebateCollected(id)) {
                current = id;
                break;
            }
            last = id;
        }
    }
    return {current, last};
}

}  // namespace

UIQuestPanel::UIQuestPanel() : UIBasePanel(UI_WND::WT_QuestPanel) {
    // Inclusive ranges of rebate group ids, paired by index with the four achievement tabs: tab 1
    // covers 201 to 220, tab 2 covers 221 to 300. The two arrays have to change together.
    BEGIN_GROUP = {201, 221, 301, 351};
    END_GROUP = {220, 300, 350, 400};
}

void UIQuestPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _baseWnd = UIBind::Child<Component>(m_View, "bg");
    for (int i = 0; i < 3; ++i) {
        _tabs[i] = UIBind::Child<Button>(_baseWnd, "tab" + std::to_string(i + 1));
        if (_tabs[i] != nullptr) {
            // The page is copied into the handler as i + 1; a reference to i would outlive the
            // loop variable.
            _tabs[i]->onClick.Add([this, page = i + 1] { SelectPage(page); });
        }
    }
    for (const char* close : {"closeBtn", "backBtn"}) {
        if (auto* button = UIBind::Child<Button>(_baseWnd, close)) {
            button->onClick.Add([this] { Hide(); });
        }
    }
    UIBind::Ctrl(_baseWnd, "tab");
    UIComFill::SetPage(_baseWnd, "tabCount", 2);
    UIBind::Ctrl(m_View, "QuestTab");

    _dailyBox = UIBind::Child<Component>(m_View, "Daily");
    for (int i = 0; i < kDayBoxCount; ++i) {
        auto* box = UIBind::Child<Button>(_dailyBox, "boxBtn" + std::to_string(i + 1));
        _dayGifts[i] = box;
        if (box != nullptr) {
            box->onClick.Add([] {
                if (UIWndManager* windows = UIManager::Windows()) {
                    windows->ShowPanel(UI_WND::WT_AwardsBoxPanel, 1,
                                       RebateData::QUEST_DAY_BOX_REBATE_ID, 0, 0);
                }
            });
        }
    }
    _dayAdBtn = UIBind::Child<Button>(_dailyBox, "adBtn");
    if (_dayAdBtn != nullptr) {
        _dayAdBtn->onClick.Add([this] { OnAdBtnClick(); });
    }
    _dayAdBtnRed = UIBind::Child<Object>(_dailyBox, "dayAdBtnRed");
    _dayList = UIBind::Child<List>(_dailyBox, "list");
    if (_dayList != nullptr) {
        _dayList->itemRenderer = [this](int index, Object* row) { OnDayRowRender(index, row); };
    }

    _achBox = UIBind::Child<Component>(m_View, "Achieve");
    const char* achTabs[] = {"battleBtn", "cooperateBtn", "heroBtn", "otherBtn"};
    for (int i = 0; i < 4; ++i) {
        _achTabs[i] = UIBind::Child<Button>(_achBox, achTabs[i]);
        if (_achTabs[i] != nullptr) {
            _achTabs[i]->onClick.Add([this, tab = i + 1] { OnAchieveTabClick(tab); });
        }
    }
    _achList = UIBind::Child<List>(_achBox, "list");
    if (_achList != nullptr) {
        _achList->itemRenderer = [this](int index, Object* row) { OnAchieveRowRender(index, row); };
    }
    _achievePoint = UIBind::Child<TextField>(_achBox, "pointValue");
    _achBoxBtn = UIBind::Child<Button>(_achBox, "BoxBtn");
    if (_achBoxBtn != nullptr) {
        _achBoxBtn->onClick.Add([] {
            if (UIWndManager* windows = UIManager::Windows()) {
                windows->ShowPanel(UI_WND::WT_AchievePoint, 0, 0, 0, 0);
            }
        });
    }
    UIBind::Ctrl(_achBox, "tab");

    _mainBox = UIBind::Child<Component>(m_View, "MaiQuest");
    _groupItemList = UIBind::Child<List>(_mainBox, "topitems");
    _groupDotList = UIBind::Child<List>(_mainBox, "progress");
    if (_groupDotList != nullptr) {
        _groupDotList->itemRenderer = [this](int index, Object* row) {
            // _litDots is read when a row is drawn, not now, so RefreshMainLine sets it before the
            // item count. With _litDots at 3, rows 0 to 2 show "n0"; a negative value shows it
            // nowhere.
            UIComFill::SetVisible(dynamic_cast<Component*>(row), "n0", index < _litDots);
        };
    }
    _mainTitle = UIBind::Child<TextField>(_mainBox, "btmtitle");
    _questDropList = UIBind::Child<List>(_mainBox, "btmitems");
    _mainQuestDesc = UIBind::Child<TextField>(_mainBox, "questdesc");
    _mainBar = UIBind::Child<ProgressBar>(_mainBox, "bar");
    _mainCoBtn = UIBind::Child<Button>(_mainBox, "GetBtn");
    _mainGotoBtn = UIBind::Child<Button>(_mainBox, "GoBtn");
    for (Button* button : {_mainCoBtn, _mainGotoBtn}) {
        if (button != nullptr) {
            button->onClick.Add([] {
                if (DataManager* data = Data()) {
                    data->m_Quest.RequestMainLineQuest();
                }
            });
        }
    }
    UIBind::Ctrl(_mainBox, "GroupAward");
    UIBind::Ctrl(_mainBox, "BtnState");
}

void UIQuestPanel::OnShow() {
    UIBasePanel::OnShow();
    _achTabIndex = 1;
    SelectPage(m_ShowParam1);
}

// Takes a page counted from 1, while the controllers count from 0, so page 2 selects "tab" page 1.
// The achievement tab goes back to the first one on each page change.
void UIQuestPanel::SelectPage(int32_t page) {
    _showIndex = page;
    _achTabIndex = 1;
    UIComFill::SetPage(_baseWnd, "tab", page - 1);
    RefreshPanel();
}

void UIQuestPanel::RefreshPanel() {
    // Fills the page on view alone; the others are filled when they are selected. The red marks
    // cover all three tabs and are refreshed whichever page shows.
    UIComFill::SetPage(m_View, "QuestTab", _showIndex - 1);
    if (_showIndex == kMainLinePage) {
        RefreshMainLine();
    } else if (_showIndex == kAchievePage) {
        RefreshAchieve();
    } else if (_showIndex == kDailyPage) {
        RefreshDaily();
    }
    RefreshTabRed();
}

void UIQuestPanel::RefreshTabRed() {
    DataManager* data = Data();
    for (int i = 0; i < 3; ++i) {
        ShowRed(_tabs[i], data != nullptr && data->m_Quest.IsShowQuestRed(i + 1));
    }
}

void UIQuestPanel::RefreshDaily() {
    RefreshBox();
    if (_dayList != nullptr) {
        _dayList->SetNumItems(kDayQuestCount);
    }
}

// With data at hand, sets the ad button to one of three states: all boxes claimed, ready, or
// waiting. It also resets _showLeftTime, which FrameLoop counts down, so no old count-down
// survives the refresh.
void UIQuestPanel::RefreshBox() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const int32_t claims = DayBoxClaims();
    for (int i = 0; i < kDayBoxCount; ++i) {
        UIComFill::SetPage(_dayGifts[i], "state", claims >= i + 1 ? 1 : 0);
    }
    const auto setAdBtn = [this](const std::string& title, bool grayed, bool red) {
        if (_dayAdBtn != nullptr) {
            _dayAdBtn->SetTitle(title);
            _dayAdBtn->SetGrayed(grayed);
        }
        if (_dayAdBtnRed != nullptr) {
            _dayAdBtnRed->SetVisible(red);
        }
    };
    if (claims >= kDayBoxCount) {
        // A count-down still running from before the last claim would write its time over the
        // text; there is no next box to count down to.
        _showLeftTime = 0;
        setAdBtn(UICommonFun::GetUIStr("QuestL8"), true, false);
        return;
    }
    _showLeftTime = 0;
    const int32_t now = ServerTime();
    // The box is ready once its time lies before now. Otherwise the title is blanked and the
    // difference becomes the count-down: a box time of 1000 at server time 970 leaves 30 s, which
    // FrameLoop writes into the button.
    if (data->m_Rebate.m_DayGiftBoxTime < now) {
        setAdBtn(UICommonFun::GetUIStr("QuestL7"), false, true);
    } else {
        setAdBtn("", true, false);
        _showLeftTime = static_cast<float>(data->m_Rebate.m_DayGiftBoxTime - now);
    }
}

void UIQuestPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    if (_showLeftTime <= 0) {
        return;
    }
    _showLeftTime -= dt;
    // Below zero the server time is asked again through RefreshBox, which may start a new
    // count-down; the test after it therefore reads the value afresh.
    if (_showLeftTime < 0) {
        RefreshBox();
    }
    // Rounding up keeps the last part of a second visible: 29.4 s left is formatted as 30, and 0.4
    // as 1.
    if (_showLeftTime > 0 && _dayAdBtn != nullptr) {
        _dayAdBtn->SetTitle(
            UICommonFun::FormatTime(static_cast<int32_t>(std::ceil(_showLeftTime)), false, false));
    }
}

void UIQuestPanel::OnDayRowRender(int index, platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    DataManager* data = Data();
    if (row == nullptr || data == nullptr) {
        return;
    }
    // Rows are named by place ("quest1" on top), as the driver of a headless run finds them.
    row->SetName("quest" + std::to_string(index + 1));
    const QuestSetting* quest =
        FindRow(&ConfigExport::GetQuestSetting, data->m_Quest.GetDayQuestID(index));
    if (quest == nullptr) {
        return;
    }
    // The first drop stands for the whole present. The three lists are read in parallel at index
    // 0, so all of them have to be non-empty.
    if (const PresentSetting* present = FindRow(&ConfigExport::GetPresentSetting, quest->presentid);
        present != nullptr && !present->droptype.empty() && !present->dropparam.empty() &&
        !present->dropcount.empty()) {
        UIItemCom::RefreshItemCom(UIBind::Child<platform::ui::Component>(row, "item"),
                                  present->droptype[0], present->dropparam[0],
                                  present->dropcount[0], true);
    }
    UIComFill::SetPage(UIBind::Child<platform::ui::Component>(row, "star"), "star",
                       quest->starlv - 1);
    const int32_t progress = data->m_Quest.GetAchieveCount(quest->questid);
    if (const QuestData::QuestInfo* info = data->m_Quest.GetQuestInfo(quest->questid)) {
        // A finished quest gives page 2 whatever the count. Otherwise, with a goal of 5, progress
        // 3 gives page 0 and progress 5 gives page 1. Without quest info the row keeps the page it
        // had.
        UIComFill::SetPage(row, "BtnState",
                           info->m_IsFinish ? 2 : (progress >= quest->achievecount ? 1 : 0));
    }
    SetBar(UIBind::Child<platform::ui::ProgressBar>(row, "bar"), quest->achievecount, progress);
    UIComFill::SetText(row, "desc", GetQuestDesc(*quest));
    if (auto* go = UIBind::Child<platform::ui::Button>(row, "GoBtn")) {
        // Rows are drawn again on refresh, so the earlier handler is cleared first; otherwise one
        // click would run several.
        go->onClick.Clear();
        go->onClick.Add([this, index] {
            DataManager* store = Data();
            // Looks the quest up by row index at click time, since the daily quest in this place
            // may have changed after the row was drawn. The "getBtn" handler below does the same.
            const QuestSetting* shown =
                store != nullptr
                    ? FindRow(&ConfigExport::GetQuestSetting, store->m_Quest.GetDayQuestID(index))
                    : nullptr;
            Hide();
            if (shown != nullptr) {
                UICommonFun::GotoAchieve(shown->achievetype);
            }
        });
    }
    if (auto* get = UIBind::Child<platform::ui::Button>(row, "getBtn")) {
        get->onClick.Clear();
        get->onClick.Add([index] {
            DataManager* store = Data();
            UIWndManager* windows = UIManager::Windows();
            if (store != nullptr && windows != nullptr) {
                windows->ShowPanel(UI_WND::WT_AdMessageBox, 1, store->m_Quest.GetDayQuestID(index),
                                   0, 0);
            }
        });
    }
}

void UIQuestPanel::RefreshAchieve() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    SetText(_achievePoint, std::to_string(data->m_Player.GetCurrency(
                               static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctAchievePoint))));
    RefreshAchieveTabRed();
    UIComFill::SetPage(_achBox, "tab", _achTabIndex - 1);
    BuildAchieveList();
    RefreshAchieveBoxRed();
}

void UIQuestPanel::RefreshAchieveTabRed() {
    DataManager* data = Data();
    for (int n = 0; n < 4; ++n) {
        bool red = false;
        // The scan of a tab's range stops at its first collectable group. Without data the loop
        // does not run and the mark is hidden.
        for (int32_t g = BEGIN_GROUP[n]; data != nullptr && !red && g <= END_GROUP[n]; ++g) {
            red = data->m_Rebate.IsRebateGroupCanCollect(g);
        }
        ShowRed(_achTabs[n], red);
    }
}

void UIQuestPanel::RefreshAchieveBoxRed() {
    DataManager* data = Data();
    ShowRed(_achBoxBtn, data != nullptr && data->m_Rebate.IsRebateGroupCanCollect(
                                               RebateData::ACHIEVE_POINT_GROUP));
}

void UIQuestPanel::OnAchieveTabClick(int32_t tab) {
    _achTabIndex = tab;
    // The list is all that depends on the chosen tab; the red marks cover all four tabs and need
    // no refresh here.
    BuildAchieveList();
}

void UIQuestPanel::BuildAchieveList() {
    _achShowList.clear();
    DataManager* data = Data();
    const int tab = _achTabIndex - 1;
    if (data != nullptr && tab >= 0 && tab < 4) {
        // Two passes put groups with rewards left ahead of fully collected ones, in id order
        // within both. If 201 is collected and 202 and 203 are not, the list reads 202, 203, 201.
        // Groups with no rewards are left out.
        for (bool finished : {false, true}) {
            for (int32_t g = BEGIN_GROUP[tab]; g <= END_GROUP[tab]; ++g) {
                const std::vector<int32_t>* group = RebateGroup(g);
                if (group != nullptr && !group->empty() &&
                    data->m_Rebate.IsRebateGroupCollected(g) == finished) {
                    _achShowList.push_back(g);
                }
            }
        }
    }
    if (_achList != nullptr) {
        _achList->SetNumItems(static_cast<int>(_achShowList.size()));
    }
}

// Draws one group as a single reward: the first one not claimed yet, or the last when all are
// claimed. With ids 11, 12 and 13 and 11 claimed, the row shows 12. The index check covers a row
// that no longer matches _achShowList.
void UIQuestPanel::OnAchieveRowRender(int index, platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    DataManager* data = Data();
    if (row == nullptr || data == nullptr || index < 0 ||
        index >= static_cast<int>(_achShowList.size())) {
        return;
    }
    const std::vector<int32_t>* group = RebateGroup(_achShowList[static_cast<std::size_t>(index)]);
    if (group == nullptr || group->empty()) {
        return;
    }
    RebateData& rebate = data->m_Rebate;
    int32_t shown = group->back();
    for (int32_t id : *group) {
        if (rebate.GetRebateCount(id) == 0) {
            shown = id;
            break;
        }
    }
    const RebateSetting* reward = FindRow(&ConfigExport::GetRebateSetting, shown);
    if (reward == nullptr) {
        return;
    }
    UIComFill::SetText(row, "title", UICommonFun::GetUIStr(RebateGroupTextKey(reward->group)));
    UIComFill::SetText(row, "desc",
                       ConfigManager::Inst != nullptr
                           ? ConfigManager::Inst->GetStr(LAN_TYPE::RebateTB, reward->desc)
                           : "");
    const int32_t progress = rebate.GetAchieveCount(shown);
    auto* bar = UIBind::Child<platform::ui::ProgressBar>(row, "Bar");
    SetBar(bar, reward->achievecount, progress);
    // The bar's page depends on progress alone; the button has the extra page 2 for a reward
    // already claimed.
    UIComFill::SetPage(bar, "state", progress >= reward->achievecount ? 1 : 0);
    UIComFill::SetPage(
        row, "BtnState",
        rebate.GetRebateCount(shown) > 0 ? 2 : (progress >= reward->achievecount ? 1 : 0));
    UIItemCom::FullPresentItemList(reward->presentid,
                                   UIBind::Child<platform::ui::List>(row, "items"));
    if (auto* get = UIBind::Child<platform::ui::Button>(row, "getBtn")) {
        get->onClick.Clear();
        // The reward id is copied when the row is drawn and checked again at the click, because
        // its state may have changed since.
        get->onClick.Add([shown] {
            if (DataManager* store = Data();
                store != nullptr && store->m_Rebate.CanGetRebate(shown, true, true)) {
                store->m_Rebate.RequestRebate(shown, 0, 1);
            }
        });
    }
}

// Chooses among three views through "GroupAward": 2 when the chapter rewards are used up, 1 when
// the current one can be collected, and 0 for the quest in progress. The reward items and dots on
// top are filled in before the choice, so all three views share them.
void UIQuestPanel::RefreshMainLine() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    RebateData& rebate = data->m_Rebate;
    const auto [current, last] = ChapterRewards(rebate);
    const int32_t boxReward = current != 0 ? current : last;
    if (const RebateSetting* reward = FindRow(&ConfigExport::GetRebateSetting, boxReward)) {
        UIItemCom::FullPresentItemList(reward->presentid, _groupItemList);
        // Aligns the end of the progress with the last dot. With a goal of 30 and a count of 24
        // the difference is -6, so six dots fewer than kChapterDots are lit; at 30 all are. A
        // count far below the goal makes the result negative, which lights none.
        _litDots = rebate.GetAchieveCount(boxReward) - reward->achievecount + kChapterDots;
        if (_groupDotList != nullptr) {
            _groupDotList->SetNumItems(kChapterDots);
        }
    }
    if (current == 0 && last != 0) {
        UIComFill::SetPage(_mainBox, "GroupAward", 2);
        SetText(_mainTitle, UICommonFun::FormatStr(UICommonFun::GetUIStr("groupboxtitle"),
                                                   last - kChapterRebateBase));
        return;
    }
    if (current != 0 && rebate.CanGetRebate(current, true, false)) {
        UIComFill::SetPage(_mainBox, "GroupAward", 1);
        SetText(_mainTitle, UICommonFun::FormatStr(UICommonFun::GetUIStr("groupboxtitle"),
                                                   current - kChapterRebateBase));
        return;
    }
    UIComFill::SetPage(_mainBox, "GroupAward", 0);
    const QuestSetting* quest =
        FindRow(&ConfigExport::GetQuestSetting, data->m_Quest.m_MainLineQuestID);
    if (quest == nullptr) {
        return;
    }
    UIItemCom::FullPresentItemList(quest->presentid, _questDropList);
    const int32_t progress = data->m_Quest.GetAchieveCount(quest->questid);
    SetBar(_mainBar, quest->achievecount, progress);
    SetText(_mainQuestDesc, GetQuestDesc(*quest));
    const auto [chapter, step] = GetChapterStep(quest->questid);
    SetText(_mainTitle,
            UICommonFun::FormatStr(UICommonFun::GetUIStr("mainquesttitle"), chapter, step));
    UIComFill::SetPage(_mainBox, "BtnState", progress >= quest->achievecount ? 1 : 0);
}

// Tests the claims and the time again at the click, against current data. More than two claims
// gives error 64, a box time not yet passed gives error 65, and otherwise the request goes out.
void UIQuestPanel::OnAdBtnClick() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    if (DayBoxClaims() > 2) {
        UICommonFun::ShowError(64);
    } else if (data->m_Rebate.m_DayGiftBoxTime < ServerTime()) {
        data->m_Rebate.RequestFinishAD(RebateData::QUEST_DAY_BOX_REBATE_ID, 0);
    } else {
        UICommonFun::ShowError(65);
    }
}

void UIQuestPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_OnSyncPlayerCurrency:
            // The mark is brought up to date after a delay, rather than in the event itself.
            DelayCall(kCurrencyRedDelay,
                      DelayCallAction::Bind<&UIQuestPanel::RefreshAchieveBoxRed>(this));
            break;
        case EVENT_TYPE_N_OnSyncRebateInfo:
        case EVENT_TYPE_N_OnSyncQuestData:
        case EVENT_TYPE_N_OnSyncMainLineQuestID:
            LightRefresh();
            break;
        default:
            break;
    }
}

// Redraws the current page in place after a sync. On the achievement page _achShowList is kept as
// it is, so a group just collected in full stays at its row until RefreshAchieve or a tab click
// sorts the list again.
void UIQuestPanel::LightRefresh() {
    RefreshTabRed();
    DataManager* data = Data();
    if (_showIndex == kMainLinePage) {
        RefreshMainLine();
    } else if (_showIndex == kAchievePage && data != nullptr) {
        SetText(_achievePoint, std::to_string(data->m_Player.GetCurrency(
                                   static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctAchievePoint))));
        RefreshAchieveTabRed();
        if (_achList != nullptr) {
            _achList->SetNumItems(static_cast<int>(_achShowList.size()));
        }
        RefreshAchieveBoxRed();
    } else if (_showIndex == kDailyPage) {
        RefreshDaily();
    }
}

std::string UIQuestPanel::GetQuestDesc(const QuestSetting& quest) {
    return UICommonFun::FormatStr2(LAN_TYPE::UI, QuestAchieveTextKey(quest), quest.achievecount);
}

std::pair<int32_t, int32_t> UIQuestPanel::GetChapterStep(int32_t questID) {
    // Chapters hold ten quests and ids start at 101. Id 101 gives q 1, so chapter 1 step 1; 110
    // gives q 10, a multiple of ten that stays in chapter 1 as step 10; 111 starts chapter 2. Id
    // 125 gives 25, so chapter 3 step 5.
    const int32_t q = questID - 100;
    return {q % 10 != 0 ? q / 10 + 1 : q / 10, q % 10 != 0 ? q % 10 : 10};
}

std::vector<std::string> UIQuestPanel::GetReportTexts() const {
    // Reports the page asked for in the show request, not a tab chosen since.
    std::vector<std::string> texts{
        "page " + std::to_string(m_ShowParam1),
        "boxes " + std::to_string(DayBoxClaims()) + "/" + std::to_string(kDayBoxCount)};
    // A main line id of 0 stands for no quest and adds no chapter text; an id of 125 adds "chapter
    // 3 step 5".
    if (DataManager* data = Data(); data != nullptr && data->m_Quest.m_MainLineQuestID != 0) {
        const auto [chapter, step] = GetChapterStep(data->m_Quest.m_MainLineQuestID);
        texts.push_back("chapter " + std::to_string(chapter) + " step " + std::to_string(step));
    }
    return texts;
}

}  // namespace game
