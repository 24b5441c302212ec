#include "msg/ShopMsg.h"

#include <cstdint>
#include <string>

#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetUtil.h"
#include "services/SDK.h"

namespace game {

namespace {

// Goods id and buy count; card id, copies and the new flag.
constexpr int64_t kBoxEntryBytes = 3;
constexpr int64_t kCardEntryBytes = 3;

ShopData* Shop() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Shop : nullptr;
}

}  // namespace

void ShopMsg::Register(NetClientMsg& msg) {
    msg.RegisterRecvDataCallBack(s2c_redeem_pre_pay_respond, &OnRedeemPrePayRespond);
    msg.RegisterRecvDataCallBack(s2c_sync_shop_all_data, &OnSyncShopAllData);
    msg.RegisterRecvDataCallBack(s2c_sync_shop_box_info, &OnSyncShopBoxInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_shop_info, &OnSyncShopInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_buy_card_list, &OnSyncBuyCardList);
}

void ShopMsg::OnRedeemPrePayRespond(NetClient& client, BinaryReader& br) {
    int32_t amount = 0;
    uint16_t serverID = 0;
    uint16_t goodsID = 0;
    uint8_t payFlag = 0;
    std::string orderID;
    std::string extendParam;
    if (!br.ReadInt32(amount) || !br.ReadUInt16(serverID) || !br.ReadUInt16(goodsID) ||
        !br.ReadUInt8(payFlag) || client.m_NetUtil == nullptr ||
        !client.m_NetUtil->ReadTextTrim(kOrderIDBytes, orderID) ||
        !client.m_NetUtil->ReadTextTrim(kExtendParamBytes, extendParam)) {
        return;
    }
    if (payFlag == 0) {
        return;
    }
    ZvLog::Info("pre-pay order for goods " + std::to_string(goodsID) + ": payment starts");
    SDK::Ins().Pay(orderID, amount, goodsID, serverID, extendParam);
}

void ShopMsg::OnSyncShopAllData(NetClient&, BinaryReader& br) {
    uint16_t n = 0;
    ShopData* shop = Shop();
    if (!br.ReadUInt16(n) || shop == nullptr) {
        return;
    }
    shop->UpdateAllData(br, n);
}

void ShopMsg::OnSyncShopBoxInfo(NetClient&, BinaryReader& br) {
    uint8_t count = 0;
    ShopData* shop = Shop();
    if (!br.ReadUInt8(count) || shop == nullptr || count * kBoxEntryBytes > br.Remaining()) {
        return;
    }
    uint16_t goodsID = 0;
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t bought = 0;
        br.ReadUInt16(goodsID);
        br.ReadUInt8(bought);
        shop->UpdateShopBox(goodsID, bought);
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncShopBoxInfo, goodsID);
}

void ShopMsg::OnSyncShopInfo(NetClient&, BinaryReader& br) {
    uint8_t shopID = 0;
    uint8_t resets = 0;
    ShopData* shop = Shop();
    if (!br.ReadUInt8(shopID) || !br.ReadUInt8(resets) || shop == nullptr) {
        return;
    }
    shop->m_ShopDayResetCounts[shopID] = resets;
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncShopInfo, shopID);
}

void ShopMsg::OnSyncBuyCardList(NetClient&, BinaryReader& br) {
    uint8_t count = 0;
    ShopData* shop = Shop();
    if (!br.ReadUInt8(count) || shop == nullptr || count * kCardEntryBytes > br.Remaining()) {
        return;
    }
    shop->ClearBuyCard();
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t cardID = 0;
        uint8_t copies = 0;
        uint8_t isNew = 0;
        br.ReadUInt8(cardID);
        br.ReadUInt8(copies);
        br.ReadUInt8(isNew);
        shop->AddBuyCard(cardID, copies, isNew != 0);
    }
    shop->CheckResetGmShowCards();
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncBuyCardList, count);
}

}  // namespace game
