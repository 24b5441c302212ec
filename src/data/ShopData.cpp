/*
 * Keeps the bought and reset counts decoded from the shop sync and tests them against the
 * configuration tables before a request goes out. UpdateAllData splits the body and ReadSection
 * files each part; the getters then serve both the requests and the red dots. Sending a request
 * changes no stored count. The draw list stands apart: AddBuyCard takes records from a pool,
 * ClearBuyCard gives them back, and CheckResetGmShowCards rewrites those present.
 */
#include "data/ShopData.h"

#include <utility>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/UICommonStores.h"
#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "data/DataManager.h"
#include "data/SectionedBody.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"

namespace game {

namespace {

using CardPool = ZvObjectPool<ShopData::BuyCardInfo>;

// Exists for its initialiser, which registers the pool while static objects are set up.
const bool kPooled = ZvPoolManager::AddPool<ShopData::BuyCardInfo>("BuyCardInfo");

// The section types of the shop sync.
enum : uint8_t {
    kResetCounts = 1,
    kBuyCounts = 2,
    kReserved = 3,
};

// The tabs of the shop window that can show a red dot.
constexpr int32_t kTabFund = 0;
constexpr int32_t kTabCupPass = 1;
constexpr int32_t kTabStore = 2;
// Tab 3 has no case in IsShowTabNotice and answers false.
constexpr int32_t kLastNoticeTab = 3;

// Missing tables give the same null as a missing row, so callers need one test for both.
const GoodsSetting* GoodsRow(int32_t goodsID) {
    const ConfigExport* t = ConfigManager::Tables();
    return t != nullptr ? t->GetGoodsSetting(goodsID) : nullptr;
}

const ShopSetting* ShopRow(int32_t shopID) {
    const ConfigExport* t = ConfigManager::Tables();
    return t != nullptr ? t->GetShopSetting(shopID) : nullptr;
}

const RebateData* Rebate() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Rebate : nullptr;
}

// The copies a debug card is shown with, by its quality.
int32_t DebugCopies(int32_t quality) {
    switch (quality) {
        case 1:
            return 25;
        case 2:
            return 10;
        case 3:
            return 3;
        case 4:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

// --- decoders --------------------------------------------------------------------------------

void ShopData::UpdateAllData(BinaryReader& reader, int32_t n) {
    SectionedBody::Walk(reader, n, "shop data", [this](uint8_t type, BinaryReader& payload) {
        return ReadSection(type, payload);
    });
}

bool ShopData::ReadSection(uint8_t type, BinaryReader& r) {
    switch (type) {
        case kResetCounts: {
            uint8_t count = 0;
            // Two bytes per entry: a count of 10 needs 20 bytes. Once this holds, the reads in the
            // loop cannot run short.
            if (!r.ReadUInt8(count) || int64_t{count} * 2 > r.Remaining()) {
                return false;
            }
            for (uint8_t i = 0; i < count; ++i) {
                uint8_t shopID = 0;
                uint8_t resets = 0;
                r.ReadUInt8(shopID);
                r.ReadUInt8(resets);
                // Writes just the shops named here; a shop listed twice keeps its last value.
                m_ShopDayResetCounts[shopID] = resets;
            }
            return true;
        }
        case kBuyCounts: {
            uint16_t count = 0;
            // Three bytes per entry: a count of 100 needs 300 bytes.
            if (!r.ReadUInt16(count) || int64_t{count} * 3 > r.Remaining()) {
                return false;
            }
            // Emptied after the size test, so a section that does not fit leaves the old counts. A
            // count of 0 clears them all.
            m_ShopBoxInfos.clear();
            for (uint16_t i = 0; i < count; ++i) {
                uint16_t goodsID = 0;
                uint8_t bought = 0;
                r.ReadUInt16(goodsID);
                r.ReadUInt8(bought);
                UpdateShopBox(goodsID, bought);
            }
            return true;
        }
        case kReserved: {
            uint8_t unused = 0;
            // The value is dropped, but a payload without this byte still fails and ends the walk.
            return r.ReadUInt8(unused);
        }
        default:
            // Reported as read, so that a section type unknown here does not stop the ones behind
            // it.
            return true;
    }
}

void ShopData::UpdateShopBox(int32_t goodsID, int32_t count) {
    const GoodsSetting* goods = GoodsRow(goodsID);
    if (goods == nullptr) {
        return;
    }
    // Creates the shop and the slot on first use. Two goods filed under the same slot share one
    // entry, and the later one wins.
    ShopBoxInfo& box = m_ShopBoxInfos[goods->shopid][goods->boxindex];
    box.goodsID = goodsID;
    box.buyCount = count;
}

// --- getters ---------------------------------------------------------------------------------

const ShopData::ShopBoxInfo* ShopData::GetShopBoxInfo(int32_t shopID, int32_t boxIndex) const {
    // Uses find, so asking for an unknown slot adds no entry. The returned pointer leads into the
    // map and dies when a bought-count section or ClearData empties it.
    const auto shop = m_ShopBoxInfos.find(shopID);
    if (shop == m_ShopBoxInfos.end()) {
        return nullptr;
    }
    const auto box = shop->second.find(boxIndex);
    return box != shop->second.end() ? &box->second : nullptr;
}

int32_t ShopData::GetShopDayResetCount(int32_t shopID) const {
    const auto it = m_ShopDayResetCounts.find(shopID);
    return it != m_ShopDayResetCounts.end() ? it->second : 0;
}

// --- requests --------------------------------------------------------------------------------

void ShopData::RequestBuyGoods(int32_t shopID, int32_t boxIndex, int32_t count, bool showError) {
    const ShopBoxInfo* box = GetShopBoxInfo(shopID, boxIndex);
    const GoodsSetting* goods = box != nullptr ? GoodsRow(box->goodsID) : nullptr;
    if (goods == nullptr) {
        return;
    }
    // A limit of 0 or less means no limit. With a limit of 5 and 3 bought, a count of 2 passes and
    // a count of 3 is refused. The 64-bit sum keeps a large count from wrapping.
    if (goods->limitcount > 0 && int64_t{box->buyCount} + count > goods->limitcount) {
        UICommonFun::ShowError(kErrBuyLimit);
        return;
    }
    // The server prices the whole purchase; the client checks that one unit can be paid.
    if (goods->costcount > 0 &&
        !UICommonFun::CheckCost(goods->costtype, goods->costparam, goods->costcount, showError)) {
        return;
    }
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(c2s_request_buy_shop_goods, {shopID, boxIndex, count}, true);
    }
}

void ShopData::RequestResetShop(int32_t shopID) {
    const ShopSetting* shop = ShopRow(shopID);
    if (shop == nullptr || !CanResetShop(*shop, GetShopDayResetCount(shopID))) {
        return;
    }
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(c2s_request_reset_shop_box, {shopID}, true);
    }
}

// --- the draw --------------------------------------------------------------------------------

void ShopData::ClearBuyCard() {
    // Each record is blanked before it goes back, so the pool keeps nothing of the last draw.
    for (std::unique_ptr<BuyCardInfo>& card : m_BuyCardList) {
        *card = BuyCardInfo{};
        CardPool::Return(std::move(card));
    }
    // The pointers were moved out above, so the list holds empty slots until this line drops them.
    m_BuyCardList.clear();
}

// Sets all three fields, so the result does not depend on what the pooled record held.
void ShopData::AddBuyCard(int32_t cardID, int32_t count, bool isNew) {
    std::unique_ptr<BuyCardInfo> card = CardPool::Get();
    card->cardID = cardID;
    card->count = count;
    card->isNew = isNew;
    m_BuyCardList.push_back(std::move(card));
}

void ShopData::CheckResetGmShowCards() {
    const ConfigExport* t = ConfigManager::Tables();
    // Pairs the lists by position and stops at the shorter: with 5 cards drawn and 2 ids set, the
    // first two are replaced.
    for (std::size_t i = 0; i < m_BuyCardList.size() && i < m_GMSetDrawCards.size(); ++i) {
        const CardSetting* row = t != nullptr ? t->GetCardSetting(m_GMSetDrawCards[i]) : nullptr;
        if (row == nullptr) {
            // An id without a row leaves the drawn card at that position as it was.
            continue;
        }
        BuyCardInfo& card = *m_BuyCardList[i];
        card.cardID = m_GMSetDrawCards[i];
        card.isNew = false;
        card.count = DebugCopies(row->quality);
    }
}

// --- red dots --------------------------------------------------------------------------------

bool ShopData::IsShowTabNotice(int32_t tabIndex) const {
    // Without the rebate data no tab shows a dot, not even the store for its free goods.
    const RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return false;
    }
    switch (tabIndex) {
        case kTabFund:
            return rebate->IsRebateGroupCanCollect(REDEEM30_FUND_GROUP) ||
                   rebate->IsRebateGroupCanCollect(REDEEM98_FUND_GROUP);
        case kTabCupPass:
            // The second group counts once the first is collected; until then its rewards alone
            // light nothing.
            return rebate->IsRebateGroupCanCollect(REBATE_GROUP1) ||
                   (rebate->IsRebateGroupCollected(REBATE_GROUP1) &&
                    rebate->IsRebateGroupCanCollect(REBATE_GROUP2));
        case kTabStore: {
            if (rebate->HaveMonthlyCard() &&
                rebate->CanGetRebate(MONTHLY_CARD_DAY_ID, true, false)) {
                return true;
            }
            const ShopSetting* shop = ShopRow(DAILY_SHOP_ID);
            if (shop == nullptr) {
                return false;
            }
            // Slots are numbered from 1, so the last one equals shopboxcount.
            for (int32_t index = 1; index <= shop->shopboxcount; ++index) {
                const ShopBoxInfo* box = GetShopBoxInfo(DAILY_SHOP_ID, index);
                const GoodsSetting* goods = box != nullptr ? GoodsRow(box->goodsID) : nullptr;
                // Free goods need a limit above 0 here; without one there would be no bought count
                // at which the dot goes out.
                if (goods != nullptr && IsGoodsFree(*goods) && goods->limitcount > 0 &&
                    !IsGoodsSoldOut(*goods, box->buyCount)) {
                    return true;
                }
            }
            return false;
        }
        default:
            return false;
    }
}

bool ShopData::IsShowShopNotice() const {
    for (int32_t tab = kTabFund; tab <= kLastNoticeTab; ++tab) {
        if (IsShowTabNotice(tab)) {
            return true;
        }
    }
    return false;
}

// --- lifecycle -------------------------------------------------------------------------------

void ShopData::ClearData() {
    m_ShopDayResetCounts.clear();
    m_ShopBoxInfos.clear();
    m_BuyCardList.clear();
}

}  // namespace game
