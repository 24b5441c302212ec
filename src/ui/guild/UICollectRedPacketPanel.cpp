/*
 * Shows one red packet from the guild data: its sender, its kind and the time left to collect it.
 * OnShow loads the background and calls RefreshInfo, which fills the texts and sets _endTime;
 * FrameLoop then counts down to it and hides the window when the time is up. The collect button
 * sends a guild battle operation and closes the window.
 */
#include "ui/guild/UICollectRedPacketPanel.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigRow.h"
#include "config/tables/DropItem.h"
#include "core/ClampedMath.h"
#include "data/CacheData.h"
#include "data/DataManager.h"
#include "data/TongData.h"
#include "net/NetClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/guild/UISendRedPacketPanel.h"
#include "ui/shared/TongWindowFun.h"
#include "ui/widgets/UIAvatarCom.h"
#include "world/World.h"

namespace game {

using TongWindowFun::Data;
using TongWindowFun::SetText;

// Names a packet by its gold range. The packages on sale are tried first and must match both ends,
// so a drop with dropparam 10 and dropcount 50 names a 10 to 50 packet but not a 10 to 60 one.
// After that the minimum alone decides, with the general guild name as the last resort.
std::string UICollectRedPacketPanel::GetPacketName(uint32_t minGold, uint32_t maxGold) {
    for (int32_t redeemID : UISendRedPacketPanel::Packages()) {
        const auto drop =
            UISendRedPacketPanel::RedPacketDrop(TongWindowFun::RedeemPresent(redeemID));
        if (drop.has_value() && static_cast<uint32_t>(drop->dropparam) == minGold &&
            static_cast<uint32_t>(drop->dropcount) == maxGold) {
            const RedeemSetting* redeem = FindRow(&ConfigExport::GetRedeemSetting, redeemID);
            return UICommonFun::FormatStr2(LAN_TYPE::RedeemTB, std::to_string(redeem->desc));
        }
    }
    if (minGold == kMagicMinGold) {
        return UICommonFun::GetUIStr("MagicRedPacket");
    }
    if (minGold == kPowerMinGold) {
        return UICommonFun::GetUIStr("PowerRedPacket");
    }
    return UICommonFun::GetUIStr("TongRedPacket");
}

int32_t UICollectRedPacketPanel::ServerTime() {
    const World* world = World::Current();
    return world != nullptr ? world->GetServerTime() : 0;
}

void UICollectRedPacketPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _bg = UIBind::Child<Loader>(m_View, "bg");
    _head = UIBind::Child<Component>(m_View, "head");
    _name = UIBind::Child<TextField>(m_View, "name");
    _desc = UIBind::Child<TextField>(m_View, "desc");
    _time = UIBind::Child<TextField>(m_View, "time");
    if (auto* get = UIBind::Child<Button>(m_View, "getBtn")) {
        get->onClick.Add([this] {
            // Parked while the game server is away; a sent request clears the store's packet.
            if (TongData::s_DoRequestTongBattleOperate != nullptr && NetClient::Ins() != nullptr) {
                TongData::s_DoRequestTongBattleOperate(*NetClient::Ins(), kCollectOperation, true);
            }
            // Hides the window whether or not a request could be sent.
            Hide();
        });
    }
}

// Release also runs in OnHide, so it can come twice for one Load when a hidden window is torn
// down.
void UICollectRedPacketPanel::UnInit() {
    m_Bg.Release();
    UIBasePanel::UnInit();
}

void UICollectRedPacketPanel::OnShow() {
    UIBasePanel::OnShow();
    m_Bg.Load(_bg);
    RefreshInfo();
}

void UICollectRedPacketPanel::OnHide() {
    UIBasePanel::OnHide();
    m_Bg.Release();
}

void UICollectRedPacketPanel::RefreshInfo() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const TongData::RedPacketInfo& packet = data->m_Tong.m_RedPacketInfo;
    // The window draws the sender once: a name that comes later shows at the next opening.
    if (const CacheData::RoleNameCache* sender = data->m_Cache.GetRoleCache(packet.sendPlayerID)) {
        UIAvatarCom::AvatarComRender(sender->HeadIndex, sender->HeadBoxIndex, _head, nullptr);
        SetText(_name, sender->RoleName);
    } else {
        // The sender is unknown to the cache: the role is queued and then requested, and the head
        // and name are not drawn this time.
        data->m_Cache.AddRequestRoleCache(packet.sendPlayerID, 0);
        data->m_Cache.DoRequestRoleCache();
    }
    SetText(_desc, UICommonFun::FormatStr(UICommonFun::GetUIStr("RedPacketDesc"),
                                          GetPacketName(packet.minGold, packet.maxGold)));
    // Stored for FrameLoop, which works out the remaining time from it on later frames.
    _endTime = ClampedMath::Add(packet.sendTime, kLifeSeconds);
    RefreshTime(_endTime - ServerTime());
}

void UICollectRedPacketPanel::RefreshTime(int32_t left) {
    SetText(_time, UICommonFun::FormatStr(UICommonFun::GetUIStr("RedPacketTime"),
                                          UICommonFun::GetNearTime(left)));
}

void UICollectRedPacketPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    // 0 means that no countdown runs.
    if (_endTime <= 0) {
        return;
    }
    const int32_t left = ClampedMath::Sub(_endTime, ServerTime());
    if (left <= 0) {
        // Cleared before Hide, so that a further frame returns early instead of hiding the window
        // again. With 1 second left the window still shows; at 0 it closes.
        _endTime = 0;
        Hide();
        return;
    }
    RefreshTime(left);
}

// Reports the texts as drawn, in the order name, description, time, and leaves out a field the
// view lacks.
std::vector<std::string> UICollectRedPacketPanel::GetReportTexts() const {
    std::vector<std::string> texts;
    for (const platform::ui::TextField* field : {_name, _desc, _time}) {
        if (field != nullptr) {
            texts.push_back(field->text());
        }
    }
    return texts;
}

}  // namespace game
