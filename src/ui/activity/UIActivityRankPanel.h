#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/RankData.h"
#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The leaderboard of an activity that keeps a local ranking, the rune challenge (p1 2) or the
// rotating event's PvP (p1 3): a ranking tab of 50 places a page with page buttons and the
// player's own line, and a prize tab listing the prize of each band of places of kind p2.
class UIActivityRankPanel : public UIBasePanel {
public:
    // The largest 32-bit signed value, minus the seconds taken, is how the rune ranking keeps a
    // time.
    static constexpr int32_t kTimeBase = 2147483647;
    static constexpr float kRowHeight = 140;
    static constexpr float kListPadding = 40;

    UIActivityRankPanel() : UIBasePanel(UI_WND::WT_ActivityRankPanel) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void OnTabBtnClick(int32_t index);
    void RefreshPanel();
    void RefreshRank();
    void RefreshPageState();
    void OnRankListRender(int index, platform::ui::Object* row);
    void OnAwardListRender(int index, platform::ui::Object* row);
    // The time a rune entry took, from its kept value; "" for 0 or less.
    static std::string GetRuneTime(int32_t param);

    // The board, the tab and page, the own line.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _tabIndex = 0;
    int32_t _showPage = 1;
    int32_t _totalPage = 1;
    int32_t _presentType = 0;
    RankData::RANK_GENRE _showRankGenre = RankData::rgRune;
    std::vector<int32_t> _showAwardList;

    platform::ui::Button* _tab1 = nullptr;
    platform::ui::Button* _tab2 = nullptr;
    platform::ui::TextField* _selfRank = nullptr;
    platform::ui::TextField* _selfPoint = nullptr;
    platform::ui::TextField* _selfParam = nullptr;
    platform::ui::Component* _tabRank = nullptr;
    platform::ui::Component* _page = nullptr;
    platform::ui::List* _list = nullptr;
    platform::ui::List* _awardList = nullptr;

private:
    // The rows of the shown page, or null before it has come.
    const std::vector<RankData::RankRoleData>* PageRows() const;
};

}  // namespace game
