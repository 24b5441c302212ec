/*
 * Draws a head picture and its frame into an avatar component and decides what a tap on it does.
 * Each render path drops the old tap handlers, settles who is shown, and for players and dummies
 * ends in RefreshImg, which turns a head number and a frame number into loader URLs. Players go
 * through the role cache: a hit draws at once, a miss queues a request and draws the defaults.
 * Nothing here redraws when the answer arrives, so the owner of the component has to render it
 * again.
 */
#include "ui/widgets/UIAvatarCom.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/WindowSink.h"
#include "core/ZvMath.h"
#include "data/CacheData.h"
#include "data/DataManager.h"
#include "platform/ui/Component.h"
#include "ui/widgets/UIComFill.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

// The profile window opened from another player's avatar outside guild lists.
constexpr int32_t kFetchPlayerFromList = 1;

// Null while the manager or its tables do not exist; callers then keep the default pictures
// instead of failing.
const ConfigExport* Configs() {
    const ConfigManager* config = ConfigManager::Inst;
    return config != nullptr ? config->m_Configs.get() : nullptr;
}

}  // namespace

void UIAvatarCom::Clear(platform::ui::Component* com) {
    UIComFill::SetVisible(com, "lv", false);
    if (com != nullptr) {
        com->onClick.Clear();
    }
}

void UIAvatarCom::AvatarComRender(int32_t headIndex, int32_t headBoxIndex,
                                  platform::ui::Component* com, ClickEvent fnClick) {
    // Must come before Add: the component may be drawn again for someone else, and an old handler
    // would still fire beside the new one.
    Clear(com);
    if (com != nullptr && fnClick) {
        // The event carries 0 because this path knows a head but no player id.
        com->onClick.Add([fnClick] { fnClick(0); });
    }
    RefreshImg(headIndex, headBoxIndex, com, 0);
}

void UIAvatarCom::RefreshImg(int32_t headIndex, int32_t headBoxIndex, platform::ui::Component* com,
                             uint32_t playerID) {
    const ConfigExport* configs = Configs();
    // Stays in place when a lookup below finds nothing, so a missing card row or an empty cached
    // path still shows a head.
    std::string icon = DEFAULT_ICON;
    if (headIndex < 0) {
        icon = UNKNOWN_ICON;
    } else if (headIndex > 0) {
        // A positive head index is a card id, and the head is that card's icon with skin 0.
        if (const CardSetting* card =
                configs != nullptr ? configs->GetCardSetting(headIndex) : nullptr) {
            icon = kPkgUrl + ConfigManager::Inst->GetCardIcon(card, 0);
        }
    } else if (playerID != 0 && DataManager::Inst != nullptr) {
        // Reached only for head index 0 with a player id; a caller that passes player 0 gets the
        // default head without a cache lookup.
        std::string path = DataManager::Inst->m_Cache.GetHeadPath(playerID);
        if (!path.empty()) {
            icon = std::move(path);
        }
    }
    UIComFill::SetUrl(com, "icon", icon);
    std::string frame = DEFAULT_FRAME;
    if (headBoxIndex > 0 && configs != nullptr) {
        if (const HeadBox* box = configs->GetHeadBox(headBoxIndex)) {
            frame = kPkgUrl + box->headboxpath;
        }
    }
    UIComFill::SetUrl(com, "frame", frame);
}

void UIAvatarCom::PlayerComRender(uint32_t playerID, int32_t centerID, platform::ui::Component* com,
                                  ClickEvent fnClick) {
    Clear(com);
    if (com != nullptr) {
        if (fnClick) {
            com->onClick.Add([fnClick, playerID] { fnClick(playerID); });
        } else {
            // Without a handler from the caller a tap opens the profile, so an avatar drawn here
            // always reacts to a tap.
            com->onClick.Add([playerID] { DefaultClickPlayerCom(playerID); });
        }
    }
    CacheData* cache = DataManager::Inst != nullptr ? &DataManager::Inst->m_Cache : nullptr;
    if (const CacheData::RoleNameCache* role =
            cache != nullptr ? cache->GetRoleCache(playerID) : nullptr) {
        // The player id goes along so that a cached head index of 0 can still find the player's
        // own head picture.
        RefreshImg(role->HeadIndex, role->HeadBoxIndex, com, playerID);
        return;
    }
    if (cache != nullptr) {
        // Runs on each render for as long as the role is missing from the cache.
        cache->AddRequestRoleCache(playerID, centerID);
    }
    RefreshImg(0, 0, com, 0);
}

void UIAvatarCom::PetComRender(int32_t petID, platform::ui::Component* com) {
    Clear(com);
    UIComFill::SetUrl(com, "frame", DEFAULT_FRAME);
    const ConfigExport* configs = Configs();
    const PetSetting* pet = configs != nullptr ? configs->GetPetSetting(petID) : nullptr;
    UIComFill::SetUrl(com, "icon", pet != nullptr ? kPkgUrl + pet->iconname : DEFAULT_PET_ICON);
}

void UIAvatarCom::DefaultClickPlayerCom(uint32_t playerID) {
    // The window takes the id in a signed parameter; the bits pass unchanged.
    WindowSink::Show(UI_WND::WT_FetchPlayer, kFetchPlayerFromList, static_cast<int32_t>(playerID));
}

void UIAvatarCom::CompeteMemberComRender(uint32_t uMemberID, platform::ui::Component* com,
                                         ClickEvent fnClick) {
    if (uMemberID == 0) {
        Clear(com);
        UIComFill::SetUrl(com, "icon", UNKNOWN_ICON);
        UIComFill::SetUrl(com, "frame", DEFAULT_FRAME);
        return;
    }
    // The empty place was handled above, so the id is either a player or a dummy from here on.
    if (ZvMath::IS_PLAYER(uMemberID)) {
        const World* world = World::Current();
        // Without a world the client player is unknown, and the member is drawn as any other
        // player.
        if (world == nullptr || uMemberID != world->m_ClientPlayerID) {
            PlayerComRender(uMemberID, 0, com, std::move(fnClick));
        } else if (const Player* self = world->GetClientPlayer()) {
            AvatarComRender(self->m_HeadIndex, self->m_HeadBoxIndex, com, nullptr);
        }
        return;
    }
    Clear(com);
    // The defaults go in first, so a dummy without a row keeps them; a found row then overwrites
    // both.
    UIComFill::SetUrl(com, "icon", DEFAULT_ICON);
    UIComFill::SetUrl(com, "frame", DEFAULT_FRAME);
    const ConfigExport* configs = Configs();
    // The member id carries a prefix that marks it as no player; the table is keyed by the id
    // without it.
    if (const CompeteDummySetting* dummy =
            configs != nullptr ? configs->GetCompeteDummySetting(
                                     static_cast<int32_t>(ZvMath::CLEAR_NPC_ID_PREFIX(uMemberID)))
                               : nullptr) {
        RefreshImg(dummy->headindex, dummy->headboxindex, com, 0);
    }
}

}  // namespace game
