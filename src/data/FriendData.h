#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

// The friend store: the player's friends, friend applications, blacklist, search results and
// recommended players as the server last reported them, the cool-downs of the requests for them
// and the flags behind the friends red dot. A timed request goes out again only once its Unix
// second lies before now, or early when the server reported a change.
class FriendData {
public:
    // The seconds a timed request waits before it is asked again.
    static constexpr int32_t kRequestCoolDown = 120;
    // The error shown when a player to be applied to has no cached profile.
    static constexpr int32_t kNoProfileError = 72;

    // One player found by a search.
    struct SearchData {
        uint32_t m_RoleID = 0;
        // The server group of the player.
        int32_t m_CenterID = 0;
        int32_t m_Level = 0;
        int32_t m_Cup = 0;
        int32_t m_HeadIndex = 0;
        int32_t m_HeadBoxIndex = 0;
        // Unix seconds.
        int32_t m_OfflineTime = 0;
        std::string m_RoleName;
    };
    struct FriendInfo {
        uint32_t m_RoleID = 0;
        int32_t m_Cup = 0;
    };

    // Empties the lists and lets every request through at its next call; the flags stay.
    void ClearData();

    // Lists kept by the server's answers; pooled records go back to their pools.
    void ClearSearchData();
    void AddSearchData(uint32_t roleID, int32_t centerID, int32_t level, int32_t cup,
                       int32_t headIndex, int32_t headBoxIndex, int32_t offlineTime,
                       const std::string& roleName);
    void ClearFriendInfo();
    void UpdateFriendInfo(uint32_t roleID, int32_t cup);
    // Highest cup first.
    void SortFriendInfo();
    void RemoveFriendInfo(uint32_t roleID);
    void ClearBeApplyData();
    void ClearApplyData();
    // An application from a blacklisted player is refused at once and not listed.
    void UpdateBeApplyData(uint32_t roleID);
    void AddApplyData(uint32_t roleID);
    // Tells the listeners of the sent list whether or not the id was in it.
    void RemoveApply(uint32_t roleID);

    bool IsFriend(uint32_t roleID) const;
    // Null when the player is not a friend.
    const FriendInfo* GetFriendInfo(uint32_t roleID) const;
    int32_t GetFriendCount() const;
    bool IsApplyRole(uint32_t roleID) const;
    bool IsBlack(uint32_t roleID) const;
    // The friends red dot.
    bool IsShowRedHot() const;

    // The friend list.
    void RequestFriendData();
    // The friend applications the player received.
    void RequestApplyData();
    // The sent applications and the recommended co-op partners; clears the login red dot in
    // every case.
    void RequestRecommendData();
    // Empties the blacklist and asks for it again; ignoreCD sends it whatever the cool-down.
    void RequestBlackData(bool ignoreCD);
    // Removes the relation with the player (a friendship or a black-list entry); the answer is
    // the relation list again, so the black list is emptied for it.
    void RemoveRelation(uint32_t roleID);
    // Applies to the player with the server group of its cached profile.
    void ApplyAddFriend(uint32_t roleID);
    // Accepts or refuses a received application.
    void ResponseBeApply(uint32_t roleID, bool isAgree);
    // A result code of the server about a friend operation with that player.
    void ProcessErrorCode(uint32_t destRoleID, int32_t errorType);

    std::vector<std::unique_ptr<SearchData>> m_SearchDatas;
    std::vector<uint32_t> m_BlackPlayerIDList;
    // Highest cup first after each sync.
    std::vector<std::unique_ptr<FriendInfo>> m_FriendInfos;
    // Players whose applications the player received / the player sent applications to.
    std::vector<uint32_t> m_BeApplyDatas;
    std::vector<uint32_t> m_ApplyDatas;
    std::vector<uint32_t> m_RecommendRoleIDs;
    int32_t m_DayReceiveGiftCount = 0;
    // The server reported a new received application / a change of the friend list: the next
    // request goes through its cool-down.
    bool m_HaveNewApply = false;
    bool m_HaveNewFriend = false;
    // Nothing in the client raises it; the recommendation request clears it.
    bool m_ShowLoginRedHot = false;
    // Unix seconds until which the request is not sent again.
    int32_t _requestFriendTime = 0;
    int32_t _requestApplyTime = 0;
    int32_t _requestRecommendTime = 0;
    int32_t _requestBlackTime = 0;
};

}  // namespace game
