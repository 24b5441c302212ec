#pragma once
#include <cstdint>

namespace game {

// Message ids of the login gateway, both directions (the uint8 that opens every message).
enum CLIENT_TO_GATEWAY_PROTOCOL : uint8_t {
    CLIENT_TO_GATEWAY_PROTOCOL_PING_REQUEST = 1,
    CLIENT_TO_GATEWAY_PROTOCOL_HANDSHAKE_REQUEST = 2,
    // Never sent by the client.
    CLIENT_TO_GATEWAY_PROTOCOL_GET_VALID_ACCOUNT_REQUEST = 3,
    CLIENT_TO_GATEWAY_PROTOCOL_ACCOUNT_VERIFY_REQUEST = 4,
    CLIENT_TO_GATEWAY_PROTOCOL_CREATE_ROLE_REQUEST = 5,
    CLIENT_TO_GATEWAY_PROTOCOL_DELETE_ROLE_REQUEST = 6,
    CLIENT_TO_GATEWAY_PROTOCOL_LOGIN_GAME_REQUEST = 7,
    CLIENT_TO_GATEWAY_PROTOCOL_GIVEUP_QUEUE_REQUEST = 8,
    CLIENT_TO_GATEWAY_PROTOCOL_RENAME_REQUEST = 9,
};

enum GATEWAY_TO_CLIENT_PROTOCOL : uint8_t {
    GATEWAY_TO_CLIENT_PROTOCOL_PING_RESPOND = 1,
    GATEWAY_TO_CLIENT_PROTOCOL_HANDSHAKE_RESPOND = 2,
    // The client has no use for it: receiving it resets the session.
    GATEWAY_TO_CLIENT_PROTOCOL_GET_VALID_ACCOUNT_RESPOND = 3,
    GATEWAY_TO_CLIENT_PROTOCOL_ACCOUNT_VERIFY_RESPOND = 4,
    GATEWAY_TO_CLIENT_PROTOCOL_ACCOUNT_LOCKED_NOTIFY = 5,
    GATEWAY_TO_CLIENT_PROTOCOL_CREATE_ROLE_RESPOND = 6,
    GATEWAY_TO_CLIENT_PROTOCOL_DELETE_ROLE_RESPOND = 7,
    GATEWAY_TO_CLIENT_PROTOCOL_GIVEUP_QUEUE_RESPOND = 8,
    GATEWAY_TO_CLIENT_PROTOCOL_LOGIN_GAME_RESPOND = 9,
    GATEWAY_TO_CLIENT_PROTOCOL_KICK_ACCOUNT_NOTIFY = 10,
    GATEWAY_TO_CLIENT_PROTOCOL_SYNC_ROLE_LIST = 11,
    GATEWAY_TO_CLIENT_PROTOCOL_SYNC_QUEUE_STATE = 12,
    GATEWAY_TO_CLIENT_PROTOCOL_SYNC_ERROR_CODE = 13,
    GATEWAY_TO_CLIENT_PROTOCOL_RENAME_RESPOND = 14,
};

// Widths of the gateway's fields, shared by both directions.
namespace gateway {
// One role on the wire: id, account, name, 82 bytes passed over, rename flag, 8 bytes passed
// over, server name, server id.
inline constexpr int32_t kRoleRecordSize = 227;
inline constexpr int32_t kAccountWidth = 64;
inline constexpr int32_t kRoleNameWidth = 32;
inline constexpr int32_t kRoleGap1 = 82;
inline constexpr int32_t kRoleGap2 = 8;
inline constexpr int32_t kServerNameWidth = 32;
inline constexpr int32_t kAddressWidth = 128;
inline constexpr int32_t kUserSigWidth = 256;
// The game-login answer, id byte included.
inline constexpr int32_t kLoginGameRespondSize = 414;
}  // namespace gateway

}  // namespace game
