// The battle screen's life bars, boss box, names, phase animations, scene buffs and equipment.
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/BattleSceneBuffSetting.h"
#include "config/tables/DummyBattleSetting.h"
#include "config/tables/EquipSetting.h"
#include "core/ClampedMath.h"
#include "data/BattleData.h"
#include "data/CacheData.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Image.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Tweens.h"
#include "ui/battle/UIBattleMain.h"
#include "ui/battle/UIBattleMainText.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UITipPanel.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"
#include "world/Npc.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

using BattleMainText::SetShown;
using BattleMainText::SetText;

using BattleMainText::Battle;

// Null until the config manager exists and has its tables, so callers test the result before
// reading a row.
const ConfigExport* Tables() {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->m_Configs.get() : nullptr;
}

// Gives an empty text without a config manager, so labels go blank instead of the lookup failing.
std::string Text(LAN_TYPE table, int32_t key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetStr(table, key) : std::string();
}

void SetUrl(platform::ui::Loader* loader, const std::string& url) {
    if (loader != nullptr) {
        loader->SetURL(url);
        UrlLog::Check(url);
    }
}

void SetPage(platform::ui::Controller* controller, int page) {
    if (controller != nullptr) {
        controller->SetSelectedIndex(page);
    }
}

void Play(platform::ui::Transition* transition) {
    if (transition != nullptr) {
        transition->Play();
    }
}

void Stop(platform::ui::Transition* transition) {
    if (transition != nullptr) {
        transition->Stop();
    }
}

// Null when the toolkit is not there; TrailTo then sets the width directly, and RefreshCoTopBox
// skips the stopping of tweens.
platform::ui::Tweens* GetTweens() {
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    return toolkit != nullptr ? &toolkit->GetTweens() : nullptr;
}

// Moves the white trail to the bar's new width, from where it stands now.
void TrailTo(platform::ui::Image* bai, int32_t width) {
    platform::ui::Tweens* tweens = GetTweens();
    // The widths are compared as whole numbers, so a trail at 120.7 counts as being at 120 and no
    // tween is started for the rest.
    if (bai == nullptr || static_cast<int32_t>(bai->width()) == width) {
        return;
    }
    // Without tweens the trail jumps to its end width, so it still finishes in line with the bar.
    if (tweens == nullptr) {
        bai->SetWidth(static_cast<float>(width));
        return;
    }
    // The running tween is ended first, otherwise two of them would set the same width by turns.
    // The new one starts from the present width: a trail at 180 on its way to 150 that gets a new
    // target of 100 runs from 180 to 100.
    tweens->Kill(bai);
    tweens
        ->To(bai->Weak(), platform::ui::TweenProperty::Width, bai->width(),
             static_cast<float>(width), UIBattleMain::kTrailTime)
        .SetEase(platform::ui::Ease::SineInOut);
}

// The three values fill LifeBar by position: the bar, its trail and the text. A change to the
// order of the struct's fields has to be repeated here.
UIBattleMain::LifeBar BindLifeBar(const platform::ui::Component* view, const std::string& path) {
    using namespace platform::ui;
    return {UIBind::Child<Image>(view, path + ".bar"), UIBind::Child<Image>(view, path + ".bai"),
            UIBind::Child<TextField>(view, path + ".title")};
}

// Turns a slot index into the matching ID of the battle data: slot 0 reads the first buff, any
// other slot the second. Callers treat an ID of 0 or less as an empty slot.
int32_t BuffID(const BattleData& battle, std::size_t n) {
    return n == 0 ? battle.m_SceneBuffID1 : battle.m_SceneBuffID2;
}

}  // namespace

// Looks up the controls for the battle state and attaches the clicks for the boss tip, the scene
// buffs and the equipment. It also finds _exitBtn, whose click is attached in BindButtons, so this
// has to run before that method.
void UIBattleMain::BindState() {
    using namespace platform::ui;
    _selfLife = BindLifeBar(m_View, "selfLifeBar.selfLifeBar");
    _destLife = BindLifeBar(m_View, "destLifeBar.destLifeBar");
    _bossLife = BindLifeBar(m_View, "n116");
    _selfName = UIBind::Child<TextField>(m_View, "selfLifeBar.selfName");
    _otherName = UIBind::Child<TextField>(m_View, "selfLifeBar.otherName");
    _coNameCtrl = UIBind::Ctrl(UIBind::Child<Component>(m_View, "selfLifeBar"), "coName");
    _timeLa = UIBind::Child<TextField>(m_View, "n12");
    _timeLa2 = UIBind::Child<TextField>(m_View, "n26");
    _roundLa = UIBind::Child<TextField>(m_View, "round");
    _bossName = UIBind::Child<TextField>(m_View, "bossname");
    _incoming = UIBind::Child<TextField>(m_View, "incoming");
    _bossIcon = UIBind::Child<Loader>(m_View, "bossicon");
    if (Object* tip = UIBind::Child<Object>(m_View, "bosstip")) {
        tip->onClick.Add([this] { ShowBossTip(); });
    }
    _player2Name = UIBind::Child<TextField>(m_View, "player2name");
    _player2 = UIBind::Child<Component>(m_View, "player2");
    _player1Name = UIBind::Child<TextField>(m_View, "player1name");
    _player1 = UIBind::Child<Component>(m_View, "player1");
    _destName = UIBind::Child<TextField>(m_View, "destname");
    _destAvatar = UIBind::Child<Component>(m_View, "destavatar");
    _titleLa = UIBind::Child<TextField>(m_View, "n7");
    _stateLa = UIBind::Child<TextField>(m_View, "n140");
    _waitBox = UIBind::Child<Object>(m_View, "waitbox");
    _waitDesc = UIBind::Child<TextField>(m_View, "waitbox.waitDesc");
    // The layout counts from 1 and the arrays from 0: index 0 binds "sceneBuff1" and
    // "sceneBuffBtn1". A panel and its button share the index, which lets RefreshSceneBuff fill
    // both from one buff.
    for (std::size_t i = 0; i < _sceneBuffs.size(); ++i) {
        const std::string panel = "sceneBuff" + std::to_string(i + 1);
        const std::string button = "sceneBuffBtn" + std::to_string(i + 1);
        _sceneBuffs[i] = {UIBind::Child<Component>(m_View, panel),
                          UIBind::Child<Loader>(m_View, panel + ".icon"),
                          UIBind::Child<TextField>(m_View, panel + ".title"),
                          UIBind::Child<TextField>(m_View, panel + ".desc")};
        auto* btn = UIBind::Child<Button>(m_View, button);
        // The button has no description field, so its last member stays null; only the panel's
        // description is ever filled.
        _sceneBuffBtns[i] = {btn, UIBind::Child<Loader>(m_View, button + ".icon"),
                             UIBind::Child<TextField>(m_View, button + ".title"), nullptr};
        if (btn != nullptr) {
            // Each buff button runs the same toggle as "sceneBuffClose" below. The panels open and
            // close together, so the handler need not know which button was pressed.
            btn->onClick.Add([this] { OnSceneBuffBtnClick(); });
        }
    }
    if (auto* close = UIBind::Child<Loader>(m_View, "sceneBuffClose")) {
        close->onClick.Add([this] { OnSceneBuffBtnClick(); });
    }
    // Both sides use the same layout under different names. self is captured by value, so each
    // click handler keeps its own side after the loop.
    for (bool self : {true, false}) {
        const std::string name = self ? "selfEquip" : "destEquip";
        auto* root = UIBind::Child<Component>(m_View, name);
        EquipView& view = self ? _selfEquip : _destEquip;
        view = {root, UIBind::Child<Loader>(m_View, name + ".item"),
                UIBind::Child<Loader>(m_View, name + ".quality"), UIBind::Trans(root, "change")};
        if (root != nullptr) {
            root->onClick.Add([this, self] { OnEquipBtnClick(self); });
        }
    }
    _exitBtn = UIBind::Child<Button>(m_View, "exitBtn");
    _readyCtrl = UIBind::Ctrl(m_View, "ready");
    _cooperateCtrl = UIBind::Ctrl(m_View, "cooperate");
    _singleCtrl = UIBind::Ctrl(m_View, "single");
    _beginAni = UIBind::Trans(m_View, "beginAni");
    _beginOut = UIBind::Trans(m_View, "beginOut");
    _battleReady = UIBind::Trans(m_View, "battleReady");
    _battle = UIBind::Trans(m_View, "battle");
    _finish = UIBind::Trans(m_View, "finish");
    _buffShow = UIBind::Trans(m_View, "buffShow");
    _buffHide = UIBind::Trans(m_View, "buffHide");
}

// The bar takes its new width at once while the trail glides after it, which leaves the lost part
// visible for kTrailTime. The trail starts from its own current width, not from the bar's old one.
void UIBattleMain::SetLifeBar(const LifeBar& bar, int32_t width, const std::string& value) {
    if (bar.bar != nullptr) {
        bar.bar->SetWidth(static_cast<float>(width));
    }
    SetText(bar.title, value);
    TrailTo(bar.bai, width);
}

// Draws both towers with the same steps. The width follows from the current life alone; the
// maximum is only passed on for the text.
void UIBattleMain::RefreshLifeBar() {
    const BattleData* battle = Battle();
    if (battle == nullptr) {
        return;
    }
    const auto draw = [](const LifeBar& bar, int32_t life, int32_t maxLife) {
        // The fraction is scaled so that 65535 fills the bar: 32768 draws about half of
        // kLifeBarWidth. Multiplying before dividing matters in whole numbers, where dividing
        // first would turn every part-full bar into 0.
        SetLifeBar(bar, BattleMainText::TowerLifeFraction(life) * kLifeBarWidth / 65535,
                   BattleMainText::TowerLife(life, maxLife));
    };
    draw(_selfLife, battle->m_SelfTowerLife, battle->m_SelfTowerMaxLife);
    draw(_destLife, battle->m_DestTowerLife, battle->m_DestTowerMaxLife);
}

// Sets up the round label and the boss box for the current round: it fills the bar, writes the
// name and icon and looks for the boss in the world. RefreshBossLife relies on the ID and the
// maximum life stored here.
void UIBattleMain::RefreshCoTopBox() {
    const BattleData* battle = Battle();
    if (battle == nullptr) {
        return;
    }
    // The round index starts at 0 and players count from 1, so index 0 is shown as round 1.
    SetText(_roundLa,
            UICommonFun::FormatStr2(LAN_TYPE::UI, "roundCount", battle->m_RoundIndex + 1));
    // Both IDs are cleared before the lookup, so a round without a boss does not keep following
    // the previous one.
    _bossNpcID = 0;
    _findNpcID = 0;
    const std::optional<BattleMainText::BossRecord> boss = BattleMainText::FindBoss(*battle);
    if (!boss) {
        return;
    }
    _bossMaxLife = boss->bossMaxLife;
    // For a loop boss the label shows only in the first round. For any other boss it shows in
    // every round but the boss's own: with the boss at index 4 it is visible at index 3 and hidden
    // at 4.
    SetShown(_incoming,
             boss->isLoopBoss ? battle->m_RoundIndex == 0 : boss->round != battle->m_RoundIndex);
    // Both images go back to full width for the new boss. A trail still running from earlier
    // damage has to be stopped first, as it would go on changing the width after it was set here.
    for (platform::ui::Image* image : {_bossLife.bar, _bossLife.bai}) {
        if (image != nullptr) {
            if (platform::ui::Tweens* tweens = GetTweens()) {
                tweens->Kill(image);
            }
            image->SetWidth(static_cast<float>(kBossBarWidth));
        }
    }
    SetText(_bossLife.title, std::to_string(boss->bossMaxLife));
    SetText(_bossName, Text(boss->table, boss->name));
    SetUrl(_bossIcon, "ui://avatar/" + boss->bossIcon);
    World* world = World::Current();
    _bossNpcID = world != nullptr ? world->FindNpcID(boss->npcTemplateID) : 0;
    // A lookup result of 0 means that the boss is not in the world yet. Its template ID is then
    // kept in _findNpcID as the one still to be found; once the NPC is known, _findNpcID stays 0.
    if (_bossNpcID == 0) {
        _findNpcID = boss->npcTemplateID;
    }
}

// Needs RefreshCoTopBox to have found the boss; until then, or once the NPC is gone, the bar keeps
// its last state. The share of life comes from the NPC, the number from the configured maximum:
// 300 of 1200 with _bossMaxLife 2000 gives a quarter of the bar and the text "500".
void UIBattleMain::RefreshBossLife() {
    const World* world = World::Current();
    const Npc* boss = _bossNpcID != 0 && world != nullptr ? world->GetNpc(_bossNpcID) : nullptr;
    if (boss == nullptr) {
        return;
    }
    // A boss without a maximum shows an empty bar: the quotient would be infinite, and turning it
    // into a whole number is undefined.
    const double f =
        boss->m_MaxLife > 0 ? static_cast<double>(boss->m_CurrentLife) / boss->m_MaxLife : 0.0;
    // The lives are the server's: a current life far above the maximum makes a quotient whose
    // products leave int32, so they are taken in 64 bits (where any two int32 lives fit) and held
    // to int32.
    const auto width = ClampedMath::ToInt32(static_cast<int64_t>(f * kBossBarWidth));
    SetLifeBar(_bossLife, width,
               std::to_string(ClampedMath::ToInt32(static_cast<int64_t>(f * _bossMaxLife))));
}

// Looks the boss up afresh, so the tip belongs to the boss of the moment of the click. Both the
// panel and the boss are checked before the list is opened.
void UIBattleMain::ShowBossTip() {
    const BattleData* battle = Battle();
    UITipPanel* tip = UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr
                          ? UIManager::Inst->m_WndMgr->GetPanel<UITipPanel>(UI_WND::WT_TipPanel)
                          : nullptr;
    const std::optional<BattleMainText::BossRecord> boss =
        battle != nullptr ? BattleMainText::FindBoss(*battle) : std::nullopt;
    if (tip == nullptr || !boss) {
        return;
    }
    tip->OpenListPanel(UICommonFun::GetUIStr("grouptitle"));
    for (std::size_t i = 0; i < boss->tips.size(); ++i) {
        const std::string text = Text(boss->table, boss->tips[i]);
        if (!text.empty()) {
            // The heading is numbered by the tip's place in the record, not by how many were
            // added. If the second of three tips is empty, the headings are BossTip0 and BossTip2,
            // so each text keeps its own heading.
            tip->AddTitleTemp(UICommonFun::GetUIStr("BossTip" + std::to_string(i)), text);
        }
    }
    tip->EndAddListTemp();
}

// Fills the heads and names of both players. The two names are gathered first and then put into
// the co-op labels; one that could not be found stays empty there.
void UIBattleMain::RefreshHead() {
    const BattleData* battle = Battle();
    World* world = World::Current();
    if (battle == nullptr || world == nullptr) {
        return;
    }
    std::string destName;
    // A dummy ID above 0 means that the opponent comes from the config table and not from the
    // world, so its head and name are read from that row instead of a Player.
    if (battle->m_DummyID <= 0) {
        if (const Player* dest = world->GetPlayer(battle->m_DestPlayerID)) {
            // The opponent appears in two places, the battle's own avatar and the "player1" one,
            // so both get the same head. The local player is drawn on "player2".
            for (platform::ui::Component* avatar : {_destAvatar, _player1}) {
                UIAvatarCom::AvatarComRender(dest->m_HeadIndex, dest->m_HeadBoxIndex, avatar, {});
            }
            destName = dest->m_NickName;
            SetText(_destName, destName);
            SetText(_player1Name, destName);
            // An ID of 0 has nothing to fetch. The ID is added to the cache's requests before the
            // call that sends them, so it goes out with that call.
            if (dest->m_TongID != 0 && DataManager::Inst != nullptr) {
                DataManager::Inst->m_Cache.AddRequestTongCache(dest->m_TongID);
                DataManager::Inst->m_Cache.DoRequestTongCache();
            }
        }
    } else if (const ConfigExport* tables = Tables()) {
        if (const DummyBattleSetting* dummy = tables->GetDummyBattleSetting(battle->m_DummyID)) {
            for (platform::ui::Component* avatar : {_destAvatar, _player1}) {
                UIAvatarCom::AvatarComRender(dummy->headindex, dummy->headboxindex, avatar, {});
            }
            destName = Text(LAN_TYPE::DummyTB, dummy->name);
            SetText(_destName, destName);
            SetText(_player1Name, destName);
        }
    }
    std::string ownName;
    if (const Player* self = world->GetClientPlayer()) {
        UIAvatarCom::AvatarComRender(self->m_HeadIndex, self->m_HeadBoxIndex, _player2, {});
        ownName = self->m_NickName;
        SetText(_player2Name, ownName);
    }
    // The solo page needs no names here. In co-op the names go by position: the bottom player sees
    // the own name in _selfName, while the top player sees the partner's name there and the own
    // one in _otherName.
    if (!battle->IsCooperate()) {
        SetPage(_coNameCtrl, kCoNamePageSolo);
    } else if (battle->m_IsBottom) {
        SetPage(_coNameCtrl, kCoNamePageBottom);
        SetText(_selfName, ownName);
        SetText(_otherName, destName);
    } else {
        SetPage(_coNameCtrl, kCoNamePageTop);
        SetText(_selfName, destName);
        SetText(_otherName, ownName);
    }
}

// Turns the synced state into animations: 1 starts the opening, 2 the fight and 5 the finish. Any
// other state above 0, such as 3 or 4, makes sure that the fight is showing. State 0 or a missing
// battle changes nothing.
void UIBattleMain::OnSyncBattleState() {
    const BattleData* battle = Battle();
    const int32_t state = battle != nullptr ? battle->m_BattleState : 0;
    switch (state) {
        case 1:
            ShowBeginAni();
            RefreshCoTopBox();
            break;
        case 2:
            ShowBattleAni();
            RefreshCoTopBox();
            break;
        case 5:
            ShowFinishAni();
            // If the fight is already showing, this returns at once.
            ShowBattleAni();
            break;
        default:
            if (state > 0) {
                ShowBattleAni();
            }
            break;
    }
}

// Starts a chain: when the opening transition ends it calls ShowOutAni, whose transition in turn
// calls ShowReadyAni.
void UIBattleMain::ShowBeginAni() {
    const BattleData* battle = Battle();
    // Leaving 2 here lets the next ShowBattleAni run again; without it the fight animation would
    // be skipped after a new opening.
    _battleAniIndex = 1;
    // Page 0 is set first as the default, so a page 1 left by an earlier battle does not remain.
    // Only a PvE battle that is not co-op then switches to 1.
    SetPage(_singleCtrl, 0);
    if (battle != nullptr) {
        SetText(_titleLa, BattleMainText::PhaseTitle(*battle));
        if (battle->IsPveBattle() && !battle->IsCooperate()) {
            SetPage(_singleCtrl, 1);
        }
    }
    SetPage(_readyCtrl, kReadyPageBegin);
    if (_beginAni != nullptr) {
        _beginAni->Play([this] { ShowOutAni(); });
    }
    // The small buff buttons belong to the fight; they stay hidden through the opening until
    // ShowBattleAni shows those with a buff.
    for (const BuffView& button : _sceneBuffBtns) {
        SetShown(button.root, false);
    }
}

void UIBattleMain::ShowOutAni() {
    if (_beginOut != nullptr) {
        _beginOut->Play([this] { ShowReadyAni(); }, 1, kBeginOutDelay);
    }
}

// Shared by the ready and the fight step, so that a player who enters mid-battle and misses the
// opening gets the same page and state text. A missing battle is treated like one that is not PvE,
// with page 1.
void UIBattleMain::SetFightingPages() {
    const BattleData* battle = Battle();
    SetPage(_cooperateCtrl, battle != nullptr && battle->IsPveBattle() ? 0 : 1);
    SetShown(_stateLa, true);
    SetText(_stateLa, UICommonFun::GetUIStr("SceneBattleL5"));
}

void UIBattleMain::ShowReadyAni() {
    SetFightingPages();
    ShowSceneBuffPanels();
    SetPage(_readyCtrl, kReadyPageFighting);
    Play(_battleReady);
}

// Only shows panels and does not hide any: a slot without a buff is left as it is, and closing is
// done by the _buffHide transition.
void UIBattleMain::ShowSceneBuffPanels() {
    const BattleData* battle = Battle();
    for (std::size_t n = 0; n < _sceneBuffs.size(); ++n) {
        if (battle != nullptr && BuffID(*battle, n) > 0) {
            SetShown(_sceneBuffs[n].root, true);
        }
    }
}

void UIBattleMain::ShowBattleAni() {
    // The state may be synced many times during a fight. This guard lets the switch run once and
    // ignores the repeats until ShowBeginAni sets the index back to 1.
    if (_battleAniIndex == 2) {
        return;
    }
    _battleAniIndex = 2;
    SetPage(_readyCtrl, kReadyPageFighting);
    SetFightingPages();
    // The fight can begin while the opening is still playing, so its three transitions are stopped
    // before the battle one starts; otherwise they would go on moving the screen alongside it.
    Stop(_beginAni);
    Stop(_beginOut);
    Stop(_battleReady);
    Play(_battle);
    const BattleData* battle = Battle();
    // The exit button, which leads to the surrender request, is offered only outside the guide map
    // and outside co-op.
    SetShown(_exitBtn,
             !BattleMainText::OnGuideMap() && battle != nullptr && !battle->IsCooperate());
    for (std::size_t n = 0; n < _sceneBuffBtns.size(); ++n) {
        if (battle != nullptr && BuffID(*battle, n) > 0) {
            SetShown(_sceneBuffBtns[n].root, true);
        }
    }
    // Panels still open from the ready step are folded away as the fight starts. The first panel
    // stands for both here, as it does in OnSceneBuffBtnClick.
    if (_sceneBuffs[0].root != nullptr && _sceneBuffs[0].root->visible()) {
        Play(_buffHide);
    }
}

void UIBattleMain::ShowFinishAni() {
    SetShown(_stateLa, true);
    SetText(_stateLa, UICommonFun::GetUIStr("SceneBattleL6"));
    Play(_finish);
}

// Fills the panel and the button of each slot but leaves their visibility to the animation
// methods. A slot without a buff or without a config row is skipped and keeps its earlier content.
void UIBattleMain::RefreshSceneBuff() {
    const BattleData* battle = Battle();
    const ConfigExport* tables = Tables();
    if (battle == nullptr || tables == nullptr) {
        return;
    }
    for (std::size_t n = 0; n < _sceneBuffs.size(); ++n) {
        const int32_t id = BuffID(*battle, n);
        const BattleSceneBuffSetting* buff =
            id > 0 ? tables->GetBattleSceneBuffSetting(id) : nullptr;
        if (buff == nullptr) {
            continue;
        }
        const std::string icon = "ui://main/" + buff->icon;
        const std::string name = Text(LAN_TYPE::SceneBuffTB, buff->name);
        SetUrl(_sceneBuffs[n].icon, icon);
        SetUrl(_sceneBuffBtns[n].icon, icon);
        SetText(_sceneBuffs[n].title, name);
        SetText(_sceneBuffBtns[n].title, name);
        SetText(_sceneBuffs[n].desc, Text(LAN_TYPE::SceneBuffTB, buff->desc));
    }
}

// Whether the panels are open is read from the first panel, so no flag has to be kept. Each
// direction also stops the opposite transition, so a quick second click does not leave both
// running.
void UIBattleMain::OnSceneBuffBtnClick() {
    if (_sceneBuffs[0].root != nullptr && _sceneBuffs[0].root->visible()) {
        Stop(_buffShow);
        Play(_buffHide);
        return;
    }
    Play(_buffShow);
    Stop(_buffHide);
    ShowSceneBuffPanels();
}

void UIBattleMain::RefreshEquip() {
    // Both views are hidden first and shown again only when an item is drawn, so equipment that is
    // gone, or has no config row, does not stay on screen.
    SetShown(_selfEquip.root, false);
    SetShown(_destEquip.root, false);
    const BattleData* battle = Battle();
    const ConfigExport* tables = Tables();
    if (battle == nullptr || tables == nullptr) {
        return;
    }
    const std::string prefix = std::string("ui://") + UIItemCom::pkg;
    const auto draw = [&](EquipView& view, int32_t id, int32_t quality, bool isSelf) {
        const EquipSetting* equip = id > 0 ? tables->GetEquipSetting(id) : nullptr;
        if (equip == nullptr) {
            return;
        }
        SetShown(view.root, true);
        // An item at EQUIP_MAX_LEVEL has its own icon; every other quality uses the common one.
        SetUrl(view.item, "ui://" + (quality == EQUIP_MAX_LEVEL ? equip->maxlvicon : equip->icon));
        // A quality the frames do not reach draws no own frame and the opponent's first one.
        if (isSelf) {
            if (quality > 0) {
                SetUrl(view.quality,
                       UIComFill::TableUrl(prefix, UIItemCom::ITEM_QUALITY_BG, quality));
            }
        } else {
            // Qualities count from 1 and the table from 0, so quality 1 reads index 0. The check
            // keeps a value such as 0, or one past the end, from reading outside the table.
            const bool inTable =
                quality >= 1 && quality <= static_cast<int32_t>(UIItemCom::ITEM_QUALITY_BG.size());
            SetUrl(view.quality, prefix + UIItemCom::ITEM_QUALITY_BG[inTable ? quality - 1 : 0]);
        }
    };
    draw(_selfEquip, battle->m_SelfEquipID, battle->m_SelfEquipQuality, true);
    draw(_destEquip, battle->m_DestEquipID, battle->m_DestEquipQuality, false);
}

void UIBattleMain::OnEquipBtnClick(bool isSelf) {
    const BattleData* battle = Battle();
    const ConfigExport* tables = Tables();
    if (battle == nullptr || tables == nullptr) {
        return;
    }
    const int32_t id = isSelf ? battle->m_SelfEquipID : battle->m_DestEquipID;
    const int32_t quality = isSelf ? battle->m_SelfEquipQuality : battle->m_DestEquipQuality;
    // Stricter than the drawing: RefreshEquip also shows an item of quality 0, but the name and
    // description keys are chosen by quality, so such an item opens no tip.
    const EquipSetting* equip = id > 0 && quality >= 1 ? tables->GetEquipSetting(id) : nullptr;
    if (equip == nullptr) {
        return;
    }
    UICommonFun::ShowTip(Text(LAN_TYPE::EquipTB, EquipNameKey(*equip, quality)),
                         Text(LAN_TYPE::EquipTB, EquipDescKey(*equip, quality)));
}

void UIBattleMain::PlayEquipChangeAni(bool isSelf) {
    platform::ui::Transition* change = isSelf ? _selfEquip.change : _destEquip.change;
    // Stopped first so that a second change during the animation starts it from the beginning.
    Stop(change);
    Play(change);
}

}  // namespace game
