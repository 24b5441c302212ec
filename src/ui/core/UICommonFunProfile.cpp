/*
 * Writes a number as the shortest text that reads back as the same value.
 */
#include <charconv>
#include <string>

#include "ui/core/UICommonFun.h"

namespace game {

namespace {

template <class T>
std::string Shortest(T value) {
    char text[48];
    const auto [end, error] = std::to_chars(text, text + sizeof(text), value);
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

}  // namespace

std::string UICommonFun::FormatShortest(double value) {
    return Shortest(value);
}

// Not widened to double first: 0.1f gives 0.1 here, but would give 0.10000000149011612 as a
// double.
std::string UICommonFun::FormatShortest(float value) {
    return Shortest(value);
}

}  // namespace game
