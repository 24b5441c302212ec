#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/PackageItem.h"
#include "platform/ui/PackageReader.h"

namespace platform::ui {

// Asks the game for one texture or sound of a package; the game answers later through
// item->SetAsset. Empty for built-in packages, whose assets come from the application package.
using LoadAssetFn = std::function<void(const std::string& assetName, const std::string& extension,
                                       AssetKind kind, const std::shared_ptr<PackageItem>& item)>;

// One added UI package: its description, its items in file order (its textures first, then its
// sounds, then the described items) and their assets.
class Package {
public:
    Package(PackageDesc desc, LoadAssetFn loadAsset, std::weak_ptr<const ReleaseHooks> hooks,
            std::string builtInFolder = {});
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    const std::string& Name() const { return m_Desc.name; }
    const PackageDesc& Description() const { return m_Desc; }
    const std::vector<std::shared_ptr<PackageItem>>& Items() const { return m_Items; }
    // Null for a name the package does not hold.
    PackageItem* GetItem(const std::string& name) const;
    bool IsBuiltIn() const { return !m_BuiltInFolder.empty(); }

    // Asks for every texture and sound that has no asset and no request under way; a built-in
    // package reads them from the application package at once.
    void LoadAllAssets();
    // Every item gives its asset up (custom ones through the release hooks); objects made from
    // the package keep working and show nothing.
    void UnloadAssets();
    // Asks again for what UnloadAssets gave up.
    void ReloadAssets() { LoadAllAssets(); }

private:
    void LoadBuiltIn(PackageItem& item);

    PackageDesc m_Desc;
    LoadAssetFn m_LoadAsset;
    std::string m_BuiltInFolder;
    std::vector<std::shared_ptr<PackageItem>> m_Items;
    std::unordered_map<std::string, PackageItem*> m_ByName;
};

}  // namespace platform::ui
