/*
 * Asks for guild names by id in one list cut to 50: of 70 ids, 20 stay unsent.
 */
#include "msg/GuildMsg.h"

#include <algorithm>

#include "net/NetClient.h"

namespace game {

bool GuildMsg::DoGetTongNameRequest(NetClient& client, const std::vector<uint32_t>& tongIDs) {
    const std::size_t count = std::min<std::size_t>(tongIDs.size(), 50);
    return client.SendIdList(c2s_get_tong_name_request, {tongIDs.data(), count});
}

}  // namespace game
