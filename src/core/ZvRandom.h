#pragma once
#include <cstdint>

namespace game {

// The client's own random numbers, for what the client decides alone (suggested names, animation
// variations, tips, decorative fights): a linear congruential generator modulo 2^32 that the world
// reseeds from the Unix time. Main thread only.
class ZvRandom {
public:
    static constexpr uint32_t IA = 3877;
    static constexpr uint32_t IC = 29573;

    // The generator's state.
    static uint32_t RAND_SEED;

    static void RandomSeed(uint32_t seed);
    // A number below max; max 0 gives 0 and leaves the state alone.
    static uint32_t Random(uint32_t max);
    static uint32_t GetRandomSeed();
};

}  // namespace game
