#pragma once
#include <cstdint>

#include "framework/ITag.h"
#include "framework/SfxDescription.h"

namespace game {

// A sound tag: plays its clip (or one of its random clips) on a channel borrowed from the sound
// component when it binds, and gives the channel back when it ends.
class SoundTag final : public ITag {
public:
    explicit SoundTag(const TagRecord<SfxSound>& record) : ITag(*record.Get()), _soundTag(record) {}

    TagRecord<SfxSound> _soundTag;
    // The borrowed channel; -1 when none.
    int32_t _index = -1;
    // The sound component's Init count when the channel was borrowed: a scene switch in
    // between has freed it already.
    uint32_t _initCount = 0;

protected:
    void OnBind() override;
    void OnDispose() override;
    void OnDestroy() override { OnDispose(); }
};

}  // namespace game
