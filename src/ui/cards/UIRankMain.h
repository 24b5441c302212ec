#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The leaderboards in pages of 50 rows: 1 the cup ranking and 4 the achievement-point ranking of
// the player's server, 2 the cross-server co-op pairs by rounds and time, 3 the guilds by their
// cups; under the list the player's own place and score (the guild's on the guild tab). A
// guild row opens that guild.
class UIRankMain : public UIBasePanel {
public:
    static constexpr int32_t kCupTab = 1;
    static constexpr int32_t kCoopTab = 2;
    static constexpr int32_t kGuildTab = 3;
    static constexpr int32_t kAchieveTab = 4;

    UIRankMain() : UIBasePanel(UI_WND::WT_RankMain) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void SelectTab(int32_t tab);
    // The tab's request, its redraw and its list back at the top.
    void RefreshPanel();
    // The shown tab redrawn from the stores, without a request.
    void RedrawTab();
    void RefreshLocalRank();
    void RefreshCoopRank();
    void RefreshGuildRank();
    void RefreshOwnGuild();

    void OnRankRowRender(int index, platform::ui::Object* row);
    void OnCoopRowRender(int index, platform::ui::Object* row);
    void OnGuildRowRender(int index, platform::ui::Object* row);

    // The tab, its page and the player's own place.
    std::vector<std::string> GetReportTexts() const override;
    // The same for the tab and page drawn now, read from the stores, so that it holds before
    // and after the window's own redraw.
    std::vector<std::string> ShownTabTexts() const;
    // Whether the event (with its first argument) redraws the shown tab: a page of its ranking,
    // or on the guild tab the ranked guilds or the own guild's information.
    bool IsShownTabSync(int32_t evt, int32_t genre) const;

    int32_t _showIndex = kCupTab;
    int32_t _showPage = 1;
    int32_t _totalPage = 1;

    platform::ui::Component* _baseWnd = nullptr;
    std::array<platform::ui::Button*, 4> _tabBtns{};
    platform::ui::Component* _rankBox = nullptr;
    platform::ui::Component* _cooperateBox = nullptr;
    platform::ui::Component* _guildBox = nullptr;
    platform::ui::List* _rankList = nullptr;
    platform::ui::List* _cooperateList = nullptr;
    platform::ui::List* _guildList = nullptr;
    platform::ui::Component* _rankPage = nullptr;
    platform::ui::Component* _cooPage = nullptr;
    platform::ui::Component* _guildPage = nullptr;
    platform::ui::TextField* _rankValue = nullptr;
    platform::ui::TextField* _winPct = nullptr;
    platform::ui::TextField* _selfRank = nullptr;

private:
    // Page count from the row total, and the page bar drawn from it.
    void DrawPageBar(platform::ui::Component* bar, int32_t total);
    void SetPlace(platform::ui::Component* row, int index) const;
    std::vector<std::string> ReportTexts(int32_t tab, int32_t page) const;
};

}  // namespace game
