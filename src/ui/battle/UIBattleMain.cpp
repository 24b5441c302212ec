/*
 * Runs the battle screen from input to redraw. A deploying tap and the two purchase buttons only
 * call the battle store; the screen changes when OnNotifyUI receives an event and picks the
 * Refresh methods that read the store again. FrameLoop handles what depends on time: the clock,
 * the waiting box, the switch to the fighting layout and the press timer that tells a tap on a
 * hand card from a hold. Init must come before OnShow, because it finds the widgets and attaches
 * the handlers. Hand slots count from 1 in the handlers and from 0 in the arrays.
 */
#include "ui/battle/UIBattleMain.h"

#include <algorithm>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConstConfigKey.h"
#include "config/tables/CardSetting.h"
#include "core/ClampedMath.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "core/ZvMath.h"
#include "data/BattleData.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Transition.h"
#include "ui/battle/UIBattleMainText.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UICardCom.h"
#include "ui/widgets/UIComFill.h"
#include "world/Npc.h"
#include "world/World.h"

namespace game {

namespace {

using BattleMainText::SetShown;
using BattleMainText::SetText;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;

// A price in decimal, red while the money does not reach it.
void SetPrice(platform::ui::TextField* field, int32_t price, int32_t money) {
    if (field != nullptr) {
        field->SetText(std::to_string(price));
        // Money equal to the price is enough: a price of 3 is white with 3 money and red with 2.
        field->SetColor(money < price ? kRed : kWhite);
    }
}

// The callers fill the four numbers differently: a held hand card passes card id, skin, 0 and
// level, while a tapped unit passes its NPC id, 0, 1 and 0. Without a window manager nothing
// opens.
void OpenCardDetail(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
    if (UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
        UIManager::Inst->m_WndMgr->ShowPanel(UI_WND::WT_CardDetailBattle, p1, p2, p3, p4);
    }
}

}  // namespace

UIBattleMain::UIBattleMain() : UIBasePanel(UI_WND::WT_BattleMain) {}

void UIBattleMain::Init() {
    UIBasePanel::Init();
    BindHand();
    BindMoney();
    BindState();
    BindGroups();
    BindButtons();
}

void UIBattleMain::BindHand() {
    using namespace platform::ui;
    // k names the child, card1 and onward, while the array starts at 0. _cards has three elements,
    // so HAND_CARD_COUNT must not exceed 3 unless the array grows with it.
    for (int32_t k = 1; k <= BattleData::HAND_CARD_COUNT; ++k) {
        Component* card = UIBind::Child<Component>(m_View, "card" + std::to_string(k));
        _cards[k - 1] = card;
        if (card == nullptr) {
            continue;
        }
        // The fill step's children and transition, checked once here so a layout without them
        // fails the window check rather than drawing half a card.
        for (const char* loader : {"quality", "cardicon", "classbg", "classicon"}) {
            UIBind::Child<Loader>(card, loader);
        }
        UIBind::Child<TextField>(card, "name");
        UIBind::Child<TextField>(card, "core");
        for (const char* part : {"recomm", "canuplv", "btmbg"}) {
            UIBind::Child<Object>(card, part);
        }
        UIBind::Trans(card, "birth");
        // k is captured by value, so each card keeps its own slot number. The release handler
        // takes none, because the press has already stored it in _holdEndIndex.
        card->onTouchBegin.Add([this, k] { OnCardTempTouchBegin(k); });
        card->onTouchEnd.Add([this] { OnCardTempTouchEnd(); });
    }
    _refreshLa = UIBind::Child<TextField>(m_View, "refreshTips");
    if (m_View != nullptr) {
        // The handler gets no position; OnWndBoxDown reads the touch point from the stage itself.
        m_View->onClick.Add([this] { OnWndBoxDown(); });
    }
}

void UIBattleMain::BindMoney() {
    using namespace platform::ui;
    _countBtn = UIBind::Child<Button>(m_View, "btnL");
    // A dotted name reaches a child inside the button, here the text that carries its price.
    _countCost = UIBind::Child<TextField>(m_View, "btnL.value");
    _refreshBtn = UIBind::Child<Button>(m_View, "btnR");
    _refreshCost = UIBind::Child<TextField>(m_View, "btnR.value");
    _battleCountLa = UIBind::Child<TextField>(m_View, "battleCount");
    _moneyLa = UIBind::Child<TextField>(m_View, "income");
    if (_countBtn != nullptr) {
        _countBtn->onClick.Add([this] { OnCountBtnClick(); });
    }
    if (_refreshBtn != nullptr) {
        _refreshBtn->onClick.Add([this] { OnRefreshBtnClick(); });
    }
}

void UIBattleMain::OnShow() {
    UIBasePanel::OnShow();
    RefreshMoney();
    RefreshCard();
    RefreshLifeBar();
    RefreshGroupImg();
    RefreshBattleCount();
    RefreshHead();
    RefreshCoTopBox();
    // Both are hidden before OnSyncBattleState, because in the reverse order these lines would
    // undo anything that call shows.
    SetShown(_stateLa, false);
    SetShown(_exitBtn, false);
    OnSyncBattleState();
    RefreshEquip();
    ShowGroupsAndButtons();
    RefreshSideBuff();
    RefreshSceneBuff();
    if (DataManager::Inst != nullptr) {
        // Applies the stored power setting without a notice, since the player has not pressed the
        // button.
        _EffectBtnClick(DataManager::Inst->m_PowerOpen, false);
    }
}

void UIBattleMain::OnHide() {
    UIBasePanel::OnHide();
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Card.OnCardDataChange();
    }
}

void UIBattleMain::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    const BattleData* battle = BattleMainText::Battle();
    const World* world = World::Current();
    if (battle != nullptr && world != nullptr) {
        // The begin frame is the server's: in 64 bits, so that no value of it overflows.
        const int64_t elapsed = int64_t{world->m_GameLoop} - battle->m_BeginFrame;
        // With a ready phase of 100 frames this becomes true at elapsed 93. It stays true as
        // elapsed grows, so it is _battleAniIndex leaving 1 that ends the calls.
        if (_battleAniIndex == 1 && battle->m_ReadyFrame - elapsed <= kBattleAniLeadFrames) {
            ShowBattleAni();
        }
        // The text stays 0 up to and including the last ready frame. After that FormatFrame gets
        // the frame on which the ready phase ended: with a begin of 1000 and a ready phase of 100
        // it receives 1100 from elapsed 101 on. The sum is clamped because both parts come from
        // the store and could overflow 32 bits.
        const std::string time =
            elapsed <= battle->m_ReadyFrame
                ? std::string("0")
                : UICommonFun::FormatFrame(
                      ClampedMath::Add(battle->m_BeginFrame, battle->m_ReadyFrame), false, false);
        SetText(_timeLa, time);
        SetText(_timeLa2, time);
    }
    if (battle != nullptr) {
        const int32_t wait = battle->m_WaitDestTime;
        // Zero or less means that there is nothing to wait for, and a wait above kWaitShowMs keeps
        // the box hidden.
        const bool waiting = wait >= 1 && wait <= kWaitShowMs;
        SetShown(_waitBox, waiting);
        // The division drops the fraction, so 14499 ms is shown as 14 seconds and the last 999 ms
        // as 0.
        if (waiting) {
            SetText(_waitDesc,
                    UICommonFun::FormatStr2(LAN_TYPE::UI, "waitdesc",
                                            UICommonFun::FormatTime(wait / 1000, false, false)));
        }
    }
    RefreshBossLife();
    CountGuideTime(dt);
    // A positive _holdEndTime means that a press is running; it counts down by the frame time
    // until the press becomes a hold.
    if (_holdEndTime > 0.0f) {
        _holdEndTime -= dt;
        if (_holdEndTime <= 0.0f) {
            // Cleared before the detail opens, so the release that follows finds no time left and
            // does not deploy the card as well.
            _holdEndTime = 0.0f;
            OnCardTempHold(_holdEndIndex);
        }
    }
}

void UIBattleMain::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // Event arguments are read from the shared bus rather than passed in, so they belong to the
    // event being handled now and should not be looked up later.
    const EventManager& bus = EventManager::Inst();
    switch (evt) {
        case EVENT_TYPE_S_OnAddNpc:
            // A positive _findNpcID is the template of a boss still awaited. The first added NPC
            // with that template becomes the boss, and clearing the field stops later ones of the
            // same template from replacing it.
            if (_findNpcID > 0) {
                const World* world = World::Current();
                const auto id = static_cast<uint32_t>(bus.m_Arg1);
                const Npc* npc = world != nullptr ? world->GetNpc(id) : nullptr;
                if (npc != nullptr && npc->m_TemplateID == _findNpcID) {
                    _bossNpcID = id;
                    _findNpcID = 0;
                }
            }
            break;
        case EVENT_TYPE_S_OnAddPlayer:
            RefreshHead();
            break;
        case EVENT_TYPE_N_OnPlayerNickNameChanged:
            if (const World* world = World::Current()) {
                if (const Player* self = world->GetClientPlayer()) {
                    SetText(_player2Name, self->m_NickName);
                }
            }
            break;
        case EVENT_TYPE_N_OnCastSkill:
            if (bus.m_Arg2 == kSelfEquipSkill) {
                PlayEquipChangeAni(true);
            } else if (bus.m_Arg2 == kDestEquipSkill) {
                PlayEquipChangeAni(false);
            }
            break;
        // Money and slot count share one redraw, because the money decides the price colours and
        // the count appears in the slot text.
        case EVENT_TYPE_N_OnSyncBattleMoney:
        case EVENT_TYPE_N_OnSyncBattleCardCount:
            RefreshMoney();
            RefreshBattleCount();
            break;
        case EVENT_TYPE_N_OnSyncHandCards:
            RefreshCard();
            RefreshMoney();
            RefreshBattleCount();
            break;
        case EVENT_TYPE_N_OnSyncBattleBaseInfo:
        case EVENT_TYPE_N_OnSyncTowerLife:
            RefreshLifeBar();
            RefreshBattleCount();
            break;
        case EVENT_TYPE_N_BroadcastBattleState:
            OnSyncBattleState();
            break;
        case EVENT_TYPE_N_OnEquipChange:
            // The redraw comes one second after the change, while the change animation is started
            // separately by the equip skills in the cast event above.
            DelayCall(kEquipRefreshDelay, DelayCallAction::Bind<&UIBattleMain::RefreshEquip>(this));
            break;
        // A full sync may change anything, so the state is applied first and then the views fed by
        // the store are redrawn.
        case EVENT_TYPE_N_OnSyncBattleAllBattleState:
            OnSyncBattleState();
            RefreshMoney();
            RefreshBattleCount();
            RefreshCard();
            RefreshLifeBar();
            RefreshSideBuff();
            RefreshGroupImg();
            RefreshHead();
            RefreshEquip();
            break;
        case EVENT_TYPE_N_OnChangeBattleCard:
        case EVENT_TYPE_N_OnNotifyAddBattleCard:
        case EVENT_TYPE_N_OnNotifyRemoveBattleCard:
        case EVENT_TYPE_N_OnNotifyBattleCardUpLevel:
            RefreshSideBuff();
            break;
        case EVENT_TYPE_N_OnSyncBattleMachineInfo:
        case EVENT_TYPE_N_CardGroupChange:
            RefreshGroupImg();
            break;
        case EVENT_TYPE_W_FinishGuide:
            if (bus.m_Arg1 == kMaskGuide1 || bus.m_Arg1 == kMaskGuide2) {
                SetShown(_guideMask, false);
            }
            break;
        case EVENT_TYPE_W_BattleShowGuide:
            // Only ids 1 to 4 show a hint here; other ids are ignored.
            if (bus.m_Arg1 >= 1 && bus.m_Arg1 <= 4) {
                ShowGuideContent(bus.m_Arg1, bus.m_Arg2);
            }
            break;
        case EVENT_TYPE_W_OnReceiveNewSceneMsg:
            RefreshChatRed();
            break;
        case EVENT_TYPE_W_OnReceiveNewSceneEmoji:
            ShowEmoji(static_cast<uint32_t>(bus.m_Arg1), bus.m_Arg2);
            break;
        default:
            break;
    }
}

// Returns four lines in a fixed order, or none at all without a battle.
std::vector<std::string> UIBattleMain::GetReportTexts() const {
    const BattleData* battle = BattleMainText::Battle();
    if (battle == nullptr) {
        return {};
    }
    std::string hand;
    for (int32_t card : battle->m_HandCards) {
        // Empty slots hold 0 and are skipped. The space goes in only before a second or later
        // name, so an empty middle slot leaves no double gap.
        if (card > 0) {
            hand += (hand.empty() ? "" : " ") + BattleMainText::CardName(card);
        }
    }
    return {BattleMainText::PhaseTitle(*battle),
            "towers " +
                BattleMainText::TowerLife(battle->m_SelfTowerLife, battle->m_SelfTowerMaxLife) +
                " and " +
                BattleMainText::TowerLife(battle->m_DestTowerLife, battle->m_DestTowerMaxLife),
            "money " + std::to_string(battle->m_BattleMoney),
            "hand " + (hand.empty() ? std::string("empty") : hand)};
}

// The refresh hint is shown first and hidden again by the first filled slot, so it stays visible
// only when the whole hand is empty or there is no battle.
void UIBattleMain::RefreshCard() {
    const BattleData* battle = BattleMainText::Battle();
    SetShown(_refreshLa, true);
    for (int32_t i = 0; i < BattleData::HAND_CARD_COUNT; ++i) {
        const int32_t card = battle != nullptr ? battle->m_HandCards[i] : 0;
        if (card > 0) {
            SetShown(_cards[i], true);
            UpdateCardTemp(_cards[i], card, i + 1);
            SetShown(_refreshLa, false);
        } else {
            SetShown(_cards[i], false);
        }
    }
}

void UIBattleMain::UpdateCardTemp(platform::ui::Component* com, int32_t cardID, int32_t index) {
    (void)index;
    // An unknown card id returns before anything is drawn, so the component keeps what it showed
    // before.
    const CardSetting* card = BattleMainText::Card(cardID);
    if (com == nullptr || card == nullptr || ConfigManager::Inst == nullptr) {
        return;
    }
    const ConfigManager& config = *ConfigManager::Inst;
    const CardData::CardInfo* owned =
        DataManager::Inst != nullptr ? DataManager::Inst->m_Card.GetCardInfo(cardID) : nullptr;
    // A card the player does not own falls back to skin 0. The skin affects only the picture; the
    // name below is read with 0 in either case.
    const int32_t skin = owned != nullptr ? owned->m_UseSkinID : 0;
    UIComFill::SetUrl(com, "quality", "ui://card/i_yx_boxdi" + std::to_string(card->quality));
    UIComFill::SetUrl(com, "cardicon", UICardCom::kPkgUrl + config.GetCardBigIcon(card, skin));
    UIComFill::SetText(com, "name", config.GetCardName(card, 0));
    const BattleData* battle = BattleMainText::Battle();
    // The mark needs both conditions: the Recommend system is not open, and the battle store
    // recommends this card.
    UIComFill::SetVisible(com, "recomm",
                          !UICommonFun::IsSysOpen(LogicDef::SYS_TYPE::Recommend, false) &&
                              battle != nullptr && battle->IsShowRecommendDesc(cardID));
    UIComFill::SetVisible(com, "canuplv", battle != nullptr && battle->CanUpLv(cardID));
    const bool occIcon = config.GetConfig(CONST_CONFIG_KEY::cksIsShowBattleOccIcon) > 0;
    // The pictures are loaded only when the config turns the occupation icons on, but visibility
    // is set either way so that a reused component hides them again.
    if (occIcon) {
        UIComFill::SetUrl(com, "classbg",
                          UICardCom::QualityUrl(UICardCom::CLASS_BG, card->quality));
        UIComFill::SetUrl(com, "classicon", UICardCom::ClassIconUrl(card->occupation));
    }
    UIComFill::SetVisible(com, "classbg", occIcon);
    UIComFill::SetVisible(com, "classicon", occIcon);
    const bool core = IsCoreCard(cardID);
    UIComFill::SetVisible(com, "btmbg", core);
    UIComFill::SetVisible(com, "core", core);
    if (core) {
        UIComFill::SetText(
            com, "core",
            UICommonFun::FormatStr2(LAN_TYPE::UI, "corecard",
                                    UICommonFun::GetUIStr(OccupationTextKey(card->occupation))));
    }
    // Every redraw replays the card's entrance, also for a card that stayed in its slot.
    if (platform::ui::Transition* birth = com->GetTransition("birth")) {
        birth->Play();
    }
}

bool UIBattleMain::IsCoreCard(int32_t cardID) {
    return std::find(SHOW_CORE_IDS.begin(), SHOW_CORE_IDS.end(), cardID) != SHOW_CORE_IDS.end();
}

// Starts the half-second press timer and remembers the slot; an index outside the hand leaves the
// current press untouched.
void UIBattleMain::OnCardTempTouchBegin(int32_t index) {
    if (index >= 1 && index <= BattleData::HAND_CARD_COUNT) {
        _holdEndTime = kHoldTime;
        _holdEndIndex = index;
    }
}

// A release with time left is a tap: letting go after 0.3 s leaves about 0.2 s and deploys the
// card. After 0.5 s FrameLoop has already opened the detail and set the timer to 0, so the release
// only clears the slot. Clearing both fields also keeps a second release from deploying again.
void UIBattleMain::OnCardTempTouchEnd() {
    // The press remembers the slot: a hand changed meanwhile deploys what the slot holds now.
    if (_holdEndTime > 0.0f && _holdEndIndex > 0) {
        OnCardTempClick(_holdEndIndex);
    }
    _holdEndTime = 0.0f;
    _holdEndIndex = 0;
}

// The slot number is passed on counting from 1, without conversion.
void UIBattleMain::OnCardTempClick(int32_t index) {
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Battle.AddCardInStage(index);
    }
}

// Reads the card from the hand at the moment the hold completes, not at the press, so a hand
// synced in between shows its new card.
void UIBattleMain::OnCardTempHold(int32_t index) {
    const BattleData* battle = BattleMainText::Battle();
    if (index < 1 || index > BattleData::HAND_CARD_COUNT || battle == nullptr) {
        return;
    }
    const int32_t card = battle->m_HandCards[index - 1];
    const CardData::CardInfo* owned = DataManager::Inst->m_Card.GetCardInfo(card);
    int32_t level = owned != nullptr ? owned->m_Level : 1;
    const int32_t skin = owned != nullptr ? owned->m_UseSkinID : 0;
    // A season special card is shown at the configured level or higher: with 5 configured, an
    // owned level of 3 becomes 5 while 8 stays 8.
    if (ConfigManager::Inst != nullptr && ConfigManager::Inst->IsSeasonSpecialCard(card)) {
        level = std::max(
            level, ConfigManager::Inst->GetConfig(CONST_CONFIG_KEY::cskSeasonSpecialCardLevel));
    }
    OpenCardDetail(card, skin, 0, level);
}

// Finds the unit nearest to the touch by projecting each stage card's NPC into screen coordinates,
// then opens its detail. Units of both sides can be picked.
void UIBattleMain::OnWndBoxDown() {
    const BattleData* battle = BattleMainText::Battle();
    const World* world = World::Current();
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    if (battle == nullptr || world == nullptr || toolkit == nullptr) {
        return;
    }
    const platform::ui::Stage& stage = toolkit->GetStage();
    // The touch is converted to root coordinates so that it can be compared with the projected
    // unit positions.
    const platform::engine::Vec2 touch = stage.ScreenToRoot(stage.TouchPosition());
    uint32_t candidate = 0;
    float best = 0.0f;
    // The own stage first: a unit of the opponent as near as an own one does not take the tap.
    for (const auto* side : {&battle->m_BattleCards, &battle->m_DestBattleCards}) {
        for (const BattleData::BattleCardInfo& entry : *side) {
            const Npc* npc = world->GetNpc(entry.m_NpcID);
            // A card entry can name an NPC that the world does not hold; it has no position and is
            // skipped.
            if (npc == nullptr) {
                continue;
            }
            const platform::engine::Vec3 at = UICommonFun::GameToScreenPoint(
                npc->m_RepresentX, npc->m_RepresentY, npc->m_RLZ, false);
            const float d = ZvMath::GetDistance2(touch.x, touch.y, at.x, at.y);
            // Distances stay squared, so the limit 4096 means 64 units and a unit exactly that far
            // away is missed. Candidate 0 stands for none yet, which lets the first unit in range
            // through. The strict comparison keeps the earlier unit on a tie: an own unit at 1600
            // is replaced by an opponent's at 900 but not by one at 1600.
            if (d < kPickDistance2 && (candidate == 0 || d < best)) {
                candidate = entry.m_NpcID;
                best = d;
            }
        }
    }
    const Npc* picked = candidate != 0 ? world->GetNpc(candidate) : nullptr;
    // A unit without a card id has no detail to open, so the tap ends here without a sound.
    if (picked == nullptr || picked->m_CardID == 0) {
        return;
    }
    UICommonFun::PlaySound(kPickSoundRes);
    OpenCardDetail(static_cast<int32_t>(candidate), 0, 1, 0);
}

void UIBattleMain::RefreshMoney() {
    const BattleData* battle = BattleMainText::Battle();
    if (battle == nullptr) {
        return;
    }
    const int32_t money = battle->m_BattleMoney;
    SetText(_moneyLa, std::to_string(money));
    const int32_t slotPrice = battle->GetAddCountCostMoney();
    // A price of zero or less means that no further slot can be bought, so a text replaces the
    // number.
    if (slotPrice <= 0) {
        if (_countCost != nullptr) {
            _countCost->SetText(UICommonFun::GetUIStr("countFull"));
            // Set back to white explicitly, because an earlier price may have left the field red.
            _countCost->SetColor(kWhite);
        }
    } else {
        SetPrice(_countCost, slotPrice, money);
    }
    // The refresh price has no such special case; a price of 0 is printed as 0.
    SetPrice(_refreshCost, battle->GetRefreshCostMoney(), money);
}

void UIBattleMain::RefreshBattleCount() {
    const BattleData* battle = BattleMainText::Battle();
    if (battle != nullptr) {
        // The text takes the number of cards in use first and the current limit second.
        SetText(_battleCountLa, UICommonFun::FormatStr2(LAN_TYPE::UI, "battleCountLa",
                                                        battle->GetUseBattleCardCount(),
                                                        battle->m_BattleCardCount));
    }
}

// Neither purchase button compares the price with the money here. The red colour is display only,
// and the request goes to the battle store even when the price is red.
void UIBattleMain::OnCountBtnClick() {
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Battle.AddBattleCardCount();
    }
}

void UIBattleMain::OnRefreshBtnClick() {
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Battle.RefreshHandCards();
    }
}

}  // namespace game
