/*
 * Add moves an object into a recycled or new slot and writes the slot, serial and alive flag into
 * the object itself, the pair that Find later checks. Remove empties and recycles the slot at once
 * but parks the object in a separate list, which Collect frees once no callback is running, so a
 * callback can remove an object whose code is still on the stack.
 */
#include "platform/engine/ObjectTable.h"

#include "platform/engine/Guarded.h"
#include "platform/engine/Object.h"

namespace platform::engine {

std::atomic<uint32_t> ObjectTable::s_NextSerial{1};

ObjectTable::ObjectTable() = default;

ObjectTable::~ObjectTable() {
    // Another table may have become current meanwhile; that one stays.
    if (s_Current == this) {
        s_Current = nullptr;
    }
}

Object* ObjectTable::Add(std::unique_ptr<Object> object) {
    uint32_t slot;
    if (!m_FreeSlots.empty()) {
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_Slots.size());
        m_Slots.emplace_back();
    }
    uint32_t serial = s_NextSerial.fetch_add(1);
    if (serial == 0) {
        // Zero marks the null reference; a wrapped counter skips it.
        serial = s_NextSerial.fetch_add(1);
    }
    Object* raw = object.get();
    raw->m_Slot = slot;
    raw->m_Serial = serial;
    raw->m_Alive = true;
    m_Slots[slot].object = std::move(object);
    m_Slots[slot].serial = serial;
    return raw;
}

void ObjectTable::Remove(Object* object) {
    // A repeated Remove ends here: the slot's serial no longer matches, so the slot cannot enter
    // the free list twice.
    if (object == nullptr || Find(object->m_Slot, object->m_Serial) != object) {
        return;
    }
    Slot& slot = m_Slots[object->m_Slot];
    m_Removed.push_back(std::move(slot.object));
    slot.serial = 0;
    m_FreeSlots.push_back(object->m_Slot);
    object->m_Alive = false;
}

void ObjectTable::Collect() {
    if (g_CallbackDepth > 0) {
        return;
    }
    // Freeing may not add to the list (destructors run no callbacks), but stay safe if it does.
    while (!m_Removed.empty()) {
        std::vector<std::unique_ptr<Object>> removed;
        // Each pass destroys a detached batch, so a destructor that appended would not touch the
        // vector being destroyed.
        removed.swap(m_Removed);
    }
}

std::vector<Object*> ObjectTable::Objects() const {
    std::vector<Object*> objects;
    for (const Slot& slot : m_Slots) {
        if (slot.serial != 0) {
            objects.push_back(slot.object.get());
        }
    }
    return objects;
}

}  // namespace platform::engine
