#include "ui/core/DelayCallAction.h"

#include <atomic>
#include <cstdint>

#include "core/ZvPoolManager.h"

namespace game {

namespace {

const bool kPooled = ZvPoolManager::AddPool<DelayCallInfo>("DelayCallInfo");

}  // namespace

DelayCallAction DelayCallAction::Fresh(std::function<void()> fn) {
    // Each fresh action gets a key of its own that no Bind key and no other fresh key can equal:
    // a serial number rather than an address, so it is never reused while actions live.
    static std::atomic<uintptr_t> serial{0};
    const uintptr_t n = ++serial;
    return DelayCallAction(nullptr, reinterpret_cast<const void*>(n), std::move(fn));
}

}  // namespace game
