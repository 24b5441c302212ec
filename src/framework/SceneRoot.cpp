/*
 * Adds models to a scene and swaps its two background textures and its background effect.
 * CreateSceneElement collects the models that Unload later disposes. ChangeBattleRes starts a
 * detached coroutine that loads the assets one after another and applies each as it arrives, so a
 * swap can be half visible for a while. A renderer or effect holder left empty just skips its
 * step.
 */
#include "framework/SceneRoot.h"

#include <utility>

#include "framework/DisplayStocks.h"
#include "framework/ELoader.h"
#include "platform/engine/Material.h"
#include "platform/engine/RefVisitor.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture2D.h"

namespace game {

using platform::engine::MeshRenderer;
using platform::engine::Node;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Template;
using platform::engine::Texture2D;

namespace {

// The renderer's first shared material takes the texture (none when the load failed).
void SetMainTexture(const Ref<MeshRenderer>& renderer, const Ref<Texture2D>& texture) {
    if (!renderer) {
        return;
    }
    const auto& materials = renderer->GetSharedMaterials();
    // Only the first material changes; a renderer with no materials or an empty first entry is
    // left alone.
    if (!materials.empty() && materials.front()) {
        materials.front()->SetMainTexture(texture);
    }
}

}  // namespace

void SceneRoot::CreateSceneElement(const std::string& key, float x, float y, float z) {
    Ref<EDisplay> element = DisplayStocks::CreateModel(key);
    if (!element) {
        return;
    }
    element->GetNode()->SetParent(wujian.Get(), true);
    // Set after the parenting, so the given position is the one that stands.
    element->SetPosition(x, y, z);
    characters.push_back(element);
}

void SceneRoot::ChangeBattleRes(std::string bgKey, std::string landKey, std::string effectKey) {
    ChangeBattleResAsync(std::move(bgKey), std::move(landKey), std::move(effectKey)).Detach();
}

// The keys are taken by value so that the coroutine frame owns them across each wait; references
// would dangle once the detached call had returned.
platform::engine::Task<> SceneRoot::ChangeBattleResAsync(std::string bgKey, std::string landKey,
                                                         std::string effectKey) {
    // The component may die with its scene while a load runs; it is read again after each.
    Ref<SceneRoot> self(this);
    auto bgLoad = ELoader::LoadAsset<Texture2D>(bgKey);
    Ref<Texture2D> bg = co_await bgLoad;
    if (!self) {
        co_return;
    }
    SetMainTexture(self->bgRender, bg);
    auto landLoad = ELoader::LoadAsset<Texture2D>(landKey);
    Ref<Texture2D> land = co_await landLoad;
    if (!self) {
        co_return;
    }
    SetMainTexture(self->landRender, land);
    auto effectLoad = ELoader::LoadAsset<Template>(effectKey);
    Ref<Template> effect = co_await effectLoad;
    // A failed effect load keeps the previous effect, whereas a failed texture load has already
    // replaced the old texture with none.
    if (!self || !self->effectNode || !effect) {
        co_return;
    }
    Node* holder = self->effectNode.Get();
    // The children are gathered before any is destroyed, because immediate destruction shortens
    // the child list. With children A and B, destroying A at index 0 would move B there, and the
    // loop would end at index 1 without reaching it.
    std::vector<Ref<Node>> children;
    for (int i = 0; i < holder->GetChildCount(); ++i) {
        children.emplace_back(holder->GetChild(i));
    }
    for (const Ref<Node>& child : children) {
        Object::DestroyImmediate(child);
    }
    self->effectInstance = Object::Instantiate(effect.Get(), holder, false);
    if (self->effectInstance) {
        // Switched on explicitly, so a template stored inactive still shows.
        self->effectInstance->SetActive(true);
    }
}

void SceneRoot::Unload() {
    for (const Ref<EDisplay>& element : characters) {
        if (element) {
            element->Dispose(0.0f);
        }
    }
    characters.clear();
    Object::Destroy(effectInstance);
}

void SceneRoot::ReadMembers(const platform::engine::Json& json,
                            platform::engine::ReadContext& ctx) {
    ctx.ReadNode(json, "wujian", wujian);
    ctx.ReadComponent(json, "bgRender", bgRender);
    ctx.ReadComponent(json, "landRender", landRender);
    ctx.ReadNode(json, "effectNode", effectNode);
}

// Each Ref member of the class is passed on here, so a new one needs its own line to be visited.
void SceneRoot::VisitRefs(platform::engine::RefVisitor& visitor) {
    visitor(wujian);
    visitor(bgRender);
    visitor(landRender);
    visitor(effectNode);
    visitor(characters);
    visitor(effectInstance);
}

}  // namespace game
