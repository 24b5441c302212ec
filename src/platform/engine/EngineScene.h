#pragma once
#include <string>
#include <vector>

namespace platform::engine {

class Node;

// One loaded scene of the player: a name and its root nodes in order.
class EngineScene {
public:
    explicit EngineScene(std::string name) : m_Name(std::move(name)) {}
    EngineScene(const EngineScene&) = delete;
    EngineScene& operator=(const EngineScene&) = delete;

    const std::string& GetName() const { return m_Name; }
    const std::vector<Node*>& GetRoots() const { return m_Roots; }
    bool IsValid() const { return true; }
    bool IsLoaded() const { return m_Loaded; }

private:
    friend class Node;
    friend class Scenes;

    std::string m_Name;
    std::vector<Node*> m_Roots;
    bool m_Loaded = true;
};

}  // namespace platform::engine
