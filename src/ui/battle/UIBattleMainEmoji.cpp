// The battle screen's emoji (sent on the scene channel and shown over the sender's tower), the
// chat button with its red dot, the power-save button and the surrender.
#include <string>

#include "core/LogicDef.h"
#include "data/BattleData.h"
#include "data/ChatData.h"
#include "data/DataManager.h"
#include "framework/ESound.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Transition.h"
#include "ui/battle/UIBattleMain.h"
#include "ui/battle/UIBattleMainText.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "world/Npc.h"
#include "world/World.h"

namespace game {

namespace {

using BattleMainText::Battle;
using BattleMainText::OnGuideMap;
using BattleMainText::SetShown;

// The children of "emojiBox", sending emoji 1 to 5.
constexpr std::array<const char*, UIBattleMain::kEmojiCount> kEmojiNames = {
    "Anger", "Cry", "helpless", "impatient", "laugh"};

// Pages of the "effectClose" controller: page 1 is chosen when the flag passed to _EffectBtnClick
// is true, page 0 when it is false.
constexpr int kEffectOnPage = 1;
constexpr int kEffectOffPage = 0;

void ShowMainPanel(UI_WND wnd) {
    if (UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
        UIManager::Inst->m_WndMgr->ShowPanel(wnd, 0, 0, 0, 0);
    }
}

}  // namespace

// _exitBtn is used here but looked up in BindState, so BindState has to run first for the exit
// click to land on the button found there. Every button is checked before its handler is added, so
// a layout without one of them still binds the rest.
void UIBattleMain::BindButtons() {
    using namespace platform::ui;
    _emojiBtn = UIBind::Child<Button>(m_View, "emojiBtn");
    _effectBtn = UIBind::Child<Button>(m_View, "effectBtn");
    _effectClose = UIBind::Ctrl(_effectBtn, "effectClose");
    _chatBtn = UIBind::Child<Button>(m_View, "chatBtn");
    _emojiBox = UIBind::Child<Component>(m_View, "emojiBox");
    _selfEmoji = UIBind::Child<Component>(m_View, "selfEmoji");
    _destEmoji = UIBind::Child<Component>(m_View, "destEmoji");
    _selfEmojiIcon = UIBind::Child<Loader>(_selfEmoji, "emoji");
    _destEmojiIcon = UIBind::Child<Loader>(_destEmoji, "emoji");
    _chatRed = UIBind::Child<Image>(m_View, "chatRed");
    _emojiOpen = UIBind::Trans(m_View, "emojiOpen");
    _selfEmo = UIBind::Trans(m_View, "selfEmo");
    _destEmo = UIBind::Trans(m_View, "destEmo");
    if (_emojiBtn != nullptr) {
        _emojiBtn->onClick.Add([this] { OnEmojiBtnClick(); });
    }
    if (_effectBtn != nullptr) {
        _effectBtn->onClick.Add([this] { OnEffectBtnClick(); });
    }
    if (_chatBtn != nullptr) {
        _chatBtn->onClick.Add([this] { OnChatBtnClick(); });
    }
    if (_exitBtn != nullptr) {
        _exitBtn->onClick.Add([this] { OnBackBtnClick(); });
    }
    // n is captured by value, so each icon keeps its own number after the loop ends. The numbers
    // start at 1 while the name table starts at 0: "Anger" at index 0 sends 1 and "laugh" at index
    // 4 sends 5.
    for (int32_t n = 1; n <= kEmojiCount; ++n) {
        if (Object* icon = UIBind::Child<Object>(_emojiBox, kEmojiNames[n - 1])) {
            icon->onClick.Add([this, n] { OnEmojiIconClick(n); });
        }
    }
}

void UIBattleMain::ShowGroupsAndButtons() {
    const bool guideMap = OnGuideMap();
    SetShown(_sideBuffList, !guideMap);
    SetShown(_guideMask, guideMap);
    SetShown(_tips, false);
    SetShown(_emojiBox, false);
    SetShown(_chatRed, false);
    // The flag is cleared together with the dot because RefreshChatRed draws from the flag; left
    // set, it would light the dot again on the next refresh.
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Chat.m_IsShowSceneChatNotice = false;
    }
}

// Works as a toggle on the box's own visibility, so no separate open flag has to be kept in step.
// The transition plays only on opening; closing hides the box at once.
void UIBattleMain::OnEmojiBtnClick() {
    if (_emojiBox == nullptr) {
        return;
    }
    if (_emojiBox->visible()) {
        _emojiBox->SetVisible(false);
        return;
    }
    _emojiBox->SetVisible(true);
    if (_emojiOpen != nullptr) {
        _emojiOpen->Play();
    }
}

// The box closes even when there is no client to send through. For n = 3 the text sent is
// {emoji='3'}.
void UIBattleMain::OnEmojiIconClick(int32_t n) {
    SetShown(_emojiBox, false);
    // Nothing shows here: the picture comes when the server sends the line back.
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(c2s_chitchat,
                          {static_cast<int32_t>(LogicDef::CHARACTER_CHAT_TYPE::Scene), 0},
                          "{emoji='" + std::to_string(n) + "'}", true);
    }
}

// Draws one emoji on one of two holders. The checks come first, so an emoji without a path, or a
// call without a world or battle, changes nothing on screen.
void UIBattleMain::ShowEmoji(uint32_t playerID, int32_t emojiID) {
    const std::string path = UICommonFun::GetEmojiPath(emojiID);
    const World* world = World::Current();
    const BattleData* battle = Battle();
    if (path.empty() || world == nullptr || battle == nullptr) {
        return;
    }
    // Only the local player's ID selects the own holder. Any other ID, whoever it belongs to, is
    // drawn on the opponent's side.
    const bool self = playerID == world->m_ClientPlayerID;
    platform::ui::Component* holder = self ? _selfEmoji : _destEmoji;
    platform::ui::Loader* icon = self ? _selfEmojiIcon : _destEmojiIcon;
    if (icon != nullptr) {
        icon->SetURL(path);
        UrlLog::Check(path);
    }
    if (platform::ui::Transition* play = self ? _selfEmo : _destEmo) {
        play->Play();
    }
    // Without its tower the picture plays where it last stood.
    const Npc* tower = world->GetNpc(self ? battle->m_SelfTowerNpcID : battle->m_DestTowerNpcID);
    if (tower != nullptr && holder != nullptr) {
        const platform::engine::Vec3 at = UICommonFun::GameToScreenPoint(
            tower->m_RepresentX, tower->m_RepresentY, tower->m_RLZ, false);
        const float viewY = m_View != nullptr ? m_View->y() : 0.0f;
        // The point is in screen coordinates while the holder is placed inside the view, so the
        // view's own y is taken off. With at.y = 600 and a view at y = 40 the holder goes to 560
        // less kEmojiLift.
        holder->SetXY(at.x, at.y - kEmojiLift - viewY);
    }
}

// Hides the dot only. The notice flag in the chat data is left as it is here, and RefreshChatRed
// draws from that flag.
void UIBattleMain::OnChatBtnClick() {
    SetShown(_chatRed, false);
    ShowMainPanel(UI_WND::WT_SceneChatPanel);
}

void UIBattleMain::RefreshChatRed() {
    SetShown(_chatRed,
             DataManager::Inst != nullptr && DataManager::Inst->m_Chat.m_IsShowSceneChatNotice);
}

// The flag is flipped first and its new value handed on, so the button page, the music volume and
// the notice agree with what DataManager now holds. ProfileMode is called last, after the flag has
// changed.
void UIBattleMain::OnEffectBtnClick() {
    DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return;
    }
    data->m_PowerOpen = !data->m_PowerOpen;
    _EffectBtnClick(data->m_PowerOpen, true);
    data->ProfileMode();
}

// Applies a given state without changing the stored flag, so it can also be used to draw the
// current setting; showNotice = false does that without a message. A stored music value of 80
// becomes a volume of 0.8, and a false flag or a missing DataManager gives 0.
void UIBattleMain::_EffectBtnClick(bool flag, bool showNotice) {
    const DataManager* data = DataManager::Inst;
    if (_effectClose != nullptr) {
        _effectClose->SetSelectedIndex(flag ? kEffectOnPage : kEffectOffPage);
    }
    // The music setting is a percentage.
    ESound::SetBGMVolume(flag && data != nullptr ? static_cast<float>(data->m_MusicValue) * 0.01f
                                                 : 0.0f);
    if (showNotice) {
        UICommonFun::ShowError(flag ? kEffectOnError : kEffectOffError);
    }
}

// Leaving is only requested after the player confirms; the cancel handler does nothing. The
// confirm handler captures no screen pointer, so it does not depend on this screen still existing
// when the box is answered.
void UIBattleMain::OnBackBtnClick() {
    UICommonFun::ShowMsgBoxOkOrCancel(
        UICommonFun::GetUIStr("SceneBattleL7"), [] { RequestBack(); }, [] {});
}

void UIBattleMain::RequestBack() {
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(c2s_request_finish_battle, {}, true);
    }
}

}  // namespace game
