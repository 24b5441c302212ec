/*
 * Shows the recommended guilds out of the guild store and sends the player's requests about them.
 * OnShow and the refresh button only ask; the answer comes back as an event to OnNotifyUI, and
 * RefreshTongList then sets the row count so that OnTongRender fills the rows. A row whose guild
 * name is not cached queues its id, RefreshTongList sends the queued ids, and the name reply
 * triggers another redraw. The cool-down lives in the store and is polled each frame, so the
 * button needs no event of its own.
 */
#include "ui/guild/UIRecommendTong.h"

#include <cmath>

#include "core/EventType.h"
#include "data/CacheData.h"
#include "data/DataManager.h"
#include "data/TongData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/TongWindowFun.h"
#include "ui/widgets/UIComFill.h"

namespace game {

using TongWindowFun::Data;

namespace {

// The whole seconds left of the list's cool-down; 0 or less when it has run out.
int32_t CoolDownSeconds() {
    // The cast drops any fraction: 0.9 left reads as 0, so the button is offered again during the
    // last part of a second. Without data the result is 0, which counts as run out.
    const DataManager* data = Data();
    return data != nullptr ? static_cast<int32_t>(data->m_Tong.m_RequestRecommendTongTime) : 0;
}

// Empty when the name is not cached; this only looks and does not queue a request, so it suits the
// const report as well as the rows.
std::string TongName(const DataManager& data, uint32_t tongID) {
    const CacheData::TongNameCache* cache = data.m_Cache.GetTongCache(tongID);
    return cache != nullptr ? cache->Name : std::string();
}

}  // namespace

void UIRecommendTong::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _createBtn = UIBind::Child<Button>(m_View, "createBtn");
    _searchBtn = UIBind::Child<Button>(m_View, "searchBtn");
    _refreshBtn = UIBind::Child<Button>(m_View, "refreshBtn");
    _recomList = UIBind::Child<List>(m_View, "list");
    if (_recomList != nullptr) {
        _recomList->itemRenderer = [this](int index, Object* item) { OnTongRender(index, item); };
    }
    if (_createBtn != nullptr) {
        _createBtn->onClick.Add([] { TongWindowFun::Open(UI_WND::WT_CreateTong); });
    }
    if (_searchBtn != nullptr) {
        _searchBtn->onClick.Add([] { TongWindowFun::Open(UI_WND::WT_SearchTong); });
    }
    if (_refreshBtn != nullptr) {
        _refreshBtn->onClick.Add([this] { OnRefreshBtnClick(); });
    }
    TongWindowFun::BindBgHide(*this, "backBtn");
}

void UIRecommendTong::OnShow() {
    UIBasePanel::OnShow();
    // Showing asks again without starting the cool-down; the answer draws the list.
    if (DataManager* data = Data()) {
        // OnRefreshBtnClick differs from this call in the second argument alone.
        data->m_Tong.RequestGetTongListData(false, false);
    }
}

void UIRecommendTong::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    if (_refreshBtn == nullptr) {
        return;
    }
    const int32_t left = CoolDownSeconds();
    if (left <= 0) {
        _refreshBtn->SetTitle(UICommonFun::GetUIStr("refresh"));
        _refreshBtn->SetGrayed(false);
    } else {
        _refreshBtn->SetTitle(UICommonFun::FormatTime(left, false, false));
        _refreshBtn->SetGrayed(true);
    }
}

void UIRecommendTong::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_TongOnChangePlayerTongNotify:
            // The event tells of a change of guild, not of its direction. Without this test a
            // change that leaves the player guildless would also close the list and open the guild
            // home.
            if (TongWindowFun::InTong()) {
                Hide();
                TongWindowFun::Open(UI_WND::WT_TongMain);
            }
            break;
        case EVENT_TYPE_N_OnSyncTongListData:
            RefreshTongList();
            break;
        case EVENT_TYPE_N_OnSyncPlayerApplyJoinTongList:
        case EVENT_TYPE_N_RespondGetTongName:
            // Neither event changes which guilds are listed, only what their rows show: the
            // applied mark or the name. The redraw comes kRefreshDelay, 0.05 s, after the event.
            DelayCall(kRefreshDelay,
                      DelayCallAction::Bind<&UIRecommendTong::RefreshTongList>(this));
            break;
        default:
            break;
    }
}

void UIRecommendTong::RefreshTongList() {
    DataManager* data = Data();
    if (data == nullptr || _recomList == nullptr) {
        return;
    }
    // The request must follow the row count: drawing the rows is what queues the ids of unnamed
    // guilds. In the other order those ids would wait for the next refresh.
    _recomList->SetNumItems(static_cast<int>(data->m_Tong.m_RecommendTongList.size()));
    data->m_Cache.DoRequestTongCache();
}

void UIRecommendTong::OnTongRender(int index, platform::ui::Object* item) {
    using namespace platform::ui;
    DataManager* data = Data();
    auto* row = dynamic_cast<Component*>(item);
    const TongData::SimpleList* list =
        data != nullptr ? &data->m_Tong.m_RecommendTongList : nullptr;
    // The tests run left to right, so the list is known to exist before its size is read, and the
    // index to be in range before the entry is looked at.
    if (row == nullptr || list == nullptr || index < 0 || index >= static_cast<int>(list->size()) ||
        (*list)[static_cast<std::size_t>(index)] == nullptr) {
        return;
    }
    const TongData::TongSimpleInfo& info = *(*list)[static_cast<std::size_t>(index)];
    const uint32_t tongID = info.tongID;
    row->SetData(tongID);
    // Rows are reused, so the name is emptied first. Otherwise a guild still waiting for its name
    // would show the one of the guild drawn here before.
    UIComFill::SetText(row, "name", "");
    if (data->m_Cache.GetTongCache(tongID) != nullptr) {
        UIComFill::SetText(row, "name", TongName(*data, tongID));
    } else {
        // This only queues the id. The reply arrives as EVENT_TYPE_N_RespondGetTongName, which
        // redraws the list with the name now in the cache.
        data->m_Cache.AddRequestTongCache(tongID);
    }
    UIComFill::SetText(row, "lvl", std::to_string(info.level));
    UIComFill::SetText(
        row, "memberCount",
        UICommonFun::FormatStr(UICommonFun::GetUIStr("memberCount"), info.memberCount,
                               TongWindowFun::MemberLimit(info.level)));
    UIComFill::SetText(row, "totalValue", std::to_string(info.totalCup));
    UIComFill::SetText(row, "needValue", std::to_string(info.autoJoinCup));
    // Page 1 marks a guild already applied to, page 0 one that is not.
    UIComFill::SetPage(row, "applyed", data->m_Tong.IsPlayerApplyJoinTong(tongID) ? 1 : 0);
    if (auto* fetch = UIBind::Child<Button>(row, "fetchBtn")) {
        // Set replaces the handler where Add would stack one per redraw, and a click would then
        // also act for guilds shown here earlier. The id is captured by value because the store
        // may replace the list, and with it info, before the click.
        fetch->onClick.Set([tongID] {
            TongWindowFun::Open(UI_WND::WT_TongInfo, static_cast<int32_t>(tongID));
            if (DataManager* d = Data()) {
                d->m_Tong.RequestSearchTong(tongID);
            }
        });
    }
    if (auto* apply = UIBind::Child<Button>(row, "applyBtn")) {
        apply->onClick.Set([tongID] {
            if (DataManager* d = Data()) {
                d->m_Tong.RequestJoinTong(tongID);
            }
        });
    }
}

void UIRecommendTong::OnRefreshBtnClick() {
    if (DataManager* data = Data()) {
        data->m_Tong.RequestGetTongListData(false, true);
    }
}

std::vector<std::string> UIRecommendTong::GetReportTexts() const {
    const DataManager* data = Data();
    if (data == nullptr) {
        return {};
    }
    // The title stands first and one line per guild follows, such as "Foxes lv 3 12/30 applied". A
    // guild without a cached name is reported by its id, so its line can still be told from the
    // others.
    std::vector<std::string> texts = {UICommonFun::GetUIStr("RecommendTongTitle")};
    for (const auto& info : data->m_Tong.m_RecommendTongList) {
        if (info == nullptr) {
            continue;
        }
        const std::string name = TongName(*data, info->tongID);
        texts.push_back((name.empty() ? std::to_string(info->tongID) : name) + " lv " +
                        std::to_string(info->level) + " " + std::to_string(info->memberCount) +
                        "/" + std::to_string(TongWindowFun::MemberLimit(info->level)) +
                        (data->m_Tong.IsPlayerApplyJoinTong(info->tongID) ? " applied" : ""));
    }
    // Uses the same test as FrameLoop, so the report agrees with the button: 12 left gives
    // "refresh in 12 s", 0 gives "refresh ready".
    const int32_t left = CoolDownSeconds();
    texts.push_back(left <= 0 ? "refresh ready" : "refresh in " + std::to_string(left) + " s");
    return texts;
}

}  // namespace game
