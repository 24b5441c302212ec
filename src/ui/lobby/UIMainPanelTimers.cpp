/*
 * Keeps the time-driven parts of the lobby current and runs the checks that may open a tutorial or
 * an ad panel. Each frame runs down two timers: one ends in a guild-history request, the other in
 * a pass over the chest buttons. A chest button carries its slot number, and the rebate store is
 * asked about that slot anew on each redraw, so no remaining time is kept here. A full chest
 * redraw sets the button's "status" page, and the timed pass later reads that page back to notice
 * a finished count-down. The quest tracker is likewise rebuilt from the config tables and the
 * stores on each call.
 */
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/QuestSetting.h"
#include "data/DataManager.h"
#include "data/QuestData.h"
#include "data/RebateData.h"
#include "data/TongData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/EventContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/ProgressBar.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/lobby/UIMainPanel.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

// The seconds between two guild-history requests while the guild window is shown, and else.
constexpr float kTongHistoryShownInterval = 3.0f;
constexpr float kTongHistoryInterval = 10.0f;
// The tutorials the lobby starts, and the main-line quest that holds the second one.
constexpr int32_t kFirstGuide = 21;
constexpr int32_t kQuestGuide = 40;
constexpr int32_t kQuestGuideQuest = 101;
// The chapter rebates of the main line are numbered from this plus 1.
constexpr int32_t kChapterRebateBase = 110;
// The achieve type whose title key also names its parameter.
constexpr int32_t kBattleCardQualityType = 58;
// Pages of a chest slot's controller "status".
constexpr int kSlotLocked = 0;
constexpr int kSlotUnlocking = 1;
constexpr int kSlotReady = 2;

// The slot number a chest button carries; 0 for a button without one.
int32_t SlotOf(const platform::ui::Object* btn) {
    // The pointer form of any_cast gives null instead of throwing when the data is empty or holds
    // another type, so the number must have been stored as exactly int32_t.
    const int32_t* slot = btn != nullptr ? std::any_cast<int32_t>(&btn->data()) : nullptr;
    return slot != nullptr ? *slot : 0;
}

// Both outputs are zeroed first, so callers read defined values even when there is no data
// manager. The redraws here go by "shown" and "seconds" and ignore the returned operation.
int32_t Operation(int32_t slot, int32_t& seconds, int32_t& shown) {
    seconds = 0;
    shown = 0;
    return DataManager::Inst != nullptr
               ? DataManager::Inst->m_Rebate.GetRandomBoxCanDoOperate(slot, seconds, shown)
               : 0;
}

void SetShown(platform::ui::Object* object, bool shown) {
    if (object != nullptr) {
        object->SetVisible(shown);
    }
}

}  // namespace

void UIMainPanel::FrameLoop(float deltaTime) {
    UIBasePanel::FrameLoop(deltaTime);
    _nextCheckTongChatTime -= deltaTime;
    // The timer starts at 0, so the first frame already sends a request.
    if (_nextCheckTongChatTime <= 0) {
        if (DataManager::Inst != nullptr) {
            DataManager::Inst->m_Tong.RequestTongHistory();
        }
        const UIWndManager* windows = UIManager::Windows();
        // The interval is picked only when the timer runs out. If the guild window opens 1 second
        // after a request made with the 10 second interval, the next request still comes about 9
        // seconds later, and the 3 second pace starts from there.
        _nextCheckTongChatTime = windows != nullptr && windows->IsPanelShow(UI_WND::WT_TongMain)
                                     ? kTongHistoryShownInterval
                                     : kTongHistoryInterval;
    }
    FrameRefreshRandomBoxCD(deltaTime);
}

// The button is found by the slot number it carries, not by its place in the list: a layout
// without one of the chest children shifts the places of the others.
void UIMainPanel::RefreshRandomBox(int32_t index) {
    // Index 0 redraws the whole column; any other value redraws just the buttons carrying that
    // slot.
    for (platform::ui::Button* btn : _randomBoxList) {
        if (index == 0 || SlotOf(btn) == index) {
            RefreshOneRandomBox(btn);
        }
    }
}

void UIMainPanel::RefreshOneRandomBox(platform::ui::Button* btn) {
    if (btn == nullptr || DataManager::Inst == nullptr) {
        return;
    }
    const int32_t slot = SlotOf(btn);
    int32_t seconds = 0;
    int32_t shown = 0;
    Operation(slot, seconds, shown);
    switch (shown) {
        case RebateData::kBoxOpOpenNow:
            UIComFill::SetPage(btn, "status", kSlotUnlocking);
            // The page is set before this call, which asks the store again and writes the
            // remaining time. The two methods call each other: this one for the text, the other
            // when the count-down has ended.
            RefreshOneRandomBoxCD(btn);
            break;
        case RebateData::kBoxOpOpen:
            UIComFill::SetPage(btn, "status", kSlotReady);
            break;
        case RebateData::kBoxOpUnlock:
            UIComFill::SetPage(btn, "status", kSlotLocked);
            break;
        default:
            // Leaving the unlocking page matters even though the button is hidden: the timed pass
            // would otherwise take it for a chest that has just finished and redraw it at each
            // step.
            UIComFill::SetPage(btn, "status", kSlotLocked);
            btn->SetVisible(false);
            return;
    }
    const RebateData& rebates = DataManager::Inst->m_Rebate;
    UIComFill::SetUrl(btn, "chest", rebates.GetRandomBoxIconFullPath(slot));
    UIComFill::SetPage(btn, "Ads", rebates.IsRandomBoxShowAd(slot) ? 0 : 1);
    btn->SetVisible(true);
}

void UIMainPanel::RefreshOneRandomBoxCD(platform::ui::Button* btn) {
    if (btn == nullptr) {
        return;
    }
    int32_t seconds = 0;
    int32_t shown = 0;
    Operation(SlotOf(btn), seconds, shown);
    if (shown == RebateData::kBoxOpOpenNow) {
        UIComFill::SetText(btn, "desc", UICommonFun::GetNearTime(seconds));
        return;
    }
    // It was unlocking and has just finished.
    const platform::ui::Controller* status = btn->GetController("status");
    // The page remembers what was last drawn. Only a button still on the unlocking page gets the
    // full redraw, so chests in other states cost one query per step.
    if (status != nullptr && status->selectedIndex() == kSlotUnlocking) {
        RefreshOneRandomBox(btn);
    }
}

void UIMainPanel::FrameRefreshRandomBoxCD(float deltaTime) {
    _nextRandomBoxFrameRefresh -= deltaTime;
    if (_nextRandomBoxFrameRefresh > 0) {
        return;
    }
    // Back to a whole step, not to the overshoot: a long frame makes one step, not several.
    _nextRandomBoxFrameRefresh = _RANDOMBOX_FRAME_REFRESH_INTERVAL;
    for (platform::ui::Button* btn : _randomBoxList) {
        RefreshOneRandomBoxCD(btn);
    }
}

void UIMainPanel::OnRandomBoxClick(platform::ui::EventContext& context) {
    const int32_t slot = SlotOf(context.sender);
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->ShowPanel(UI_WND::WT_ChestMainPanel, slot);
    }
}

// Takes the first rebate of the main-quest group, in table order, that is not yet collected. If it
// can be claimed, the tracker announces it; otherwise it shows the progress of the current
// main-line quest. With no group, nothing left to collect or no current quest, both tracker
// buttons are hidden.
void UIMainPanel::RefreshQuest() {
    const auto hide = [this] {
        SetShown(_traceBtn, false);
        SetShown(_traceAwardBtn, false);
    };
    const std::vector<int32_t>* group =
        ConfigManager::Inst != nullptr
            ? ConfigManager::Inst->GetRebateGroup(RebateData::MAIN_QUEST_GROUP)
            : nullptr;
    if (group == nullptr || DataManager::Inst == nullptr) {
        hide();
        return;
    }
    const RebateData& rebates = DataManager::Inst->m_Rebate;
    const QuestData& quests = DataManager::Inst->m_Quest;
    const int32_t* rebateID = nullptr;
    for (const int32_t& id : *group) {
        if (!rebates.IsRebateCollected(id)) {
            rebateID = &id;
            break;
        }
    }
    if (rebateID == nullptr || *rebateID == 0 || quests.m_MainLineQuestID == 0) {
        hide();
        return;
    }
    SetShown(_traceBtn, true);
    SetShown(_traceAwardBtn, true);
    SetShown(_traceRed, false);
    if (rebates.CanGetRebate(*rebateID, true, false)) {
        SetShown(_traceRed, true);
        if (_traceBtn != nullptr) {
            // Rebate 112 passes 112 - 110 = 2 to the title text.
            _traceBtn->SetTitle(UICommonFun::FormatStr2(LAN_TYPE::UI, "triceRebate",
                                                        *rebateID - kChapterRebateBase));
        }
        if (_traceBar != nullptr) {
            // A claimable reward shows a full bar, 1 of 1, whatever the current quest's own count
            // is.
            _traceBar->SetMax(1);
            _traceBar->SetMin(0);
            _traceBar->SetValue(1);
        }
        return;
    }
    // The manager needs no null check here: a non-null group can only have come from it.
    const ConfigExport* tables = ConfigManager::Inst->m_Configs.get();
    const QuestSetting* quest =
        tables != nullptr ? tables->GetQuestSetting(quests.m_MainLineQuestID) : nullptr;
    if (quest == nullptr) {
        return;
    }
    const int32_t count = quests.GetAchieveCount(quest->questid);
    SetShown(_traceRed, count >= quest->achievecount);
    // Type 12 gives "quest_ach12", while type 58 with parameter 4 gives "quest_ach58_4". The
    // required count fills the text in both cases.
    std::string key = "quest_ach" + std::to_string(quest->achievetype);
    if (quest->achievetype == kBattleCardQualityType) {
        key += "_" + std::to_string(quest->achieveparam);
    }
    if (_traceBtn != nullptr) {
        _traceBtn->SetTitle(UICommonFun::FormatStr2(LAN_TYPE::UI, key, quest->achievecount));
    }
    if (_traceBar != nullptr) {
        _traceBar->SetMax(static_cast<float>(quest->achievecount));
        _traceBar->SetMin(0);
        _traceBar->SetValue(static_cast<float>(count));
    }
}

void UIMainPanel::OnTraceBtnClick() {
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Quest.RequestMainLineQuest();
    }
}

void UIMainPanel::OnTraceAwardBtnClick() {
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->ShowPanel(UI_WND::WT_QuestPanel, 3);
    }
}

void UIMainPanel::CheckBeginGuide() {
    // Before the login data is loaded, a finished count of 0 would not prove that the player is
    // new.
    if (DataManager::Inst == nullptr || !DataManager::Inst->m_IsLoadLoginData) {
        return;
    }
    const PlayerData& player = DataManager::Inst->m_Player;
    const QuestData& quests = DataManager::Inst->m_Quest;
    if (player.m_FinishGuideCount == 0) {
        UICommonFun::BeginGuide(kFirstGuide);
    }
    // The second tutorial needs at least one finished guide, its own quest as the current one and
    // no progress on it yet.
    if (quests.m_MainLineQuestID == kQuestGuideQuest && player.m_FinishGuideCount > 0 &&
        quests.GetAchieveCount(kQuestGuideQuest) == 0 &&
        UIManager::RunFlag(&UIRunFlags::m_IsLoginShowGuide40)) {
        UICommonFun::BeginGuide(kQuestGuide);
        // Clearing the flag keeps later calls from starting the tutorial again while the quest
        // still has no progress.
        UIManager::SetRunFlag(&UIRunFlags::m_IsLoginShowGuide40, false);
    }
}

void UIMainPanel::CheckBattleAD() {
    if (DataManager::Inst == nullptr) {
        return;
    }
    const RebateData& rebates = DataManager::Inst->m_Rebate;
    // The finish state is only read here, so a later call opens the panel again as long as the
    // state stays 2 and the rebate can still be claimed.
    if (rebates.m_BattleFinishState == 2 &&
        rebates.CanGetRebate(RebateData::BATTLE_LOSE_REBATE_ID, true, false)) {
        if (UIWndManager* windows = UIManager::Windows()) {
            windows->ShowPanel(UI_WND::WT_AfterBattleAd);
        }
    }
}

}  // namespace game
