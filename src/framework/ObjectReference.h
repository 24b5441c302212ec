#pragma once
#include <cstdint>
#include <functional>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace game {

// One shared asset of the asset table: the loaded object and how many users hold it. The last
// user's release hands the object back to the asset system.
struct ObjectReference {
    uint32_t _refCount = 0;
    platform::engine::Ref<platform::engine::Object> OriginObject;
    // Releases the load that brought the object; empty once released.
    std::function<void()> m_Release;

    void AddRef() { ++_refCount; }
    // The last reference releases the asset and forgets the object.
    void RemoveRef();
    // Releases the asset whatever the count (twice does nothing).
    void ReleaseAsset();
    // Whether the record still holds a loaded asset.
    bool HoldsAsset() const { return static_cast<bool>(m_Release); }
};

}  // namespace game
