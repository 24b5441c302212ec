#pragma once
#include <cstdint>

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages about the shops, the card draw and real-money purchases.
class ShopMsg {
public:
    ShopMsg() = delete;

    static void Register(NetClientMsg& msg);

    // The priced order of a purchase the client asked for: handed to the publisher's payment
    // only when the server sets its pay flag. The order id and its extension text are the
    // payment's secrets and are never logged.
    static void OnRedeemPrePayRespond(NetClient& client, BinaryReader& reader);
    // The shop store's state: the whole sync, the buy counts of some slots, one shop's
    // refreshes today, and the cards of a draw. A count running past its message changes
    // nothing.
    static void OnSyncShopAllData(NetClient& client, BinaryReader& reader);
    static void OnSyncShopBoxInfo(NetClient& client, BinaryReader& reader);
    static void OnSyncShopInfo(NetClient& client, BinaryReader& reader);
    static void OnSyncBuyCardList(NetClient& client, BinaryReader& reader);

    // The order's fixed text fields, in bytes.
    static constexpr int32_t kOrderIDBytes = 64;
    static constexpr int32_t kExtendParamBytes = 512;
};

}  // namespace game
