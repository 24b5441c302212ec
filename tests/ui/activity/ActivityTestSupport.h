#pragma once
// What the activity window tests share: the bundled account logged in with the login's pop-ups
// closed, feature rows set open or shut, the server time moved to a clock time of the device's
// day, and taps that advance the UI a moment.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/LogicDef.h"
#include "platform/engine/Clock.h"
#include "tests/support/WindowHarness.h"
#include "world/Player.h"
#include "world/World.h"

namespace zvtest {

class ActivityWindowTest : public ::testing::Test {
protected:
    using SYS = game::LogicDef::SYS_TYPE;

    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        ASSERT_TRUE(m_Harness.RichAccount()) << "missing " << m_Harness.Failure();
        ASSERT_TRUE(m_Harness.CloseLoginPopUps());
    }
    void TearDown() override { platform::engine::Clock::Instance().SetUtcOffsetSeconds(0); }

    static game::ConfigExport& Tables() { return *game::ConfigManager::Inst->m_Configs; }
    // The feature's row: open at 0 cups, or at cups no player has.
    static void SetSys(SYS type, bool open) { SetOpenCup(type, open ? 0 : 1000000); }
    static void SetOpenCup(SYS type, int32_t cup) {
        auto& rows = Tables().m_SysOpenSettings;
        const auto id = static_cast<int32_t>(type);
        if (rows.Find(id) == nullptr) {
            rows.Insert(id, game::SysOpenSetting{id});
        }
        *rows.Find(id) = game::SysOpenSetting{id, cup, 0, 0};
    }
    // The values list of a setting; the row is added when missing.
    static void SetValues(game::CONST_CONFIG_KEY key, std::vector<int32_t> values) {
        auto& rows = Tables().m_ConfigSettings;
        const auto id = static_cast<int32_t>(key);
        if (rows.Find(id) == nullptr) {
            rows.Insert(id, game::ConfigSetting{id, 0, {}});
        }
        rows.Find(id)->values = std::move(values);
    }
    // The setting's row taken out of the table, as a configuration without it reads.
    static void RemoveSetting(game::CONST_CONFIG_KEY key) {
        auto& rows = Tables().m_ConfigSettings;
        std::vector<game::ConfigSetting> kept;
        for (const auto& [id, row] : rows) {
            if (id != static_cast<int32_t>(key)) {
                kept.push_back(row);
            }
        }
        rows.Clear();
        for (game::ConfigSetting& row : kept) {
            rows.Insert(row.id, std::move(row));
        }
    }
    void SetCup(int32_t cup) { m_Harness.GetWorld().GetClientPlayer()->m_Cup = cup; }
    // The server time moved to the clock time of the device's current day.
    int32_t SetClock(int32_t secondsAfterDayBegin) {
        game::World& world = m_Harness.GetWorld();
        const int32_t now = world.GetServerTime();
        const int32_t target = game::World::GetDayBeginSecond(now) + secondsAfterDayBegin;
        world.m_ServerTimeDiff += target - now;
        return target;
    }
    void Tap(const std::string& path) {
        ASSERT_TRUE(m_Harness.Driver().Tap(path)) << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.1f);
    }
    // The tap handlers of what may lie outside its scroll view, without the hit test.
    void Click(const std::string& path) {
        ASSERT_TRUE(m_Harness.Driver().FireClick(path)) << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.1f);
    }
    // The path of the list's row of that index. Rows come unnamed; each is named after its index
    // here so that the driver's path reads reach it.
    std::string RowPath(const std::string& list, int index) {
        platform::ui::Object* row = m_Harness.Driver().Find(list, index);
        if (row == nullptr) {
            return list + ".<no row " + std::to_string(index) + ">";
        }
        row->SetName("row" + std::to_string(index));
        return list + ".row" + std::to_string(index);
    }
    bool Shown(game::UI_WND wnd) const { return m_Harness.UI().m_WndMgr->IsPanelShow(wnd); }

    mutable WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

}  // namespace zvtest
