#pragma once

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;
class Scene;

// The game server's messages about the session itself: the handshake answer, the kick-out, the
// server time, the loading advice, the entered scene, the frame signal and the ping echo, the
// moves to another server or map, and the notice that the account reconnected elsewhere.
class SessionMsg {
public:
    SessionMsg() = delete;

    static void Register(NetClientMsg& msg);

    static void OnHandshakeRespond(NetClient& client, BinaryReader& reader);
    static void OnAccountKickout(NetClient& client, BinaryReader& reader);
    static void OnSyncConnectServerTime(NetClient& client, BinaryReader& reader);
    static void OnLoadingScene(NetClient& client, BinaryReader& reader);
    static void OnPlayerEnterSceneCompleted(NetClient& client, BinaryReader& reader);
    static void OnFrameSignal(NetClient& client, BinaryReader& reader);
    static void OnSwitchServer(NetClient& client, BinaryReader& reader);
    static void OnSwitchMap(NetClient& client, BinaryReader& reader);
    static void OnRemotePlayerReconnectNotify(NetClient& client, BinaryReader& reader);
    static void OnPingSignal(NetClient& client, BinaryReader& reader);

    // The world built the scene the client player was to enter: the player placed in it at its
    // position, its model updated, the map recorded and the enter-scene event fired; false
    // (logged) without a scene or a client player. Registration makes it the client's
    // scene-creation callback.
    static bool CreateSceneCallBack(NetClient& client, Scene* scene);

private:
    // After entering the scene: the create-role and level logs once after a role creation, the
    // login role log once per game login; none for a player of another server.
    static void ReportRoleLogs(NetClient& client);
};

}  // namespace game
