#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::ui {
class Button;
class Component;
class Controller;
class Graph;
class Image;
class List;
class Loader;
class Object;
class RichText;
class TextField;
}  // namespace platform::ui

namespace game {

class EngineObj;

// The shop's store tab: one scrolling column of offer sections, top to bottom the rotating sale
// pack, the advert-free pack, the egg machine, the monthly card, the super deal, the card packs,
// up to five timed trigger offers, the daily shop, the gold packs and the money shop. The paid
// sections are there only while this client offers paid purchases.
class UIShopTab2 {
public:
    static constexpr int32_t MONEY_SHOP_ID = 1;
    static constexpr int32_t DAILY_SHOP_ID = 2;
    static constexpr int32_t GOLD_REDEEM_GROUP = 2;
    static constexpr int32_t SALE_REDEEM_GROUP = 3;
    static constexpr int32_t BUY_HERO_REDEEM_GROUP = 7;
    static constexpr int32_t SALE_SEASON_REDEEM = 24;
    static constexpr int32_t MONTHLY_REDEEM = 25;
    static constexpr int32_t FREE_ADS_REDEEM = 26;
    static constexpr int32_t SUPER_DEAL_REDEEM = 27;
    static constexpr int32_t MACHINE_REDEEM = 78;
    static constexpr int32_t MONTHLY_REBATE = 81;
    static constexpr int32_t MACHINE_REBATE = 93;
    static constexpr int32_t BUY_HERO_AD_REBATE = 102;
    static constexpr int32_t DAILY_AD_REBATE = 103;
    static constexpr int32_t MACHINE_ID = 3;
    // The sale backgrounds are UI resources SALE_BG_BASE + the entry shown.
    static constexpr int32_t SALE_BG_BASE = 56;
    static constexpr int32_t MACHINE_SHOW_COUNT = 50;
    static constexpr int32_t CUSTOM_SLOTS = 5;
    static constexpr float SECTION_X = 14.0f;
    static constexpr int32_t kErrRefresh = 63;
    static constexpr int32_t kErrChooseCard = 52;
    static constexpr int32_t kCardClickSound = 99;

    UIShopTab2();
    ~UIShopTab2();
    UIShopTab2(const UIShopTab2&) = delete;
    UIShopTab2& operator=(const UIShopTab2&) = delete;

    void Init(platform::ui::Component* subTemp);
    void UnInit();
    void RefreshPanel();
    void ScrollTo(bool isBottom, bool isAni);
    // Brings a section to the top of the column's view, as a swipe would.
    void ScrollToSection(const platform::ui::Component* section);
    void FrameLoop(float dt);
    void OnNotifyUI(int32_t evt);

    void AutoSelectSaleIndex();
    void RefreshSale();
    void RefreshSaleInfo();
    void OnSaleChangeBtnClick(int32_t step);
    void OnSaleBuyBtnClick();
    void RefreshFreeAds();
    void RefreshMachineCom();
    void RefreshMachineModel();
    void RefreshMonthly();
    void OnMonBuyBtnClick();
    void RefreshSuperdeal();
    void RefreshBuyHero();
    void RefreshCustomized();
    void RefreshDailyShop();
    void RefreshBtnState();
    void RefreshGoldShop();
    void RefreshMoneyShop();
    void OnDailyHeroBuyBtnClick(int32_t boxIndex);
    // An advert refresh: claims the reward when it can be claimed now, else error 63.
    static void OnAdRefreshBtnClick(int32_t rebateID);

    // The live trigger offers in setting order: an end ahead and a pack row; at most five.
    std::vector<int32_t> LiveCustomIDs() const;
    // The section's texts the window-shown line reports.
    std::vector<int32_t> ShownCustomIDs() const { return _customIDs; }

    platform::ui::Component* _subTemp = nullptr;
    int32_t _showSaleIndex = 1;
    std::vector<platform::ui::Component*> _customComList;
    std::vector<platform::ui::TextField*> _customTextList;
    std::array<int32_t, CUSTOM_SLOTS> _customEndTime{};
    std::unique_ptr<EngineObj> _showObj;

    platform::ui::Component* _saleBox = nullptr;
    platform::ui::Loader* _saleBg = nullptr;
    platform::ui::List* _saleItemList = nullptr;
    platform::ui::Button* _saleBuyBtn = nullptr;
    platform::ui::Controller* _saleTab = nullptr;
    platform::ui::Component* _freeAdsBox = nullptr;
    platform::ui::List* _freeAdsList = nullptr;
    platform::ui::Button* _freeAdsBuyBtn = nullptr;
    platform::ui::Object* _freeAdsFinish = nullptr;
    platform::ui::Component* _machineBox = nullptr;
    platform::ui::List* _machineList = nullptr;
    platform::ui::TextField* _machineCount = nullptr;
    platform::ui::Button* _machineAwardBtn = nullptr;
    platform::ui::Button* _machineBuyBtn = nullptr;
    platform::ui::Graph* _machineModel = nullptr;
    platform::ui::Component* _monthlyBox = nullptr;
    platform::ui::List* _monthlyList = nullptr;
    platform::ui::Button* _monthlyBuyBtn = nullptr;
    platform::ui::Object* _monthlyRed = nullptr;
    platform::ui::Component* _superDealCom = nullptr;
    platform::ui::List* _superDealList = nullptr;
    platform::ui::Button* _superDealBuyBtn = nullptr;
    platform::ui::Component* _buyHeroCom = nullptr;
    platform::ui::List* _buyHeroList = nullptr;
    platform::ui::Button* _buyHeroRefreshBtn = nullptr;
    platform::ui::Component* _dailyCom = nullptr;
    platform::ui::List* _dailyList = nullptr;
    platform::ui::Button* _dailyRefreshBtn = nullptr;
    platform::ui::Component* _goldBox = nullptr;
    platform::ui::List* _goldList = nullptr;
    platform::ui::Component* _moneyBox = nullptr;
    platform::ui::List* _moneyList = nullptr;

private:
    // Places a shown section at the column's running y and adds its height; hides the others.
    void Place(platform::ui::Component* section, bool shown, float& y) const;
    void LoadSaleBg();
    void ReleaseSaleBg();
    int32_t SaleEntryCount() const;
    void RenderBuyHero(int index, platform::ui::Object* row);
    void RenderDaily(int index, platform::ui::Object* row);
    void RenderGold(int index, platform::ui::Object* row);
    void RenderMoney(int index, platform::ui::Object* row);
    void RenderFreeAds(int index, platform::ui::Object* row);

    // The sale background loaded now (its reference is held), 0 for none.
    int32_t _saleBgResID = 0;
    // The packs the card-pack rows show, in group order.
    std::vector<int32_t> _buyHeroIDs;
    // The offers the trigger slots show, by slot.
    std::vector<int32_t> _customIDs;
};

}  // namespace game
