/*
 * Pairs the taking of pooled models and pictures with the calls that give them back. A model is
 * owned through its unique_ptr and goes back through ReturnModel; a picture is a counted reference
 * known by its resource id, and LoadPicture's result tells whether the caller owes a
 * ReleasePicture.
 */
#include "ui/shared/DrawWindowCommon.h"

#include <string>
#include <utility>

#include "config/ConfigManager.h"
#include "core/ZvObjectPool.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"
#include "ui/core/UIWndManager.h"
#include "world/EngineObj.h"

namespace game::DrawWindowCommon {

std::unique_ptr<EngineObj> TakeModel() {
    std::unique_ptr<EngineObj> handle = ZvObjectPool<EngineObj>::Get();
    handle->Init(nullptr);
    return handle;
}

void ReturnModel(std::unique_ptr<EngineObj>& handle) {
    if (handle == nullptr) {
        return;
    }
    handle->UnInit();
    ZvObjectPool<EngineObj>::Return(std::move(handle));
    // Leaves the caller's handle null, so returning it twice does nothing the second time.
    handle.reset();
}

bool LoadPicture(platform::ui::Loader* loader, int32_t resID,
                 std::optional<UICommonFun::Scale9Grid> grid) {
    // The answer rests on the resource path alone, not on the loader. An id without a path gives
    // false, though FullLoaderImg is still called.
    const bool counted = !ResPath(resID).empty();
    UICommonFun::FullLoaderImg(loader, resID, grid, nullptr);
    return counted;
}

void ReleasePicture(int32_t resID) {
    if (UIManager::Inst != nullptr && UIManager::Inst->m_ResMgr != nullptr) {
        UIManager::Inst->m_ResMgr->ReleaseTexture2D(resID);
    }
}

std::string ResPath(int32_t resID) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetUIResPath(resID)
                                          : std::string();
}

}  // namespace game::DrawWindowCommon
