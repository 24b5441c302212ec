#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class List;
class Object;
}  // namespace platform::ui

namespace game {

// What each band of places of a ranking earns (p1 0, the ranking p2 and its prize kind p3), or
// the five rewards of one of the rotating event's bosses by difficulty (p1 1 or 2). It only
// shows.
class UIRankAward : public UIBasePanel {
public:
    static constexpr std::array<int32_t, 5> LOOP_BOSS_PRESENTIDS1 = {1756, 1755, 1754, 1753, 1752};
    static constexpr std::array<int32_t, 5> LOOP_BOSS_PRESENTIDS2 = {1763, 1762, 1761, 1760, 1759};

    UIRankAward() : UIBasePanel(UI_WND::WT_RankAward) {}

    void Init() override;
    void OnShow() override;

    void OnAwardRender(int index, platform::ui::Object* row);
    void OnLoopRender(int index, platform::ui::Object* row);

    // What is shown and how many rows.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _showType = 0;
    int32_t _rankGenre = 0;
    int32_t _presentType = 0;
    std::vector<int32_t> _showList;
    platform::ui::List* _awardList = nullptr;
    platform::ui::List* _loopList = nullptr;
};

}  // namespace game
