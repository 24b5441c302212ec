#pragma once
#include <cstdint>
#include <string_view>

namespace game {

// The number notations of table cells: decimal integers and decimal reals, each with optional
// blanks around it and an optional sign, digits 0-9 only and "." as the decimal point.
class TBNumber {
public:
    enum class Result { Ok, NotANumber, OutOfRange };

    // Integer text: blanks, optional sign, digits, blanks. OutOfRange beyond signed 64 bits.
    static Result ParseInt64(std::string_view text, int64_t& value);
    // As ParseInt64 without a minus sign ("-0" is 0); OutOfRange beyond unsigned 64 bits.
    static Result ParseUInt64(std::string_view text, uint64_t& value);
    // Real text: blanks, optional sign, digits with an optional "." fraction (at least one
    // digit in all), optional exponent ("e"/"E", optional sign, digits), blanks. Magnitudes
    // beyond double give an infinity, below it zero.
    static Result ParseDouble(std::string_view text, double& value);

    // The lenient forms used for list items and headers: true only for a number that fits.
    static bool TryParseInt32(std::string_view text, int32_t& value);
    static bool TryParseFloat(std::string_view text, float& value);

    // Whether a double lies within the range of finite 32-bit floats.
    static bool FitsFloat(double value);
};

}  // namespace game
