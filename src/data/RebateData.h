#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace game {

class BinaryReader;
struct RandomBoxSetting;

// The daily-limit counters the server keeps per player; sent as one byte.
enum SDAY_LIMIT_COUNT : uint8_t {
    dlcInvalid = 0,
    dlcBattleCount = 1,
    dlcCooperateCount = 2,
    dlcCooperateAddCount = 3,
    dlcPassportExpCount = 4,
    dlcCooperateDayMaxRound = 5,
    dlcTongPassportExpCount = 6,
    dlcChatLimitCount = 7,
    dlcBaseImpactDailyCount = 8,
    dlcTotal = 9,
};

// The kinds of achievement counter that rewards and quests are measured against; sent as one
// byte. Only the kinds this client treats apart are named; the others are counted as the
// server sends them.
enum SACHIEVE_TYPE : uint8_t {
    satInvalid = 0,
    satRedeemCount = 1,
    // What the player has topped up, as the accumulated top-up shows it.
    satDayRedeemCount = 2,
    satBuyRedeemID = 3,
    satMaxCupCount = 5,
    satCupCount = 6,
    satDayFinishADCount = 10,
    satFinishAD = 11,
    satCardQualityCount = 13,
    satMaxCardLevel = 14,
    satMaxTowerLife = 15,
    satTotalLoginDay = 16,
    // Seconds online, counted by the client between the server's syncs.
    satOnlineSecond = 17,
    satHeadBoxCount = 20,
    satAchievementCount = 21,
    satBattleCardQuality = 58,
    satMaxCardLevelQuality = 64,
    satFriendCount = 65,
    satJoinTong = 66,
    satTongPassportExp = 69,
    satTongPassportExpLimitCup = 70,
    satCupCountRedeem = 71,
    satMonthlyCard = 72,
    satTongBattleCup = 73,
    satArenaWinCount = 74,
    satLoginDaysRedeem = 81,
    satLoopBattleCup = 82,
    satChallegeQuestExpCount = 106,
    // The season score the season challenge's achievements are measured against.
    satSeasonChallegeScore = 114,
    satTotal = 117,
};

// The reward and benefit store: how often each reward was claimed and each package bought, the
// cards chosen for choice presents, the achievement counters and today's daily limits, the
// season passes, the timed offers, the monthly card, the advert-free privilege, the game-circle
// counters, the four random-box slots and the invited players. It decodes the reward sync and
// the single updates, and answers the windows' rules on claims, purchases, adverts, the co-op
// sweep, the guild pass and the red dots, sending the requests they allow.
class RebateData {
public:
    static constexpr int32_t RANDOM_BOX_PROCESS_MAX_ID = 1;
    static constexpr int32_t RANDOM_BOX_MAX_SLOT_COUNT = 4;
    static constexpr int32_t SEASON_GROUP = 1;
    static constexpr int32_t AD_DAY_BOX_GROUP = 6;
    static constexpr int32_t AD_COUNT_GROUP = 7;
    static constexpr int32_t QUEST_DAY_BOX_REBATE_ID = 100;
    static constexpr int32_t DOUBLE_QUEST_REBATE_ID = 101;
    static constexpr int32_t RESET_BUY_HERO_REBATE_ID = 102;
    static constexpr int32_t RESET_SHOP_REBATE_ID = 103;
    static constexpr int32_t ADD_COCOUNT_REBATE_ID = 104;
    static constexpr int32_t BATTLE_WIN_REBATE_ID = 105;
    static constexpr int32_t BATTLE_LOSE_REBATE_ID = 106;
    static constexpr int32_t TONG_DONATE_AD_REBATE_ID = 107;
    static constexpr int32_t TONG_DONATE_GOLD_REBATE_ID = 80;
    static constexpr int32_t ONLINE_GIFT_GROUP = 8;
    static constexpr int32_t WIN_COUNT_GROUP = 9;
    static constexpr int32_t MAIN_QUEST_GROUP = 108;
    static constexpr int32_t TONG_AWARDS_GROUP = 109;
    static constexpr int32_t ACHIEVE_POINT_GROUP = 200;
    static constexpr int32_t NEWBIE_BENEFIT_GROUP = 13;
    static constexpr int32_t NEWBIE_BENEFIT_REDEEM_ID = 1;
    static constexpr int32_t NEWBIE_BENEFIT_REDEEM_ID2 = 45;
    static constexpr int32_t NEWBIE_BENEFIT_REDEEM_ID3 = 46;
    static constexpr int32_t NEWBIE_BENEFIT_REBATE_GROUP = 12;
    static constexpr int32_t NEWBIE_BENEFIT_REBATE_GROUP2 = 17;
    static constexpr int32_t NEWBIE_BENEFIT_REBATE_GROUP3 = 18;
    static constexpr int32_t DAILY_BENEFIT_REDEEM_ID = 68;
    static constexpr int32_t DAILY_BENEFIT_REDEEM_ID2 = 47;
    static constexpr int32_t DAILY_BENEFIT_SEL_CARD_REBATE_ID = 85;
    static constexpr int32_t DAILY_BENEFIT_SEL_CARD_REBATE_ID2 = 98;
    static constexpr int32_t UNLOCK_SECOND_CARD_GROUP_ID = 86;
    static constexpr int32_t TONG_BATTLE_GROUP_ID = 190;
    static constexpr int32_t TONG_RED_PACKET_REDEEM_GROUP_ID = 15;
    static constexpr int32_t INVITE_ROLE_GROUP_ID = 15;
    static constexpr int32_t RANK_TOP_REBATE_ID1 = 55;
    static constexpr int32_t RANK_TOP_REBATE_ID2 = 56;
    static constexpr int32_t RANK_TOP_REBATE_ID3 = 57;
    static constexpr int32_t BUY_CARD_BOX_REBATE_ID1 = 51;
    static constexpr int32_t BUY_CARD_BOX_REBATE_ID2 = 52;
    static constexpr int32_t ARENA_GROUP_ID = 113;
    static constexpr int32_t LOOP_BATTLE_GROUP_ID = 122;
    static constexpr int32_t LOOP_SHOP_GROUP_ID = 123;
    static constexpr int32_t LOOP_BOX_REDEEM_GROUP_ID = 22;
    static constexpr int32_t SEASON_CHALLENGE_ACHIEVEMENT_GROUP_ID = 551;
    static constexpr int32_t SEASON_CHALLENGE_TOPUP_GROUP_ID = 552;
    static constexpr int32_t SEASON_CHALLENGE_EXCHANGE_GROUP_ID = 553;
    static constexpr int32_t SEASON_CHALLENGE_998_REDEEM_ID = 116;
    static constexpr int32_t SEASON_CHALLENGE_328_REDEEM_ID = 117;
    static constexpr int32_t MACHINE_REBATE_ID = 93;
    static constexpr int32_t MACHINE_REDEEM_ID = 78;
    static constexpr int32_t MAX_SPECIAL_RANDOM_CARD_COUNT = 3;
    static constexpr int32_t SEVENDAYS_TOP_FREE_GROUPID = 118;
    static constexpr int32_t SEVENDAYS_TOP_REDEEM_GROUPID = 119;
    static constexpr int32_t FIRST_REDEEM_GROUP = 10;

    // The refusals, numbers of the error language file.
    static constexpr int32_t kErrRebateLimit = 40;
    static constexpr int32_t kErrAchieveNotMet = 41;
    static constexpr int32_t kErrRedeemLimit = 42;
    static constexpr int32_t kErrNoGroupRebate = 44;
    static constexpr int32_t kErrNoCardChoice = 45;
    static constexpr int32_t kErrBadChoiceCard = 46;
    static constexpr int32_t kErrCardNotChosen = 52;
    static constexpr int32_t kErrChoiceCardNotOwned = 53;
    static constexpr int32_t kErrSweepRound = 66;
    static constexpr int32_t kErrSweepNoPlays = 67;
    static constexpr int32_t kErrSweepNoCard = 68;
    static constexpr int32_t kErrRedeemClosed = 81;
    static constexpr int32_t kErrSecondDeckUnlocked = 85;
    static constexpr int32_t kErrPassportExp = 82;
    static constexpr int32_t kErrPassportClaimed = 83;
    static constexpr int32_t kErrPassportNotBought = 84;
    static constexpr int32_t kErrBoxEmpty = 207;
    static constexpr int32_t kErrBoxCannotUnlock = 208;
    static constexpr int32_t kErrBoxLocked = 209;
    static constexpr int32_t kErrBoxUnlocked = 210;
    // A failed rewarded video shows this plus its code.
    static constexpr int32_t kErrVideoBase = 200;
    // The players who get a new special offer opened for them by themselves.
    static constexpr int32_t kAutoShowSpecialTriggerCup = 120;

    // The reward groups the season challenge window lists, and the accumulated top-up tabs.
    static const std::vector<int32_t> _season_challenge_group_id_list;
    static const std::vector<int32_t> _accmTabGroupID;
    // Set by the season challenge window while it shows its gift tab.
    static bool _show_challenge_redeem_tab;

    // The state of one season pass.
    struct PassportInfo {
        int32_t group = 0;
        bool isBuy = false;
        int32_t exp = 0;
        int32_t endTime = 0;
        // Bit i: the reward at pass index i (0 to 31) claimed; the second masks hold 32 to 63.
        uint32_t normalPresentMask = 0;
        uint32_t specialPresentMask = 0;
        uint32_t normalPresentMask2 = 0;
        uint32_t specialPresentMask2 = 0;

        // Whether the free (bought) reward of the pass index is claimed; false outside 0 to 63.
        bool IsNormalPresent(int32_t index) const;
        bool IsSpecialPresent(int32_t index) const;
    };
    // The drop the server fixed for a package whose contents vary.
    struct RedeemDropInfo {
        int32_t redeemID = 0;
        int32_t dropType = 0;
        int32_t dropParam = 0;
        int32_t dropCount = 0;
    };
    struct InviteRoleInfo {
        InviteRoleInfo(int32_t center, uint32_t role) : centerID(center), roleID(role) {}
        int32_t centerID = 0;
        uint32_t roleID = 0;
    };
    // The game-circle counters, in the server's order (w: 16 bits, by: 8 bits on the wire).
    struct GameCircleData {
        int32_t wSignGetPresentDays = 0;
        int32_t wSignDays = 0;
        int32_t byDailySignCount = 0;
        int32_t byNewbieLikeGetPresentCount = 0;
        int32_t byNewbieLikeCount = 0;
        int32_t byDailyPostGetPresentCount = 0;
        int32_t byDailyPostCount = 0;
        int32_t byDailyCommentGetPresentCount = 0;
        int32_t byDailyCommentCount = 0;
        int32_t byDailyLikeGetPresentCount = 0;
        int32_t byDailyLikeCount = 0;
    };
    // One random-box (chest) slot.
    struct RandomBoxData {
        explicit RandomBoxData(int32_t index) : byIndex(index) {}
        void Reset() {
            uEndTimeForUnlock = 0;
            wBoxID = 0;
        }
        // Unix seconds when the unlocking ends; 0: not unlocking.
        uint32_t uEndTimeForUnlock = 0;
        // 0: an empty slot.
        int32_t wBoxID = 0;
        // 1 to 4.
        int32_t byIndex = 0;
    };

    RebateData();

    // Lifecycle. ClearData empties what the server sends and leaves four empty box slots; the
    // offers shown, the pending pop-up, the invitation cool-down, the gift-box time and the
    // game-circle counters stay.
    void ClearData();
    // The store keeps nothing on the device.
    void LoadClientData() {}
    void SaveClientData() {}
    // Once a second: the online-time counter.
    void OnSecondPoint();

    // Decoders of the server's messages. The reward sync of n bytes: each section present
    // replaces its part (the game-circle and box sections overwrite in place); a section whose
    // counts run past it fails and changes nothing of its part.
    void UpdateAllRebateData(BinaryReader& reader, int32_t n);
    // Box id, unlock end, slot; a slot outside 1 to 4 is skipped with a warning. False when the
    // message is short.
    bool UpdateOneRandomBoxData(BinaryReader& reader);
    bool UpdateGameCircleData(BinaryReader& reader);
    bool UpdateCooperateRoles(BinaryReader& reader, int32_t size);
    void UpdateRedeemDropInfo(int32_t redeemID, int32_t dropType, int32_t dropParam,
                              int32_t dropCount);
    // Reward 86 tells the player the second deck is open; reward 100 sets the gift box's time.
    void UpdateRebateCount(int32_t rebateID, int32_t count);
    // Adds the offer or moves its end; the offers keep the order they first came in.
    void UpdateSpecialTriggerEndTime(int32_t triggerID, int32_t endTime);

    // Getters; 0 or null for what the server did not send.
    int32_t GetRebateCount(int32_t id) const;
    int32_t GetRedeemCount(int32_t redeemID) const;
    bool IsRedeem(int32_t redeemID) const { return GetRedeemCount(redeemID) > 0; }
    int32_t GetSelectCardID(int32_t presentID) const;
    // Today's used count of one daily limit, 0 when the server sent none.
    int32_t GetDayLimitCount(SDAY_LIMIT_COUNT type) const;
    const RedeemDropInfo* GetRedeemDropInfo(int32_t redeemID) const;
    // Creates the pass's record on first use.
    PassportInfo& GetPassportInfo(int32_t group);
    // Slot 1 to 4; null outside.
    RandomBoxData* GetRandomBoxDataByIndex(int32_t index);
    const GameCircleData& GetGameCircleData() const { return m_GameCircleData; }
    bool HaveRandomBoxPrivilege() const { return m_HaveFreeADPrivilege; }
    bool HaveMonthlyCard() const;
    // The rotating event's index, 1 to 4.
    int32_t GetLoopActivityIndex() const;
    // The start of the local day that holds the Unix time.
    static int32_t GetDayBeginTime(int32_t time);
    // The start of the day the client player was created on; 0 without a client player.
    int32_t GetCreateBeginTime() const;

    // Rewards.
    bool IsRebateCollected(int32_t rebateID) const;
    int32_t GetAchieveCount(int32_t rebateID) const;
    // The player's progress for an achievement kind: live values for some, the server's counter
    // for the rest.
    int32_t GetAchieveTypeCount(int32_t type, int32_t param) const;
    // In the order: row, claim limit, goal, package bought first, cost, then (only with showErr)
    // the chosen card.
    bool CanGetRebate(int32_t rebateID, bool checkCost, bool showErr) const;
    // An advert reward goes through the video; any other is claimed at once.
    void RequestRebate(int32_t rebateID, int32_t param, int32_t count);
    bool IsRebateGroupCollected(int32_t groupID) const;
    bool IsRebateGroupCanCollect(int32_t groupID) const;
    void RequestRebateGroup(int32_t groupID);

    // Packages.
    bool IsShowRedeem() const;
    bool IsRedeemFinish(int32_t redeemID) const;
    bool IsRedeemGroupFinish(int32_t groupID) const;
    bool IsRedeemOpen(int32_t redeemID) const;
    bool IsRedeemGroupOpen(int32_t groupID) const;
    bool IsRedeemGroupSeasonShow(int32_t groupID) const;
    bool IsDailyRedeemCountOpen() const;
    bool CanRedeem(int32_t redeemID, bool showErr) const;
    // False only while purchases are off; true whether or not the purchase was sent.
    bool RequestRedeem(int32_t redeemID);

    // Choice presents: sends the choice and records it at once.
    bool RequestSelectCard(int32_t presentID, int32_t cardID);

    // Rewarded adverts.
    void RequestFinishAD(int32_t rebateID, int32_t param);
    void OnVideoCallback(int32_t code);
    void OnFinishAD(int32_t rebateID, int32_t param);

    // Co-op play: 0 plays left, 1 none left, 2 none left and the extra play used.
    int32_t GetCoMatchState() const;
    void RequestSweepCooperate(bool showErr);

    // The guild pass.
    int32_t GetDayTongPassportExp() const;
    int32_t GetTongPassportDayMaxExp() const;
    // Whether some reward of the pass group can be claimed.
    bool IsPassportShowNotice(int32_t type);

    // Claims a pass step's free (isNor) or bought reward; refusals show their error.
    void RequestPassportPresent(int32_t id, bool isNor);

    // Random boxes. A slot is empty without a box, idle with one not unlocking, unlocking
    // until its end time and unlocked from then on; slot numbers outside 1 to 4 act as a
    // missing slot. Operations: 1 start unlocking, 2 open an unlocked box, 3 open now for gold.
    static constexpr int32_t kBoxOpUnlock = 1;
    static constexpr int32_t kBoxOpOpen = 2;
    static constexpr int32_t kBoxOpOpenNow = 3;
    // Whether some box is unlocking; one unlocks at a time.
    bool IsLimitProcessUnlock() const;
    bool CanDoRandomBoxOp(int32_t opType, int32_t index, bool showErrMsg) const;
    // The gold to open the box now: per begun minute left (an idle box: of its unlock time),
    // held at the largest int32.
    int32_t GetRandomBoxClearCDCost(int32_t index) const;
    // The operation the slot's button offers (0 none), the seconds it shows and the kind of
    // button.
    int32_t GetRandomBoxCanDoOperate(int32_t index, int32_t& param1, int32_t& showOPType) const;
    bool DoRandomBoxOp(int32_t opType, int32_t index);
    std::string GetRandomBoxIconFullPath(int32_t index) const;
    std::string GetRandomBoxName(int32_t index) const;
    bool IsRandomBoxShowAd(int32_t index) const;
    static bool IsRandomBoxShowAdByQuality(int32_t quality) { return quality < 3; }

    // The game circle. Actions: 1 sign in, 2 post, 3 comment, 4 like. Reward kinds: 1 the
    // newcomer like, 2 a sign-in day (param: the day), 3 to 5 the daily post, comment and
    // like. Reward states: 0 not earned, 1 claimable, 2 claimed.
    bool CanDoGameCircleOperator(int32_t opType) const;
    void DoGameCircleOperator(int32_t opType, int32_t opCount);
    // Reports what the platform counted beyond the server's counts; the platform's entry point.
    void OnProcessSDKGameClubData();
    int32_t GetGameCircleGetPresentState(int32_t getType, int32_t param) const;
    bool CanGameCircleGetPresent(int32_t getType, int32_t param) const;
    void DoGameCircleGetPresent(int32_t getType, int32_t param);
    bool IsNewbieBtnShowRed_GameCircle() const;
    bool IsSignBtnShowRed_GameCircle() const;
    bool IsQuestBtnShowRed_GameCircle() const;
    bool IsGameCirclePanelShowRed() const;
    // Sign-in reward days: the game setting's list, ascending, its last value the cycle's length;
    // null when the list is missing, empty or ends in 0 or less.
    static const std::vector<int32_t>* SignRewardDays();

    // Asks the invited players through the relay, at most once in 6 s.
    void RequestInviteRole();
    // The relayed request; installed by the relay's message group.
    using InviteRoleListSender = void (*)();
    static inline InviteRoleListSender s_DoRequestInviteRoleList = nullptr;

    // Timed special offers.
    void RefreshSpecialTriggerShowList();
    bool IsShowSpecialTrigger() const;
    int32_t GetSpecialTriggerEndTime() const;
    // Negative when a comes first: the later end first.
    int32_t sortSpecialTriggerShowList(int32_t a, int32_t b) const;
    void CheckAutoShowSpecialTrigger();

    // Red dots.
    bool IsAccumulativeTopupNotice() const;
    bool IsHideSevendaysGold() const;
    bool IsSevendaysGoldNotice() const;
    bool IsShowLoopMainBtnRed();
    bool IsSeasonChallengeRebateGroupRedShow(const std::vector<int32_t>& groupIDs) const;
    bool IsSeasonChallengeRebateGroupRedShow(int32_t groupID) const;
    bool IsSeasonChallengeRedeemRedShow() const { return false; }
    bool IsSeasonChallengeExchangeRedShow() const { return false; }
    bool IsSeasonChallengeRedShow() const;

    std::map<int32_t, int32_t> m_SelectCardIDs;
    std::map<int32_t, int32_t> m_RedeemCounts;
    std::map<int32_t, int32_t> m_ActiveCodeCounts;
    std::map<int32_t, int32_t> m_RebateCounts;
    std::map<SACHIEVE_TYPE, int32_t> m_AchieveCounts;
    std::map<int32_t, int32_t> m_RankPresents;
    std::map<SDAY_LIMIT_COUNT, int32_t> m_DayLimitCounts;
    std::map<int32_t, int32_t> m_TriggerEndTimes;
    std::map<int32_t, RedeemDropInfo> m_RedeemDropInfos;
    std::vector<uint32_t> m_CooperateRoles;
    std::map<int32_t, PassportInfo> m_PassportInfos;
    std::array<int32_t, MAX_SPECIAL_RANDOM_CARD_COUNT> m_SpecialRandomCardIDs{};
    // Special trigger id and end time, in the order the offers first came in.
    std::vector<std::pair<int32_t, int32_t>> m_SpecialTriggerEndTimes;
    // The live offers, the latest end first.
    std::vector<int32_t> m_ShowSpecialTrigger;
    // The offer whose pop-up is still to be shown once; 0 for none.
    int32_t m_AutoShowSpecialTriggerID = 0;
    // Red dots forced on until the player opens their windows; the special-trigger offers set
    // theirs again.
    bool m_ShowSpecialTriggerRed = true;
    bool m_ShowAccumulativeTopupRed = true;
    bool m_ShowSevendaysGoldRed = true;
    bool m_IsShowLoopActivityRed = true;
    bool m_HaveFreeADPrivilege = false;
    int32_t m_MonthlyCardEndTime = 0;
    // The daily benefit card choices left; costs of drop types 36 and 49 are paid from them.
    int32_t m_DailyBenefitCount = 0;
    int32_t m_DailyBenefitCount2 = 0;
    // The last battle for the after-battle advert: 1 won, 2 lost.
    int32_t m_BattleFinishState = 0;
    int32_t m_LoseCup = 0;
    // The tick (ms) of the last invitation request, compared modulo 2^32; none sent yet while
    // m_InviteRequested is false.
    uint32_t m_LastRequestInviteTime = 0;
    bool m_InviteRequested = false;
    std::vector<InviteRoleInfo> m_InviteRoleInfos;
    // Server time from which the daily quest gift box is available again.
    int32_t m_DayGiftBoxTime = 0;
    GameCircleData m_GameCircleData;
    std::vector<RandomBoxData> m_RandomBoxList;
    // The reward and parameter waiting for the rewarded video. Kept after the claim: the next
    // video replaces them, and the server judges every claim.
    int32_t _waitVideoReabteID = 0;
    int32_t _waitVideoParam = 0;

private:
    bool ReadSection(uint8_t type, BinaryReader& payload);
    const RandomBoxData* FindRandomBox(int32_t index) const;
    // The row of the slot's box, or null.
    const RandomBoxSetting* RandomBoxRow(int32_t index) const;
    // False, with a warning naming what is skipped, for a slot outside 1 to 4.
    bool SetRandomBox(int32_t slot, int32_t boxID, uint32_t endTime, const char* what);
    // path: the packages whose contents are being checked, from the outermost.
    bool CanRedeemNested(int32_t redeemID, bool showErr, std::vector<int32_t>& path) const;
    // The end time of a known offer, or null.
    const int32_t* FindSpecialTriggerEndTime(int32_t triggerID) const;
    bool IsSpecialTriggerLive(int32_t triggerID, int32_t endTime, int32_t now) const;
};

}  // namespace game
