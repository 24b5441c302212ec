/*
 * Draws the part that team-competition windows have in common: a list of places fed from the
 * competition store, a count-down and the player's gold. A derived window calls BindTeamList while
 * it is set up and ShowTeam when it shows; ShowTeam chooses how many leading places are revealed,
 * asks for the members and draws. After that, store events redraw the rows or the whole window,
 * while FrameLoop drives the clock and the reveal. Both paths draw through RenderRow, which takes
 * its member from RowMember, so _showFillAniRankCount alone decides which places are still hidden.
 */
#include "ui/activity/UICompeteTeamPanel.h"

#include <algorithm>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"
#include "world/World.h"

namespace game {

namespace {

DataManager* Data() {
    return DataManager::Inst;
}

}  // namespace

// The handlers capture this, so the view's children must not fire them once the window is gone.
// The row renderer has to be in place before RefreshMemberList sets the item count, since that is
// what makes the list draw its rows.
void UICompeteTeamPanel::BindTeamList() {
    using namespace platform::ui;
    _timer = UIBind::Child<TextField>(m_View, "timer");
    _memberList = UIBind::Child<List>(m_View, "memberList");
    if (_memberList != nullptr) {
        _memberList->itemRenderer = [this](int index, Object* row) { RenderRow(index, row); };
    }
    // The gold button is optional: a layout without it shows the gold nowhere.
    _goldBtn = m_View != nullptr ? dynamic_cast<Button*>(m_View->GetChild("goldBtn")) : nullptr;
    if (_goldBtn != nullptr) {
        _goldBtn->onClick.Add([] { UICommonFun::OnGoldAddBtnClick(); });
    }
    if (Button* back = UIBind::Child<Button>(m_View, "backBtn")) {
        back->onClick.Add([this] { Hide(); });
    }
    if (Button* rule = UIBind::Child<Button>(m_View, "ruleBtn")) {
        rule->onClick.Add([this] { CompeteData::ShowCompeteRuleByCompeteType(m_CompeteType); });
    }
}

const CompeteTypeSetting* UICompeteTeamPanel::TypeSetting() const {
    return FindRow(&ConfigExport::GetCompeteTypeSetting, m_CompeteType);
}

// A missing setting or a negative count gives 0, so the list is never asked for a negative number
// of rows.
int32_t UICompeteTeamPanel::MaxMemberCount() const {
    const CompeteTypeSetting* setting = TypeSetting();
    return setting != nullptr ? std::max(0, setting->maxmembercount) : 0;
}

const CompeteData::CompeteMemberData& UICompeteTeamPanel::RowMember(int32_t index) const {
    const DataManager* data = Data();
    // The count is compared with a zero-based index: a count of 4 reveals rows 0 to 3, and row 4
    // still gets the empty member. At -1 the test is skipped and every index goes to the store.
    if (data == nullptr || (_showFillAniRankCount != -1 && index >= _showFillAniRankCount)) {
        return CompeteData::_InvalidMemberData;
    }
    return data->m_CompeteData.GetMemberDataByIndex(m_CompeteType, index);
}

void UICompeteTeamPanel::RevealOwnPlace() {
    const DataManager* data = Data();
    // A count of -1 means that every place is already shown. Raising it to the player's rank would
    // start the reveal again and hide the places behind that rank.
    if (data == nullptr || _showFillAniRankCount < 0) {
        return;
    }
    // The rank is one-based, so it serves directly as a count: rank 4 turns a count of 1 into 4
    // and shows rows 0 to 3. A lower rank leaves the count as it is.
    _showFillAniRankCount = std::max(_showFillAniRankCount,
                                     data->m_CompeteData.GetSelfRankByCompeteType(m_CompeteType));
}

void UICompeteTeamPanel::ShowTeam(bool revealOwnPlace) {
    DataManager* data = Data();
    // Despite its name, the store's flag is true once the list has been presented. Without a store
    // there is nothing to reveal, so the animation stays off as well.
    const bool presented =
        data == nullptr || data->m_CompeteData.IsFirstShowTeamMemberList(m_CompeteType);
    _showFillAniRankCount = presented ? -1 : INIT_FILL_MEMBER_COUNT;
    _nextTimeFillMemberAni = _FILL_MEMBER_ANI_INTERVAL;
    if (revealOwnPlace) {
        RevealOwnPlace();
    }
    if (data != nullptr) {
        data->m_CompeteData.DoRequestCompeteTeamMemberList(m_CompeteType);
    }
    // Rows read the reveal count while they are drawn, so it must be settled before this call. The
    // drawing uses what the store holds now; the members just asked for arrive later with the
    // update event.
    RefreshPanel();
    if (data != nullptr) {
        // Set as soon as the reveal starts, not when it ends: a window closed halfway and opened
        // again shows every place at once.
        data->m_CompeteData.SetFirstShowTeamMemberList(m_CompeteType, true);
    }
}

void UICompeteTeamPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_OnSyncPlayerGold:
            RefreshGold();
            break;
        // New names or members touch only the rows, while new team info can also change the
        // count-down and whatever else the derived window draws, hence the full refresh below.
        // Neither resets the reveal count, so hidden places stay hidden.
        case EVENT_TYPE_N_RespondGetPlayerName:
        case EVENT_TYPE_N_RespondGetTongName:
        case EVENT_TYPE_N_OnUpdateCompeteTeamMemberList:
            RefreshTeamMembers();
            break;
        case EVENT_TYPE_N_OnUpdateCompeteTeamInfo:
            RefreshPanel();
            break;
        default:
            break;
    }
}

void UICompeteTeamPanel::AppendPlaceTexts(std::vector<std::string>& texts) const {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const CompeteData& compete = data->m_CompeteData;
    // Reads the store directly and not through RowMember, so places the animation still hides are
    // listed too.
    for (int32_t i = 0; i < compete.GetMemberListCount(m_CompeteType); ++i) {
        const CompeteData::CompeteMemberData& member =
            compete.GetMemberDataByIndex(m_CompeteType, i);
        texts.push_back("place " + std::to_string(i + 1) + ": " +
                        compete.GetMemberName(member.uMemberID) + " " +
                        UICommonFun::FormatNum(member.uValue));
    }
}

void UICompeteTeamPanel::RefreshGold() {
    const DataManager* data = Data();
    if (_goldBtn != nullptr && data != nullptr) {
        _goldBtn->SetTitle(std::to_string(data->m_Player.m_Gold));
    }
}

void UICompeteTeamPanel::RefreshMemberList() {
    if (_memberList != nullptr) {
        _memberList->SetNumItems(MaxMemberCount());
    }
    if (DataManager* data = Data()) {
        data->m_Cache.DoRequestRoleCache();
        data->m_Cache.DoRequestTongCache();
    }
}

void UICompeteTeamPanel::RefreshTimeCD(float dt, bool force) {
    _nextTimeCDRefresh -= dt;
    if (_nextTimeCDRefresh > 0 && !force) {
        return;
    }
    // The interval restarts from its full length, so a long frame causes one redraw and no
    // catching up. A forced call also restarts it.
    _nextTimeCDRefresh = _TIME_REFRESH_INTERVAL;
    const DataManager* data = Data();
    const World* world = World::Current();
    const CompeteData::CompeteTeamData* team =
        data != nullptr ? data->m_CompeteData.GetCompeteTeamData(m_CompeteType) : nullptr;
    int64_t left = 0;
    if (team != nullptr && world != nullptr) {
        // An end time already passed is clamped to 0; a missing team or world leaves the same 0 on
        // the clock.
        left = std::max<int64_t>(0, static_cast<int64_t>(team->uEndTime) - world->GetServerTime());
    }
    if (_timer != nullptr) {
        _timer->SetText(UICommonFun::FormatTime(static_cast<int32_t>(left), false, false));
    }
}

void UICompeteTeamPanel::RenderRow(int32_t index, platform::ui::Object* object) {
    auto* row = dynamic_cast<platform::ui::Component*>(object);
    if (row == nullptr) {
        return;
    }
    const CompeteData::CompeteMemberData& member = RowMember(index);
    const World* world = World::Current();
    // The test for 0 keeps an empty place from being marked as the player's own while the client's
    // player ID is 0 too.
    const bool own =
        world != nullptr && member.uMemberID != 0 && member.uMemberID == world->m_ClientPlayerID;
    UIComFill::SetPage(row, "players", own ? 0 : 1);
    UIAvatarCom::CompeteMemberComRender(
        member.uMemberID, dynamic_cast<platform::ui::Component*>(row->GetChild("head")),
        [](uint32_t) {});
    RenderPlace(index, *row, member);
}

void UICompeteTeamPanel::RenderRowAt(int32_t index) {
    if (_memberList == nullptr || index < 0 || index >= _memberList->numItems()) {
        return;
    }
    // A row's position among the list's children can differ from its item index, so the index is
    // converted first; when there is no child for it, nothing is drawn.
    if (platform::ui::Object* row =
            _memberList->GetChildAt(_memberList->ItemIndexToChildIndex(index))) {
        RenderRow(index, row);
    }
}

void UICompeteTeamPanel::ShowNextFillMemberAni(float dt) {
    if (_showFillAniRankCount == -1) {
        return;
    }
    _nextTimeFillMemberAni -= dt;
    if (_nextTimeFillMemberAni >= 0) {
        return;
    }
    _nextTimeFillMemberAni = _FILL_MEMBER_ANI_INTERVAL;
    // The old count is the index of the next hidden row, and it must be raised before drawing or
    // RowMember would still return the empty member. With a count of 4, row 4 (place 5) is drawn
    // and the count becomes 5.
    const int32_t revealed = _showFillAniRankCount++;
    RenderRowAt(revealed);
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    // The place just revealed may name a player not cached yet: asked for now, so that the name
    // answer redraws the list.
    data->m_Cache.DoRequestRoleCache();
    data->m_Cache.DoRequestTongCache();
    if (revealed < MaxMemberCount()) {
        // A headless run's trace of the place just revealed.
        const CompeteData& compete = data->m_CompeteData;
        const uint32_t member = compete.GetMemberDataByIndex(m_CompeteType, revealed).uMemberID;
        std::string shown = member != 0 ? compete.GetMemberName(member) : "no one";
        if (shown.empty()) {
            shown = "player " + std::to_string(member);
        }
        ZvLog::Info("competition " + std::to_string(m_CompeteType) + ": place " +
                    std::to_string(revealed + 1) + " shows " + shown);
    }
    // Back to -1 once all places are out. If the player's own rank already revealed the whole
    // list, the next step finds no row to draw, logs nothing and ends the animation here.
    if (_showFillAniRankCount >= MaxMemberCount()) {
        _showFillAniRankCount = -1;
    }
}

void UICompeteTeamPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    RefreshTimeCD(dt, false);
    ShowNextFillMemberAni(dt);
}

}  // namespace game
