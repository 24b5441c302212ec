#pragma once
#include <cstdint>
#include <deque>
#include <vector>

namespace platform::engine {

// The engine's random numbers, apart from the game's own generator: xorshift128 seeded through
// splitmix32. Each player has one, seeded 1 in manual mode and from the clock in real time; the
// static calls use the live player's (without a player they answer min and change nothing).
// Tests can script the next draws without moving the generator, so the sequence goes on after
// the script as if it had not been there.
class Random {
public:
    explicit Random(uint32_t seed = 1);

    // min to maxExclusive - 1; min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    // min to max, both ends included.
    static float Range(float min, float max);
    static void Seed(uint32_t seed);
    // The next draws answer these: an integer draw min + (v mod (max - min)), a float draw v
    // clamped into [min, max].
    static void Script(std::vector<double> values);

    int NextInt(int min, int maxExclusive);
    float NextFloat(float min, float max);
    void SetSeed(uint32_t seed);
    void SetScript(std::vector<double> values);

private:
    uint32_t Next();

    uint32_t m_State[4] = {};
    std::deque<double> m_Script;
};

}  // namespace platform::engine
