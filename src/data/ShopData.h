#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace game {

class BinaryReader;

// The shop store: how often each goods slot of each shop was bought and each shop reset today,
// and the cards of the last draw. It decodes the shop sync, checks purchases and resets before
// sending them, and answers the red dots of the shop window's tabs and of the lobby's button.
class ShopData {
public:
    static constexpr int32_t DAILY_SHOP_ID = 2;
    static constexpr int32_t BUY_HERO_REDEEM_GROUP_ID = 7;
    static constexpr int32_t SUPER_REDEEM_ID = 27;
    static constexpr int32_t REBATE_GROUP1 = 110;
    static constexpr int32_t REBATE_GROUP2 = 111;
    static constexpr int32_t SALE_REDEEM_GROUP_ID = 3;
    static constexpr int32_t MONTHLY_CARD_REDEEM_ID = 25;
    static constexpr int32_t MONTHLY_CARD_DAY_ID = 81;
    static constexpr int32_t AD_REDEEM_ID = 26;
    static constexpr int32_t REDEEM30_FUND_GROUP = 120;
    static constexpr int32_t REDEEM98_FUND_GROUP = 121;

    // The refusal of a purchase past the goods' limit, a number of the error language file.
    static constexpr int32_t kErrBuyLimit = 47;

    struct ShopBoxInfo {
        int32_t goodsID = 0;
        // Times bought in the current reset period.
        int32_t buyCount = 0;
    };
    // One card of a draw; pooled.
    struct BuyCardInfo {
        int32_t cardID = 0;
        int32_t count = 0;
        bool isNew = false;
    };

    // The shop sync of n bytes (counted from its pad byte); the sections present replace their
    // parts, and a section whose count runs past it changes nothing of its part.
    void UpdateAllData(BinaryReader& reader, int32_t n);
    // Files the count under the goods row's shop and slot; a goods id without a row is ignored.
    void UpdateShopBox(int32_t goodsID, int32_t count);

    // Null for a slot the server did not send.
    const ShopBoxInfo* GetShopBoxInfo(int32_t shopID, int32_t boxIndex) const;
    // 0 for a shop without an entry.
    int32_t GetShopDayResetCount(int32_t shopID) const;

    // Sends the purchase when the slot's limit and one unit's cost allow it; a purchase past the
    // limit always shows its refusal, a cost short only with showError.
    void RequestBuyGoods(int32_t shopID, int32_t boxIndex, int32_t count, bool showError);
    // Sends the refresh while the shop's daily refreshes are not used up.
    void RequestResetShop(int32_t shopID);

    // The draw list: records go back to their pool when a new draw comes.
    void ClearBuyCard();
    void AddBuyCard(int32_t cardID, int32_t count, bool isNew);
    // Shows the debug console's cards, if it set any, in place of the drawn ones.
    void CheckResetGmShowCards();

    // Red dots: tab 0 the login-day fund, 1 the cup pass, 2 the store; the button: any tab.
    bool IsShowTabNotice(int32_t tabIndex) const;
    bool IsShowShopNotice() const;

    // Back to the empty state between logins; the debug console's cards stay.
    void ClearData();

    std::map<int32_t, int32_t> m_ShopDayResetCounts;
    std::map<int32_t, std::map<int32_t, ShopBoxInfo>> m_ShopBoxInfos;
    // In the server's order.
    std::vector<std::unique_ptr<BuyCardInfo>> m_BuyCardList;
    // Card ids the debug console set to be shown for draws; nothing else writes them.
    std::vector<int32_t> m_GMSetDrawCards;

private:
    bool ReadSection(uint8_t type, BinaryReader& payload);
};

}  // namespace game
