#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::engine {

class Object;

// The live player's table of engine objects: it owns every node, component and loaded asset,
// each in a slot with a serial. Serials come from one process-wide counter and are never
// reused, so a reference made from (slot, serial) never reads a newer object in the same slot,
// nor an object of a later player.
class ObjectTable {
public:
    ObjectTable();
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    // The table of the live player, null when there is none.
    static ObjectTable* Current() { return s_Current; }
    static void SetCurrent(ObjectTable* table) { s_Current = table; }

    // The live object in that slot with that serial, else null.
    Object* Find(uint32_t slot, uint32_t serial) const {
        if (serial == 0 || slot >= m_Slots.size() || m_Slots[slot].serial != serial) {
            return nullptr;
        }
        return m_Slots[slot].object.get();
    }

    // Takes the object and gives it a slot and a fresh serial.
    Object* Add(std::unique_ptr<Object> object);
    // Takes the object out of its slot: references read null from now on. Its memory is kept
    // until Collect runs outside every callback.
    void Remove(Object* object);
    // Frees removed objects unless a callback is running.
    void Collect();
    // Live objects.
    std::size_t Count() const { return m_Slots.size() - m_FreeSlots.size(); }
    // Every live object, in slot order (a copy: destroying them may change the table).
    std::vector<Object*> Objects() const;

private:
    struct Slot {
        std::unique_ptr<Object> object;
        uint32_t serial = 0;
    };

    static inline ObjectTable* s_Current = nullptr;
    static std::atomic<uint32_t> s_NextSerial;

    std::vector<Slot> m_Slots;
    std::vector<uint32_t> m_FreeSlots;
    std::vector<std::unique_ptr<Object>> m_Removed;
};

}  // namespace platform::engine
