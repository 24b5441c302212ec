#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "ui/core/UIBasePanel.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class Controller;
class Graph;
class List;
class Loader;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

class EngineObj;

// The first top-up: three real-money packages, one per day tab, each with its rewards, a
// featured card model, a struck-through old price and a count-down to the end of its sale.
// Buying goes through the reward store's purchase road; the window sends nothing itself.
class UIInitialTopup : public UIBasePanel {
public:
    static constexpr int32_t kBgTexture = 65;
    static constexpr int kTabCount = 3;
    static constexpr float kRefreshDelay = 0.05f;
    static constexpr Vector3 kModelPos{300.0f, -510.0f, 300.0f};
    static constexpr float kModelScale = 200.0f;
    static const std::array<int32_t, kTabCount> SHOW_CARD_ID;

    UIInitialTopup();
    ~UIInitialTopup() override;

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void UnInit() override;
    void FrameLoop(float dt) override;
    void OnNotifyUI(int32_t evt) override;
    std::vector<std::string> GetReportTexts() const override;

    // The struck-through price shown for a package price; the price itself without an entry.
    static int32_t OLD_PRICE(int32_t price);
    // The day tab shown, 0 to 2.
    int32_t SelectedTab() const;
    void RefreshPanel();
    // RefreshPanel once a purchase or claim has been synced, with a line of what it shows.
    void RefreshAfterSync();
    void RefreshModel();
    void OnTabClick(int32_t tab);
    void OnBuyClick();

    int32_t _showRedeemID = 0;
    int32_t _endTime = 0;
    std::unique_ptr<EngineObj> _showObj;
    platform::ui::Graph* _modelBox = nullptr;
    platform::ui::Loader* _bgLoader = nullptr;
    platform::ui::List* _itemBox = nullptr;
    platform::ui::TextField* _desc = nullptr;
    platform::ui::TextField* _timeLa = nullptr;
    platform::ui::TextField* _oldPrice = nullptr;
    platform::ui::Button* _buyBtn = nullptr;
    platform::ui::Object* _buyBtnIcon = nullptr;
    platform::ui::Button* _tabBtn1 = nullptr;
    platform::ui::Button* _tabBtn2 = nullptr;
    platform::ui::Button* _tabBtn3 = nullptr;

private:
    ShownTexture m_Bg{kBgTexture};
    platform::ui::Controller* m_TabCtrl = nullptr;
};

}  // namespace game
