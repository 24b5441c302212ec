#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// How every caller reads an open table file. Rows and columns count from 1; row 1 is the
// header. A read always sets its output; it returns false only when the position is outside the
// table, and true (with the default where the cell gives nothing) otherwise. A header text the
// file lacks is column -1, which is never in the table. Integer and float reads raise
// TBFormatError on a cell that holds something other than a number.
class ITBFile {
public:
    virtual ~ITBFile() = default;

    virtual void Clear() = 0;
    virtual int32_t FindColumn(std::string_view columnName) const = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    // By header text an empty cell gives the default; by column number it gives "".
    virtual bool GetString(int32_t row, std::string_view columnName, std::string_view defaultValue,
                           std::string& value) const = 0;
    virtual bool GetString(int32_t row, int32_t col, std::string_view defaultValue,
                           std::string& value) const = 0;
    // Numbers from 2,147,483,648 to 4,294,967,295 give their 32-bit two's-complement pattern;
    // other numbers outside the signed 32-bit range give the default.
    virtual bool GetInteger(int32_t row, std::string_view columnName, int32_t defaultValue,
                            int32_t& value) const = 0;
    virtual bool GetInteger(int32_t row, int32_t col, int32_t defaultValue,
                            int32_t& value) const = 0;
    // Numbers beyond the finite 32-bit float range give the default.
    virtual bool GetFloat(int32_t row, std::string_view columnName, float defaultValue,
                          float& value) const = 0;
    virtual bool SetString(int32_t row, std::string_view columnName, std::string_view value) = 0;
    // By column number, for loaders that find their columns once per file.
    virtual bool GetFloat(int32_t row, int32_t col, float defaultValue, float& value) const = 0;
};

}  // namespace game
