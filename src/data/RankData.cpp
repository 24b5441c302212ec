/*
 * Caches leaderboard pages by genre and page number and limits how often each is requested. A
 * request first stamps its page and goes out only if the old stamp has passed. The answer is read
 * whole into temporaries, stored under the genre and page it names, and then announced by an
 * event. Local and cross-server rankings share this path through templates and differ in row
 * layout, cooldown and sender.
 */
#include "data/RankData.h"

#include <string>

#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetUtil.h"

namespace game {

namespace {

// The totals in front of a page's rows.
struct PageHead {
    // Widths follow the message; StorePage widens the small ones to int32_t.
    uint8_t genre = 0;
    uint8_t page = 0;
    uint16_t totalCount = 0;
    uint16_t selfRank = 0;
    int32_t selfPoint = 0;
    int32_t selfParam = 0;
    uint8_t rowCount = 0;
};

// The read order is the message's, not the struct's: the point comes before the role id. The two
// overloads also differ in where param stands, so they cannot be merged.
bool ReadRow(BinaryReader& br, RankData::RankRoleData& row) {
    return br.ReadInt32(row.point) && br.ReadUInt32(row.roleID) && br.ReadInt32(row.param);
}

bool ReadRow(BinaryReader& br, RankData::RemoteRankData& row) {
    return br.ReadInt32(row.point) && br.ReadInt32(row.param) && br.ReadUInt32(row.roleID) &&
           br.ReadUInt32(row.roleID2);
}

// Reads the head and every row before anything changes, so an answer cut short leaves the page
// as it was instead of overwriting it with rows of zeros.
template <class Row>
bool ReadPage(BinaryReader& br, int64_t rowBytes, PageHead& head, std::vector<Row>& rows) {
    uint16_t unused = 0;
    // Two leading bytes are read and dropped, then 15 bytes of totals follow in exactly this
    // order.
    if (!br.ReadUInt16(unused) || !br.ReadUInt8(head.genre) || !br.ReadUInt8(head.page) ||
        !br.ReadUInt16(head.totalCount) || !br.ReadUInt16(head.selfRank) ||
        !br.ReadInt32(head.selfPoint) || !br.ReadInt32(head.selfParam) ||
        !br.ReadUInt8(head.rowCount)) {
        ZvLog::Warning("rank page too short for its totals");
        return false;
    }
    // rowBytes must equal what the matching ReadRow consumes. A full page of 50 local rows needs
    // 50 x 12 = 600 bytes. Once this holds, the loop below need not test each read.
    if (head.rowCount * rowBytes > br.Remaining()) {
        ZvLog::Warning("rank page of " + std::to_string(head.rowCount) +
                       " rows runs past its message");
        return false;
    }
    rows.resize(head.rowCount);
    for (Row& row : rows) {
        ReadRow(br, row);
    }
    return true;
}

template <class Row>
void StorePage(RankData::PageCache<Row>& info, const PageHead& head, const std::vector<Row>& rows) {
    // The totals describe the whole ranking, so an answer for any page refreshes them, while the
    // rows go only under the page named in the head.
    info.totalCount = head.totalCount;
    info.selfRank = head.selfRank;
    info.selfPoint = head.selfPoint;
    info.selfParam = head.selfParam;
    std::vector<Row>& page = info.pageDatas[head.page];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i < page.size()) {
            page[i] = rows[i];
        } else {
            page.push_back(rows[i]);
        }
    }
}

// Stamps the page before it is asked, whether or not the request then goes out; false while its
// stamp has not passed.
bool StampPage(std::map<int32_t, int32_t>& times, int32_t page, int32_t coolDown) {
    const int32_t now = ZvTime::GetNowUnixTime();
    int32_t& time = times[page];
    // A page never asked starts at 0 and passes. Asked at second 1000 with a cooldown of 300, it
    // is stamped 1300, refused up to and including 1300 and allowed from 1301.
    if (time != 0 && time >= now) {
        return false;
    }
    time = now + coolDown;
    return true;
}

}  // namespace

// Dropping the caches also drops their page stamps, and the top-three stamp is zeroed, so the next
// login can request everything at once.
void RankData::ClearData() {
    m_RankInfos.clear();
    m_RemoteRankInfos.clear();
    m_TopRoleID1 = 0;
    m_TopRoleID2 = 0;
    m_TopRoleID3 = 0;
    m_TopCup1 = 0;
    m_TopCup2 = 0;
    m_TopCup3 = 0;
    _requestTopTime = 0;
}

bool RankData::UpdateRankData(NetUtil& net, int32_t) {
    PageHead head;
    std::vector<RankRoleData> rows;
    // 12 bytes a row: point, role id and param. The size argument goes unused, as the reader's
    // remaining bytes set the limit.
    if (!ReadPage(net.m_ReadBr, 12, head, rows)) {
        return false;
    }
    StorePage(GetRankInfo(static_cast<RANK_GENRE>(head.genre)), head, rows);
    // Fired after the store, so that listeners already find the new rows.
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncRankData, head.genre);
    return true;
}

bool RankData::UpdateRemoteRankData(NetUtil& net, int32_t) {
    PageHead head;
    std::vector<RemoteRankData> rows;
    // 16 bytes a row, four more than a local one for the second role id.
    if (!ReadPage(net.m_ReadBr, 16, head, rows)) {
        return false;
    }
    StorePage(GetRemoteRankInfo(static_cast<REMOTE_RANK_GENRE>(head.genre)), head, rows);
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncRemoteRankData, head.genre);
    return true;
}

void RankData::UpdatePresentData(NetUtil&, int32_t) {}

RankData::RankInfo& RankData::GetRankInfo(RANK_GENRE rankGenre) {
    return m_RankInfos[rankGenre];
}

RankData::RemoteRankInfo& RankData::GetRemoteRankInfo(REMOTE_RANK_GENRE rankGenre) {
    return m_RemoteRankInfos[rankGenre];
}

bool RankData::IsRankTopCanRebate() const {
    if (DataManager::Inst == nullptr) {
        return false;
    }
    const RebateData& rebate = DataManager::Inst->m_Rebate;
    // Slot order must match kTopRebateIDs: first place goes with reward 55, second with 56, third
    // with 57.
    const uint32_t slots[3] = {m_TopRoleID1, m_TopRoleID2, m_TopRoleID3};
    for (int i = 0; i < 3; ++i) {
        if (slots[i] != 0 && rebate.CanGetRebate(kTopRebateIDs[i], true, false)) {
            return true;
        }
    }
    return false;
}

void RankData::RequestRankPage(RANK_GENRE rankGenre, int32_t page) {
    // Stamps live in the genre's own cache, so page 1 of one ranking does not hold back page 1 of
    // another.
    if (!StampPage(GetRankInfo(rankGenre).requestPageTimes, page, kPageCoolDown)) {
        return;
    }
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(c2s_request_get_rank_data, {rankGenre, page}, true);
    }
}

void RankData::RequestRemoteRankPage(REMOTE_RANK_GENRE rankGenre, int32_t page) {
    if (!StampPage(GetRemoteRankInfo(rankGenre).requestPageTimes, page, kRemotePageCoolDown)) {
        return;
    }
    NetClient* client = NetClient::Ins();
    // The sender is a function pointer that stays null until the relay installs it. Genre and page
    // travel as one byte each, as they do in the answer's head.
    if (client != nullptr && s_DoGetRemoteRankData != nullptr) {
        s_DoGetRemoteRankData(*client, static_cast<uint8_t>(rankGenre), static_cast<uint8_t>(page));
    }
}

void RankData::RequestTopRank() {
    const int32_t now = ZvTime::GetNowUnixTime();
    if (_requestTopTime >= now) {
        return;
    }
    NetClient* client = NetClient::Ins();
    if (client != nullptr && s_DoRequestLastRankTop3 != nullptr) {
        s_DoRequestLastRankTop3(*client);
    }
    // Set even when nothing could be sent, so a call without a client or sender also starts the
    // 600-second wait.
    _requestTopTime = now + kTopCoolDown;
}

void RankData::ClearRankCD(RANK_GENRE rankGenre) {
    // Only the stamps go; rows and totals stay available until a fresh answer arrives.
    GetRankInfo(rankGenre).requestPageTimes.clear();
}

void RankData::ClearRemoteRankCD(REMOTE_RANK_GENRE rankGenre) {
    GetRemoteRankInfo(rankGenre).requestPageTimes.clear();
}

}  // namespace game
