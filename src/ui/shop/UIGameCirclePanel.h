#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Object;
class ProgressBar;
class TextField;
}  // namespace platform::ui

namespace game {

struct PresentSetting;

// The game-club window: the newbie reward for a number of likes, the ladder of sign-in day
// rewards and the three daily tasks (post, comment, like), each claimed from the server through
// the reward store. The platform's own game-club button stands over "watchBtn" while the window
// shows.
class UIGameCirclePanel : public UIBasePanel {
public:
    static constexpr int32_t NEWBIE_BG_RED_ID = 306;
    // Claim types.
    static constexpr int32_t kClaimNewbie = 1;
    static constexpr int32_t kClaimSign = 2;
    static constexpr int32_t kClaimPost = 3;
    // Pages of the "tab" controller.
    static constexpr int kNewbiePage = 0;
    static constexpr int kSignPage = 1;
    static constexpr int kTaskCount = 3;

    UIGameCirclePanel() : UIBasePanel(UI_WND::WT_GameCirclePanel) {}

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshTabBtns();
    void RefreshPanel();
    void RefreshNewbie();
    void RefreshSign();
    void RefreshQuest();

    // The sign-in days signed and the days of the cycle's rows.
    std::vector<std::string> GetReportTexts() const override;

    std::array<float, 3> _tabBtnPosXRecord{};
    const PresentSetting* _newbie_presentSetting = nullptr;
    int32_t _sign_turn_begin_day = 0;
    // The day of each sign-in row.
    std::vector<int32_t> _signRowDays;

    platform::ui::Button* _closeBtn = nullptr;
    platform::ui::Object* _watchBtn = nullptr;
    platform::ui::Object* _redNotice = nullptr;
    platform::ui::Button* _newbieBtn = nullptr;
    platform::ui::Button* _signBtn = nullptr;
    platform::ui::Button* _questBtn = nullptr;
    platform::ui::Component* _newbieCom = nullptr;
    platform::ui::Component* _signCom = nullptr;
    platform::ui::Component* _questCom = nullptr;
    platform::ui::List* _newbie_itemList = nullptr;
    platform::ui::Button* _newbie_getBtn = nullptr;
    platform::ui::List* _signCom_itemList = nullptr;
    platform::ui::TextField* _signCom_Signdays = nullptr;
    platform::ui::ProgressBar* _signCom_progressBar = nullptr;
    platform::ui::List* _questCom_QuestList = nullptr;

private:
    void OnNewbieRender(int index, platform::ui::Object* item);
    void OnSignRender(int index, platform::ui::Object* item);
    void ShowClubButton();
    // The present of a game setting's entry; null without one.
    static const PresentSetting* SettingPresent(int32_t key, int32_t index);

    ShownTexture _newbieBg{NEWBIE_BG_RED_ID};
};

}  // namespace game
