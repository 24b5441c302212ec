/*
 * Replaces the guild announcement with a typed text. The text goes through the guild data's own
 * check, then the content check, and is applied only if both accept it; the window closes when the
 * change has been taken on.
 */
#include "ui/guild/UIModifyTongNotice.h"

#include "core/Config.h"
#include "data/DataManager.h"
#include "data/TongData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextInput.h"
#include "services/SDK.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/TongWindowFun.h"

namespace game {

using TongWindowFun::Data;

void UIModifyTongNotice::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _input = UIBind::Child<TextInput>(m_View, "input");
    if (auto* ok = UIBind::Child<Button>(m_View, "okBtn")) {
        ok->onClick.Add([this] { OnOkBtnClick(); });
    }
    if (auto* close = UIBind::Child<Button>(m_View, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
    TongWindowFun::BindBgHide(*this, "closeBtn");
}

void UIModifyTongNotice::OnShow() {
    UIBasePanel::OnShow();
    if (_input != nullptr) {
        // Starts blank on each opening; the present announcement is not filled in.
        _input->SetText("");
    }
}

void UIModifyTongNotice::OnOkBtnClick() {
    DataManager* data = Data();
    const std::string text = _input != nullptr ? _input->text() : std::string();
    // The local check comes first, so a text it refuses never reaches the content check.
    if (data == nullptr || !data->m_Tong.CheckAnnouncement(text)) {
        return;
    }
    SDK::Ins().MsgSecCheck(text, [this, text](int32_t verdict) {
        if (verdict != 0) {
            UICommonFun::ShowError(std::string(Config::CS1002));
            return;
        }
        // The data is fetched again because the verdict comes through a callback. If the change is
        // not accepted, the window stays open with the text.
        DataManager* d = Data();
        if (d != nullptr && d->m_Tong.ApplyModifyAnnouncement(text)) {
            Hide();
        }
    });
}

std::vector<std::string> UIModifyTongNotice::GetReportTexts() const {
    const DataManager* data = Data();
    return {
        UICommonFun::GetUIStr("ModifyTongNoticeTitle"),
        "announcement \"" + (data != nullptr ? data->m_Tong.m_Announcement : std::string()) + "\""};
}

}  // namespace game
