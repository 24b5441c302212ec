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

// The rotating event's cross-server boss boards, one tab per boss variant: pairs of players with
// their time, 50 a page, and the player's own place and time. The page shown stays when the tab
// changes.
class UILoopBossRankPanel : public UIBasePanel {
public:
    static constexpr float kRowHeight = 140;
    static constexpr float kListPadding = 40;

    UILoopBossRankPanel() : UIBasePanel(UI_WND::WT_LoopBossRankPanel) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void OnTabBtnClick(int32_t index);
    void RequestData();
    void RefreshPanel();
    void RefreshRemoteRank(RankData::REMOTE_RANK_GENRE genre);
    void OnRankListRender(int index, platform::ui::Object* row);
    // The board's genre of a tab.
    static RankData::REMOTE_RANK_GENRE TabGenre(int32_t tab);
    // A time in seconds as the UI text "ranktime" of its minutes and seconds.
    static std::string FormatRankTime(int32_t seconds);

    // The tab, the page and the own place.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _tabIndex = 0;
    int32_t _showPage = 1;
    int32_t _totalPage = 1;
    platform::ui::Button* _tab1 = nullptr;
    platform::ui::Button* _tab2 = nullptr;
    platform::ui::TextField* _selfRank = nullptr;
    platform::ui::TextField* _selfTime = nullptr;
    platform::ui::Component* _tabRank = nullptr;
    platform::ui::List* _list = nullptr;
    platform::ui::Component* _page = nullptr;

private:
    const std::vector<RankData::RemoteRankData>* PageRows() const;
};

}  // namespace game
