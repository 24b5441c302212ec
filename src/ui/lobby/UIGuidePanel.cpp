/*
 * Draws one tutorial step over the screen and, when its hole is tapped, carries out what the step
 * teaches. A step id arrives as the show parameter or with the begin-guide event; ShowGuide then
 * reads its config row and places hole, tip and hand. ChangePos leaves the hole's centre in _endX
 * and _endY, which the tip and the hand use afterwards, so it has to run first. A tap goes through
 * OnEventArenaClick to OnFinishGuide, whose branches often begin the next step and so bring
 * control back to ShowGuide.
 */
#include "ui/lobby/UIGuidePanel.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/GuideSetting.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/engine/MathColor.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Image.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Tweens.h"
#include "services/SDK.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/lobby/UIChestMainPanel.h"
#include "ui/shared/WindowLinks.h"
#include "world/Npc.h"
#include "world/World.h"

namespace game {

namespace {

// The step that points at a unit on the battlefield, and the stage card whose unit it is.
constexpr int32_t kUnitGuide = 9;
// A card id, unrelated to guide step 24 in OnFinishGuide.
constexpr int32_t kUnitGuideCard = 24;
// The tap's sound and the card window's.
constexpr int32_t kTapSound = 1;
// Played by step 39 before it opens the card detail window.
constexpr int32_t kCardSound = 99;
// The card the collection step opens.
constexpr int32_t kGuideCard = 7;

// Null without a window manager; the steps below ignore the result and carry on either way.
UIBasePanel* Open(UI_WND wnd, int32_t p1 = 0, int32_t p2 = 0) {
    UIWndManager* windows = UIManager::Windows();
    return windows != nullptr ? windows->ShowPanel(wnd, p1, p2) : nullptr;
}

template <class T>
T* Existing(UI_WND wnd) {
    // The result may be null, so each step tests it before pressing a button. T is a target type
    // such as MatchButtonTarget for some windows and the panel's own class for the chest window.
    UIWndManager* windows = UIManager::Windows();
    return windows != nullptr ? windows->GetPanel<T>(wnd) : nullptr;
}

// The unit of stage card 24, when it stands where the player can see it.
const Npc* UnitGuideNpc() {
    const World* world = World::Current();
    if (DataManager::Inst == nullptr || world == nullptr) {
        return nullptr;
    }
    const BattleData::BattleCardInfo* card =
        DataManager::Inst->m_Battle.GetBattleCardInfo(kUnitGuideCard);
    // The card entry only holds the unit's id, so a second lookup finds the unit itself; ShowGuide
    // falls back to the row's position when either step yields nothing.
    return card != nullptr ? world->GetNpc(card->m_NpcID) : nullptr;
}

// Within OnFinishGuide only step 32 and the ids without a case of their own reach this event.
void FinishGuideEvent(int32_t guideID) {
    EventManager::Inst().FireEvent(EVENT_TYPE_W_FinishGuide, guideID);
}

}  // namespace

// The mask shape and the tip text are nested, so their parent components are bound before them.
void UIGuidePanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _maskBox = UIBind::Child<Component>(m_View, "mask");
    _mask = UIBind::Child<Graph>(_maskBox, "mask");
    _area = UIBind::Child<Graph>(m_View, "clickArea");
    _cover = UIBind::Child<Image>(m_View, "cover");
    _hand = UIBind::Child<MovieClip>(m_View, "hand");
    _tipGroup = UIBind::Child<Component>(m_View, "notice");
    _content = UIBind::Child<TextField>(_tipGroup, "content");
    _begin = UIBind::Trans(m_View, "begin");
    if (_area != nullptr) {
        _area->onClick.Add([this] { OnEventArenaClick(); });
    }
}

void UIGuidePanel::OnShow() {
    UIBasePanel::OnShow();
    // ComplateRealXY measures from these sizes, so they must be taken before ShowGuide places
    // anything.
    _totalW = m_View != nullptr ? m_View->width() : 0.0f;
    _totalH = m_View != nullptr ? m_View->height() : 0.0f;
    ShowGuide(m_ShowParam1);
}

void UIGuidePanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnNotifyPlayerBeginGuide) {
        // The event's argument is the step id. The step is drawn in place, without OnShow, and so
        // uses the sizes measured at the last show.
        ShowGuide(EventManager::Inst().m_Arg1);
    }
}

std::vector<std::string> UIGuidePanel::GetReportTexts() const {
    std::vector<std::string> texts = {"step " + std::to_string(_curGuideID)};
    // ShowGuide hides the group but leaves the old text in it when a step has no tip, so the text
    // counts only while the group is visible.
    if (_tipGroup != nullptr && _tipGroup->visible() && _content != nullptr) {
        texts.push_back(_content->text());
    }
    return texts;
}

void UIGuidePanel::ShowGuide(int32_t guideID) {
    // Stored before the lookup: a step without a config row keeps the previous layout, but a tap
    // still reports and finishes the new id.
    _curGuideID = guideID;
    const GuideSetting* row = FindRow(&ConfigExport::GetGuideSetting, guideID);
    if (row == nullptr) {
        return;
    }
    const auto radius = static_cast<float>(row->radius);
    bool onUnit = false;
    if (guideID == kUnitGuide) {
        if (const Npc* npc = UnitGuideNpc()) {
            const platform::engine::Vec3 at = UICommonFun::GameToScreenPoint(
                npc->m_RepresentX, npc->m_RepresentY, npc->m_RLZ, false);
            // A point with a zero or negative coordinate is not used, and the row's own position
            // takes over below.
            if (at.x > 0 && at.y > 0) {
                // The projected point is already measured from the top left corner, and that
                // alignment passes it through unchanged.
                ChangePos("topleft", at.x, at.y, radius);
                onUnit = true;
            }
        }
    }
    if (!onUnit) {
        ChangePos(row->align, static_cast<float>(row->x), static_cast<float>(row->y), radius);
    }

    const std::string tip = UICommonFun::GetGuideStr(std::to_string(row->desc));
    if (_tipGroup != nullptr) {
        _tipGroup->SetVisible(!tip.empty());
    }
    if (!tip.empty()) {
        if (_content != nullptr) {
            _content->SetText(tip);
        }
        // The unit step's tip stands relative to the hole.
        const float tipY = static_cast<float>(row->tipy) + (guideID == kUnitGuide ? _endY : 0.0f);
        // With the hole's centre at y 600, a tipy of -120 becomes 480 for the unit step before the
        // alignment is applied; tipx is passed as it is.
        ChangeTipPos(row->tipalign, static_cast<float>(row->tipx), tipY);
    }

    // ChangePos has just decided this: the hand shows only when the step has a hole.
    if (_hand != nullptr && _hand->visible()) {
        const auto [fromX, fromY] = ComplateRealXY(row->handalign, static_cast<float>(row->handx),
                                                   static_cast<float>(row->handy));
        // Start and end take the same offset, so the same spot of the hand travels between the two
        // points. A hole centred at (400, 600) puts the end at (388, 557).
        const platform::engine::Vec2 from{fromX - kHandOffsetX, fromY - kHandOffsetY};
        const platform::engine::Vec2 to{_endX - kHandOffsetX, _endY - kHandOffsetY};
        _hand->SetXY(from.x, from.y);
        if (platform::ui::Toolkit* toolkit =
                UIManager::Inst != nullptr ? UIManager::Inst->GetToolkit() : nullptr) {
            // A move left over from the previous step would otherwise go on changing the position
            // alongside the new one.
            toolkit->GetTweens().Kill(_hand);
            toolkit->GetTweens().To(_hand->Weak(), platform::ui::TweenProperty::XY, from, to,
                                    kHandMoveSeconds);
        } else {
            // Nothing can animate the hand here, so it is put straight at the hole.
            _hand->SetXY(to.x, to.y);
        }
    }
    if (_begin != nullptr) {
        _begin->Play();
    }
}

// Offsets run inwards from a right or bottom edge, and are added to the middle on a centred axis.
// In a 1000 by 600 view, (100, 50) gives (900, 550) for "bottomright" and (600, 50) for "top". An
// unknown text counts as "topleft".
std::pair<float, float> UIGuidePanel::ComplateRealXY(const std::string& align, float x,
                                                     float y) const {
    const float w = _totalW;
    const float h = _totalH;
    if (align == "topleft") {
        return {x, y};
    }
    if (align == "top") {
        return {w / 2 + x, y};
    }
    if (align == "topright") {
        return {w - x, y};
    }
    if (align == "left") {
        return {x, h / 2 + y};
    }
    if (align == "center") {
        return {w / 2 + x, h / 2 + y};
    }
    if (align == "right") {
        return {w - x, h / 2 + y};
    }
    if (align == "bottomleft") {
        return {x, h - y};
    }
    if (align == "bottom") {
        return {w / 2 + x, h - y};
    }
    if (align == "bottomright") {
        return {w - x, h - y};
    }
    return {x, y};
}

// Places the hole and everything attached to it; x and y are the aligned centre. A radius of zero
// or less ignores them and opens the whole layer.
void UIGuidePanel::ChangePos(const std::string& align, float x, float y, float radius) {
    const platform::engine::Color white = platform::engine::Color::White();
    if (radius <= 0) {
        // No hole: the whole layer is the tap area.
        const float w = _maskBox != nullptr ? _maskBox->width() : _totalW;
        const float h = _maskBox != nullptr ? _maskBox->height() : _totalH;
        if (_mask != nullptr) {
            // An earlier step may have left the shape at its hole, so it goes back to the origin
            // before it is stretched over the layer.
            _mask->SetXY(0, 0);
            _mask->DrawRect(w, h, 0, white, white);
        }
        if (_area != nullptr) {
            _area->SetXY(0, 0);
            _area->SetSize(w, h);
        }
        if (_cover != nullptr) {
            _cover->SetVisible(false);
        }
        if (_hand != nullptr) {
            _hand->SetVisible(false);
        }
        // Cleared so that the unit step's tip is not shifted by the centre of an earlier hole.
        _endX = 0;
        _endY = 0;
        return;
    }
    const auto [cx, cy] = ComplateRealXY(align, x, y);
    if (_mask != nullptr) {
        // Shapes are placed by their top left corner: centre (400, 300) and radius 60 give a 120
        // by 120 circle at (340, 240). The tap area below gets the same square, corners included.
        _mask->SetXY(cx - radius, cy - radius);
        _mask->DrawEllipse(2 * radius, 2 * radius, white);
    }
    if (_area != nullptr) {
        _area->SetXY(cx - radius, cy - radius);
        _area->SetSize(2 * radius, 2 * radius);
    }
    if (_cover != nullptr) {
        // The offset is fixed, so the ring does not grow or shrink with the radius.
        _cover->SetXY(cx - kRingOffset, cy - kRingOffset);
        _cover->SetVisible(true);
    }
    if (_hand != nullptr) {
        _hand->SetXY(cx - kHandOffsetX, cy - kHandOffsetY);
        _hand->SetVisible(true);
    }
    _endX = cx;
    _endY = cy;
}

void UIGuidePanel::ChangeTipPos(const std::string& align, float x, float y) {
    if (_tipGroup == nullptr) {
        return;
    }
    const auto [cx, cy] = ComplateRealXY(align, x, y);
    // The point names the tip's middle: a 300 by 100 tip at (400, 200) starts at (250, 150). The
    // size is read now, after ShowGuide has set the text.
    _tipGroup->SetXY(cx - _tipGroup->width() / 2, cy - _tipGroup->height() / 2);
}

void UIGuidePanel::OnEventArenaClick() {
    // Copied because hiding or the step's action may lead to another ShowGuide, which overwrites
    // _curGuideID.
    const int32_t guideID = _curGuideID;
    // Without a client the step is not reported, but it still finishes locally.
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(c2s_request_finish_guide, {guideID}, true);
    }
    // At once, whatever the window table says: the step's action may show the overlay again.
    HideIgnoreAni();
    UICommonFun::PlaySound(kTapSound);
    OnFinishGuide(guideID);
}

// Each case returns, so the event in the default branch is for unlisted ids. Chains start the next
// step themselves: a tap on 21 begins 22, and a tap on 22 opens the prematch window and begins 23.
void UIGuidePanel::OnFinishGuide(int32_t guideID) {
    DataManager* data = DataManager::Inst;
    BattleData* battle = data != nullptr ? &data->m_Battle : nullptr;
    switch (guideID) {
        case 2:
        case 7:
        case 24:
        case 27:
        case 30:
            if (battle != nullptr) {
                battle->AddCardInStage(1);
            }
            return;
        case 5:
            if (battle != nullptr) {
                battle->AddCardInStage(2);
            }
            return;
        case 3:
        case 25:
        case 28:
            if (battle != nullptr) {
                battle->AddBattleCardCount();
            }
            return;
        case 4:
        case 6:
        case 26:
        case 29:
            if (battle != nullptr) {
                battle->RefreshHandCards();
            }
            return;
        case kUnitGuide:
            if (const BattleData::BattleCardInfo* card =
                    battle != nullptr ? battle->GetBattleCardInfo(kUnitGuideCard) : nullptr) {
                // The window gets the unit's id, not the card's; without a card entry nothing
                // opens.
                Open(UI_WND::WT_CardDetailBattle, static_cast<int32_t>(card->m_NpcID));
            }
            return;
        case 21:
            UICommonFun::BeginGuide(22);
            return;
        case 22:
            // Opened before step 23 begins, as that step's tap looks this window up to press its
            // match button.
            Open(UI_WND::WT_PrematchPanel, BattleData::smqt1v1Battle);
            UICommonFun::BeginGuide(23);
            return;
        case 23:
            if (auto* prematch = Existing<MatchButtonTarget>(UI_WND::WT_PrematchPanel)) {
                prematch->OnMatchBtnClick();
            }
            if (data != nullptr) {
                // Set, and the tutorial reported below, even when the prematch window was not
                // found.
                data->m_Player.m_FinishGuideCount = 1;
            }
            SDK::Ins().ReportToOnTutorialFinishLog();
            return;
        case 32:
            if (auto* screen = Existing<GroupTipTarget>(UI_WND::WT_BattleMain)) {
                screen->GuideShowGroupTip();
            }
            FinishGuideEvent(guideID);
            return;
        case 33:
            UICommonFun::BeginGuide(34);
            return;
        case 34:
            Open(UI_WND::WT_ChestMainPanel, 1);
            UICommonFun::BeginGuide(35);
            return;
        case 35:
            if (auto* chest = Existing<UIChestMainPanel>(UI_WND::WT_ChestMainPanel)) {
                chest->OnTimerBtnClick();
            }
            UICommonFun::BeginGuide(36);
            return;
        case 36:
            if (auto* chest = Existing<UIChestMainPanel>(UI_WND::WT_ChestMainPanel)) {
                chest->OnTimerBtnClick();
            }
            if (data != nullptr) {
                // Step 37 is not begun here; its id is left with the quest data, as step 37 does
                // with 38.
                data->m_Quest.m_NextGuideID = 37;
            }
            return;
        case 37:
            if (data != nullptr) {
                data->m_Quest.RequestMainLineQuest();
                data->m_Quest.m_NextGuideID = 38;
            }
            return;
        case 38:
            Open(UI_WND::WT_CardMain, 0);
            UICommonFun::BeginGuide(39);
            return;
        case 39:
            UICommonFun::PlaySound(kCardSound);
            Open(UI_WND::WT_CardDetail, kGuideCard, 1);
            // Goes on with 42, not 40, because 42 presses the use button in the detail window just
            // opened. Steps 40 and 41 form a chain of their own.
            UICommonFun::BeginGuide(42);
            return;
        case 40:
            if (data != nullptr) {
                data->m_Quest.RequestMainLineQuest();
            }
            UICommonFun::BeginGuide(41);
            return;
        case 41:
            if (auto* prematch = Existing<MatchButtonTarget>(UI_WND::WT_PrematchPanel)) {
                // The same button as in step 23, but without the finish count and the tutorial
                // report.
                prematch->OnMatchBtnClick();
            }
            return;
        case 42:
            if (auto* detail = Existing<UseButtonTarget>(UI_WND::WT_CardDetail)) {
                detail->OnUseBtnClick();
            }
            return;
        case 43:
            if (data != nullptr) {
                data->m_Quest.RequestMainLineQuest();
            }
            UIManager::SetRunFlag(&UIRunFlags::m_ShowGuideInitialPanel, true);
            return;
        default:
            FinishGuideEvent(guideID);
            return;
    }
}

}  // namespace game
