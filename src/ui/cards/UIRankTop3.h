#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class TextField;
}  // namespace platform::ui

namespace game {

// Last season's three best players of the cup ranking with their cups, each with a cheer
// button that claims that place's small reward once; it opens the rank prizes and the
// leaderboards. It shows only what the rank store holds (the lobby asks for it).
class UIRankTop3 : public UIBasePanel {
public:
    static constexpr float kNameDelay = 0.05f;

    UIRankTop3() : UIBasePanel(UI_WND::WT_RankTop3) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshPlaces();
    void RefreshVoteBtns();
    void OnVoteBtnClick(int index);

    // The filled places with their players' names and cups.
    std::vector<std::string> GetReportTexts() const override;

    std::array<platform::ui::Button*, 3> _voteBtns{};
    std::array<platform::ui::Component*, 3> _avts{};
    std::array<platform::ui::TextField*, 3> _nameLas{};
    std::array<platform::ui::TextField*, 3> _cupLas{};
};

}  // namespace game
