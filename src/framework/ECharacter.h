#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/EDisplay.h"
#include "framework/PoolUtil.h"
#include "framework/UnityObjectPool.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

namespace game {

class EAnimation;
class ESfx;
class UIShow;

// The display of one model (a unit, a tower, a scene element, a figure in a window): a pooled
// component that takes its key's model template once, keeps the instance under its node, plays
// animations through the template's driver and reports the end of loading in a later late
// step. Disposing hides it and gives it back to its key's pool with its instance; a model shown
// on the "UI" layer is destroyed instead. Main thread only.
class ECharacter final : public platform::engine::BehaviourOf<ECharacter, EDisplay> {
public:
    static constexpr int32_t kMaxIdlePerKey = 10;
    static constexpr int kStockCount = 100;
    // Written to the engine's log after the key when its template does not load.
    static constexpr const char* kLoadFailedText =
        " 加载失败，路径错误或资源不在资源系统的分组中。";

    // Debug switch: models make no instance and end their loading at once.
    static inline bool HideAllCharacter = false;
    // Models in use: raised when loading starts, lowered by the dispose step.
    static inline int32_t roleCount = 0;
    // Bare model components; primed when a scene loads.
    static PoolUtil<ECharacter> actorPool;
    // The models of each key, at most ten idle per key.
    static UnityObjectPool<ECharacter> _charactersMaps;

    // Asset key of the birth effect.
    std::string birthTag;
    platform::engine::Ref<EAnimation> _eAnimation;
    platform::engine::Ref<UIShow> _uishow;
    // Priority and caster number of the animation an effect last started (0: none).
    int32_t AniPriority = 0;
    int32_t ClassID = 0;
    // The model instance, a child of the display's node.
    platform::engine::Ref<platform::engine::Node> _represent;
    // The caller's load-end callback, run once in the first late step after loading ended.
    Callback _loadEndCallBack;
    // The birth effect.
    platform::engine::Ref<ESfx> firstSfx;
    // False while loading, true from the first late step after loading ended.
    bool canUpdate = false;
    // Effect keys registered on this model.
    std::vector<std::string> ownSfxList;
    // The birth effect's reveal: scaled seconds still to wait before the renderers show again
    // (negative: none), counted from the frame after the one it started in.
    float m_BirthRevealWait = -1.0f;
    uint64_t m_BirthRevealFrame = 0;

    // A model for the key from its pool, loading its template when it has no instance yet;
    // null before a scene load has primed the stock. The load-end callback never runs inside.
    static platform::engine::Ref<ECharacter> Create(const std::string& url,
                                                    const std::string& startAnimationName = "",
                                                    Callback onLoadEndCallBack = nullptr,
                                                    Callback onDisposeCallBack = nullptr,
                                                    const std::string& birthTag = "");
    // Gives the model back to its key's pool.
    static void Recover(const platform::engine::Ref<ECharacter>& model);
    // Forgets every model of every key (a scene change) and empties the stock.
    static void DestoryAll();
    // Destroys the idle models of keys unused for frameCount frames, except those kept.
    static void AutoClear(int32_t frameCount, const std::vector<std::string>& ignore);

    // Starts loading, or ends it at once for a model that has its instance already.
    void LoadPrefab(Callback onLoadEndCallBack);
    // Plays the window show sequence when the model has one.
    void PlayUIShow();
    // The layer of the locator's renderer objects; nothing without a locator.
    void Layer(int32_t layer);
    // Adds an effect's clip and plays it when its priority is not below the current one; an
    // equal priority waits for the clip that plays unless repeatPlay is set.
    bool PlayNodeAnimation(const platform::engine::Ref<platform::engine::AnimationClip>& clip,
                           const std::string& clipName, int32_t priority, bool repeatPlay,
                           int32_t classID);
    // Stops the clip animation when classID started it.
    void StopNodeAnimation(int32_t classID);
    // The socket of that name; the model's own node without a locator or such a socket.
    Node* GetLocator(const std::string& name) override;
    // True when the effect key is registered here; otherwise registers it.
    bool hasSfx(const std::string& key);
    void OnSfxDispose(const std::string& key);
    // Disables the component and destroys the model instance.
    void Destroy() override;

    void VisitRefs(platform::engine::RefVisitor& visitor) override;

    ECharacter() = default;
    ECharacter(const ECharacter&) = default;

protected:
    void OnChangeColor(bool value) override;
    void OnSpeedChange(float value) override;
    void OnActiveChange(bool value) override;
    void OnAnimationChange(const std::string& value) override;
    // Hides the model and gives it back to its pool; never runs the base step.
    void OnDispose() override;
    void LateUpdate() override;

private:
    void OnTemplateLoaded(const platform::engine::Ref<platform::engine::Template>& prefab);
    void OnLoadEnd();
    // The birth effect's load-end callback: the renderers show again a moment later.
    void OnFirstEffectLoadEnd();
    void RevealAfterBirth();

    // The locator last told that loading has ended; only a new one is told again, so a model
    // that stands idle does not reach into its locator every frame.
    platform::engine::Ref<ELocator> m_ToldLocator;
};

}  // namespace game
