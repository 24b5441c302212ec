/*
 * Takes a new name for the player or for a deck and passes it on. The first show parameter says
 * which of the two is renamed, and OnShow keeps it for the OK button, which branches on that copy.
 * A deck name goes to the card data straight after a length check, while a player name must also
 * pass a cost check and then a content check, whose callback sends the request. Both paths hide
 * the window without waiting for the outcome, and a refused name leaves it open.
 */
#include "ui/lobby/UIChangeName.h"

#include <string>

#include "config/ConfigManager.h"
#include "config/ConstConfigKey.h"
#include "core/LogicDef.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "data/TongData.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "services/SDK.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

const Player* ClientPlayer() {
    const World* world = World::Current();
    return world != nullptr ? world->GetClientPlayer() : nullptr;
}

// The rename is sent only once the content check has passed the text.
void SendNickName(const std::string& name, int32_t code) {
    if (code != 0) {
        UICommonFun::ShowError(std::string(UIChangeName::kIllegalText));
        return;
    }
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(c2s_request_modify_nick_name, {}, name, false);
    }
}

}  // namespace

UIChangeName::UIChangeName() : UIBasePanel(UI_WND::WT_ChangeName) {}

void UIChangeName::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _input = UIBind::Child<TextInput>(m_View, "rename");
    _goldValue = UIBind::Child<TextField>(m_View, "diamondValue");
    _costCtrl = UIBind::Ctrl(m_View, "cost");
    if (auto* ok = UIBind::Child<Button>(m_View, "OkBtn")) {
        ok->onClick.Add([this] { OnOkBtnClick(); });
    }
    for (const char* close : {"bg.closeBtn", "cancellBtn"}) {
        if (auto* button = UIBind::Child<Button>(m_View, close)) {
            button->onClick.Add([this] { Hide(); });
        }
    }
}

void UIChangeName::OnShow() {
    UIBasePanel::OnShow();
    if (ClientPlayer() == nullptr) {
        return;
    }
    // Read once per showing, since OnOkBtnClick decides by this copy. _param1 matters for a deck
    // only, where it tells SetBattleCardGroupName which one to rename.
    _showType = m_ShowParam1;
    _param1 = m_ShowParam2;
    if (_showType == kTypeCardGroupName) {
        if (_costCtrl != nullptr) {
            _costCtrl->SetSelectedIndex(kCostPageHidden);
        }
    } else if (_showType == kTypeNickName) {
        if (_costCtrl != nullptr) {
            _costCtrl->SetSelectedIndex(kCostPageShown);
        }
        if (_goldValue != nullptr) {
            _goldValue->SetText(std::to_string(GetNickNameCost()));
        }
    }
    if (_input != nullptr) {
        _input->SetText("");
    }
}

// Gives 0 without a player or a configuration, which ModifyNickName treats like a free rename.
int32_t UIChangeName::GetNickNameCost() {
    const Player* player = ClientPlayer();
    if (player == nullptr || ConfigManager::Inst == nullptr) {
        return 0;
    }
    return ConfigManager::Inst->GetMultConfig(CONST_CONFIG_KEY::cksChangeNickName,
                                              player->m_ChangeNickName);
}

std::string UIChangeName::InputText() const {
    return _input != nullptr ? _input->text() : std::string();
}

void UIChangeName::OnOkBtnClick() {
    if (_showType == kTypeCardGroupName) {
        ModifyCardGroupName();
    } else if (_showType == kTypeNickName) {
        ModifyNickName();
    }
}

void UIChangeName::ModifyNickName() {
    if (ClientPlayer() == nullptr) {
        return;
    }
    const std::string name = InputText();
    // A name too long for its wire field would be dropped by the sender after the window had
    // gone: it is refused here like a short one, and the player keeps the input.
    if (TongData::Utf16Units(name) < kMinNickNameUnits || name.size() >= kNickNameFieldBytes) {
        UICommonFun::ShowError(kErrNickNameShort);
        return;
    }
    const int32_t cost = GetNickNameCost();
    // A cost of 0 skips the check. When CheckCost refuses, the window stays open with the name
    // still in it.
    if (cost >= 1 &&
        !UICommonFun::CheckCost(static_cast<int32_t>(LogicDef::DROP_TYPE::dtGold), 0, cost, true)) {
        return;
    }
    // The callback holds its own copy of the name and no pointer to the window, because the answer
    // may come after the window has been hidden.
    SDK::Ins().MsgSecCheck(name, [name](int32_t code) { SendNickName(name, code); });
    Hide();
}

void UIChangeName::ModifyCardGroupName() {
    const std::string name = InputText();
    const int32_t units = TongData::Utf16Units(name);
    // An empty input, or a missing input field, gives 0 units and is refused. Two Chinese
    // characters fit, but a single emoji outside the basic plane already takes both units.
    if (units < 1 || units > kMaxCardGroupNameUnits) {
        UICommonFun::ShowError(kErrCardGroupName);
        return;
    }
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Card.SetBattleCardGroupName(_param1, name);
    }
    Hide();
}

}  // namespace game
