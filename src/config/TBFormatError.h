#pragma once
#include <stdexcept>
#include <string>

namespace game {

// Raised while a table file is read when its header is malformed or a cell that must hold a
// number does not. It ends the reading of that one file; the loader that reads the file catches
// it and reports the file as not loaded, so it never leaves the configuration code.
class TBFormatError : public std::runtime_error {
public:
    explicit TBFormatError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace game
