#include "data/FriendData.h"

#include "core/ZvTime.h"
#include "net/NetClient.h"

namespace game {

namespace {

// Parked in the offline request cache when the session is down.
void Send(SCLIENT_SERVER_PROTOCOL id) {
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(id, {}, true);
    }
}

}  // namespace

void FriendData::ClearData() {
    m_BlackPlayerIDList.clear();
    _requestFriendTime = 0;
    _requestApplyTime = 0;
    _requestBlackTime = 0;
}

void FriendData::RequestFriendData() {
    const int32_t now = ZvTime::GetNowUnixTime();
    if (_requestFriendTime >= now && !m_HaveNewFriend) {
        return;
    }
    Send(c2s_request_friend_data);
    _requestFriendTime = now + kRequestCoolDown;
    m_HaveNewFriend = false;
}

void FriendData::RequestApplyData() {
    const int32_t now = ZvTime::GetNowUnixTime();
    if (_requestApplyTime >= now && !m_HaveNewApply) {
        return;
    }
    Send(c2s_request_friend_be_apply_data);
    _requestApplyTime = now + kRequestCoolDown;
    m_HaveNewApply = false;
}

void FriendData::RequestBlackData(bool ignoreCD) {
    const int32_t now = ZvTime::GetNowUnixTime();
    if (!ignoreCD && _requestBlackTime >= now) {
        return;
    }
    m_BlackPlayerIDList.clear();
    Send(c2s_get_relationship_list_request);
    _requestBlackTime = now + kRequestCoolDown;
}

}  // namespace game
