/*
 * Lets a player step through the guild's approval types and the cup limits for joining without
 * approval, then send both in one request. RefreshInfo copies the stored values into _curApprove
 * and _curCupIndex at each show; the arrow buttons change only these two, and the save button
 * reads them when clicked. The cups are held as an index into AUTO_JOIN_CUPS, so a stored number
 * is first mapped to an entry by CupIndex.
 */
#include "ui/guild/UITongSetting.h"

#include <cstddef>
#include <string>

#include "data/DataManager.h"
#include "data/TongData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/TongWindowFun.h"

namespace game {

using TongWindowFun::Data;

namespace {

// Taken from the table's size, so stepping and lookup follow when an entry is added.
constexpr auto kCupCount = static_cast<int32_t>(UITongSetting::AUTO_JOIN_CUPS.size());

// (value + step) kept within 0 .. count - 1, wrapping at both ends.
int32_t Wrap(int32_t value, int32_t step, int32_t count) {
    // In C++ the remainder of a negative number is negative, hence the added count: from 0 back by
    // 1 with count 3, -1 % 3 is -1, plus 3 is 2. Forward from 9 with count 10 gives 0.
    return ((value + step) % count + count) % count;
}

}  // namespace

int32_t UITongSetting::CupIndex(uint32_t autoJoinCup) {
    int32_t index = 0;
    for (int32_t i = 0; i < kCupCount; ++i) {
        // The last match wins, which needs the table in ascending order. A stored 4000 gives index
        // 3 (3000), and 25000 gives index 9 (20000).
        if (AUTO_JOIN_CUPS[static_cast<std::size_t>(i)] <= autoJoinCup) {
            index = i;
        }
    }
    return index;
}

std::string UITongSetting::ApproveText(int32_t approveType) {
    switch (approveType) {
        case 0:
            return UICommonFun::GetUIStr("TongL24");
        case 1:
            return UICommonFun::GetUIStr("TongL25");
        case 2:
            // The text keys do not follow the type numbers: type 2 has the lowest key.
            return UICommonFun::GetUIStr("TongL23");
        default:
            return {};
    }
}

void UITongSetting::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _approveLa = UIBind::Child<TextField>(m_View, "conditionDesc");
    _cupLa = UIBind::Child<TextField>(m_View, "scordValue");
    _appLBtn = UIBind::Child<Button>(m_View, "leftBtn");
    _appRBtn = UIBind::Child<Button>(m_View, "rightBtn");
    _cupLBtn = UIBind::Child<Button>(m_View, "cupLBtn");
    _cupRBtn = UIBind::Child<Button>(m_View, "cupRBtn");
    _saveBtn = UIBind::Child<Button>(m_View, "saveBtn");
    if (_appLBtn != nullptr) {
        _appLBtn->onClick.Add([this] { StepApprove(-1); });
    }
    if (_appRBtn != nullptr) {
        _appRBtn->onClick.Add([this] { StepApprove(1); });
    }
    if (_cupLBtn != nullptr) {
        _cupLBtn->onClick.Add([this] { StepCup(-1); });
    }
    if (_cupRBtn != nullptr) {
        _cupRBtn->onClick.Add([this] { StepCup(1); });
    }
    if (_saveBtn != nullptr) {
        _saveBtn->onClick.Add([this] {
            if (DataManager* data = Data()) {
                // A type outside the list that was not stepped is sent back unchanged, while the
                // cups sent are always a table entry.
                data->m_Tong.ApplyModifyAutoJoinCup(
                    _curApprove, AUTO_JOIN_CUPS[static_cast<std::size_t>(_curCupIndex)]);
            }
        });
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UITongSetting::OnShow() {
    UIBasePanel::OnShow();
    RefreshInfo();
}

void UITongSetting::RefreshInfo() {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    _curApprove = data->m_Tong.m_ApproveType;
    ShowApprove();
    _curCupIndex = CupIndex(data->m_Tong.m_AutoJoinCup);
    ShowCup();
}

void UITongSetting::StepApprove(int32_t step) {
    // A stored type outside the list steps from the first one.
    const int32_t from = _curApprove >= 0 && _curApprove < kApproveTypes ? _curApprove : 0;
    // With a stored type of 7, from is 0, so a step back shows type 2 and a step forward type 1.
    _curApprove = Wrap(from, step, kApproveTypes);
    ShowApprove();
}

void UITongSetting::StepCup(int32_t step) {
    // The index needs no range check as in StepApprove: it starts at 0 and is set from CupIndex or
    // Wrap.
    _curCupIndex = Wrap(_curCupIndex, step, kCupCount);
    ShowCup();
}

void UITongSetting::ShowApprove() {
    // An unknown type leaves the text as it was.
    if (_approveLa != nullptr && _curApprove >= 0 && _curApprove < kApproveTypes) {
        _approveLa->SetText(ApproveText(_curApprove));
    }
}

void UITongSetting::ShowCup() {
    if (_cupLa != nullptr) {
        _cupLa->SetText(std::to_string(AUTO_JOIN_CUPS[static_cast<std::size_t>(_curCupIndex)]));
    }
}

std::vector<std::string> UITongSetting::GetReportTexts() const {
    // Reports the choices on screen, including steps not saved yet, with the type as its number.
    return {"approval " + std::to_string(_curApprove),
            "cups " + std::to_string(AUTO_JOIN_CUPS[static_cast<std::size_t>(_curCupIndex)])};
}

}  // namespace game
