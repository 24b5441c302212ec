/*
 * Builds the items of a package from its parsed description, then fetches and drops their assets.
 * The constructor makes texture items first, because images and movie clips link to them by raw
 * pointer. Assets come either from files in the built-in folder, read on the spot, or from the
 * game's load function, which answers through SetAsset on the shared item. Items can outlive the
 * package in pending loads, so the destructor detaches them.
 */
#include "platform/ui/Package.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "platform/engine/ReadContext.h"

namespace platform::ui {

namespace {

constexpr const char* kTextureExtension = ".png";
constexpr const char* kSoundExtension = ".wav";

// False when the file cannot be opened or the read breaks off; an empty file succeeds with no
// bytes.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Decodes a texture or sound from its bytes as the engine reads them; null when they are bad.
template <class T>
std::shared_ptr<T> Decode(const std::string& name, const std::vector<uint8_t>& bytes) {
    // Parsing runs without exceptions, and bytes that are not JSON give a discarded value. A null
    // document takes its place, so T::Read still runs and can work from the raw bytes in the
    // context.
    engine::Json doc = engine::Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded()) {
        doc = engine::Json();
    }
    engine::ReadContext ctx(name, doc, &bytes);
    std::unique_ptr<T> asset = T::Read(doc, ctx);
    if (asset == nullptr) {
        return nullptr;
    }
    asset->SetName(name);
    return std::shared_ptr<T>(std::move(asset));
}

}  // namespace

Package::Package(PackageDesc desc, LoadAssetFn loadAsset, std::weak_ptr<const ReleaseHooks> hooks,
                 std::string builtInFolder)
    : m_Desc(std::move(desc)),
      m_LoadAsset(std::move(loadAsset)),
      m_BuiltInFolder(std::move(builtInFolder)) {
    // emplace keeps the first item on a repeated name; PackageReader refuses ids that repeat among
    // sounds and items, so none is hidden.
    auto add = [&](PackageItem::Kind kind, const std::string& name) -> PackageItem& {
        m_Items.push_back(std::make_shared<PackageItem>(this, kind, name, hooks));
        m_ByName.emplace(name, m_Items.back().get());
        return *m_Items.back();
    };
    std::unordered_map<std::string, PackageItem*> textures;
    for (const std::string& texture : m_Desc.textures) {
        // A texture's own item is found through the images on it, not by name: an item may
        // carry the same name as a texture.
        m_Items.push_back(
            std::make_shared<PackageItem>(this, PackageItem::Kind::Texture, texture, hooks));
        m_Items.back()->m_AssetName = texture;
        textures.emplace(texture, m_Items.back().get());
    }
    for (const SoundDesc& sound : m_Desc.sounds) {
        add(PackageItem::Kind::Sound, sound.id).m_AssetName = sound.asset;
    }
    for (const ItemDesc& desc : m_Desc.items) {
        PackageItem::Kind kind = desc.type == "image"       ? PackageItem::Kind::Image
                                 : desc.type == "movieclip" ? PackageItem::Kind::MovieClip
                                                            : PackageItem::Kind::Component;
        PackageItem& item = add(kind, desc.id);
        item.m_Width = desc.width;
        item.m_Height = desc.height;
        item.m_Scale9 = desc.scale9;
        item.m_Frames = desc.frames;
        item.m_Interval = desc.interval;
        if (kind == PackageItem::Kind::Component) {
            // Points into m_Desc, not into the moved-from parameter, so m_Desc.items must not
            // change while items are attached.
            item.m_Desc = &desc;
        } else {
            item.m_TextureItem = textures.at(desc.texture);
        }
    }
}

Package::~Package() {
    for (const std::shared_ptr<PackageItem>& item : m_Items) {
        item->Detach();
    }
}

PackageItem* Package::GetItem(const std::string& name) const {
    auto it = m_ByName.find(name);
    return it == m_ByName.end() ? nullptr : it->second;
}

void Package::LoadAllAssets() {
    // A load function may answer at once, and a hook may run during it: walk a copy.
    std::vector<std::shared_ptr<PackageItem>> items = m_Items;
    for (const std::shared_ptr<PackageItem>& item : items) {
        bool texture = item->m_Kind == PackageItem::Kind::Texture;
        // Images, movie clips and components own no asset of their own. Skipping items that
        // already wait keeps a second call from asking twice.
        if ((!texture && item->m_Kind != PackageItem::Kind::Sound) || item->HasAsset() ||
            item->m_Loading || item->m_Owner == nullptr) {
            continue;
        }
        if (IsBuiltIn()) {
            LoadBuiltIn(*item);
            continue;
        }
        if (!m_LoadAsset) {
            continue;
        }
        // Set before the call, since the answer may come inside it and TakeAsset releases an asset
        // that arrives while this is false.
        item->m_Loading = true;
        m_LoadAsset(item->m_AssetName, texture ? kTextureExtension : kSoundExtension,
                    texture ? AssetKind::Texture : AssetKind::Sound, item);
    }
}

void Package::UnloadAssets() {
    std::vector<std::shared_ptr<PackageItem>> items = m_Items;
    for (const std::shared_ptr<PackageItem>& item : items) {
        // With the request forgotten, an answer still on its way is released when it arrives.
        item->m_Loading = false;
        item->ReleaseAsset();
    }
}

void Package::LoadBuiltIn(PackageItem& item) {
    bool texture = item.m_Kind == PackageItem::Kind::Texture;
    // The name becomes a file name of the package folder, never a path.
    const std::string& name = item.m_AssetName;
    if (name.find_first_of("/\\") != std::string::npos || name.starts_with(".")) {
        return;
    }
    std::vector<uint8_t> bytes;
    std::string path =
        m_BuiltInFolder + "/" + item.m_AssetName + (texture ? kTextureExtension : kSoundExtension);
    // The item is not marked as loading yet, so after a failed read the next LoadAllAssets tries
    // the file again.
    if (!ReadFile(path, bytes)) {
        return;
    }
    // TakeAsset accepts an asset just while this is set, and clears it even when Decode gave null.
    // DestroyMethod::None keeps these assets away from the game's hooks.
    item.m_Loading = true;
    if (texture) {
        item.SetAsset(Decode<engine::Texture2D>(item.m_AssetName, bytes), DestroyMethod::None);
    } else {
        item.SetAsset(Decode<engine::AudioClip>(item.m_AssetName, bytes), DestroyMethod::None);
    }
}

}  // namespace platform::ui
