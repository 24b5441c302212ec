#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class RichText;
class TextField;
}  // namespace platform::ui

namespace game {

// The one modal question box: a text under the fixed title, an optional close button, and either
// a single button or a pair, each with its own title and callback. Created hidden when the window
// manager's game phase starts; cleared on every hide.
class UIMessageBox : public UIBasePanel {
public:
    using VoidDelegate = std::function<void()>;
    using Action = VoidDelegate;

    UIMessageBox() : UIBasePanel(UI_WND::WT_MessageBox) {}

    // Fills the box and shows it: the pair when btnName2 is not empty (btnName1 and fn1 on the
    // left button, btnName2 and fn2 on the right one), else the single button with btnName1 and
    // fn1. A box already shown only takes the new contents.
    void ShowMsgBox(const std::string& content, bool haveClosebtn, const std::string& btnName1,
                    VoidDelegate fn1, const std::string& btnName2 = "", VoidDelegate fn2 = nullptr);
    // Taps on the left, the right and the single button: the callback first, then the hide.
    void OnBtn1Click();
    void OnBtn2Click();
    void OnBtn3Click();
    // Empties the text, shows the close button again and drops the three callbacks.
    void Clear();

    // For callers that answer the box without touching its layout: the left button of a pair or
    // the single button, and the right button of a pair (nothing while one button shows).
    void OnClickBtn1();
    void OnClickBtn2();
    int32_t GetButtonCount() const { return m_HasBtn2 ? 2 : 1; }

    void Init() override;
    void OnHide() override;
    // The text and the titles of the buttons that show.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::RichText* _text = nullptr;
    platform::ui::Component* _wnd = nullptr;
    platform::ui::TextField* _title = nullptr;
    platform::ui::Button* _closeBtn = nullptr;
    platform::ui::Button* _btn1 = nullptr;
    platform::ui::Button* _btn2 = nullptr;
    platform::ui::Button* _btn3 = nullptr;
    VoidDelegate _fn1;
    VoidDelegate _fn2;
    VoidDelegate _fn3;

    // What the box shows, kept beside the layout so that a box without one still tells it.
    std::string m_Content;
    bool m_HaveCloseBtn = true;
    // The titles of the left (or single) and the right button.
    std::string m_BtnName1;
    std::string m_BtnName2;

private:
    // Runs a copy of the callback (it may fill the box again and so replace itself), then hides
    // the box unless the callback filled it again: that new question must stay on screen.
    void Click(const VoidDelegate& fn);

    bool m_HasBtn2 = false;
    // Counts the fills, so a tap can tell whether its callback asked a new question.
    uint32_t m_FillCount = 0;
};

}  // namespace game
