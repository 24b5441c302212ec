#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/ITag.h"
#include "framework/SfxDescription.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TrailRenderer.h"

namespace game {

// An object tag: an instance of the record's template under the effect, placed at a socket of
// the owner and following it, its particle and animation speed tied to the play speeds, with an
// optional death clip or a short death time as the effect ends. The instance is made at the
// first bind and kept, inactive between uses.
class PrefabTag final : public ITag {
public:
    static constexpr const char* kMissingPrefab = "标签中的SFXPrefab引用的特效预制件丢失。";

    explicit PrefabTag(const TagRecord<SfxPrefab>& record);

    TagRecord<SfxPrefab> _prefabTag;
    platform::engine::Ref<platform::engine::Node> _instanced;
    bool _hasInstance = false;
    platform::engine::Ref<platform::engine::Node> _locatorTs;
    bool _hasLocator = false;
    platform::engine::Ref<platform::engine::Animator> _animator;
    std::vector<platform::engine::Ref<platform::engine::ParticleSystem>> _particleSystems;
    std::vector<platform::engine::Ref<platform::engine::TrailRenderer>> _trailRenders;
    float _lastSpeed = 0.0f;
    std::string deathName;
    std::unordered_map<std::string, float> clipsTimes;

    // The bind-time placement at the owner's socket, or at the owner, or under the effect.
    void InitLocator();
    // Gives a new speed to the particle systems and the controller.
    void ChangeSpeed(float speed);

protected:
    void OnBind() override;
    void OnUpdate(float t) override;
    void OnDispose() override;
    void OnDestroy() override;
    float OnDeath() override;

private:
    void Instance(const SfxPrefab& record);
};

}  // namespace game
