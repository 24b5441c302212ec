#pragma once
#include <cstdint>
#include <span>

#include "config/TextMap.h"

namespace game {

// Reads the common form of a language file quickly: one JSON object whose members are all plain
// texts, in well-formed UTF-8, with only the short escapes (\" \\ \/ \b \f \n \r \t). It answers
// false for anything else (another kind of value, a \u escape, malformed JSON or UTF-8), and the
// caller then reads the file with the full JSON reader, which decides what the file holds.
class TextObjectReader {
public:
    // Adds every member with a non-empty name to texts, a later member replacing an earlier one
    // of the same name. On false texts may hold part of the members.
    static bool Read(std::span<const uint8_t> bytes, TextMap& texts);
};

}  // namespace game
