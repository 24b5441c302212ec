/*
 * Keeps two tables of use counts, one by package name and one by texture id, and turns them into
 * calls on the toolkit and the loader. Giving something back just lowers its count; the freeing is
 * done by the sweep behind FrameLoop or by UnInit. The sweep drops a package's assets but keeps
 * its entry, so a later LoadPackage reloads them without adding the package again. Toolkit and
 * package descriptions both come from the UI root, so GameInit needs that root with its
 * descriptions in place.
 */
#include "ui/core/UIResManager.h"

#include "config/ConfigManager.h"
#include "services/Loader.h"
#include "ui/core/UIManager.h"

namespace game {

namespace {

platform::ui::Toolkit* CurrentToolkit() {
    return UIManager::Inst != nullptr ? UIManager::Inst->GetToolkit() : nullptr;
}

std::string UIResPath(int32_t id) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetUIResPath(id) : std::string();
}

}  // namespace

bool UIResManager::Init() {
    m_PackageInfos.clear();
    m_LoadedRefCount.clear();
    m_NextCheckUnloadTime = UNLOAD_PACKAGE_TIME;
    return true;
}

bool UIResManager::GameInit() {
    for (const char* name : kResidentPackages) {
        LoadPackage(name);
    }
    return true;
}

void UIResManager::LoadPackage(const std::string& name) {
    if (name.empty()) {
        return;
    }
    auto it = m_PackageInfos.find(name);
    if (it != m_PackageInfos.end()) {
        ++it->second.refCount;
    } else {
        platform::ui::Toolkit* toolkit = CurrentToolkit();
        // This return and the two below leave no entry behind, so the next call for the same name
        // tries the whole addition again.
        if (toolkit == nullptr) {
            return;
        }
        // A toolkit was found, which implies that UIManager::Inst is set, so it is used here
        // without another check.
        const auto& descriptions = UIManager::Inst->m_SettingTextAssets;
        auto description = descriptions.find(name + "_fui");
        if (description == descriptions.end() || description->second == nullptr) {
            return;
        }
        platform::ui::Package* package = toolkit->GetPackages().Add(
            description->second->GetText(), name, &UIManager::LOAD_UI_ASYNC_ASSET);
        if (package == nullptr) {
            return;
        }
        package->LoadAllAssets();
        it = m_PackageInfos.emplace(name, PackageInfo(1, true)).first;
        it->second.loadedPkg = package;
    }
    // Reached for known packages too: one whose assets the sweep dropped at count 0 gets them back
    // here. A package added just above is already marked as loaded and skips this.
    if (!it->second.isLoadAssets && it->second.loadedPkg != nullptr) {
        it->second.loadedPkg->ReloadAssets();
        it->second.isLoadAssets = true;
    }
}

void UIResManager::UnLoadPackage(const std::string& name) {
    // The count is unsigned: a release too many stays at 0 instead of wrapping round to a
    // package that looks used for ever.
    if (auto it = m_PackageInfos.find(name);
        it != m_PackageInfos.end() && it->second.refCount > 0) {
        --it->second.refCount;
    }
}

platform::engine::Task<std::shared_ptr<const platform::assets::Asset>> UIResManager::GetTexture2D(
    int32_t id) {
    const std::string path = UIResPath(id);
    if (path.empty()) {
        co_return nullptr;
    }
    // Counted before the load is awaited, so a request still in flight already holds its share of
    // the count when a sweep runs. The count stays even if the load yields nothing.
    ++m_LoadedRefCount[id];
    // Awaited as a named task: GCC 12 mis-destroys temporaries of a co_await expression.
    auto load = Loader::Ins().LoadTexture2DAssetAsync(path);
    Loader::AssetPtr texture = co_await load;
    co_return texture;
}

void UIResManager::ReleaseTexture2D(int32_t id) {
    if (auto it = m_LoadedRefCount.find(id); it != m_LoadedRefCount.end()) {
        --it->second;
    }
}

void UIResManager::UnInit() {
    if (platform::ui::Toolkit* toolkit = CurrentToolkit()) {
        for (const auto& [name, info] : m_PackageInfos) {
            toolkit->GetPackages().Remove(name);
        }
    }
    m_PackageInfos.clear();
    ReleaseAllLoadedRes();
    ReleaseFontAssets();
}

void UIResManager::ReleaseAllLoadedRes() {
    // One release per id, whatever its count: a texture counted three times is still released
    // once.
    for (const auto& [id, count] : m_LoadedRefCount) {
        const std::string path = UIResPath(id);
        if (!path.empty()) {
            Loader::Ins().ReleaseTexture2DAssets(path);
        }
    }
    m_LoadedRefCount.clear();
}

void UIResManager::ReleaseFontAssets() {
    if (platform::ui::Toolkit* toolkit = CurrentToolkit()) {
        platform::ui::Fonts& fonts = toolkit->GetFonts();
        // The default's name is needed to unregister the font, so it is read before the default is
        // replaced.
        fonts.Unregister(fonts.DefaultName());
        fonts.SetDefault("");
    }
}

void UIResManager::FrameLoop(float dt) {
    m_NextCheckUnloadTime -= dt;
    if (m_NextCheckUnloadTime < 0) {
        CheckUnLoadAssets();
        CheckReleaseTexture2D();
        // Restarts from the full interval without carrying over the overshoot, so one very long
        // frame leads to one sweep, not several.
        m_NextCheckUnloadTime = UNLOAD_PACKAGE_TIME;
    }
}

void UIResManager::CheckUnLoadAssets() {
    for (auto& [name, info] : m_PackageInfos) {
        // The isLoadAssets test keeps a package resting at 0 from being unloaded again on each
        // sweep.
        if (info.refCount == 0 && info.isLoadAssets && info.loadedPkg != nullptr) {
            info.loadedPkg->UnloadAssets();
            info.isLoadAssets = false;
        }
    }
}

void UIResManager::CheckReleaseTexture2D() {
    // One texture per sweep.
    for (auto it = m_LoadedRefCount.begin(); it != m_LoadedRefCount.end(); ++it) {
        if (it->second <= 0) {
            const std::string path = UIResPath(it->first);
            if (!path.empty()) {
                Loader::Ins().ReleaseTexture2DAssets(path);
            }
            // The erase invalidates the iterator, so the loop must not go on to its increment; the
            // return sees to that.
            m_LoadedRefCount.erase(it);
            return;
        }
    }
}

}  // namespace game
