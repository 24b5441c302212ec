#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Package.h"
#include "platform/ui/PackageItem.h"
#include "platform/ui/PackageReader.h"

namespace platform::ui {

class Component;
class Object;

// The toolkit's added UI packages: adds them from description bytes (or from the application
// package), finds their items by name or "ui://" URL, and gives the assets the game supplied
// back through the release hooks. A URL only ever resolves to an item of an added package.
class Packages {
public:
    static constexpr int kMaxNesting = 32;

    Packages();
    // Drops every package; assets still held are not handed to the hooks (remove the packages
    // first to give them back).
    ~Packages();
    Packages(const Packages&) = delete;
    Packages& operator=(const Packages&) = delete;

    // Parses and adds a description under name; null with LastError() when it is refused or a
    // package of that name is already added.
    Package* Add(std::string_view bytes, const std::string& name, LoadAssetFn loadAsset);
    // Adds data/ui/<name>_fui.json of the application package now; its assets load from there
    // too and go without the hooks.
    Package* AddBuiltIn(const std::string& name);
    const std::string& LastError() const { return m_LastError; }

    Package* GetPackage(const std::string& name) const;
    // Gives the package's custom assets back through the hooks and drops it; its items stay
    // valid for whoever still holds them, detached.
    void Remove(const std::string& name);
    void RemoveAll();
    // In the order they were added.
    const std::vector<std::unique_ptr<Package>>& All() const { return m_Packages; }

    // Called with each texture or sound the toolkit gives up that it received in the custom
    // mode; an empty function removes the hook.
    void SetTextureDestroyHook(std::function<void(const engine::Texture2D&)> hook);
    void SetSoundDestroyHook(std::function<void(const engine::AudioClip&)> hook);

    // Null unless the URL is "ui://<added package>/<item it holds>".
    PackageItem* GetItemByURL(std::string_view url) const;
    PackageItem* GetItem(const std::string& package, const std::string& item) const;
    // The item a loader's URL stands for, seen from `from`: "ui://<added package>/<item>", or
    // a bare item name of the package the nearest component made from an item came from. Null
    // for any other text: a URL names package items only, never a file.
    PackageItem* Resolve(const Object& from, std::string_view url) const;

    // A new object from a component item's description, with its children made from their own
    // descriptions ("src" of the same package or "ui://pkg/item" of any added one); null with
    // LastError() when the item is no component, a source names nothing, or components nest
    // deeper than kMaxNesting (a chain across packages that leads back to itself).
    std::unique_ptr<Component> CreateObject(const std::string& package, const std::string& item);
    std::unique_ptr<Component> CreateObjectFromURL(std::string_view url);

private:
    class Builder;

    Package* AddParsed(std::string_view bytes, const std::string& name, LoadAssetFn loadAsset,
                       std::string builtInFolder);

    std::string m_LastError;
    std::shared_ptr<ReleaseHooks> m_Hooks;
    std::vector<std::unique_ptr<Package>> m_Packages;
};

// Packages::Resolve through the live toolkit; null without one.
PackageItem* ResolveItem(const Object& from, std::string_view url);
// The same, null unless the item is of that kind.
PackageItem* ResolveItem(const Object& from, std::string_view url, PackageItem::Kind kind);
// The same, for a picture: null unless the item is an image or a movie clip.
PackageItem* ResolvePicture(const Object& from, std::string_view url);

}  // namespace platform::ui
