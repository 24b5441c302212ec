/*
 * Clears, decodes and updates the player's account values. The custom values can be replaced as
 * one block from the network or changed singly, and both single accessors share the same index
 * check and type numbers. Reward records travel from the pool into the list with AddAwardsInfo and
 * back with ResetAwardsData. Role notifications wait in a queue of their own, where a newer
 * ranking notice updates the one already waiting.
 */
#include "data/PlayerData.h"

#include "core/LogicDef.h"
#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "net/BinaryReader.h"

namespace game {

namespace {

// Initialising this constant registers the pool during static initialisation; the value itself is
// not read.
[[maybe_unused]] const bool kPooled =
    ZvPoolManager::AddPool<PlayerData::AwardsInfo>("PlayerData::AwardsInfo");

bool InRange(int32_t index) {
    // The one limit serves the flags too: 32 bits match the 32 array places, which keeps the shift
    // 1u << index within the width of its type.
    return index >= 0 && index < PlayerData::CustomData::ARRAY_COUNT;
}

bool IsRankingNotice(uint8_t type) {
    return type == 1 || type == 2;
}

}  // namespace

void PlayerData::CustomData::Reset() {
    m_BitValue = 0;
    m_Uint8s.fill(0);
    m_Uint16s.fill(0);
    m_Uint32s.fill(0);
}

void PlayerData::ClearData() {
    m_CustomData.Reset();
    m_IsFirstLogin = false;
    m_Money = 0;
    m_Gold = 0;
    m_Stamina = 0;
    m_AddMaxStamina = 0;
    m_CurrentExp = 0;
    m_TotalWinCount = 0;
    m_TotalLoseCount = 0;
    m_HistoryCupCount = 0;
    m_HistoryRoundCount = 0;
    m_SuccessiveWinCount = 0;
    m_SuccessiveLoseCount = 0;
    m_FinishGuideCount = 0;
    m_LoadMapCup = 0;
    m_Currencys.fill(0);
    m_HeadBoxs.clear();
    m_AwardsInfos.clear();
}

bool PlayerData::UpdateCustomData(BinaryReader& reader, int32_t) {
    // Reading goes into a local block, and m_CustomData is replaced once the whole block has been
    // read. The block takes 4 + 32 × (1 + 2 + 4) = 228 bytes.
    CustomData block;
    bool ok = reader.ReadInt32(block.m_BitValue);
    for (uint8_t& value : block.m_Uint8s) {
        // The test of ok comes first, so after one failed read no further reads are made.
        ok = ok && reader.ReadUInt8(value);
    }
    for (uint16_t& value : block.m_Uint16s) {
        ok = ok && reader.ReadUInt16(value);
    }
    for (uint32_t& value : block.m_Uint32s) {
        ok = ok && reader.ReadUInt32(value);
    }
    if (!ok) {
        return false;
    }
    m_CustomData = block;
    return true;
}

void PlayerData::SetCustomData(int32_t type, int32_t index, int32_t value) {
    if (!InRange(index)) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    switch (type) {
        case kCustomFlags: {
            // The bit work is done unsigned because index 31 reaches the sign bit of m_BitValue.
            const uint32_t bit = 1u << index;
            auto bits = static_cast<uint32_t>(m_CustomData.m_BitValue);
            bits = value != 0 ? (bits | bit) : (bits & ~bit);
            m_CustomData.m_BitValue = static_cast<int32_t>(bits);
            break;
        }
        case kCustomUint8s:
            // The cast keeps the low 8 bits, so 300 is stored as 44.
            m_CustomData.m_Uint8s[i] = static_cast<uint8_t>(value);
            break;
        case kCustomUint16s:
            m_CustomData.m_Uint16s[i] = static_cast<uint16_t>(value);
            break;
        case kCustomUint32s:
            m_CustomData.m_Uint32s[i] = static_cast<uint32_t>(value);
            break;
        default:
            break;
    }
}

int32_t PlayerData::GetCustomData(int32_t type, int32_t index) const {
    if (!InRange(index)) {
        return 0;
    }
    const auto i = static_cast<std::size_t>(index);
    switch (type) {
        case kCustomFlags:
            // The answer is the bit in its place, not 1: flag 5 answers 32 and flag 31 answers a
            // negative number. Compare with 0, not with 1 or "greater than 0".
            return static_cast<int32_t>(static_cast<uint32_t>(m_CustomData.m_BitValue) &
                                        (1u << index));
        case kCustomUint8s:
            return m_CustomData.m_Uint8s[i];
        case kCustomUint16s:
            return m_CustomData.m_Uint16s[i];
        case kCustomUint32s:
            // Values above 2147483647 come back negative, 4294967295 as -1; casting to uint32_t
            // restores them.
            return static_cast<int32_t>(m_CustomData.m_Uint32s[i]);
        default:
            return 0;
    }
}

int32_t PlayerData::GetCurrency(int32_t type) const {
    if (type < 0 || type >= kCurrencyCount) {
        return 0;
    }
    return m_Currencys[static_cast<std::size_t>(type)];
}

void PlayerData::SetCurrency(int32_t type, int32_t amount) {
    if (type < 0 || type >= kCurrencyCount) {
        return;
    }
    m_Currencys[static_cast<std::size_t>(type)] = amount;
}

void PlayerData::ResetAwardsData() {
    for (std::unique_ptr<AwardsInfo>& info : m_AwardsInfos) {
        // Each record is moved out before the list is cleared; clearing first would destroy the
        // records instead of keeping them for reuse.
        ZvObjectPool<AwardsInfo>::Return(std::move(info));
    }
    m_AwardsInfos.clear();
}

void PlayerData::AddAwardsInfo(int32_t dropType, int32_t dropParam, int32_t dropCount) {
    // The test stands before the pool is asked, so a drop that is not listed takes no record.
    if (dropType == static_cast<int32_t>(LogicDef::DROP_TYPE::dtAddTongExp)) {
        return;
    }
    std::unique_ptr<AwardsInfo> info = ZvObjectPool<AwardsInfo>::Get();
    info->DropType = dropType;
    info->DropParam = dropParam;
    info->DropCount = dropCount;
    m_AwardsInfos.push_back(std::move(info));
}

uint32_t PlayerData::GetWinPct() const {
    // The counts come from the server: their sum and wins x 100 overflow 32 bits long before
    // they are absurd, so both are taken in 64 bits; the quotient is at most 100.
    const uint64_t total = uint64_t{m_TotalWinCount} + m_TotalLoseCount;
    if (total == 0) {
        return 0;
    }
    // The division rounds down: 2 wins and 1 loss give 200 / 3 = 66.
    return static_cast<uint32_t>(uint64_t{m_TotalWinCount} * 100u / total);
}

void PlayerData::PushRoleNotifyData(uint8_t type, uint8_t subType, int32_t param1, int32_t param2,
                                    int32_t param3, int32_t param4) {
    if (IsRankingNotice(type)) {
        for (auto it = m_RoleNotifyDataList.begin(); it != m_RoleNotifyDataList.end(); ++it) {
            if (it->byType != type) {
                continue;
            }
            // Only the current value changes; the waiting notice keeps its subtype and its
            // nParam2, the value it started from. With nParam2 at 10, a new value of 9 goes on
            // waiting, and a later 10 removes the notice.
            it->nParam1 = param1;
            if (param1 == it->nParam2) {
                m_RoleNotifyDataList.erase(it);
            }
            // Leaving here keeps the notice from also being appended below, and erase has made the
            // iterator invalid, so the loop must not go on.
            return;
        }
    }
    m_RoleNotifyDataList.push_back({type, subType, param1, param2, param3, param4});
}

}  // namespace game
