#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class Controller;
class List;
class Loader;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The outcome of the battle just finished: a header by the way it finished and by win or loss,
// both sides' cups with their changes, streaks and damage shares, the opponent's name, avatar and
// guild, the rewards and, for arena battles, the arena counters. It leads to the statistics
// window and, when confirmed, back to the lobby.
class UIBattleResult : public UIBasePanel {
public:
    // The win sound and the victory light, UI resource ids.
    static constexpr int32_t kWinSoundRes = 95;
    static constexpr int32_t kLightWinRes = 8;
    // The random guild names of a dummy opponent: "RandomTongName0" to "RandomTongName19".
    static constexpr uint32_t kRandomTongNames = 20;

    UIBattleResult();

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void FrameLoop(float dt) override;
    void OnNotifyUI(int32_t evt) override;
    // Win or loss, both cups and changes, the streaks, the shares and the rewards, as the store
    // holds them when the window shows.
    std::vector<std::string> GetReportTexts() const override;

    void RefreshPanel();
    void RefreshRewards();
    void OnRewardListRender(int index, platform::ui::Object* item);
    void OnDetailBtnClick();
    void OnCloseBtnClick();

    platform::ui::Component* _avatar1 = nullptr;
    platform::ui::Component* _avatar2 = nullptr;
    platform::ui::TextField* _name1 = nullptr;
    platform::ui::TextField* _name2 = nullptr;
    platform::ui::TextField* _cup1 = nullptr;
    platform::ui::TextField* _cup2 = nullptr;
    platform::ui::TextField* _addCup1 = nullptr;
    platform::ui::TextField* _addCup2 = nullptr;
    platform::ui::TextField* _strikeCup1 = nullptr;
    platform::ui::TextField* _strikeCup2 = nullptr;
    platform::ui::TextField* _dmg1 = nullptr;
    platform::ui::TextField* _dmg2 = nullptr;
    platform::ui::TextField* _roundCount = nullptr;
    platform::ui::TextField* _tongName1 = nullptr;
    platform::ui::TextField* _tongName2 = nullptr;
    platform::ui::List* _rewardList = nullptr;
    platform::ui::TextField* _petAddCupL = nullptr;
    platform::ui::TextField* _petAddCupR = nullptr;
    platform::ui::Loader* _lightWin = nullptr;
    platform::ui::TextField* _arenaCount1 = nullptr;
    platform::ui::TextField* _arenaCount2 = nullptr;
    platform::ui::TextField* _autoTime = nullptr;
    platform::ui::Controller* _header = nullptr;
    bool _isWin = false;
    // Seconds left of the auto-close count-down; 0 for none.
    float _showAutoTime = 0.0f;

private:
    void RefreshOpponent();
};

}  // namespace game
