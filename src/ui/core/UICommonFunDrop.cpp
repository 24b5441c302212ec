// The reward entries' names, pictures, qualities and counts, the price icons, the guild and shop
// entries, resource pictures in loaders and the pets' models.
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/UIDef.h"
#include "platform/engine/Player.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/engine/Texture2D.h"
#include "platform/ui/Loader.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIGameHost.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"
#include "ui/core/UIWndManager.h"

namespace game {

UICommonFun::ShopOpenedHook UICommonFun::s_ShopTab2ScrollToEnd;
bool UICommonFun::m_IsLoginShowInitialPanel = true;
bool UICommonFun::m_ShowGuideInitialPanel = false;
bool UICommonFun::m_IsLoginShowGuide40 = true;
bool UICommonFun::m_IsLoginShowGuide43 = true;
bool UICommonFun::m_ShowInviteRed = true;
bool UICommonFun::m_ShowFirstRedeemRed = true;
bool UICommonFun::m_ShowNewbieBenefitRed = true;
bool UICommonFun::m_ShowDailyBenefitRed = true;

namespace {

using DROP_TYPE = LogicDef::DROP_TYPE;
using CURRENCY_TYPE = LogicDef::CURRENCY_TYPE;

// The shop's store tab, which the "+" buttons open.
constexpr int32_t kShopStoreTab = 3;
// The passport experience whose price shows the honour badge.
constexpr int32_t kPassportExpHonour = 1;

std::string Lan(LAN_TYPE type, int32_t key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetStr(type, key) : "";
}

const CardSetting* Card(int32_t cardID) {
    return FindRow(&ConfigExport::GetCardSetting, cardID);
}

int32_t SeasonCardID() {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetSeasonCardID() : 0;
}

std::string CardName(int32_t cardID) {
    const CardSetting* card = Card(cardID);
    return card != nullptr ? ConfigManager::Inst->GetCardName(card, 0) : "";
}

std::string CardIcon(int32_t cardID) {
    const CardSetting* card = Card(cardID);
    return card != nullptr ? ConfigManager::Inst->GetCardIcon(card, 0) : "";
}

int32_t CardQuality(int32_t cardID, int32_t absent) {
    const CardSetting* card = Card(cardID);
    return card != nullptr ? card->quality : absent;
}

std::string AvatarUrl(const std::string& name) {
    return name.empty() ? "" : "ui://avatar/" + name;
}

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
    return dropType - static_cast<int32_t>(DROP_TYPE::dtRandomCard1) + 1;
}

// The texture of a resource's bytes as an engine object, one per path for the player's life so
// that showing a window again does not add another.
platform::engine::Ref<platform::engine::Texture2D> TextureOf(const std::string& path,
                                                             const platform::assets::Asset& asset) {
    using platform::engine::Texture2D;
    static std::unordered_map<std::string, platform::engine::Ref<Texture2D>> made;
    if (platform::engine::Ref<Texture2D> known = made[path]) {
        return known;
    }
    platform::engine::Player* player = platform::engine::Player::Current();
    if (player == nullptr) {
        return nullptr;
    }
    const auto doc =
        platform::engine::Json::parse(asset.m_Bytes.begin(), asset.m_Bytes.end(), nullptr, false);
    platform::engine::ReadContext ctx(path, doc, &asset.m_Bytes);
    std::unique_ptr<Texture2D> read = Texture2D::Read(doc, ctx);
    if (read == nullptr) {
        return nullptr;
    }
    read->SetName(path);
    platform::engine::Ref<Texture2D> texture(
        static_cast<Texture2D*>(player->GetObjects().Add(std::move(read))));
    made[path] = texture;
    return texture;
}

platform::engine::Task<void> LoadLoaderImg(platform::ui::ObjectRef<platform::ui::Loader> loader,
                                           int32_t resID,
                                           std::optional<UICommonFun::Scale9Grid> scale9Grid,
                                           UICommonFun::Action fnFinish) {
    UIResManager* resources =
        UIManager::Inst != nullptr ? UIManager::Inst->m_ResMgr.get() : nullptr;
    if (resources == nullptr || ConfigManager::Inst == nullptr) {
        co_return;
    }
    const std::string path = ConfigManager::Inst->GetUIResPath(resID);
    // Awaited as a named task: GCC 12 mis-destroys temporaries of a co_await expression.
    auto load = resources->GetTexture2D(resID);
    std::shared_ptr<const platform::assets::Asset> asset = co_await load;
    // The window may have closed while the texture loaded: its loader is gone and is left alone.
    platform::ui::Loader* target = loader.Get();
    if (asset == nullptr || target == nullptr) {
        co_return;
    }
    platform::engine::Ref<platform::engine::Texture2D> texture = TextureOf(path, *asset);
    if (!texture) {
        co_return;
    }
    target->SetTexture(texture);
    if (scale9Grid) {
        target->SetContentScale9(*scale9Grid);
    }
    if (fnFinish) {
        fnFinish();
    }
}

}  // namespace

std::string UICommonFun::GetDropName(int32_t dropType, int32_t dropParam, int32_t dropCount,
                                     bool haveCount) {
    std::string name;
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
            name = CardName(SeasonCardID());
            break;
        case DROP_TYPE::dtRandomCoreCard:
            name = GetUIStr("randomCoreCard");
            break;
        default:
            break;
    }
    return haveCount ? FormatStr(GetUIStr("NameCount"), name, dropCount) : name;
}

std::string UICommonFun::GetDropIcon(int32_t dropType, int32_t dropParam) {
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
            const int32_t variant = host != nullptr ? host->GetCurActivityQuestIndex() : 0;
            name = variant != 0 ? "icon_item_lltz" : "icon_item_mftz";
            break;
        }
        case DROP_TYPE::dtCupAdd:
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

std::string UICommonFun::GetDropShowCount(int32_t dropType, int32_t dropParam, int32_t dropCount) {
    if (!IsRandomCount(static_cast<DROP_TYPE>(dropType))) {
        return std::to_string(dropCount);
    }
    const auto extra = static_cast<int64_t>(std::ceil(dropParam / 10000.0));
    if (extra <= 0) {
        return "x" + std::to_string(dropCount);
    }
    return "x" + std::to_string(dropCount) + " ~ " + std::to_string(dropCount + extra);
}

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
            return "icon_item_loop" +
                   std::to_string(type - static_cast<int32_t>(CURRENCY_TYPE::ctRecurActivityCoin1) +
                                  1);
        case CURRENCY_TYPE::ctSeasonCoin:
            return "i_hd_sjtz_hb";
        default:
            return "";
    }
}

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
                    path = "avatar/" + GetCurrencyIcon(dropParam);
                    break;
            }
            break;
        case DROP_TYPE::dtPassportExp:
        case DROP_TYPE::dtPassportExpForce:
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

void UICommonFun::ShowTongPanel() {
    UIWndManager* windows = UIManager::Windows();
    const UIGameHost* host = UIGameHost::Get();
    uint32_t tongID = 0;
    if (!IsSysOpen(LogicDef::SYS_TYPE::Tong, true) || windows == nullptr || host == nullptr ||
        !host->GetClientPlayerTongID(tongID)) {
        return;
    }
    windows->ShowPanel(tongID != 0 ? UI_WND::WT_TongMain : UI_WND::WT_RecommendTong, 0, 0, 0, 0);
}

void UICommonFun::OnMoneyAddBtnClick() {
    UIWndManager* windows = UIManager::Windows();
    if (windows == nullptr) {
        return;
    }
    windows->ShowPanel(UI_WND::WT_ShopPanel, kShopStoreTab, 0, 0, 0);
    UIBasePanel* shop = windows->GetPanel(UI_WND::WT_ShopPanel);
    if (shop != nullptr && s_ShopTab2ScrollToEnd) {
        s_ShopTab2ScrollToEnd(*shop);
    }
}

void UICommonFun::OnGoldAddBtnClick() {
    OnMoneyAddBtnClick();
}

void UICommonFun::FullLoaderImg(platform::ui::Loader* loader, int32_t resID,
                                std::optional<Scale9Grid> scale9Grid, Action fnFinish) {
    if (loader == nullptr) {
        return;
    }
    LoadLoaderImg(loader->Weak().Cast<platform::ui::Loader>(), resID, scale9Grid,
                  std::move(fnFinish))
        .Detach();
}

const NpcRepresent* UICommonFun::GetPetRepresent(int32_t petID) {
    const PetSetting* pet = FindRow(&ConfigExport::GetPetSetting, petID);
    const NpcTemplate* npc =
        pet != nullptr ? FindRow(&ConfigExport::GetNpcTemplate, pet->npcid) : nullptr;
    return npc != nullptr ? FindRow(&ConfigExport::GetNpcRepresent, npc->representid) : nullptr;
}

}  // namespace game
