#pragma once
// What the top-up and benefit window tests share: the bundled account after its handshake
// syncs with purchases offered, reward, package and present rows and their groups written into the
// configuration, the reward store's counts, taps that let the UI run a moment, and the texture
// counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "tests/support/SdkHostTestSupport.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIResManager.h"

namespace zvtest {

class BenefitWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        ASSERT_TRUE(m_Harness.AwaitHandshakeSyncs());
    }

    static game::ConfigExport& Tables() { return *game::ConfigManager::Inst->m_Configs; }
    template <class Map, class Row>
    static void Put(Map& rows, int32_t id, Row row) {
        if (auto* found = rows.Find(id)) {
            *found = std::move(row);
        } else {
            rows.Insert(id, std::move(row));
        }
    }
    // A reward of a group: progress kind, goal, claim limit and present; no cost.
    static void PutRebate(int32_t id, int32_t group, int32_t presentID, int32_t type, int32_t param,
                          int32_t count, int32_t limit = 1) {
        game::RebateSetting row;
        row.rebateid = id;
        row.group = group;
        row.enable = 1;
        row.presentid = presentID;
        row.achievetype = type;
        row.achieveparam = param;
        row.achievecount = count;
        row.limitcount = limit;
        Put(Tables().m_RebateSettings, id, row);
    }
    static void PutRedeem(int32_t id, int32_t group, int32_t presentID, int32_t price,
                          int32_t limit = 1, int32_t openday = 0, int32_t lastday = 0) {
        game::RedeemSetting row;
        row.redeemid = id;
        row.group = group;
        row.presentid = presentID;
        row.limitcount = limit;
        row.price = price;
        row.openday = openday;
        row.lastday = lastday;
        row.desc = id;
        Put(Tables().m_RedeemSettings, id, row);
    }
    // A present of (type, parameter, count) drops; a card choice of selectCount copies.
    static void PutPresent(int32_t id, std::vector<std::array<int32_t, 3>> drops,
                           int32_t selectCount = 0, int32_t selectQuality = 0) {
        game::PresentSetting row;
        row.presentid = id;
        for (const auto& drop : drops) {
            row.droptype.push_back(drop[0]);
            row.dropparam.push_back(drop[1]);
            row.dropcount.push_back(drop[2]);
        }
        row.selectcardcount = selectCount;
        row.selectcardquality = selectQuality;
        Put(Tables().m_PresentSettings, id, row);
    }
    static void SetRebateGroup(int32_t group, std::vector<int32_t> ids) {
        game::ConfigManager::Inst->_rebateGroup[group] = std::move(ids);
    }
    static void SetRedeemGroup(int32_t group, std::vector<int32_t> ids) {
        game::ConfigManager::Inst->_redeemGroup[group] = std::move(ids);
    }

    game::RebateData& Rebates() { return m_Harness.Data().m_Rebate; }
    void Claimed(int32_t rebateID, int32_t count = 1) {
        Rebates().m_RebateCounts[rebateID] = count;
    }
    void Bought(int32_t redeemID, int32_t count = 1) { Rebates().m_RedeemCounts[redeemID] = count; }
    void Progress(game::SACHIEVE_TYPE type, int32_t value) {
        Rebates().m_AchieveCounts[type] = value;
    }

    template <class T>
    T* Open(game::UI_WND wnd) {
        m_Harness.Open(wnd);
        m_Harness.Advance(0.4f);
        return m_Harness.Window<T>(wnd);
    }
    void Tap(const std::string& path) {
        ASSERT_TRUE(m_Harness.Driver().Tap(path)) << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.1f);
    }
    void Click(const std::string& path) {
        ASSERT_TRUE(m_Harness.Driver().FireClick(path)) << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.1f);
    }
    // The path of the list's row of that index, the row named after its index.
    std::string RowPath(const std::string& list, int index) {
        platform::ui::Object* row = m_Harness.Driver().Find(list, index);
        if (row == nullptr) {
            return list + ".<no row " + std::to_string(index) + ">";
        }
        row->SetName("row" + std::to_string(index));
        return list + ".row" + std::to_string(index);
    }
    int Page(const std::string& path, const std::string& ctrl) {
        return m_Harness.Driver().Page(path, ctrl);
    }
    bool Visible(const std::string& path) { return m_Harness.Driver().Visible(path); }
    std::string Text(const std::string& path) { return m_Harness.Driver().Text(path); }
    bool Grayed(const std::string& path) { return m_Harness.Driver().Grayed(path); }
    // The references the resource manager holds on a UI texture.
    int TextureRefs(int32_t resID) const {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(resID);
        return it != counts.end() ? it->second : 0;
    }
    bool Shown(game::UI_WND wnd) const { return m_Harness.UI().m_WndMgr->IsPanelShow(wnd); }
    // The bodies of the requests of that id sent since the last call.
    std::vector<std::vector<uint8_t>> Requests(uint16_t id) {
        std::vector<std::vector<uint8_t>> bodies = m_Harness.SentBodies(id);
        std::vector<std::vector<uint8_t>> fresh(
            bodies.begin() + static_cast<std::ptrdiff_t>(std::min(bodies.size(), m_Seen[id])),
            bodies.end());
        m_Seen[id] = bodies.size();
        return fresh;
    }

    // The first two bytes of a body as the little-endian id they carry (a reward, a group).
    static int32_t IdOf(const std::vector<uint8_t>& body) {
        return body.size() < 2 ? -1 : body[0] | (body[1] << 8);
    }
    // The ids the claims (or group claims, or purchases) sent since the last call name.
    std::vector<int32_t> SentIds(uint16_t id, std::size_t offset = 0) {
        std::vector<int32_t> ids;
        for (const std::vector<uint8_t>& body : Requests(id)) {
            ids.push_back(body.size() < offset + 2 ? -1 : body[offset] | (body[offset + 1] << 8));
        }
        return ids;
    }

    // Purchases are offered, on the session's server 1.
    FixedSdkHost m_Host;
    mutable WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
    std::map<uint16_t, std::size_t> m_Seen;
};

}  // namespace zvtest
