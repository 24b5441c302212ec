// Feeds arbitrary bytes to the UI package reader and adds what it accepts: a refusal always says
// why, every read stays inside the bytes, and an added package's items resolve by their URLs
// and load and unload their assets without a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Packages.h"

using namespace platform::ui;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // The bytes are copied into a buffer of their exact size, so a read past them is caught.
    std::unique_ptr<char[]> bytes(new char[size]);
    std::copy(data, data + size, bytes.get());
    std::string_view text(bytes.get(), size);
    for (const char* name : {"p", "common"}) {
        PackageReader reader;
        std::optional<PackageDesc> desc = reader.Read(text, name);
        if (!desc) {
            if (reader.LastError().empty()) {
                std::abort();  // refused without a reason
            }
            continue;
        }
        int released = 0;
        Packages packages;
        packages.SetTextureDestroyHook([&](const platform::engine::Texture2D&) { ++released; });
        packages.SetSoundDestroyHook([&](const platform::engine::AudioClip&) { ++released; });
        int requested = 0;
        Package* package = packages.Add(
            text, name,
            [&](const std::string& asset, const std::string&, AssetKind kind,
                const std::shared_ptr<PackageItem>& item) {
                ++requested;
                if (kind == AssetKind::Texture) {
                    item->SetAsset(std::make_shared<platform::engine::Texture2D>(asset, 1, 1),
                                   DestroyMethod::Custom);
                } else {
                    item->SetAsset(std::make_shared<platform::engine::AudioClip>(asset, 0.5f),
                                   DestroyMethod::Custom);
                }
            });
        if (package == nullptr) {
            std::abort();  // the reader accepted what the packages refused
        }
        for (const ItemDesc& item : desc->items) {
            if (packages.GetItemByURL("ui://" + std::string(name) + "/" + item.id) == nullptr) {
                std::abort();
            }
        }
        package->LoadAllAssets();
        packages.Remove(name);
        if (released != requested) {
            std::abort();  // an asset the game supplied was not given back
        }
    }
    return 0;
}
