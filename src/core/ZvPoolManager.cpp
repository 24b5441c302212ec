/*
 * Pairs a fixed table of pooled type names and maxima with a parallel array of init and un-init
 * hooks. AddPool finds a name's position in the table and stores the hooks at the same position;
 * Init and UnInit walk the positions in order and call the hooks that are filled. The hooks are
 * shared by the static functions, while the single instance holds the flag that tells a late
 * joiner whether its maximum must be set at once.
 */
#include "core/ZvPoolManager.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "core/ZvLog.h"

namespace game {

namespace {

constexpr std::array<ZvPoolManager::PoolMax, 24> kMaxTable{{
    {"Scene", 1},
    {"Region", 256},
    {"Tile", 1048576},
    {"Player", 16},
    {"Npc", 32},
    {"Doodad", 32},
    {"MoneyDoodad", 32},
    {"Bullet", 32},
    {"EngineObj", 64},
    {"EffectInfo", 32},
    {"DelayCallInfo", 5},
    {"TongData::TongMemberInfo", 40},
    {"TongData::TongSimpleInfo", 20},
    {"TongData::TongMemberHistory", 10},
    {"TongData::TongChatHistory", 20},
    {"TongData::AllTongChatMsg", 40},
    {"TongData::TongRoomInfo", 5},
    {"FriendData::SearchData", 5},
    {"FriendData::FriendInfo", 30},
    {"PlayerData::AwardsInfo", 50},
    {"PrizeData::PrizeInfo", 10},
    {"BuyCardInfo", 10},
    {"ChatMessage", 150},
    {"ChickenRoleInfo", 16},
}};

// Both hooks are set together or both are empty, since AddPool refuses half a pair, so a filled
// m_Init marks the entry as joined.
struct JoinedPool {
    ZvPoolManager::InitFn m_Init;
    ZvPoolManager::UnInitFn m_UnInit;
};

// Indexed like kMaxTable. A function-local static, because pooled types join during static
// initialisation of other files.
std::array<JoinedPool, kMaxTable.size()>& Joined() {
    static std::array<JoinedPool, kMaxTable.size()> joined;
    return joined;
}

std::optional<std::size_t> IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < kMaxTable.size(); ++i) {
        if (kMaxTable[i].m_Name == name) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

ZvPoolManager& ZvPoolManager::Inst() {
    static ZvPoolManager inst;
    return inst;
}

std::span<const ZvPoolManager::PoolMax> ZvPoolManager::GetMaxTable() {
    return kMaxTable;
}

int32_t ZvPoolManager::GetMaxCount(std::string_view name) {
    auto index = IndexOf(name);
    return index ? kMaxTable[*index].m_MaxCount : 0;
}

bool ZvPoolManager::AddPool(std::string_view name, InitFn init, UnInitFn uninit) {
    auto index = IndexOf(name);
    if (!index) {
        ZvLog::Error("ZvPoolManager.AddPool: no maximum for pool type " + std::string(name));
        return false;
    }
    if (!init || !uninit) {
        ZvLog::Error("ZvPoolManager.AddPool: pool type " + std::string(name) + " has no hooks");
        return false;
    }
    JoinedPool& pool = Joined()[*index];
    // A second join is refused, because it would replace the first type's hooks and leave that
    // pool out of Init and UnInit.
    if (pool.m_Init) {
        ZvLog::Error("ZvPoolManager.AddPool: pool type " + std::string(name) + " already joined");
        return false;
    }
    pool = JoinedPool{std::move(init), std::move(uninit)};
    // Covers a type that joins after Init has walked the table: "Player" joining late has its hook
    // called with 16 here.
    if (Inst().m_Inited) {
        pool.m_Init(kMaxTable[*index].m_MaxCount);
    }
    return true;
}

bool ZvPoolManager::HasPool(std::string_view name) {
    auto index = IndexOf(name);
    return index && Joined()[*index].m_Init;
}

bool ZvPoolManager::RemovePool(std::string_view name) {
    auto index = IndexOf(name);
    if (!index || !Joined()[*index].m_Init) {
        return false;
    }
    // The entry is emptied before the hook runs, so HasPool is already false during the hook and
    // the name can be joined again.
    JoinedPool pool = std::exchange(Joined()[*index], JoinedPool{});
    pool.m_UnInit();
    return true;
}

bool ZvPoolManager::Init() {
    for (std::size_t i = 0; i < kMaxTable.size(); ++i) {
        if (Joined()[i].m_Init) {
            Joined()[i].m_Init(kMaxTable[i].m_MaxCount);
        }
    }
    m_Inited = true;
    return true;
}

// The hooks stay joined, so a later Init sets the same pools again.
void ZvPoolManager::UnInit() {
    for (JoinedPool& pool : Joined()) {
        if (pool.m_UnInit) {
            pool.m_UnInit();
        }
    }
    m_Inited = false;
}

}  // namespace game
