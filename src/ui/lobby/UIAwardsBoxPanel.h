#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Component;
class Controller;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

struct PresentSetting;

// What a reward box holds before the player has it: a rebate's reward, a redeem entry's goods,
// a present (fixed rewards, random drops or a choice of one card) or a competition rank's
// reward; with its collect button it claims a rebate reward or records the chosen card.
class UIAwardsBoxPanel : public UIBasePanel {
public:
    // The kinds of box, show parameter 1.
    static constexpr int32_t kRebate = 1;
    static constexpr int32_t kRedeem = 2;
    static constexpr int32_t kPresent = 3;
    static constexpr int32_t kCompeteReward = 4;

    struct ShowDropInfo {
        int32_t droptype = 0;
        int32_t dropparam = 0;
        int32_t dropcount = 0;
        bool operator==(const ShowDropInfo&) const = default;
    };

    UIAwardsBoxPanel() : UIBasePanel(UI_WND::WT_AwardsBoxPanel) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshPanel();
    void RefreshRebate(int32_t rebateID);
    void RefreshRedeem(int32_t redeemID);
    void RefreshRandomPresent(int32_t presentID, bool claimed, bool claimable);
    void RefreshPresent(int32_t presentID, bool claimed, bool claimable);
    void RefreshCompeteReward();
    void RefreshBtnState(bool show, bool claimed, bool claimable);
    void OnRandomListRender(int index, platform::ui::Object* row);
    void RefreshRandomListItem(const std::string& icon, int32_t dropType, int32_t dropParam,
                               int32_t dropCount, platform::ui::Component* row);
    void OnCardListRender(int index, platform::ui::Object* row);
    void OnDropListRender(int index, platform::ui::Object* row);
    void OnDropListRenderByCompeteReward(int index, platform::ui::Object* row);
    void OnCollectBtnClick();
    void OnCardBoxClick(platform::ui::Object* row);

    // The rewards the box shows with their counts, or the hint of a card choice.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::Component* _baseWnd = nullptr;
    platform::ui::List* _randomList = nullptr;
    platform::ui::List* _cardList = nullptr;
    platform::ui::List* _dropList = nullptr;
    platform::ui::TextField* _selDesc = nullptr;
    int32_t _showType = 1;
    bool _showCollectBtn = false;
    int32_t _showID = 0;
    int32_t _showPresentID = 0;
    bool _dropShowCollected = false;
    std::vector<ShowDropInfo> _showDropList;
    std::vector<int32_t> _showCardList;

private:
    // The present of the box being shown, or null.
    const PresentSetting* ShownPresent() const;
    // The present behind the box's id for its kind; 0 for a competition reward or an unknown id.
    int32_t BoxPresentID() const;
    void BuildCardList(const PresentSetting& present);

    platform::ui::Controller* _typeCtrl = nullptr;
    platform::ui::Controller* _colBtnCtrl = nullptr;
};

}  // namespace game
