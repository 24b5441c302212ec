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
class ProgressBar;
class TextField;
}  // namespace platform::ui

namespace game {

struct QuestSetting;

// The quest window on three pages (p1): 1 the day's three quests with the three advert boxes of
// the day, 2 the achievement groups in four sub-tabs with the achievement points, 3 the current
// main-line quest and the chapter rewards of the main line. It claims, previews the boxes, opens
// the advert box for a finished day quest and sends the player to a quest's goal.
class UIQuestPanel : public UIBasePanel {
public:
    static constexpr int32_t kDailyPage = 1;
    static constexpr int32_t kAchievePage = 2;
    static constexpr int32_t kMainLinePage = 3;
    static constexpr int32_t kDayQuestCount = 3;
    static constexpr int32_t kDayBoxCount = 3;
    static constexpr int32_t kChapterDots = 10;
    // A chapter reward's number in the titles is its id less this.
    static constexpr int32_t kChapterRebateBase = 110;
    static constexpr float kCurrencyRedDelay = 0.05f;

    // The reward groups of the four achievement sub-tabs, both ends included.
    std::array<int32_t, 4> BEGIN_GROUP{};
    std::array<int32_t, 4> END_GROUP{};

    UIQuestPanel();

    void Init() override;
    void OnShow() override;
    void FrameLoop(float dt) override;
    void OnNotifyUI(int32_t evt) override;

    void SelectPage(int32_t page);
    void RefreshPanel();
    void RefreshTabRed();
    void RefreshDaily();
    void RefreshBox();
    void RefreshAchieve();
    void RefreshAchieveTabRed();
    void RefreshAchieveBoxRed();
    void BuildAchieveList();
    void RefreshMainLine();
    // The refresh after a claim or a progress sync: the rows refilled, their order kept.
    void LightRefresh();

    void OnDayRowRender(int index, platform::ui::Object* row);
    void OnAchieveRowRender(int index, platform::ui::Object* row);
    void OnAdBtnClick();
    void OnAchieveTabClick(int32_t tab);

    // The goal text of a quest: its achieve type's text with the count it needs.
    static std::string GetQuestDesc(const QuestSetting& quest);
    // The chapter and the step within it of a main-line quest.
    static std::pair<int32_t, int32_t> GetChapterStep(int32_t questID);

    // The page, the day's boxes, and the main line's chapter and step.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _showIndex = kDailyPage;
    int32_t _achTabIndex = 1;
    float _showLeftTime = 0;
    std::vector<int32_t> _achShowList;

    platform::ui::Component* _baseWnd = nullptr;
    std::array<platform::ui::Button*, 3> _tabs{};
    platform::ui::Component* _dailyBox = nullptr;
    std::array<platform::ui::Component*, kDayBoxCount> _dayGifts{};
    platform::ui::Button* _dayAdBtn = nullptr;
    platform::ui::Object* _dayAdBtnRed = nullptr;
    platform::ui::List* _dayList = nullptr;
    platform::ui::Component* _achBox = nullptr;
    std::array<platform::ui::Button*, 4> _achTabs{};
    platform::ui::List* _achList = nullptr;
    platform::ui::TextField* _achievePoint = nullptr;
    platform::ui::Button* _achBoxBtn = nullptr;
    platform::ui::Component* _mainBox = nullptr;
    platform::ui::List* _groupItemList = nullptr;
    platform::ui::List* _groupDotList = nullptr;
    platform::ui::TextField* _mainTitle = nullptr;
    platform::ui::List* _questDropList = nullptr;
    platform::ui::TextField* _mainQuestDesc = nullptr;
    platform::ui::ProgressBar* _mainBar = nullptr;
    platform::ui::Button* _mainCoBtn = nullptr;
    platform::ui::Button* _mainGotoBtn = nullptr;

private:
    int32_t _litDots = 0;
};

}  // namespace game
