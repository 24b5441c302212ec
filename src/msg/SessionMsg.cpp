// How a message group is written (this file is the pattern for every <Name>Msg.cpp here):
// - A group is a class <Name>Msg of static members only, declared in <Name>Msg.h.
// - Each handler keeps the name it has in the message table and has the table's one shape,
//   static void On...(NetClient& client, BinaryReader& reader): the reader holds that message
//   alone, standing after its id (and length field). Handlers reach the world through
//   World::Current(), the cover screen through CoverScreen::Get() and windows by id through
//   WindowSink; never the application or a window class.
// - static void Register(NetClientMsg& msg) sets the group's handlers into the table; it is
//   listed in RegisterNetClientMsgGroups (NetClientMsgGroups.cpp), which the application installs
//   as the table's registrar and NetClientMsg::Init runs when the session starts.
// - The group's custom senders (requests whose body the generic NetClient::DoRequest cannot
//   write) are static members too, static bool Do...(NetClient& client, ...).
#include "msg/SessionMsg.h"

#include <iterator>
#include <string>

#include "config/UICommonRequests.h"
#include "core/CoverScreen.h"
#include "core/EventManager.h"
#include "core/WindowSink.h"
#include "core/ZvLog.h"
#include "core/ZvMath.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "framework/CameraManager.h"
#include "net/BinaryReader.h"
#include "net/Guid.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetUtil.h"
#include "net/UtilManager.h"
#include "services/DataAnalytics.h"
#include "services/SDK.h"
#include "world/World.h"

namespace game {

namespace {

using SOCKET_STATE = NetClient::SOCKET_STATE;

// The camera type the home map's scene is entered with.
constexpr int32_t kCityCameraType = 4;

constexpr const char* kStateNames[] = {
    "Invalid",
    "ConnectSuccess",
    "ConnectFailed",
    "ReconnectSuccess",
    "ReconnectFailed",
    "ReconnectRefuse",
    "ReconnectKickout",
    "ReconnectUnknownError",
    "ReconnectCheckAccount",
    "Total",
};

std::string StateName(uint8_t state) {
    if (state < std::size(kStateNames)) {
        return kStateNames[state];
    }
    return std::to_string(state);
}

}  // namespace

void SessionMsg::Register(NetClientMsg& msg) {
    if (NetClient* client = msg.m_NetClient) {
        client->m_CreateSceneHandler = [client](Scene* scene) {
            return CreateSceneCallBack(*client, scene);
        };
    }
    msg.RegisterRecvDataCallBack(s2c_handshake_respond, &OnHandshakeRespond);
    msg.RegisterRecvDataCallBack(s2c_account_kickout, &OnAccountKickout);
    msg.RegisterRecvDataCallBack(s2c_sync_connect_server_time, &OnSyncConnectServerTime);
    msg.RegisterRecvDataCallBack(s2c_loading_advice, &OnLoadingScene);
    msg.RegisterRecvDataCallBack(s2c_player_enter_scene_completed, &OnPlayerEnterSceneCompleted);
    msg.RegisterRecvDataCallBack(s2c_frame_signal, &OnFrameSignal);
    msg.RegisterRecvDataCallBack(s2c_switch_server, &OnSwitchServer);
    msg.RegisterRecvDataCallBack(s2c_switch_map, &OnSwitchMap);
    msg.RegisterRecvDataCallBack(s2c_remote_player_reconnect_notify,
                                 &OnRemotePlayerReconnectNotify);
    msg.RegisterRecvDataCallBack(s2c_ping_signal, &OnPingSignal);
}

void SessionMsg::OnHandshakeRespond(NetClient& client, BinaryReader& br) {
    uint8_t state = 0;
    if (!br.ReadUInt8(state)) {
        return;
    }
    client.m_SocketConnectState = static_cast<SOCKET_STATE>(state);
    ZvLog::Info("sockect connect state respond code: " + StateName(state));
    switch (client.m_SocketConnectState) {
        case SOCKET_STATE::ConnectSuccess:
        case SOCKET_STATE::ReconnectSuccess: {
            Guid& key = UtilManager::GetInstance()->m_Guid;
            key.Clear();
            key.ReadGuid(&br);
            if (client.m_SocketConnectState == SOCKET_STATE::ReconnectSuccess) {
                EventManager::Inst().FireEvent(EVENT_TYPE_N_OnReconnectSuc);
            }
            break;
        }
        case SOCKET_STATE::ConnectFailed:
        case SOCKET_STATE::ReconnectKickout:
        case SOCKET_STATE::ReconnectUnknownError:
            client.Disconnect();
            break;
        case SOCKET_STATE::ReconnectCheckAccount:
            client.m_NextConnectTime =
                static_cast<uint32_t>(ZvTime::GetNowUnixTime()) + NetClient::kCheckAccountDelay;
            break;
        default:
            break;
    }
}

void SessionMsg::OnAccountKickout(NetClient& client, BinaryReader&) {
    ZvLog::Info("Account Kickout.");
    client.Disconnect();
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnKickAccount);
    World* world = World::Current();
    Scene* scene = world != nullptr ? world->GetScene() : nullptr;
    if (scene == nullptr) {
        ZvLog::Error("kickout get scene error.");
        return;
    }
    if (!world->DeleteScene(scene)) {
        ZvLog::Error("delete scene error id :" + std::to_string(scene->m_MapID));
        return;
    }
    if (Player* player = world->GetClientPlayer(); player != nullptr && !world->DelPlayer(player)) {
        ZvLog::Error("delete player error id :" + std::to_string(world->m_ClientPlayerID) + " . ");
    }
    if (DataManager* data = DataManager::Inst) {
        data->m_Login.m_IsKickOutAccount = true;
    }
    UICommonFun::ShowMsgBoxOk(UICommonFun::GetUIStr("OnAccountKickout"),
                              [] { SDK::Ins().ExitGame(); });
}

void SessionMsg::OnSyncConnectServerTime(NetClient&, BinaryReader& br) {
    int32_t frame = 0;
    int32_t serverTime = 0;
    int32_t serverZone = 0;
    if (!br.ReadInt32(frame) || !br.ReadInt32(serverTime) || !br.ReadInt32(serverZone)) {
        return;
    }
    World* world = World::Current();
    if (world == nullptr) {
        return;
    }
    world->m_StartLoop = frame;
    world->m_GameLoop = frame;
    world->m_StartTime = ZvTime::GetTickCount();
    world->OnSyncServerTime(serverTime, serverZone);
}

void SessionMsg::OnLoadingScene(NetClient&, BinaryReader& br) {
    uint16_t mapID = 0;
    if (!br.ReadUInt16(mapID)) {
        return;
    }
    WindowSink::Show(UI_WND::WT_LoadingPanel, 0, mapID);
}

void SessionMsg::OnPlayerEnterSceneCompleted(NetClient& client, BinaryReader&) {
    World* world = World::Current();
    if (Player* player = world != nullptr ? world->GetClientPlayer() : nullptr) {
        player->m_CastState = LogicDef::SSKILL_CAST_STATE::scsNotCast;
        player->UpdateMoveState(true, false);
    }
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->CheckApplyLoginData();
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_EnterSceneCompleted);
    if (CoverScreen* cover = CoverScreen::Get()) {
        cover->UnInit();
    }
    DataAnalytics::Ins().ReportFlowLogOnce(10, "enter_scene_success");
    ReportRoleLogs(client);
}

void SessionMsg::ReportRoleLogs(NetClient& client) {
    World* world = World::Current();
    const Player* player = world != nullptr ? world->GetClientPlayer() : nullptr;
    // A player of another server is not this server's role to report.
    const bool report = player != nullptr && !ZvMath::IS_REMOTE_PLAYER(player->m_ID);
    const std::string id = player != nullptr ? std::to_string(player->m_ID) : "";
    const auto cup = static_cast<uint32_t>(player != nullptr ? player->m_Cup : 0);
    SDK& sdk = SDK::Ins();
    if (client.m_IsCreateRole) {
        client.m_IsCreateRole = false;
        if (DataManager::Inst != nullptr) {
            DataManager::Inst->m_Player.m_LoginIsNewRole = true;
        }
        if (report) {
            sdk.ReportToCreateRoleLog(player->m_ID, id, client.m_ServerID, client.m_ServerName,
                                      cup);
            sdk.ReportToLevelLog(player->m_ID, id, client.m_ServerID, client.m_ServerName, cup);
        }
    }
    if (!client.m_IsReportToLoginRoleLog) {
        client.m_IsReportToLoginRoleLog = true;
        if (report) {
            sdk.ReportToLoginRoleLog(player->m_ID, id, client.m_ServerID, client.m_ServerName, cup);
        }
    }
}

void SessionMsg::OnFrameSignal(NetClient&, BinaryReader&) {}

void SessionMsg::OnPingSignal(NetClient&, BinaryReader&) {}

void SessionMsg::OnSwitchServer(NetClient& client, BinaryReader& br) {
    uint32_t roleID = 0;
    if (!br.ReadUInt32(roleID)) {
        return;
    }
    if (roleID == 0) {
        ZvLog::Error("switch server the player id :" + std::to_string(roleID) + " error 01.");
        return;
    }
    World* world = World::Current();
    Scene* scene = world != nullptr ? world->GetScene() : nullptr;
    if (scene == nullptr) {
        ZvLog::Error("switch server get scene error.");
        return;
    }
    Guid key;
    std::string address;
    uint32_t ip = 0;
    uint16_t port = 0;
    if (!key.ReadGuid(&br) || !client.m_NetUtil->ReadTextTrim(128, address) || !br.ReadUInt32(ip) ||
        !br.ReadUInt16(port)) {
        return;
    }
    UtilManager::GetInstance()->m_Guid = key;
    client.Disconnect();
    world->ResetSessionFields();
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Player.m_IsFirstLogin = false;
    }
    if (address.empty()) {
        if (ip == 0) {
            ZvLog::Error("Invalid switch server ip error.");
            return;
        }
        address = UtilManager::IPToString(ip);
    }
    if (!client.StartConnect(address, port, roleID)) {
        ZvLog::Error("switch server connect error.");
        return;
    }
    if (!world->DeleteScene(scene)) {
        ZvLog::Error("switch server delete scene error id :" + std::to_string(scene->m_MapID) +
                     ".");
        return;
    }
    if (const int32_t count = world->m_PlayerSet.GetObjCount(); count != 0) {
        ZvLog::Error("switch server get object count is  :" + std::to_string(count) + ".");
    }
    WindowSink::Hide(UI_WND::WT_Main);
    WindowSink::Hide(UI_WND::WT_BattleMain);
}

void SessionMsg::OnSwitchMap(NetClient& client, BinaryReader& br) {
    uint8_t loadFinish = 0;
    uint16_t mapID = 0;
    if (!br.ReadUInt8(loadFinish) || !br.ReadUInt16(mapID) || !br.Skip(4)) {
        return;
    }
    World* world = World::Current();
    if (world == nullptr) {
        return;
    }
    world->m_LoadSceneFinishResponseServer = loadFinish != 0;
    Player* player = world->GetClientPlayer();
    const std::string id = std::to_string(world->m_ClientPlayerID);
    if (player == nullptr) {
        ZvLog::Error("switch map get player error id :" + id + ".");
        return;
    }
    if (!br.ReadInt32(player->m_X) || !br.ReadInt32(player->m_Y) || !br.ReadInt32(player->m_Z)) {
        return;
    }
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Player.m_IsFirstLogin = false;
    }
    Scene* scene = world->GetScene();
    if (scene == nullptr) {
        ZvLog::Error("switch map scene error player id:" + id + ".");
        return;
    }
    if (!world->RemovePlayer(player)) {
        ZvLog::Error("switch map remove player error id:" + id + ".");
        return;
    }
    if (!world->DeleteScene(scene)) {
        ZvLog::Error("switch map delete scene error id:" + std::to_string(mapID) +
                     ", player id :" + id + ".");
        return;
    }
    WindowSink::Hide(UI_WND::WT_Main);
    WindowSink::Hide(UI_WND::WT_BattleMain);
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Player.m_LoadMapCup = player->m_Cup;
    }
    const bool created = world->CreateScene(mapID, client.m_CreateSceneHandler);
    WindowSink::Show(UI_WND::WT_LoadingPanel, 0, mapID);
    if (!created) {
        ZvLog::Error("switch map create scene error id :" + std::to_string(mapID) +
                     ", player id :" + id + ".");
    }
}

bool SessionMsg::CreateSceneCallBack(NetClient&, Scene* scene) {
    if (scene == nullptr) {
        ZvLog::Error("call back scene error .");
        return false;
    }
    World* world = World::Current();
    Player* player = world != nullptr ? world->GetClientPlayer() : nullptr;
    if (player == nullptr) {
        ZvLog::Error("call back player error .");
        return false;
    }
    const int32_t x = player->m_X;
    const int32_t y = player->m_Y;
    const int32_t z = player->m_Z;
    if (!world->AddPlayer(player, scene, x, y, z)) {
        ZvLog::Error("add player error x:" + std::to_string(x) + ", y:" + std::to_string(y) + " .");
        return false;
    }
    if (static_cast<int32_t>(scene->m_MapID) == LogicDef::CITY_MAP_ID) {
        if (CameraManager* camera = CameraManager::Instance()) {
            camera->SetCameraType(kCityCameraType);
        }
    }
    player->UpdateModel();
    player->MoveTo(x, y, z);
    world->m_ClientMapID = static_cast<int32_t>(scene->m_MapID);
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnEnterScene, world->m_ClientMapID);
    return true;
}

void SessionMsg::OnRemotePlayerReconnectNotify(NetClient& client, BinaryReader&) {
    client.RestartSession();
}

}  // namespace game
