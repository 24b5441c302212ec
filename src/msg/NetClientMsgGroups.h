#pragma once

namespace game {

class NetClientMsg;

// Registers the handlers of every message group into the table, in the one order of the groups;
// the application installs it as the table's registrar (NetClientMsg::SetGroupRegistrar).
void RegisterNetClientMsgGroups(NetClientMsg& msg);

}  // namespace game
