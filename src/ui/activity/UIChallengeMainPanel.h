#pragma once
#include <array>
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
class ProgressBar;
class TextField;
}  // namespace platform::ui

namespace game {

// The five-day challenge quest: a reward ladder by challenge points on one page, the days'
// quests (with one advert task a day and the special quests of the paid unlock) on the other,
// the points, the unlock purchase and the time left. Which of its two variants runs is the quest
// store's, not the show's.
class UIChallengeMainPanel : public UIBasePanel {
public:
    static constexpr int32_t kDays = 5;
    // The rows of a ladder level and the least the ladder's bar shows.
    static constexpr int32_t kLadderStep = 175;
    static constexpr int32_t kLadderLeast = 35;
    static constexpr float kLadderExtraHeight = 200;
    static constexpr float kScrollDelay = 0.1f;

    // What each variant shows and claims.
    struct ChallengeVariant {
        int32_t bgResID;
        int32_t rebateGroup;
        int32_t adGroup;
        int32_t redeemID;
        int32_t rulePage;
    };
    static constexpr std::array<ChallengeVariant, 2> kVariants = {
        ChallengeVariant{244, 191, 193, 114, 22}, ChallengeVariant{245, 192, 194, 115, 23}};

    UIChallengeMainPanel() : UIBasePanel(UI_WND::WT_ChallengeMain) {}

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnNotifyUI(int32_t evt) override;
    void FrameLoop(float dt) override;

    // Page 1 the quests, 0 the ladder.
    void ChangeTab(int32_t page);
    void RefreshPanel();
    void RefreshBaseInfo();
    void RefreshRewardPage();
    void RefreshQuestPage();
    void RefreshQuestTab();
    void RefreshNotice();
    void ScrollRewardList();

    // The variant, the day shown and the points.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _showRebateGroup = 0;
    int32_t _showAdGroup = 0;
    int32_t _showRedeemID = 0;
    int32_t _rewardScrollToIndex = 0;
    int32_t _showEndTime = 0;
    std::vector<int32_t> _showRebateIDs;
    // 0 the advert row, else the 1-based place of a quest in the day's list.
    std::vector<int32_t> _showQuestIndexs;

    platform::ui::Loader* _bg = nullptr;
    platform::ui::Button* _buyBtn = nullptr;
    platform::ui::TextField* _leftTime = nullptr;
    platform::ui::ProgressBar* _bar = nullptr;
    platform::ui::TextField* _ptsValue = nullptr;
    platform::ui::Component* _questPage = nullptr;
    platform::ui::Component* _rewardPage = nullptr;
    platform::ui::List* _tabBtnList = nullptr;
    platform::ui::Button* _questBtn = nullptr;
    platform::ui::Button* _rewardBtn = nullptr;
    platform::ui::ProgressBar* _rewardBar = nullptr;
    platform::ui::List* _rewardList = nullptr;
    platform::ui::List* _questList = nullptr;

private:
    int32_t Variant() const;
    // The day the quest page's "tab" selects, 1 to 5.
    int32_t ShownDay() const;
    // The day's advert reward; 0 when the group has none for it.
    int32_t DayAdRebate(int32_t day) const;
    void RenderRewardRow(int index, platform::ui::Object* row);
    void RenderQuestRow(int index, platform::ui::Object* row);
    void RedrawQuestRows();

    std::array<ShownTexture, 2> _bgTextures{ShownTexture{kVariants[0].bgResID},
                                            ShownTexture{kVariants[1].bgResID}};
};

}  // namespace game
