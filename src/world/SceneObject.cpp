#include "world/SceneObject.h"

namespace game {

bool SceneObject::Init() {
    m_Z = 0;
    m_XTile = 0;
    m_YTile = 0;
    m_TouchRange = 64;
    m_X = 0;
    m_Y = 0;
    // A pooled object comes back with the links of its last life.
    m_Tile = nullptr;
    m_Region = nullptr;
    m_Scene = nullptr;
    m_ObjectNode.m_SceneObject = this;
    return true;
}

void SceneObject::UnInit() {
    m_ObjectNode.m_SceneObject = nullptr;
}

}  // namespace game
