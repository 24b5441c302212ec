#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/guild/TongPhaseEndPoll.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The guild auction: the lots the guild won in the guild battle, ten a page, optionally only the
// watched ones; members who fought bid on them with guild coins or buy them at once, managers
// may switch to the detail view.
class UIAuctionPanel : public UIBasePanel {
public:
    static constexpr int32_t _PAGE_COUNT = 10;
    // The row states: which of the lot's prices and buttons show.
    enum ROW_STATE : int {
        rsBid = 0,
        rsClosed = 1,
        rsLeading = 2,
        rsSold = 3,
        rsSoldToSelf = 4,
        rsOverSold = 5,
        rsOverUnsold = 6,
        rsDetailBid = 7,
        rsDetailSold = 8,
    };

    UIAuctionPanel() : UIBasePanel(UI_WND::WT_AuctionPanel) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;
    void FrameLoop(float dt) override;

    void RefreshInfo();
    void FillPage();
    void OnItemRender(int index, platform::ui::Object* row);
    void OnAttentionClick(uint32_t itemID);

    // The lot prices: buy-now three times the base, the next bid a fifth of the base above the
    // leading one (the price itself while nobody bids).
    static int64_t BuyNowPrice(int32_t basePrice);
    static int64_t NextBidPrice(int32_t price, int32_t basePrice, uint32_t bidderID);

    // The page and the lots.
    std::vector<std::string> GetReportTexts() const override;

    std::vector<uint32_t> _showAllList;
    std::vector<uint32_t> _showPageList;
    int32_t _showPage = 1;
    int32_t _totalPage = 1;
    int32_t _endTime = 0;
    platform::ui::TextField* _timer = nullptr;
    platform::ui::TextField* _selfDonate = nullptr;
    platform::ui::List* _auctionItemList = nullptr;
    platform::ui::Component* _page = nullptr;
    platform::ui::Button* _showBtn = nullptr;
    platform::ui::Button* _detailBtn = nullptr;

private:
    void TurnPage(int32_t step);
    TongPhaseEndPoll _statePoll;
};

}  // namespace game
