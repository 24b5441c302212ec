/*
 * Turns the server's answer to a pre-pay request into a payment through the SDK. The handler reads
 * the whole order first and starts the payment only if each field was read and the flag is not 0.
 */
#include "net/msg/ShopMsg.h"

#include <cstdint>
#include <string>

#include "core/ZvLog.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetUtil.h"
#include "services/SDK.h"

namespace game {

void ShopMsg::Register(NetClientMsg& msg) {
    msg.RegisterRecvDataCallBack(s2c_redeem_pre_pay_respond, &OnRedeemPrePayRespond);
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
    // Goods id comes before server id here, the reverse of the message order. Both are 16-bit
    // numbers, so the compiler would not notice a swap.
    SDK::Ins().Pay(orderID, amount, goodsID, serverID, extendParam);
}

}  // namespace game
