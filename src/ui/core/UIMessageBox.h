#pragma once
#include <functional>
#include <string>

#include "ui/core/UIBasePanel.h"

namespace game {

// The one modal question box: a text and one or two buttons with their own titles and actions.
// Created hidden when the window manager's game phase starts; cleared on every hide.
class UIMessageBox : public UIBasePanel {
public:
    using Action = std::function<void()>;

    UIMessageBox() : UIBasePanel(UI_WND::WT_MessageBox) {}

    // Fills the box and shows it; an absent second button leaves one button.
    void ShowMsgBox(const std::string& content, bool haveClosebtn, const std::string& btnName1,
                    Action fn1, const std::string& btnName2 = "", Action fn2 = nullptr);
    // A tap on a button hides the box, then runs the button's action.
    void OnClickBtn1();
    void OnClickBtn2();

    int32_t GetButtonCount() const { return m_HasBtn2 ? 2 : 1; }

    std::string m_Content;
    bool m_HaveCloseBtn = true;
    std::string m_BtnName1;
    std::string m_BtnName2;

    void OnHide() override;

private:
    void Click(Action& action);

    Action m_Fn1;
    Action m_Fn2;
    bool m_HasBtn2 = false;
};

}  // namespace game
