// The cost check, the feature gate, the reward entries and the server's text markup: the tables
// read together with the stores.
#include "config/UICommonStores.h"

#include <cmath>
#include <optional>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/SysOpenSetting.h"
#include "core/UIGameHost.h"
#include "core/ZvMath.h"

namespace game {

namespace {

using DROP_TYPE = LogicDef::DROP_TYPE;
using CURRENCY_TYPE = LogicDef::CURRENCY_TYPE;

// The markup these two find looks like {Text='key' Param='a,b'}: the key names a UI text, and the
// comma-separated items fill its places.
constexpr std::string_view kTextBegin = "{Text='";
constexpr std::string_view kParamBegin = "Param='";
// The passport experience whose price shows the honour badge.
constexpr int32_t kPassportExpHonour = 1;

std::string Lan(LAN_TYPE type, int32_t key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetStr(type, key) : "";
}

const CardSetting* Card(int32_t cardID) {
    return FindRow(&ConfigExport::GetCardSetting, cardID);
}

int32_t SeasonCardID() {
    // Without a configuration the id is 0, which then goes through the same row look-up as a real
    // id.
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetSeasonCardID() : 0;
}

std::string CardName(int32_t cardID) {
    const CardSetting* card = Card(cardID);
    // The configuration is dereferenced only once a card row has been found; a missing row gives
    // "" instead.
    return card != nullptr ? ConfigManager::Inst->GetCardName(card, 0) : "";
}

std::string CardIcon(int32_t cardID) {
    const CardSetting* card = Card(cardID);
    return card != nullptr ? ConfigManager::Inst->GetCardIcon(card, 0) : "";
}

// The caller chooses the quality of a missing card, because the fallback differs: 1 for a card
// drop, 4 for a card skin.
int32_t CardQuality(int32_t cardID, int32_t absent) {
    const CardSetting* card = Card(cardID);
    return card != nullptr ? card->quality : absent;
}

std::string AvatarUrl(const std::string& name) {
    // An empty name stays empty, so a caller can tell "no icon" from a URL; otherwise the bare
    // prefix would come back.
    return name.empty() ? "" : "ui://avatar/" + name;
}

// For these types GetDropShowCount reads the drop parameter as the width of a random range. A type
// left out here shows its plain count.
bool IsRandomCount(DROP_TYPE type) {
    switch (type) {
        case DROP_TYPE::dtRandomCard1:
        case DROP_TYPE::dtRandomCard2:
        case DROP_TYPE::dtRandomCard3:
        case DROP_TYPE::dtRandomCard4:
        case DROP_TYPE::dtRandomMoney:
        case DROP_TYPE::dtRandomGold:
        case DROP_TYPE::dtRandomCoreCard:
            return true;
        default:
            return false;
    }
}

// The random card drops 1 to 4 by their drop type.
int32_t RandomCardIndex(int32_t dropType) {
    // This needs the four enum values to be consecutive. The result runs from 1 to 4 and serves as
    // a text key suffix, as a quality and, less one, as an index into the icon array.
    return dropType - static_cast<int32_t>(DROP_TYPE::dtRandomCard1) + 1;
}

// The value of one markup parameter: a player's name, a shortened count or the item itself. A
// number that does not read keeps the item, so a malformed server text still shows something.
std::string ParamValue(std::string_view item) {
    // The marker may stand anywhere in the item, and the number is read from right after its six
    // letters: "roleid123" reads 123. This test comes before "num", so an item holding both is
    // treated as a role.
    if (const std::size_t at = item.find("roleid"); at != std::string_view::npos) {
        const std::optional<uint32_t> roleID =
            UICommonFun::detail::ReadUnsigned(item.substr(at + 6));
        if (!roleID) {
            return std::string(item);
        }
        UIGameHost* host = UIGameHost::Get();
        // A readable id without a host gives an empty name, unlike an unreadable number, which
        // keeps the raw item.
        if (host == nullptr) {
            return "";
        }
        // The id itself decides where the name comes from: player ids ask for a role name, other
        // ids are looked up among the compete members.
        return ZvMath::IS_PLAYER(*roleID) ? host->RequestRoleName(*roleID)
                                          : host->GetCompeteMemberName(*roleID);
    }
    if (const std::size_t at = item.find("num"); at != std::string_view::npos) {
        // The three letters of "num" are skipped in the same way, so "num1500" hands 1500 to
        // FormatNum.
        const std::optional<uint32_t> count =
            UICommonFun::detail::ReadUnsigned(item.substr(at + 3));
        return count ? UICommonFun::FormatNum(*count) : std::string(item);
    }
    return std::string(item);
}

}  // namespace

// Picks the balance and the error number by cost type, then compares once for all types. Without a
// host each balance is 0, so a positive cost fails while a cost of 0 still passes. The answer does
// not depend on showError, which only decides whether a notice appears.
bool UICommonFun::CheckCost(int32_t costType, int32_t costParam, int32_t costCount,
                            bool showError) {
    const UIGameHost* host = UIGameHost::Get();
    int32_t balance = 0;
    int32_t error = 0;
    switch (static_cast<DROP_TYPE>(costType)) {
        case DROP_TYPE::dtMoney:
            balance = host != nullptr ? host->GetMoney() : 0;
            error = kMoneyError;
            break;
        case DROP_TYPE::dtGold:
            balance = host != nullptr ? host->GetGold() : 0;
            error = kGoldError;
            break;
        case DROP_TYPE::dtCurrency:
            // The currency type is the cost parameter, and it also picks the error: type 2 gives
            // 23 + 2 = 25. Without the lower bound, -1 would give 22, which is the gold error.
            balance = host != nullptr ? host->GetCurrency(costParam) : 0;
            // A type without a currency has no error of its own: the next numbers belong to others.
            error =
                costParam >= 0 && costParam < static_cast<int32_t>(LogicDef::CURRENCY_TYPE::Total)
                    ? kCurrencyError + costParam
                    : 0;
            break;
        case DROP_TYPE::dtDailyBenefitCount:
            balance = host != nullptr ? host->GetDailyBenefitCount() : 0;
            error = kDailyBenefitError;
            break;
        case DROP_TYPE::dtDailyBenefitCount2:
            balance = host != nullptr ? host->GetDailyBenefitCount2() : 0;
            error = kDailyBenefitError;
            break;
        default:
            // A cost type without a balance here counts as affordable, whatever its count, and
            // shows nothing.
            return true;
    }
    if (balance >= costCount) {
        return true;
    }
    // Error 0 marks a currency type out of range: the check still fails, but without a notice.
    if (showError && error != 0) {
        ShowError(error);
    }
    return false;
}

// Gathers the feature's table row and the player's progress and leaves the decision to
// CheckSysOpen. A missing row or player is passed on as null rather than answered here.
bool UICommonFun::IsSysOpen(LogicDef::SYS_TYPE type, bool showErr) {
    const ConfigExport* tables = ConfigManager::Tables();
    const SysOpenSetting* row =
        tables != nullptr ? tables->GetSysOpenSetting(static_cast<int32_t>(type)) : nullptr;
    const UIGameHost* host = UIGameHost::Get();
    SysOpenPlayer player;
    // The call fills in the cup and also tells whether there is a player. The remaining progress
    // is read only after it succeeds, and on failure the half-filled struct is not used.
    const bool hasPlayer = host != nullptr && host->GetClientPlayerCup(player.cup);
    if (hasPlayer) {
        player.guideFinished = host->GetFinishGuideCount() != 0;
        player.mainLineQuestID = host->GetMainLineQuestID();
    }
    const SysOpenResult result = CheckSysOpen(row, hasPlayer ? &player : nullptr);
    // Only a shortage of cups is explained to the player; other refusals just return false.
    // Reading the row here relies on CheckSysOpen giving CupShort only when it was handed a row.
    if (result == SysOpenResult::CupShort && showErr) {
        ShowError(FormatStr(GetUIStr("sysopencup"), row->opencup));
    }
    return result == SysOpenResult::Open;
}

// Turns the first markup segment into its UI text. The input comes back unchanged when the marker,
// the key's closing quote or the UI text is missing. Once a text is found, only that text is
// returned, so anything around the segment is dropped.
std::string UICommonFun::FormatServerStr(std::string_view str) {
    const std::size_t begin = str.find(kTextBegin);
    if (begin == std::string_view::npos) {
        return std::string(str);
    }
    const std::size_t keyBegin = begin + kTextBegin.size();
    // The search starts past the marker, since the marker itself ends in a quote that would
    // otherwise be taken for the closing one.
    const std::size_t keyEnd = str.find('\'', keyBegin);
    if (keyEnd == std::string_view::npos) {
        return std::string(str);
    }
    std::string_view params;
    // Starting at the key's end keeps the key's own characters from matching as a parameter
    // marker. A parameter list without a closing quote is treated as no parameters.
    if (const std::size_t at = str.find(kParamBegin, keyEnd); at != std::string_view::npos) {
        const std::size_t first = at + kParamBegin.size();
        if (const std::size_t last = str.find('\'', first); last != std::string_view::npos) {
            params = str.substr(first, last - first);
        }
    }
    const std::string templateText = GetUIStr(std::string(str.substr(keyBegin, keyEnd - keyBegin)));
    if (templateText.empty()) {
        return std::string(str);
    }
    // With no parameters the text skips FillPlaces, so whatever places it contains are returned as
    // written.
    if (params.empty()) {
        return templateText;
    }
    std::vector<std::string> values;
    // Each comma ends one value, and empty items are kept so that later values hold their
    // positions: "num5,,x" gives three values, the second one empty.
    for (std::size_t from = 0;;) {
        const std::size_t comma = params.find(',', from);
        // For the last item comma is npos, so the length is far larger than what is left and
        // substr cuts it at the end of the list.
        values.push_back(ParamValue(params.substr(from, comma - from)));
        if (comma == std::string_view::npos) {
            break;
        }
        from = comma + 1;
    }
    return detail::FillPlaces(templateText, values);
}

// Joins the results of all complete segments and leaves out the text between and around them:
// "a{Text='k1'}b{Text='k2'}c" gives the texts of k1 and k2 side by side. The input is returned
// whole only when it holds no complete segment.
std::string UICommonFun::FormatMultiServerStr(std::string_view str) {
    std::string out;
    bool found = false;
    for (std::size_t from = 0;;) {
        const std::size_t begin = str.find(kTextBegin, from);
        // A "}" before the segment belongs to no segment and is passed over.
        const std::size_t end =
            begin != std::string_view::npos ? str.find('}', begin) : std::string_view::npos;
        // This ends the loop both when no marker is left and when the last segment is never
        // closed; such an unclosed tail is dropped if an earlier segment was found.
        if (end == std::string_view::npos) {
            break;
        }
        // Each segment is cut out with its closing brace before it is formatted. FormatServerStr
        // looks for parameters up to the end of what it gets, so with the whole string a segment
        // without any would pick up those of a later one.
        out += FormatServerStr(str.substr(begin, end - begin + 1));
        found = true;
        from = end + 1;
    }
    return found ? out : std::string(str);
}

std::string UICommonFun::FormatFrame(int32_t beginFrame, bool showAll, bool forceShowMin) {
    const UIGameHost* host = UIGameHost::Get();
    // Both frames are widened to 64 bits before subtracting, so a begin frame in the future gives
    // a negative difference, shown as "0", instead of wrapping around.
    const int64_t elapsed = static_cast<int64_t>(host != nullptr ? host->GetGameLoop() : 0) -
                            static_cast<int64_t>(beginFrame);
    if (elapsed <= 0) {
        return "0";
    }
    // The division drops the remainder: 40 elapsed frames pass 2 on, and 1 to 15 frames pass 0,
    // which FormatTime still formats.
    return FormatTime(static_cast<int32_t>(elapsed / 16), showAll, forceShowMin);
}

std::string UICommonFun::GetDropName(int32_t dropType, int32_t dropParam, int32_t dropCount,
                                     bool haveCount) {
    std::string name;
    // Several UI text keys are a word followed by the parameter: a money drop with parameter 0
    // looks up "money0".
    const std::string param = std::to_string(dropParam);
    switch (static_cast<DROP_TYPE>(dropType)) {
        case DROP_TYPE::dtMoney:
            name = GetUIStr("money" + param);
            break;
        case DROP_TYPE::dtGold:
            name = GetUIStr("gold" + param);
            break;
        case DROP_TYPE::dtCard:
            name = CardName(dropParam);
            break;
        case DROP_TYPE::dtRandomCard1:
        case DROP_TYPE::dtRandomCard2:
        case DROP_TYPE::dtRandomCard3:
        case DROP_TYPE::dtRandomCard4:
            // The suffix is the 1-based place among the random card types, not the drop parameter:
            // dtRandomCard3 looks up "randomCard3".
            name = GetUIStr("randomCard" + std::to_string(RandomCardIndex(dropType)));
            break;
        case DROP_TYPE::dtCurrency:
            name = GetUIStr("currency" + param);
            break;
        case DROP_TYPE::dtAddTongPassportExp:
        case DROP_TYPE::dtAddTongPassportExpLimit:
            name = GetUIStr("DropTongPassportExp");
            break;
        case DROP_TYPE::dtPet:
        case DROP_TYPE::dtRandomPetCount:
            // The row stores only the number of the name, which is then looked up in the language
            // texts; a missing pet leaves the name empty.
            if (const PetSetting* pet = FindRow(&ConfigExport::GetPetSetting, dropParam)) {
                name = Lan(LAN_TYPE::PetTB, pet->name);
            }
            break;
        case DROP_TYPE::dtEggMachine:
            if (const EggMachineSetting* machine =
                    FindRow(&ConfigExport::GetEggMachineSetting, dropParam)) {
                name = Lan(LAN_TYPE::MachineTB, machine->name);
            }
            break;
        case DROP_TYPE::dtLoginDaysRedeem:
            name = GetUIStr("LoginDaysRedeem" + param);
            break;
        case DROP_TYPE::dtCardSkin:
            if (const CardSkinSetting* skin =
                    FindRow(&ConfigExport::GetCardSkinSetting, dropParam)) {
                name = Lan(LAN_TYPE::CardSkinTB, skin->skinname);
            }
            break;
        case DROP_TYPE::dtCupAdd:
            name = GetUIStr("tiptitle_cupadd");
            break;
        case DROP_TYPE::dtSeasonChallegeScore:
            name = GetUIStr("tiptitle_SeasonChallegeScore");
            break;
        case DROP_TYPE::dtSeasonCard:
            // The season card comes from the configuration, so the drop parameter is ignored here,
            // as it is for this type's icon and quality.
            name = CardName(SeasonCardID());
            break;
        case DROP_TYPE::dtRandomCoreCard:
            name = GetUIStr("randomCoreCard");
            break;
        default:
            break;
    }
    // The counted form is built even when no name was found, with the name as the first argument
    // and the count as the second.
    return haveCount ? FormatStr(GetUIStr("NameCount"), name, dropCount) : name;
}

// The cases choose a bare icon name and the last line adds the avatar package. Unknown types,
// missing rows and currencies without an icon leave the name empty and so return "".
std::string UICommonFun::GetDropIcon(int32_t dropType, int32_t dropParam) {
    // The order must follow dtRandomCard1 to dtRandomCard4, because the drop type indexes this
    // array.
    static constexpr const char* kRandomCardIcons[] = {"i_cards_lv", "i_cards_lan", "i_cards_zi",
                                                       "i_cards_jin"};
    std::string name;
    switch (static_cast<DROP_TYPE>(dropType)) {
        case DROP_TYPE::dtMoney:
        case DROP_TYPE::dtRandomMoney:
            name = "icon_item_gold0";
            break;
        case DROP_TYPE::dtGold:
        case DROP_TYPE::dtRandomGold:
            name = "icon_item_zs0";
            break;
        case DROP_TYPE::dtCard:
            name = CardIcon(dropParam);
            break;
        case DROP_TYPE::dtRandomCard1:
        case DROP_TYPE::dtRandomCard2:
        case DROP_TYPE::dtRandomCard3:
        case DROP_TYPE::dtRandomCard4:
            // RandomCardIndex starts at 1 and the array at 0: dtRandomCard2 gives 2 and takes
            // "i_cards_lan".
            name = kRandomCardIcons[RandomCardIndex(dropType) - 1];
            break;
        case DROP_TYPE::dtCurrency:
            name = GetCurrencyIcon(dropParam);
            break;
        case DROP_TYPE::dtPassport:
        case DROP_TYPE::dtLoginDaysRedeem:
        case DROP_TYPE::dtUnlockChallegeQuest:
            name = "i_passport_gold";
            break;
        case DROP_TYPE::dtAddTongPassportExp:
        case DROP_TYPE::dtAddTongPassportExpLimit:
            name = "icon_item_gonghuibi2";
            break;
        case DROP_TYPE::dtPet:
            if (const PetSetting* pet = FindRow(&ConfigExport::GetPetSetting, dropParam)) {
                name = pet->iconname;
            }
            break;
        case DROP_TYPE::dtTongRedPacket:
            name = "i_gh_hongbao3";
            break;
        case DROP_TYPE::dtEggMachine:
            if (const EggMachineSetting* machine =
                    FindRow(&ConfigExport::GetEggMachineSetting, dropParam)) {
                name = machine->iconname;
            }
            break;
        case DROP_TYPE::dtCardSkin:
            if (const CardSkinSetting* skin =
                    FindRow(&ConfigExport::GetCardSkinSetting, dropParam)) {
                name = skin->skinicon;
            }
            break;
        case DROP_TYPE::dtChallegeQuestExp: {
            const UIGameHost* host = UIGameHost::Get();
            // Without a host the index counts as 0 and selects the second icon name below.
            const int32_t variant = host != nullptr ? host->GetCurActivityQuestIndex() : 0;
            name = variant != 0 ? "icon_item_lltz" : "icon_item_mftz";
            break;
        }
        case DROP_TYPE::dtCupAdd:
            // This icon lies in the common package, so the full URL is returned at once; passing
            // it through AvatarUrl would put the avatar prefix in front.
            return "ui://common/icon_xt_rank";
        case DROP_TYPE::dtSeasonChallegeScore:
            name = "i_hd_sjtz";
            break;
        case DROP_TYPE::dtSeasonCard:
            name = CardIcon(SeasonCardID());
            break;
        case DROP_TYPE::dtRandomCoreCard:
            name = "i_cards_capt";
            break;
        default:
            break;
    }
    return AvatarUrl(name);
}

// Gives a fixed quality for most types and reads a table row where the quality belongs to a card,
// head box, skin or random box. Unlisted types get 1, while the fallback for a missing row depends
// on the type.
int32_t UICommonFun::GetDropQuality(int32_t dropType, int32_t dropParam) {
    switch (static_cast<DROP_TYPE>(dropType)) {
        case DROP_TYPE::dtGold:
        case DROP_TYPE::dtPassportExp:
        case DROP_TYPE::dtPassportExpForce:
        case DROP_TYPE::dtCupAdd:
        case DROP_TYPE::dtSeasonChallegeScore:
            return 2;
        case DROP_TYPE::dtCard:
            return CardQuality(dropParam, 1);
        case DROP_TYPE::dtRandomCard1:
        case DROP_TYPE::dtRandomCard2:
        case DROP_TYPE::dtRandomCard3:
        case DROP_TYPE::dtRandomCard4:
            // The place among the random card types doubles as the quality, so dtRandomCard1 gives
            // 1 and dtRandomCard4 gives 4.
            return RandomCardIndex(dropType);
        case DROP_TYPE::dtCurrency:
            return dropParam == static_cast<int32_t>(CURRENCY_TYPE::ctSelectCard4) ? 4 : 2;
        case DROP_TYPE::dtHeadBox: {
            const HeadBox* box = FindRow(&ConfigExport::GetHeadBox, dropParam);
            return box != nullptr ? box->quality : 1;
        }
        case DROP_TYPE::dtPassport:
        case DROP_TYPE::dtAddTongPassportExp:
        case DROP_TYPE::dtAddTongPassportExpLimit:
        case DROP_TYPE::dtFreeAdPrivilege:
        case DROP_TYPE::dtTongRedPacket:
        case DROP_TYPE::dtEggMachine:
        case DROP_TYPE::dtRandomEggMachineCount:
        case DROP_TYPE::dtLoginDaysRedeem:
        case DROP_TYPE::dtUnlockChallegeQuest:
            return 4;
        case DROP_TYPE::dtPet:
        case DROP_TYPE::dtRandomPetCount:
        case DROP_TYPE::dtChallegeQuestExp:
        case DROP_TYPE::dtRandomCoreCard:
            return 3;
        case DROP_TYPE::dtCardSkin: {
            const CardSkinSetting* skin = FindRow(&ConfigExport::GetCardSkinSetting, dropParam);
            // The skin's quality is that of the card it belongs to; a missing skin row and a
            // missing card both give 4.
            return skin != nullptr ? CardQuality(skin->cardid, 4) : 4;
        }
        case DROP_TYPE::dtRandomBoxDrop: {
            const RandomBoxSetting* box = FindRow(&ConfigExport::GetRandomBoxSetting, dropParam);
            return box != nullptr ? box->showquality : 4;
        }
        case DROP_TYPE::dtSeasonCard:
            return CardQuality(SeasonCardID(), 1);
        default:
            return 1;
    }
}

// Fixed drops show the bare number, such as "5". Random ones put an "x" in front and, when the
// parameter adds anything, show a range.
std::string UICommonFun::GetDropShowCount(int32_t dropType, int32_t dropParam, int32_t dropCount) {
    if (!IsRandomCount(static_cast<DROP_TYPE>(dropType))) {
        return std::to_string(dropCount);
    }
    // The parameter counts in ten-thousandths and is rounded up: 25000 is 2.5 and becomes 3, so a
    // count of 5 shows "x5 ~ 8". Dividing by a floating-point 10000.0 keeps the fraction that an
    // integer division would lose before rounding. The 64-bit result also makes the later addition
    // to the count 64-bit, so it cannot overflow.
    const auto extra = static_cast<int64_t>(std::ceil(dropParam / 10000.0));
    // A zero or negative parameter adds nothing, so only the lower count is shown instead of an
    // empty or reversed range.
    if (extra <= 0) {
        return "x" + std::to_string(dropCount);
    }
    return "x" + std::to_string(dropCount) + " ~ " + std::to_string(dropCount + extra);
}

// Returns the name without a package, because GetDropIcon and GetCostIcon each put their own
// prefix in front. A type without an icon gives "".
std::string UICommonFun::GetCurrencyIcon(int32_t type) {
    switch (static_cast<CURRENCY_TYPE>(type)) {
        case CURRENCY_TYPE::ctAchievePoint:
            return "icon_item_chengjiu";
        case CURRENCY_TYPE::ctSelectCard4:
            return "i_czsc_zx";
        case CURRENCY_TYPE::ctSweepCard:
            return "icon_item_sweep";
        case CURRENCY_TYPE::ctTong:
            return "icon_item_gonghuibi";
        case CURRENCY_TYPE::ctBuyCard10:
            return "i_cards_all1";
        case CURRENCY_TYPE::ctActivityRune:
            return "icon_item_hd_yjdb";
        case CURRENCY_TYPE::ctUpCardStone:
            return "icon_item_lvlup";
        case CURRENCY_TYPE::ctArena:
            return "icon_item_hd_jjc";
        case CURRENCY_TYPE::ctRecurActivityCoin1:
        case CURRENCY_TYPE::ctRecurActivityCoin2:
        case CURRENCY_TYPE::ctRecurActivityCoin3:
        case CURRENCY_TYPE::ctRecurActivityCoin4:
            // The four coins share one name with a number from 1 to 4, which needs their enum
            // values to be consecutive: ctRecurActivityCoin3 gives "icon_item_loop3".
            return "icon_item_loop" +
                   std::to_string(type - static_cast<int32_t>(CURRENCY_TYPE::ctRecurActivityCoin1) +
                                  1);
        case CURRENCY_TYPE::ctSeasonCoin:
            return "i_hd_sjtz_hb";
        default:
            return "";
    }
}

// Costs use their own icons, mostly from the common package, so each path here names its package
// and the last line adds only the scheme.
std::string UICommonFun::GetCostIcon(int32_t dropType, int32_t dropParam) {
    std::string path;
    switch (static_cast<DROP_TYPE>(dropType)) {
        case DROP_TYPE::dtMoney:
            path = "common/icon_xt_money";
            break;
        case DROP_TYPE::dtGold:
            path = "common/icon_xt_diamond";
            break;
        case DROP_TYPE::dtCurrency:
            switch (static_cast<CURRENCY_TYPE>(dropParam)) {
                case CURRENCY_TYPE::ctActivityRune:
                    path = "common/icon_xt_yjdb";
                    break;
                case CURRENCY_TYPE::ctUpCardStone:
                    path = "common/icon_xt_lvlup";
                    break;
                case CURRENCY_TYPE::ctArena:
                    path = "common/icon_xt_jjc";
                    break;
                default:
                    // Currencies without a separate cost icon fall back to the one shown for
                    // drops, which lies in the avatar package.
                    path = "avatar/" + GetCurrencyIcon(dropParam);
                    break;
            }
            break;
        case DROP_TYPE::dtPassportExp:
        case DROP_TYPE::dtPassportExpForce:
            // The parameter tells the kinds of passport experience apart, and only the honour kind
            // sets a path here.
            if (dropParam == kPassportExpHonour) {
                path = "avatar/icon_item_rytxz";
            }
            break;
        case DROP_TYPE::dtAddTongPassportExp:
        case DROP_TYPE::dtAddTongPassportExpLimit:
            path = "common/icon_xt_honghuibi";
            break;
        default:
            break;
    }
    return "ui://" + path;
}

}  // namespace game
