#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "platform/engine/ObjectTable.h"

namespace platform::engine {

class Object;

// A reference to an engine object that knows when the object died: a slot of the live player's
// object table and the serial the object got there. Get() is null once the object was destroyed,
// after its slot was reused and when the reference was kept from an earlier player. Fields of
// game code hold these instead of raw pointers.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From a live object (a dead one, or null, gives the null reference).
    Ref(T* object) {
        if (object != nullptr && object->IsAlive()) {
            m_Slot = object->GetSlot();
            m_Serial = object->GetSerial();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_Slot(other.GetSlot()), m_Serial(other.GetSerial()) {}

    T* Get() const {
        ObjectTable* table = ObjectTable::Current();
        if (table == nullptr) {
            return nullptr;
        }
        return static_cast<T*>(table->Find(m_Slot, m_Serial));
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* object = Get();
        assert(object != nullptr && "Ref to a destroyed object");
        return object;
    }
    T& operator*() const { return *operator->(); }

    uint32_t GetSlot() const { return m_Slot; }
    uint32_t GetSerial() const { return m_Serial; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return m_Slot == other.GetSlot() && m_Serial == other.GetSerial();
    }

private:
    template <class U, class V>
    friend Ref<U> RefCast(const Ref<V>& ref);

    uint32_t m_Slot = 0;
    uint32_t m_Serial = 0;
};

static_assert(sizeof(Ref<Object>) == 8);

// The reference as a Ref<T> when its object is a T, else null.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace platform::engine

template <class T>
struct std::hash<platform::engine::Ref<T>> {
    std::size_t operator()(const platform::engine::Ref<T>& ref) const noexcept {
        return std::hash<uint64_t>()((static_cast<uint64_t>(ref.GetSlot()) << 32) |
                                     ref.GetSerial());
    }
};
