#pragma once
#include <vector>

#include "framework/ITag.h"
#include "framework/SfxDescription.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Node.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Ref.h"

namespace game {

// A line tag: an instance of the record's template under the effect, whose line renderers run
// from a socket of the owner to a socket of the target and whose particle systems stand at the
// start, turned toward the end. The line stays as last drawn once the target is gone.
class LineTag final : public ITag {
public:
    static constexpr const char* kMissingPrefab = "标签中的SFXLine引用的特效预制件丢失。";

    explicit LineTag(const TagRecord<SfxLineTag>& record) : ITag(*record.Get()), _lineTag(record) {}

    TagRecord<SfxLineTag> _lineTag;
    platform::engine::Ref<platform::engine::Node> _instanced;
    platform::engine::Ref<platform::engine::Node> _lineStartTs;
    platform::engine::Ref<platform::engine::Node> _lineEndTs;
    std::vector<platform::engine::Ref<platform::engine::LineRenderer>> _lineRenders;
    std::vector<platform::engine::Ref<platform::engine::ParticleSystem>> _particleSystems;

    // The start at the owner's socket (the owner itself for "none", the effect without an
    // owner) and the end at the target's socket (the target itself for "none").
    void GetStartAndEndTs();

protected:
    void OnBind() override;
    void OnUpdate(float t) override;
    void OnDispose() override;
    void OnDestroy() override;
};

}  // namespace game
