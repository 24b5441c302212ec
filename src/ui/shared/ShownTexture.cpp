#include "ui/shared/ShownTexture.h"

#include "config/ConfigManager.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"

namespace game {

void ShownTexture::Load(platform::ui::Loader* loader, std::optional<UICommonFun::Scale9Grid> grid) {
    // The resource manager counts a load only for a loader and a resource with a path.
    if (loader == nullptr || ConfigManager::Inst == nullptr ||
        ConfigManager::Inst->GetUIResPath(m_ResID).empty()) {
        return;
    }
    ++m_Loads;
    UICommonFun::FullLoaderImg(loader, m_ResID, grid, nullptr);
}

void ShownTexture::Release() {
    UIResManager* res = UIManager::Inst != nullptr ? UIManager::Inst->m_ResMgr.get() : nullptr;
    for (; m_Loads > 0; --m_Loads) {
        if (res != nullptr) {
            res->ReleaseTexture2D(m_ResID);
        }
    }
}

}  // namespace game
