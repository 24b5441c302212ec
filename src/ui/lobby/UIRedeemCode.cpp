/*
 * Reads the typed code and passes it to the network client, or shows an error if the field is
 * empty.
 */
#include "ui/lobby/UIRedeemCode.h"

#include <string>

#include "net/NetClient.h"
#include "msg/ProfileMsg.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextInput.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"

namespace game {

namespace {

// The error shown for an empty code.
constexpr int32_t kEmptyCodeError = 51;

}  // namespace

void UIRedeemCode::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _input = UIBind::Child<TextInput>(m_View, "input");
    if (auto* ok = UIBind::Child<Button>(m_View, "okBtn")) {
        ok->onClick.Add([this] { OnOkBtnClick(); });
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIRedeemCode::OnShow() {
    UIBasePanel::OnShow();
    if (_input != nullptr) {
        // Each opening starts with an empty field, so a code from the last visit is not sent again
        // by mistake.
        _input->SetText("");
    }
}

void UIRedeemCode::OnOkBtnClick() {
    // A missing input field counts as an empty code and leads to the same error.
    const std::string code = _input != nullptr ? _input->text() : std::string();
    if (code.empty()) {
        UICommonFun::ShowError(kEmptyCodeError);
        return;
    }
    // Without a client nothing is sent and no message appears; the typed text stays in the field
    // either way.
    if (NetClient* client = NetClient::Ins()) {
        ProfileMsg::DoRequestActiveCode(*client, code, true);
    }
}

}  // namespace game
