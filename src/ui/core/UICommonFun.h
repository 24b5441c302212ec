#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "config/ConfigManager.h"
#include "config/TextFormat.h"
#include "core/LogicDef.h"
#include "core/Vector3.h"
#include "platform/engine/MathColor.h"
#include "platform/engine/MathVector.h"

namespace platform::ui {
class Component;
class List;
class Loader;
class Object;
}  // namespace platform::ui

namespace game {

class UIBasePanel;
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
    // The tip text of the key in the tutorial's language file; "" when absent.
    static std::string GetGuideStr(const std::string& key);
    // Fills the "{0}", "{1}", ... places of the text with the arguments (texts or integers). A
    // filled-in argument is not read again for places, so a name holding "{1}" shows as written;
    // every other brace stays as the text has it.
    template <class... Args>
    static std::string FormatStr(std::string_view content, const Args&... args) {
        const std::array<std::string, sizeof...(Args)> texts{ArgText(args)...};
        return FillPlaces(content, texts);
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
    // The id of the list's selected row, the rows showing ids in order; none without a
    // selection or past the ids.
    static std::optional<int32_t> SelectedId(const platform::ui::List* list,
                                             const std::vector<int32_t>& ids);
    // Opens the rule window on the page of that rule.
    static void ShowRulePanel(int32_t type);
    // The display name of a purchasable pack: its description in the pack language file, or the
    // UI text "gift" when the pack table has no such row.
    static std::string GetRedeemName(uint32_t goodsID);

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

    // Texts and formats
    // The UI text "ServerName<index>", or else "defaultServerName" with the index.
    static std::string GetServerName(int32_t serverIndex);
    // The text of the first "{Text='key' Param='a,b'}" segment of a server text: the key's UI
    // text with its places filled by the parameters ("roleid<n>" a player's cached name,
    // "num<n>" a shortened count, others as written); the text unchanged without a segment or
    // without a UI text for the key.
    static std::string FormatServerStr(std::string_view str);
    // The texts of every segment joined; what stands around the segments is dropped.
    static std::string FormatMultiServerStr(std::string_view str);
    // "ui://chat/" and the picture of the emoji in the text or of the number; "" for none.
    static std::string GetEmojiPath(std::string_view msg);
    static std::string GetEmojiPath(int32_t id);
    // A count shortened with K, M, G or T; "0" below 0.
    static std::string FormatNum(int64_t value);
    // A duration as [HH:]MM:SS or SS, or the UI text "formatTime" from a day on; "0" for 0 or
    // less.
    static std::string FormatTime(int32_t passSecond, bool showAll, bool forceShowMin);
    // FormatTime of the whole seconds since a logic frame.
    static std::string FormatFrame(int32_t beginFrame, bool showAll, bool forceShowMin);
    // A rough remaining time in its two largest units ("nearday" ... "nearsecond").
    static std::string GetNearTime(int32_t leftTime);
    // The colour of "#RRGGBB"; white for anything else.
    static platform::engine::Color FormatColor(std::string_view str);
    // A player id as players see it: a prefix chosen by its last digit, then the id.
    static std::string GetShowID(uint32_t id);
    // The id behind a shown id; 0 when it is not one.
    static uint32_t GetRealID(std::string_view id);
    // The UI root's point over a logic point (or an engine point when engine is set), z 0.
    static platform::engine::Vec3 GameToScreenPoint(float x, float y, float z, bool engine);
    // The engine point under a screen point whose y counts from the top.
    static platform::engine::Vec3 ScreenToEnginPoint(float x, float y);
    // The logic point under a screen point whose y counts from the bottom.
    static Vector3 ScreenToLogicPoint(float x, float y);
    // Stops every UI sound still playing, whatever the path.
    static void StopSound(const std::string& path);
    // Starts or stops the card's action sound; nothing for a card without one.
    static void PlayCardSound(int32_t cardID, bool isPlay);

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

    // Rewards, costs and navigation
    using Scale9Grid = std::array<float, 4>;
    // What the shop window does once the "+" buttons have opened it on its store tab; the shop
    // window's class installs it.
    using ShopOpenedHook = std::function<void(UIBasePanel& shop)>;

    // The display name of a reward entry; with haveCount the UI text "NameCount" of the name
    // and the count.
    static std::string GetDropName(int32_t dropType, int32_t dropParam, int32_t dropCount,
                                   bool haveCount);
    // The entry's image URL; "" when it has no picture.
    static std::string GetDropIcon(int32_t dropType, int32_t dropParam);
    // 1 to 4: green, blue, purple, gold.
    static int32_t GetDropQuality(int32_t dropType, int32_t dropParam);
    // The count, or "xN ~ M" for a random drop whose parameter gives a range.
    static std::string GetDropShowCount(int32_t dropType, int32_t dropParam, int32_t dropCount);
    // The icon item name of the currency in the package "avatar"; "" for one without.
    static std::string GetCurrencyIcon(int32_t type);
    // The small icon beside a price; "ui://" alone for a kind without one.
    static std::string GetCostIcon(int32_t dropType, int32_t dropParam);
    // The guild entry, once the feature is open: the player's guild, or the guilds to join.
    static void ShowTongPanel();
    // The "+" buttons beside the money and the gold: the shop on its store tab.
    static void OnMoneyAddBtnClick();
    static void OnGoldAddBtnClick();
    // Returns at once; when the resource's texture comes and the loader still exists, the loader
    // shows it, with the nine-slice grid when given, and then fnFinish runs. Nothing happens for
    // a missing texture or a loader disposed meanwhile.
    static void FullLoaderImg(platform::ui::Loader* loader, int32_t resID,
                              std::optional<Scale9Grid> scale9Grid, Action fnFinish);
    // The model of the pet, or null.
    static const NpcRepresent* GetPetRepresent(int32_t petID);

    static ShopOpenedHook s_ShopTab2ScrollToEnd;
    // The newbie-benefit window may still open by itself once.
    static bool m_IsLoginShowInitialPanel;
    // Tutorial step 43 has ended: the awards pop-up may open the newbie-benefit window.
    static bool m_ShowGuideInitialPanel;
    // Tutorial steps 40 and 43 may still start by themselves.
    static bool m_IsLoginShowGuide40;
    static bool m_IsLoginShowGuide43;
    static bool m_ShowInviteRed;
    static bool m_ShowFirstRedeemRed;
    static bool m_ShowNewbieBenefitRed;
    static bool m_ShowDailyBenefitRed;

    // Player profiles and the avatar editor
    // The shortest decimal text that reads back as the same number ("2.5", "55"), with a point
    // whatever the locale.
    static std::string FormatShortest(double value);
    static std::string FormatShortest(float value);

private:
    // The text of the key in that language file; "" without a configuration.
    static std::string GetStr(LAN_TYPE type, const std::string& key);

    // Texts and formats
    // Each "{n}" with n below the number of arguments becomes args[n], in one pass.
    static std::string FillPlaces(std::string_view text, std::span<const std::string> args);
    template <class T>
    static std::string ArgText(const T& value) {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                      !std::is_same_v<T, char>) {
            return std::to_string(value);
        } else {
            return std::string(std::string_view(value));
        }
    }
};

}  // namespace game
