#pragma once
#include <cstdint>

#include "core/LogicDef.h"
#include "world/BaseObject.h"
#include "world/SceneObjectNode.h"

namespace game {

class Region;
class Scene;
class Tile;

// An object that stands in the scene: its logic position and facing, the tile, region and scene
// it is linked to, and its own node in the region's list.
class SceneObject : public BaseObject {
public:
    SceneObject() { m_ObjectNode.m_SceneObject = this; }
    ~SceneObject() override { m_ObjectNode.Remove(); }

    // Position, tile coordinates and links cleared, touch range 64, the node pointing back.
    virtual bool Init();
    // The node no longer names the object.
    virtual void UnInit();
    void SetTile(Tile* tile) { m_Tile = tile; }

    int32_t m_FaceDirection = 0;
    bool m_ImmediateTurn = false;
    bool m_PreCastSkillTurn = false;
    int32_t m_XTile = 0;
    int32_t m_YTile = 0;
    int32_t m_TouchRange = 0;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Z = 0;
    LogicDef::SCENE_OBJ_TYPE m_ObjectType = LogicDef::SCENE_OBJ_TYPE::Invalid;
    Tile* m_Tile = nullptr;
    Region* m_Region = nullptr;
    Scene* m_Scene = nullptr;
    SceneObjectNode m_ObjectNode;
};

}  // namespace game
