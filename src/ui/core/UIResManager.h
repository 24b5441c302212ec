#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/assets/Asset.h"
#include "platform/engine/Task.h"
#include "ui/core/UIWndManager.h"

namespace platform::ui {
class Package;
}

namespace game {

// Counts the users of each UI package and of each standalone UI texture. A package is added to
// the toolkit from the description the UI root loaded the first time anything needs it; later
// users only raise its count. Nothing is freed while the client runs: counts only go down, and
// shut-down removes every package and releases every texture.
class UIResManager : public UIPackageRefs {
public:
    // Seconds between sweeps of the unload pass that nothing runs (FrameLoop).
    static constexpr float UNLOAD_PACKAGE_TIME = 10.0f;
    // The packages every window may need, taken once at the game start and never given back.
    static constexpr const char* kResidentPackages[] = {"common", "avatar", "card", "chat"};

    struct PackageInfo {
        PackageInfo(uint32_t count, bool loaded) : refCount(count), isLoadAssets(loaded) {}
        uint32_t refCount = 0;
        bool isLoadAssets = false;
        // The package as the toolkit holds it.
        platform::ui::Package* loadedPkg = nullptr;
    };

    bool Init();
    bool GameInit();
    // Takes a reference of the package, adding it to the toolkit on first use. An empty name,
    // or a package whose description is missing or refused, records nothing.
    void LoadPackage(const std::string& name) override;
    // Nothing for a package never added; the package stays added at 0.
    void UnLoadPackage(const std::string& name) override;
    // The texture of a UI resource id, counted; none, and no count, for an id without a path.
    platform::engine::Task<std::shared_ptr<const platform::assets::Asset>> GetTexture2D(int32_t id);
    // Lowers the count of a counted id (below 0 too); nothing for an id never counted.
    void ReleaseTexture2D(int32_t id);
    // Removes every package, releases every counted texture and the default font.
    void UnInit();

    // The unload sweep every 10 s. The client never runs it: packages and textures are freed
    // only at shut-down.
    void FrameLoop(float dt);
    void CheckUnLoadAssets();
    void CheckReleaseTexture2D();
    void ReleaseAllLoadedRes();
    void ReleaseFontAssets();

    std::map<std::string, PackageInfo> m_PackageInfos;
    float m_NextCheckUnloadTime = UNLOAD_PACKAGE_TIME;
    std::map<int32_t, int32_t> m_LoadedRefCount;
};

}  // namespace game
