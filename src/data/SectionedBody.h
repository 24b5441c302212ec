#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace game {

class BinaryReader;

// Walks the body that the whole-state syncs of the card, quest, reward, activity and shop stores
// share: a pad byte, then sections of a uint8 type, an int32 payload length and the payload.
// Each payload is handed to the store's reader inside a reader of its own that holds the declared
// bytes alone (fewer when the message ends first), and the walk goes on at the declared end
// whatever the reader consumed, so a section longer than its layout does not derail the next
// one. The walk stops, with a warning, at a negative length, at a length running past the bytes
// left (after that section's layout has been read within them) and at a section its reader
// fails; the sections before stay applied.
class SectionedBody {
public:
    // Reads one section's payload; true when it was read or its type is not the store's (and
    // is passed over), false when its content does not fit its bytes. A reader that fails keeps
    // the section's part of the store as it was.
    using SectionReader = std::function<bool(uint8_t type, BinaryReader& payload)>;

    SectionedBody() = delete;

    // The body of length n (counted from the pad byte) that the reader stands at; owner names
    // the store in the warnings. The reader is left after the last byte taken.
    static void Walk(BinaryReader& reader, int32_t n, std::string_view owner,
                     const SectionReader& read);
};

}  // namespace game
