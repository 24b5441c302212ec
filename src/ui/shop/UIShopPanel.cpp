/*
 * Hosts three tab pages in one window and draws what they share: the money and gold titles and the
 * notice dots. The "tab" controller alone decides which page is current; TabPage reads it, and
 * refreshes and events go to that page only. The tabs are created in Init and destroyed in UnInit,
 * so calls that may come outside that span test them for null. Money, gold and dots are redrawn
 * here on their own sync events, whatever page is shown.
 */
#include "ui/shop/UIShopPanel.h"

#include <string>

#include "core/EventType.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "data/ShopData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/ShopWindowCommon.h"
#include "ui/shop/UIShopTab1.h"
#include "ui/shop/UIShopTab2.h"
#include "ui/shop/UIShopTab3.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

constexpr int kTabCount = 3;
// Indexed by page number, so the entries must keep the order of the controller's pages.
constexpr const char* kTabNames[] = {"fund tab", "cup pass tab", "store tab"};

platform::ui::Controller* TabCtrl(const platform::ui::Component* view) {
    return view != nullptr ? view->GetController("tab") : nullptr;
}

}  // namespace

UIShopPanel::UIShopPanel() : UIBasePanel(UI_WND::WT_ShopPanel) {}

UIShopPanel::~UIShopPanel() = default;

void UIShopPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    if (Button* back = UIBind::Child<Button>(m_View, "backBtn")) {
        back->onClick.Add([this] { Hide(); });
    }
    _moneyBtn = UIBind::Child<Button>(m_View, "moneyBtn");
    _goldBtn = UIBind::Child<Button>(m_View, "goldBtn");
    _tabBtnList = UIBind::Child<List>(m_View, "tabList");
    Controller* tab = UIBind::Ctrl(m_View, "tab");
    if (_tabBtnList != nullptr) {
        // The layout's selection picks the tab page; the tab shown is then redrawn.
        _tabBtnList->onClickItem.Add([this, tab] {
            // A negative index means no button is selected; the page then stays and is merely
            // redrawn.
            if (tab != nullptr && _tabBtnList->selectedIndex() >= 0) {
                tab->SetSelectedIndex(_tabBtnList->selectedIndex());
            }
            RefreshInfo();
        });
    }
    // Each tab gets its own part of the view and must exist before OnShow, which refreshes and
    // scrolls them.
    _tab1 = std::make_unique<UIShopTab1>();
    _tab1->Init(UIBind::Child<Component>(m_View, "tab1"));
    _tab2 = std::make_unique<UIShopTab2>();
    _tab2->Init(UIBind::Child<Component>(m_View, "tab2"));
    _tabFund = std::make_unique<UIShopTab3>();
    _tabFund->Init(UIBind::Child<Component>(m_View, "tabFund"));
    // The "+" buttons beside the money and the gold open the shop and glide to the store's end.
    UICommonFun::s_ShopTab2ScrollToEnd = [](UIBasePanel& shop) {
        if (auto* panel = dynamic_cast<UIShopPanel*>(&shop)) {
            panel->Tab2ScrollToEnd();
        }
    };
}

void UIShopPanel::UnInit() {
    UIBasePanel::UnInit();
    UICommonFun::s_ShopTab2ScrollToEnd = nullptr;
    // Each tab takes down its own state before it is freed. The reset pointers are what later
    // calls test.
    if (_tab1 != nullptr) {
        _tab1->UnInit();
        _tab1.reset();
    }
    if (_tab2 != nullptr) {
        _tab2->UnInit();
        _tab2.reset();
    }
    if (_tabFund != nullptr) {
        _tabFund->UnInit();
        _tabFund.reset();
    }
}

void UIShopPanel::OnShow() {
    UIBasePanel::OnShow();
    const RebateData* rebate = ShopWindowCommon::Rebate();
    platform::ui::Controller* tab = TabCtrl(m_View);
    // The store is the default page. While redeem offers are shown, a first parameter from
    // goldFund to giftShop names a tab counted from 1, so an accepted 2 opens page 1. Otherwise
    // the request is ignored and the buttons of the other tabs are hidden.
    int page = kStorePage;
    if (rebate != nullptr && rebate->IsShowRedeem()) {
        if (m_ShowParam1 >= goldFund && m_ShowParam1 <= giftShop) {
            page = m_ShowParam1 - 1;
        }
    } else if (_tabBtnList != nullptr) {
        for (int i = 0; i < _tabBtnList->numChildren(); ++i) {
            if (i != kStorePage) {
                _tabBtnList->GetChildAt(i)->SetVisible(false);
            }
        }
    }
    // Controller and button list are set to the same page before RefreshInfo, which asks the
    // controller what to draw.
    if (tab != nullptr) {
        tab->SetSelectedIndex(page);
    }
    if (_tabBtnList != nullptr) {
        _tabBtnList->SetSelectedIndex(page);
    }
    RefreshInfo();
    RefreshRed();
    // Scrolling comes after the refresh, so the position applies to the content just drawn.
    if (_tab2 != nullptr) {
        _tab2->ScrollTo(false, false);
    }
    if (_tabFund != nullptr) {
        _tabFund->ScrollTo(false, false);
    }
}

int UIShopPanel::TabPage() const {
    const platform::ui::Controller* tab = TabCtrl(m_View);
    // Without the controller the store counts as the current page.
    return tab != nullptr ? tab->selectedIndex() : kStorePage;
}

void UIShopPanel::RefreshInfo() {
    // Only the current page is redrawn; the others are brought up to date when they are selected.
    // Money and gold follow in every case.
    switch (TabPage()) {
        case kStorePage:
            if (_tab2 != nullptr) {
                _tab2->RefreshPanel();
            }
            break;
        case kCupPage:
            if (_tab1 != nullptr) {
                _tab1->RefreshPanel();
            }
            break;
        case kFundPage:
            if (_tabFund != nullptr) {
                _tabFund->RefreshPanel();
            }
            break;
        default:
            break;
    }
    RefreshBase();
}

void UIShopPanel::RefreshBase() {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return;
    }
    ShopWindowCommon::SetTitle(_moneyBtn, std::to_string(data->m_Player.m_Money));
    ShopWindowCommon::SetTitle(_goldBtn, std::to_string(data->m_Player.m_Gold));
}

void UIShopPanel::RefreshRed() {
    const ShopData* shop = ShopWindowCommon::Shop();
    if (_tabBtnList == nullptr || shop == nullptr) {
        return;
    }
    // Button i shows the notice of tab i. The loop stops at the shorter of the button list and the
    // three known tabs.
    for (int i = 0; i < _tabBtnList->numChildren() && i < kTabCount; ++i) {
        UIComFill::SetVisible(dynamic_cast<platform::ui::Component*>(_tabBtnList->GetChildAt(i)),
                              "red", shop->IsShowTabNotice(i));
    }
}

void UIShopPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    // The store tab gets its frame time even while another page is shown.
    if (_tab2 != nullptr) {
        _tab2->FrameLoop(dt);
    }
}

void UIShopPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // Starts true so that only the default case, an event that changes neither titles nor dots,
    // has to clear it.
    bool redrawn = true;
    switch (evt) {
        case EVENT_TYPE_N_OnSyncPlayerMoney:
        case EVENT_TYPE_N_OnSyncPlayerGold:
            RefreshBase();
            break;
        case EVENT_TYPE_N_OnSyncRedeemInfo:
        case EVENT_TYPE_N_OnSyncRebateInfo:
        case EVENT_TYPE_N_OnSyncShopBoxInfo:
            RefreshRed();
            break;
        default:
            redrawn = false;
            break;
    }
    if (redrawn) {
        // Told once for the syncs of one purchase together.
        DelayCall(kTellDelay, DelayCallAction::Bind<&UIShopPanel::TellRedrawn>(this));
    }
    // The event also goes on to the current tab. A hidden one misses it and catches up through
    // RefreshInfo when its button is clicked.
    switch (TabPage()) {
        case kStorePage:
            if (_tab2 != nullptr) {
                _tab2->OnNotifyUI(evt);
            }
            break;
        case kCupPage:
            if (_tab1 != nullptr) {
                _tab1->OnNotifyUI(evt);
            }
            break;
        case kFundPage:
            if (_tabFund != nullptr) {
                _tabFund->OnNotifyUI(evt);
            }
            break;
        default:
            break;
    }
}

void UIShopPanel::Tab2ScrollToTop() {
    DelayCall(kScrollDelay, DelayCallAction::Bind<&UIShopPanel::ScrollTab2Top>(this));
}

void UIShopPanel::Tab2ScrollToEnd() {
    // OnShow puts the store at its top, so a scroll asked for along with opening the shop is
    // delayed to come after that and not be undone by it.
    DelayCall(kScrollDelay, DelayCallAction::Bind<&UIShopPanel::ScrollTab2End>(this));
}

void UIShopPanel::ScrollTab2Top() {
    if (_tab2 != nullptr) {
        _tab2->ScrollTo(false, true);
    }
}

void UIShopPanel::ScrollTab2End() {
    // The tab is tested when the delay has run out, not when the scroll was asked for.
    if (_tab2 != nullptr) {
        _tab2->ScrollTo(true, true);
    }
}

void UIShopPanel::TellRedrawn() {
    // A purchase ends on the server; the line tells a headless run what the frame shows once
    // the syncs are drawn: read from the titles and the dots, not the stores.
    static constexpr const char* kDotNames[] = {"fund", "cup pass", "store"};
    std::string dots;
    for (int i = 0; _tabBtnList != nullptr && i < _tabBtnList->numChildren() && i < kTabCount;
         ++i) {
        const auto* button = dynamic_cast<platform::ui::Component*>(_tabBtnList->GetChildAt(i));
        const auto* red = UIBind::Child<platform::ui::Object>(button, "red");
        // A dot counts only if its button is visible too, since a hidden tab may still have its
        // dot set. With dots on the first and third buttons the text is "fund, store".
        if (button != nullptr && button->visible() && red != nullptr && red->visible()) {
            dots += (dots.empty() ? "" : ", ") + std::string(kDotNames[i]);
        }
    }
    const int page = TabPage();
    // The page is checked against the range before it indexes the names; one outside 0 to 2 is
    // told as "no tab".
    LogRedrawn({page >= 0 && page < kTabCount ? kTabNames[page] : "no tab",
                "money " + (_moneyBtn != nullptr ? _moneyBtn->title() : std::string()),
                "gold " + (_goldBtn != nullptr ? _goldBtn->title() : std::string()),
                "dots: " + (dots.empty() ? std::string("none") : dots)});
}

std::vector<std::string> UIShopPanel::GetReportTexts() const {
    const DataManager* data = DataManager::Inst;
    const RebateData* rebate = ShopWindowCommon::Rebate();
    if (data == nullptr || rebate == nullptr) {
        return {};
    }
    // Told as the window shows, before its first drawing: read from the show request.
    const bool paid = rebate->IsShowRedeem();
    // The same choice of page as in OnShow; the two must change together, or the report names a
    // tab other than the one opened.
    const int page = paid && m_ShowParam1 >= goldFund && m_ShowParam1 <= giftShop ? m_ShowParam1 - 1
                                                                                  : kStorePage;
    std::vector<std::string> texts = {kTabNames[page],
                                      "money " + std::to_string(data->m_Player.m_Money),
                                      "gold " + std::to_string(data->m_Player.m_Gold)};
    // Only the store page lists its sections, and the paid ones are named only while redeem offers
    // are shown.
    if (page == kStorePage) {
        texts.push_back(paid ? "sections: paid offers, daily shop, gold packs, money shop"
                             : "sections: daily shop, money shop");
    }
    return texts;
}

}  // namespace game
