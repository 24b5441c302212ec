/*
 * Draws life and mana bars above the units of a battle and keeps them in place frame by frame. An
 * event for a new or upgraded unit leads to UpdateTemp, which takes an idle bar or creates one,
 * files it under the unit's id and styles it. FrameLoop then moves the bars in use and puts those
 * of vanished units back among the idle ones. Since bars are reused, UpdateBase has to set again
 * whatever an earlier unit left on them. While the camera shakes, ids are queued and FrameLoop
 * replays them later.
 */
#include "ui/battle/UIHeadNamePanel.h"

#include <string>
#include <utility>

#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "core/ZvLog.h"
#include "data/BattleData.h"
#include "data/DataManager.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Image.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Tweens.h"
#include "ui/battle/OverlayItem.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "world/Npc.h"
#include "world/World.h"

namespace game {

namespace {

constexpr const char* kPackage = "common";
constexpr const char* kHeadItem = "HeadNameSub";

// Units that never carry a bar: the towers' and the bosses' own displays stand in for it.
bool IsExcludedTemplate(int32_t templateID) {
    // Both ends of the ranges belong to them: 301, 350, 1010 and 1100 get no bar, while 1001 to
    // 1009 do.
    return (templateID >= 301 && templateID <= 350) || templateID == 1000 ||
           (templateID >= 1010 && templateID <= 1100);
}

Npc* FindNpc(uint32_t npcID) {
    const World* world = World::Current();
    return world != nullptr ? world->GetNpc(npcID) : nullptr;
}

bool CameraShaking() {
    const World* world = World::Current();
    return world != nullptr && world->m_CameraShakeAniTime > 0.0f;
}

// A share of 100, in 64 bits: a life times 100 does not fit 32 bits for every maximum.
int64_t Rate(int32_t value, int32_t maximum) {
    // A life of 30,000,000 times 100 is 3,000,000,000, above the 32-bit limit of 2,147,483,647.
    // The division drops the remainder, so 1 of 300 gives 0, and a maximum of 0 gives 0 instead of
    // dividing by it.
    return maximum == 0 ? 0 : static_cast<int64_t>(value) * 100 / maximum;
}

void ShowBar(const HeadNameCom& head, bool visible) {
    if (head.Com != nullptr) {
        head.Com->SetVisible(visible);
    }
}

}  // namespace

UIHeadNamePanel::UIHeadNamePanel() : UIBasePanel(UI_WND::WT_HeadNamePanel) {}

void UIHeadNamePanel::Init() {
    UIBasePanel::Init();
    _usedHeadTemps.clear();
    _cacheHeadTemps.clear();
}

void UIHeadNamePanel::UnInit() {
    UIBasePanel::UnInit();
    // False disposes the bars for good, whereas OnHide passes true and keeps them for the next
    // show.
    DestoryAllTemp(false);
}

void UIHeadNamePanel::OnHide() {
    UIBasePanel::OnHide();
    DestoryAllTemp(true);
}

void UIHeadNamePanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // Both events carry the unit's id. A unit that already has a bar gets it restyled, so an
    // upgrade needs no path of its own.
    if (evt == EVENT_TYPE_S_OnAddNpc || evt == EVENT_TYPE_N_OnNotifyBattleCardUpLevel) {
        UpdateTemp(static_cast<uint32_t>(EventManager::Inst().m_Arg1));
    }
}

HeadNameCom UIHeadNamePanel::CreateHead() {
    using namespace platform::ui;
    HeadNameCom head;
    head.Com = AddOverlayItem(m_View, kPackage, kHeadItem);
    // A null Com tells the caller that the item could not be made; the parts are then left unset.
    if (head.Com != nullptr) {
        head.Life = UIBind::Child<Loader>(head.Com, "life");
        head.Mana = UIBind::Child<Image>(head.Com, "mana");
        head.Bai = UIBind::Child<Image>(head.Com, "bai");
        head.Star = UIBind::Child<Component>(head.Com, "star");
    }
    return head;
}

void UIHeadNamePanel::UpdateTemp(uint32_t npcID) {
    const Npc* npc = FindNpc(npcID);
    if (npc == nullptr || npc->m_IsSkillNpc ||
        npc->m_ObjectType == LogicDef::SCENE_OBJ_TYPE::Missile ||
        IsExcludedTemplate(npc->m_TemplateID)) {
        return;
    }
    // No bar is made or restyled while the camera shakes: the request is replayed afterwards.
    if (CameraShaking()) {
        // The id is queued, not the pointer, because the unit may be gone by the replay; the
        // lookup then fails and the request is dropped. An id queued twice merely restyles the
        // same bar.
        _waitUpdateNpcIDs.push_back(npcID);
        return;
    }
    // The world exists here, since the unit was just found through it.
    const uint32_t client = World::Current()->m_ClientPlayerID;
    // With client 7, a unit of employer 7 is its own, one of employer 9 is both enemy and dest,
    // and one of employer 0 is an enemy but not dest.
    const bool isEnemy = npc->m_Employer != client;
    const bool isDest = isEnemy && npc->m_Employer != 0;
    // Star level 1 becomes 0, the first page of the star display.
    const int starCount = npc->m_StarLevel - 1;
    auto used = _usedHeadTemps.find(npcID);
    if (used == _usedHeadTemps.end()) {
        HeadNameCom head;
        if (!_cacheHeadTemps.empty()) {
            head = _cacheHeadTemps.front();
            _cacheHeadTemps.pop_front();
        } else {
            head = CreateHead();
            // Without the package there is nothing to draw the bar with.
            if (head.Com == nullptr) {
                return;
            }
        }
        used = _usedHeadTemps.emplace(npcID, head).first;
        ZvLog::Debug("head bar: unit " + std::to_string(npcID) + " (" +
                     std::to_string(_usedHeadTemps.size()) + " in use, " +
                     std::to_string(_cacheHeadTemps.size()) + " idle)");
    }
    UpdateBase(npcID, starCount, isEnemy, isDest, used->second);
    // Places the bar at once; a reused one would otherwise stay where its former unit was until
    // the next frame.
    UpdatePos(npcID, used->second);
}

void UIHeadNamePanel::UpdateBase(uint32_t npcID, int starCount, bool isEnemy, bool isDest,
                                 const HeadNameCom& head) {
    if (FindNpc(npcID) == nullptr) {
        return;
    }
    const BattleData* battle =
        DataManager::Inst != nullptr ? &DataManager::Inst->m_Battle : nullptr;
    const char* life = kOwnLife;
    if (isEnemy) {
        // In a cooperative battle another player's units get the ally image, while units of
        // employer 0 keep the enemy one.
        life = isDest && battle != nullptr && battle->IsCooperate() ? kAllyLife : kEnemyLife;
    }
    if (head.Life != nullptr) {
        UrlLog::Check(life);
        head.Life->SetURL(life);
    }
    if (platform::ui::Controller* star = UIBind::Ctrl(head.Star, "star")) {
        // The display has pages 0 to 3 here; a count outside them falls back to page 0.
        star->SetSelectedIndex(starCount >= 0 && starCount <= 3 ? starCount : 0);
    }
}

// Returns true only when the unit no longer exists, which tells FrameLoop to retire the bar. A
// dying unit or one whose bar is delayed returns false: its bar is hidden but stays assigned.
bool UIHeadNamePanel::UpdatePos(uint32_t npcID, const HeadNameCom& head) {
    const Npc* npc = FindNpc(npcID);
    if (npc == nullptr) {
        return true;
    }
    UpdateBar(Rate(npc->m_CurrentLife, npc->m_MaxLife), Rate(npc->m_CurrentMana, npc->m_MaxMana),
              head);
    if (npc->m_MoveState == LogicDef::MOVE_STATE::OnDeath || npc->m_DelayShowHeadNameTime > 0.0f) {
        ShowBar(head, false);
        return false;
    }
    const platform::engine::Vec3 point =
        UICommonFun::GameToScreenPoint(npc->m_RepresentX, npc->m_RepresentY,
                                       npc->m_RLZ + static_cast<float>(npc->m_HeadHeight), false);
    ShowBar(head, true);
    if (head.Com != nullptr && m_View != nullptr) {
        // Half the bar's size centres it on the point and kAboveHead lifts it further; the view's
        // own position is taken off because the bar is placed relative to the view.
        head.Com->SetXY(point.x - head.Com->width() * 0.5f - m_View->x(),
                        point.y - head.Com->height() * 0.5f - kAboveHead - m_View->y());
    }
    return false;
}

void UIHeadNamePanel::UpdateBar(int64_t lifeRate, int64_t manaRate, const HeadNameCom& head) {
    const auto lifeWidth = static_cast<float>(lifeRate * kBarWidth / 100);
    const auto manaWidth = static_cast<float>(manaRate * kBarWidth / 100);
    if (head.Life != nullptr) {
        head.Life->SetWidth(lifeWidth);
    }
    if (head.Mana != nullptr) {
        head.Mana->SetWidth(manaWidth);
    }
    // Bai trails the life bar: life jumps to its new width at once and Bai slides after it. Equal
    // widths leave nothing to do.
    if (head.Bai == nullptr || head.Bai->width() == lifeWidth) {
        return;
    }
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    // Without a toolkit there are no tweens, so the trail jumps straight to its end width.
    if (toolkit == nullptr) {
        head.Bai->SetWidth(lifeWidth);
        return;
    }
    platform::ui::Tweens& tweens = toolkit->GetTweens();
    // Stops the earlier slide first, or two tweens would drive the same width; the new one starts
    // from the width reached so far.
    tweens.Kill(head.Bai);
    tweens
        .To(head.Bai->Weak(), platform::ui::TweenProperty::Width, head.Bai->width(), lifeWidth,
            kTrailTime)
        .SetEase(platform::ui::Ease::SineIn);
}

void UIHeadNamePanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    _waitDestoryNpcIDs.clear();
    for (const auto& [npcID, head] : _usedHeadTemps) {
        if (UpdatePos(npcID, head)) {
            // Only noted here, because erasing from the map inside this loop would invalidate the
            // iterator it runs on.
            _waitDestoryNpcIDs.push_back(npcID);
        }
    }
    for (uint32_t npcID : _waitDestoryNpcIDs) {
        if (auto found = _usedHeadTemps.find(npcID); found != _usedHeadTemps.end()) {
            // Hidden before it turns idle, or it would remain on screen at the unit's last place.
            ShowBar(found->second, false);
            _cacheHeadTemps.push_back(found->second);
            _usedHeadTemps.erase(found);
        }
    }
    _waitDestoryNpcIDs.clear();
    if (!CameraShaking() && !_waitUpdateNpcIDs.empty()) {
        // The queue is emptied before the replay: UpdateTemp may append to it again, which would
        // invalidate a loop running over the same vector.
        const std::vector<uint32_t> waiting = std::exchange(_waitUpdateNpcIDs, {});
        for (uint32_t npcID : waiting) {
            UpdateTemp(npcID);
        }
    }
}

// With isCache set the bars in use are hidden and become idle; otherwise both used and idle bars
// are disposed and forgotten.
void UIHeadNamePanel::DestoryAllTemp(bool isCache) {
    if (isCache) {
        for (const auto& [npcID, head] : _usedHeadTemps) {
            ShowBar(head, false);
            _cacheHeadTemps.push_back(head);
        }
        _usedHeadTemps.clear();
        return;
    }
    const auto dispose = [](const HeadNameCom& head) {
        if (head.Com != nullptr) {
            head.Com->Dispose();
        }
    };
    for (const auto& [npcID, head] : _usedHeadTemps) {
        dispose(head);
    }
    // A bar sits in one container at a time, as it leaves the idle ones when it is assigned, so
    // the two loops do not dispose it twice.
    for (const HeadNameCom& head : _cacheHeadTemps) {
        dispose(head);
    }
    _usedHeadTemps.clear();
    _cacheHeadTemps.clear();
}

}  // namespace game
