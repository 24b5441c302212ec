#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class Controller;
class List;
class Loader;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The newbie benefit: three starter packages, each bought once and then paying out a group of
// rewards claimed one after the other, and a page of treasure chests for sale. Pages come and go
// as the player progresses; the page shown is chosen anew on every show.
class UINewbieBenefit : public UIBasePanel {
public:
    static constexpr int kStarterPages = 3;
    static constexpr int kChestPage = 3;
    static constexpr int kTabCount = 4;
    static constexpr float kTabRightX = 594.0f;
    static constexpr float kTabStep = 195.0f;
    static constexpr float kRefreshDelay = 0.05f;

    // What one starter page sells and pays, and its picture.
    struct PageInfo {
        int32_t redeemID;
        int32_t groupID;
        int32_t pictureID;
    };
    static const std::array<PageInfo, kStarterPages> kPages;

    UINewbieBenefit();

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void UnInit() override;
    void OnNotifyUI(int32_t evt) override;
    std::vector<std::string> GetReportTexts() const override;

    // The page the window opens on for the player's purchases and claims.
    static int32_t ChoosePage();
    int32_t SelectedPage() const;
    void RefreshTabs();
    void RefreshPanel();
    void RefreshStarterPage(int32_t redeemID, int32_t groupID);
    void RefreshChests();
    void RenderChest(int index, platform::ui::Object* obj);
    void OnTabClick(int32_t page);
    void OnBuyClick();

    std::vector<int32_t> _chestShowIDs;
    std::array<platform::ui::Loader*, kStarterPages> _bgs{};
    std::array<platform::ui::Button*, kTabCount> _tabs{};
    std::array<platform::ui::Object*, kTabCount> _tabTips{};
    platform::ui::List* _giftItemList = nullptr;
    platform::ui::Button* _buyBtn1 = nullptr;
    platform::ui::Object* _buyBtnIcon1 = nullptr;
    platform::ui::Object* _buyBtnTip1 = nullptr;
    platform::ui::List* _chestList = nullptr;
    platform::ui::TextField* _emptyLa = nullptr;

private:
    // Shows the page's picture, giving back the one of another page first; a redraw of the
    // same page loads nothing more. A page without a picture only gives back.
    void ShowPicture(int32_t page);
    void ReleasePicture();

    std::array<ShownTexture, kStarterPages> m_Pictures{ShownTexture{69}, ShownTexture{70},
                                                       ShownTexture{71}};
    int32_t m_PicturePage = -1;
    platform::ui::Controller* m_TabCtrl = nullptr;
    platform::ui::Controller* m_TypeCtrl = nullptr;
};

}  // namespace game
