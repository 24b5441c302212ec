#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Component;
class List;
class Object;
}  // namespace platform::ui

namespace game {

// The activity hub: the seven timed activities as tiles, those that can be entered now in one
// list and the others in a second, each with its art, name, unlock cup or count-down and, for
// some, a progress value or a notice dot. A tap leads into the activity's own window, whose own
// checks decide; the count-downs tick once a second against end times taken at each refresh.
class UIActivityMainPanel : public UIBasePanel {
public:
    static constexpr int32_t kTileCount = 7;
    // The art of each tile, under "ui://".
    static constexpr std::array<const char*, kTileCount> ACTIVITY_BG_PATH = {
        "Activity/i_hd_hxtz_bg",    "Activity/i_hd_yxjs_bg", "Activity/i_hd_jjc_bg",
        "Activity/i_hd_mftz_bg",    "Activity/i_hd_lltz_bg", "Activity/i_hd_yjdb_bg",
        "Activity/huodongtupian003"};
    // The challenge quest that is not the running variant.
    static constexpr int32_t kNotRunningError = 110;

    UIActivityMainPanel() : UIBasePanel(UI_WND::WT_ActivityMain) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;
    void FrameLoop(float dt) override;

    void RefreshPanel();
    // The tiles of the open and the unopened list, in display order.
    static void PlaceTiles(std::vector<int32_t>& open, std::vector<int32_t>& unopened);
    void RefreshActivitySub(platform::ui::Component* item, int32_t id, bool isOpen);
    // The server time the tile's count-down runs to; 0 when its settings are missing.
    int32_t GetShowEndTime(int32_t id) const;
    // The cups at which the tile's feature opens; 0 without a row or for an unknown tile.
    static int32_t GetUnlockCup(int32_t id);
    // The running challenge variant's progress toward its next reward step, "a/b".
    static std::string GetChallegeQuestExp();
    void OnClickListItem(platform::ui::Object* row);

    // The titles of the open tiles, then those of the unopened ones.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::List* _openList = nullptr;
    platform::ui::List* _unOpenList = nullptr;
    std::vector<int32_t> _showList;
    std::vector<int32_t> _unOpenShowList;
    std::map<int32_t, int32_t> _showEndTime;
    float _nextSecondCall = 0;

private:
    void UpdateTimes(platform::ui::List* list);
};

}  // namespace game
