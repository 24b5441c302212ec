// The guild and shop entries and resource pictures in loaders.
#include <memory>
#include <string>
#include <unordered_map>

#include "config/ConfigManager.h"
#include "core/UIDef.h"
#include "core/UIGameHost.h"
#include "platform/engine/Player.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/engine/Texture2D.h"
#include "platform/ui/Loader.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"
#include "ui/core/UIWndManager.h"

namespace game {

namespace {

// The shop's store tab, which the "+" buttons open.
constexpr int32_t kShopStoreTab = 3;

// The texture of a resource's bytes as an engine object, one per path for the player's life so
// that showing a window again does not add another.
platform::engine::Ref<platform::engine::Texture2D> TextureOf(const std::string& path,
                                                             const platform::assets::Asset& asset) {
    using platform::engine::Texture2D;
    static std::unordered_map<std::string, platform::engine::Ref<Texture2D>> made;
    // The look-up adds an empty entry for a new path. An empty entry falls through to the decoding
    // below, so a path that failed before is tried again on the next call.
    if (platform::engine::Ref<Texture2D> known = made[path]) {
        return known;
    }
    platform::engine::Player* player = platform::engine::Player::Current();
    if (player == nullptr) {
        return nullptr;
    }
    // Parse exceptions are switched off, so bytes that are not JSON do not throw here. The reader
    // gets the raw bytes through the context as well, and a null result is the sign of failure.
    const auto doc =
        platform::engine::Json::parse(asset.m_Bytes.begin(), asset.m_Bytes.end(), nullptr, false);
    platform::engine::ReadContext ctx(path, doc, &asset.m_Bytes);
    std::unique_ptr<Texture2D> read = Texture2D::Read(doc, ctx);
    if (read == nullptr) {
        return nullptr;
    }
    read->SetName(path);
    // The player's object store takes the ownership, and the map keeps a reference to the stored
    // object. The cast holds because the object just added is a Texture2D.
    platform::engine::Ref<Texture2D> texture(
        static_cast<Texture2D*>(player->GetObjects().Add(std::move(read))));
    made[path] = texture;
    return texture;
}

// The parameters are taken by value because the coroutine outlives its caller. The loader comes as
// a weak reference, so a pending load does not keep a closed window's picture alive.
platform::engine::Task<void> LoadLoaderImg(platform::ui::ObjectRef<platform::ui::Loader> loader,
                                           int32_t resID,
                                           std::optional<UICommonFun::Scale9Grid> scale9Grid,
                                           UICommonFun::Action fnFinish) {
    UIResManager* resources =
        UIManager::Inst != nullptr ? UIManager::Inst->m_ResMgr.get() : nullptr;
    if (resources == nullptr || ConfigManager::Inst == nullptr) {
        co_return;
    }
    // The path serves as the cache key. It is read before the wait, so that nothing after it needs
    // the managers again.
    const std::string path = ConfigManager::Inst->GetUIResPath(resID);
    // Awaited as a named task: GCC 12 mis-destroys temporaries of a co_await expression.
    auto load = resources->GetTexture2D(resID);
    std::shared_ptr<const platform::assets::Asset> asset = co_await load;
    // The window may have closed while the texture loaded: its loader is gone and is left alone.
    platform::ui::Loader* target = loader.Get();
    if (asset == nullptr || target == nullptr) {
        co_return;
    }
    platform::engine::Ref<platform::engine::Texture2D> texture = TextureOf(path, *asset);
    if (!texture) {
        co_return;
    }
    target->SetTexture(texture);
    if (scale9Grid) {
        target->SetContentScale9(*scale9Grid);
    }
    // Reached only when the texture was set; the early returns above skip the callback, so callers
    // cannot count on it to learn of a failure.
    if (fnFinish) {
        fnFinish();
    }
}

}  // namespace

void UICommonFun::ShowTongPanel() {
    UIWndManager* windows = UIManager::Windows();
    const UIGameHost* host = UIGameHost::Get();
    uint32_t tongID = 0;
    // The host's answer matters apart from the ID: a false result opens nothing, while a true
    // result with ID 0 means no guild and opens the recommendations. An ID of 25 would open the
    // guild's main window.
    if (!IsSysOpen(LogicDef::SYS_TYPE::Tong, true) || windows == nullptr || host == nullptr ||
        !host->GetClientPlayerTongID(tongID)) {
        return;
    }
    windows->ShowPanel(tongID != 0 ? UI_WND::WT_TongMain : UI_WND::WT_RecommendTong, 0, 0, 0, 0);
}

void UICommonFun::OnMoneyAddBtnClick() {
    UIWndManager* windows = UIManager::Windows();
    if (windows == nullptr) {
        return;
    }
    // The window is shown before it is fetched, since the hook needs the panel itself. Both the
    // panel and the hook may be missing, and then the shop simply stays on its store tab.
    windows->ShowPanel(UI_WND::WT_ShopPanel, kShopStoreTab, 0, 0, 0);
    UIBasePanel* shop = windows->GetPanel(UI_WND::WT_ShopPanel);
    if (shop != nullptr && s_ShopTab2ScrollToEnd) {
        s_ShopTab2ScrollToEnd(*shop);
    }
}

void UICommonFun::OnGoldAddBtnClick() {
    // Gold shares the money button's path, so a change there changes both.
    OnMoneyAddBtnClick();
}

void UICommonFun::FullLoaderImg(platform::ui::Loader* loader, int32_t resID,
                                std::optional<Scale9Grid> scale9Grid, Action fnFinish) {
    if (loader == nullptr) {
        return;
    }
    // Detached because nobody waits for the result; the call returns while the texture may still
    // be loading.
    LoadLoaderImg(loader->Weak().Cast<platform::ui::Loader>(), resID, scale9Grid,
                  std::move(fnFinish))
        .Detach();
}

}  // namespace game
