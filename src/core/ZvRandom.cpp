#include "core/ZvRandom.h"

namespace game {

uint32_t ZvRandom::RAND_SEED = 42;

void ZvRandom::RandomSeed(uint32_t seed) {
    RAND_SEED = seed;
}

uint32_t ZvRandom::Random(uint32_t max) {
    if (max == 0) {
        return 0;
    }
    // Unsigned arithmetic wraps modulo 2^32, which is the generator's modulus.
    RAND_SEED = RAND_SEED * IA + IC;
    return RAND_SEED % max;
}

uint32_t ZvRandom::GetRandomSeed() {
    return RAND_SEED;
}

}  // namespace game
