#pragma once
#include <functional>
#include <string>

namespace game {

// Shared window functions: texts of the UI language file and the shortcuts to the message box.
class UICommonFun {
public:
    using Action = std::function<void()>;

    // The text of the key in the UI language file; "" when absent.
    static std::string GetUIStr(const std::string& key);
    // The message box with one button titled "okBtn" that runs the action.
    static void ShowMsgBoxOk(const std::string& msg, Action okAction);
    // The same with one button titled "cancelBtn".
    static void ShowMsgBoxCancel(const std::string& msg, Action cancelAction);
    static void HideMsgBox();

    // Set once the account has been kicked out; the reconnect window then hides at once.
    static bool m_IsKickOutAccount;
};

}  // namespace game
