/*
 * Shows a team race as lanes, turning each member's value into a horizontal position for that
 * lane's runner. The base class does the binding, the member request, the reveal of places and the
 * clock; this class adds the background, the finish state and the content of a lane. RefreshPanel
 * is the full redraw, reached from ShowTeam at show and again on new team info, and the base calls
 * RenderPlace for each row it draws. The finish value in the type's setting both scales the lanes
 * and decides when the team is done.
 */
#include "ui/activity/UIHeroRacingWnd.h"

#include <algorithm>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "platform/ui/Component.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

namespace {

// The reward box's kind for a competition reward row.
constexpr int32_t kCompeteRewardKind = 4;
// 550 - 130 = 420 units, held in 64 bits so that the product in RacerX is 64-bit as well.
constexpr int64_t kTrackLength =
    UIHeroRacingWnd::RACER_END_LINE_X - UIHeroRacingWnd::RACER_START_LINE_X;

}  // namespace

int64_t UIHeroRacingWnd::RacerX(uint32_t value, int32_t finishValue) {
    if (finishValue == 0) {
        return RACER_START_LINE_X;
    }
    // Multiplying before dividing keeps the fraction: with a finish of 1000, value 500 gives 130 +
    // 210000 / 1000 = 340, where dividing first would leave the runner at 130 until the finish.
    // Value 2000 gives 970, beyond the line at 550.
    return RACER_START_LINE_X + static_cast<int64_t>(value) * kTrackLength / finishValue;
}

void UIHeroRacingWnd::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _bg = UIBind::Child<Loader>(m_View, "bg");
    _finished = UIBind::Child<TextField>(m_View, "finished");
    UIBind::Ctrl(m_View, "status");
    BindTeamList();
}

void UIHeroRacingWnd::UnInit() {
    // OnHide gives the background back too; this covers a window torn down while it is still
    // shown.
    _bgTexture.Release();
    UIBasePanel::UnInit();
}

void UIHeroRacingWnd::OnShow() {
    UIBasePanel::OnShow();
    _bgTexture.Load(_bg, std::nullopt);
    // The player's own place shows at once only at show: later redraws keep the places not
    // revealed yet searching.
    ShowTeam(true);
}

void UIHeroRacingWnd::OnHide() {
    UIBasePanel::OnHide();
    _bgTexture.Release();
}

void UIHeroRacingWnd::RefreshPanel() {
    RefreshGold();
    RefreshMemberList();
    // Forced with no time passed, so the clock is right at once and does not wait for the next
    // one-second step.
    RefreshTimeCD(0, true);
    RefreshFinish();
}

void UIHeroRacingWnd::RefreshFinish() {
    const DataManager* data = DataManager::Inst;
    const CompeteTypeSetting* setting = TypeSetting();
    const CompeteData::CompeteTeamData* team =
        data != nullptr ? data->m_CompeteData.GetCompeteTeamData(COMPETE_TYPE) : nullptr;
    // The check for a finish above 0 must come before the cast: a finish of 0 would count every
    // team as finished, and a negative one would turn into a huge unsigned number. Reaching the
    // value exactly is enough.
    const bool finished = setting != nullptr && team != nullptr && setting->toprankmaxvalue > 0 &&
                          team->uTeamValue >= static_cast<uint32_t>(setting->toprankmaxvalue);
    if (finished && _finished != nullptr) {
        _finished->SetVar("count", std::to_string(team->nRank));
    }
    UIComFill::SetPage(m_View, "status", finished ? 1 : 0);
}

void UIHeroRacingWnd::RenderPlace(int32_t index, platform::ui::Component& lane,
                                  const CompeteData::CompeteMemberData& member) {
    using namespace platform::ui;
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return;
    }
    Component* row = &lane;
    const CompeteData& compete = data->m_CompeteData;
    // A place without a member, whether empty or not revealed yet, reads as still searching.
    UIComFill::SetText(row, "name",
                       member.uMemberID != 0 ? compete.GetMemberName(member.uMemberID)
                                             : UICommonFun::GetUIStr("compete_searching"));
    UIComFill::SetText(row, "ranking", std::to_string(index + 1));
    // Pages 0 to 2 belong to the first three places and page 3 to all the others: index 1 gives 1,
    // index 7 gives 3.
    UIComFill::SetPage(row, "chest", std::min(index, kChestPlaces));
    if (auto* points = UIBind::Child<TextField>(row, "pointsV")) {
        points->SetVar("count", UICommonFun::FormatNum(member.uValue));
    }
    const CompeteRewardSetting* reward =
        ConfigManager::Inst != nullptr
            ? ConfigManager::Inst->GetCompeteRewardSetting(COMPETE_TYPE, index + 1)
            : nullptr;
    if (reward != nullptr) {
        UIComFill::SetText(row, "rewardValue", std::to_string(reward->gold));
        UIItemCom::RefreshItemCom(UIBind::Child<Component>(row, "item"),
                                  static_cast<int32_t>(LogicDef::DROP_TYPE::dtGold), 0,
                                  reward->gold, true);
        if (auto* chest = UIBind::Child<Loader>(row, "rewardChest")) {
            // A row is drawn many times, on reveals, new names and new lists. Without the clear,
            // each drawing would add one more handler and a single click would open the box
            // repeatedly.
            chest->onClick.Clear();
            if (index < kChestPlaces) {
                // The ID is copied because the click comes long after this call; the handler then
                // holds neither the row nor the setting.
                const int32_t rewardID = reward->id;
                chest->onClick.Add([rewardID] {
                    if (UIWndManager* windows = UIManager::Windows()) {
                        windows->ShowPanel(UI_WND::WT_AwardsBoxPanel, kCompeteRewardKind, rewardID);
                    }
                });
            }
        }
    }
    const CompeteTypeSetting* setting = TypeSetting();
    if (auto* statue = UIBind::Child<Loader>(row, "statue")) {
        // Without a setting the finish is passed as 0, which puts the runner on the start line.
        statue->SetX(static_cast<float>(
            RacerX(member.uValue, setting != nullptr ? setting->toprankmaxvalue : 0)));
    }
}

std::vector<std::string> UIHeroRacingWnd::GetReportTexts() const {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return {};
    }
    const CompeteData& compete = data->m_CompeteData;
    const CompeteTypeSetting* setting = TypeSetting();
    std::vector<std::string> texts{
        "race " + std::to_string(compete.GetCompeteTeamValue(COMPETE_TYPE)) + "/" +
        std::to_string(setting != nullptr ? setting->toprankmaxvalue : 0)};
    AppendPlaceTexts(texts);
    return texts;
}

}  // namespace game
