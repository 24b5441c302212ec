#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

class NetClient;

// The game server's messages about the objects of the scene and their movement. Its handlers
// are not written yet; its list senders are.
class SceneMsg {
public:
    SceneMsg() = delete;

    // Each sends n = min(maxCount, list length, 255) ids taken from the front of the list and
    // removes them from it; false (the list unchanged) when nothing went out.
    static bool DoCheckCharactersInvalid(NetClient& client, std::vector<uint32_t>& list,
                                         std::size_t maxCount);
    static bool DoCheckDoodadsInvalid(NetClient& client, std::vector<uint32_t>& list,
                                      std::size_t maxCount);
};

}  // namespace game
