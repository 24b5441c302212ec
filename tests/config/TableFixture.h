#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "ConfigTestUtil.h"
#include "config/TableLoader.h"
#include "core/OrderedMap.h"

namespace game::test {

// The table that a fixture file's text gives, read by the table's own description; the test
// fails when the file does not load.
template <class R>
OrderedMap<int32_t, R> LoadTable(const TableSchema<R>& schema, std::string_view text) {
    OrderedMap<int32_t, R> map;
    EXPECT_TRUE(TableLoader::Load(schema, "Fixture.bytes", Bytes(text), map)) << text;
    return map;
}

}  // namespace game::test
