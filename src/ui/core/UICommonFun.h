#pragma once
#include <cstdint>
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
    // Shows a ready text as an error notice; nothing while the notice window does not exist.
    static void ShowError(const std::string& text);
    // The display name of a purchasable pack: its description in the pack language file, or the
    // UI text "gift" when the pack table has no such row.
    static std::string GetRedeemName(uint32_t goodsID);

    // Set once the account has been kicked out; the reconnect window then hides at once.
    static bool m_IsKickOutAccount;
};

}  // namespace game
