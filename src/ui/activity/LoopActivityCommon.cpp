/*
 * Answers the questions the rotating event's windows ask about the current period by reading the
 * data, config and world singletons afresh on each call. Nothing is kept here, and a singleton
 * that does not exist yet gives an empty or zero result instead of a failure. The period kind from
 * CurrentKind is the key to the passport and to the day's card groups.
 */
#include "ui/activity/LoopActivityCommon.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ClampedMath.h"
#include "data/DataManager.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UICardSmallCom.h"
#include "world/World.h"

namespace game::LoopActivity {

int32_t CurrentKind() {
    return DataManager::Inst != nullptr ? DataManager::Inst->m_Rebate.GetLoopActivityIndex() : 0;
}

bool PassportNotice() {
    DataManager* data = DataManager::Inst;
    return data != nullptr && data->m_Rebate.IsPassportShowNotice(PassportOf(CurrentKind()));
}

std::vector<int32_t> DayCards() {
    std::vector<int32_t> cards;
    DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return cards;
    }
    if (const LoopCardGroupSetting* group = data->m_Activity.GetCurDayLoopCardGroup()) {
        // The ids are copied first, so the replacement below edits the returned list and leaves
        // the config row as it is.
        cards = group->cardid;
        data->m_Card.TryReplaceListCardBySeasonUnlockCheck(cards);
    }
    return cards;
}

int32_t DayGroupID() {
    const DataManager* data = DataManager::Inst;
    const ConfigManager* config = ConfigManager::Inst;
    if (data == nullptr || config == nullptr) {
        return 0;
    }
    const std::vector<int32_t>* groups =
        config->GetLoopCardGroupList(CurrentKind(), data->m_Activity.GetLoopActivityDay());
    if (groups == nullptr || groups->empty()) {
        return 0;
    }
    // The stored index may not fit today's list: with three groups, index 1 gives the second,
    // while 3 or -1 falls back to the first.
    const int32_t index = data->m_Activity.m_LoopCardGroupIndex;
    return index >= 0 && index < static_cast<int32_t>(groups->size())
               ? (*groups)[static_cast<std::size_t>(index)]
               : groups->front();
}

void RenderCard(int32_t cardID, platform::ui::Object* row) {
    const DataManager* data = DataManager::Inst;
    const CardData::CardInfo* card = data != nullptr ? data->m_Card.GetCardInfo(cardID) : nullptr;
    // A record at level 0 counts as not owned and gets skin 0.
    UICardSmallCom::ShowCard(cardID, 0, 0, dynamic_cast<platform::ui::Component*>(row), nullptr,
                             card != nullptr && card->m_Level > 0 ? card->m_UseSkinID : 0);
}

void Open(UI_WND wnd, int32_t p1, int32_t p2) {
    if (UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
        UIManager::Inst->m_WndMgr->ShowPanel(wnd, p1, p2);
    }
}

void ShowTimeLeft(platform::ui::TextField* field, int32_t endTime) {
    const World* world = World::Current();
    if (field != nullptr && world != nullptr) {
        // An end of 1000 at server time 940 leaves 60 seconds. The text is worked out once per
        // call, so a running count-down needs repeated calls.
        field->SetVar("Time", UICommonFun::FormatTime(
                                  ClampedMath::Sub(endTime, world->GetServerTime()), true, false));
    }
}

int32_t PeriodEnd() {
    const World* world = World::Current();
    return world != nullptr ? world->m_RecurActivityFinishTime : 0;
}

}  // namespace game::LoopActivity
