#pragma once
#include <cstdint>
#include <map>
#include <vector>

namespace game {

class BinaryReader;
struct QuestSetting;

// The quest store: the progress of every quest, the main-quest groups, today's daily quests, the
// current main-line quest and the five-day challenge with its phase, unlock state and exp. It
// decodes the quest sync and the single updates, answers the quest window's and the challenge's
// red dots, computes the challenge's phase end and claims the next main-line reward.
class QuestData {
public:
    struct QuestInfo {
        int32_t m_QuestID = 0;
        // The reward was claimed.
        bool m_IsFinish = false;
        int32_t m_AchieveCount = 0;
    };
    struct MainQuestInfo {
        int32_t m_Group = 0;
        // The group's current step.
        int32_t m_CurIndex = 0;
        int32_t m_AchieveCount = 0;
    };

    // Challenge quests per day.
    static int32_t MAX_DAY_ACTIVITY_QUEST_COUNT;

    // The reward groups and rewards the red dots and the main-line claim look at.
    static constexpr int32_t WIN_COUNT_GROUP = 9;
    static constexpr int32_t QUEST_DAY_BOX_REBATE_ID = 100;
    static constexpr int32_t MAIN_QUEST_GROUP = 108;
    static constexpr int32_t ACHIEVE_POINT_GROUP = 200;
    static constexpr int32_t CHALLEGE_GROUP_PHASE1 = 191;
    static constexpr int32_t CHALLEGE_GROUP_PHASE2 = 192;
    // The main-line quest after which the tutorial's step 33 is offered.
    static constexpr int32_t GUIDE_QUEST_ID = 102;
    static constexpr int32_t GUIDE_STEP_ID = 33;

    // The quest sync of n bytes (counted from its pad byte); the sections present replace their
    // parts, and a section whose counts run past it changes nothing of its part.
    void UpdateAllData(BinaryReader& reader, int32_t n);
    void UpdateQuestInfo(int32_t id, bool isFinish, int32_t achieveCount);
    void UpdateMainQuest(int32_t group, int32_t index, int32_t achieveCount);
    // Main-line quest 102 while the win-count rewards can be claimed offers tutorial step 33: at
    // once from the full sync, else as the step the windows start later.
    void UpdateMainlineQuestID(int32_t id, bool isAllData);
    // Day is the store's key (0 for the first day), index counts from 1; a day or index the
    // store does not hold changes nothing.
    void UpdateActivityQuest(int32_t day, int32_t index, bool isFinish, int32_t achieveCount);

    // 0 outside today's list.
    int32_t GetDayQuestID(int32_t index) const;
    const QuestInfo* GetQuestInfo(int32_t id) const;
    // The progress that counts for the quest: live values for some goals, the server's for the
    // rest; 0 without a quest row.
    int32_t GetAchieveCount(int32_t id) const;
    // 0 the lobby's button (every tab), 1 the daily tab, 2 achievements, 3 the main line.
    bool IsShowQuestRed(int32_t type) const;

    // The quests of the 1-based challenge day, or null.
    const std::vector<QuestInfo>* GetActivityDayQuests(int32_t day) const;
    // Whether the 1-based position within a day is one of the special quests.
    bool IsSpecialActivityQuest(int32_t index) const;
    // The exp of the quest at the 1-based position in the current phase; 0 in an unknown phase.
    int32_t GetActivityQuestDropExp(int32_t index) const;
    // The end of the challenge's current phase, a Unix time; 0 before the challenge began.
    int32_t GetQuestActitiyEndTime() const;
    // A claimable quest on the 1-based day.
    bool IsShowChallegeQuestNotice(int32_t day) const;
    // The challenge's red dot: an open feature with a claimable quest or phase reward.
    bool IsShowChallegeNotice() const;

    // Claims the next main-line reward, or the main-line quest's, or takes the player to where
    // the quest's goal is worked on.
    void RequestMainLineQuest();

    // Back to the empty state between logins; the challenge stays.
    void ClearData();

    std::map<int32_t, QuestInfo> m_QuestInfos;
    std::map<int32_t, MainQuestInfo> m_MainQuests;
    std::vector<int32_t> m_DayQuestIDs;
    // The current main-line quest; 0 for none.
    int32_t m_MainLineQuestID = 0;
    // The tutorial step to start when the awards pop-up next closes; 0 for none.
    int32_t m_NextGuideID = 0;
    // The challenge's phase: 0 the first, 1 the second.
    int32_t m_CurActivityQuestIndex = 0;
    // Above 0 once the special challenge quests are unlocked.
    int32_t m_UnlockSpecialActivityQuest = 0;
    // The challenge's exp, the progress of its rewards.
    int32_t m_ChallegeQuestExp = 0;
    // Challenge day (0 the first) -> its quests in order.
    std::map<int32_t, std::vector<QuestInfo>> m_ActivityQuests;

private:
    bool ReadSection(uint8_t type, BinaryReader& payload);
    bool IsDailyRed() const;
    bool IsAchieveRed() const;
    bool IsMainLineRed() const;
    bool IsDayGiftBoxRed() const;
};

}  // namespace game
