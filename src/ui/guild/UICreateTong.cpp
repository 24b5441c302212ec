/*
 * Creates a guild from a typed name at the configured gold price. Opening the window fills in the
 * player's gold and the price; the confirm button then checks the name's length, the cost and the
 * name's content, in that order, and only a name that passes all three goes to the server. Sending
 * does not close the window: it hides on the guild change event, once the player is in a guild.
 */
#include "ui/guild/UICreateTong.h"

#include <span>

#include "config/ConfigManager.h"
#include "config/ConstConfigKey.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/TongData.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "services/SDK.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/TongWindowFun.h"

namespace game {

using TongWindowFun::Data;

namespace {

int32_t Gold() {
    const DataManager* data = Data();
    return data != nullptr ? data->m_Player.m_Gold : 0;
}

}  // namespace

// The label, the cost check and the report all take the price from here, so they agree; it is 0
// while no configuration is loaded.
int32_t UICreateTong::GetCostGold() {
    return ConfigManager::Inst != nullptr
               ? ConfigManager::Inst->GetConfig(CONST_CONFIG_KEY::cskCreateTongCostGold)
               : 0;
}

void UICreateTong::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _editName = UIBind::Child<TextInput>(m_View, "input");
    _haveGold = UIBind::Child<TextField>(m_View, "currentValue");
    _costGold = UIBind::Child<TextField>(m_View, "costValue");
    _sureBtn = UIBind::Child<Button>(m_View, "sureBtn");
    _cancelBtn = UIBind::Child<Button>(m_View, "cancelBtn");
    if (_sureBtn != nullptr) {
        _sureBtn->onClick.Add([this] { OnSureBtnClick(); });
    }
    if (_cancelBtn != nullptr) {
        _cancelBtn->onClick.Add([this] { Hide(); });
    }
    TongWindowFun::BindBgHide(*this, "closeBtn");
}

void UICreateTong::OnShow() {
    UIBasePanel::OnShow();
    // The name typed before stays.
    TongWindowFun::SetText(_haveGold, std::to_string(Gold()));
    TongWindowFun::SetText(_costGold, std::to_string(GetCostGold()));
}

void UICreateTong::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // The event only tells of a change, so membership is tested too before closing.
    if (evt == EVENT_TYPE_N_TongOnChangePlayerTongNotify && TongWindowFun::InTong()) {
        Hide();
    }
}

void UICreateTong::OnSureBtnClick() {
    // Counted as typed, blanks included.
    const std::string name = _editName != nullptr ? _editName->text() : std::string();
    const int32_t units = TongData::Utf16Units(name);
    // A 2-unit name stops here with error 57, an 8-unit one below with 58; 3 and 7 both pass.
    if (units < kMinNameUnits) {
        UICommonFun::ShowError(kShortNameError);
        return;
    }
    if (units > kMaxNameUnits) {
        UICommonFun::ShowError(kLongNameError);
        return;
    }
    if (!UICommonFun::CheckCost(kGoldCostType, 0, GetCostGold(), true)) {
        return;
    }
    // The name is captured by value, so the text sent is the very text that was checked, whatever
    // the input holds when the verdict comes. Only verdict 0 lets it through.
    SDK::Ins().MsgSecCheck(name, [name](int32_t verdict) {
        if (verdict != 0) {
            UICommonFun::ShowError(std::string(Config::CS1002));
            return;
        }
        // Seven units are 21 bytes at most: the 32-byte field always ends in zeros.
        if (NetClient* client = NetClient::Ins()) {
            client->DoRequest(c2s_apply_create_tong_request, std::span<const int32_t>{}, name,
                              false);
        }
    });
}

std::vector<std::string> UICreateTong::GetReportTexts() const {
    return {UICommonFun::GetUIStr("CreateTongTitle"), "price " + std::to_string(GetCostGold()),
            "gold " + std::to_string(Gold())};
}

}  // namespace game
