#pragma once
#include <cstdint>

#include "framework/ITag.h"
#include "framework/SfxDescription.h"

namespace game {

class ELocator;

// A caster tag: plays a clip on the effect's owner model under a priority and ramps its
// locator's material values (alpha, rim light, outline, scale, mask) over the tag's time; its
// end gives the model back its look.
class CasterTag final : public ITag {
public:
    explicit CasterTag(const TagRecord<SfxOwner>& record)
        : ITag(*record.Get()), _casterTag(record) {}

    TagRecord<SfxOwner> _casterTag;
    // The next caster-tag number, for the whole run.
    static inline int32_t _classID = 0;
    int32_t _sfxId = 0;
    // The x of the owner locator's scale before the tag.
    float _lastScale = 0.0f;
    // This tag holds the owner's rim light.
    bool EnableRimPriority = false;

protected:
    void OnBind() override;
    void OnUpdate(float t) override;
    void OnDispose() override;
    void OnDestroy() override;

private:
    // The owner's locator while the effect, the owner and the locator live.
    ELocator* OwnerLocator() const;
};

}  // namespace game
