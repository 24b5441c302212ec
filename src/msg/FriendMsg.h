#pragma once

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages about friends, applications, the blacklist, the player search and
// the profiles that fill the name cache.
class FriendMsg {
public:
    FriendMsg() = delete;

    static void Register(NetClientMsg& msg);

    // Profiles of 56 bytes until the end of the message, into the name cache; a size that does
    // not split into whole profiles drops the message.
    static void OnRespondGetRoleCacheInfo(NetClient& client, BinaryReader& reader);
    // Search results of 55 bytes, as many as the message holds whole.
    static void OnApplySearchRoleCacheDataRespond(NetClient& client, BinaryReader& reader);
    // A relationship list; only the blacklist is kept.
    static void OnSyncRelationshipList(NetClient& client, BinaryReader& reader);
    // The relationship group names: not used by the client.
    static void OnSyncRelationshipGroupName(NetClient& client, BinaryReader& reader);
    static void OnResponseFriendData(NetClient& client, BinaryReader& reader);
    static void OnResponseFriendBeApplyData(NetClient& client, BinaryReader& reader);
    static void OnSyncRoleFriendApplyList(NetClient& client, BinaryReader& reader);
    static void OnSyncFriendReceiveCount(NetClient& client, BinaryReader& reader);
    static void OnSyncFriendErrorCode(NetClient& client, BinaryReader& reader);
    static void OnResponseRecommendFriends(NetClient& client, BinaryReader& reader);
};

}  // namespace game
