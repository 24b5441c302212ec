#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "config/UICommonTexts.h"

namespace game {

// What the stores, the world and the message handlers ask of the window side, by the names the
// windows use too: error notices by number, the message-box shortcuts, the tooltip, the rule,
// tutorial and achievement windows, the head-bar hit flash, and the UI's sounds and music. Each
// goes to the registered WindowSink (the music to the UIGameHost) and does nothing without one.
namespace UICommonFun {

using Action = std::function<void()>;

// The error numbers of the cost check; a currency's error is kCurrencyError + its type.
inline constexpr int32_t kMoneyError = 21;
inline constexpr int32_t kGoldError = 22;
inline constexpr int32_t kCurrencyError = 23;
inline constexpr int32_t kDailyBenefitError = 41;

// Shows a ready text as an error notice; nothing while the notice window does not exist.
void ShowError(const std::string& text);
// The text of the error number, filled with the arguments, as an error notice; nothing for
// a number without a text.
template <class... Args>
void ShowError(int32_t key, const Args&... args) {
    const std::string text = detail::GetStr(LAN_TYPE::Error, std::to_string(key));
    if (!text.empty()) {
        ShowError(FormatStr(text, args...));
    }
}
// The error of a currency the player has too little of.
void ShowCurrencyError(int32_t type);

// The message box with one button titled "okBtn" that runs the action.
void ShowMsgBoxOk(const std::string& msg, Action okAction);
// The same with one button titled "cancelBtn".
void ShowMsgBoxCancel(const std::string& msg, Action cancelAction);
// The message box with the buttons "okBtn" and "cancelBtn", and no close button.
void ShowMsgBoxOkOrCancel(const std::string& msg, Action okAction, Action cancelAction);
void HideMsgBox();
// The tooltip with the title and the rich text, at the point the player last touched.
void ShowTip(const std::string& title, const std::string& str);
// Opens the rule window on the page of that rule.
void ShowRulePanel(int32_t type);

// The "go" button of a quest or achievement of an achievement kind: closes the stack of
// feature windows, then opens the window where that kind of goal is worked on (nothing for
// a kind without one).
void GotoAchieve(int32_t type);
// Hands the step to the shown tutorial window, or opens the tutorial window on it; either
// way no step is pending afterwards.
void BeginGuide(int32_t guideID);

// Plays the music of a window resource at the player's music setting; false when the
// resource has no row or no path, or there are no stores to read the setting from.
bool PlayBGM(int32_t id);
// Loads the UI sound and plays it once when it comes; returns at once.
void PlaySoundPath(const std::string& path);
// PlaySoundPath of a window resource's path; nothing when the resource has no row or path.
void PlaySound(int32_t id);
// Releases every UI sound played so far.
void ReleaseAllLoadedAudio();
// The hit flash on that NPC's head bar, while the head-bar window exists.
void HeadBarPlayHitAni(uint32_t npcID);

}  // namespace UICommonFun

}  // namespace game
