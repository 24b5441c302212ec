#pragma once
#include <cstdint>

namespace game {

// An id holder whose id moves on when its object is disposed, so an id read before the
// disposal no longer matches.
class IEObjectID {
public:
    static constexpr int32_t kFirstId = -99999;

    int32_t ObjectID() const { return _id; }
    void ObjectID(int32_t id) { _id = id; }
    void ObjectDispose() { ++_id; }

private:
    int32_t _id = kFirstId;
};

}  // namespace game
