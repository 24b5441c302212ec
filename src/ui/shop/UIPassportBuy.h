#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class List;
class Loader;
class Object;
}  // namespace platform::ui

namespace game {

// The passport purchase: the two paid products that buy the season passport, the second one's
// rewards listed beside it. The first asks for a confirmation, the second buys at once; the
// window closes itself when the purchase is confirmed.
class UIPassportBuy : public UIBasePanel {
public:
    static constexpr int32_t REDEEM_ID1 = 13;
    static constexpr int32_t REDEEM_ID2 = 14;
    static constexpr int32_t kBgTexture1 = 67;
    static constexpr int32_t kBgTexture2 = 68;
    // The list always has this many rows, empty past the present's drops.
    static constexpr int kShownDrops = 4;

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnNotifyUI(int32_t evt) override;
    std::vector<std::string> GetReportTexts() const override;

    void RefreshPanel();

    int32_t _showPresentID = 0;
    platform::ui::Loader* _img1 = nullptr;
    platform::ui::Loader* _img2 = nullptr;
    platform::ui::Button* _buyBtn1 = nullptr;
    platform::ui::Button* _buyBtn2 = nullptr;
    platform::ui::List* _itemList = nullptr;

private:
    void RenderRow(int index, platform::ui::Object* row) const;
    void ReleaseTextures();

    ShownTexture _bgTexture1{kBgTexture1};
    ShownTexture _bgTexture2{kBgTexture2};
};

}  // namespace game
