/*
 * Gives the card window tests a running client and short ways to arrange and read it. SetUp starts
 * the harness and waits until the login's syncs are in. A case then fills the stores through Own
 * and Deck, or edits table rows through CardRow, UpRow, PreviewRow and SetConfig, and after that
 * calls Open, so that the window is built from those values. Results are read back through the
 * driver and through Shown, Noticed and TextureRefs.
 */
#pragma once
// The card windows on the bundled data, logged in against the bundled game server, with the
// player's cards, decks and balances written straight into the stores as their syncs write them,
// and table rows changed in place where a case needs other numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/CardSetting.h"
#include "config/tables/CardUpLevel.h"
#include "config/tables/ConfigSetting.h"
#include "config/tables/UpSkillPreviewSetting.h"
#include "core/ZvObjectPool.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "platform/ui/TestDriver.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"
#include "world/EngineObj.h"

namespace zvtest {

class CardWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        // A sync that arrived later could write over the cards and decks a case has set, so
        // nothing is arranged before they are all in.
        ASSERT_TRUE(m_Harness.AwaitHandshakeSyncs());
    }

    game::CardData& Cards() { return m_Harness.Data().m_Card; }
    game::ConfigExport& Tables() { return *game::ConfigManager::Inst->m_Configs; }
    platform::ui::TestDriver& D() { return m_Harness.Driver(); }

    // Only these cards are owned, as (id, level, copies).
    void Own(const std::vector<std::array<int32_t, 3>>& cards) {
        // The cards that came with the login are removed first, otherwise they would count as
        // owned beside the listed ones.
        Cards().m_CardList.clear();
        for (const auto& [id, level, copies] : cards) {
            m_Harness.GiveCard(id, level, copies);
        }
    }
    // The deck in use and its ten slots.
    void Deck(int32_t index, std::array<int32_t, 10> slots) {
        Cards().m_UseBattleCardGroup = index;
        // Decks are numbered from 1 while the array starts at 0, so deck 1 is entry 0. An index of
        // 0 would reach before the array.
        Cards().m_BattleCardGroups[index - 1].m_CardIDs = slots;
    }
    game::CardSetting& CardRow(int32_t id) { return *Tables().m_CardSettings.Find(id); }
    game::CardUpLevel& UpRow(int32_t quality, int32_t level) {
        // The manager hands the row out as const, and the cast lets a case change the table row
        // itself, so the window sees the new number. The pair of quality and level has to exist,
        // as the pointer is not checked.
        return const_cast<game::CardUpLevel&>(
            *game::ConfigManager::Inst->GetCardUpLevel(quality, level));
    }
    game::UpSkillPreviewSetting& PreviewRow(int32_t id) {
        return *Tables().m_UpSkillPreviewSettings.Find(id);
    }
    void SetConfig(int32_t key, int32_t value) {
        game::ConfigSetting row{key, value, {}};
        // Works for keys with and without a row in the bundled table: an existing row is replaced
        // whole, a missing one is added.
        if (game::ConfigSetting* found = Tables().m_ConfigSettings.Find(key)) {
            *found = row;
        } else {
            Tables().m_ConfigSettings.Insert(key, row);
        }
    }

    game::UIBasePanel* Open(game::UI_WND wnd, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0,
                            int32_t p4 = 0) {
        game::UIBasePanel* panel = m_Harness.Open(wnd, p1, p2, p3, p4);
        m_Harness.Advance(0.1f);
        return panel;
    }
    void Close(game::UI_WND wnd) {
        m_Harness.Hide(wnd);
        m_Harness.Advance(0.5f);
    }
    bool Shown(game::UI_WND wnd) const { return m_Harness.UI().m_WndMgr->IsPanelShow(wnd); }
    std::string UIText(const std::string& key) const {
        return game::ConfigManager::Inst->GetStr(game::LAN_TYPE::UI, key);
    }
    std::string ErrorText(int32_t number) const {
        return game::ConfigManager::Inst->GetStr(game::LAN_TYPE::Error, number);
    }
    bool Noticed(const std::string& text) const {
        const std::vector<std::string> notices = m_Harness.Notices();
        return std::find(notices.begin(), notices.end(), text) != notices.end();
    }
    int32_t TextureRefs(int32_t resID) {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(resID);
        return it != counts.end() ? it->second : 0;
    }
    static int32_t IdleModels() { return game::ZvObjectPool<game::EngineObj>::GetCount(); }

    WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

}  // namespace zvtest
