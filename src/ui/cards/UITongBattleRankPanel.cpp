/*
 * Draws a window with two tabs, the guild-battle ranking and a preview of the auction lots per
 * band of places. Showing it requests the ranking and meanwhile draws what the guild store holds;
 * the sync event then redraws it. Ranking rows take guild and leader names from the cache and
 * queue those it lacks, and the redraw sends the queued requests. The next guild-name answer runs
 * the same redraw, which picks up the names. The preview reads only the config tables.
 */
#include "ui/cards/UITongBattleRankPanel.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/AuctionDropSetting.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/TongWindowFun.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

namespace {

using TongWindowFun::Data;
using TongWindowFun::Open;
using TongWindowFun::SelfID;
using TongWindowFun::SetText;

// Page of a ranking row's "rank" controller for fourth place and below; pages 0 to 2 belong to the
// first three places.
constexpr int kOtherPlace = 3;

}  // namespace

void UITongBattleRankPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _baseWnd = UIBind::Child<Component>(m_View, "bg");
    // Only the lookup matters here: a layout without this controller is recorded in the BindLog at
    // once, while SetPage later finds it by name.
    UIBind::Ctrl(_baseWnd, "tab");
    for (auto [name, tab] : {std::pair{"tab1", kRankTab}, std::pair{"tab2", kPreviewTab}}) {
        if (auto* button = UIBind::Child<Button>(_baseWnd, name)) {
            UIComFill::SetVisible(button, "red", false);
            // The closure copies its tab number, since the loop variables are gone when a click
            // arrives. Clicking the tab already open redraws it.
            button->onClick.Add([this, index = tab] {
                _showIndex = index;
                RefreshTab();
            });
        }
    }
    for (const char* close : {"closeBtn", "backBtn"}) {
        if (auto* button = UIBind::Child<Button>(_baseWnd, close)) {
            button->onClick.Add([this] { Hide(); });
        }
    }
    UIBind::Ctrl(m_View, "tab");
    _tongList = UIBind::Child<List>(m_View, "GuildRankList");
    _previewList = UIBind::Child<List>(m_View, "PreviewList");
    _selfRank = UIBind::Child<TextField>(m_View, "rankvalue");
    _selfLevel = UIBind::Child<TextField>(m_View, "guildlvl");
    _selfCup = UIBind::Child<TextField>(m_View, "totalValue");
    if (_tongList != nullptr) {
        _tongList->itemRenderer = [this](int index, Object* row) { OnRankListRender(index, row); };
    }
    if (_previewList != nullptr) {
        _previewList->itemRenderer = [this](int index, Object* row) {
            OnPreviewListRender(index, row);
        };
    }
}

void UITongBattleRankPanel::OnShow() {
    UIBasePanel::OnShow();
    // Each show starts on the ranking again, whatever tab was open when the window was hidden.
    _showIndex = kRankTab;
    UIComFill::SetPage(_baseWnd, "tab", 0);
    if (DataManager* data = Data()) {
        data->m_Tong.RequestTongBattleRank();
    }
    RefreshTab();
}

void UITongBattleRankPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // Player names alone do not redraw: a leader's name shows with the next guild-name answer
    // or ranking sync.
    if (evt == EVENT_TYPE_N_RespondGetTongName || evt == EVENT_TYPE_N_OnSyncTongBattleRank) {
        RefreshRank();
    }
    // A name answer changes neither the place nor the cups that the line reports, so only a
    // ranking sync logs one.
    if (evt == EVENT_TYPE_N_OnSyncTongBattleRank) {
        LogRedrawn();
    }
}

void UITongBattleRankPanel::RefreshTab() {
    // Tabs count from 1 and controller pages from 0, so kPreviewTab (2) turns to page 1.
    UIComFill::SetPage(m_View, "tab", _showIndex - 1);
    if (_showIndex == kRankTab) {
        RefreshRank();
    } else if (_showIndex == kPreviewTab) {
        RefreshPreview();
    }
}

void UITongBattleRankPanel::RefreshRank() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const TongData& tong = data->m_Tong;
    SetText(_selfRank, std::to_string(tong.m_TBRank));
    SetText(_selfCup, std::to_string(tong.m_TBTotalCup));
    SetText(_selfLevel, std::to_string(tong.m_Level));
    if (_tongList != nullptr) {
        // Sizing the list has its rows drawn by OnRankListRender, which queues the names it lacks;
        // the two requests below must therefore come after it.
        _tongList->SetNumItems(static_cast<int>(tong.m_TongBattleRankList.size()));
    }
    data->m_Cache.DoRequestTongCache();
    data->m_Cache.DoRequestRoleCache();
}

void UITongBattleRankPanel::OnRankListRender(int index, platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    DataManager* data = Data();
    if (row == nullptr || data == nullptr || index < 0 ||
        index >= static_cast<int>(data->m_Tong.m_TongBattleRankList.size())) {
        return;
    }
    const TongData::TongSimpleInfo* info =
        data->m_Tong.m_TongBattleRankList[static_cast<std::size_t>(index)].get();
    if (info == nullptr) {
        return;
    }
    // Index 1, second place, turns to page 1 and gets no number text; index 3 turns to page 3 and
    // shows "4".
    if (index < kOtherPlace) {
        UIComFill::SetPage(row, "rank", index);
    } else {
        UIComFill::SetPage(row, "rank", kOtherPlace);
        UIComFill::SetText(row, "rankValue", std::to_string(index + 1));
    }
    UIComFill::SetText(row, "totalValue", std::to_string(info->totalCup));
    UIComFill::SetText(row, "guildlvl", std::to_string(info->level));
    CacheData& cache = data->m_Cache;
    if (const CacheData::TongNameCache* name = cache.GetTongCache(info->tongID)) {
        UIComFill::SetText(row, "guildname", name->Name);
    } else {
        // Blanked so that a row drawn before for another guild does not keep that guild's name.
        UIComFill::SetText(row, "guildname", "");
        cache.AddRequestTongCache(info->tongID);
    }
    // Stays empty while the role is not cached, so the text is formatted with an empty name until
    // a later redraw.
    std::string leader;
    if (const CacheData::RoleNameCache* role = cache.GetRoleCache(info->masterID)) {
        leader = role->RoleName;
    } else {
        cache.AddRequestRoleCache(info->masterID, 0);
    }
    UIComFill::SetText(row, "leadername",
                       UICommonFun::FormatStr(UICommonFun::GetUIStr("mastername"), leader));
}

void UITongBattleRankPanel::RefreshPreview() {
    const ConfigExport* tables = ConfigManager::Tables();
    if (_previewList != nullptr && tables != nullptr) {
        _previewList->SetNumItems(static_cast<int>(tables->m_AuctionDropSettings.Size()));
    }
}

void UITongBattleRankPanel::OnPreviewListRender(int index, platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    // The rows are the settings by id, from 1 on; a gap leaves its row as it was.
    const AuctionDropSetting* drop = FindRow(&ConfigExport::GetAuctionDropSetting, index + 1);
    if (row == nullptr || drop == nullptr) {
        return;
    }
    // Only the first band has page 0; a band with minrank 4 and maxrank 10 reads "4-10".
    UIComFill::SetPage(row, "rank", index == 0 ? 0 : 1);
    UIComFill::SetText(row, "rankValue",
                       std::to_string(drop->minrank) + "-" + std::to_string(drop->maxrank));
    auto* items = UIBind::Child<platform::ui::List>(row, "itemList");
    if (items == nullptr) {
        return;
    }
    items->SetData(drop->id);
    std::vector<AuctionDropItem> shown;
    for (const AuctionDropItem& item : AuctionDropItems(*drop)) {
        // Entries with a droptype of 0 or less are left out, so cell numbers count the shown items
        // only.
        if (item.item.droptype > 0) {
            shown.push_back(item);
        }
    }
    // The renderer keeps its own copy of the filtered items, because it can be called after this
    // method has returned. It is set before the count, so that sizing the list draws with this
    // row's items.
    items->itemRenderer = [shown](int i, platform::ui::Object* cell) {
        if (i < 0 || i >= static_cast<int>(shown.size())) {
            return;
        }
        const AuctionDropItem& item = shown[static_cast<std::size_t>(i)];
        const AuctionDropShown amount = ShowAuctionAmount(item.amount);
        auto* com = dynamic_cast<platform::ui::Component*>(cell);
        UIItemCom::RefreshItemCom(com, item.item.droptype, item.item.dropparam, amount.count, true);
        if (!amount.rate.empty()) {
            UIComFill::SetPage(com, "rate", 1);
            UIComFill::SetText(com, "rate", amount.rate);
        } else {
            // Turned back explicitly, since a reused cell may still show an earlier item's rate.
            UIComFill::SetPage(com, "rate", 0);
        }
    };
    items->SetNumItems(static_cast<int>(shown.size()));
}

std::vector<std::string> UITongBattleRankPanel::GetReportTexts() const {
    const DataManager* data = Data();
    if (data == nullptr) {
        return {};
    }
    return {"own place " + std::to_string(data->m_Tong.m_TBRank),
            "cups " + std::to_string(data->m_Tong.m_TBTotalCup)};
}

}  // namespace game
