#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Loader;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The battle-royale room: the entries left today, the day's featured equipment, the room's phase
// with its count-downs, the players who joined or their ranking, and at the end the player's
// place and rewards. The room lives on the center server; its ranking is asked for while the
// window shows: at show, then every 5 s while the room plays and every 20 s once it has ended.
class UIChickenMainPanel : public UIBasePanel {
public:
    static constexpr int32_t kBgTexture = 98;
    static constexpr int32_t kRulePage = 12;
    static constexpr float kPlayingRankInterval = 5.0f;
    static constexpr float kEndedRankInterval = 20.0f;
    // The timer runs on the passes of every eighth logic frame.
    static constexpr int32_t kTimerFrames = 8;
    static constexpr int32_t kTopRows = 3;
    // The reward list's page of the battle-royale rewards.
    static constexpr int32_t kRewardListPage = 1;

    UIChickenMainPanel() : UIBasePanel(UI_WND::WT_ChickenMainPanel) {}

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnNotifyUI(int32_t evt) override;
    void FrameLoop(float dt) override;

    void RefreshInfo();
    void RefreshEquip();
    void ShowResultWnd();
    void OnEnterClick();
    // Leaves the room on the server, forgets it here at once and hides the window.
    void OnLeaveClick();

    // The room's phase with its entries or players.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _canMatchTime = 0;
    float _nextRequstTime = 0;
    platform::ui::Loader* _bgPic = nullptr;
    platform::ui::List* _rankList = nullptr;
    platform::ui::TextField* _myRank = nullptr;
    platform::ui::TextField* _myScore = nullptr;
    platform::ui::Button* _enterBtn = nullptr;
    platform::ui::TextField* _dayCount = nullptr;
    platform::ui::Loader* _equipIcon = nullptr;
    platform::ui::TextField* _equipName = nullptr;
    platform::ui::TextField* _currentDesc = nullptr;
    platform::ui::TextField* _timer = nullptr;
    platform::ui::Component* _subGather = nullptr;
    platform::ui::TextField* _gatherTimer = nullptr;
    platform::ui::Component* _subResult = nullptr;
    platform::ui::List* _awardsList = nullptr;
    platform::ui::TextField* _resultRank = nullptr;
    platform::ui::TextField* _resultKillCount = nullptr;

private:
    void RenderRankRow(int index, platform::ui::Object* row);
    void RenderAwardRow(int index, platform::ui::Object* row);
    void RequestRank();

    ShownTexture _bgTexture{kBgTexture};
};

}  // namespace game
