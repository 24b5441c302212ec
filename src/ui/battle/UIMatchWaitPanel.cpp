/*
 * Drives the common life of a matchmaking wait window while derived windows supply the queue, the
 * marker's centre and the refresh. Init binds the parts by name and hooks up the cancel button and
 * both list renderers; OnShow resets the timers and runs the derived hooks around RefreshPanel;
 * FrameLoop then advances clock, marker and lists. The icon, title and description lists are
 * parallel and shared: CollectUnlockedBuffs fills them, RenderBuff reads them by index, and
 * FrameLoop scrolls only while they hold something. Cancelling only sends a request, and the
 * window closes later through OnNotifyUI.
 */
#include "ui/battle/UIMatchWaitPanel.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/BattleSceneBuffSetting.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/ZvMath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"
#include "ui/shared/MatchWindowCommon.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

UIMatchWaitPanel::UIMatchWaitPanel(UI_WND wnd) : UIBasePanel(wnd) {}

void UIMatchWaitPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    // The scene buffs' icons live in the package "main", whatever package holds the layout.
    if (!m_HoldsBuffPackage && UIManager::Inst != nullptr && UIManager::Inst->m_ResMgr != nullptr) {
        // The flag limits this to one reference until UnInit and stays false when no manager was
        // there, so UnInit gives back only what was taken.
        UIManager::Inst->m_ResMgr->LoadPackage(kBuffPackage);
        m_HoldsBuffPackage = true;
    }
    _wnd = UIBind::Child<Component>(m_View, "n1");
    _title = UIBind::Child<TextField>(_wnd, "title");
    _cancelBtn = UIBind::Child<Button>(m_View, "cancelBtn");
    _timeLa = UIBind::Child<TextField>(m_View, "timer");
    _avatar = UIBind::Child<Component>(m_View, "n13");
    _ani = UIBind::Child<Object>(m_View, "search");
    _buffList1 = UIBind::Child<List>(m_View, "buffList1");
    _buffList2 = UIBind::Child<List>(m_View, "buffList2");
    if (_cancelBtn != nullptr) {
        _cancelBtn->onClick.Add([this] { OnCancelBtnClick(); });
    }
    if (_buffList1 != nullptr) {
        _buffList1->itemRenderer = [this](int index, Object* item) {
            OnBuffListRender1(index, item);
        };
        _buffList1->SetVirtualAndLoop();
    }
    if (_buffList2 != nullptr) {
        _buffList2->itemRenderer = [this](int index, Object* item) {
            OnBuffListRender2(index, item);
        };
        _buffList2->SetVirtualAndLoop();
    }
}

void UIMatchWaitPanel::UnInit() {
    UIBasePanel::UnInit();
    if (m_HoldsBuffPackage && UIManager::Inst != nullptr && UIManager::Inst->m_ResMgr != nullptr) {
        UIManager::Inst->m_ResMgr->UnLoadPackage(kBuffPackage);
    }
    // Cleared even when the managers are already gone, so that a later Init takes a fresh
    // reference.
    m_HoldsBuffPackage = false;
}

void UIMatchWaitPanel::OnShow() {
    UIBasePanel::OnShow();
    // Without this reset a second show would go on counting from the previous wait.
    _showTime = 0;
    _aniDir = 0;
    OnWaitShow();
    RefreshPanel();
    OnWaitShown();
}

std::vector<std::string> UIMatchWaitPanel::GetReportTexts() const {
    // The time is formatted from 0, not from _showTime, which keeps the previous wait's value
    // until OnShow resets it.
    return {ReportTitle(), UICommonFun::GetNearTime(0)};
}

std::string UIMatchWaitPanel::ReportTitle() const {
    return _title != nullptr ? _title->text() : std::string();
}

void UIMatchWaitPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    _showTime += dt;
    if (_timeLa != nullptr) {
        _timeLa->SetText(UICommonFun::GetNearTime(static_cast<int32_t>(_showTime)));
    }
    // The direction restarts at 0 instead of wrapping by remainder: it runs 0, 3, 6 up to 255, and
    // 258 would reach 256, so 0 follows. Each turn thus takes the same 86 places. The step ignores
    // dt, so the marker's speed follows the rate of calls.
    _aniDir = _aniDir + kAniStep < 256 ? _aniDir + kAniStep : 0;
    if (_ani != nullptr) {
        const auto [x, y] = MarkerPosition(CenterX(), CenterY(), _aniDir);
        _ani->SetXY(static_cast<float>(x), static_cast<float>(y));
    }
    // Called ahead of the early return below, so derived windows get their step even when no buff
    // is listed.
    OnWaitStep();
    if (_iconList.empty()) {
        return;
    }
    for (platform::ui::List* list : {_buffList1, _buffList2}) {
        if (list != nullptr) {
            // Both lists move by the same step; the reverse order of the second comes from
            // RenderBuff, not from the scrolling.
            platform::ui::ScrollPane& pane = list->EnableScroll();
            pane.SetPosY(pane.posY() + kScrollStep, true);
        }
    }
}

void UIMatchWaitPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // The event alone does not close the window: its argument must be 0 as well, and it is read
    // from the shared EventManager while the event is being handled.
    if (evt == EVENT_TYPE_N_OnJoinMatchQueueResponse && EventManager::Inst().m_Arg1 == 0) {
        Hide();
    }
}

void UIMatchWaitPanel::OnCancelBtnClick() {
    MatchWindowCommon::RequestMatch(CancelQueue(), false);
}

std::pair<int32_t, int32_t> UIMatchWaitPanel::MarkerPosition(int32_t centerX, int32_t centerY,
                                                             int32_t direction) {
    // The multiplication has to come before the division, or the integer quotient would lose the
    // fraction. A cosine of 2896 gives 2896 * 20 / 4096 = 14, and -2896 gives -14.
    return {centerX + ZvMath::Cos(direction) * kMarkerRadius / 4096,
            centerY + ZvMath::Sin(direction) * kMarkerRadius / 4096};
}

void UIMatchWaitPanel::OnBuffListRender1(int index, platform::ui::Object* item) {
    RenderBuff(1, index, item);
}

void UIMatchWaitPanel::OnBuffListRender2(int index, platform::ui::Object* item) {
    RenderBuff(2, index, item);
}

void UIMatchWaitPanel::RenderBuff(int list, int index, platform::ui::Object* item) {
    auto* com = dynamic_cast<platform::ui::Component*>(item);
    if (com == nullptr) {
        return;
    }
    if (!_iconList.empty()) {
        const int count = static_cast<int>(_iconList.size());
        // The second list mirrors the index: with five buffs its item 0 shows entry 4 and its item
        // 4 shows entry 0.
        const int at = list == 1 ? index : count - 1 - index;
        if (at >= 0 && at < count) {
            MatchWindowCommon::FillSceneBuff(com, {_iconList[at], _titleList[at], _descList[at]});
        }
    } else {
        FillEmptyBuffItem(list, com);
    }
    UIComFill::SetPage(com, "fontSize", kBuffFontPage);
}

int32_t UIMatchWaitPanel::DrawAvatarAndGetCup() {
    const World* world = World::Current();
    const Player* player = world != nullptr ? world->GetClientPlayer() : nullptr;
    if (player == nullptr) {
        return 0;
    }
    UIAvatarCom::AvatarComRender(player->m_HeadIndex, player->m_HeadBoxIndex, _avatar, nullptr);
    return player->m_Cup;
}

void UIMatchWaitPanel::ClearBuffs() {
    // The three lists are emptied together because RenderBuff checks its index against _iconList
    // alone and then uses it on all three.
    _iconList.clear();
    _titleList.clear();
    _descList.clear();
}

void UIMatchWaitPanel::SetBuffItemCount(int count) {
    for (platform::ui::List* list : {_buffList1, _buffList2}) {
        if (list != nullptr) {
            list->SetNumItems(count);
        }
    }
}

void UIMatchWaitPanel::CollectUnlockedBuffs(int32_t cup) {
    ClearBuffs();
    const ConfigManager* config = ConfigManager::Inst;
    if (config != nullptr && config->m_Configs != nullptr) {
        for (const BattleSceneBuffSetting* buff :
             ShownBattleSceneBuffs(config->m_Configs->m_BattleSceneBuffSettings, cup)) {
            // One push to each list per buff keeps an index pointing at the same buff in all
            // three.
            MatchWindowCommon::SceneBuffTexts texts = MatchWindowCommon::SceneBuffShown(*buff);
            _iconList.push_back(std::move(texts.icon));
            _titleList.push_back(std::move(texts.title));
            _descList.push_back(std::move(texts.desc));
        }
    }
    // Set after the lists are filled, since the renderers look the entries up by index. Without a
    // configuration the count is 0.
    SetBuffItemCount(static_cast<int>(_iconList.size()));
}

}  // namespace game
