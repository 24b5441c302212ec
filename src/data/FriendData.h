#pragma once
#include <cstdint>
#include <vector>

namespace game {

// The friend store: the player's friends, friend applications and blacklist as the server last
// reported them, and the cool-downs of the requests for them. A timed request goes out again
// only once its Unix second lies before now, or early when the server reported a change.
class FriendData {
public:
    // The seconds a timed request waits before it is asked again.
    static constexpr int32_t kRequestCoolDown = 120;

    // Empties the lists and lets every request through at its next call; the flags stay.
    void ClearData();

    // The friend list.
    void RequestFriendData();
    // The friend applications the player received.
    void RequestApplyData();
    // Empties the blacklist and asks for it again; ignoreCD sends it whatever the cool-down.
    void RequestBlackData(bool ignoreCD);

    std::vector<uint32_t> m_BlackPlayerIDList;
    // The server reported a new received application / a change of the friend list: the next
    // request goes through its cool-down.
    bool m_HaveNewApply = false;
    bool m_HaveNewFriend = false;
    // Unix seconds until which the request is not sent again.
    int32_t _requestFriendTime = 0;
    int32_t _requestApplyTime = 0;
    int32_t _requestBlackTime = 0;
};

}  // namespace game
