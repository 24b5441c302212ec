// The one list of the message groups that read game-server messages; a new group's Register
// goes here.
#include "net/NetClientMsg.h"
#include "net/msg/PlayerStateMsg.h"
#include "net/msg/SessionMsg.h"

namespace game {

void RegisterNetClientMsgGroups(NetClientMsg& msg) {
    SessionMsg::Register(msg);
    PlayerStateMsg::Register(msg);
}

}  // namespace game
