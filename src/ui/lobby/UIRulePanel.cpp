/*
 * Shows one rule text, picked by the number passed on show, in a frame that grows with the text.
 * Most of the work is in static functions that take the window's parts as arguments, so the frame
 * and the texts do not depend on this class's fields. The order matters: BindFrame finds the
 * parts, then the text is set, and only then can LayoutFrame measure it.
 */
#include "ui/lobby/UIRulePanel.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/TongLevelSetting.h"
#include "data/DataManager.h"
#include "data/TongData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"

namespace game {

namespace {

// The rules filled with what the guild gained today and its level's daily limit, or a fixed
// limit for a level without a row.
struct GuildDayRule {
    int32_t type;
    // Pointers to members let each table row name the fields it needs, so a new rule of this kind
    // takes only a new row.
    int32_t TongData::*gained;
    int32_t TongLevelSetting::*limit;
    int32_t defaultLimit;
};

constexpr GuildDayRule kGuildDayRules[] = {
    {5, &TongData::m_DayPassportExp, &TongLevelSetting::daypassportexplimit, 8000},
    {8, &TongData::m_nDayExp, &TongLevelSetting::dayexplimit, 3200},
};

const TongData* Guild() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Tong : nullptr;
}

// Null if the tables, the guild or the level's row is missing; GetRuleText then uses the fixed
// limit.
const TongLevelSetting* GuildLevelRow(const TongData* guild) {
    const ConfigExport* tables = ConfigManager::Tables();
    return tables != nullptr && guild != nullptr ? tables->GetTongLevelSetting(guild->m_Level)
                                                 : nullptr;
}

}  // namespace

void UIRulePanel::Init() {
    UIBasePanel::Init();
    BindFrame(*this, _bg, _descCom, _desc);
}

// The pointers are passed by reference so that the caller's own fields get filled. The click
// handler keeps a reference to the window, which must therefore outlive the button's handler.
void UIRulePanel::BindFrame(UIBasePanel& window, platform::ui::Component*& bg,
                            platform::ui::Component*& descCom, platform::ui::TextField*& desc) {
    using namespace platform::ui;
    bg = UIBind::Child<Component>(window.m_View, "bg");
    descCom = UIBind::Child<Component>(window.m_View, "desc");
    desc = UIBind::Child<TextField>(descCom, "desc");
    if (auto* close = UIBind::Child<Button>(bg, "closeBtn")) {
        close->onClick.Add([&window] { window.Hide(); });
    }
}

void UIRulePanel::OnShow() {
    UIBasePanel::OnShow();
    _showType = m_ShowParam1;
    RefreshDesc();
}

std::string UIRulePanel::GetRuleText(int32_t type) {
    const std::string key = "rule" + std::to_string(type);
    // Only types in the table get numbers filled in; type 7, for instance, falls through to the
    // plain string "rule7". For type 5 without a level row, the values are today's gain, or 0
    // without a guild, and 8000.
    for (const GuildDayRule& rule : kGuildDayRules) {
        if (rule.type != type) {
            continue;
        }
        const TongData* guild = Guild();
        const TongLevelSetting* row = GuildLevelRow(guild);
        return UICommonFun::FormatStr2(LAN_TYPE::UI, key,
                                       guild != nullptr ? guild->*rule.gained : 0,
                                       row != nullptr ? row->*rule.limit : rule.defaultLimit);
    }
    return UICommonFun::GetUIStr(key);
}

void UIRulePanel::RefreshDesc() {
    if (_desc != nullptr) {
        _desc->SetText(GetRuleText(_showType));
    }
    // Comes after the text is set, because the frame's height is taken from the description's
    // height.
    LayoutFrame(_bg, _descCom);
}

void UIRulePanel::LayoutFrame(platform::ui::Component* bg, platform::ui::Component* descCom) {
    if (bg == nullptr || descCom == nullptr) {
        return;
    }
    // Size, centering and placing depend on each other in this order: centering needs the new
    // size, and the description is placed from the y that centering gives the frame.
    bg->SetSize(kFrameWidth, descCom->height() + kFrameExtraHeight);
    bg->Center();
    descCom->SetXY(kDescX, bg->y() + kDescBelowFrameTop);
}

std::vector<std::string> UIRulePanel::GetReportTexts() const {
    // Takes the show parameter itself, so it does not depend on OnShow having copied it to
    // _showType.
    return {GetRuleText(m_ShowParam1)};
}

}  // namespace game
