#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class NetClient;
class NetUtil;
class Player;

// The guild store: the player's guild with its information, announcement and roster, the
// recommended and ranked guild lists, the join applications, the guild being viewed, and the
// guild's histories, battle, red packet, auction and rooms.
class TongData {
public:
    static constexpr int32_t MAX_TONG_GROUP = 4;
    static constexpr int32_t TONG_ANNOUNCEMENT_LEN = 128;
    static constexpr std::array<int32_t, 8> TONG_SHOP_LOCK_LEVEL{0, 0, 0, 0, 5, 6, 7, 8};
    static constexpr int32_t kMaxTongNameUnits = 31;
    static constexpr int32_t kMaxAnnouncementUnits = 127;
    static constexpr std::size_t kMaxAnnouncementBytes = TONG_ANNOUNCEMENT_LEN - 1;
    static constexpr float kMemberEvtDelay = 0.1f;
    static constexpr float kRecommendTongCoolDown = 10.0f;
    static constexpr float kRankTongCoolDown = 300.0f;
    static constexpr float kTBStateCoolDown = 5.0f;
    static constexpr float kTBRankCoolDown = 120.0f;
    static constexpr float kAuctionCoolDown = 5.0f;
    // The battle state in which the auction takes bids.
    static constexpr int32_t kAuctionBidState = 3;
    // The stored setting of the auction watch list.
    static constexpr const char* kAuctionItemAttentionsKey = "AuctionItemAttentions";
    // The guild pass's reward group and the donation reward, for the red dots.
    static constexpr int32_t kPassRebateGroup = 109;
    static constexpr int32_t kDonateRebateID = 107;

    enum STONG_SYNC_DATA_TYPE : uint8_t { stdtBaseInfo = 0, stdtAnnouncement = 1, stdtTotal = 2 };
    enum STONG_UPDATE_FLAG : uint8_t { tufInfo = 0, tufRoster = 1 };
    enum SCHANGE_TONG_REASON : uint8_t {
        ctrCreateByGold = 0,
        ctrDisband = 1,
        ctrJoin = 2,
        ctrQuit = 3,
        ctrFired = 4,
    };
    enum TONG_MODIFY_REQUEST_TYPE : uint8_t {
        tmrBegin = 0,
        tmrAnnouncement = 1,
        tmrCupAutoJoin = 2,
        tmrEnd = 3,
    };

    struct TongMemberInfo {
        uint32_t id = 0;
        int32_t groupID = 0;
        int32_t donate = 0;
        uint32_t cup = 0;
        uint32_t tbCup = 0;
        uint8_t tbMaxSuccessiveWinCount = 0;
    };
    struct TongSimpleInfo {
        int32_t level = 0;
        int32_t memberCount = 0;
        uint32_t tongID = 0;
        uint32_t masterID = 0;
        uint32_t autoJoinCup = 0;
        uint32_t totalCup = 0;
    };
    using MemberList = std::vector<std::unique_ptr<TongMemberInfo>>;
    using SimpleList = std::vector<std::unique_ptr<TongSimpleInfo>>;

    // The guild being viewed; one record reused for every search.
    struct FetchTongInfo {
        uint32_t tongID = 0;
        uint32_t totalCup = 0;
        uint32_t autoJoinCup = 0;
        int32_t level = 0;
        int32_t memberCount = 0;
        int32_t approveType = 0;
        std::string announcement;
        MemberList members;

        // Zeroes the numbers and gives every member record back to its pool.
        void Reset();
    };

    struct TongMemberHistory {
        int32_t type = 0;
        uint32_t memberID = 0;
        uint32_t operateID = 0;
        int32_t time = 0;
    };
    struct TongChatHistory {
        uint32_t memberID = 0;
        int32_t time = 0;
        std::string chatMsg;
    };
    struct AllTongChatMsg {
        int32_t type = 0;
        uint32_t playerID = 0;
        uint32_t operateID = 0;
        int32_t time = 0;
        std::string chatMsg;
    };
    struct RedPacketInfo {
        uint32_t redPacketID = 0;
        uint32_t sendPlayerID = 0;
        int32_t sendTime = 0;
        uint32_t minGold = 0;
        uint32_t maxGold = 0;
    };
    struct AuctionItemInfo {
        uint32_t itemID = 0;
        uint8_t soldType = 0;
        int32_t dropType = 0;
        int32_t dropParam = 0;
        int32_t dropCount = 0;
        int32_t basePrice = 0;
        int32_t price = 0;
        uint32_t bidderID = 0;
    };
    struct TongRoomInfo {
        uint32_t memberID = 0;
        int32_t time = 0;
        int32_t roomType = 0;
        int32_t roomNum = 0;
    };

    // The custom senders of the roster request and of the guild modification, installed by the
    // guild message group.
    using RosterSender = bool (*)(NetClient& client, int32_t updateCount, bool isCheckState);
    using ModifySender = bool (*)(NetClient& client, uint8_t type, int32_t value1, int32_t value2,
                                  const std::string& msg);
    static inline RosterSender s_DoApplyTongRosterRequest = nullptr;
    static inline ModifySender s_DoModifyTongInfoRequest = nullptr;
    // The guild-battle operation (1 state, 2 match, 3 revive, 4 ranking, 5 collect the red
    // packet), installed by the guild-battle message group.
    using BattleOperateSender = bool (*)(NetClient& client, uint8_t type, bool isCheckState);
    static inline BattleOperateSender s_DoRequestTongBattleOperate = nullptr;

    TongData();
    ~TongData();
    TongData(const TongData&) = delete;
    TongData& operator=(const TongData&) = delete;

    // Back to the empty state between logins and when the player's guild changes; the auction,
    // the room update count and the donation notice stay.
    void ClearData();

    // Restores the auction watch list from the device.
    void LoadClientData();

    // Counts the coalesced roster event and the cool-downs down by the gathered frame time, in
    // seconds.
    void FrameLoop(float elapsedTime);

    // Decoders, reading from the shared reader. False when the body runs past the message; what
    // was taken before goes back to its pool.
    bool OnApplyTongInfoRespond(NetUtil& net);
    void UpdateClientVersion(uint8_t type, int32_t count);
    bool UpdateMemberInfo(NetUtil& net);
    void DeleteMemeber(uint32_t memberID);
    bool UpdateTongListData(int32_t dataVersion, int32_t count, bool isRank, NetUtil& net);
    bool UpdateApplyJoinListData(int32_t dataVersion, int32_t count, NetUtil& net);
    bool UpdatePlayerApplyJoinTongList(int32_t count, bool isClear, NetUtil& net);
    bool UpdateFetchTongInfo(NetUtil& net);
    bool UpdateTongHistory(NetUtil& net);
    bool UpdateRedPacket(NetUtil& net);
    bool UpdateTongBattleRank(NetUtil& net);
    // Lots are created or overwritten by their id, never removed.
    bool UpdateTongAuctionData(NetUtil& net);
    // Replaces the room list; a member named twice keeps the later room.
    bool UpdateTongRoomData(NetUtil& net);

    // Queries.
    TongMemberInfo* GetMember(uint32_t memberID) const;
    bool IsPlayerApplyJoinTong(uint32_t tongID) const;
    bool CanOptBase() const;
    bool CanOptSchema() const;

    // Requests: each checks the client-side rules first.
    bool ApplyCreateTong(const std::string& tongName);
    void InvitePlayerJoinTong(uint32_t newMemberID);
    void RespondInviteJoinTong(uint32_t inviterID, uint32_t tongID, bool isAccept);
    void ApplyKickOutMember(uint32_t targetMemberID);
    void ChangeMaster(uint32_t targetMemberID);
    void ChangeMemberGroup(uint32_t targetMemberID, int32_t targetGroup);
    // The announcement's rules (length in units and bytes, then the right), errors shown.
    bool CheckAnnouncement(const std::string& msg) const;
    bool ApplyModifyAnnouncement(const std::string& msg);
    void ApplyModifyAutoJoinCup(int32_t approveType, uint32_t cup);
    void RequestGetTongListData(bool isRank, bool resetCD);
    void RequestJoinTong(uint32_t tongID);
    void RequestGetApplyJoinList();
    void AgreeJoinApplication(uint32_t playerID, bool isAgree);
    void AgreeAllJoinApply(bool isAgree);
    void ApplyTongInfo();
    void ApplyTongRoster();
    void RequestSearchTong(uint32_t tongID);
    void RequestTongHistory();
    void RequestTongBattleState(bool ignoreCD);
    void RequestTongBattleRank();
    void RequestTBRevive();
    void RequestAuctionData();
    // The bid (or the buy-it-now price) for a lot, followed at once by the auction refresh.
    void RequestBidAuctionItem(uint32_t itemID, bool buyItNow);
    // Forgets the red packet (its id and the four other fields) and tells the windows.
    void ResetTongRedPacket();

    // Rebuilds the merged, time-ordered guild messages when something arrived since the last
    // merge.
    void SortTongHistory();

    // The auction watch list, kept on the device.
    void SetAuctionItemAttention(uint32_t itemID, bool isAttention);
    bool IsAttentionAuctionItem(uint32_t itemID) const;
    void SaveClientData();
    // Deletes the stored list; the list in memory stays until the client quits.
    void DeleteAuctionItemAttentions();

    // Red dots: tab 0 battle, 1 pass, 4 chat; the donation; the guild entry.
    bool IsShowTabNotice(int32_t tabIndex) const;
    bool IsShowDonateNotice() const;
    bool IsShowNotice() const;
    void ChangeDonateNotice(bool show);

    // 0 by cup, 1 by group, 2 by donation, 3 by guild-battle cup; others leave the order.
    void SortRoster(int32_t nSortType);
    static void SortRoster(MemberList& list, int32_t nSortType);
    // The refresh a guild result code of the server's notice asks for.
    void OnMsgNotify(int32_t code);

    // UTF-16 units of a UTF-8 text: characters above U+FFFF count two.
    static int32_t Utf16Units(std::string_view text);

    uint32_t m_TongID = 0;
    uint32_t m_Master = 0;
    int32_t m_Rank = 0;
    int32_t m_Level = 0;
    int32_t m_LevelExp = 0;
    // The guild pass's exp.
    int32_t m_PassportExp = 0;
    int32_t m_DayPassportExp = 0;
    int32_t m_nDayExp = 0;
    int32_t m_MemberCount = 0;
    int32_t m_ApproveType = 0;
    uint32_t m_AutoJoinCup = 0;
    uint32_t m_TotalCup = 0;
    std::string m_Announcement;
    // The guild window shows its welcome once after joining.
    bool m_IsShowWelcome = false;
    MemberList m_Rosters;
    SimpleList m_RecommendTongList;
    SimpleList m_RankTongList;
    std::vector<uint32_t> m_TongApplyInfoList;
    std::vector<uint32_t> m_PlayerApplyTong;
    std::vector<std::unique_ptr<TongMemberHistory>> m_MemberHistorys;
    std::vector<std::unique_ptr<TongChatHistory>> m_ChatHistorys;
    std::vector<std::unique_ptr<AllTongChatMsg>> m_AllTongChatMsgs;
    FetchTongInfo m_FetchTong;
    int32_t _tongListClientVersion = 0;
    int32_t _applyJoinListClientVersion = -1;
    int32_t _lastRosterUpdateCount = -1;
    int32_t _lastInfoUpdateCount = -1;
    int32_t _memberVersion = -1;
    int32_t _chatVersion = -1;
    // Seconds before the coalesced roster event; 0: none pending.
    float _memberEvtTime = 0.0f;
    float m_RequestRecommendTongTime = 0.0f;
    float _requestRankTongTime = 0.0f;
    bool _isChatMsgsChange = false;
    float _nextRequestTBStateTime = 0.0f;
    float _nextRequestTBRankTime = 0.0f;
    float _nextRequestAuctionTime = 0.0f;
    RedPacketInfo m_RedPacketInfo;
    int32_t m_TongBattleState = 0;
    int32_t m_NextProcessTongBattleTime = 0;
    int32_t m_NextTongBattleTime = 0;
    int32_t m_TBRank = 0;
    uint32_t m_TBTotalCup = 0;
    SimpleList m_TongBattleRankList;
    int32_t m_AuctionUpdateCount = 0;
    std::map<uint32_t, AuctionItemInfo> m_AuctionItemList;
    // The lots' ids in the order they first arrived, as the auction lists them.
    std::vector<uint32_t> m_AuctionItemOrder;
    std::vector<uint32_t> m_AuctionItemAttentions;
    int32_t m_TongRoomUpdateCount = 0;
    std::map<uint32_t, std::unique_ptr<TongRoomInfo>> m_TongRoomList;
    bool m_IsShowDonateNotice = true;

private:
    static Player* ClientPlayer();
    void ReturnHistories();
    void ReturnRooms();
    void SendBattleOperate(uint8_t type);
};

}  // namespace game
