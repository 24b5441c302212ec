// The one list of the message groups that read game-server messages; a new group's Register
// goes here.
#include "msg/NetClientMsgGroups.h"

#include "msg/ActivityMsg.h"
#include "msg/CardBattleMsg.h"
#include "msg/CompeteMsg.h"
#include "msg/FriendMsg.h"
#include "msg/MatchMsg.h"
#include "msg/NetTransferMsg.h"
#include "msg/PlayerStateMsg.h"
#include "msg/ProfileMsg.h"
#include "msg/RankMsg.h"
#include "msg/RewardMsg.h"
#include "msg/SceneObjectMsg.h"
#include "msg/SessionMsg.h"
#include "msg/ShopMsg.h"
#include "msg/SkillMsg.h"
#include "msg/TongBattleMsg.h"
#include "msg/TongMsg.h"
#include "net/NetClientMsg.h"

namespace game {

// Hands the same table to the groups one after another. The NetTransferMsg step does more than
// fill the table: it replaces the relay object and sets the request hooks of the rank and rebate
// stores. Running this again therefore destroys the earlier relay, and a pointer taken from
// NetTransferMsg::Inst before that must not be used afterwards.
void RegisterNetClientMsgGroups(NetClientMsg& msg) {
    SessionMsg::Register(msg);
    CardBattleMsg::Register(msg);
    ProfileMsg::Register(msg);
    NetTransferMsg::Register(msg);
    RewardMsg::Register(msg);
    CompeteMsg::Register(msg);
    SceneObjectMsg::Register(msg);
    PlayerStateMsg::Register(msg);
    ShopMsg::Register(msg);
    FriendMsg::Register(msg);
    RankMsg::Register(msg);
    TongMsg::Register(msg);
    TongBattleMsg::Register(msg);
    ActivityMsg::Register(msg);
    MatchMsg::Register(msg);
    SkillMsg::Register(msg);
}

}  // namespace game
