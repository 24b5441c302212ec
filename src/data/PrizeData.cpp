/*
 * Keeps the player's mails and tells the windows once a burst of changes is over. RequestPrizeList
 * empties the list and asks the server; the mails then come in singly through UpdatePrize, which
 * decodes each into a pooled record and adds it or swaps it for the older one. Changes restart a
 * short countdown, and FrameLoop fires the event when it runs out. Sorting waits until
 * GetPrizeArray is called with _isSort down. Claim and delete calls just send requests;
 * SetPrizeGetPresent is what marks a mail claimed in the list.
 */
#include "data/PrizeData.h"

#include <algorithm>
#include <cstdio>

#include "core/EventManager.h"
#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "core/ZvTime.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetUtil.h"
#include "world/World.h"

namespace game {

namespace {

// Registers the mail pool during static initialisation; the constant is there for that call and is
// not read.
[[maybe_unused]] const bool kPooled =
    ZvPoolManager::AddPool<PrizeData::PrizeInfo>("PrizeData::PrizeInfo");

// Parked in the offline request cache when the session is down.
void Send(SCLIENT_SERVER_PROTOCOL id, std::initializer_list<int32_t> params) {
    // Without a client there is nowhere to park the request, so it is dropped silently.
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(id, params, true);
    }
}

bool SortBefore(const std::unique_ptr<PrizeData::PrizeInfo>& a,
                const std::unique_ptr<PrizeData::PrizeInfo>& b) {
    if (!a || !b) {
        // Empty entries go to the end. Two empty ones answer false both ways, as a sort order must
        // for equal elements.
        return a && !b;
    }
    // Claim state outranks age: an unclaimed mail sent at 100 stands before a claimed one sent at
    // 900.
    if (a->m_IsGetPresent != b->m_IsGetPresent) {
        return !a->m_IsGetPresent;
    }
    if (a->m_SendTime != b->m_SendTime) {
        return a->m_SendTime > b->m_SendTime;
    }
    return a->m_PrizeID < b->m_PrizeID;
}

}  // namespace

void PrizeData::PrizeInfo::Reset() {
    m_PrizeID = 0;
    m_Title.clear();
    m_Desc.clear();
    m_IsGetPresent = false;
    m_Money = 0;
    m_Gold = 0;
    m_SendTime = 0;
    // UpdatePrize appends to these lists, so anything left from the record's last use would show
    // up as attachments of the new mail.
    m_DropTypes.clear();
    m_DropIDs.clear();
    m_DropCounts.clear();
}

PrizeData::~PrizeData() {
    ReturnAll();
}

void PrizeData::ReturnAll() {
    for (std::unique_ptr<PrizeInfo>& info : m_PrizeArray) {
        // The records go back to the pool before the clear, which then only removes empty
        // pointers.
        ZvObjectPool<PrizeInfo>::Return(std::move(info));
    }
    m_PrizeArray.clear();
}

void PrizeData::ClearData() {
    ReturnAll();
    m_HaveNewMsg = false;
    m_NextRequestTime = 0;
    _isSort = false;
}

void PrizeData::RequestPrizeList() {
    ClearData();
    // Starting the countdown here means the windows get a change event even when the server has no
    // mail to send.
    _dataChangeEvtTime = kDataChangeEvtDelay;
    m_HaveNewMsg = false;
    Send(c2s_get_prize_info_request, {});
    // This has to follow ClearData, which sets the time to 0.
    m_NextRequestTime = ZvTime::GetNowUnixTime() + kNextRequestSeconds;
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnNewMessageResponse, 1);
}

void PrizeData::UpdatePrize(uint32_t prizeID, NetUtil& net, int32_t size) {
    std::unique_ptr<PrizeInfo> info = ZvObjectPool<PrizeInfo>::Get();
    info->Reset();
    info->m_PrizeID = prizeID;
    BinaryReader& reader = net.m_ReadBr;
    uint8_t claimed = 0;
    uint16_t textLength = 0;
    uint8_t attachmentBytes = 0;
    // The reads follow the order of the fields in the message, and the chain stops at the first
    // one that fails.
    const bool fixedRead = net.ReadTextTrim(32, info->m_Title) && reader.ReadInt32(info->m_Money) &&
                           reader.ReadInt32(info->m_Gold) && reader.ReadInt32(info->m_SendTime) &&
                           reader.ReadUInt8(claimed) && reader.ReadUInt16(textLength) &&
                           reader.ReadUInt8(attachmentBytes);
    // A byte count that is not whole attachments would read into the text: dropped like a mail
    // whose size does not add up.
    if (!fixedRead || size != textLength + attachmentBytes + kFixedMessageBytes ||
        attachmentBytes % kAttachmentBytes != 0) {
        std::puts("Parse Prize Data Error");
        // The record goes back to its pool, and an older mail with the same id stays listed
        // unchanged.
        ZvObjectPool<PrizeInfo>::Return(std::move(info));
        return;
    }
    info->m_IsGetPresent = claimed != 0;
    // An attachment is 1 + 2 + 4 = 7 bytes. The check above made the count a multiple of 7, so 14
    // runs down to 7 and then exactly 0.
    for (int32_t left = attachmentBytes; left > 0; left -= kAttachmentBytes) {
        uint8_t dropType = 0;
        uint16_t dropID = 0;
        int32_t dropCount = 0;
        reader.ReadUInt8(dropType);
        reader.ReadUInt16(dropID);
        reader.ReadInt32(dropCount);
        // The three lists grow together, so one index finds the type, id and count of the same
        // attachment.
        info->m_DropTypes.push_back(dropType);
        info->m_DropIDs.push_back(dropID);
        info->m_DropCounts.push_back(dropCount);
    }
    // The text comes after the attachments in the message, so it can be read only once they are
    // consumed.
    net.ReadTextTrim(textLength, info->m_Desc);
    // A mail is known by its id: the server's answer for a listed mail is that mail's newer state,
    // not another mail, so it takes the old record's place (and may sort elsewhere now).
    auto known = std::find_if(
        m_PrizeArray.begin(), m_PrizeArray.end(),
        [prizeID](const auto& listed) { return listed && listed->m_PrizeID == prizeID; });
    if (known != m_PrizeArray.end()) {
        // The old record is returned first; assigning over it would destroy it instead of giving
        // it back to the pool.
        ZvObjectPool<PrizeInfo>::Return(std::move(*known));
        *known = std::move(info);
        _isSort = false;
    } else {
        m_PrizeArray.push_back(std::move(info));
    }
    // Each mail starts the delay afresh, so mails that arrive less than 0.1 seconds apart share
    // one event.
    _dataChangeEvtTime = kDataChangeEvtDelay;
}

void PrizeData::SetPrizeGetPresent(uint32_t prizeID) {
    for (std::unique_ptr<PrizeInfo>& info : m_PrizeArray) {
        if (info && info->m_PrizeID == prizeID) {
            info->m_IsGetPresent = true;
        }
    }
    // A claimed mail belongs behind the unclaimed ones, so the next GetPrizeArray has to sort
    // again.
    _isSort = false;
    _dataChangeEvtTime = kDataChangeEvtDelay;
}

void PrizeData::FrameLoop(float deltaTime) {
    if (_dataChangeEvtTime <= 0.0f) {
        return;
    }
    _dataChangeEvtTime -= deltaTime;
    if (_dataChangeEvtTime <= 0.0f) {
        // The countdown is set to 0 before the event fires, so a new delay started by a handler is
        // not overwritten. With frames of 0.04 seconds the event comes in the third.
        _dataChangeEvtTime = 0.0f;
        EventManager::Inst().FireEvent(EVENT_TYPE_N_GetPrizeInfoRespond);
    }
}

const std::vector<std::unique_ptr<PrizeData::PrizeInfo>>& PrizeData::GetPrizeArray() {
    if (!_isSort) {
        _isSort = true;
        // The member list itself is reordered. The pointers move but the records do not, so a
        // pointer from GetPrize survives the sort.
        std::stable_sort(m_PrizeArray.begin(), m_PrizeArray.end(), SortBefore);
    }
    return m_PrizeArray;
}

PrizeData::PrizeInfo* PrizeData::GetPrize(uint32_t prizeID) {
    for (std::unique_ptr<PrizeInfo>& info : m_PrizeArray) {
        if (info && info->m_PrizeID == prizeID) {
            // The pointer is borrowed: once the mailbox is cleared or a newer state of this mail
            // arrives, the record is back in the pool.
            return info.get();
        }
    }
    return nullptr;
}

void PrizeData::GetPrizePresent(uint32_t prizeID) {
    // The cast carries the id's 32 bits unchanged in the signed parameter, even for ids above
    // 2147483647.
    Send(c2s_request_get_prize_present, {static_cast<int32_t>(prizeID)});
}

void PrizeData::GetAllPresent() {
    GetPrizePresent(0);
}

void PrizeData::RemoveAllPrize() {
    Send(c2s_remove_prize_request, {0});
}

int32_t PrizeData::GetLeftTime(int32_t sendTime, bool isGetPresent) const {
    const World* world = World::Current();
    // Send times are in server time, so the world's clock is preferred; without a world the local
    // clock stands in.
    const int64_t now = world != nullptr ? world->GetServerTime() : ZvTime::GetNowUnixTime();
    // The sum is taken in 64 bits because a late send time plus the lifetime can pass the 32-bit
    // limit. Sent at 1000000 and seen at 1600000, an unclaimed mail has 1604800 - 1600000 = 4800
    // seconds left, while a claimed one ended at 1259200 and gives 0.
    const int64_t left = static_cast<int64_t>(sendTime) +
                         (isGetPresent ? kClaimedLifeSeconds : kUnclaimedLifeSeconds) - now;
    return left > 0 ? static_cast<int32_t>(left) : 0;
}

bool PrizeData::IsShowPrizeRed() const {
    // Announced mail shows the dot whatever the list holds; the unclaimed mails count only while
    // m_LoginNotice is set.
    if (m_HaveNewMsg) {
        return true;
    }
    if (!m_LoginNotice) {
        return false;
    }
    return std::any_of(
        m_PrizeArray.begin(), m_PrizeArray.end(),
        [](const std::unique_ptr<PrizeInfo>& info) { return info && !info->m_IsGetPresent; });
}

}  // namespace game
