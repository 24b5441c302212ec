#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "core/OrderedMap.h"

namespace game {

class BinaryReader;
struct CardSetting;
struct CooperateBattleSetting;
struct LoopBossTipSetting;
struct RuneBattleSetting;

// The battle store: the client's copy of the running battle as the game server reports it (phase
// and round, battle money, the three hand cards, the bought stage slots, both sides' stage
// cards and towers, the synergy groups, the scene buffs and the result of the last battle), and
// the rules the battle screen applies to it: prices, which hand card may be played, which
// synergy hints to show, the wait for the opponent and the opening of the result window.
class BattleData {
public:
    // One stage slot; an entry whose card id is 0 is free for reuse.
    struct BattleCardInfo {
        int32_t m_CardID = 0;
        uint32_t m_NpcID = 0;
        // The card stands on the stage only above 0.
        int32_t m_StarLevel = 0;
        bool operator==(const BattleCardInfo&) const = default;
    };

    // The matchmaking queues.
    enum SMATCH_QUEUE_TYPE : int32_t {
        smqtInvalid = -1,
        smqt1v1Battle = 0,
        smqtCooperate = 1,
        smqt1v1Dummy = 2,
        smqtSelfPVE = 3,
        smqtTongBattle = 4,
        smqtTongBattleDumy = 5,
        smqtArenaBattle = 6,
        smqtActivityLoopBattle = 7,
        smqtActivityLoopBoss1 = 8,
        smqtActivityLoopBoss2 = 9,
        smqtActivityLoopBoss3 = 10,
        smqtActivityLoopBoss4 = 11,
        smqtActivityLoopTong = 12,
        smqtTotal = 13,
    };

    // The kind of a matched battle, the value of m_MatchType.
    enum SMATCH_RESULT_TYPE : int32_t {
        smrtInvalid = 0,
        smrtMatchDummyGuide1 = 1,
        smrtMatchDummyGuide2 = 2,
        smrtMatchDummy = 3,
        smrtMatchDummyCore = 4,
        smrtMatchPlayer = 5,
        smrtMatchCooperate = 6,
        smrtMatchCooperateDummy = 7,
        smrtMatchDuel = 8,
        smrtSelfPVE = 9,
        smrtTongBattleDummy = 10,
        smrtTongBattle = 11,
        smrtArenaBattle = 12,
        smrtArenaBattleDummy = 13,
        smrtChickenBattle = 14,
        smrtActivityLoopBattle = 15,
        smrtActivityLoopBattleDummy = 16,
        smrtActivityLoopBoss1 = 17,
        smrtActivityLoopBoss2 = 18,
        smrtActivityLoopBoss3 = 19,
        smrtActivityLoopBoss4 = 20,
        smrtActivityLoopBossDummy1 = 21,
        smrtActivityLoopBossDummy2 = 22,
        smrtActivityLoopBossDummy3 = 23,
        smrtActivityLoopBossDummy4 = 24,
        smrtTotal = 25,
    };

    static constexpr int32_t HAND_CARD_COUNT = 3;
    static constexpr int32_t RESULT_CARD_COUNT = 6;
    // The wait for the opponent, in milliseconds.
    static constexpr int32_t WAIT_DEST_TIME = 15000;
    // The delay of the result window outside the lobby, in milliseconds.
    static constexpr float SHOW_RESULT_WND_TIME = 2000.0f;
    // The card whose standing on the stage counts for extra occupations, and the level above
    // which it counts twice.
    static constexpr int32_t OTHER_ADD_OCC_CARD_ID = 25;
    static constexpr int32_t OTHER_ADD_OCC_DOUBLE_LEVEL = 20;

    // Sends the back-to-lobby request; installed by the battle messages when a session starts,
    // since the request's own checks live with the scene-object messages above this store.
    using BackCitySender = bool (*)();
    static void SetBackCitySender(BackCitySender sender) { s_BackCitySender = sender; }

    BattleData();

    // Battle messages.
    // The battle snapshot, read field by field; false, with the store unchanged, when the body is
    // shorter than the fields it announces.
    bool OnSyncAllData(BinaryReader& br, int32_t size);
    // State 0 starts the wait for the opponent; any other state stops it.
    void UpdateBattleState(int32_t state, int32_t roundIndex);
    void UpdateHandCard(int32_t card1, int32_t card2, int32_t card3, int32_t refreshCount);
    void AddBattleCard(int32_t cardID, uint32_t playerID, uint32_t npcID, int32_t starLevel);
    void RemoveBattleCard(uint32_t playerID, int32_t cardID);
    // A unit of a player card appeared or rose a star: the star level of its stage slot. Nothing
    // for a card that is no player card, an NPC the world does not know or one without employer.
    void UpdateBattleCard(int32_t cardID, uint32_t npcID, int32_t starLevel);
    // Arms the result window once the finish record is stored.
    void ShowResultWnd();
    // Reports the finished battle (finish types 0, 1 and 2) to analytics.
    void ProcessDataAnalytics();
    void TowerPlayAddBattleCountAni();
    // The start of every battle and the clearing of every store. The stage entries stay, zeroed,
    // for reuse; the result of the last battle, its kind and its towers stay too.
    void ClearData();

    // Counts the wait for the opponent and the result delay down by the gathered frame time, in
    // seconds.
    void FrameLoop(float deltaTime);

    // Per core card of this battle's card list: its cards that count for its group. Nothing in a
    // co-operative battle.
    void GenerateAllMatchGroups();
    // Picks the battle of every round of a PvE battle from the server's seed with the server's
    // own generator, so both sides show the same bosses; nothing in any other battle.
    void GeneralCooperateBattle();
    // The boss to show: the first picked battle with a boss from the current round on; null
    // when none.
    const CooperateBattleSetting* GetShowCooperateSetting() const;
    const RuneBattleSetting* GetShowRuneSetting() const;
    // The loop boss's tip row of this battle's difficulty in the running boss event; null when
    // the table has no such row.
    const LoopBossTipSetting* GetLoopBossSetting() const;
    // Today's two PvE scene buffs; 1 and 2 when the table names none for today.
    void GetDaySceneBuffID(int32_t& buffID1, int32_t& buffID2) const;

    // The player's single battle room. uiType 1 is the battle-room window, 2 the guild chat.
    // False, with nothing sent, while a room is open.
    bool CreateBattleRoom(int32_t uiType, int32_t roomType);
    // Refused with error 98 while the player's own room is open.
    void JoinBattleRoom(int32_t roomType, int32_t roomID);
    // The server's number for the open room; ignored when none is open.
    void OnCreateBattleRoom(int32_t roomID);
    // Withdraws the room's chat share and its guild entry, and closes it; nothing when none is
    // open.
    void DeleteBattleRoom();
    void CheckAutoJoinRoom() {}

    // Rules of the battle screen. A refused request shows its error number and sends nothing.
    int32_t GetAddCountCostMoney() const;
    int32_t GetRefreshCostMoney() const;
    void AddBattleCardCount();
    void RefreshHandCards();
    // index is the hand slot, 1 to 3.
    void AddCardInStage(int32_t index);
    void SellBattleCard(int32_t cardID);
    int32_t GetUseBattleCardCount() const;
    // The first stage entry of the card, whatever its star level; null when none.
    const BattleCardInfo* GetBattleCardInfo(int32_t cardID) const;
    bool CanUpLv(int32_t cardID) const { return GetBattleCardInfo(cardID) != nullptr; }
    int32_t GetCardStarLv(int32_t cardID) const;
    bool IsCardInState(int32_t cardID) const;
    bool IsCardMaxStarLv(int32_t cardID) const;
    int32_t GetStageOccCount(int32_t occupation) const;
    int32_t GetOtherAddOccCount() const;
    bool IsShowRecommendDesc(int32_t cardID) const;
    bool IsActiveGroup(int32_t coreCardID, int32_t skillIndex) const;

    bool IsCooperate() const;
    bool IsPveBattle() const;
    bool IsLoopBoss() const;
    bool IsBottomPos() const { return IsCooperate() || m_IsBottom; }

    int32_t m_BattleState = 0;
    int32_t m_RoundIndex = 0;
    int32_t m_BattleMoney = 0;
    int32_t m_BattleCardCount = 0;
    int32_t m_RefreshCount = 0;
    std::array<int32_t, HAND_CARD_COUNT> m_HandCards{};
    bool m_IsBottom = false;
    int32_t m_MatchType = 0;
    int32_t m_DummyID = 0;
    int32_t m_BeginFrame = 0;
    int32_t m_SelfTowerLife = 0;
    int32_t m_SelfTowerMaxLife = 0;
    int32_t m_DestTowerLife = 0;
    int32_t m_DestTowerMaxLife = 0;
    // The NPC ids of the player's tower and of the other side's.
    uint32_t m_SelfTowerNpcID = 0;
    uint32_t m_DestTowerNpcID = 0;
    uint32_t m_DestPlayerID = 0;
    int32_t m_CooperateRandomSeed = 0;
    int32_t m_SceneBuffID1 = 0;
    int32_t m_SceneBuffID2 = 0;
    int32_t m_TopMachineID = 0;
    int32_t m_BottomMachineID = 0;
    int32_t m_TopMachineLevel = 0;
    int32_t m_BottomMachineLevel = 0;
    // The ready phase, in logic frames.
    int32_t m_ReadyFrame = 0;
    std::vector<BattleCardInfo> m_BattleCards;
    std::vector<BattleCardInfo> m_DestBattleCards;
    // The player's stage cards per occupation, whatever their star level.
    std::map<int32_t, int32_t> m_OccCounts;
    // The player's stage cards that are the core card of a card group.
    std::vector<int32_t> m_CoreIDs;
    std::vector<int32_t> m_SelfGroupIDs;
    std::vector<int32_t> m_DestGroupIDs;
    // Parallel to the id lists.
    std::vector<int32_t> m_SelfGroupBuffLvs;
    std::vector<int32_t> m_DestGroupBuffLvs;
    int32_t m_SelfEquipID = 0;
    int32_t m_SelfEquipQuality = 0;
    int32_t m_DestEquipID = 0;
    int32_t m_DestEquipQuality = 0;
    // Milliseconds left of the wait for the opponent; 0 when it does not run.
    int32_t m_WaitDestTime = 0;
    // Walked in the order the core cards were added.
    OrderedMap<int32_t, std::vector<int32_t>> m_AllMatchGroupCards;
    int32_t m_Attack = 0;
    int32_t m_Shield = 0;
    int32_t m_Life = 0;
    int32_t m_SellMoney = 0;
    // No message sets it.
    bool m_FinishIsCooperate = false;
    uint8_t m_FinishType = 0;
    int32_t m_FinishRoundCount = 0;
    int32_t m_WinSuccessiveCount = 0;
    uint32_t m_WinPlayerID = 0;
    int32_t m_WinCup = 0;
    int32_t m_PetAddCup = 0;
    uint32_t m_WinTotalDamage = 0;
    uint32_t m_WinTotalBehitDamage = 0;
    uint32_t m_WinTotalTherapy = 0;
    uint32_t m_WinMaxDamage = 0;
    int32_t m_WinMaxDamageCardID = 0;
    int32_t m_WinAddCup = 0;
    int32_t m_WinRefreshCount = 0;
    int32_t m_WinTotalMoney = 0;
    int32_t m_WinUpStarCount = 0;
    int32_t m_WinUseCardCount = 0;
    int32_t m_WinKillCount = 0;
    int32_t m_WinKillBossCount = 0;
    std::array<int32_t, RESULT_CARD_COUNT> m_WinBattleCards{};
    std::array<int32_t, RESULT_CARD_COUNT> m_WinBattleCardLevels{};
    int32_t m_LoseSuccessiveCount = 0;
    uint32_t m_LosePlayerID = 0;
    int32_t m_LoseCup = 0;
    uint32_t m_LoseTotalDamage = 0;
    uint32_t m_LoseTotalBehitDamage = 0;
    uint32_t m_LoseTotalTherapy = 0;
    uint32_t m_LoseMaxDamage = 0;
    int32_t m_LoseMaxDamageCardID = 0;
    int32_t m_LoseAddCup = 0;
    int32_t m_LoseRefreshCount = 0;
    int32_t m_LoseTotalMoney = 0;
    int32_t m_LoseUpStarCount = 0;
    int32_t m_LoseUseCardCount = 0;
    int32_t m_LoseKillCount = 0;
    int32_t m_LoseKillBossCount = 0;
    // Milliseconds until the result window opens; 0 when none is armed.
    float m_ShowResultWndTime = 0.0f;
    std::array<int32_t, RESULT_CARD_COUNT> m_LoseBattleCards{};
    std::array<int32_t, RESULT_CARD_COUNT> m_LoseBattleCardLevels{};
    std::vector<int32_t> m_WinUseSkinIDs;
    std::vector<int32_t> m_LoseUseSkinIDs;
    // The picked battle of each round of a PvE battle, by round.
    std::map<int32_t, int32_t> m_CooperateBattleIDs;
    std::vector<int32_t> m_TempBattleIDs;
    int32_t m_CreateRoomUIType = 0;
    int32_t m_CreateRoomType = -1;
    int32_t m_CreateRoomID = 0;
    int32_t m_CreateRoomTime = 0;

private:
    // The synergy hints of a card the player just put on the stage.
    void ShowGuide(int32_t cardID, const CardSetting& card);
    void ProcessCardGroup(int32_t cardID);

    static inline BackCitySender s_BackCitySender = nullptr;
};

}  // namespace game
