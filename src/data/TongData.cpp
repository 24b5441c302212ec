/*
 * Mirrors the player's guild, lists of other guilds, the guild auction and the chat from server
 * messages, and sends the player's requests after local checks. The decoders read from the
 * NetUtil's reader and return false when a message is too short. For histories, rooms, auction and
 * applicants, the version kept here goes out with the next request. List records come from pools
 * through Take and must go back through Return. New histories and rooms mark the chat as changed
 * until SortTongHistory rebuilds the merged list. FrameLoop has to run regularly, because it
 * lowers the cooldowns and fires the delayed roster event.
 */
#include "data/TongData.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "config/UICommonStores.h"
#include "core/EventManager.h"
#include "core/LogicDef.h"
#include "core/ZvLog.h"
#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetUtil.h"
#include "services/SDK.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

// This constant and the five below exist for their initialisers, which register the pools while
// static objects are set up.
[[maybe_unused]] const bool kMemberPooled =
    ZvPoolManager::AddPool<TongData::TongMemberInfo>("TongData::TongMemberInfo");
[[maybe_unused]] const bool kSimplePooled =
    ZvPoolManager::AddPool<TongData::TongSimpleInfo>("TongData::TongSimpleInfo");
[[maybe_unused]] const bool kMemberHistoryPooled =
    ZvPoolManager::AddPool<TongData::TongMemberHistory>("TongData::TongMemberHistory");
[[maybe_unused]] const bool kChatHistoryPooled =
    ZvPoolManager::AddPool<TongData::TongChatHistory>("TongData::TongChatHistory");
[[maybe_unused]] const bool kAllChatPooled =
    ZvPoolManager::AddPool<TongData::AllTongChatMsg>("TongData::AllTongChatMsg");
[[maybe_unused]] const bool kRoomPooled =
    ZvPoolManager::AddPool<TongData::TongRoomInfo>("TongData::TongRoomInfo");

constexpr int32_t kErrorAlreadyApplied = 61;
constexpr int32_t kErrorAnnouncementLength = 76;
constexpr int32_t kErrorNoRight = 77;
constexpr int32_t kErrorReviveGold = 22;
constexpr int32_t kErrorNoBattleCup = 90;
constexpr int32_t kErrorAuctionClosed = 91;
constexpr int32_t kErrorLotSold = 93;

// Operations of the guild-battle request.
constexpr uint8_t kOperateState = 1;
constexpr uint8_t kOperateRevive = 3;
constexpr uint8_t kOperateRank = 4;

// Wire sizes of the list entries.
constexpr int64_t kIdBytes = 4;
// Two single bytes and four 32-bit values: 2 + 16. Each size here must match the reads of its
// loop, because those reads are not tested one by one.
constexpr int64_t kSimpleInfoBytes = 18;
// Id 4, cup 4, donation 2, group 1.
constexpr int64_t kFetchMemberBytes = 11;
constexpr int64_t kMemberHistoryBytes = 13;
// Member id and time take 8 bytes; the text field has a fixed width whatever the text's length.
constexpr int64_t kChatHistoryBytes = 8 + TongData::TONG_ANNOUNCEMENT_LEN;
// 2 + 1 + 1 + 2 bytes for id, sold type and drop, then four 32-bit values: 6 + 16.
constexpr int64_t kAuctionLotBytes = 22;
constexpr int64_t kRoomBytes = 13;
constexpr uint8_t kMemberHistory = 1;
constexpr uint8_t kChatHistory = 2;

// Requests made while the session is down are parked in the offline cache.
void Send(SCLIENT_SERVER_PROTOCOL id, std::initializer_list<int32_t> params) {
    // Without a client object the request is dropped and the caller is not told.
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(id, params, true);
    }
}

// Gives each record back before emptying the list; clear() alone would destroy the records instead
// of leaving them for reuse.
template <class T>
void ReturnAll(std::vector<std::unique_ptr<T>>& list) {
    for (std::unique_ptr<T>& t : list) {
        ZvObjectPool<T>::Return(std::move(t));
    }
    list.clear();
}

// A record from its pool, cleared of its last use.
template <class T>
std::unique_ptr<T> Take() {
    // A pooled record may still hold old text and numbers, so it is overwritten with a fresh
    // value. Callers can then leave fields unset.
    std::unique_ptr<T> t = ZvObjectPool<T>::Get();
    *t = T{};
    return t;
}

// A list of count entries of entryBytes each fits in what is left of the message.
bool Fits(NetUtil& net, int64_t count, int64_t entryBytes) {
    // The sign is tested first, because a negative count makes a negative product that would pass.
    // With 40 bytes left, two guild rows (36) fit and three (54) do not.
    return count >= 0 && net.m_ReadBr.Remaining() >= count * entryBytes;
}

// Count guild rows of 18 bytes into the emptied list; false, with the list left as it was,
// when they do not fit.
bool ReadSimpleInfos(NetUtil& net, int32_t count, TongData::SimpleList& list) {
    if (!Fits(net, count, kSimpleInfoBytes)) {
        return false;
    }
    // Comes after the size test, so a short message leaves the old rows in place. Pointers to
    // those rows must not be used past this point.
    ReturnAll(list);
    BinaryReader& br = net.m_ReadBr;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TongData::TongSimpleInfo> info = Take<TongData::TongSimpleInfo>();
        uint8_t level = 0;
        uint8_t memberCount = 0;
        br.ReadUInt8(level);
        br.ReadUInt8(memberCount);
        br.ReadUInt32(info->tongID);
        br.ReadUInt32(info->masterID);
        br.ReadUInt32(info->autoJoinCup);
        br.ReadUInt32(info->totalCup);
        info->level = level;
        info->memberCount = memberCount;
        list.push_back(std::move(info));
    }
    return true;
}

// Count ids, already known to fit, appended to the list.
void AppendIds(NetUtil& net, int32_t count, std::vector<uint32_t>& ids) {
    // Neither empties the list nor looks for duplicates; the caller decides whether old ids stay.
    for (int32_t i = 0; i < count; ++i) {
        uint32_t id = 0;
        net.m_ReadBr.ReadUInt32(id);
        ids.push_back(id);
    }
}

// The update count and the entry count of an auction or room list; false when the entries of
// entryBytes each do not fit in the message.
bool ReadUpdateHead(NetUtil& net, int64_t entryBytes, int32_t& updateCount, uint8_t& count) {
    // The reads run in wire order and stop at the first failure, so count is used only once it has
    // been read.
    return net.m_ReadBr.ReadInt32(updateCount) && net.m_ReadBr.ReadUInt8(count) &&
           Fits(net, count, entryBytes);
}

// Higher cup first, then the lower id: of two members with 500 cups, id 7 comes before id 9. The
// id gives equal cups a fixed order.
bool CupBefore(const TongData::TongMemberInfo& a, const TongData::TongMemberInfo& b) {
    if (a.cup != b.cup) {
        return a.cup > b.cup;
    }
    return a.id < b.id;
}

}  // namespace

// Returns the member records to their pool, so pointers taken from an earlier fetch are no longer
// good. The id of 0 also stops RequestSearchTong from taking the old guild for an answer.
void TongData::FetchTongInfo::Reset() {
    tongID = 0;
    totalCup = 0;
    autoJoinCup = 0;
    level = 0;
    memberCount = 0;
    approveType = 0;
    announcement.clear();
    ReturnAll(members);
}

TongData::TongData() = default;

TongData::~TongData() {
    // Sends the pooled records back to their pools instead of destroying them with the lists.
    ClearData();
}

Player* TongData::ClientPlayer() {
    World* world = World::Current();
    // Null both without a world and without a client player in it, so callers need one test.
    return world != nullptr ? world->GetClientPlayer() : nullptr;
}

// The merged chat lines are records of their own, copied from the other three sources, so they are
// returned separately.
void TongData::ReturnHistories() {
    ReturnAll(m_MemberHistorys);
    ReturnAll(m_ChatHistorys);
    ReturnAll(m_AllTongChatMsgs);
    ReturnRooms();
}

void TongData::ReturnRooms() {
    for (auto& [id, room] : m_TongRoomList) {
        ZvObjectPool<TongRoomInfo>::Return(std::move(room));
    }
    // The loop moved the pointers out, which leaves keys with empty rooms until this line.
    m_TongRoomList.clear();
}

void TongData::ClearData() {
    m_TongID = 0;
    m_Master = 0;
    m_Rank = 0;
    m_Level = 0;
    m_LevelExp = 0;
    m_PassportExp = 0;
    m_DayPassportExp = 0;
    m_nDayExp = 0;
    m_MemberCount = 0;
    m_ApproveType = 0;
    m_AutoJoinCup = 0;
    m_TotalCup = 0;
    m_Announcement.clear();
    m_IsShowWelcome = false;

    ReturnAll(m_Rosters);
    ReturnAll(m_RecommendTongList);
    ReturnAll(m_RankTongList);
    m_TongApplyInfoList.clear();
    m_PlayerApplyTong.clear();

    ReturnHistories();

    m_FetchTong.Reset();

    // The versions fall together with the lists they describe: a kept version would tell the
    // server that this client still holds data just thrown away.
    _tongListClientVersion = -1;
    _applyJoinListClientVersion = -1;
    _lastRosterUpdateCount = -1;
    _lastInfoUpdateCount = -1;
    _memberVersion = -1;
    _chatVersion = -1;
    // Cancels a roster event still pending and ends the cooldowns, so that the next login can ask
    // at once.
    _memberEvtTime = 0.0f;
    m_RequestRecommendTongTime = 0.0f;
    _requestRankTongTime = 0.0f;
    _nextRequestTBStateTime = 0.0f;
    _nextRequestTBRankTime = 0.0f;
    _nextRequestAuctionTime = 0.0f;
    // The merged list is already empty, so there is nothing left to rebuild; lowering the mark
    // also puts its red dot out.
    _isChatMsgsChange = false;

    // An id of 0 is enough to mean that there is no packet, which is how IsShowTabNotice reads it.
    m_RedPacketInfo.redPacketID = 0;
    m_TongBattleState = 0;
    m_NextProcessTongBattleTime = 0;
    m_NextTongBattleTime = 0;
    m_TBRank = 0;
    m_TBTotalCup = 0;
    ReturnAll(m_TongBattleRankList);
}

void TongData::LoadClientData() {
    std::string stored;
    SDK::Ins().GetCacheString(kAuctionItemAttentionsKey, "", stored);
    // A view into stored, which must stay unchanged while the loop cuts it up.
    std::string_view rest = stored;
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        // With no bar left, find gives npos and the part is the whole rest; the next line then
        // ends the loop.
        const std::string_view part = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
        uint32_t id = 0;
        const char* end = part.data() + part.size();
        const auto [last, ec] = std::from_chars(part.data(), end, id);
        // The whole part must be a number that fits 32 bits. From "12|x|7a|9" the ids 12 and 9 are
        // kept; in "7a" the parse stops before the end.
        if (!part.empty() && ec == std::errc() && last == end) {
            m_AuctionItemAttentions.push_back(id);
        }
    }
}

void TongData::SaveClientData() {
    std::string stored;
    for (uint32_t id : m_AuctionItemAttentions) {
        // The bar goes between ids only: 5 and 9 give "5|9". An empty list gives an empty text,
        // which loads as no ids.
        if (!stored.empty()) {
            stored += '|';
        }
        stored += std::to_string(id);
    }
    SDK::Ins().SetCacheString(kAuctionItemAttentionsKey, stored);
}

void TongData::DeleteAuctionItemAttentions() {
    // Removes the stored copy alone; the list in memory stays and the next save writes it again.
    SDK::Ins().DeleteCacheKey(kAuctionItemAttentionsKey);
}

void TongData::SetAuctionItemAttention(uint32_t itemID, bool isAttention) {
    // Looked up first, so following an item twice keeps one entry and unfollowing an unknown one
    // does nothing. The list is saved in each case.
    auto it = std::find(m_AuctionItemAttentions.begin(), m_AuctionItemAttentions.end(), itemID);
    if (isAttention && it == m_AuctionItemAttentions.end()) {
        m_AuctionItemAttentions.push_back(itemID);
    } else if (!isAttention && it != m_AuctionItemAttentions.end()) {
        m_AuctionItemAttentions.erase(it);
    }
    SaveClientData();
}

bool TongData::IsAttentionAuctionItem(uint32_t itemID) const {
    return std::find(m_AuctionItemAttentions.begin(), m_AuctionItemAttentions.end(), itemID) !=
           m_AuctionItemAttentions.end();
}

void TongData::FrameLoop(float elapsedTime) {
    if (_memberEvtTime > 0.0f) {
        _memberEvtTime -= elapsedTime;
        if (_memberEvtTime <= 0.0f) {
            // Set to 0 before the event fires, so a handler that changes the roster can start a
            // new delay without it being wiped here.
            _memberEvtTime = 0.0f;
            EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncTongMemberInfo);
        }
    }
    for (float* coolDown :
         {&m_RequestRecommendTongTime, &_requestRankTongTime, &_nextRequestTBStateTime,
          &_nextRequestTBRankTime, &_nextRequestAuctionTime}) {
        // The last step may end below 0: 0.1 less 0.3 gives -0.2. The requests test for above 0,
        // so that counts as ready.
        if (*coolDown > 0.0f) {
            *coolDown -= elapsedTime;
        }
    }
}

bool TongData::OnApplyTongInfoRespond(NetUtil& net) {
    BinaryReader& br = net.m_ReadBr;
    uint8_t kind = 0;
    if (!br.ReadUInt8(kind)) {
        return false;
    }
    if (kind == stdtBaseInfo) {
        uint8_t level = 0;
        uint8_t memberCount = 0;
        uint8_t approveType = 0;
        uint16_t rank = 0;
        uint32_t autoJoinCup = 0;
        uint32_t master = 0;
        int32_t levelExp = 0;
        int32_t passportExp = 0;
        int32_t dayPassportExp = 0;
        int32_t dayExp = 0;
        uint32_t totalCup = 0;
        // Everything is read into locals first, so a message that ends halfway leaves all the
        // guild's fields as they were.
        if (!br.ReadUInt8(level) || !br.ReadUInt8(memberCount) || !br.ReadUInt8(approveType) ||
            !br.ReadUInt32(autoJoinCup) || !br.ReadUInt32(master) || !br.ReadInt32(levelExp) ||
            !br.ReadInt32(passportExp) || !br.ReadInt32(dayPassportExp) || !br.ReadInt32(dayExp) ||
            !br.ReadUInt32(totalCup) || !br.ReadUInt16(rank)) {
            return false;
        }
        m_Level = level;
        m_MemberCount = memberCount;
        m_ApproveType = approveType;
        m_AutoJoinCup = autoJoinCup;
        m_Master = master;
        m_LevelExp = levelExp;
        m_PassportExp = passportExp;
        m_DayPassportExp = dayPassportExp;
        m_nDayExp = dayExp;
        m_TotalCup = totalCup;
        m_Rank = rank;
    } else if (kind == stdtAnnouncement) {
        int32_t length = 0;
        // The length is signed on the wire, so a negative one is refused before it reaches the
        // text reader.
        if (!br.ReadInt32(length) || length < 0) {
            return false;
        }
        // A length of 1024 or more is refused by the reader with its own line; the held
        // announcement stays.
        std::string text;
        if (length >= 1024) {
            net.ReadTextTrim(length, text);
            return true;
        }
        if (!net.ReadTextTrim(length, text)) {
            return false;
        }
        // Replaced only after the text was read, so a failed read keeps the announcement on show.
        m_Announcement = std::move(text);
    }
    // A kind other than the two above is accepted and changes nothing.
    return true;
}

void TongData::UpdateClientVersion(uint8_t type, int32_t count) {
    // The counts kept here are what ApplyTongRoster and ApplyTongInfo send next; another type is
    // ignored.
    if (type == tufRoster) {
        _lastRosterUpdateCount = count;
    } else if (type == tufInfo) {
        _lastInfoUpdateCount = count;
    }
}

bool TongData::UpdateMemberInfo(NetUtil& net) {
    BinaryReader& br = net.m_ReadBr;
    uint32_t id = 0;
    uint8_t group = 0;
    uint16_t donate = 0;
    uint32_t cup = 0;
    uint16_t tbCup = 0;
    uint8_t streak = 0;
    if (!br.ReadUInt32(id) || !br.ReadUInt8(group) || !br.ReadUInt16(donate) ||
        !br.ReadUInt32(cup) || !br.ReadUInt16(tbCup) || !br.ReadUInt8(streak)) {
        return false;
    }
    TongMemberInfo* member = GetMember(id);
    // An unknown id adds a member, a known one is updated in place, so an id gets no second entry.
    // The raw pointer stays good when the list grows, because the list holds pointers and not the
    // records.
    if (member == nullptr) {
        m_Rosters.push_back(Take<TongMemberInfo>());
        member = m_Rosters.back().get();
    }
    member->id = id;
    member->groupID = group;
    member->donate = donate;
    member->cup = cup;
    member->tbCup = tbCup;
    member->tbMaxSuccessiveWinCount = streak;
    // Restarts the delay instead of firing at once, so a burst of member messages ends in a single
    // event after the last one.
    _memberEvtTime = kMemberEvtDelay;
    return true;
}

void TongData::DeleteMemeber(uint32_t memberID) {
    auto it = std::find_if(m_Rosters.begin(), m_Rosters.end(),
                           [memberID](const auto& m) { return m && m->id == memberID; });
    if (it == m_Rosters.end()) {
        return;
    }
    // The record goes back first; what erase then removes is an empty pointer. A pointer from
    // GetMember to this member must not be used afterwards.
    ZvObjectPool<TongMemberInfo>::Return(std::move(*it));
    m_Rosters.erase(it);
    _memberEvtTime = kMemberEvtDelay;
}

bool TongData::UpdateTongListData(int32_t dataVersion, int32_t count, bool isRank, NetUtil& net) {
    // The flag picks the list, and the version is stored only if the rows fit. One version field
    // serves both lists.
    if (!ReadSimpleInfos(net, count, isRank ? m_RankTongList : m_RecommendTongList)) {
        return false;
    }
    _tongListClientVersion = dataVersion;
    return true;
}

bool TongData::UpdateApplyJoinListData(int32_t dataVersion, int32_t count, NetUtil& net) {
    // Tested before anything is stored, so the version and the applicants change together or not
    // at all.
    if (!Fits(net, count, kIdBytes)) {
        return false;
    }
    _applyJoinListClientVersion = dataVersion;
    m_TongApplyInfoList.clear();
    AppendIds(net, count, m_TongApplyInfoList);
    return true;
}

bool TongData::UpdatePlayerApplyJoinTongList(int32_t count, bool isClear, NetUtil& net) {
    if (!Fits(net, count, kIdBytes)) {
        return false;
    }
    // Without isClear the ids are added to those held, so a list can arrive in several messages.
    if (isClear) {
        m_PlayerApplyTong.clear();
    }
    AppendIds(net, count, m_PlayerApplyTong);
    return true;
}

bool TongData::UpdateFetchTongInfo(NetUtil& net) {
    BinaryReader& br = net.m_ReadBr;
    uint32_t tongID = 0;
    uint32_t totalCup = 0;
    uint32_t autoJoinCup = 0;
    uint8_t level = 0;
    uint8_t memberCount = 0;
    uint8_t approveType = 0;
    // The last test takes the rest of the message as single bytes: the fixed text field plus 11
    // for each member, so 20 members need 220 bytes beyond the text. Nothing held is touched
    // before it passes.
    if (!br.ReadUInt32(tongID) || !br.ReadUInt32(totalCup) || !br.ReadUInt32(autoJoinCup) ||
        !br.ReadUInt8(level) || !br.ReadUInt8(memberCount) || !br.ReadUInt8(approveType) ||
        !Fits(net, TONG_ANNOUNCEMENT_LEN + kFetchMemberBytes * memberCount, 1)) {
        return false;
    }
    m_FetchTong.Reset();
    m_FetchTong.tongID = tongID;
    m_FetchTong.totalCup = totalCup;
    m_FetchTong.autoJoinCup = autoJoinCup;
    m_FetchTong.level = level;
    m_FetchTong.memberCount = memberCount;
    m_FetchTong.approveType = approveType;
    // The text comes before the members and takes its full width, so it must be read here for the
    // member reads to line up.
    net.ReadTextTrim(TONG_ANNOUNCEMENT_LEN, m_FetchTong.announcement);
    for (uint8_t i = 0; i < memberCount; ++i) {
        std::unique_ptr<TongMemberInfo> member = Take<TongMemberInfo>();
        uint16_t donate = 0;
        uint8_t group = 0;
        br.ReadUInt32(member->id);
        br.ReadUInt32(member->cup);
        br.ReadUInt16(donate);
        br.ReadUInt8(group);
        member->donate = donate;
        member->groupID = group;
        m_FetchTong.members.push_back(std::move(member));
    }
    // Type 1 sorts by group, highest first, and by cup within a group.
    SortRoster(m_FetchTong.members, 1);
    return true;
}

bool TongData::UpdateTongHistory(NetUtil& net) {
    BinaryReader& br = net.m_ReadBr;
    uint8_t kind = 0;
    uint8_t full = 0;
    int32_t version = 0;
    uint8_t count = 0;
    if (!br.ReadUInt8(kind) || !br.ReadUInt8(full) || !br.ReadInt32(version) ||
        !br.ReadUInt8(count)) {
        return false;
    }
    // The entry size depends on the kind. A kind that is neither of the two passes this test and
    // stores nothing, but still marks the chat as changed.
    if ((kind == kMemberHistory && !Fits(net, count, kMemberHistoryBytes)) ||
        (kind == kChatHistory && !Fits(net, count, kChatHistoryBytes))) {
        return false;
    }
    if (kind == kMemberHistory) {
        _memberVersion = version;
        // A full list replaces the held one, otherwise the entries are added: 30 held and 2 sent
        // make 32.
        if (full != 0) {
            ReturnAll(m_MemberHistorys);
        }
        for (uint8_t i = 0; i < count; ++i) {
            std::unique_ptr<TongMemberHistory> h = Take<TongMemberHistory>();
            uint8_t type = 0;
            br.ReadUInt8(type);
            br.ReadUInt32(h->memberID);
            br.ReadUInt32(h->operateID);
            br.ReadInt32(h->time);
            h->type = type;
            m_MemberHistorys.push_back(std::move(h));
        }
    } else if (kind == kChatHistory) {
        _chatVersion = version;
        if (full != 0) {
            ReturnAll(m_ChatHistorys);
        }
        for (uint8_t i = 0; i < count; ++i) {
            std::unique_ptr<TongChatHistory> h = Take<TongChatHistory>();
            br.ReadUInt32(h->memberID);
            br.ReadInt32(h->time);
            net.ReadTextTrim(TONG_ANNOUNCEMENT_LEN, h->chatMsg);
            m_ChatHistorys.push_back(std::move(h));
        }
    }
    // The merged chat is not rebuilt here; the mark leaves that to the next SortTongHistory and
    // lights the chat's red dot until then.
    _isChatMsgsChange = true;
    return true;
}

bool TongData::UpdateRedPacket(NetUtil& net) {
    BinaryReader& br = net.m_ReadBr;
    RedPacketInfo packet;
    uint16_t minGold = 0;
    uint16_t maxGold = 0;
    if (!br.ReadUInt32(packet.redPacketID) || !br.ReadUInt32(packet.sendPlayerID) ||
        !br.ReadInt32(packet.sendTime) || !br.ReadUInt16(minGold) || !br.ReadUInt16(maxGold)) {
        return false;
    }
    packet.minGold = minGold;
    packet.maxGold = maxGold;
    // Copied whole after all reads succeeded, so the held packet is not left half old and half
    // new.
    m_RedPacketInfo = packet;
    return true;
}

bool TongData::UpdateTongBattleRank(NetUtil& net) {
    BinaryReader& br = net.m_ReadBr;
    uint16_t rank = 0;
    uint32_t totalCup = 0;
    uint8_t count = 0;
    // The row reader stands last in the test because it changes the list. If anything fails, the
    // old list stays beside the old rank and total.
    if (!br.ReadUInt16(rank) || !br.ReadUInt32(totalCup) || !br.ReadUInt8(count) ||
        !ReadSimpleInfos(net, count, m_TongBattleRankList)) {
        return false;
    }
    m_TBRank = rank;
    m_TBTotalCup = totalCup;
    return true;
}

bool TongData::UpdateTongAuctionData(NetUtil& net) {
    int32_t updateCount = 0;
    uint8_t count = 0;
    if (!ReadUpdateHead(net, kAuctionLotBytes, updateCount, count)) {
        return false;
    }
    BinaryReader& br = net.m_ReadBr;
    m_AuctionUpdateCount = updateCount;
    for (uint8_t i = 0; i < count; ++i) {
        uint16_t itemID = 0;
        uint8_t dropType = 0;
        uint16_t dropParam = 0;
        br.ReadUInt16(itemID);
        // Asked before the next access creates the entry. The map is keyed by id, so this vector
        // is what keeps the order in which lots first came.
        if (m_AuctionItemList.count(itemID) == 0) {
            m_AuctionItemOrder.push_back(itemID);
        }
        // A known lot is overwritten in place, and lots the message does not name stay as they
        // were.
        AuctionItemInfo& lot = m_AuctionItemList[itemID];
        lot.itemID = itemID;
        br.ReadUInt8(lot.soldType);
        br.ReadUInt8(dropType);
        br.ReadUInt16(dropParam);
        br.ReadInt32(lot.dropCount);
        br.ReadInt32(lot.basePrice);
        br.ReadInt32(lot.price);
        br.ReadUInt32(lot.bidderID);
        lot.dropType = dropType;
        lot.dropParam = dropParam;
    }
    return true;
}

bool TongData::UpdateTongRoomData(NetUtil& net) {
    int32_t updateCount = 0;
    uint8_t count = 0;
    if (!ReadUpdateHead(net, kRoomBytes, updateCount, count)) {
        return false;
    }
    BinaryReader& br = net.m_ReadBr;
    // The message carries the whole set of rooms, so the old ones go first; a count of 0 leaves
    // none.
    ReturnRooms();
    m_TongRoomUpdateCount = updateCount;
    for (uint8_t i = 0; i < count; ++i) {
        std::unique_ptr<TongRoomInfo> room = Take<TongRoomInfo>();
        uint8_t roomType = 0;
        br.ReadUInt32(room->memberID);
        br.ReadUInt8(roomType);
        br.ReadInt32(room->roomNum);
        br.ReadInt32(room->time);
        room->roomType = roomType;
        // The map is keyed by member, so a member listed twice keeps the later room. The earlier
        // record goes back to its pool instead of being destroyed by the assignment.
        std::unique_ptr<TongRoomInfo>& slot = m_TongRoomList[room->memberID];
        if (slot) {
            ZvObjectPool<TongRoomInfo>::Return(std::move(slot));
        }
        slot = std::move(room);
    }
    _isChatMsgsChange = true;
    return true;
}

void TongData::SortTongHistory() {
    if (!_isChatMsgsChange) {
        return;
    }
    // The lines are rebuilt from scratch, so pointers to earlier lines are no longer good after a
    // rebuild.
    ReturnAll(m_AllTongChatMsgs);
    auto add = [this](int32_t type, uint32_t playerID, uint32_t operateID, int32_t time,
                      std::string chatMsg) {
        std::unique_ptr<AllTongChatMsg> msg = Take<AllTongChatMsg>();
        msg->type = type;
        msg->playerID = playerID;
        msg->operateID = operateID;
        msg->time = time;
        msg->chatMsg = std::move(chatMsg);
        m_AllTongChatMsgs.push_back(std::move(msg));
    };
    // Three sources share one record, told apart by type: a member event brings its own, a chat
    // line gets 0 and a room -1.
    for (const std::unique_ptr<TongMemberHistory>& h : m_MemberHistorys) {
        add(h->type, h->memberID, h->operateID, h->time, "");
    }
    for (const std::unique_ptr<TongChatHistory>& h : m_ChatHistorys) {
        add(0, h->memberID, 0, h->time, h->chatMsg);
    }
    // A room reads as an invitation: its type in operateID, its number as the text.
    for (const auto& [memberID, room] : m_TongRoomList) {
        add(-1, room->memberID, static_cast<uint32_t>(room->roomType), room->time,
            std::to_string(room->roomNum));
    }
    // Compared as times, not by their difference, which overflows for times far apart; lines of
    // one second keep the order in which they arrived.
    std::stable_sort(m_AllTongChatMsgs.begin(), m_AllTongChatMsgs.end(),
                     [](const auto& a, const auto& b) { return a->time < b->time; });
    // Also puts out the red dot that reads this mark, so a call while the chat is out of view
    // hides the notice of new lines.
    _isChatMsgsChange = false;
}

void TongData::ResetTongRedPacket() {
    // Emptied before the event, so that listeners find no packet.
    m_RedPacketInfo = RedPacketInfo{};
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnResponseTongRedPacketInfo);
}

void TongData::SendBattleOperate(uint8_t type) {
    // Sends through a function that must have been set beforehand; without it, or without a
    // client, nothing goes out.
    if (NetClient* client = NetClient::Ins(); client != nullptr && s_DoRequestTongBattleOperate) {
        s_DoRequestTongBattleOperate(*client, type, true);
    }
}

void TongData::RequestTongBattleState(bool ignoreCD) {
    if (!ignoreCD && _nextRequestTBStateTime > 0.0f) {
        return;
    }
    // Restarted even when ignoreCD skipped the wait, so a forced request also holds back the
    // ordinary ones after it.
    _nextRequestTBStateTime = kTBStateCoolDown;
    SendBattleOperate(kOperateState);
}

void TongData::RequestTongBattleRank() {
    if (_nextRequestTBRankTime > 0.0f) {
        return;
    }
    _nextRequestTBRankTime = kTBRankCoolDown;
    SendBattleOperate(kOperateRank);
}

void TongData::RequestTBRevive() {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr || !data->m_Activity.m_TBIsLose) {
        return;
    }
    // Gold equal to the cost is enough: at a cost of 50, 50 passes and 49 shows the error.
    if (data->m_Player.m_Gold < data->m_Activity.GetTBReviveCostGold()) {
        UICommonFun::ShowError(kErrorReviveGold);
        return;
    }
    SendBattleOperate(kOperateRevive);
}

void TongData::RequestAuctionData() {
    if (_nextRequestAuctionTime > 0.0f) {
        return;
    }
    _nextRequestAuctionTime = kAuctionCoolDown;
    Send(c2s_request_tong_auction_data, {m_AuctionUpdateCount});
}

void TongData::RequestBidAuctionItem(uint32_t itemID, bool buyItNow) {
    // The checks run from the auction as a whole to the single lot, and the first failure decides
    // which error is shown. An unknown lot ends the call without one.
    if (m_TongBattleState != kAuctionBidState) {
        UICommonFun::ShowError(kErrorAuctionClosed);
        return;
    }
    auto lot = m_AuctionItemList.find(itemID);
    if (lot == m_AuctionItemList.end()) {
        return;
    }
    const World* world = World::Current();
    const uint32_t self = world != nullptr ? world->m_ClientPlayerID : 0;
    // Without a world self is 0, so the roster is not searched and the missing member leads to the
    // same refusal as a member without battle cups.
    const TongMemberInfo* member = world != nullptr ? GetMember(self) : nullptr;
    if (member == nullptr || member->tbCup == 0) {
        UICommonFun::ShowError(kErrorNoBattleCup);
        return;
    }
    const AuctionItemInfo& item = lot->second;
    if (item.soldType != 0) {
        UICommonFun::ShowError(kErrorLotSold);
        return;
    }
    int64_t price = 0;
    if (buyItNow) {
        // Widened before multiplying, so a large base price cannot wrap. A base of 1000 costs 3000
        // outright, whatever the current bid.
        price = int64_t{3} * item.basePrice;
    } else if (item.bidderID == self) {
        // The leading bidder does not outbid himself. Buying outright was tested first, so that
        // stays open to him.
        return;
    } else {
        // A first bid pays the listed price; a later one adds a fifth of the base, rounded down.
        // With base 1000 and price 1500 that is 1500 without a bidder and 1700 with one.
        price = int64_t{item.price} + (item.bidderID != 0 ? item.basePrice / 5 : 0);
    }
    // The request carries 32-bit values, so a price outside that range is logged and dropped here
    // instead of being cut by the cast below.
    if (price < std::numeric_limits<int32_t>::min() ||
        price > std::numeric_limits<int32_t>::max()) {
        ZvLog::Error("bid auction item " + std::to_string(itemID) + ": price " +
                     std::to_string(price) + " does not fit the request");
        return;
    }
    const int32_t offer = static_cast<int32_t>(price);
    // Checks the whole offer, not only the raise over the last bid.
    if (!UICommonFun::CheckCost(static_cast<int32_t>(LogicDef::DROP_TYPE::dtCurrency),
                                static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctTong), offer,
                                true)) {
        return;
    }
    Send(c2s_request_bid_auction_item, {static_cast<int32_t>(itemID), offer});
    // Asks for the auction right after the bid, past the cooldown of RequestAuctionData, which
    // could otherwise hold back the refresh.
    Send(c2s_request_tong_auction_data, {m_AuctionUpdateCount});
}

bool TongData::IsShowTabNotice(int32_t tabIndex) const {
    switch (tabIndex) {
        case 0:
            return m_TongBattleState >= 1 && m_TongBattleState <= 3;
        case 1:
            return DataManager::Inst != nullptr &&
                   DataManager::Inst->m_Rebate.IsRebateGroupCanCollect(kPassRebateGroup);
        case 4:
            // Lit by a waiting red packet or by chat that SortTongHistory has not merged yet.
            return m_RedPacketInfo.redPacketID != 0 || _isChatMsgsChange;
        default:
            return false;
    }
}

bool TongData::IsShowDonateNotice() const {
    // The switch alone is not enough: the donation reward must also be collectable.
    return m_IsShowDonateNotice && DataManager::Inst != nullptr &&
           DataManager::Inst->m_Rebate.CanGetRebate(kDonateRebateID, true, false);
}

bool TongData::IsShowNotice() const {
    if (IsShowDonateNotice() || !m_TongApplyInfoList.empty() || _isChatMsgsChange) {
        return true;
    }
    // Tabs 2 and 3 have no case and answer false. Donations and waiting applicants belong to no
    // tab, so they are tested above.
    for (int32_t tab = 0; tab <= 4; ++tab) {
        if (IsShowTabNotice(tab)) {
            return true;
        }
    }
    return false;
}

void TongData::ChangeDonateNotice(bool show) {
    // Set before the event, so that a listener asking for the notice gets the new answer.
    m_IsShowDonateNotice = show;
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnChangeTongDonateNotice);
}

// The roster keeps ownership. The pointer holds until the member is deleted or the roster is
// cleared, and sorting does not break it.
TongData::TongMemberInfo* TongData::GetMember(uint32_t memberID) const {
    for (const std::unique_ptr<TongMemberInfo>& m : m_Rosters) {
        if (m && m->id == memberID) {
            return m.get();
        }
    }
    return nullptr;
}

bool TongData::IsPlayerApplyJoinTong(uint32_t tongID) const {
    return std::find(m_PlayerApplyTong.begin(), m_PlayerApplyTong.end(), tongID) !=
           m_PlayerApplyTong.end();
}

bool TongData::CanOptBase() const {
    const Player* player = ClientPlayer();
    // Reads the player object, not the roster, so it works before a roster has arrived. Groups 2
    // and up have the right.
    return player != nullptr && player->m_TongID != 0 && player->m_TongGroupIndex > 1;
}

bool TongData::CanOptSchema() const {
    const Player* player = ClientPlayer();
    // The world needs no test of its own here: a player was found, so there is a current world.
    return player != nullptr &&
           (World::Current()->m_ClientPlayerID == m_Master || player->m_TongGroupIndex > 2);
}

int32_t TongData::Utf16Units(std::string_view text) {
    int32_t units = 0;
    for (unsigned char c : text) {
        // Bytes of the form 10xxxxxx continue a character already counted at its first byte.
        if ((c & 0xC0) == 0x80) {
            continue;
        }
        // A first byte from 0xF0 up starts a four-byte character, which takes two UTF-16 units.
        // One-, two- and four-byte characters in a row are 7 bytes and give 1 + 1 + 2 = 4 units.
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

bool TongData::ApplyCreateTong(const std::string& tongName) {
    // Refused without an error on screen; the result is how the caller learns of it.
    if (tongName.empty() || Utf16Units(tongName) > kMaxTongNameUnits) {
        return false;
    }
    // The sender refuses a name above the 32 bytes of its field.
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(c2s_apply_create_tong_request, {}, tongName, false);
    }
    // True means that the name passed the checks here, not that the guild was created.
    return true;
}

void TongData::InvitePlayerJoinTong(uint32_t newMemberID) {
    if (newMemberID == 0 || !CanOptBase()) {
        return;
    }
    Send(c2s_invite_player_join_tong_request, {static_cast<int32_t>(newMemberID)});
}

void TongData::RespondInviteJoinTong(uint32_t inviterID, uint32_t tongID, bool isAccept) {
    const Player* player = ClientPlayer();
    // A player already in a guild cannot answer an invitation, not even to decline it.
    if (inviterID == 0 || tongID == 0 || player == nullptr || player->m_TongID != 0) {
        return;
    }
    Send(c2s_invite_player_join_tong_respond,
         {static_cast<int32_t>(inviterID), static_cast<int32_t>(tongID), isAccept ? 1 : 0});
}

void TongData::ApplyKickOutMember(uint32_t targetMemberID) {
    // The master cannot be removed, and the target must be in the roster held here, so nothing is
    // sent before that member is known.
    if (targetMemberID == 0 || !CanOptBase() || GetMember(targetMemberID) == nullptr ||
        targetMemberID == m_Master) {
        return;
    }
    Send(c2s_apply_kick_out_tong_member_request, {static_cast<int32_t>(targetMemberID)});
}

void TongData::ChangeMaster(uint32_t targetMemberID) {
    World* world = World::Current();
    // Only the master can hand over the guild, and not to himself.
    if (targetMemberID == m_Master || world == nullptr || m_Master != world->m_ClientPlayerID) {
        return;
    }
    Send(c2s_change_tong_master_request, {static_cast<int32_t>(targetMemberID)});
}

void TongData::ChangeMemberGroup(uint32_t targetMemberID, int32_t targetGroup) {
    if (targetGroup < 0 || targetGroup > MAX_TONG_GROUP - 1 || !CanOptBase() ||
        targetMemberID == 0) {
        return;
    }
    const TongMemberInfo* member = GetMember(targetMemberID);
    // A member already in the target group is skipped, as is one whose held group lies outside 0
    // to MAX_TONG_GROUP - 1. The master's group cannot be changed this way.
    if (member == nullptr || member->groupID < 0 || member->groupID > MAX_TONG_GROUP - 1 ||
        member->groupID == targetGroup || targetMemberID == m_Master) {
        return;
    }
    Send(c2s_change_tong_member_group_request, {static_cast<int32_t>(targetMemberID), targetGroup});
}

bool TongData::CheckAnnouncement(const std::string& msg) const {
    // The wire field holds the UTF-8 text and its terminator in 128 bytes: a longer text would be
    // cut inside a character.
    const int32_t units = Utf16Units(msg);
    // Both limits are needed: 50 characters of three bytes each are only 50 units but 150 bytes,
    // too long for the field. Length is tested before rights, so a player without rights sees the
    // length error first.
    if (units < 1 || units > kMaxAnnouncementUnits || msg.size() > kMaxAnnouncementBytes) {
        UICommonFun::ShowError(kErrorAnnouncementLength);
        return false;
    }
    if (!CanOptBase()) {
        UICommonFun::ShowError(kErrorNoRight);
        return false;
    }
    return true;
}

bool TongData::ApplyModifyAnnouncement(const std::string& msg) {
    if (!CheckAnnouncement(msg)) {
        return false;
    }
    if (NetClient* client = NetClient::Ins(); client != nullptr && s_DoModifyTongInfoRequest) {
        s_DoModifyTongInfoRequest(*client, tmrAnnouncement, 0, 0, msg);
    }
    // True once the checks passed; the held announcement stays until the server sends the new one.
    return true;
}

void TongData::ApplyModifyAutoJoinCup(int32_t approveType, uint32_t cup) {
    if (!CanOptBase()) {
        return;
    }
    if (NetClient* client = NetClient::Ins(); client != nullptr && s_DoModifyTongInfoRequest) {
        s_DoModifyTongInfoRequest(*client, tmrCupAutoJoin, approveType, static_cast<int32_t>(cup),
                                  "");
    }
}

void TongData::RequestGetTongListData(bool isRank, bool resetCD) {
    // A reference, so the test and the restart below act on the timer of the chosen list and leave
    // the other alone.
    float& coolDown = isRank ? _requestRankTongTime : m_RequestRecommendTongTime;
    if (coolDown > 0.0f) {
        return;
    }
    // Without resetCD the request still respects a running cooldown but starts none, so another
    // may follow at once.
    if (resetCD) {
        coolDown = isRank ? kRankTongCoolDown : kRecommendTongCoolDown;
    }
    // Sends -1 as the held version for either list, not the version field they share.
    Send(c2s_get_tong_list_data_request, {-1, isRank ? 1 : 0});
}

void TongData::RequestJoinTong(uint32_t tongID) {
    if (tongID == 0) {
        return;
    }
    if (IsPlayerApplyJoinTong(tongID)) {
        UICommonFun::ShowError(kErrorAlreadyApplied);
        return;
    }
    Send(c2s_apply_join_tong_request, {static_cast<int32_t>(tongID)});
}

void TongData::RequestGetApplyJoinList() {
    if (!CanOptBase()) {
        return;
    }
    Send(c2s_get_apply_join_list_data_request, {_applyJoinListClientVersion});
}

void TongData::AgreeJoinApplication(uint32_t playerID, bool isAgree) {
    // The applicant leaves the list without waiting for the server's answer, and the event fires
    // only if there was an entry to remove.
    Send(c2s_agree_join_tong_application, {static_cast<int32_t>(playerID), isAgree ? 1 : 0});
    auto it = std::find(m_TongApplyInfoList.begin(), m_TongApplyInfoList.end(), playerID);
    if (it != m_TongApplyInfoList.end()) {
        m_TongApplyInfoList.erase(it);
        EventManager::Inst().FireEvent(EVENT_TYPE_N_RemovePlayerJoinTongApplication);
    }
}

void TongData::AgreeAllJoinApply(bool isAgree) {
    for (uint32_t id : m_TongApplyInfoList) {
        // One request for each applicant, so the list must stay whole until the loop ends. Unlike
        // the single answer, the event below fires even for an empty list.
        Send(c2s_agree_join_tong_application, {static_cast<int32_t>(id), isAgree ? 1 : 0});
    }
    m_TongApplyInfoList.clear();
    EventManager::Inst().FireEvent(EVENT_TYPE_N_RemovePlayerJoinTongApplication);
}

void TongData::ApplyTongInfo() {
    const Player* player = ClientPlayer();
    if (player == nullptr || player->m_TongID == 0) {
        return;
    }
    Send(c2s_apply_tong_info_request, {_lastInfoUpdateCount});
}

void TongData::ApplyTongRoster() {
    const Player* player = ClientPlayer();
    if (player == nullptr || player->m_TongID == 0) {
        return;
    }
    if (NetClient* client = NetClient::Ins(); client != nullptr && s_DoApplyTongRosterRequest) {
        s_DoApplyTongRosterRequest(*client, _lastRosterUpdateCount, true);
    }
}

void TongData::RequestSearchTong(uint32_t tongID) {
    // The guild already held is answered from memory, and the event fires before this call
    // returns.
    if (tongID == m_FetchTong.tongID) {
        EventManager::Inst().FireEvent(EVENT_TYPE_N_RespondFetchTongInfo);
        return;
    }
    // Emptied before asking, so the previous guild is not shown as the result. Until the answer
    // comes the held id is 0, and a repeated search is sent again.
    m_FetchTong.Reset();
    Send(c2s_fetch_tong_info_request, {static_cast<int32_t>(tongID)});
}

void TongData::RequestTongHistory() {
    // Tells the server what is held of all four parts of the chat: both histories, the rooms and
    // the red packet.
    Send(c2s_request_tong_history, {_memberVersion, _chatVersion, m_TongRoomUpdateCount,
                                    static_cast<int32_t>(m_RedPacketInfo.redPacketID)});
}

void TongData::SortRoster(int32_t nSortType) {
    SortRoster(m_Rosters, nSortType);
}

void TongData::SortRoster(MemberList& list, int32_t nSortType) {
    // Type 0 gives every member the key 0, so the cup alone decides.
    auto key = [nSortType](const TongMemberInfo& m) -> int64_t {
        switch (nSortType) {
            case 1:
                return m.groupID;
            case 2:
                return m.donate;
            case 3:
                return m.tbCup;
            default:
                return 0;
        }
    };
    // An unknown type leaves the list in its present order.
    if (nSortType < 0 || nSortType > 3) {
        return;
    }
    // Larger keys come first and ties go to CupBefore: by donation, 30 stands before 10, and two
    // members at 30 are ordered by cup. Both sides are dereferenced, so the list must hold no
    // empty pointers.
    std::sort(list.begin(), list.end(), [&key](const auto& a, const auto& b) {
        const int64_t ka = key(*a);
        const int64_t kb = key(*b);
        if (ka != kb) {
            return ka > kb;
        }
        return CupBefore(*a, *b);
    });
}

void TongData::OnMsgNotify(int32_t code) {
    // Groups the codes by what has to be fetched again: the roster, the guild's own data or both.
    // Each fetch is skipped for a player without a guild.
    switch (code) {
        case 1:
        case 13:
        case 20:
        case 30:
            ApplyTongRoster();
            break;
        case 22:
        case 28:
            ApplyTongRoster();
            ApplyTongInfo();
            break;
        case 16:
        case 31:
            ApplyTongInfo();
            break;
        default:
            break;
    }
}

}  // namespace game
