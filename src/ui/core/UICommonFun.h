#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigManager.h"
#include "config/TextFormat.h"
#include "core/LogicDef.h"

namespace platform::ui {
class Component;
class Object;
}  // namespace platform::ui

namespace game {

struct NpcRepresent;

// The functions every window shares, and the stores and the world call too: texts of the
// language files and their placeholders, error notices by number, the message-box shortcuts,
// durations and clock times, the cost check and the feature gate, the start of a tutorial step,
// the UI's sounds and music, and the flags that several windows share for the whole run.
class UICommonFun {
public:
    using Action = std::function<void()>;

    // The error numbers of the cost check; a currency's error is kCurrencyError + its type.
    static constexpr int32_t kMoneyError = 21;
    static constexpr int32_t kGoldError = 22;
    static constexpr int32_t kCurrencyError = 23;
    static constexpr int32_t kDailyBenefitError = 41;

    // The text of the key in the UI language file; "" when absent.
    static std::string GetUIStr(const std::string& key);
    // Fills the "{0}", "{1}", ... places of the text with the arguments (texts or integers). A
    // filled-in argument is not read again for places, so a name holding "{1}" shows as written.
    template <class... Args>
    static std::string FormatStr(std::string_view content, const Args&... args) {
        return TextFormat::Format(content, args...);
    }
    // FormatStr of the key's text in that language file.
    template <class... Args>
    static std::string FormatStr2(LAN_TYPE type, const std::string& key, const Args&... args) {
        return FormatStr(GetStr(type, key), args...);
    }

    // The text of the error number, filled with the arguments, as an error notice; nothing for
    // a number without a text.
    template <class... Args>
    static void ShowError(int32_t key, const Args&... args) {
        const std::string text = GetStr(LAN_TYPE::Error, std::to_string(key));
        if (!text.empty()) {
            ShowError(FormatStr(text, args...));
        }
    }
    // Shows a ready text as an error notice; nothing while the notice window does not exist.
    static void ShowError(const std::string& text);
    // The error of a currency the player has too little of.
    static void ShowCurrencyError(int32_t type);

    // The message box with one button titled "okBtn" that runs the action.
    static void ShowMsgBoxOk(const std::string& msg, Action okAction);
    // The same with one button titled "cancelBtn".
    static void ShowMsgBoxCancel(const std::string& msg, Action cancelAction);
    // The message box with the buttons "okBtn" and "cancelBtn", and no close button.
    static void ShowMsgBoxOkOrCancel(const std::string& msg, Action okAction, Action cancelAction);
    static void HideMsgBox();
    // The tooltip with the title and the rich text, at the point the player last touched.
    static void ShowTip(const std::string& title, const std::string& str);
    // Opens the rule window on the page of that rule.
    static void ShowRulePanel(int32_t type);
    // The display name of a purchasable pack: its description in the pack language file, or the
    // UI text "gift" when the pack table has no such row.
    static std::string GetRedeemName(uint32_t goodsID);

    // Server names (login windows)
    // A server's display name: the UI text of "ServerName" and the index, else the UI text
    // "defaultServerName" filled with the index.
    static std::string GetServerName(int32_t serverIndex);

    // The decimal number between "{emoji='" and "'}"; 0 when a marker is missing or the text
    // between them is not a number.
    static int32_t GetEmojiID(std::string_view msg);

    // A duration in words: the UI text of its longest part ("formatTimeCn..."); "0" for 0 or
    // less.
    static std::string FormatTimeCn(int32_t passSecond, bool showAll, bool forceShowMin);
    // A Unix time as the device's local month, day and clock time (UI text "linuxTime", two
    // digits each); "" for 0 or less.
    static std::string FormatLinuxTime(int64_t time);

    // Whether the player can pay costCount of the cost type (a drop type); when not and
    // showError is set, the cost's error notice. Kinds not paid from a balance always pass.
    // Nothing is deducted: the server does that.
    static bool CheckCost(int32_t costType, int32_t costParam, int32_t costCount, bool showError);
    // Whether the feature is open: it has a row, there is a client player and the row's cups,
    // tutorial and main-line quest are reached. Only missing cups are told, and only when asked.
    static bool IsSysOpen(LogicDef::SYS_TYPE type, bool showErr);

    // The co-op battle entry, once the feature is open: the pre-match window while plays are
    // left today, else the advert offer of an extra play, or the co-op room once it is used.
    static void ShowCoPreMatchPanel();
    // The "go" button of a quest or achievement of an achievement kind: closes the stack of
    // feature windows, then opens the window where that kind of goal is worked on (nothing for
    // a kind without one).
    static void GotoAchieve(int32_t type);
    // Hands the step to the shown tutorial window, or opens the tutorial window on it; either
    // way no step is pending afterwards.
    static void BeginGuide(int32_t guideID);
    // The model of the card in the skin (the skin's model when the skin has a row), or null.
    static const NpcRepresent* GetCardRepresent(int32_t cardID, int32_t skinID);

    // Plays the music of a window resource at the player's music setting; false when the
    // resource has no row or no path, or there are no stores to read the setting from.
    static bool PlayBGM(int32_t id);
    // Loads the UI sound and plays it once when it comes; returns at once.
    static void PlaySoundPath(const std::string& path);
    // PlaySoundPath of a window resource's path; nothing when the resource has no row or path.
    static void PlaySound(int32_t id);
    // Releases every UI sound played so far.
    static void ReleaseAllLoadedAudio();
    // The hit flash on that NPC's head bar, while the head-bar window exists.
    static void HeadBarPlayHitAni(uint32_t npcID);

    // A window's show animation: the mask fades in after a short delay, the view springs from
    // half size and fades in. Either may be null.
    static void PlayShowAni(platform::ui::Object* mask, platform::ui::Object* view);
    // A window's hide animation: the mask fades out quickly, the view shrinks away and fades.
    static void PlayHideAni(platform::ui::Object* mask, platform::ui::Object* view);
    // The modal mask of a view: an image of url covering its area, inserted as the view's lowest
    // child. Null without a toolkit.
    static platform::ui::Object* CreateModalMask(platform::ui::Component& view,
                                                 const std::string& url);

    // The UI sounds played so far, each once, in the order of their first play.
    static std::vector<std::string> m_LoadedAudioAssistNames;

    // The tutorial step to start when the awards pop-up next closes; 0 for none.
    static int32_t m_NextGuideID;
    // Red dots forced on until the player opens their windows; the special-trigger offers set
    // theirs again.
    static bool m_ShowSpecialTriggerRed;
    static bool m_ShowAccumulativeTopupRed;
    static bool m_ShowSevendaysGoldRed;
    static bool m_IsShowLoopActivityRed;
    // Set once the account has been kicked out; the reconnect window then hides at once.
    static bool m_IsKickOutAccount;

private:
    // The text of the key in that language file; "" without a configuration.
    static std::string GetStr(LAN_TYPE type, const std::string& key);
};

}  // namespace game
