#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/EDisplay.h"
#include "framework/ITag.h"
#include "framework/PoolUtil.h"
#include "framework/SfxDescription.h"
#include "framework/UnityObjectPool.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace game {

class ECharacter;

// The display that plays one effect description: taken from its key's pool, it loads the
// description once, builds one tag object per tag record, and then, once per rendered frame,
// advances its clock and drives every tag through bind, update and end. At the end of its life
// (or when the game disposes it) it starts its death effect at the same place, waits for the
// longest death time its tags ask for, ends every tag and goes back to its key's pool with its
// description and its tags. Main thread only.
class ESfx final : public platform::engine::BehaviourOf<ESfx, EDisplay> {
public:
    static constexpr int32_t kMaxIdlePerKey = 30;
    static constexpr const char* kAnimationChangeWarning =
        "标签不支持动画切换，每个标签节点都有自己的动画，无法做到换动画";
    static constexpr const char* kLoadFailedSuffix = " 加载失败.";

    // Debug switch: descriptions that load meanwhile build no tags, and tags are not updated.
    static inline bool HideAllSfx = false;
    // Where new effect displays come from; a scene load primes it.
    static PoolUtil<ESfx> sfxPool;
    // Effects in use: raised when loading starts, lowered when an effect is recycled.
    static inline int32_t sfxCount = 0;
    // The key pool of effects.
    static UnityObjectPool<ESfx>& _maps();

    // Set by the game after Create: where line tags end. Cleared on recycling.
    platform::engine::Ref<ECharacter> target;
    platform::engine::Ref<ECharacter> _owner;
    // Sound tags play nothing while set; nothing in the game sets it.
    bool mute = false;
    // Object tags take no rotation from a socket or the owner.
    bool LockDirection = false;
    bool checkLifeTag = false;
    platform::engine::Ref<SfxParticle> sfxOrigin;
    Callback _loadEndCallBack;
    std::vector<std::unique_ptr<ITag>> _logicTag;
    // Seconds of effect time; 0 = no end.
    float maxLifeTime = 0.0f;
    bool _EnableUpdate = false;
    // The death phase still to wait for; 0 = none.
    float deathTime = 0.0f;
    float durationDeathTime = 0.0f;
    // Recycling of this use has been done.
    bool _onDisposed = false;

    // An effect for the key from its pool, loading its description when it has none; null for
    // an empty key or before the stock is primed. The load-end callback runs in a later late
    // step; the dispose callback only when the effect ends by itself.
    static platform::engine::Ref<ESfx> Create(const std::string& url,
                                              const platform::engine::Ref<ECharacter>& owner,
                                              Callback onLoadEndCallBack = nullptr,
                                              Callback onDisposeCallBack = nullptr);
    // Gives the effect back to its key's pool when it has a key.
    static void Recover(ESfx* effect);
    // Forgets every effect of every key and empties the stock (a scene change).
    static void DestoryAll();
    // Destroys the idle effects of keys unused for frameCount frames, except the kept keys.
    static void AutoClear(int32_t frameCount, const std::vector<std::string>& keep);

    ECharacter* Owner() const;
    void Owner(const platform::engine::Ref<ECharacter>& owner) { _owner = owner; }
    float CurrentTime() const { return updatedTime; }
    bool CheckLifeTag() const { return checkLifeTag; }
    void CheckLifeTag(bool value) { checkLifeTag = value; }

    // Starts loading, or ends it at once for a display that has its description.
    void LoadPrefab(Callback onLoadEndCallBack);
    // Builds the tags of the description, once per effect component.
    void InitTag(const platform::engine::Ref<SfxParticle>& description);
    // Removes its owner hook from the owner's dispose event and ends as if its life ran out.
    void OnOwnerDestory();
    // The callable an owner's dispose event holds for this effect (OnOwnerDestory finds it by
    // its type to take it out again).
    struct OwnerDestoryHook {
        platform::engine::Ref<ESfx> sfx;
        void operator()() const;
    };

    // Ends the tags for good, drops the description and gives the key back to the loader.
    void Destroy() override;

    ESfx() = default;
    // A copy is a bare effect (the stock clones its template): no description, tags or users.
    ESfx(const ESfx& other) : BehaviourOf(other), mute(other.mute) {}

protected:
    void OnAnimationChange(const std::string& value) override;
    // The effect's end: the dispose step, the death effect and the death phase.
    void OnDispose() override;
    void LateUpdate() override;
    // The key pool destroys an effect's scene object at once; its tags end here while it lives.
    void OnDestroy() override { Destroy(); }

private:
    void OnDescriptionLoaded(const platform::engine::Ref<SfxParticle>& description);
    void LoadEndStep();
    // Recycling, once per use.
    void _OnDispose();
};

}  // namespace game
