/*
 * Draws the heads of a ranking in two passes: first all places are reset, then those with a row on
 * page 1 are filled over the reset. Names come from the role cache; a missing one is queued during
 * the fill and requested at the end, so the caller has to call Fill again once the names have
 * arrived.
 */
#include "ui/activity/ActivityTopThree.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"

namespace game::ActivityTopThree {

namespace {

void SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

}  // namespace

void Fill(platform::ui::Component* view, const RankData::RankInfo& info, const Avatars& avatars,
          const Texts& names, const Texts& points, const PlaceFill& extra) {
    DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return;
    }
    // Without this pass a shorter or missing page would leave an earlier fill's players in the
    // lower places.
    for (std::size_t i = 0; i < kPlaces; ++i) {
        UIAvatarCom::AvatarComRender(-1, 0, avatars[i], nullptr);
        SetText(names[i], UICommonFun::GetUIStr("Top3L5"));
        SetText(points[i], "0");
        if (extra) {
            extra(i, nullptr);
        }
    }
    CacheData& cache = data->m_Cache;
    const auto page = info.pageDatas.find(1);
    if (page != info.pageDatas.end()) {
        // Two rows give 2 and leave the third place as reset; ten rows give 3.
        const std::size_t shown = std::min(page->second.size(), kPlaces);
        UIComFill::SetPage(view, "rank", static_cast<int>(shown));
        for (std::size_t i = 0; i < shown; ++i) {
            const RankData::RankRoleData& row = page->second[i];
            if (const CacheData::RoleNameCache* role = cache.GetRoleCache(row.roleID)) {
                SetText(names[i], role->RoleName);
                UIAvatarCom::PlayerComRender(row.roleID, 0, avatars[i], nullptr);
            } else {
                // The place keeps the placeholder name and avatar for now, while its points are
                // still filled below.
                cache.AddRequestRoleCache(row.roleID, 0);
            }
            SetText(points[i], std::to_string(row.point));
            if (extra) {
                extra(i, &row);
            }
        }
    }
    cache.DoRequestRoleCache();
}

}  // namespace game::ActivityTopThree
