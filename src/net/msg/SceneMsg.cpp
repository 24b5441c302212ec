/*
 * Sends ids from the front of a caller's list and takes them off once the send succeeds. Both
 * public senders differ only in the message id they pass to the shared helper, so repeated calls
 * work through a long list in pieces.
 */
#include "net/msg/SceneMsg.h"

#include <algorithm>

#include "net/NetClient.h"

namespace game {

namespace {

bool SendFromFront(NetClient& client, SCLIENT_SERVER_PROTOCOL id, std::vector<uint32_t>& list,
                   std::size_t maxCount) {
    const std::size_t count = std::min({maxCount, list.size(), std::size_t{255}});
    if (!client.SendIdList(id, {list.data(), count})) {
        return false;
    }
    // Erasing only after a successful send keeps unsent ids for another try. With 300 ids and a
    // maxCount of 400, 255 go out and 45 stay.
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count));
    return true;
}

}  // namespace

bool SceneMsg::DoCheckCharactersInvalid(NetClient& client, std::vector<uint32_t>& list,
                                        std::size_t maxCount) {
    return SendFromFront(client, c2s_check_characters_invalid, list, maxCount);
}

bool SceneMsg::DoCheckDoodadsInvalid(NetClient& client, std::vector<uint32_t>& list,
                                     std::size_t maxCount) {
    return SendFromFront(client, c2s_check_doodads_invalid, list, maxCount);
}

}  // namespace game
