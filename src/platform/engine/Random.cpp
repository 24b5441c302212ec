/*
 * Serves draws from two sources: a queue of scripted values and a four-word xorshift state.
 * NextInt and NextFloat use the queue first and step the state through Next only once it is empty.
 * The static calls pass on to the generator of Player::Current().
 */
#include "platform/engine/Random.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Player.h"

namespace platform::engine {

namespace {

uint32_t SplitMix32(uint32_t& state) {
    uint32_t z = (state += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

}  // namespace

Random::Random(uint32_t seed) {
    SetSeed(seed);
}

void Random::SetSeed(uint32_t seed) {
    uint32_t s = seed;
    for (uint32_t& word : m_State) {
        word = SplitMix32(s);
    }
    if (m_State[0] == 0 && m_State[1] == 0 && m_State[2] == 0 && m_State[3] == 0) {
        m_State[0] = 1;  // xorshift never leaves the all-zero state
    }
    // Seeding also drops queued values, so a script has to be set after the seed.
    m_Script.clear();
}

void Random::SetScript(std::vector<double> values) {
    m_Script.assign(values.begin(), values.end());
}

uint32_t Random::Next() {
    uint32_t t = m_State[0] ^ (m_State[0] << 11);
    m_State[0] = m_State[1];
    m_State[1] = m_State[2];
    m_State[2] = m_State[3];
    m_State[3] = m_State[3] ^ (m_State[3] >> 19) ^ (t ^ (t >> 8));
    return m_State[3];
}

int Random::NextInt(int min, int maxExclusive) {
    // Widened first, since a range such as -2000000000 to 2000000000 overflows an int.
    int64_t span = static_cast<int64_t>(maxExclusive) - min;
    if (!m_Script.empty()) {
        double v = m_Script.front();
        m_Script.pop_front();
        // An empty range still uses up its scripted value, but does not step the generator further
        // down.
        if (span <= 0) {
            return min;
        }
        int64_t whole = static_cast<int64_t>(v);
        // Adding span keeps negative values in range: min 2, maxExclusive 5, v -1 gives -1, then
        // 2, so 4.
        return static_cast<int>(min + ((whole % span) + span) % span);
    }
    if (span <= 0) {
        return min;
    }
    return static_cast<int>(min + static_cast<int64_t>(Next() % static_cast<uint64_t>(span)));
}

float Random::NextFloat(float min, float max) {
    if (!m_Script.empty()) {
        double v = m_Script.front();
        m_Script.pop_front();
        // std::clamp needs ordered bounds; this allows min above max.
        return std::clamp(static_cast<float>(v), std::min(min, max), std::max(min, max));
    }
    // 24 bits fit a float exactly, and the largest, 16777215, divides to 1.
    uint32_t u = Next() >> 8;
    return min + (max - min) * (static_cast<float>(u) / 16777215.0f);
}

int Random::Range(int min, int maxExclusive) {
    Player* player = Player::Current();
    return player != nullptr ? player->GetRandom().NextInt(min, maxExclusive) : min;
}

float Random::Range(float min, float max) {
    Player* player = Player::Current();
    return player != nullptr ? player->GetRandom().NextFloat(min, max) : min;
}

void Random::Seed(uint32_t seed) {
    if (Player* player = Player::Current()) {
        player->GetRandom().SetSeed(seed);
    }
}

void Random::Script(std::vector<double> values) {
    if (Player* player = Player::Current()) {
        player->GetRandom().SetScript(std::move(values));
    }
}

}  // namespace platform::engine
