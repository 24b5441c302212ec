#pragma once
#include <cstdint>
#include <map>
#include <vector>

namespace game {

class NetClient;
class NetUtil;

// The rank store: leaderboard pages of the player's own game server and of the zone server's
// cross-server rankings, each with the player's own position, and last season's top three. It
// throttles each page's request on its own.
class RankData {
public:
    enum RANK_GENRE : int32_t {
        rgInvalid = -1,
        rgCup = 0,
        rgAchievePoint = 1,
        rgRune = 2,
        rgLoopPvp = 3,
        rgTotal = 4,
    };
    enum REMOTE_RANK_GENRE : int32_t {
        rrgInvalid = -1,
        rrgCooperate = 0,
        rrgLoopBoss3 = 1,
        rrgLoopBoss4 = 2,
        rrgTotal = 3,
    };

    // Rows per page: page p (from 1) holds positions (p - 1) x 50 + 1 to p x 50.
    static constexpr int32_t PAGE_COUNT = 50;
    // The seconds a local / cross-server page, and the top three, wait before asked again.
    static constexpr int32_t kPageCoolDown = 300;
    static constexpr int32_t kRemotePageCoolDown = 600;
    static constexpr int32_t kTopCoolDown = 600;
    // The season rewards of the first, second and third place.
    static constexpr int32_t kTopRebateIDs[3] = {55, 56, 57};

    struct RankRoleData {
        uint32_t roleID = 0;
        int32_t point = 0;
        int32_t param = 0;
    };
    struct RemoteRankData {
        uint32_t roleID = 0;
        // The second player of the ranked pair.
        uint32_t roleID2 = 0;
        int32_t point = 0;
        int32_t param = 0;
    };
    // One ranking's cache: the totals, the request time of each page and its rows.
    template <class Row>
    struct PageCache {
        int32_t totalCount = 0;
        int32_t selfRank = 0;
        int32_t selfPoint = 0;
        int32_t selfParam = 0;
        // Unix second until which the page is not asked again.
        std::map<int32_t, int32_t> requestPageTimes;
        std::map<int32_t, std::vector<Row>> pageDatas;
    };
    using RankInfo = PageCache<RankRoleData>;
    using RemoteRankInfo = PageCache<RemoteRankData>;
    // Declared for the rank rewards; the server's answer about them is not decoded.
    struct RankPresentData {
        int32_t presentID = 0;
        std::vector<uint32_t> roleIDs;
        std::vector<int32_t> achieveTimes;
    };

    // The relayed requests, installed by the relay when the session registers its messages.
    using RemotePageSender = void (*)(NetClient& client, uint8_t genre, uint8_t page);
    using TopRankSender = void (*)(NetClient& client);
    static inline RemotePageSender s_DoGetRemoteRankData = nullptr;
    static inline TopRankSender s_DoRequestLastRankTop3 = nullptr;

    // Back to the empty state between logins.
    void ClearData();

    // A page answer read from the shared reader, given the whole message's size; rows overwrite
    // the page's rows in place. False, with nothing changed, for an answer cut short.
    bool UpdateRankData(NetUtil& net, int32_t size);
    bool UpdateRemoteRankData(NetUtil& net, int32_t size);
    // The rank rewards' data: not read.
    void UpdatePresentData(NetUtil& net, int32_t size);

    // The genre's cache, created empty when missing.
    RankInfo& GetRankInfo(RANK_GENRE rankGenre);
    RemoteRankInfo& GetRemoteRankInfo(REMOTE_RANK_GENRE rankGenre);
    // A filled top-three slot whose season reward can be claimed.
    bool IsRankTopCanRebate() const;

    void RequestRankPage(RANK_GENRE rankGenre, int32_t page);
    void RequestRemoteRankPage(REMOTE_RANK_GENRE rankGenre, int32_t page);
    void RequestTopRank();
    // Forgets the genre's page times, so that its next page request goes out.
    void ClearRankCD(RANK_GENRE rankGenre);
    void ClearRemoteRankCD(REMOTE_RANK_GENRE rankGenre);

    std::map<RANK_GENRE, RankInfo> m_RankInfos;
    std::map<REMOTE_RANK_GENRE, RemoteRankInfo> m_RemoteRankInfos;
    // Last season's first, second and third player (0: empty slot) and their cups.
    uint32_t m_TopRoleID1 = 0;
    uint32_t m_TopRoleID2 = 0;
    uint32_t m_TopRoleID3 = 0;
    int32_t m_TopCup1 = 0;
    int32_t m_TopCup2 = 0;
    int32_t m_TopCup3 = 0;
    // Unix second until which the top three is not asked again.
    int32_t _requestTopTime = 0;
};

}  // namespace game
