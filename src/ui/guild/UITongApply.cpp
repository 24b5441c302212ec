/*
 * Shows the pending applications held by the guild store and passes the manager's answers back to
 * it. OnShow asks for the list and draws what is already there; later events from the store lead
 * to RefreshInfo, which sets the row count, counters and empty note anew. OnApplyRender fills a
 * row from the role cache or queues the applicant for a request, which RefreshInfo sends once the
 * row count is set.
 */
#include "ui/guild/UITongApply.h"

#include <cstddef>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "data/CacheData.h"
#include "data/DataManager.h"
#include "data/TongData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/shared/TongWindowFun.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"

namespace game {

using TongWindowFun::Data;
using TongWindowFun::SetText;

void UITongApply::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _applyList = UIBind::Child<List>(m_View, "applyList");
    if (_applyList != nullptr) {
        _applyList->itemRenderer = [this](int index, Object* row) { OnApplyRender(index, row); };
    }
    _memberCount = UIBind::Child<TextField>(m_View, "count");
    _applyCount = UIBind::Child<TextField>(m_View, "applyValue");
    _noApply = UIBind::Child<TextField>(m_View, "noApply");
    _agreeAllBtn = UIBind::Child<Button>(m_View, "agreeBtn");
    _ignoreAllBtn = UIBind::Child<Button>(m_View, "ignoreBtn");
    // Captures nothing and looks the data up at the click, so the copies held by the two buttons
    // stay valid after Init returns.
    const auto answerAll = [](bool isAgree) {
        if (DataManager* data = Data()) {
            data->m_Tong.AgreeAllJoinApply(isAgree);
        }
    };
    if (_agreeAllBtn != nullptr) {
        _agreeAllBtn->onClick.Add([answerAll] { answerAll(true); });
    }
    if (_ignoreAllBtn != nullptr) {
        _ignoreAllBtn->onClick.Add([answerAll] { answerAll(false); });
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UITongApply::OnShow() {
    UIBasePanel::OnShow();
    if (DataManager* data = Data()) {
        data->m_Tong.RequestGetApplyJoinList();
    }
    // Draws at once from the store instead of waiting for the answer;
    // EVENT_TYPE_N_OnSyncApplyJoinListData draws again when the list comes.
    RefreshInfo();
}

void UITongApply::OnNotifyUI(int32_t evt) {
    switch (evt) {
        // These are the events that change the window's content: a role's name arriving, an
        // application removed, and the whole list synced.
        case EVENT_TYPE_N_RespondGetPlayerName:
        case EVENT_TYPE_N_RemovePlayerJoinTongApplication:
        case EVENT_TYPE_N_OnSyncApplyJoinListData:
            RefreshInfo();
            break;
        default:
            break;
    }
}

std::string UITongApply::MemberCountText() {
    const DataManager* data = Data();
    if (data == nullptr) {
        return {};
    }
    const TongLevelSetting* level =
        FindRow(&ConfigExport::GetTongLevelSetting, data->m_Tong.m_Level);
    // A level without a table row gives a limit of 0, so 12 members would read "12/0".
    return std::to_string(data->m_Tong.m_MemberCount) + "/" +
           std::to_string(level != nullptr ? level->maxmembercount : 0);
}

void UITongApply::RefreshInfo() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const std::size_t count = data->m_Tong.m_TongApplyInfoList.size();
    if (_applyList != nullptr) {
        _applyList->SetNumItems(static_cast<int>(count));
    }
    // Has to come after the row count is set, since drawing the rows is what queues the applicants
    // missing from the cache.
    data->m_Cache.DoRequestRoleCache();
    SetText(_applyCount, std::to_string(count));
    SetText(_memberCount, MemberCountText());
    if (_noApply != nullptr) {
        // The note takes the place of the rows and shows only when there are none.
        _noApply->SetVisible(count == 0);
    }
}

void UITongApply::OnApplyRender(int index, platform::ui::Object* obj) {
    using namespace platform::ui;
    auto* row = dynamic_cast<Component*>(obj);
    DataManager* data = Data();
    // The data and the sign of the index are tested before the cast and the size, so nothing is
    // read through null and no negative index is converted.
    if (row == nullptr || data == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= data->m_Tong.m_TongApplyInfoList.size()) {
        return;
    }
    // Copied by value for the handlers below. An index would go stale, because an answer removes
    // its entry from the store: with applicants 7 and 9, answering 7 moves 9 from index 1 to 0.
    const uint32_t applicant = data->m_Tong.m_TongApplyInfoList[static_cast<std::size_t>(index)];
    if (const CacheData::RoleNameCache* role = data->m_Cache.GetRoleCache(applicant)) {
        UIComFill::SetText(row, "playerName", role->RoleName);
        UIComFill::SetText(row, "scordValue", std::to_string(role->Cup));
        UIAvatarCom::PlayerComRender(applicant, 0, UIBind::Child<Component>(row, "avatar"),
                                     nullptr);
    } else {
        // Queued only; RefreshInfo sends it, and EVENT_TYPE_N_RespondGetPlayerName redraws the row
        // with the data.
        data->m_Cache.AddRequestRoleCache(applicant, 0);
    }
    // A reused row answers for the applicant it shows now.
    const auto answer = [applicant](bool isAgree) {
        if (DataManager* now = Data()) {
            now->m_Tong.AgreeJoinApplication(applicant, isAgree);
        }
    };
    if (auto* agree = UIBind::Child<Button>(row, "agreeBtn")) {
        // Set drops the handler of the applicant drawn here before; with Add, one click would
        // answer for both.
        agree->onClick.Set([answer] { answer(true); });
    }
    if (auto* ignore = UIBind::Child<Button>(row, "ignoreBtn")) {
        ignore->onClick.Set([answer] { answer(false); });
    }
}

std::vector<std::string> UITongApply::GetReportTexts() const {
    const DataManager* data = Data();
    if (data == nullptr) {
        return {};
    }
    // Gives lines such as "applications 2" and "members 12/30", taken from the store and so
    // independent of whether the text fields were found.
    return {"applications " + std::to_string(data->m_Tong.m_TongApplyInfoList.size()),
            "members " + MemberCountText()};
}

}  // namespace game
