#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class Component;
class Controller;
class Graph;
class List;
class Loader;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

class EngineObj;
struct RebateSetting;

// The season challenge: the season's extra rewards around its featured card, whose model stands
// in the window. Five tabs: the challenge groups (each showing its next step, the claimable ones
// first when the tab is drawn afresh), the season score achievements, two paid gifts, the top-up
// rewards and an exchange shop paid in season coins whose rows open the purchase confirmation.
class UISeasonChallengePanel : public UIBasePanel {
public:
    static constexpr int32_t RULE_TIP_ID = 24;
    static constexpr int32_t _BG_RES_ID = 315;
    static constexpr float kRefreshDelay = 0.05f;
    enum Tab : int { kChallenge = 0, kAchievement = 1, kGift = 2, kTopup = 3, kExchange = 4 };

    UISeasonChallengePanel();
    ~UISeasonChallengePanel() override;

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void UnInit() override;
    void OnNotifyUI(int32_t evt) override;
    std::vector<std::string> GetReportTexts() const override;

    // Draws the page the "tab" controller shows, then the tab dots; reorder rebuilds the
    // challenge order (claimable groups first).
    void RefreshPanel(bool reorder);
    void RefreshKeepOrder() { RefreshPanel(false); }
    // The enabled rebates of the group offered in the current rotating-event period, claimable
    // ones first for the achievement and top-up groups; the list gets one row each.
    void RefreshCommonRebateList(int32_t groupID, platform::ui::List* list);
    void SelectTab(int tab);
    // The featured card's name, as the challenge titles show it.
    static std::string SeasonCardName();
    // The challenge group's current step: its first rebate not collected, else its last; 0 for an
    // empty group.
    static int32_t CurrentStep(int32_t groupID);

    std::vector<int32_t> _challengeGroupIdList;
    std::vector<int32_t> _rebateIdList;
    std::unique_ptr<EngineObj> _modelObj;

    platform::ui::Button* _closeBtn = nullptr;
    platform::ui::Loader* _bg = nullptr;
    platform::ui::Graph* _model = nullptr;
    platform::ui::List* _itemList0 = nullptr;
    platform::ui::List* _itemList1 = nullptr;
    platform::ui::List* _itemList3 = nullptr;
    platform::ui::List* _itemList4 = nullptr;
    platform::ui::Button* _tabChallenge = nullptr;
    platform::ui::Button* _tabAchievement = nullptr;
    platform::ui::Button* _tabGift = nullptr;
    platform::ui::Button* _tabTopup = nullptr;
    platform::ui::Button* _tabExchange = nullptr;
    platform::ui::TextField* _achievementValue = nullptr;
    platform::ui::Component* _giftSub = nullptr;

private:
    void ShowModel();
    void RemoveModel();
    void RefreshChallenges(bool reorder);
    void RefreshAchievements();
    void RefreshGifts();
    void RefreshTopup();
    void RefreshExchange();
    void RefreshTabReds();
    void RenderChallenge(int index, platform::ui::Object* obj);
    void RenderAchievement(int index, platform::ui::Object* obj);
    void RenderTopup(int index, platform::ui::Object* obj);
    void RenderExchange(int index, platform::ui::Object* obj);
    // The row of the list and the rebate it shows; null when either is missing.
    const RebateSetting* ListedRebate(int index, platform::ui::Object* obj,
                                      platform::ui::Component*& row) const;

    ShownTexture m_Bg{_BG_RES_ID};
    platform::ui::Controller* m_Tab = nullptr;
    platform::ui::TextField* m_CurrencyValue = nullptr;
    std::vector<platform::ui::Object*> m_TabReds;
};

}  // namespace game
