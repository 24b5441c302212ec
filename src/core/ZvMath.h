#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/Vector3.h"

namespace game {

// The toolkit of the battle's integer logic space, shared with the server: squared distances and
// range tests, the direction between two points from the tangent table, sine and cosine of a
// direction, logic <-> engine coordinates, the kind bits of object ids, and a few float helpers
// for arcs. Client and server must round identically, so the tables and searches are exact.
class ZvMath {
public:
    enum class IN_RANGE_RESULT : int32_t {
        invalid = 0,
        inRange = 1,
        tooClose = 2,
        tooFar = 3,
        total = 4,
    };

    // round(sin(i * pi / 128) * 4096) for a quarter turn, i = 0 to 64.
    static const std::array<int32_t, 65> SIN_VALUES;
    // The tangent of the boundary half way between direction i and i + 1, scaled by 4096.
    static const std::array<int32_t, 64> TAN_VALUES;

    static int32_t GetDistance2(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    static float GetDistance2(float x1, float y1, float x2, float y2);
    static int32_t GetDistance3(int32_t distance2, int32_t z1, int32_t z2);
    static float GetDistance3(float x1, float y1, float z1, float x2, float y2, float z2);
    static int64_t GetDistance3(int64_t x1, int64_t y1, int64_t z1, int64_t x2, int64_t y2,
                                int64_t z2);

    static bool InRange(int32_t xA, int32_t yA, int32_t zA, int32_t xB, int32_t yB, int32_t zB,
                        int32_t range);
    static IN_RANGE_RESULT InRange(int32_t xA, int32_t yA, int32_t zA, int32_t xB, int32_t yB,
                                   int32_t zB, int32_t minRange, int32_t maxRange);

    // The first index in array[0 .. endIndex] whose entry is at least value, or endIndex when
    // every entry is smaller; 0 when endIndex < 0. The array is sorted ascending.
    static int32_t LowerBound(std::span<const int32_t> array, int32_t endIndex, int32_t value);

    // Direction 0 to 255 of the vector (x, y); 0 for the zero vector.
    static int32_t GetDirection(int32_t x, int32_t y);
    static int32_t GetDirection(int32_t sourceX, int32_t sourceY, int32_t destX, int32_t destY);
    // The float differences are truncated toward zero before the search.
    static int32_t GetDirection(float sourceX, float sourceY, float destX, float destY);

    // Scaled by 4096; any direction, taken modulo 256.
    static int32_t Sin(int32_t direction);
    static int32_t Cos(int32_t direction);

    // Logic (x, y, height) to the engine's (x, up, depth): one tile is one engine unit and logic
    // height 2048 is the engine's ground.
    static Vector3 LOGIC_TO_ENGINE(float x, float y, float z);
    // The reverse, each coordinate truncated toward zero to a whole number.
    static Vector3 ENGINE_TO_LOGIC(float x, float y, float z);
    // The engine's yaw in degrees for a logic direction.
    static float DIRECTION_TO_RADIAN(float dir);

    static int32_t MAKE_IN_RANGE(int32_t value, int32_t min, int32_t max);

    static bool IS_PLAYER(uint32_t id) { return id < 0x40000000u; }
    static bool IS_NPC(uint32_t id) { return (id >> 30) == 1u; }
    static bool IS_DOODAD(uint32_t id) { return (id >> 30) == 2u; }
    static bool IS_UI_CHARACTER(uint32_t id) { return (id >> 30) == 3u; }
    static bool IS_REMOTE_PLAYER(uint32_t id) { return (id & 0x20000000u) != 0; }
    // An NPC id without its kind bits.
    static uint32_t CLEAR_NPC_ID_PREFIX(uint32_t id) { return id ^ 0x40000000u; }

    // The arc y(x) = a x^2 + b x + c from (0, 0) through (t / 2, h) to (t, -destHeight), with
    // h = height when useFixHeight, else height + t / 6 (whole-number division) raised to
    // minHeight. A flight of t = 0 has no arc and gives a = b = c = 0.
    static void GetParabolaParam(int32_t height, int32_t minHeight, int32_t destHeight, int32_t t,
                                 float& a, float& b, float& c, bool useFixHeight);

    static float Lerp(float left, float right, float amount);
    static bool NearEqual(float left, float right);
};

}  // namespace game
