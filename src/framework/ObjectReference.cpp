/*
 * Counts the users of a loaded asset and releases it when the last one leaves.
 */
#include "framework/ObjectReference.h"

namespace game {

void ObjectReference::RemoveRef() {
    if (_refCount == 0) {
        return;
    }
    if (_refCount == 1 && HoldsAsset()) {
        ReleaseAsset();
    }
    --_refCount;
}

void ObjectReference::ReleaseAsset() {
    if (m_Release) {
        // The callback is moved out and cleared before it runs, so a nested call finds nothing
        // left to release.
        std::function<void()> release = std::move(m_Release);
        m_Release = nullptr;
        release();
    }
    OriginObject = {};
}

}  // namespace game
