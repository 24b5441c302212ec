#pragma once
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Controller;
class Loader;
class TextField;
class TextInput;
}  // namespace platform::ui

namespace game {

class ServerInfo;

// The login window: the chosen server with its state, the login button, the way to the server
// list, the notices and customer service, and in a development build the account field. It
// reads and writes only the login store.
class UILoginPanel : public UIBasePanel {
public:
    UILoginPanel() : UIBasePanel(UI_WND::WT_Login) {}

    // The state lights of the server states; every state but 2 shows the green one.
    static constexpr const char* kGreenLight = "ui://login/i_notify_green";
    static constexpr const char* kRedLight = "ui://login/i_notify_red";
    // A server's light, whether its state greys it, and its state text.
    static const char* StateLight(int32_t state);
    static bool IsStateGreyed(int32_t state);
    static std::string StateText(int32_t state);

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;
    void RefreshAccountInput();
    void RefreshSelectedServer();
    void OnAccountBtnClick();
    void OnSaveAccountBtnClick();
    void OnServerListBtnClick();
    void OnLoginBtnClick();
    void OnNoticeBtnClick();
    void OnServiceBtnClick();

    // The current server's display name and state text.
    std::vector<std::string> GetReportTexts() const override;

    bool m_IsShowAccount = false;
    platform::ui::TextInput* m_Input = nullptr;
    platform::ui::TextField* m_Sid = nullptr;
    platform::ui::TextField* m_Name = nullptr;
    platform::ui::TextField* m_Flag = nullptr;
    platform::ui::Loader* m_State = nullptr;
    platform::ui::Button* m_AccountBtn = nullptr;
    platform::ui::Controller* m_AccountInputCtrl = nullptr;

private:
    void OpenAccountInput();
};

}  // namespace game
