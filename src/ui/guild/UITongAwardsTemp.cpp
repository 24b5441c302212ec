/*
 * Draws the guild season's reward track: normal rewards on the left, special ones on the right,
 * and a bar with the player's contribution beside them. RefreshInfo sorts the rebate group into
 * the two lists, works out lock, progress and sizes, and sets the row count; OnListRender then
 * pairs the lists by position and RenderSide fills each half. Clicks send claims through the
 * rebate store, whose sync event redraws the track and starts a short timer in FrameLoop that asks
 * for the guild info, and that reply redraws once more. Init loads a background texture that
 * UnInit releases.
 */
#include "ui/guild/UITongAwardsTemp.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/PresentSetting.h"
#include "core/ClampedMath.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/TongWindowFun.h"
#include "ui/widgets/UIComFill.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

using TongWindowFun::Data;
using TongWindowFun::Open;
using TongWindowFun::SelfID;
using TongWindowFun::SetText;

// Needs nothing but the id, so the handler of a normal reward need not capture the object.
void Claim(int32_t rebateID) {
    if (DataManager* data = Data()) {
        data->m_Rebate.RequestRebate(rebateID, 0, 1);
    }
}

}  // namespace

// Scales p out of t to the height h and shifts it back by kHalfRow. With p 50, h 1000 and t 200
// the result is 250 - kHalfRow; with p equal to t it ends kHalfRow short of h. A t of 0 or less
// skips the division, and the clamp keeps the result at kBarFoot or above and within 32 bits.
int32_t UITongAwardsTemp::BarValue(int64_t p, int64_t h, int64_t t) {
    // In 64 bits: a season's contribution times the track's height passes 32 bits easily.
    const int64_t v = t > 0 ? p * h / t - kHalfRow : -kHalfRow;
    return static_cast<int32_t>(std::clamp<int64_t>(v, kBarFoot, INT32_MAX));
}

void UITongAwardsTemp::Init(platform::ui::Component* temp) {
    using namespace platform::ui;
    _myTemp = temp;
    _bg = UIBind::Child<Loader>(_myTemp, "bg");
    _timeValue = UIBind::Child<TextField>(_myTemp, "timeValue");
    _colAllBtn = UIBind::Child<Button>(_myTemp, "collectBtn");
    _addbtn = UIBind::Child<Button>(_myTemp, "addBtn");
    _allBtnRed = UIBind::Child<Object>(_myTemp, "notice1");
    UIBind::Ctrl(_myTemp, "lock");
    _subTemp = UIBind::Child<Component>(_myTemp, "awardsTemp");
    // From here on the children are looked up inside awardsTemp, not in the outer component.
    _list = UIBind::Child<List>(_subTemp, "list");
    _myPts = UIBind::Child<Object>(_subTemp, "myCtbbg");
    _myPtsLa = UIBind::Child<TextField>(_subTemp, "contributeValue");
    _bar = UIBind::Child<ProgressBar>(_subTemp, "progressBar");
    if (_list != nullptr) {
        _list->itemRenderer = [this](int index, Object* row) { OnListRender(index, row); };
    }
    if (_colAllBtn != nullptr) {
        _colAllBtn->onClick.Add([] {
            if (DataManager* data = Data()) {
                data->m_Rebate.RequestRebateGroup(RebateData::TONG_AWARDS_GROUP);
            }
        });
    }
    if (_addbtn != nullptr) {
        _addbtn->onClick.Add([] { Open(UI_WND::WT_TongPassportDetail); });
    }
    if (auto* rule = UIBind::Child<Button>(_myTemp, "ruleBtn")) {
        rule->onClick.Add([] { UICommonFun::ShowRulePanel(kRulePage); });
    }
    _bgTexture.Load(_bg);
}

void UITongAwardsTemp::UnInit() {
    _bgTexture.Release();
}

void UITongAwardsTemp::RefreshInfo() {
    DataManager* data = Data();
    if (data == nullptr || ConfigManager::Inst == nullptr) {
        return;
    }
    // Both lists are rebuilt from nothing, and before the row count is set, because OnListRender
    // indexes into them. Without the clearing each refresh would append the group again.
    _showNormalList.clear();
    _showSpecialList.clear();
    // Locked until shown otherwise. One special reward whose cup requirement the player meets
    // opens the whole side: with requirements of 500 and 1000, 600 cups are enough. Without a
    // player it stays locked.
    _showSpeLock = true;
    const World* world = World::Current();
    const Player* player = world != nullptr ? world->GetClientPlayer() : nullptr;
    int32_t top = 0;
    int32_t progress = 0;
    if (const std::vector<int32_t>* group =
            ConfigManager::Inst->GetRebateGroup(RebateData::TONG_AWARDS_GROUP)) {
        for (int32_t id : *group) {
            const RebateSetting* row = FindRow(&ConfigExport::GetRebateSetting, id);
            if (row == nullptr) {
                continue;
            }
            if (row->achievetype == satTongPassportExpLimitCup) {
                _showSpecialList.push_back(id);
                if (player != nullptr && player->m_Cup >= row->achieveparam) {
                    _showSpeLock = false;
                }
            } else if (row->achievetype == satTongPassportExp) {
                _showNormalList.push_back(id);
                // The goal and the progress are taken from the same row, the one with the greatest
                // achievecount, so the bar's scale fits its value. Counts of 100, 300 and 200 give
                // a top of 300 and the progress of the second row. With no normal rows both stay
                // 0.
                if (row->achievecount > top) {
                    top = row->achievecount;
                    progress = data->m_Rebate.GetAchieveCount(id);
                }
            }
        }
    }
    if (_allBtnRed != nullptr) {
        // Hidden before the rows are drawn, since RenderSide switches it on for a claimable
        // reward. Hiding it afterwards would wipe that out.
        _allBtnRed->SetVisible(false);
    }
    UIComFill::SetPage(_myTemp, "lock", _showSpeLock ? 0 : 1);
    // List and bar get the same height, one kRowHeight per normal reward, so that positions on the
    // bar match the rows next to it.
    const int64_t height = int64_t{kRowHeight} * static_cast<int64_t>(_showNormalList.size());
    const auto h = static_cast<float>(height);
    if (_list != nullptr) {
        _list->SetHeight(h);
        _list->SetNumItems(static_cast<int>(_showNormalList.size()));
    }
    const int32_t value = BarValue(progress, height, top);
    if (_bar != nullptr) {
        _bar->SetHeight(h);
        _bar->SetMin(0);
        // The bar runs in units of its own height, not of contribution, because BarValue has
        // already done the scaling.
        _bar->SetMax(h);
        _bar->SetValue(static_cast<float>(value));
    }
    if (_myPts != nullptr) {
        // value is at least kBarFoot, so the marker's position starts at 0 and does not go
        // negative.
        _myPts->SetY(static_cast<float>(value - kBarFoot));
    }
    SetText(_myPtsLa, std::to_string(progress));
    // Without a world the end time is 0, which keeps FrameLoop from writing a countdown.
    _endTime = world != nullptr ? world->m_SeasonFinishTime : 0;
    if (_addbtn != nullptr) {
        // What was earned today against the day's maximum, such as "30/100".
        _addbtn->SetTitle(std::to_string(data->m_Rebate.GetDayTongPassportExp()) + "/" +
                          std::to_string(data->m_Rebate.GetTongPassportDayMaxExp()));
    }
}

void UITongAwardsTemp::OnListRender(int index, platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    if (row == nullptr || index < 0) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    // Left and right belong together by position only; no id links them. The row count comes from
    // the normal list, so its length decides how many pairs are drawn.
    if (i < _showNormalList.size()) {
        const int32_t id = _showNormalList[i];
        if (const RebateSetting* setting = FindRow(&ConfigExport::GetRebateSetting, id)) {
            UIComFill::SetText(row, "valueMark", std::to_string(setting->achievecount));
        }
        RenderSide(UIBind::Child<platform::ui::Component>(row, "itemL"), id, false);
    }
    if (i < _showSpecialList.size()) {
        RenderSide(UIBind::Child<platform::ui::Component>(row, "itemR"), _showSpecialList[i], true);
    }
}

void UITongAwardsTemp::RenderSide(platform::ui::Component* side, int32_t rebateID, bool special) {
    const RebateSetting* setting = FindRow(&ConfigExport::GetRebateSetting, rebateID);
    DataManager* data = Data();
    if (side == nullptr || setting == nullptr || data == nullptr) {
        return;
    }
    UIComFill::SetVisible(side, "lockicon", special && _showSpeLock);
    if (special) {
        const char* icon = "icon_item_baoxiang3";
        const char* name = "BoxName3";
        // The grand chest is tested before the parity, as its id is odd or even too. Of the other
        // ids an odd one such as 7 takes the second box and an even one such as 8 the third.
        if (rebateID == kGrandChest) {
            icon = "icon_item_baoxiang4";
            name = "BoxName4";
        } else if (rebateID % 2 != 0) {
            icon = "icon_item_baoxiang2";
            name = "BoxName2";
        }
        UIComFill::SetUrl(side, "item", std::string("ui://avatar/") + icon);
        UIComFill::SetText(side, "itemname", UICommonFun::GetUIStr(name));
    } else {
        const PresentSetting* present =
            FindRow(&ConfigExport::GetPresentSetting, setting->presentid);
        DropItem face;
        // face is read only after PresentFaceItem has returned true; otherwise icon and name are
        // left alone.
        if (present != nullptr && PresentFaceItem(*present, face)) {
            UIComFill::SetUrl(side, "item",
                              UICommonFun::GetDropIcon(face.droptype, face.dropparam));
            UIComFill::SetText(
                side, "itemname",
                UICommonFun::GetDropName(face.droptype, face.dropparam, face.dropcount, true));
        }
    }
    const RebateData& rebate = data->m_Rebate;
    int state = 0;
    // A claimed reward is page 2, a claimable one page 1, and the rest page 0. The claimed test
    // comes first, so a reward already taken does not light the red mark.
    if (rebate.GetRebateCount(rebateID) > 0) {
        state = 2;
    } else if (rebate.CanGetRebate(rebateID, true, false)) {
        state = 1;
        if (_allBtnRed != nullptr) {
            _allBtnRed->SetVisible(true);
        }
    }
    UIComFill::SetPage(side, "state", state);
    side->SetData(rebateID);
    if (special) {
        // Set replaces the handler of a reused row. This one captures the object, which must
        // therefore outlive the row's handler.
        side->onClick.Set([this, rebateID] { OnSpecialClick(rebateID); });
    } else {
        side->onClick.Set([rebateID] { Claim(rebateID); });
    }
}

void UITongAwardsTemp::OnSpecialClick(int32_t rebateID) {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    // Asked again at the click, because the state may have changed since the row was drawn. A
    // reward that cannot be claimed opens the box window with its present instead.
    if (data->m_Rebate.CanGetRebate(rebateID, true, false)) {
        Claim(rebateID);
        return;
    }
    if (const RebateSetting* setting = FindRow(&ConfigExport::GetRebateSetting, rebateID)) {
        Open(UI_WND::WT_AwardsBoxPanel, 3, setting->presentid);
    }
}

void UITongAwardsTemp::FrameLoop(float dt) {
    const World* world = World::Current();
    if (_endTime > 0 && world != nullptr) {
        SetText(_timeValue, UICommonFun::FormatTime(
                                ClampedMath::Sub(_endTime, world->GetServerTime()), true, false));
    }
    // A one-shot timer in which 0 means idle. With 0.02 left and a dt of 0.03 it falls to -0.01,
    // is put back to 0 and fires once; left negative it would be just as idle, but 0 is the
    // resting value.
    if (_delayApplyTime > 0.0f) {
        _delayApplyTime -= dt;
        if (_delayApplyTime <= 0.0f) {
            _delayApplyTime = 0.0f;
            if (DataManager* data = Data()) {
                data->m_Tong.ApplyTongInfo();
            }
        }
    }
}

void UITongAwardsTemp::OnNotifyUI(int32_t evt) {
    if (evt == EVENT_TYPE_N_TongOnApplyTongInfoRespond) {
        RefreshInfo();
    } else if (evt == EVENT_TYPE_N_OnSyncRebateInfo) {
        RefreshInfo();
        // Each sync sets the full delay again, so several in quick succession end in one guild
        // info request. The reply's branch above does not set the timer, which keeps request and
        // reply from chasing each other.
        _delayApplyTime = kInfoDelay;
    }
}

}  // namespace game
