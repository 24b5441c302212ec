/*
 * Shows the outcome of a finished battle: cups, streaks, damage, both players and the rewards.
 * Init binds the controls, then OnShow works out the layout, stores the win flag and countdown,
 * and fills the window from the battle data. Names and rewards that arrive later come in as
 * events, which redraw only the part they concern. FrameLoop runs the countdown, and OnHide drops
 * the rewards and the win image. GetReportTexts gives the same results as text without touching
 * the controls.
 */
#include "ui/battle/UIBattleResult.h"

#include <cmath>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/DummyBattleSetting.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "core/ZvRandom.h"
#include "data/BattleData.h"
#include "data/CacheData.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "net/NetClient.h"
#include "msg/SceneObjectMsg.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/battle/BattleResultText.h"
#include "ui/battle/UIBattleMainText.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIItemCom.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

using BattleMainText::SetShown;
using BattleMainText::SetText;

// A non-null result also proves DataManager::Inst is set. RefreshPanel, RefreshOpponent, OnHide
// and GetReportTexts rely on this when they use Inst without a check of their own.
const BattleData* Battle() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Battle : nullptr;
}

void SetVar(platform::ui::TextField* field, const std::string& name, const std::string& value) {
    if (field != nullptr) {
        field->SetVar(name, value);
    }
}

}  // namespace

UIBattleResult::UIBattleResult() : UIBasePanel(UI_WND::WT_BattleResult) {}

void UIBattleResult::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    // Controls ending in 1 or L, and those with Me or My, belong to the local player; 2, R and
    // Other belong to the opponent. The setters skip null controls, so a layout may lack some of
    // them.
    _avatar1 = UIBind::Child<Component>(m_View, "playerMe");
    _avatar2 = UIBind::Child<Component>(m_View, "playerOther");
    _name1 = UIBind::Child<TextField>(m_View, "nameMe");
    _name2 = UIBind::Child<TextField>(m_View, "nameOther");
    _cup1 = UIBind::Child<TextField>(m_View, "score1");
    _cup2 = UIBind::Child<TextField>(m_View, "score2");
    _addCup1 = UIBind::Child<TextField>(m_View, "score1add");
    _addCup2 = UIBind::Child<TextField>(m_View, "score2add");
    _strikeCup1 = UIBind::Child<TextField>(m_View, "winstrike1");
    _strikeCup2 = UIBind::Child<TextField>(m_View, "winstrike2");
    _dmg1 = UIBind::Child<TextField>(m_View, "dmgMe");
    _dmg2 = UIBind::Child<TextField>(m_View, "dmgOther");
    _roundCount = UIBind::Child<TextField>(m_View, "round");
    _tongName1 = UIBind::Child<TextField>(m_View, "MyGuildName");
    _tongName2 = UIBind::Child<TextField>(m_View, "OtherGuildName");
    _rewardList = UIBind::Child<List>(m_View, "awardList");
    _petAddCupL = UIBind::Child<TextField>(m_View, "winpet1");
    _petAddCupR = UIBind::Child<TextField>(m_View, "winpet2");
    _lightWin = UIBind::Child<Loader>(m_View, "lightWin");
    _arenaCount1 = UIBind::Child<TextField>(m_View, "arenaCount1");
    _arenaCount2 = UIBind::Child<TextField>(m_View, "arenaCount2");
    _autoTime = UIBind::Child<TextField>(m_View, "autoTime");
    _header = UIBind::Ctrl(m_View, "header");
    if (_rewardList != nullptr) {
        // Set before RefreshRewards first gives the list a count, so that rows can be filled. It
        // captures this, so the panel must outlive the list's use of the callback, as with the
        // button handlers below.
        _rewardList->itemRenderer = [this](int index, Object* item) {
            OnRewardListRender(index, item);
        };
    }
    if (auto* detail = UIBind::Child<Button>(m_View, "detailBtn")) {
        detail->onClick.Add([this] { OnDetailBtnClick(); });
    }
    if (auto* confirm = UIBind::Child<Button>(m_View, "confirmBtn")) {
        confirm->onClick.Add([this] { OnCloseBtnClick(); });
    }
}

void UIBattleResult::OnShow() {
    UIBasePanel::OnShow();
    // RefreshPanel can only show these labels, never hide them, so a bonus from an earlier battle
    // would stay visible without this reset.
    SetShown(_petAddCupL, false);
    SetShown(_petAddCupR, false);
    const BattleData* battle = Battle();
    if (battle == nullptr) {
        return;
    }
    const BattleResultText::FinishLayout layout = BattleResultText::LayoutOf(
        battle->m_FinishType, battle->m_FinishRoundCount, BattleResultText::ClientWon(*battle));
    // Must be stored before RefreshPanel, which picks cups, streaks and the pet label by it.
    // OnHide reads it again to decide whether the win image has to be released.
    _isWin = layout.isWin;
    _showAutoTime = layout.autoTime;
    // An empty text is written when the round is not shown, which wipes the number left by an
    // earlier battle.
    SetText(_roundCount,
            layout.showRound ? std::to_string(battle->m_FinishRoundCount) : std::string());
    SetShown(_dmg1, layout.showRound);
    SetShown(_dmg2, layout.showRound);
    if (_header != nullptr) {
        _header->SetSelectedIndex(layout.header);
    }
    if (_isWin) {
        UICommonFun::PlaySound(kWinSoundRes);
        UICommonFun::FullLoaderImg(_lightWin, kLightWinRes, std::nullopt, nullptr);
    }
    RefreshPanel();
    // This kind of result leaves the reward list alone here, and OnHide likewise keeps its award
    // data.
    if (battle->m_FinishType != BattleResultText::kAutoCloseFinishType) {
        RefreshRewards();
    }
}

// Runs on show and again whenever a name or guild answer arrives, so it must be repeatable. It
// leaves the countdown, sound and reward list untouched.
void UIBattleResult::RefreshPanel() {
    const BattleData* battle = Battle();
    if (battle == nullptr) {
        return;
    }
    const auto cups = BattleResultText::Cups(*battle, _isWin);
    const auto changes = BattleResultText::CupChanges(*battle, _isWin);
    SetText(_cup1, cups.mine);
    SetText(_cup2, cups.theirs);
    SetText(_addCup1, changes.mine);
    SetText(_addCup2, changes.theirs);
    const auto streaks = BattleResultText::Streaks(*battle, _isWin);
    SetText(_strikeCup1, streaks.mine);
    SetText(_strikeCup2, streaks.theirs);
    if (battle->m_FinishType == BattleResultText::kArenaFinishType) {
        SetVar(_arenaCount1, "Count", cups.mine);
        SetVar(_arenaCount2, "Count", cups.theirs);
    }
    // The bonus label goes on the winner's side: the left one if the local player won, otherwise
    // the right one. A bonus of 0 or another finish type shows neither.
    if (battle->m_FinishType == 0 && battle->m_PetAddCup >= 1) {
        SetShown(_isWin ? _petAddCupL : _petAddCupR, true);
    }
    const auto shares = BattleResultText::DamageShares(*battle);
    SetText(_dmg1, shares.mine);
    SetText(_dmg2, shares.theirs);

    const World* world = World::Current();
    const Player* me = world != nullptr ? world->GetClientPlayer() : nullptr;
    if (me != nullptr) {
        SetText(_name1, me->m_NickName);
        UIAvatarCom::AvatarComRender(me->m_HeadIndex, me->m_HeadBoxIndex, _avatar1, nullptr);
        // Guild id 0 means no guild and skips the lookup. If the name is not in the cache, the
        // label keeps its text.
        const CacheData::TongNameCache* tong =
            me->m_TongID != 0 ? DataManager::Inst->m_Cache.GetTongCache(me->m_TongID) : nullptr;
        if (tong != nullptr) {
            SetText(_tongName1, tong->Name);
        }
    }
    RefreshOpponent();
}

// Needs battle data to exist: it dereferences Battle() unchecked, and its caller RefreshPanel has
// already returned if there is none. A dummy id of 0 or less means a real player, whose data comes
// from the cache; a positive id is looked up in the config.
void UIBattleResult::RefreshOpponent() {
    const BattleData& battle = *Battle();
    CacheData& cache = DataManager::Inst->m_Cache;
    if (battle.m_DummyID <= 0) {
        // The opponent is whichever id is not the local player's. With winner 7 and loser 9, a
        // local win gives 9 and a local loss gives 7. ClientWon is asked directly because _isWin
        // comes from LayoutOf, which also takes the finish type and round count.
        const uint32_t role =
            BattleResultText::ClientWon(battle) ? battle.m_LosePlayerID : battle.m_WinPlayerID;
        const CacheData::RoleNameCache* profile = cache.GetRoleCache(role);
        if (profile == nullptr) {
            // The answer comes as event 138, which draws the window again.
            cache.AddRequestRoleCache(role, 0);
            cache.DoRequestRoleCache();
            return;
        }
        UIAvatarCom::AvatarComRender(profile->HeadIndex, profile->HeadBoxIndex, _avatar2, nullptr);
        SetText(_name2, profile->RoleName);
        // The guild id is known only from the profile, so an uncached opponent can take two
        // requests: first the role, then the guild. Each answer leads back here through
        // OnNotifyUI, and the name is already drawn while the guild is awaited.
        if (profile->TongID != 0) {
            if (const CacheData::TongNameCache* tong = cache.GetTongCache(profile->TongID)) {
                SetText(_tongName2, tong->Name);
            } else {
                cache.AddRequestTongCache(profile->TongID);
                cache.DoRequestTongCache();
            }
        }
        return;
    }
    if (const DummyBattleSetting* dummy =
            FindRow(&ConfigExport::GetDummyBattleSetting, battle.m_DummyID)) {
        UIAvatarCom::AvatarComRender(dummy->headindex, dummy->headboxindex, _avatar2, nullptr);
        SetText(_name2, ConfigManager::Inst->GetStr(LAN_TYPE::DummyTB, dummy->name));
    }
    // A dummy has no guild: it shows one of the made-up names, drawn again on every refresh.
    SetText(_tongName2, UICommonFun::GetUIStr("RandomTongName" +
                                              std::to_string(ZvRandom::Random(kRandomTongNames))));
}

void UIBattleResult::RefreshRewards() {
    if (_rewardList != nullptr && DataManager::Inst != nullptr) {
        _rewardList->SetNumItems(
            static_cast<int>(DataManager::Inst->m_Player.m_AwardsInfos.size()));
    }
}

void UIBattleResult::OnRewardListRender(int index, platform::ui::Object* item) {
    if (DataManager::Inst == nullptr) {
        return;
    }
    const auto& awards = DataManager::Inst->m_Player.m_AwardsInfos;
    // The awards are read afresh for each row, and OnHide can reset them, so the index is checked
    // against the current size: with three awards only 0 to 2 pass. The negative test comes first
    // because the cast to size_t would turn -1 into a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= awards.size()) {
        return;
    }
    const PlayerData::AwardsInfo& award = *awards[index];
    UIItemCom::RefreshItemCom(dynamic_cast<platform::ui::Component*>(item), award.DropType,
                              award.DropParam, award.DropCount, false);
}

void UIBattleResult::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    // Zero or less means no countdown is running. It also stops Hide from being repeated, since
    // the value is below zero once the time has run out.
    if (_showAutoTime <= 0.0f) {
        return;
    }
    _showAutoTime -= dt;
    // Fractions are cut towards zero: 2.9 shows 2, and a final step to -0.01 shows 0 rather than a
    // negative number.
    SetVar(_autoTime, "count", std::to_string(static_cast<int32_t>(std::trunc(_showAutoTime))));
    // Only the window goes: the server sends the player on by itself after this kind of battle.
    if (_showAutoTime < 0.0f) {
        Hide();
    }
}

// Opens the detail window without hiding this one.
void UIBattleResult::OnDetailBtnClick() {
    if (UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
        UIManager::Inst->m_WndMgr->ShowPanel(UI_WND::WT_BattleResultDetail, 0, 0, 0, 0);
    }
}

void UIBattleResult::OnCloseBtnClick() {
    Hide();
    const World* world = World::Current();
    NetClient* client = NetClient::Ins();
    // The request to return is sent only from outside the city; there, or without a world or
    // connection, the button just closes the window.
    if (world != nullptr && world->m_ClientMapID != LogicDef::CITY_MAP_ID && client != nullptr) {
        SceneObjectMsg::DoPlayerBackCity(*client);
    }
}

void UIBattleResult::OnHide() {
    UIBasePanel::OnHide();
    const BattleData* battle = Battle();
    // Clears the awards so that they don't appear in the next result. The auto-closing kind is
    // left out, as OnShow did not list its awards.
    if (battle != nullptr && battle->m_FinishType != BattleResultText::kAutoCloseFinishType) {
        DataManager::Inst->m_Player.ResetAwardsData();
    }
    // Pairs with the image load in OnShow, which also happens only on a win, so _isWin must not
    // change while the window is open.
    if (_isWin && UIManager::Inst != nullptr && UIManager::Inst->m_ResMgr != nullptr) {
        UIManager::Inst->m_ResMgr->ReleaseTexture2D(kLightWinRes);
    }
}

void UIBattleResult::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_OnSyncPlayerPresents:
            RefreshRewards();
            break;
        // Both answers redraw the whole panel, because a player's profile may reveal a guild that
        // still has to be looked up.
        case EVENT_TYPE_N_RespondGetPlayerName:
        case EVENT_TYPE_N_RespondGetTongName:
            RefreshPanel();
            break;
        default:
            break;
    }
}

std::vector<std::string> UIBattleResult::GetReportTexts() const {
    const BattleData* battle = Battle();
    if (battle == nullptr) {
        return {};
    }
    // Worked out afresh instead of read from _isWin, which only OnShow sets, so the report does
    // not depend on the window having been shown.
    const bool isWin = BattleResultText::LayoutOf(battle->m_FinishType, battle->m_FinishRoundCount,
                                                  BattleResultText::ClientWon(*battle))
                           .isWin;
    const auto cups = BattleResultText::Cups(*battle, isWin);
    const auto changes = BattleResultText::CupChanges(*battle, isWin);
    const auto streaks = BattleResultText::Streaks(*battle, isWin);
    const auto shares = BattleResultText::DamageShares(*battle);
    // Empty texts become "none", so a report reads "cups 120 (none)" rather than "cups 120 ()".
    const auto orNone = [](const std::string& text) { return text.empty() ? "none" : text; };
    std::string rewards;
    if (battle->m_FinishType != BattleResultText::kAutoCloseFinishType) {
        for (const auto& award : DataManager::Inst->m_Player.m_AwardsInfos) {
            rewards +=
                (rewards.empty() ? "" : ", ") +
                UICommonFun::GetDropName(award->DropType, award->DropParam, award->DropCount, true);
        }
    }
    return {isWin ? "won" : "lost",
            "cups " + cups.mine + " (" + orNone(changes.mine) + ") and " + cups.theirs + " (" +
                orNone(changes.theirs) + ")",
            "streaks " + orNone(streaks.mine) + " and " + orNone(streaks.theirs),
            "damage " + shares.mine + " and " + shares.theirs, "rewards " + orNone(rewards)};
}

}  // namespace game
