/*
 * Pins the exact number sequence of ZvRandom, whose single stored seed is also its running state.
 * The fixture saves that state and puts it back, so the rest of the program's sequence is not
 * shifted by these tests.
 */
#include "core/ZvRandom.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

class ZvRandomTest : public ::testing::Test {
protected:
    void SetUp() override { m_Saved = ZvRandom::GetRandomSeed(); }
    void TearDown() override { ZvRandom::RandomSeed(m_Saved); }
    uint32_t m_Saved = 0;
};

TEST_F(ZvRandomTest, SequenceAfterSeed42) {
    ZvRandom::RandomSeed(42);
    EXPECT_EQ(ZvRandom::Random(100), 7u);
    EXPECT_EQ(ZvRandom::Random(100), 12u);
    EXPECT_EQ(ZvRandom::GetRandomSeed(), 745991512u);
}

TEST_F(ZvRandomTest, OneStepFromEachState) {
    struct Case {
        uint32_t seed, max, value, state;
    };
    // The rows fit state × 3877 + 29573 modulo 2^32, with the value being the new state modulo
    // max: 42 gives 162834 + 29573 = 192407, and 192407 mod 100 = 7.
    const Case cases[] = {
        {42, 100, 7, 192407},  {192407, 100, 12, 745991512},
        {0, 1000, 573, 29573}, {0xFFFFFFFFu, 1000, 696, 25696},  // wraps modulo 2^32
        {42, 1, 0, 192407},    {42, 0xFFFFFFFFu, 192407, 192407},
        {42, 0, 0, 42},  // max 0 leaves the state alone
        {7, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "seed " << c.seed << " max " << c.max);
        ZvRandom::RandomSeed(c.seed);
        EXPECT_EQ(ZvRandom::Random(c.max), c.value);
        EXPECT_EQ(ZvRandom::GetRandomSeed(), c.state);
    }
}

TEST_F(ZvRandomTest, RandomZeroDoesNotDisturbTheSequence) {
    ZvRandom::RandomSeed(42);
    EXPECT_EQ(ZvRandom::Random(0), 0u);
    EXPECT_EQ(ZvRandom::Random(100), 7u);
    EXPECT_EQ(ZvRandom::Random(0), 0u);
    EXPECT_EQ(ZvRandom::Random(100), 12u);
}

}  // namespace
