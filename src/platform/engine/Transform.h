#pragma once
#include <string>

namespace platform::engine {

// A scene object's place in the scene graph: its name and its parent. The host object hands its
// own to the game, which parents the UI stage under it.
struct Transform {
    std::string m_Name;
    Transform* m_Parent = nullptr;
};

}  // namespace platform::engine
