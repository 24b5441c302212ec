#pragma once
#include <cstdint>

namespace game {

// What every object the server places in the world has: the server's 32-bit object id, whose
// top two bits give the object's kind.
class BaseObject {
public:
    BaseObject() = default;
    virtual ~BaseObject() = default;
    BaseObject(const BaseObject&) = delete;
    BaseObject& operator=(const BaseObject&) = delete;

    uint32_t m_ID = 0;
};

}  // namespace game
