#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/LogicDef.h"

namespace game {

class BinaryReader;

// The competition store: the player's team in each team competition with its members, whether a
// competition is open and when that next changes, the team and member-list requests (the latter
// at most every 10 s), joining, the once-per-type notice prompt and the members' names. Its state
// survives every clear of the other stores, so it has no ClearData.
class CompeteData {
public:
    static constexpr int32_t REQUEST_COMPETE_TEAM_MEMBER_LIST_INTERVAL = 10;
    static constexpr int32_t COMPETE_TYPE_BASE_IMPACT = 1;
    static constexpr int32_t COMPETE_TYPE_HERO_RACING = 2;
    // The rule pages of the two competitions.
    static constexpr int32_t kBaseImpactRule = 20;
    static constexpr int32_t kHeroRacingRule = 21;

    // A member's contribution; a player id, or a dummy's id with the NPC kind bits set.
    struct CompeteMemberData {
        uint32_t uMemberID = 0;
        uint32_t uValue = 0;
        uint32_t uChangeTime = 0;
    };

    // The player's team in one competition; uTeamID 0 while the player is in none.
    struct CompeteTeamData {
        int32_t nType = 0;
        uint32_t uTeamID = 0;
        uint32_t uEndTime = 0;
        uint32_t uTeamValue = 0;
        int32_t nRank = 0;
        int32_t nLastRank = 0;
        std::vector<CompeteMemberData> _memberList;
    };

    struct RankNotifyMsg {
        int32_t nType = 0;
        int32_t nLastRank = 0;
        int32_t nRank = 0;
    };

    // Returned for a member that is not there.
    static const CompeteMemberData _InvalidMemberData;

    // s2c 173: stores the type's record (its members kept), fires the event, counts the message,
    // checks the prompt and, on a type's first message, marks a running team's member list as
    // already presented. False, with nothing changed, for a body cut short.
    bool UpdateCompeteTeamInfo(BinaryReader& br);
    // s2c 174: replaces the members of the type's record; the client player's entry sets the
    // team value. Without a record the members are not read; the event fires either way. False,
    // with nothing changed and no event, for a list that runs past its message.
    bool UpdateCompeteTeamMemberList(BinaryReader& br);

    static LogicDef::SYS_TYPE GetSysOpenTypeByCompeteType(int32_t type);
    bool IsJoinedInCompete(int32_t type) const;
    // Shows error 110 when closed and asked to.
    bool IsCompeteTimeOpen(int32_t type, bool showError) const;
    // The server time at which the current open or closed stretch ends; 0 when none will.
    int32_t GetNextTimeOpenOrEndTime(int32_t type) const;
    int32_t GetLeftTimeForNextTimeOpenOrEndTime(int32_t type) const;
    std::string GetLeftTimeForNextTimeOpenOrEndTimeShowStr(int32_t type) const;
    std::string GetNextTimeOpenOrEndTimeShowStr(int32_t type) const;

    const CompeteTeamData* GetCompeteTeamData(int32_t type) const;
    int32_t GetCompeteTeamValue(int32_t type) const;
    int32_t GetMemberListCount(int32_t type) const;
    const CompeteMemberData& GetMemberDataByIndex(int32_t type, int32_t index) const;
    // The client player's 1-based place in the member list; 0 when absent.
    int32_t GetSelfRankByCompeteType(int32_t type) const;
    // A player's nick name from the world or the name cache, or a dummy's configured name.
    std::string GetMemberName(uint32_t memberID) const;
    std::string GetMemberGuildName(uint32_t memberID) const;

    bool CanJoinCompete(int32_t type, bool showError) const;
    bool DoJoinCompete(int32_t type);
    // Joins every enabled competition whose setting asks for it, in table order.
    void DoAllAutoJoinCompete();
    bool CanRequestCompeteTeamInfo(int32_t type, bool showError) const;
    bool DoRequestCompeteTeamInfo(int32_t type);
    void RequestAllCompeteTeamInfo();
    bool CanRequestCompeteTeamMemberList(int32_t type, bool showError) const;
    // Within 10 s of the last request for the type nothing is sent and the answer is true.
    bool DoRequestCompeteTeamMemberList(int32_t type);
    bool IsFirstShowTeamMemberList(int32_t type) const;
    void SetFirstShowTeamMemberList(int32_t type, bool value);
    void SetCompeteTeamValue(int32_t type, uint32_t value);

    // The lobby's entries to the two competitions.
    void OnBaseImpactClick(bool skipConfirm);
    void OnHeroRacingClick();
    static void ShowCompeteRuleByCompeteType(int32_t type);
    // Once every valid type has reported, opens the notice window for at most one type that has
    // not been prompted; every later type of the same pass counts as prompted too.
    void CheckHaveNextShowPrompt(bool ignoreShowing);

    void PushBackNotifyMsg(int32_t type, int32_t lastRank, int32_t rank);
    // The oldest entry, left in place; null when there is none.
    const RankNotifyMsg* GetNextNofityMsg() const;
    void PopFrontNotifyMsg();

    std::map<int32_t, int32_t> syncTeamInfoCount;
    std::map<int32_t, bool> firstShowTeamMemberList;
    std::map<int32_t, bool> showPromptByCompeteType;
    std::map<int32_t, CompeteTeamData> m_CompeteDataList;
    // Server second before which no member-list request of the type goes out.
    std::map<int32_t, int32_t> _NextCanRequestCompeteTeamMemberListTime;
    std::deque<RankNotifyMsg> _rankNotifyMsgs;

private:
    CompeteTeamData* FindTeam(int32_t type);
};

}  // namespace game
