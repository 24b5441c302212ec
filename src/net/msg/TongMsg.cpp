/*
 * Fills the name cache with guild names from the server and announces them with one event.
 * Registering also hands the cache the function that requests such names, which closes the loop
 * between request and answer.
 */
#include "net/msg/TongMsg.h"

#include <string>

#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetUtil.h"
#include "net/msg/GuildMsg.h"

namespace game {

namespace {

// A guild id, its level and its name of 32 bytes.
constexpr int32_t kTongNameBytes = 32;
// One entry takes 37 bytes, so an answer with 10 names needs 370 bytes after its count. The
// handler checks this before reading, which is why the reads in its loop go unchecked.
constexpr int64_t kTongNameEntryBytes = 4 + 1 + kTongNameBytes;

}  // namespace

void TongMsg::Register(NetClientMsg& msg) {
    CacheData::s_DoGetTongNameRequest = &GuildMsg::DoGetTongNameRequest;
    msg.RegisterRecvDataCallBack(s2c_respond_get_tong_name, &OnRespondGetTongName);
}

void TongMsg::OnRespondGetTongName(NetClient& client, BinaryReader& br) {
    uint8_t count = 0;
    if (!br.ReadUInt8(count)) {
        return;
    }
    if (br.Remaining() < kTongNameEntryBytes * count) {
        ZvLog::Error("respond get tong name: " + std::to_string(count) + " names do not fit in " +
                     std::to_string(br.Stream().Length()) + " bytes");
        return;
    }
    for (uint8_t i = 0; i < count; ++i) {
        uint32_t tongID = 0;
        uint8_t level = 0;
        std::string name;
        br.ReadUInt32(tongID);
        br.ReadUInt8(level);
        client.m_NetUtil->ReadTextTrim(kTongNameBytes, name);
        if (DataManager::Inst != nullptr) {
            DataManager::Inst->m_Cache.UpdateTongCache(tongID, level, name);
        }
    }
    // Fired once after the last entry, and also for a count of 0.
    EventManager::Inst().FireEvent(EVENT_TYPE_N_RespondGetTongName);
}

}  // namespace game
