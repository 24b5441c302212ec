#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class List;
class Object;
}  // namespace platform::ui

namespace game {

// The guild list of a player without a guild: the guilds the server recommends, each with its
// level, members, cups and the cups that admit without approval, to apply to or look at; a
// search by id, the creation of a guild and a refresh with its cool-down. Entering a guild while
// it is shown switches to the guild home.
class UIRecommendTong : public UIBasePanel {
public:
    static constexpr float kRefreshDelay = 0.05f;

    UIRecommendTong() : UIBasePanel(UI_WND::WT_RecommendTong) {}

    void Init() override;
    void OnShow() override;
    void FrameLoop(float dt) override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshTongList();

    // The listed guilds and the refresh button's state.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::Button* _createBtn = nullptr;
    platform::ui::Button* _searchBtn = nullptr;
    platform::ui::Button* _refreshBtn = nullptr;
    platform::ui::List* _recomList = nullptr;

private:
    void OnTongRender(int index, platform::ui::Object* item);
    void OnRefreshBtnClick();
};

}  // namespace game
