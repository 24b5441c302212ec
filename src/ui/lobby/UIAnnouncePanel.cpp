/*
 * Shows one of two fixed notices, chosen by the show parameter, in a frame borrowed from
 * UIRulePanel. Init binds the frame's parts, and each show looks up the type in a small table,
 * writes body and title, and lays the frame out.
 */
#include "ui/lobby/UIAnnouncePanel.h"

#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/lobby/UIRulePanel.h"

namespace game {

namespace {

// The UI texts of the body and the title for each type of the window.
struct AnnounceTexts {
    int32_t type;
    // Both strings are keys for GetUIStr, not the text itself.
    const char* desc;
    const char* title;
};

constexpr AnnounceTexts kTexts[] = {
    {UIAnnouncePanel::kAnnounce, "announce", "AnnounceTitle"},
    {UIAnnouncePanel::kLoginNotice, "LoginNotice", "NoticeTitle"},
};

}  // namespace

void UIAnnouncePanel::Init() {
    UIBasePanel::Init();
    UIRulePanel::BindFrame(*this, _bg, _descCom, _desc);
    _title = UIBind::Child<platform::ui::TextField>(m_View, "bg.title");
}

void UIAnnouncePanel::OnShow() {
    UIBasePanel::OnShow();
    RefreshDesc(m_ShowParam1);
}

void UIAnnouncePanel::RefreshDesc(int32_t type) {
    for (const AnnounceTexts& texts : kTexts) {
        if (texts.type != type) {
            continue;
        }
        if (_desc != nullptr) {
            _desc->SetText(UICommonFun::GetUIStr(texts.desc));
        }
        if (_title != nullptr) {
            _title->SetText(UICommonFun::GetUIStr(texts.title));
        }
    }
    // Has to follow the new text, since the frame's height depends on it.
    UIRulePanel::LayoutFrame(_bg, _descCom);
}

}  // namespace game
