#include "config/TBNumber.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

namespace game {

namespace {

// The blanks a number may stand between: the white space of the control range that a cell can
// hold (tab, line feed and carriage return never reach a cell) and the space.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Accumulates the digits of text into a magnitude; false when a byte is not a digit or there is
// none. overflow is set when the magnitude exceeds 64 bits.
bool ReadDigits(std::string_view digits, uint64_t& magnitude, bool& overflow) {
    if (digits.empty())
        return false;
    magnitude = 0;
    overflow = false;
    // Nineteen digits always fit in 64 bits, and table cells rarely hold more: no overflow
    // check per digit.
    constexpr std::size_t kAlwaysFits = 19;
    if (digits.size() <= kAlwaysFits) {
        for (char c : digits) {
            const auto d = static_cast<unsigned char>(c - '0');
            if (d > 9)
                return false;
            magnitude = magnitude * 10 + d;
        }
        return true;
    }
    for (char c : digits) {
        if (!IsDigit(c))
            return false;
        uint64_t d = static_cast<uint64_t>(c - '0');
        if (magnitude > (std::numeric_limits<uint64_t>::max() - d) / 10) {
            overflow = true;
        } else if (!overflow) {
            magnitude = magnitude * 10 + d;
        }
    }
    return true;
}

// Reads an optionally signed run of digits after trimming; false when it is not one.
bool ReadSignedDigits(std::string_view text, bool& negative, uint64_t& magnitude, bool& overflow) {
    text = Trim(text);
    negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    return ReadDigits(text, magnitude, overflow);
}

}  // namespace

TBNumber::Result TBNumber::ParseInt64(std::string_view text, int64_t& value) {
    bool negative = false;
    uint64_t magnitude = 0;
    bool overflow = false;
    if (!ReadSignedDigits(text, negative, magnitude, overflow))
        return Result::NotANumber;
    constexpr uint64_t kMaxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (overflow || magnitude > kMaxPositive + (negative ? 1 : 0))
        return Result::OutOfRange;
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return Result::Ok;
}

TBNumber::Result TBNumber::ParseUInt64(std::string_view text, uint64_t& value) {
    bool negative = false;
    uint64_t magnitude = 0;
    bool overflow = false;
    if (!ReadSignedDigits(text, negative, magnitude, overflow))
        return Result::NotANumber;
    if (negative && (overflow || magnitude != 0))
        return Result::NotANumber;
    if (overflow)
        return Result::OutOfRange;
    value = magnitude;
    return Result::Ok;
}

TBNumber::Result TBNumber::ParseDouble(std::string_view text, double& value) {
    text = Trim(text);
    // Check the notation first: from_chars alone would accept "inf", "nan" and hex forms.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t digits = 0;
    std::size_t start = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return Result::NotANumber;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++expDigits;
        if (expDigits == 0)
            return Result::NotANumber;
    }
    if (i != text.size())
        return Result::NotANumber;

    std::string_view body = text.substr(start);
    double magnitude = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), magnitude);
    if (ec == std::errc::result_out_of_range) {
        // strtod tells overflow (infinity) from underflow (zero or a denormal); the notation is
        // already checked, so its locale has no say in what it accepts here.
        std::string copy(body);
        magnitude = std::strtod(copy.c_str(), nullptr);
    } else if (ec != std::errc() || end != body.data() + body.size()) {
        return Result::NotANumber;
    }
    value = negative ? -magnitude : magnitude;
    return Result::Ok;
}

bool TBNumber::TryParseInt32(std::string_view text, int32_t& value) {
    int64_t wide = 0;
    if (ParseInt64(text, wide) != Result::Ok)
        return false;
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    value = static_cast<int32_t>(wide);
    return true;
}

bool TBNumber::TryParseFloat(std::string_view text, float& value) {
    double wide = 0;
    if (ParseDouble(text, wide) != Result::Ok || !FitsFloat(wide))
        return false;
    value = static_cast<float>(wide);
    return true;
}

bool TBNumber::FitsFloat(double value) {
    constexpr double kMax = 3.4028234663852886e38;
    return value >= -kMax && value <= kMax;
}

}  // namespace game
