/*
 * Checks how a table of forces becomes a lookup from a pair of force ids to a relation number.
 * Most tests feed text to LoadData, which keys rows by their Id and columns by the number in the
 * header, and then ask GetRelation or inspect the stored map. A pair that isn't in the table
 * answers 0. Init empties the map and registers the loader, so it has to run before the data is
 * loaded.
 */
#include "config/RelationConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigTestUtil.h"

using namespace game;
using game::test::Bytes;
using game::test::LogCapture;

namespace {

// Three forces; the columns stand out of order so that a force is found by its header.
constexpr const char* kThreeForces =
    "Id\t2\t0\t1\n"
    "0\t-1\t1\t0\n"
    "1\t-1\t0\t1\n"
    "2\t1\t-1\t\n";

TEST(RelationConfigTest, LooksUpPairsByForceId) {
    RelationConfig relation;
    ASSERT_TRUE(relation.LoadData("RelationInfo.bytes", Bytes(kThreeForces)));
    struct Case {
        int32_t a, b, expected;
    };
    // Row 2 reads 1, -1 and empty under the headers 2, 0 and 1, so (2, 0) gives -1; going by
    // column position would give 1.
    const Case cases[] = {
        {2, 0, -1},  // the row of force 2 under the header 0
        {0, 0, 1},  {0, 2, -1}, {1, 1, 1},  {2, 2, 1},  {2, 1, 0},  // empty cell
        {3, 0, 0},  {0, 3, 0},  {0, -1, 0}, {-1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " to " + std::to_string(c.b));
        EXPECT_EQ(relation.GetRelation(c.a, c.b), c.expected);
    }
}

TEST(RelationConfigTest, HeaderThatIsNoNumberIsSkipped) {
    RelationConfig relation;
    // The header " 1 " is trimmed and counts as force 1. The column "note" is passed over with its
    // cells, so "zz" raises no error and two entries remain for force 0.
    ASSERT_TRUE(relation.LoadData("RelationInfo.bytes",
                                  Bytes("Id\t0\tnote\t 1 \n0\t1\tzz\t-1\n1\t-1\tzz\t1\n")));
    EXPECT_EQ(relation.GetRelation(0, 1), -1);
    EXPECT_EQ(relation.GetRelation(1, 1), 1);
    EXPECT_EQ(relation.m_Relations.at(0).size(), 2u);
}

// A file with more force columns than rows still has every column read.
TEST(RelationConfigTest, ReadsEveryColumnWhateverTheRowCount) {
    RelationConfig relation;
    ASSERT_TRUE(
        relation.LoadData("RelationInfo.bytes", Bytes("Id\t0\t1\t2\t3\n0\t1\t-1\t-1\t-1\n")));
    ASSERT_EQ(relation.m_Relations.size(), 1u);
    EXPECT_EQ(relation.m_Relations.at(0).size(), 4u);
    EXPECT_EQ(relation.m_Relations.at(0).at(3), -1);
}

TEST(RelationConfigTest, Failures) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> errors;
    };
    // Headers are compared as numbers, so "+1" repeats force 1. A repeated row is reported at its
    // first pair, 0 to 0. Cell positions count from 1 and include the header row, which makes
    // "ally" cell (2, 2).
    const Case cases[] = {
        {"header only", "Id\t0\n", {"read relationInfo file error"}},
        {"nothing to open",
         "",
         {"open tb file : buffer size is error, file name : RelationInfo.bytes",
          "read file errorRelationInfo.bytes"}},
        {"force given to two rows",
         "Id\t0\t1\n0\t1\t0\n0\t1\t0\n",
         {"relation of force 0 to force 0 given twice in RelationInfo.bytes"}},
        {"column force given twice",
         "Id\t0\t1\t+1\n0\t1\t0\t0\n",
         {"relation of force 0 to force 1 given twice in RelationInfo.bytes"}},
        {"cell that is no number",
         "Id\t0\n0\tally\n",
         {"read file format error, file name : RelationInfo.bytes : cell (2, 2) is not a "
          "number: \"ally\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        RelationConfig relation;
        EXPECT_FALSE(relation.LoadData("RelationInfo.bytes", Bytes(c.bytes)));
        EXPECT_EQ(log.Errors(), c.errors);
    }
}

TEST(RelationConfigTest, InitRegistersTheFileAndEmpties) {
    RelationConfig relation;
    ASSERT_TRUE(relation.LoadData("RelationInfo.bytes", Bytes(kThreeForces)));
    std::vector<std::string> names{"a.bytes"};
    // One slot is already taken, so Init must append to both lists and keep name and loader at the
    // same index, here 1.
    std::vector<LoadSettingCallBack> loaders(1);
    relation.Init(names, loaders);
    EXPECT_TRUE(relation.m_Relations.empty());
    EXPECT_EQ(names, (std::vector<std::string>{"a.bytes", "RelationInfo.bytes"}));
    ASSERT_EQ(loaders.size(), 2u);
    // The registered loader fills the very object that Init was called on, so that object has to
    // outlive the list.
    ASSERT_TRUE(loaders[1]("RelationInfo.bytes", Bytes(kThreeForces)));
    EXPECT_EQ(relation.GetRelation(2, 0), -1);
    relation.UnInit();
    EXPECT_EQ(relation.GetRelation(2, 0), 0);
}

}  // namespace
