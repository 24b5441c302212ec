#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "core/RoleNotifyData.h"

namespace game {

class BinaryReader;

// The player store: the account state that is not part of the scene character (money, gold, the
// fifteen extra currencies, battle statistics, tutorial progress, head frames), the block of
// server-defined custom values, the rewards just received for the reward window and the role
// notifications waiting to be shown. The message handlers write most fields directly.
class PlayerData {
public:
    // The server-defined custom values: 32 flags and three arrays of 32 values.
    class CustomData {
    public:
        static constexpr int32_t ARRAY_COUNT = 32;
        // The block on the wire: the flags, then the three arrays, little-endian.
        static constexpr int32_t BLOCK_SIZE = 4 + ARRAY_COUNT * (1 + 2 + 4);

        void Reset();

        int32_t m_BitValue = 0;
        std::array<uint8_t, ARRAY_COUNT> m_Uint8s{};
        std::array<uint16_t, ARRAY_COUNT> m_Uint16s{};
        std::array<uint32_t, ARRAY_COUNT> m_Uint32s{};
    };

    // One reward just received. Records come from their pool and keep the values of their last
    // use, so whoever takes one writes every field.
    struct AwardsInfo {
        int32_t DropType = 0;
        int32_t DropParam = 0;
        int32_t DropCount = 0;
    };

    using RoleNotifyData = game::RoleNotifyData;

    // The custom-data types of GetCustomData and SetCustomData.
    static constexpr int32_t kCustomFlags = 1;
    static constexpr int32_t kCustomUint8s = 2;
    static constexpr int32_t kCustomUint16s = 3;
    static constexpr int32_t kCustomUint32s = 4;
    static constexpr int32_t kCurrencyCount = 15;

    PlayerData() = default;
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

    // Everything back to empty but the new-role flag and the notification queue. The reward
    // records are dropped, not returned to their pool.
    void ClearData();

    // Replaces the custom values by the block the reader stands at. The block has a fixed size;
    // the message size is not consulted. A short block changes nothing and answers false.
    bool UpdateCustomData(BinaryReader& reader, int32_t size);
    // Indexes outside 0..31 and unknown types do nothing; values are cut to the array's width.
    void SetCustomData(int32_t type, int32_t index, int32_t value);
    // Type 1 answers the flag's own bit (non-zero when set); 0 for an index outside 0..31 or an
    // unknown type.
    int32_t GetCustomData(int32_t type, int32_t index) const;

    // 0 for a type outside 0..14.
    int32_t GetCurrency(int32_t type) const;
    // Types outside 0..14 are ignored.
    void SetCurrency(int32_t type, int32_t amount);

    // Returns every reward record to its pool and empties the list.
    void ResetAwardsData();
    // Appends a reward from the pool; guild experience (drop type 24) is not listed.
    void AddAwardsInfo(int32_t dropType, int32_t dropParam, int32_t dropCount);

    // wins × 100 / (wins + losses), integer division; 0 without battles.
    uint32_t GetWinPct() const;

    // A ranking notice of a kind already waiting takes the new value instead of queueing again,
    // and leaves the queue when the value is back where it started; other kinds always queue.
    void PushRoleNotifyData(uint8_t type, uint8_t subType, int32_t param1, int32_t param2,
                            int32_t param3, int32_t param4);

    CustomData m_CustomData;
    bool m_IsFirstLogin = false;
    int32_t m_Money = 0;
    int32_t m_Gold = 0;
    int32_t m_Stamina = 0;
    int32_t m_AddMaxStamina = 0;
    int32_t m_CurrentExp = 0;
    uint32_t m_TotalWinCount = 0;
    uint32_t m_TotalLoseCount = 0;
    int32_t m_HistoryCupCount = 0;
    int32_t m_HistoryRoundCount = 0;
    int32_t m_SuccessiveWinCount = 0;
    int32_t m_SuccessiveLoseCount = 0;
    int32_t m_FinishGuideCount = 0;
    int32_t m_LoadMapCup = 0;
    bool m_LoginIsNewRole = false;
    std::array<int32_t, kCurrencyCount> m_Currencys{};
    std::vector<int32_t> m_HeadBoxs;
    // The list owns its records; a record is in the list or in its pool, never both.
    std::vector<std::unique_ptr<AwardsInfo>> m_AwardsInfos;
    // Oldest first.
    std::list<RoleNotifyData> m_RoleNotifyDataList;
};

}  // namespace game
