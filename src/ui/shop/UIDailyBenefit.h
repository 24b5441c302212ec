#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class Controller;
class Graph;
class List;
class Loader;
class ProgressBar;
}  // namespace platform::ui

namespace game {

class EngineObj;

// The daily benefit: two packages bought with real money, one per tab; a bought package starts a
// benefit whose daily reward holds a card the player chooses. It shows the package's rewards,
// the benefit's progress as seven dots and a bar, a pet and the chosen card.
class UIDailyBenefit : public UIBasePanel {
public:
    static constexpr int kDotCount = 7;
    static constexpr float kRefreshDelay = 0.05f;
    static constexpr int32_t kNoCardChosenError = 52;
    static constexpr int32_t kPetID = 1;
    static constexpr Vector3 kPetPos{165.0f, -350.0f, 300.0f};
    static constexpr float kPetScale = 230.0f;
    static constexpr Vector3 kCardPos{160.0f, -360.0f, 300.0f};
    static constexpr float kCardScale = 150.0f;

    // What one tab sells and pays.
    struct TabInfo {
        int32_t redeemID;
        int32_t rebateID;
        int32_t barMax;
    };
    static const std::array<TabInfo, 2> kTabs;

    UIDailyBenefit();
    ~UIDailyBenefit() override;

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void UnInit() override;
    void OnNotifyUI(int32_t evt) override;
    std::vector<std::string> GetReportTexts() const override;

    // The tab page shown, 0 or 1.
    int32_t SelectedTab() const;
    // The benefit counter of the tab.
    static int32_t Counter(int32_t tab);
    void RefreshPanel();
    void RefreshModels();
    void RefreshCardModel();
    void OnTabClick(int32_t tab);
    void OnChooseClick();
    void OnBuyClick();

    std::vector<platform::ui::Component*> _dotList;
    std::unique_ptr<EngineObj> _showObj1;
    std::unique_ptr<EngineObj> _showObj2;
    platform::ui::Graph* _modelBox1 = nullptr;
    platform::ui::Graph* _modelBox2 = nullptr;
    platform::ui::List* _itemBox = nullptr;
    platform::ui::Button* _addHeroBtn = nullptr;
    platform::ui::Button* _changeHeroBtn = nullptr;
    platform::ui::Button* _buyBtn = nullptr;
    platform::ui::Loader* _buyBtnIcon = nullptr;
    platform::ui::ProgressBar* _bar = nullptr;
    platform::ui::Button* _tab1 = nullptr;
    platform::ui::Button* _tab2 = nullptr;

private:
    platform::ui::Controller* m_TabCtrl = nullptr;
};

}  // namespace game
