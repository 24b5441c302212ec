/*
 * Turns a drop (type, parameter, count) into an item cell and into the title and text of its tip.
 * RefreshItemCom draws the cell and can attach OnClickItemCom, which opens the card window for
 * cards and a tip for other types that have a title. The meaning of parameter and count depends on
 * the type: random drops pack odds or a range into one of them, and the drawing and card tip code
 * decode these through the same helpers. Two list fillers feed the cells, one from a reward
 * package by id, one from a rank prize row.
 */
#include "ui/widgets/UIItemCom.h"

#include <any>
#include <charconv>
#include <cmath>
#include <span>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/RankPrizePresent.h"
#include "core/LogicDef.h"
#include "core/UIDef.h"
#include "data/DataManager.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UICardCom.h"

namespace game {

namespace {

using DROP_TYPE = LogicDef::DROP_TYPE;

// Odds and ranges share the parameter: up to 9999 it is hundredths of a percent, above it each
// started 10,000 adds one to the count.
constexpr int32_t kMaxOdds = 9999;
// A double, so the division in RangeSteps keeps the fraction that the rounding up needs.
constexpr double kRangeStep = 10000.0;

// Empty text while no configuration exists.
std::string Lan(LAN_TYPE type, int32_t key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetStr(type, key) : "";
}

std::string UIStr(const std::string& key) {
    return UICommonFun::GetUIStr(key);
}

// The entry of a table by a 1-based index; "" outside it, so a row with a quality or occupation
// the tables do not know shows nothing rather than reading past them.
template <std::size_t N>
std::string Entry(const std::array<const char*, N>& table, int32_t oneBased) {
    return oneBased >= 1 && oneBased <= static_cast<int32_t>(N) ? table[oneBased - 1] : "";
}

// Writes the fewest digits that read back as the same number: 12.5 becomes "12.5", where
// std::to_string would give "12.500000". That function is only the fallback if the conversion
// fails.
std::string Shortest(double value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof(text), value);
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

// Rounds up: 0 gives 0, 10000 gives 1, 10001 gives 2 and 25000 gives 3.
int64_t RangeSteps(int32_t value) {
    return static_cast<int64_t>(std::ceil(value / kRangeStep));
}

std::string ItemCount(const std::string& count) {
    return UICommonFun::FormatStr(UIStr("ItemCount"), count);
}

// The second argument is added to the first rather than being the upper end: from 2 with 3 steps
// reads "2~5". The sum is made in 64 bits.
std::string CountRange(int32_t from, int64_t steps) {
    return std::to_string(from) + "~" + std::to_string(from + steps);
}

// The random card drops 1 to 4 by their drop type.
int32_t RandomCardIndex(int32_t dropType) {
    // Relies on the four drop types having consecutive values in the enum; the result becomes part
    // of the text keys.
    return dropType - static_cast<int32_t>(DROP_TYPE::dtRandomCard1) + 1;
}

// A random card draw's parameter is the odds of one card unless it is above 9999 or a count is
// given; then it is a range of counts.
bool IsCardOdds(int32_t dropParam, int32_t dropCount) {
    // Parameter 2500 with count 0 is odds of 25%; 2500 with count 1, or 20000 with count 0, is a
    // range.
    return !(dropParam > kMaxOdds || dropCount != 0);
}

void SetUrl(platform::ui::Loader* loader, const std::string& url) {
    if (loader != nullptr) {
        UrlLog::Check(url);
        loader->SetURL(url);
    }
}

void SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

void SetVisible(platform::ui::Object* object, bool visible) {
    if (object != nullptr) {
        object->SetVisible(visible);
    }
}

// Any value but 0 selects the other challenge quest icon; 0 is also the answer without a
// DataManager.
int32_t ChallengeQuestVariant() {
    return DataManager::Inst != nullptr ? DataManager::Inst->m_Quest.m_CurActivityQuestIndex : 0;
}

std::string PetDesc(const PetSetting& pet) {
    // The row's desc is a text key, not a text. The drop rate is cut to a whole number by the
    // division, so 1250 is shown as 12.
    return UICommonFun::FormatStr2(LAN_TYPE::PetTB, std::to_string(pet.desc), pet.droprate1 / 100);
}

std::string MachineDesc(const EggMachineSetting& machine) {
    // Only the first level parameter enters the text, and an empty list counts as 0.
    const int32_t first = machine.levelparam.empty() ? 0 : machine.levelparam.front();
    return UICommonFun::FormatStr2(LAN_TYPE::MachineTB, std::to_string(machine.desc), first);
}

// The tip of a random card draw under its two keys (of a range and of odds).
std::string RandomCardTip(const std::string& key, const std::string& rateKey, int32_t dropParam,
                          int32_t dropCount) {
    // The tip names whole percents, so 2550 reads 25 here while the cell shows 25.5; the last
    // argument is the count of one card.
    if (IsCardOdds(dropParam, dropCount)) {
        return UICommonFun::FormatStr(UIStr(rateKey), dropParam / 100, 1);
    }
    const int64_t steps = RangeSteps(dropParam);
    // Parameter 25000 with count 1 is three steps and reads "1~4"; parameter 0 has no steps and
    // leaves the plain count.
    const std::string count =
        steps >= 1 ? ItemCount(CountRange(dropCount, steps)) : std::to_string(dropCount);
    return UICommonFun::FormatStr(UIStr(key), count);
}

// The shown entries of a reward package, in its order.
struct PresentEntry {
    int32_t type;
    int32_t param;
    int32_t count;
};

// Used both to count the cells and to draw each one, so the index of a cell always refers to the
// filtered list and not to the raw columns of the row. An unknown package gives an empty list.
std::vector<PresentEntry> ShownEntries(int32_t presentID) {
    std::vector<PresentEntry> shown;
    const PresentSetting* present = FindRow(&ConfigExport::GetPresentSetting, presentID);
    if (present == nullptr) {
        return shown;
    }
    const std::vector<int32_t>& types = present->droptype;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (!UIItemCom::IsShowDropType(types[i])) {
            continue;
        }
        // A short parameter or count list reads as 0, as the table's empty cells do.
        const int32_t param = i < present->dropparam.size() ? present->dropparam[i] : 0;
        // The type list sets the length; the other two lists may be shorter.
        const int32_t count = i < present->dropcount.size() ? present->dropcount[i] : 0;
        shown.push_back({types[i], param, count});
    }
    return shown;
}

}  // namespace

// First works out count text, odds, icon and occupation by drop type, then writes them all to the
// component in one place at the end. A cell may be reused for another drop, so what an earlier
// drop showed has to be overwritten or hidden.
void UIItemCom::RefreshItemCom(platform::ui::Component* obj, int32_t dropType, int32_t dropParam,
                               int32_t dropCount, bool enableClick) {
    if (obj == nullptr) {
        return;
    }
    const int32_t quality = UICommonFun::GetDropQuality(dropType, dropParam);
    // The plain count is the starting point; the cases below replace it for ranges and odds or
    // empty it where no number is wanted.
    std::string count = ItemCount(std::to_string(dropCount));
    double odds = 0;
    std::string prefix = pkg;
    std::string icon;
    int32_t occupation = 0;

    // Cleared also when clicks are off, so a reused cell does not open the tip of its former drop.
    obj->onClick.Clear();
    if (enableClick) {
        // The three numbers are captured by value, because the tap comes long after this call has
        // returned.
        obj->onClick.Add(
            [dropType, dropParam, dropCount] { OnClickItemCom(dropType, dropParam, dropCount); });
    }

    // Random card draws carry a range or odds in the parameter, pets and machines in the count.
    const auto randomCards = [&] {
        // Parameter 2500 with count 0 sets odds of 25 and a count of 1; parameter 20000 with count
        // 1 gives the range "1~3". With parameter 0 and count 3 neither branch applies and the
        // plain count stays.
        if (IsCardOdds(dropParam, dropCount)) {
            odds = dropParam / 100.0;
            count = ItemCount("1");
        } else if (const int64_t steps = RangeSteps(dropParam); steps >= 1) {
            count = ItemCount(CountRange(dropCount, steps));
        }
    };
    const auto randomCount = [&] {
        // Here the count holds the packed value and the range starts at 0: 500 means one piece at
        // 5%, 30000 means "0~3".
        if (dropCount <= kMaxOdds) {
            odds = dropCount / 100.0;
            count = ItemCount("1");
        } else {
            count = ItemCount("0~" + std::to_string(RangeSteps(dropCount)));
        }
    };
    const auto card = [&](int32_t cardID) {
        // Occupation is set only when a card row is found; it later decides whether the class
        // badge is shown, so other drops leave it at 0.
        if (const CardSetting* row = FindRow(&ConfigExport::GetCardSetting, cardID)) {
            icon = ConfigManager::Inst->GetCardIcon(row, 0);
            occupation = row->occupation;
        }
    };
    const auto pet = [&] {
        if (const PetSetting* row = FindRow(&ConfigExport::GetPetSetting, dropParam)) {
            icon = row->iconname;
        }
    };
    const auto machine = [&] {
        if (const EggMachineSetting* row =
                FindRow(&ConfigExport::GetEggMachineSetting, dropParam)) {
            icon = row->iconname;
        }
    };

    switch (static_cast<DROP_TYPE>(dropType)) {
        case DROP_TYPE::dtMoney:
            // Numbers outside the known pictures use picture 0, so a parameter of 7 still shows a
            // money icon.
            icon =
                "icon_item_gold" + std::to_string(dropParam >= 0 && dropParam <= 3 ? dropParam : 0);
            break;
        case DROP_TYPE::dtGold:
            icon =
                "icon_item_zs" + std::to_string(dropParam >= 0 && dropParam <= 6 ? dropParam : 0);
            break;
        case DROP_TYPE::dtCard:
            card(dropParam);
            break;
        case DROP_TYPE::dtSeasonCard:
            // The parameter is ignored: the card is the one the configuration names for the
            // season. Id 0 stands in when there is no configuration.
            card(ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetSeasonCardID() : 0);
            break;
        case DROP_TYPE::dtRandomCard1:
        case DROP_TYPE::dtRandomCard2:
        case DROP_TYPE::dtRandomCard3:
        case DROP_TYPE::dtRandomCard4:
            // The picture follows the quality of the drop, not the number of the drop type; a
            // quality outside the table leaves the icon empty.
            icon = Entry(ITEM_CARD_ICON, quality);
            randomCards();
            break;
        case DROP_TYPE::dtRandomCoreCard:
            icon = "i_cards_capt";
            randomCards();
            break;
        case DROP_TYPE::dtCurrency:
            icon = UICommonFun::GetCurrencyIcon(dropParam);
            break;
        case DROP_TYPE::dtHeadBox:
            if (const HeadBox* box = FindRow(&ConfigExport::GetHeadBox, dropParam)) {
                icon = box->headboxpath;
                // The count is dropped only for a frame that exists; without a row the icon stays
                // empty and the count remains.
                count.clear();
            }
            break;
        case DROP_TYPE::dtPassport:
        case DROP_TYPE::dtLoginDaysRedeem:
        case DROP_TYPE::dtUnlockChallegeQuest:
            icon = "i_passport_gold";
            break;
        case DROP_TYPE::dtPassportExp:
        case DROP_TYPE::dtPassportExpForce: {
            static constexpr std::array<const char*, 5> kPassportIcons = {
                "icon_item_rytxz", "i_dfdj_icon", "i_dfdj_icon2", "i_dfdj_icon3", "i_dfdj_icon4"};
            // Parameters 1 to 5 pick a picture, others leave the icon empty.
            icon = Entry(kPassportIcons, dropParam);
            break;
        }
        case DROP_TYPE::dtAddTongPassportExp:
        case DROP_TYPE::dtAddTongPassportExpLimit:
            icon = "icon_item_gonghuibi2";
            break;
        case DROP_TYPE::dtPet:
            pet();
            break;
        case DROP_TYPE::dtFreeAdPrivilege:
            icon = "icon_item_noads";
            break;
        case DROP_TYPE::dtRandomPetCount:
            // The same icon as a fixed pet; only the reading of the count differs.
            pet();
            randomCount();
            break;
        case DROP_TYPE::dtTongRedPacket:
            icon = "i_gh_hongbao3";
            count.clear();
            break;
        case DROP_TYPE::dtEggMachine:
            machine();
            break;
        case DROP_TYPE::dtRandomEggMachineCount:
            machine();
            randomCount();
            break;
        case DROP_TYPE::dtCardSkin:
            if (const CardSkinSetting* skin =
                    FindRow(&ConfigExport::GetCardSkinSetting, dropParam)) {
                icon = skin->skinicon;
            }
            break;
        case DROP_TYPE::dtRandomBoxDrop: {
            const RandomBoxSetting* box = FindRow(&ConfigExport::GetRandomBoxSetting, dropParam);
            // A box without a row still gets a chest picture.
            icon = box != nullptr ? box->iconname : "i_xt_chest1";
            break;
        }
        case DROP_TYPE::dtChallegeQuestExp:
            icon = ChallengeQuestVariant() != 0 ? "icon_item_lltz" : "icon_item_mftz";
            break;
        case DROP_TYPE::dtCupAdd:
            // The only case that takes its picture from another package, so the prefix changes
            // along with the icon.
            prefix = "common/";
            icon = "icon_xt_rank";
            break;
        case DROP_TYPE::dtSeasonChallegeScore:
            icon = "i_hd_sjtz";
            break;
        default:
            // An unlisted type is still drawn with frame and count; its icon address is the bare
            // prefix.
            break;
    }

    // The controller and the text field share the name "rate" but are looked up separately, and
    // either may be absent.
    platform::ui::Controller* rate = UIBind::Ctrl(obj, "rate");
    if (odds > 0) {
        if (rate != nullptr) {
            rate->SetSelectedIndex(1);
        }
        // Odds are already in percent here, so 1250 hundredths appear as "12.5%".
        SetText(UIBind::Child<platform::ui::TextField>(obj, "rate"), Shortest(odds) + "%");
    } else if (rate != nullptr) {
        // Needed for reused cells: it leaves the odds page of an earlier drop, whose text is not
        // cleared.
        rate->SetSelectedIndex(0);
    }
    SetUrl(UIBind::Child<platform::ui::Loader>(obj, "frame"),
           "ui://avatar/" + Entry(ITEM_QUALITY_BG, quality));
    SetUrl(UIBind::Child<platform::ui::Loader>(obj, "icon"), "ui://" + prefix + icon);
    SetText(UIBind::Child<platform::ui::TextField>(obj, "count"), count);
    auto* classBg = UIBind::Child<platform::ui::Loader>(obj, "classBg");
    auto* classIcon = UIBind::Child<platform::ui::Loader>(obj, "classIcon");
    // Only a found card row sets an occupation, so this is false for random card draws too.
    const bool isCard = occupation >= 1;
    // Set in both directions, because a reused cell may still show the badge of a card or may have
    // hidden it.
    SetVisible(classBg, isCard);
    SetVisible(classIcon, isCard);
    if (isCard) {
        SetUrl(classBg, "ui://card/" + Entry(UICardCom::CLASS_BG, quality));
        SetUrl(classIcon, "ui://card/" + Entry(UICardCom::CLASS_ICON, occupation));
    }
}

void UIItemCom::OnClickItemCom(int32_t dropType, int32_t dropParam, int32_t dropCount) {
    // Built before the title, since the title of a currency depends on whether a description
    // exists.
    const std::string desc = GetItemTipDesc(dropType, dropParam, dropCount);
    const auto type = static_cast<DROP_TYPE>(dropType);
    // Cards have a window of their own and return before the tip code; the description is not used
    // for them.
    if (type == DROP_TYPE::dtCard || type == DROP_TYPE::dtSeasonCard) {
        UIWndManager* windows =
            UIManager::Inst != nullptr ? UIManager::Inst->m_WndMgr.get() : nullptr;
        int32_t cardID = dropParam;
        // The season card's parameter is not its id, so the id is taken from the configuration, as
        // in the drawing code.
        if (type == DROP_TYPE::dtSeasonCard) {
            cardID = ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetSeasonCardID() : 0;
        }
        if (windows != nullptr) {
            windows->ShowPanel(UI_WND::WT_CardDetail, cardID, 0, 0, 0);
        }
        return;
    }
    // No title means no tip at all: a tap on money or gold, for example, does nothing.
    if (std::optional<std::string> title = GetItemTipTitle(dropType, dropParam, desc)) {
        UICommonFun::ShowTip(*title, desc);
    }
}

// Returns nullopt for types without a tip, which is different from an empty title. The description
// is passed in only for the currency case.
std::optional<std::string> UIItemCom::GetItemTipTitle(int32_t dropType, int32_t dropParam,
                                                      const std::string& desc) {
    switch (static_cast<DROP_TYPE>(dropType)) {
        case DROP_TYPE::dtRandomCard1:
        case DROP_TYPE::dtRandomCard2:
        case DROP_TYPE::dtRandomCard3:
        case DROP_TYPE::dtRandomCard4:
            // The third random card type gives the key "tiptitle_randomCard3".
            return UIStr("tiptitle_randomCard" + std::to_string(RandomCardIndex(dropType)));
        case DROP_TYPE::dtCurrency:
            // A currency without a description text gets no tip, rather than a tip with a title
            // and an empty body.
            if (desc.empty()) {
                return std::nullopt;
            }
            return UIStr("currency" + std::to_string(dropParam));
        case DROP_TYPE::dtHeadBox:
            return UIStr("tiptitle_headBox");
        case DROP_TYPE::dtPassportExp:
        case DROP_TYPE::dtPassportExpForce:
            return UIStr("tiptitle_passport");
        case DROP_TYPE::dtAddTongPassportExp:
        case DROP_TYPE::dtAddTongPassportExpLimit:
            return UIStr("tiptitle_tongPassport");
        case DROP_TYPE::dtPet:
            return UIStr("tiptitle_pet");
        case DROP_TYPE::dtFreeAdPrivilege:
            return UIStr("tiptitle_freead");
        case DROP_TYPE::dtRandomPetCount:
            return UIStr("tiptitle_randomPet");
        case DROP_TYPE::dtEggMachine:
        case DROP_TYPE::dtRandomEggMachineCount:
            // Fixed and random machines share this title; their descriptions differ.
            return UIStr("tiptitle_randomMachine");
        case DROP_TYPE::dtCardSkin:
            return UIStr("tiptitle_cardSkin");
        case DROP_TYPE::dtRandomBoxDrop: {
            const RandomBoxSetting* box = FindRow(&ConfigExport::GetRandomBoxSetting, dropParam);
            // A known box uses its own name from the language table, an unknown one the general
            // title.
            return box != nullptr ? Lan(LAN_TYPE::RandomBoxSettingTB, box->name)
                                  : UIStr("tiptitle_randomboxdrop");
        }
        case DROP_TYPE::dtCupAdd:
            return UIStr("tiptitle_cupadd");
        case DROP_TYPE::dtSeasonChallegeScore:
            return UIStr("tiptitle_SeasonChallegeScore");
        case DROP_TYPE::dtRandomCoreCard:
            return UIStr("tiptitle_randomCoreCard");
        default:
            return std::nullopt;
    }
}

// Returns an empty text for types it has no words for and for pets, machines and skins without a
// row. Only the currency title reacts to that; the other titles still open a tip.
std::string UIItemCom::GetItemTipDesc(int32_t dropType, int32_t dropParam, int32_t dropCount) {
    switch (static_cast<DROP_TYPE>(dropType)) {
        case DROP_TYPE::dtRandomCard1:
        case DROP_TYPE::dtRandomCard2:
        case DROP_TYPE::dtRandomCard3:
        case DROP_TYPE::dtRandomCard4: {
            const std::string k = std::to_string(RandomCardIndex(dropType));
            // Both keys are passed, and RandomCardTip picks the plain one for a range and the
            // "Rate" one for odds.
            return RandomCardTip("tip_randomCard" + k, "tip_randomCardRate" + k, dropParam,
                                 dropCount);
        }
        case DROP_TYPE::dtRandomCoreCard:
            return RandomCardTip("tip_randomCoreCard", "tip_randomCoreCardRate", dropParam,
                                 dropCount);
        case DROP_TYPE::dtCurrency:
            return UIStr("tip_currency" + std::to_string(dropParam));
        case DROP_TYPE::dtHeadBox:
            return UIStr("tip_headBox");
        case DROP_TYPE::dtPassportExp:
        case DROP_TYPE::dtPassportExpForce:
            return UIStr("tip_passport");
        case DROP_TYPE::dtAddTongPassportExp:
        case DROP_TYPE::dtAddTongPassportExpLimit:
            return UIStr("tip_tongPassport");
        case DROP_TYPE::dtFreeAdPrivilege:
            return UIStr("tip_freead");
        case DROP_TYPE::dtPet: {
            const PetSetting* pet = FindRow(&ConfigExport::GetPetSetting, dropParam);
            // The pet's own description is formatted first and then placed into the general pet
            // text after its cup bonus.
            return pet != nullptr
                       ? UICommonFun::FormatStr(UIStr("tip_pet"), pet->baseaddcup, PetDesc(*pet))
                       : "";
        }
        case DROP_TYPE::dtRandomPetCount: {
            const PetSetting* pet = FindRow(&ConfigExport::GetPetSetting, dropParam);
            // The division turns hundredths of a percent into whole percents, so a count of 1250
            // reads 12; the other values are those of the fixed pet.
            return pet != nullptr ? UICommonFun::FormatStr(UIStr("tip_randomPet"), dropCount / 100,
                                                           pet->baseaddcup, PetDesc(*pet))
                                  : "";
        }
        case DROP_TYPE::dtEggMachine: {
            const EggMachineSetting* machine =
                FindRow(&ConfigExport::GetEggMachineSetting, dropParam);
            return machine != nullptr
                       ? UICommonFun::FormatStr(UIStr("tip_machine"), MachineDesc(*machine))
                       : "";
        }
        case DROP_TYPE::dtRandomEggMachineCount: {
            const EggMachineSetting* machine =
                FindRow(&ConfigExport::GetEggMachineSetting, dropParam);
            return machine != nullptr
                       ? UICommonFun::FormatStr(UIStr("tip_randomMachine"), dropCount / 100,
                                                MachineDesc(*machine))
                       : "";
        }
        case DROP_TYPE::dtCardSkin: {
            const CardSkinSetting* skin = FindRow(&ConfigExport::GetCardSkinSetting, dropParam);
            return skin != nullptr ? Lan(LAN_TYPE::CardSkinTB, skin->desc) : "";
        }
        case DROP_TYPE::dtRandomBoxDrop: {
            const RandomBoxSetting* box = FindRow(&ConfigExport::GetRandomBoxSetting, dropParam);
            // Falls back to a general text in the same way as the title does, so title and body of
            // an unknown box match.
            return box != nullptr ? Lan(LAN_TYPE::RandomBoxSettingTB, box->desc)
                                  : UIStr("tip_randomboxdrop");
        }
        case DROP_TYPE::dtCupAdd:
            return UIStr("tip_cupadd");
        case DROP_TYPE::dtSeasonChallegeScore:
            return UIStr("tip_SeasonChallegeScore");
        default:
            return "";
    }
}

// A list of what to hide, not of what to show: a number the enum does not know counts as shown.
// Callers that need an upper limit have to test it themselves.
bool UIItemCom::IsShowDropType(int32_t dropType) {
    switch (static_cast<DROP_TYPE>(dropType)) {
        case DROP_TYPE::dtInvalid:
        case DROP_TYPE::dtDailyBenefitCount:
        case DROP_TYPE::dtDailyBenefitCount2:
            return false;
        default:
            return true;
    }
}

void UIItemCom::FullPresentItemList(int32_t presentID, platform::ui::List* list) {
    if (list == nullptr) {
        return;
    }
    // The list carries only the package id, and the renderer reads it back from there. It is
    // therefore stored before the item count is set, as setting the count may start the drawing.
    list->SetData(presentID);
    list->itemRenderer = &UIItemCom::OnPresentItemRender;
    // Counts the shown entries only; the length of the raw row could leave blank cells at the end.
    list->SetNumItems(static_cast<int>(ShownEntries(presentID).size()));
}

// Keeps no state of its own: the package comes from the parent list's data and the entry from the
// index. It works only for cells whose direct parent is a list filled by FullPresentItemList or
// one with an int32_t package id as its data.
void UIItemCom::OnPresentItemRender(int index, platform::ui::Object* obj) {
    const platform::ui::Component* list = obj != nullptr ? obj->parent() : nullptr;
    // The pointer form of any_cast gives null instead of throwing when the list holds no data or
    // data of another type.
    const int32_t* presentID = list != nullptr ? std::any_cast<int32_t>(&list->data()) : nullptr;
    if (presentID == nullptr || index < 0) {
        return;
    }
    // The filtered entries are built anew for each cell, so the index means the same as when the
    // cells were counted.
    const std::vector<PresentEntry> shown = ShownEntries(*presentID);
    if (index >= static_cast<int>(shown.size())) {
        return;
    }
    const PresentEntry& entry = shown[static_cast<std::size_t>(index)];
    RefreshItemCom(obj->AsComponent(), entry.type, entry.param, entry.count, true);
}

// Collects up to four cells from a prize row, in a fixed order: its two drops, then gold, then
// money. Unlike a package, the drops are stored in the renderer itself.
void UIItemCom::FullRankPrizeItemList(const RankPrizePresent& prize, platform::ui::List* list) {
    if (list == nullptr) {
        return;
    }
    // The last drop type there is; a higher one is no drop.
    constexpr int32_t kMaxDropType = 50;
    std::vector<std::array<int32_t, 3>> drops;
    for (const auto& [type, param, count] :
         {std::array{prize.droptype1, prize.dropparam1, prize.dropcount1},
          std::array{prize.droptype2, prize.dropparam2, prize.dropcount2}}) {
        // The type check alone lets unknown high numbers through, hence the upper limit; an unused
        // pair with a count of 0 is left out as well.
        if (IsShowDropType(type) && type <= kMaxDropType && count > 0) {
            drops.push_back({type, param, count});
        }
    }
    if (prize.gold > 0) {
        // Gold and money are plain amounts in the row; they become drops with parameter 0, so they
        // get picture 0 and the same cell drawing as the rest.
        drops.push_back({static_cast<int32_t>(LogicDef::DROP_TYPE::dtGold), 0, prize.gold});
    }
    if (prize.money > 0) {
        drops.push_back({static_cast<int32_t>(LogicDef::DROP_TYPE::dtMoney), 0, prize.money});
    }
    // The renderer set below does not read this id; its cells come from the captured drops.
    list->SetData(prize.presentid);
    // The drops are captured by copy, since the list keeps the renderer after this call has ended
    // and the local vector is gone.
    list->itemRenderer = [drops](int i, platform::ui::Object* item) {
        if (i >= 0 && i < static_cast<int>(drops.size())) {
            const auto& [type, param, count] = drops[static_cast<std::size_t>(i)];
            // A null item is passed on as null, and RefreshItemCom returns at once for it.
            RefreshItemCom(item != nullptr ? item->AsComponent() : nullptr, type, param, count,
                           true);
        }
    };
    // Set last, when both the data and the renderer are in place; with no valid drops the list is
    // emptied.
    list->SetNumItems(static_cast<int>(drops.size()));
}

}  // namespace game
