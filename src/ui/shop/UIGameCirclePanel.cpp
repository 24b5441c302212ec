/*
 * Fills three tab pages from the counts kept in RebateData and sends claims back to that store.
 * Init finds the controls and hangs the handlers on them; OnShow then places the platform button
 * and the tabs and draws the pages. A claim changes nothing on screen by itself: the pages are
 * redrawn when EVENT_TYPE_N_OnUpdateGameCircleData arrives. RefreshNewbie, RefreshSign and
 * RefreshQuest use the store without a null test and rely on RefreshPanel having made it.
 */
#include "ui/shop/UIGameCirclePanel.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/ConstConfigKey.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "services/SDK.h"
#include "ui/core/UIBind.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

namespace {

using Key = CONST_CONFIG_KEY;

// The three daily tasks: post, comment, like, each with its game setting (entry 0 the count
// needed, entry 1 the present).
constexpr std::array<Key, UIGameCirclePanel::kTaskCount> kTaskSettings = {
    Key::cksGameCircleDailyPost, Key::cksGameCircleDailyComment, Key::cksGameCircleDailyLike};

RebateData* Rebate() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Rebate : nullptr;
}

int32_t Setting(Key key, int32_t index) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetMultConfig(key, index) : 0;
}

// The first shown drop of a present in an item widget.
void ShowFirstDrop(platform::ui::Component* item, const PresentSetting* present) {
    if (item == nullptr || present == nullptr) {
        return;
    }
    // The three drop lists run in parallel; a param or count list that is too short gives 0. If no
    // type may be shown, the widget keeps what it had.
    for (std::size_t k = 0; k < present->droptype.size(); ++k) {
        if (UIItemCom::IsShowDropType(present->droptype[k])) {
            UIItemCom::RefreshItemCom(item, present->droptype[k],
                                      k < present->dropparam.size() ? present->dropparam[k] : 0,
                                      k < present->dropcount.size() ? present->dropcount[k] : 0,
                                      true);
            return;
        }
    }
}

// The days of the current sign-in cycle's rows: each entry of the setting after the cycle's
// first day (written to begin); none without a usable cycle (missing, empty, or a length of 0
// or less).
std::vector<int32_t> CycleDays(int32_t rewardedDays, int32_t& begin) {
    std::vector<int32_t> rows;
    const std::vector<int32_t>* days = RebateData::SignRewardDays();
    if (days == nullptr) {
        return rows;
    }
    const int32_t cycle = days->back();
    // Integer division finds the finished cycles. With setting days 1, 3, 7 the cycle is 7: 5
    // rewarded days give begin 0 and rows 1, 3, 7, while 7 rewarded days give begin 7 and rows 8,
    // 10, 14. The null return above keeps a zero length away from this division.
    begin = (rewardedDays / cycle) * cycle;
    for (int32_t day : *days) {
        rows.push_back(day + begin);
    }
    return rows;
}

// param is the day for a sign-in claim and 0 for the other types.
void Claim(int32_t type, int32_t param) {
    if (RebateData* rebate = Rebate()) {
        rebate->DoGameCircleGetPresent(type, param);
    }
}

}  // namespace

const PresentSetting* UIGameCirclePanel::SettingPresent(int32_t key, int32_t index) {
    const int32_t id = Setting(static_cast<Key>(key), index);
    return id > 0 ? FindRow(&ConfigExport::GetPresentSetting, id) : nullptr;
}

void UIGameCirclePanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _closeBtn = UIBind::Child<Button>(m_View, "closeBtn");
    _watchBtn = UIBind::Child<Object>(m_View, "watchBtn");
    _redNotice = UIBind::Child<Object>(m_View, "notice");
    _newbieBtn = UIBind::Child<Button>(m_View, "newbieBtn");
    _signBtn = UIBind::Child<Button>(m_View, "signBtn");
    _questBtn = UIBind::Child<Button>(m_View, "questBtn");
    _newbieCom = UIBind::Child<Component>(m_View, "n2");
    _signCom = UIBind::Child<Component>(m_View, "n3");
    _questCom = UIBind::Child<Component>(m_View, "n4");
    _newbie_itemList = UIBind::Child<List>(_newbieCom, "itemList");
    _newbie_getBtn = UIBind::Child<Button>(_newbieCom, "getBtn");
    UIBind::Child<Object>(_newbieCom, "notice");
    UIBind::Child<Loader>(_newbieCom, "n20");
    UIBind::Ctrl(_newbieCom, "c1");
    _signCom_itemList = UIBind::Child<List>(_signCom, "itemList");
    _signCom_Signdays = UIBind::Child<TextField>(_signCom, "Signdays");
    _signCom_progressBar = UIBind::Child<ProgressBar>(_signCom, "progressBar");
    _questCom_QuestList = UIBind::Child<List>(_questCom, "QuestList");
    UIBind::Ctrl(m_View, "tab");
    const std::array<Button*, 3> tabs = {_newbieBtn, _signBtn, _questBtn};
    // The positions are noted before RefreshTabBtns moves a button, since it later reuses them as
    // slots. A missing button leaves 0 in its slot.
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        _tabBtnPosXRecord[i] = tabs[i] != nullptr ? tabs[i]->x() : 0.0f;
    }
    if (_closeBtn != nullptr) {
        _closeBtn->onClick.Add([this] { Hide(); });
    }
    if (_newbie_itemList != nullptr) {
        _newbie_itemList->itemRenderer = [this](int index, Object* item) {
            OnNewbieRender(index, item);
        };
    }
    if (_newbie_getBtn != nullptr) {
        _newbie_getBtn->onClick.Add([] { Claim(kClaimNewbie, 0); });
    }
    if (_signCom_itemList != nullptr) {
        _signCom_itemList->itemRenderer = [this](int index, Object* item) {
            OnSignRender(index, item);
        };
        _signCom_itemList->onClickItem.Add([this](EventContext& context) {
            auto* row = std::any_cast<Object*>(&context.data);
            if (row == nullptr || *row == nullptr) {
                return;
            }
            // A child's place in the list can differ from its item index, so it is converted
            // first. The row's day is sent, not the index: with rows 8, 10, 14 the second row
            // claims day 10.
            const int index =
                _signCom_itemList->ChildIndexToItemIndex(_signCom_itemList->GetChildIndex(*row));
            if (index >= 0 && index < static_cast<int>(_signRowDays.size())) {
                Claim(kClaimSign, _signRowDays[static_cast<std::size_t>(index)]);
            }
        });
    }
    if (_questCom_QuestList != nullptr) {
        // The task rows are taken by position, not made by a renderer; a missing one is reported
        // and the others still get their handlers.
        for (int i = 0; i < kTaskCount; ++i) {
            auto* row = dynamic_cast<Component*>(_questCom_QuestList->GetChildAt(i));
            if (row == nullptr) {
                UIBind::ReportMiss(_questCom_QuestList, "row " + std::to_string(i), "component");
                continue;
            }
            UIBind::Ctrl(row, "c1");
            UIBind::Child<ProgressBar>(row, "bar");
            UIBind::Child<Component>(row, "item");
            if (auto* get = UIBind::Child<Button>(row, "getBtn")) {
                // i is captured by value because the loop variable is gone when the click comes.
                // Rows 0, 1 and 2 claim types 3, 4 and 5.
                get->onClick.Add([i] { Claim(kClaimPost + i, 0); });
            }
        }
    }
}

void UIGameCirclePanel::UnInit() {
    // A window destroyed while shown still gives its picture back.
    _newbieBg.Release();
    UIBasePanel::UnInit();
}

void UIGameCirclePanel::OnShow() {
    UIBasePanel::OnShow();
    ShowClubButton();
    RefreshTabBtns();
    RefreshPanel();
    const RebateData* rebate = Rebate();
    // The picture belongs to the newbie page, whose tab is hidden once the reward is claimed, so
    // it is loaded only before that.
    if (rebate != nullptr && rebate->GetGameCircleData().byNewbieLikeGetPresentCount <= 0) {
        _newbieBg.Load(UIBind::Child<platform::ui::Loader>(_newbieCom, "n20"));
    }
}

void UIGameCirclePanel::OnHide() {
    UIBasePanel::OnHide();
    // The platform draws this button itself, outside m_View, so hiding the window would not take
    // it away.
    SDK::Ins().HiddenGameClubButton();
    // Only what this show loaded goes back.
    _newbieBg.Release();
}

void UIGameCirclePanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnUpdateGameCircleData) {
        RefreshPanel();
    }
}

void UIGameCirclePanel::ShowClubButton() {
    if (_watchBtn == nullptr) {
        return;
    }
    SDK& sdk = SDK::Ins();
    const double ratio = sdk.GetWebGLScreenPixelRatio();
    // Both corners are converted, so the scaling of the UI is part of the size. Dividing by the
    // pixel ratio gives the units passed to the platform button: with ratio 2, corners (200, 100)
    // and (500, 180) give left 100, top 50, width 150 and height 40.
    const auto topLeft = _watchBtn->LocalToScreen({0, 0});
    const auto bottomRight = _watchBtn->LocalToScreen({_watchBtn->width(), _watchBtn->height()});
    sdk.ShowGameClubButton(static_cast<int32_t>(topLeft.x / ratio),
                           static_cast<int32_t>(topLeft.y / ratio),
                           static_cast<int32_t>((bottomRight.x - topLeft.x) / ratio),
                           static_cast<int32_t>((bottomRight.y - topLeft.y) / ratio));
}

void UIGameCirclePanel::RefreshTabBtns() {
    const RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return;
    }
    const bool claimed = rebate->GetGameCircleData().byNewbieLikeGetPresentCount > 0;
    const auto place = [](platform::ui::Button* tab, float x) {
        if (tab != nullptr) {
            tab->SetVisible(true);
            tab->SetX(x);
        }
    };
    if (claimed) {
        if (_newbieBtn != nullptr) {
            _newbieBtn->SetVisible(false);
        }
        // The newbie page is left when its button goes, or a page without a tab would stay open.
        // The other tabs move one slot left: with recorded positions 10, 110 and 210, sign-in goes
        // to 10 and the tasks to 110.
        platform::ui::Controller* tab = UIBind::Ctrl(m_View, "tab");
        if (tab != nullptr && tab->selectedIndex() == kNewbiePage) {
            tab->SetSelectedIndex(kSignPage);
        }
        place(_signBtn, _tabBtnPosXRecord[0]);
        place(_questBtn, _tabBtnPosXRecord[1]);
    } else {
        place(_newbieBtn, _tabBtnPosXRecord[0]);
        place(_signBtn, _tabBtnPosXRecord[1]);
        place(_questBtn, _tabBtnPosXRecord[2]);
    }
}

void UIGameCirclePanel::RefreshPanel() {
    const RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return;
    }
    RefreshNewbie();
    RefreshSign();
    RefreshQuest();
    bool countsToday = false;
    for (int32_t op = 1; op <= 4; ++op) {
        countsToday = countsToday || rebate->CanDoGameCircleOperator(op);
    }
    if (_redNotice != nullptr) {
        _redNotice->SetVisible(countsToday);
    }
    UIComFill::SetVisible(_newbieBtn, "red", rebate->IsNewbieBtnShowRed_GameCircle());
    UIComFill::SetVisible(_signBtn, "red", rebate->IsSignBtnShowRed_GameCircle());
    UIComFill::SetVisible(_questBtn, "red", rebate->IsQuestBtnShowRed_GameCircle());
}

void UIGameCirclePanel::RefreshNewbie() {
    const RebateData& rebate = *Rebate();
    // Entry 0 of this setting is the number of likes needed and entry 1 the present. The present
    // is stored before SetNumItems because OnNewbieRender reads it for each row.
    _newbie_presentSetting = SettingPresent(static_cast<int32_t>(Key::cksGameCircleNewbieLike), 1);
    int rows = 0;
    if (_newbie_presentSetting != nullptr) {
        // Counts with the same test OnNewbieRender uses to find a row's drop, so each row has a
        // drop to show.
        for (int32_t type : _newbie_presentSetting->droptype) {
            rows += UIItemCom::IsShowDropType(type) ? 1 : 0;
        }
    }
    if (_newbie_itemList != nullptr) {
        _newbie_itemList->SetNumItems(rows);
    }
    const RebateData::GameCircleData& c = rebate.GetGameCircleData();
    // State 2 is a claimed reward and state 1 one that can be claimed now, which lights the
    // notice.
    const bool claimed = rebate.GetGameCircleGetPresentState(kClaimNewbie, 0) == 2;
    UIComFill::SetPage(_newbieCom, "c1", claimed ? 1 : 0);
    UIComFill::SetVisible(_newbieCom, "notice",
                          rebate.GetGameCircleGetPresentState(kClaimNewbie, 0) == 1);
    if (_newbie_getBtn != nullptr) {
        _newbie_getBtn->SetGrayed(claimed ||
                                  c.byNewbieLikeCount < Setting(Key::cksGameCircleNewbieLike, 0));
    }
}

void UIGameCirclePanel::OnNewbieRender(int index, platform::ui::Object* item) {
    auto* row = dynamic_cast<platform::ui::Component*>(item);
    const RebateData* rebate = Rebate();
    if (row == nullptr || rebate == nullptr || _newbie_presentSetting == nullptr) {
        return;
    }
    // The index-th drop shown in reward lists.
    int shown = -1;
    // index counts shown drops only, while k runs over all. The || stops at a hidden type, so
    // shown does not grow for it: with types hidden, shown, shown and index 1, k = 1 brings shown
    // to 0 and k = 2 brings it to 1, which is drawn.
    for (std::size_t k = 0; k < _newbie_presentSetting->droptype.size(); ++k) {
        if (!UIItemCom::IsShowDropType(_newbie_presentSetting->droptype[k]) || ++shown != index) {
            continue;
        }
        UIItemCom::RefreshItemCom(
            UIBind::Child<platform::ui::Component>(row, "n0"), _newbie_presentSetting->droptype[k],
            k < _newbie_presentSetting->dropparam.size() ? _newbie_presentSetting->dropparam[k] : 0,
            k < _newbie_presentSetting->dropcount.size() ? _newbie_presentSetting->dropcount[k] : 0,
            true);
        break;
    }
    UIComFill::SetPage(row, "c1", rebate->GetGameCircleGetPresentState(kClaimNewbie, 0) == 2);
    UIComFill::SetPage(row, "c2", 1);
}

void UIGameCirclePanel::RefreshSign() {
    const RebateData& rebate = *Rebate();
    const RebateData::GameCircleData& c = rebate.GetGameCircleData();
    // The cycle follows the days already rewarded, not wSignDays, so a cycle stays up until its
    // last reward is taken even when more days are signed.
    _signRowDays = CycleDays(c.wSignGetPresentDays, _sign_turn_begin_day);
    if (_signCom_progressBar != nullptr) {
        // Back to 0 before the rows are drawn, because OnSignRender adds to the value row by row;
        // without this each refresh would add to the last one.
        _signCom_progressBar->SetValue(0);
    }
    if (_signCom_Signdays != nullptr) {
        _signCom_Signdays->SetText(std::to_string(c.wSignDays));
    }
    if (_signCom_itemList != nullptr) {
        _signCom_itemList->SetNumItems(static_cast<int>(_signRowDays.size()));
    }
}

void UIGameCirclePanel::OnSignRender(int index, platform::ui::Object* item) {
    auto* row = dynamic_cast<platform::ui::Component*>(item);
    const RebateData* rebate = Rebate();
    if (row == nullptr || rebate == nullptr || index < 0 ||
        index >= static_cast<int>(_signRowDays.size())) {
        return;
    }
    const int32_t day = _signRowDays[static_cast<std::size_t>(index)];
    // The present is chosen by the row's index, not its day, so each cycle gives the same presents
    // again.
    ShowFirstDrop(
        UIBind::Child<platform::ui::Component>(row, "n0"),
        SettingPresent(static_cast<int32_t>(Key::cksGameCircleDailySignPresendID), index));
    if (auto* count = UIBind::Child<platform::ui::TextField>(row, "n1")) {
        count->SetVar("count", std::to_string(day));
    }
    bool grows = false;
    // Claimed days are told by the count alone; the claim state is asked only for later days. Page
    // 1 is claimed, 2 claimable, 0 neither.
    if (day <= rebate->GetGameCircleData().wSignGetPresentDays) {
        UIComFill::SetPage(row, "c1", 1);
        grows = true;
    } else {
        const bool claimable = rebate->GetGameCircleGetPresentState(kClaimSign, day) == 1;
        UIComFill::SetPage(row, "c1", claimable ? 2 : 0);
        grows = claimable;
    }
    if (grows && _signCom_progressBar != nullptr) {
        // The first row reached adds 1 and each later one 6, so three reached rows take the bar
        // through 1 and 7 to 13.
        const float value = _signCom_progressBar->value();
        _signCom_progressBar->SetValue(value + (value == 0 ? 1.0f : 6.0f));
    }
}

void UIGameCirclePanel::RefreshQuest() {
    const RebateData& rebate = *Rebate();
    const RebateData::GameCircleData& c = rebate.GetGameCircleData();
    // The order has to match kTaskSettings and the claim types: at i = 1 the comment count, the
    // comment setting and claim type 4 belong together.
    const std::array<int32_t, kTaskCount> done = {c.byDailyPostCount, c.byDailyCommentCount,
                                                  c.byDailyLikeCount};
    if (_questCom_QuestList == nullptr) {
        return;
    }
    for (int i = 0; i < kTaskCount; ++i) {
        auto* row = dynamic_cast<platform::ui::Component*>(_questCom_QuestList->GetChildAt(i));
        if (row == nullptr) {
            continue;
        }
        const auto task = static_cast<std::size_t>(i);
        UIComFill::SetPage(row, "c1", rebate.GetGameCircleGetPresentState(kClaimPost + i, 0));
        if (auto* bar = UIBind::Child<platform::ui::ProgressBar>(row, "bar")) {
            bar->SetMax(static_cast<float>(Setting(kTaskSettings[task], 0)));
            bar->SetValue(static_cast<float>(done[task]));
        }
        ShowFirstDrop(UIBind::Child<platform::ui::Component>(row, "item"),
                      SettingPresent(static_cast<int32_t>(kTaskSettings[task]), 1));
    }
}

std::vector<std::string> UIGameCirclePanel::GetReportTexts() const {
    const RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return {};
    }
    const RebateData::GameCircleData& c = rebate->GetGameCircleData();
    std::string days = "sign days";
    // A local takes the cycle's start, so the report leaves _sign_turn_begin_day alone. For rows
    // 8, 10, 14 the text reads "sign days 8 10 14".
    int32_t begin = 0;
    for (int32_t day : CycleDays(c.wSignGetPresentDays, begin)) {
        days += " " + std::to_string(day);
    }
    return {"signed " + std::to_string(c.wSignDays), days};
}

}  // namespace game
