#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/TableSchema.h"

namespace game {

// One table of the registry seen without its record type: what the registration, the loading
// and generic tools (the debug console, the data checks) need of every table alike.
class IConfigTable {
public:
    virtual ~IConfigTable() = default;

    // The record type's name and the file it is read from (the name plus ".bytes").
    virtual std::string_view Name() const = 0;
    virtual const std::string& FileName() const = 0;
    virtual std::string_view KeyColumn() const = 0;
    virtual const std::vector<ColumnInfo>& Columns() const = 0;

    // Adds the rows of one file to the table; never empties it.
    virtual bool Load(std::string_view fileName, std::span<const uint8_t> asset) = 0;
    virtual void Clear() = 0;
    virtual std::size_t Count() const = 0;
    // The record stored under the key, one text per described column in order: numbers in
    // decimal, texts as they are, lists and groups with their items joined by "|". None when no
    // record has the key.
    virtual std::optional<std::vector<std::string>> DescribeRecord(int32_t key) const = 0;
};

}  // namespace game
