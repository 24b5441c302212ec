/*
 * Plays the opening of drawn cards, one in the middle or a full layout, from face down to face up.
 * The window opens empty and waits; the card list event starts BeginShowCard, which lays the cards
 * out. Each card then runs a chain of delayed steps, ShowOpenCardAni, ShowEndAni and
 * OnEndAniFinish, started by a click, by the automatic opening or by the quick one. Two position
 * lists steer this: one of cards whose chain has started and one of cards already turned.
 * FrameLoop counts the timers down, paces the automatic opening, shows new cards one by one and
 * brings up the back button.
 */
#include "ui/shop/UIBuyCardShowPanel.h"

#include <algorithm>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/CardSetting.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/ZvRandom.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Tweens.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/DrawWindowCommon.h"
#include "ui/widgets/UICardCom.h"
#include "world/EngineObj.h"

namespace game {

namespace {

using namespace DrawWindowCommon;
using platform::ui::TweenProperty;

// Gives null for a position outside the drawn list. The entry belongs to the shop data, so the
// delayed steps look it up again by position instead of holding the pointer.
const ShopData::BuyCardInfo* Drawn(int32_t position) {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr || position < 0 ||
        static_cast<std::size_t>(position) >= data->m_Shop.m_BuyCardList.size()) {
        return nullptr;
    }
    return data->m_Shop.m_BuyCardList[position].get();
}

int32_t DrawnCount() {
    const DataManager* data = DataManager::Inst;
    return data != nullptr ? static_cast<int32_t>(data->m_Shop.m_BuyCardList.size()) : 0;
}

platform::ui::Tweens* GetTweens() {
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    return toolkit != nullptr ? &toolkit->GetTweens() : nullptr;
}

void SetVisible(platform::ui::Object* object, bool visible) {
    if (object != nullptr) {
        object->SetVisible(visible);
    }
}

// The object moved from a start to a place in seconds; at once for no time.
void MoveTo(platform::ui::Object* object, float fromX, float fromY, float toX, float toY,
            float seconds) {
    if (object == nullptr) {
        return;
    }
    object->SetXY(fromX, fromY);
    platform::ui::Tweens* tweens = GetTweens();
    if (tweens == nullptr || seconds <= 0) {
        object->SetXY(toX, toY);
        return;
    }
    // An earlier tween on the same object is stopped first, or two of them would set its place at
    // once.
    tweens->Kill(object);
    tweens->To(object->Weak(), TweenProperty::XY, {fromX, fromY}, {toX, toY}, seconds);
}

// The horizontal scale tweened from a value to another over milliseconds.
void ScaleX(platform::ui::Object* object, float from, float to, int32_t ms) {
    if (object == nullptr) {
        return;
    }
    // The vertical scale is read and passed through unchanged, so the card narrows and widens
    // without changing height.
    const float scaleY = object->scaleY();
    object->SetScale(from, scaleY);
    if (platform::ui::Tweens* tweens = GetTweens()) {
        tweens->Kill(object);
        tweens->To(object->Weak(), TweenProperty::Scale, {from, scaleY}, {to, scaleY},
                   static_cast<float>(ms) / 1000.0f);
    } else {
        // Without tweens the final scale is set at once, so a turn still ends with the right side
        // showing.
        object->SetScale(to, scaleY);
    }
}

// Face down, at the start of its flight.
void LayFaceDown(const UIBuyCardShowPanel::CardView& card) {
    // ShowEndAni leaves the back squeezed to zero width, so the scale is set to 1 again here;
    // otherwise the back would stay invisible in the next draw.
    SetVisible(card.button, true);
    if (card.back != nullptr) {
        card.back->SetVisible(true);
        card.back->SetScale(1.0f, card.back->scaleY());
    }
    SetVisible(card.face, false);
}

}  // namespace

UIBuyCardShowPanel::UIBuyCardShowPanel() : UIBasePanel(UI_WND::WT_BuyCardShowPanel) {}

// A window destroyed while shown lets its effects go without the pool, which may be gone by then.
UIBuyCardShowPanel::~UIBuyCardShowPanel() {
    auto unInit = [](std::unique_ptr<EngineObj>& handle) {
        if (handle != nullptr) {
            handle->UnInit();
        }
    };
    unInit(_singleEffectIn);
    unInit(_singleEffectOut);
    std::for_each(_tenEffectsIn.begin(), _tenEffectsIn.end(), unInit);
    std::for_each(_tenEffectsOut.begin(), _tenEffectsOut.end(), unInit);
}

void UIBuyCardShowPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _backBtn = UIBind::Child<Button>(m_View, "backBtn");
    _autoBtn = UIBind::Child<Button>(m_View, "oneKeyOpen");
    _quickBtn = UIBind::Child<Button>(m_View, "onKeyQuickOpen");
    _tenCom = UIBind::Child<Component>(m_View, "tenCom");
    // The single card and the cards of the layout use the same child names, so one binder serves
    // both.
    auto bindCard = [](Button* button) {
        CardView card;
        card.button = button;
        card.back = UIBind::Child<Object>(button, "bg");
        card.face = UIBind::Child<Component>(button, "card");
        card.bgBox = UIBind::Child<Graph>(button, "bgBox");
        card.topBox = UIBind::Child<Graph>(button, "topBox");
        return card;
    };
    _singleCard = bindCard(UIBind::Child<Button>(m_View, "singleCard"));
    if (_singleCard.button != nullptr) {
        _singleCard.button->onClick.Add([this] { OnCardClick(0); });
    }
    for (int i = 0; i < kCardCount; ++i) {
        // The children are numbered from 1 while positions start at 0: "Card1" is position 0.
        _cards[i] = bindCard(UIBind::Child<Button>(_tenCom, "Card" + std::to_string(i + 1)));
        if (_cards[i].button != nullptr) {
            _cards[i].button->onClick.Add([this, i] { OnCardClick(i); });
        }
    }
    if (_backBtn != nullptr) {
        _backBtn->onClick.Add([this] { Hide(); });
    }
    if (_autoBtn != nullptr) {
        _autoBtn->onClick.Add([this] { OnAutoBtnClick(); });
    }
    if (_quickBtn != nullptr) {
        _quickBtn->onClick.Add([this] { OnQuickBtnClick(); });
    }
}

void UIBuyCardShowPanel::OnShow() {
    UIBasePanel::OnShow();
    for (platform::ui::Object* object : std::initializer_list<platform::ui::Object*>{
             _tenCom, _singleCard.button, _backBtn, _autoBtn, _quickBtn}) {
        SetVisible(object, false);
    }
    _isAuto = false;
    _isBegin = false;
    _isEnd = false;
    // This wait also covers an answer that does not come: when it runs out with no cards begun,
    // FrameLoop shows the back button.
    _showBackBtnTime = kBackBtnWaitMs;
    _curPlaySoundID = 0;
    // Positions left from an earlier draw would make ShowOpenCardAni refuse the same places in
    // this one.
    _showAniIndexs.clear();
    _turned.clear();
    // A hidden show does not hear the new card window close: the flag follows that window.
    UIWndManager* windows = UIManager::Windows();
    _isShowNewCard = windows != nullptr && windows->IsPanelShow(UI_WND::WT_NewCardPanel);
    // Gives back models still held from an earlier show before the handles are filled anew.
    ReleaseEffects();
    _singleEffectIn = TakeModel();
    _singleEffectOut = TakeModel();
    for (int i = 0; i < kCardCount; ++i) {
        _tenEffectsIn[i] = TakeModel();
        _tenEffectsOut[i] = TakeModel();
    }
}

void UIBuyCardShowPanel::OnHide() {
    UIBasePanel::OnHide();
    ReleaseEffects();
}

void UIBuyCardShowPanel::ReleaseEffects() {
    ReturnModel(_singleEffectIn);
    ReturnModel(_singleEffectOut);
    for (int i = 0; i < kCardCount; ++i) {
        ReturnModel(_tenEffectsIn[i]);
        ReturnModel(_tenEffectsOut[i]);
    }
}

void UIBuyCardShowPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // The meaning of the argument depends on the event: the number of cards for the card list, the
    // window's id for a hidden panel.
    const int32_t arg1 = EventManager::Inst().m_Arg1;
    switch (evt) {
        case EVENT_TYPE_N_OnSyncBuyCardList:
            BeginShowCard(arg1);
            break;
        case EVENT_TYPE_UI_OnPanelHide:
            if (arg1 == static_cast<int32_t>(UI_WND::WT_NewCardPanel)) {
                // FrameLoop holds the automatic opening and the next new card back while this flag
                // is set; clearing it lets both go on.
                _isShowNewCard = false;
            }
            break;
        default:
            break;
    }
}

std::vector<std::string> UIBuyCardShowPanel::GetReportTexts() const {
    // Shown before the server's answer: the cards of this draw are told by their own event.
    return {_isBegin ? "cards " + std::to_string(DrawnCount()) : "waiting for the cards"};
}

void UIBuyCardShowPanel::BeginShowCard(int32_t count) {
    // Must be set before PlayBirthAni, which picks the layout by it, as View and PlayEffect do
    // later.
    _isSingle = count == 1;
    _isBegin = true;
    PlayBirthAni();
    // An empty list has nothing to turn: the player may leave.
    _isEnd = !_isSingle && AllTurned();
}

void UIBuyCardShowPanel::PlayBirthAni() {
    if (_isSingle) {
        LayFaceDown(_singleCard);
        if (_singleCard.button != nullptr && m_View != nullptr) {
            // Centres the card by its own size: in a view 800 wide, a card 200 wide goes to x 300.
            const float toX = (m_View->width() - _singleCard.button->width()) / 2;
            const float toY = (m_View->height() - _singleCard.button->height()) / 2;
            MoveTo(_singleCard.button, kSingleStartX, kSingleStartY, toX, toY, kSingleFlyTime);
        }
        UICommonFun::PlaySound(kSingleSound);
        // While this lock is above zero, clicks and both opening buttons are ignored, so a card
        // cannot be turned in flight.
        _showBeginTime = kSingleLockMs;
        return;
    }
    SetVisible(_tenCom, true);
    // All places are laid out whatever the number of cards drawn; a place without a card just does
    // nothing when it is opened.
    for (int i = 0; i < kCardCount; ++i) {
        LayFaceDown(_cards[i]);
        // The remainder gives 0 to 5 steps of flight time, so the cards land at different moments;
        // with 0 steps a card is put in its place at once.
        const float seconds = static_cast<float>(ZvRandom::Random(10000) % 6) * kTenFlyStep;
        MoveTo(_cards[i].button, kTenStartX, kTenStartY, kTenPlaces[i][0], kTenPlaces[i][1],
               seconds);
    }
    SetVisible(_autoBtn, true);
    UICommonFun::PlaySound(kTenSound);
    _showBeginTime = kTenLockMs;
}

// A single draw has one valid position, 0. The null for any other position also guards the effect
// arrays in PlayEffect.
const UIBuyCardShowPanel::CardView* UIBuyCardShowPanel::View(int32_t position) const {
    if (_isSingle) {
        return position == 0 ? &_singleCard : nullptr;
    }
    return position >= 0 && position < kCardCount ? &_cards[position] : nullptr;
}

// The result is 1 to 4, also for a card without a row, so the later steps can index their tables
// with quality - 1.
int32_t UIBuyCardShowPanel::QualityOf(int32_t cardID) const {
    const CardSetting* card = FindRow(&ConfigExport::GetCardSetting, cardID);
    // A quality outside the tables is read as the lowest rather than past their ends.
    return card != nullptr && card->quality >= 1 && card->quality <= 4 ? card->quality : 1;
}

void UIBuyCardShowPanel::ShowOpenCardAni(int32_t position, bool checkSound) {
    if (std::find(_showAniIndexs.begin(), _showAniIndexs.end(), position) != _showAniIndexs.end()) {
        return;
    }
    // Recorded before the checks below, so a card cannot start twice and a place without a card
    // counts as handled. Otherwise the automatic opening would pick that empty place again and
    // again.
    _showAniIndexs.push_back(position);
    const ShopData::BuyCardInfo* entry = Drawn(position);
    const CardView* view = View(position);
    if (entry == nullptr || view == nullptr) {
        return;
    }
    // The face is filled while the back still covers the card, and kept hidden until
    // OnEndAniFinish.
    if (view->face != nullptr) {
        UICardCom::ShowShopCard(entry->cardID, entry->count, entry->isNew, false, view->face);
        view->face->SetVisible(false);
    }
    const int32_t q = QualityOf(entry->cardID);
    // The automatic opening waits this long before the next card, so its pace follows the quality
    // of the card just started.
    _autoOpenTime = OPEN_EFFECT_TIME[q - 1];
    // The position and quality are captured by value, so the chains of several cards can overlap
    // without sharing state.
    DelayCall(static_cast<float>(_autoOpenTime) / 1000.0f,
              DelayCallAction::Fresh([this, position, q] { ShowEndAni(position, q); }));
    PlayEffect(true, position, q);
    const int32_t sound = OPEN_SOUND[q - 1];
    // Quick opening starts many cards in one go, so a sound with a lower id than the last one
    // played is dropped. After id 12, id 11 stays silent and 12 or 13 plays.
    if (!checkSound || sound >= _curPlaySoundID) {
        UICommonFun::PlaySound(sound);
        _curPlaySoundID = sound;
    }
}

void UIBuyCardShowPanel::ShowEndAni(int32_t position, int32_t quality) {
    const CardView* view = View(position);
    const int32_t ms = ANI_INTERVAL_TIME[quality - 1];
    if (view != nullptr) {
        // First half of the turn: the back narrows to nothing from the width it has now.
        ScaleX(view->back, view->back != nullptr ? view->back->scaleX() : 1.0f, 0.0f, ms);
    }
    // The face follows after the back has closed plus a short pause: with an interval of 200 and a
    // pause of 50, after 0.25 seconds.
    DelayCall(
        static_cast<float>(ms + kFaceDelayMs) / 1000.0f,
        DelayCallAction::Fresh([this, position, quality] { OnEndAniFinish(position, quality); }));
    if (const ShopData::BuyCardInfo* entry = Drawn(position); entry != nullptr && entry->isNew) {
        // Queued here and not at the start of the opening, so the new card window does not come up
        // before the opening effect has had its time.
        _showNewCardIDs.push_back(entry->cardID);
    }
}

void UIBuyCardShowPanel::OnEndAniFinish(int32_t position, int32_t quality) {
    if (const CardView* view = View(position)) {
        SetVisible(view->back, false);
        if (view->face != nullptr) {
            view->face->SetVisible(true);
            // Second half of the turn: the face widens from zero over the same interval the back
            // took to close.
            ScaleX(view->face, 0.0f, 1.0f, ANI_INTERVAL_TIME[quality - 1]);
        }
    }
    PlayEffect(false, position, quality);
    // Must come before AllTurned, which reads this list; the last card would otherwise not count
    // itself and the end would be missed.
    _turned.push_back(position);
    _isEnd = _isSingle || AllTurned();
    if (_isEnd) {
        // Starts the wait again with its end value, and FrameLoop then shows the back button when
        // it runs out.
        _showBackBtnTime = kBackBtnAfterEndMs;
    }
}

bool UIBuyCardShowPanel::AllTurned() const {
    // Of 3 drawn cards, positions 0 to 2 must be turned; empty places do not hold the end back,
    // nor do cards beyond the layout. With no cards the answer is true.
    const int32_t laidOut = std::min(DrawnCount(), kCardCount);
    for (int32_t p = 0; p < laidOut; ++p) {
        if (std::find(_turned.begin(), _turned.end(), p) == _turned.end()) {
            return false;
        }
    }
    return true;
}

// The opening effect plays in the card's topBox with an "Out" model, the closing one in bgBox with
// an "In" model, so both can be present on one card. An id of zero or less means no effect for
// that quality.
void UIBuyCardShowPanel::PlayEffect(bool isOpen, int32_t position, int32_t quality) {
    const int32_t id = isOpen ? OPEN_EFFECT[quality - 1] : END_EFFECT[quality - 1];
    const CardView* view = View(position);
    if (view == nullptr || id <= 0) {
        return;
    }
    platform::ui::Graph* graph = isOpen ? view->topBox : view->bgBox;
    EngineObj* handle = nullptr;
    if (_isSingle) {
        handle = isOpen ? _singleEffectOut.get() : _singleEffectIn.get();
    } else {
        handle = isOpen ? _tenEffectsOut[position].get() : _tenEffectsIn[position].get();
    }
    if (graph == nullptr || handle == nullptr) {
        return;
    }
    handle->LoadUICharacter(ResPath(id), kEffectPos, kEffectScale, 0.0f, graph, false,
                            "battle_idle");
}

void UIBuyCardShowPanel::OnCardClick(int32_t position) {
    if (_showBeginTime <= 0) {
        ShowOpenCardAni(position, false);
    }
}

void UIBuyCardShowPanel::OnAutoBtnClick() {
    if (_showBeginTime > 0 || _isSingle) {
        return;
    }
    _isAuto = true;
    SetVisible(_autoBtn, false);
    SetVisible(_quickBtn, true);
    // Starts the first card in the same click; FrameLoop goes on with the rest.
    AutoOpenCard();
}

void UIBuyCardShowPanel::AutoOpenCard() {
    if (_showBeginTime > 0) {
        return;
    }
    // Starts the first place not yet started, one per call, so cards the player has clicked are
    // passed over. Once all are started the call does nothing.
    for (int32_t p = 0; p < kCardCount; ++p) {
        if (std::find(_showAniIndexs.begin(), _showAniIndexs.end(), p) == _showAniIndexs.end()) {
            ShowOpenCardAni(p, false);
            return;
        }
    }
}

void UIBuyCardShowPanel::OnQuickBtnClick() {
    if (_showBeginTime > 0 || _isSingle) {
        return;
    }
    // Turned off first, since this loop starts all remaining places itself; those already running
    // are skipped by ShowOpenCardAni.
    _isAuto = false;
    for (int32_t p = 0; p < kCardCount; ++p) {
        ShowOpenCardAni(p, true);
    }
}

// Hands the new cards out in the order they were queued; on an empty queue cardID is left
// untouched.
bool UIBuyCardShowPanel::PopNewCard(int32_t& cardID) {
    if (_showNewCardIDs.empty()) {
        return false;
    }
    cardID = _showNewCardIDs.front();
    _showNewCardIDs.pop_front();
    return true;
}

void UIBuyCardShowPanel::SetButtonsForBack() {
    SetVisible(_backBtn, true);
    SetVisible(_autoBtn, false);
    SetVisible(_quickBtn, false);
}

void UIBuyCardShowPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    if (!IsShow()) {
        return;
    }
    // Cuts to whole milliseconds: a frame of 0.0167 seconds counts as 16.
    const auto ms = static_cast<int32_t>(dt * 1000.0f);
    _showBeginTime -= ms;
    // The timer acts when it crosses zero and then rests, so the buttons are switched once for
    // each time it is set.
    if (_showBackBtnTime > 0) {
        _showBackBtnTime -= ms;
        if (_showBackBtnTime <= 0) {
            // Leaving is allowed when no cards have come or all are turned; in between the check
            // is repeated after a retry time.
            if (!_isBegin || _isEnd) {
                SetButtonsForBack();
            } else {
                _showBackBtnTime = kBackBtnRetryMs;
            }
        }
    }
    // While the new card window is up the pause timer stands still too, so the next card does not
    // turn behind it.
    if (_isAuto && !_isShowNewCard) {
        if (_autoOpenTime > 0) {
            _autoOpenTime -= ms;
        }
        if (_autoOpenTime <= 0) {
            AutoOpenCard();
        }
    }
    // One card is taken per window: with three queued, the second comes when the first window has
    // closed. This also runs for cards opened by hand.
    if (int32_t id = 0; !_isShowNewCard && PopNewCard(id)) {
        UIWndManager* windows = UIManager::Windows();
        if (windows != nullptr) {
            windows->ShowPanel(UI_WND::WT_NewCardPanel, id, 0, 0, 0);
        }
        // Only a window that came up holds the opening back.
        _isShowNewCard = windows != nullptr && windows->IsPanelShow(UI_WND::WT_NewCardPanel);
    }
}

}  // namespace game
