/*
 * Shows the guild auction's lots page by page, with a countdown to the next battle phase and bid,
 * buy and watch buttons on the rows. RefreshInfo reads the stores, filters the lots into
 * _showAllList and recounts the pages; FillPage then cuts the current page into _showPageList, and
 * OnItemRender draws its rows by index. Requests go out without waiting, and the answers come back
 * as events that run RefreshInfo again. Prices and row states are worked out from the stored lot
 * at each draw.
 */
#include "ui/guild/UIAuctionPanel.h"

#include <algorithm>
#include <string>

#include "core/ClampedMath.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/TongWindowFun.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"
#include "world/World.h"

namespace game {

namespace {

using TongWindowFun::Data;
using TongWindowFun::Open;
using TongWindowFun::SelfID;
using TongWindowFun::SetText;

bool Selected(const platform::ui::Button* button) {
    return button != nullptr && button->selected();
}

// The view's page for a guild-battle state; none for a state past the auction.
int ViewPage(int32_t state) {
    // State kAuctionBidState gives page 1 and the state after it page 2; the rest fall to 0, so
    // RefreshInfo checks the range before calling.
    if (state == TongData::kAuctionBidState) {
        return 1;
    }
    return state == TongData::kAuctionBidState + 1 ? 2 : 0;
}

}  // namespace

int64_t UIAuctionPanel::BuyNowPrice(int32_t basePrice) {
    // Widened before multiplying: a base price of 1,000,000,000 gives 3,000,000,000, which no
    // longer fits in 32 bits.
    return int64_t{3} * basePrice;
}

int64_t UIAuctionPanel::NextBidPrice(int32_t price, int32_t basePrice, uint32_t bidderID) {
    // The first bid is made at the current price; once there is a bidder, a fifth of the base
    // price is added, rounded down. With price 100 and base 52 that is 100 without a bidder and
    // 110 with one.
    return int64_t{price} + (bidderID != 0 ? basePrice / 5 : 0);
}

void UIAuctionPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    UIBind::Ctrl(m_View, "state");
    _timer = UIBind::Child<TextField>(m_View, "time");
    _selfDonate = UIBind::Child<TextField>(m_View, "MyMoney");
    _auctionItemList = UIBind::Child<List>(m_View, "LotList");
    _page = UIBind::Child<Component>(m_View, "page");
    _showBtn = UIBind::Child<Button>(m_View, "showBtn");
    _detailBtn = UIBind::Child<Button>(m_View, "detailBtn");
    UIBind::Child<TextField>(_page, "page");
    if (auto* left = UIBind::Child<Button>(_page, "left")) {
        left->onClick.Add([this] { TurnPage(-1); });
    }
    if (auto* right = UIBind::Child<Button>(_page, "right")) {
        right->onClick.Add([this] { TurnPage(1); });
    }
    if (_showBtn != nullptr) {
        _showBtn->onClick.Add([this] {
            // The watched filter changes which lots are listed, so paging starts over.
            _showPage = 1;
            RefreshInfo();
        });
    }
    if (_detailBtn != nullptr) {
        // Rows read this button's selected state while drawing, so a toggle only needs a redraw.
        _detailBtn->onClick.Add([this] { RefreshInfo(); });
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
    if (_auctionItemList != nullptr) {
        _auctionItemList->itemRenderer = [this](int index, Object* row) {
            OnItemRender(index, row);
        };
    }
}

void UIAuctionPanel::OnShow() {
    UIBasePanel::OnShow();
    DataManager* data = Data();
    // Both toggles are cleared before RefreshInfo, which reads them for the filter and the row
    // states.
    if (_detailBtn != nullptr) {
        _detailBtn->SetSelected(false);
        _detailBtn->SetVisible(data != nullptr && data->m_Tong.CanOptBase());
    }
    if (_showBtn != nullptr) {
        _showBtn->SetSelected(false);
    }
    _showPage = 1;
    if (data != nullptr) {
        data->m_Tong.RequestAuctionData();
    }
    // Draws what the stores already hold; the answer to the request redraws it through OnNotifyUI.
    RefreshInfo();
}

void UIAuctionPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnSyncPlayerCurrency || evt == EVENT_TYPE_N_OnSyncTongBattleState ||
        evt == EVENT_TYPE_N_OnResponseTongAuctionData) {
        RefreshInfo();
    }
    if (evt == EVENT_TYPE_N_OnResponseTongAuctionData) {
        LogRedrawn();
    }
}

void UIAuctionPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    const World* world = World::Current();
    // Without an end time neither the countdown text nor the poll runs.
    if (_endTime <= 0 || world == nullptr) {
        return;
    }
    const int32_t left = ClampedMath::Sub(_endTime, world->GetServerTime());
    SetText(_timer, UICommonFun::FormatTime(left, true, false));
    // The end counts as passed at exactly zero: with an end of 1000, server time 990 leaves 10 and
    // keeps the poll reset, while 1000 leaves 0 and starts the asking. RefreshInfo picks up the
    // new end time when the state event arrives.
    _statePoll.Tick(left <= 0, dt);
}

void UIAuctionPanel::RefreshInfo() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const TongData& tong = data->m_Tong;
    _endTime = tong.m_NextProcessTongBattleTime;
    // A state outside this range leaves the view on its current page, where ViewPage would have
    // turned it to 0.
    if (tong.m_TongBattleState >= 0 && tong.m_TongBattleState <= TongData::kAuctionBidState + 1) {
        UIComFill::SetPage(m_View, "state", ViewPage(tong.m_TongBattleState));
    }
    SetText(_selfDonate, std::to_string(data->m_Player.GetCurrency(
                             static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctTong))));
    const bool watchedOnly = Selected(_showBtn);
    _showAllList.clear();
    for (uint32_t id : tong.m_AuctionItemOrder) {
        // The order list decides the sequence, but an id without an entry in the lot map is
        // skipped.
        if (tong.m_AuctionItemList.count(id) != 0 &&
            (!watchedOnly || tong.IsAttentionAuctionItem(id))) {
            _showAllList.push_back(id);
        }
    }
    const auto count = static_cast<int32_t>(_showAllList.size());
    // Rounds up, so _PAGE_COUNT lots make one page and one lot more makes two. An empty list still
    // counts as one page, which keeps page 1 valid.
    _totalPage = std::max(1, (count + _PAGE_COUNT - 1) / _PAGE_COUNT);
    // A list that shrank below the current page goes back to the first page, not to the last one.
    if (_showPage > _totalPage) {
        _showPage = 1;
    }
    FillPage();
}

void UIAuctionPanel::FillPage() {
    _showPageList.clear();
    // Pages count from 1, so page 3 starts after 2 * _PAGE_COUNT lots; the last page may be
    // shorter.
    const auto first = static_cast<std::size_t>((_showPage - 1) * _PAGE_COUNT);
    for (std::size_t i = first; i < first + _PAGE_COUNT && i < _showAllList.size(); ++i) {
        _showPageList.push_back(_showAllList[i]);
    }
    if (_auctionItemList != nullptr) {
        _auctionItemList->SetNumItems(static_cast<int>(_showPageList.size()));
    }
    if (DataManager* data = Data()) {
        // Must come after SetNumItems, since the rows drawn there queue the bidder lookups sent
        // here.
        data->m_Cache.DoRequestRoleCache();
    }
    UIComFill::SetText(_page, "page", std::to_string(_showPage) + "/" + std::to_string(_totalPage));
}

void UIAuctionPanel::TurnPage(int32_t step) {
    const int32_t page = _showPage + step;
    // Turning stops at either end and does not wrap around.
    if (page < 1 || page > _totalPage) {
        return;
    }
    _showPage = page;
    if (DataManager* data = Data()) {
        data->m_Tong.RequestAuctionData();
    }
    // Turns at once using the list already built; the requested data rebuilds it later and keeps
    // this page if it still exists.
    FillPage();
    if (_auctionItemList != nullptr) {
        if (auto* pane = _auctionItemList->scrollPane()) {
            pane->ScrollTop();
        }
    }
}

void UIAuctionPanel::OnItemRender(int index, platform::ui::Object* obj) {
    using namespace platform::ui;
    auto* row = dynamic_cast<Component*>(obj);
    DataManager* data = Data();
    if (row == nullptr || data == nullptr || index < 0 ||
        index >= static_cast<int>(_showPageList.size())) {
        return;
    }
    const uint32_t itemID = _showPageList[static_cast<std::size_t>(index)];
    TongData& tong = data->m_Tong;
    const auto found = tong.m_AuctionItemList.find(itemID);
    // The lot may have left the store since the page list was built; such a row is left as it was.
    if (found == tong.m_AuctionItemList.end()) {
        return;
    }
    const TongData::AuctionItemInfo& item = found->second;
    row->SetData(itemID);
    UIItemCom::RefreshItemCom(UIBind::Child<Component>(row, "item"), item.dropType, item.dropParam,
                              item.dropCount, true);
    UIComFill::SetText(
        row, "itemName",
        UICommonFun::GetDropName(item.dropType, item.dropParam, item.dropCount, false));
    const int64_t buyNow = BuyNowPrice(item.basePrice);
    UIComFill::SetText(row, "BidPrice", std::to_string(item.price));
    UIComFill::SetText(row, "Price", std::to_string(buyNow));
    // One handler each, whatever the row showed before.
    if (auto* watch = UIBind::Child<Button>(row, "AttentionBtn")) {
        watch->onClick.Set([this, itemID] { OnAttentionClick(itemID); });
    }
    if (auto* bid = UIBind::Child<Button>(row, "BiddingBtn")) {
        // Takes the id by value and looks the stores up again at click time, so the handler holds
        // no reference to the lot drawn here.
        bid->onClick.Set([itemID] {
            if (DataManager* d = Data()) {
                d->m_Tong.RequestBidAuctionItem(itemID, false);
            }
        });
    }
    if (auto* buy = UIBind::Child<Button>(row, "BuyBtn")) {
        buy->onClick.Set([itemID] {
            if (DataManager* d = Data()) {
                d->m_Tong.RequestBidAuctionItem(itemID, true);
            }
        });
    }
    UIComFill::SetPage(row, "attention", tong.IsAttentionAuctionItem(itemID) ? 1 : 0);
    const uint32_t self = SelfID();
    const bool detail = Selected(_detailBtn);
    const bool sold = item.soldType != 0;
    // Stays closed in every battle state other than the bidding one and the one right after it.
    // The branches below also overwrite the prices set above where the state calls for it.
    int state = rsClosed;
    if (tong.m_TongBattleState == TongData::kAuctionBidState + 1) {
        state = sold ? rsOverSold : rsOverUnsold;
        if (sold) {
            // A soldType of 2 shows the buy-now price, other sales the last bid: with base 100 and
            // price 160 that is 300 or 160.
            UIComFill::SetText(row, "Price",
                               std::to_string(item.soldType == 2 ? buyNow : item.price));
        }
    } else if (tong.m_TongBattleState == TongData::kAuctionBidState && sold) {
        state = detail ? rsDetailSold : (item.bidderID == self ? rsSoldToSelf : rsSold);
        UIComFill::SetText(row, "BidPrice", std::to_string(item.price));
    } else if (tong.m_TongBattleState == TongData::kAuctionBidState) {
        UIComFill::SetText(row, "BidPrice",
                           std::to_string(NextBidPrice(item.price, item.basePrice, item.bidderID)));
        // The detail toggle wins over the player's own standing, so a leading bidder sees the
        // detail state as well.
        state = detail ? rsDetailBid : (item.bidderID == self ? rsLeading : rsBid);
    }
    UIComFill::SetPage(row, "state", state);
    // Cleared first because a reused row would otherwise keep the name of the lot it showed
    // before.
    UIComFill::SetText(row, "BuyerName", "");
    if (item.bidderID != 0) {
        if (const CacheData::RoleNameCache* role = data->m_Cache.GetRoleCache(item.bidderID)) {
            UIComFill::SetText(row, "BuyerName", role->RoleName);
        } else {
            // Only queued here; FillPage sends it once all rows are drawn, and the name stays
            // blank until a later redraw finds it in the cache.
            data->m_Cache.AddRequestRoleCache(item.bidderID, 0);
        }
    }
}

void UIAuctionPanel::OnAttentionClick(uint32_t itemID) {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    data->m_Tong.SetAuctionItemAttention(itemID, !data->m_Tong.IsAttentionAuctionItem(itemID));
    // Redraws the page without filtering again, so in the watched-only list a lot just unwatched
    // stays visible until the next RefreshInfo.
    FillPage();
}

std::vector<std::string> UIAuctionPanel::GetReportTexts() const {
    const DataManager* data = Data();
    // Counts every lot in the store, whatever the watched filter leaves on the pages.
    const std::size_t lots = data != nullptr ? data->m_Tong.m_AuctionItemList.size() : 0;
    return {"page " + std::to_string(_showPage) + "/" + std::to_string(_totalPage),
            "phase " + std::to_string(data != nullptr ? data->m_Tong.m_TongBattleState : 0),
            "lots " + std::to_string(lots)};
}

}  // namespace game
