/*
 * Fills one question box with a pair of buttons or a single one, and turns a tap into the stored
 * callback followed by a hide. Init binds the layout and wires the buttons; ShowMsgBox then writes
 * each value to the layout where the child exists and to plain members in any case, so answering
 * and reporting need no layout. Click compares m_FillCount around the callback to decide on the
 * hide, and OnHide clears what the last question left.
 */
#include "ui/core/UIMessageBox.h"

#include "core/ZvLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"

namespace game {

namespace {

template <class T>
void SetVisible(T* object, bool visible) {
    if (object != nullptr) {
        object->SetVisible(visible);
    }
}

void SetTitle(platform::ui::Button* button, const std::string& title) {
    if (button != nullptr) {
        button->SetTitle(title);
    }
}

}  // namespace

void UIMessageBox::Init() {
    UIBasePanel::Init();
    using namespace platform::ui;
    _text = UIBind::Child<RichText>(m_View, "n11");
    _wnd = UIBind::Child<Component>(m_View, "n1");
    _title = UIBind::Child<TextField>(_wnd, "title");
    _closeBtn = UIBind::Child<Button>(_wnd, "closeBtn");
    _btn1 = UIBind::Child<Button>(m_View, "n9");
    _btn2 = UIBind::Child<Button>(m_View, "n10");
    _btn3 = UIBind::Child<Button>(m_View, "n8");
    const std::pair<Button*, void (UIMessageBox::*)()> taps[] = {
        {_btn1, &UIMessageBox::OnBtn1Click},
        {_btn2, &UIMessageBox::OnBtn2Click},
        {_btn3, &UIMessageBox::OnBtn3Click},
    };
    for (const auto& [button, onTap] : taps) {
        if (button != nullptr) {
            // The init capture copies the member pointer into the handler, because the array it
            // comes from is gone once Init returns.
            button->onClick.Add([this, onTap = onTap] { (this->*onTap)(); });
        }
    }
    if (_title != nullptr) {
        _title->SetText(UICommonFun::GetUIStr("prompt"));
    }
}

void UIMessageBox::ShowMsgBox(const std::string& content, bool haveClosebtn,
                              const std::string& btnName1, VoidDelegate fn1,
                              const std::string& btnName2, VoidDelegate fn2) {
    // Counted on every fill, so that Click notices a ShowMsgBox made from inside a callback.
    ++m_FillCount;
    SetVisible(_closeBtn, haveClosebtn);
    m_HaveCloseBtn = haveClosebtn;
    // The second title alone picks the layout: "Yes" with "No" shows the pair, while "OK" with an
    // empty second title shows _btn3, stores fn1 as _fn3 and ignores fn2.
    m_HasBtn2 = !btnName2.empty();
    SetVisible(_btn1, m_HasBtn2);
    SetVisible(_btn2, m_HasBtn2);
    SetVisible(_btn3, !m_HasBtn2);
    if (m_HasBtn2) {
        SetTitle(_btn1, btnName1);
        SetTitle(_btn2, btnName2);
        _fn1 = std::move(fn1);
        _fn2 = std::move(fn2);
    } else {
        SetTitle(_btn3, btnName1);
        _fn3 = std::move(fn1);
    }
    m_BtnName1 = btnName1;
    m_BtnName2 = m_HasBtn2 ? btnName2 : "";
    if (_text != nullptr) {
        _text->SetText(content);
    }
    m_Content = content;
    // Headless, the log is where the player reads the box.
    ZvLog::Info("message box: " + content);
    Show();
}

void UIMessageBox::OnBtn1Click() {
    Click(_fn1);
}

void UIMessageBox::OnBtn2Click() {
    Click(_fn2);
}

void UIMessageBox::OnBtn3Click() {
    Click(_fn3);
}

void UIMessageBox::OnClickBtn1() {
    if (m_HasBtn2) {
        OnBtn1Click();
    } else {
        OnBtn3Click();
    }
}

void UIMessageBox::OnClickBtn2() {
    if (m_HasBtn2) {
        OnBtn2Click();
    }
}

void UIMessageBox::Click(const VoidDelegate& fn) {
    // If the count is 4 here and the callback asks a new question, it becomes 5 and the hide is
    // skipped; with an empty callback it stays 4 and the box closes.
    const uint32_t fill = m_FillCount;
    if (fn) {
        VoidDelegate run = fn;
        run();
    }
    if (m_FillCount == fill) {
        Hide();
    }
}

// The button titles and m_HasBtn2 are left as they are until the next fill.
void UIMessageBox::Clear() {
    if (_text != nullptr) {
        _text->SetText("");
    }
    m_Content.clear();
    SetVisible(_closeBtn, true);
    m_HaveCloseBtn = true;
    _fn1 = nullptr;
    _fn2 = nullptr;
    _fn3 = nullptr;
}

void UIMessageBox::OnHide() {
    UIBasePanel::OnHide();
    Clear();
}

std::vector<std::string> UIMessageBox::GetReportTexts() const {
    std::vector<std::string> texts{m_Content, m_BtnName1};
    if (m_HasBtn2) {
        texts.push_back(m_BtnName2);
    }
    return texts;
}

}  // namespace game
