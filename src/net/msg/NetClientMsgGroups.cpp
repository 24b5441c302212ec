// The one list of the message groups that read game-server messages; a new group's Register
// goes here.
#include "net/NetClientMsg.h"
#include "net/msg/ActivityMsg.h"
#include "net/msg/CardBattleMsg.h"
#include "net/msg/CompeteMsg.h"
#include "net/msg/FriendMsg.h"
#include "net/msg/MatchMsg.h"
#include "net/msg/NetTransferMsg.h"
#include "net/msg/PlayerStateMsg.h"
#include "net/msg/ProfileMsg.h"
#include "net/msg/RankMsg.h"
#include "net/msg/RewardMsg.h"
#include "net/msg/SceneObjectMsg.h"
#include "net/msg/SessionMsg.h"
#include "net/msg/ShopMsg.h"
#include "net/msg/SkillMsg.h"
#include "net/msg/TongBattleMsg.h"
#include "net/msg/TongMsg.h"

namespace game {

// Passes the one registry to each group in turn, and the group enters its own handlers there by
// message id. A group left out of this list has none of its handlers entered, even though its code
// still builds.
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
    // Besides its handler, this call sets the guild-name sender of the name cache, so removing it
    // would also leave that sender unset here.
    TongMsg::Register(msg);
    TongBattleMsg::Register(msg);
    ActivityMsg::Register(msg);
    MatchMsg::Register(msg);
    SkillMsg::Register(msg);
}

}  // namespace game
