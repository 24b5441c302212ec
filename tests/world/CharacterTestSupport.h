#pragma once
// Characters on small hand-made maps: a client player to measure the broadcast radius from, and
// NPCs and players placed on chosen tiles.
#include <cstdint>

#include "core/ZvMath.h"
#include "tests/world/WorldTestSupport.h"
#include "tools/logicmap/LogicMapWriter.h"

namespace zvtest {

inline constexpr uint32_t kNpcBase = 0x40000000u;

class CharacterFixture : public WorldFixture {
protected:
    // A grid of plain ground regions at height 2048; change tiles through m_Map before Load.
    void NewMap(int32_t width, int32_t height) {
        m_Map = logicmap::LogicMapWriter(width, height);
        m_Map.Fill(kGround);
    }
    // Builds the scene with the broadcast radius and puts the client player (id 1) at (x, y).
    game::Scene* Load(int32_t radius = 0, int32_t clientX = 40, int32_t clientY = 40) {
        game::Scene* scene = Build(101, m_Map.Write());
        if (scene == nullptr) {
            return nullptr;
        }
        scene->m_BroadcastRegion = radius;
        m_Client = ClientPlayerAt(1, clientX, clientY);
        return scene;
    }
    // An NPC standing at (x, y), its display on its position.
    game::Npc* Walker(uint32_t n, int32_t x, int32_t y) {
        game::Npc* npc = NpcAt(kNpcBase + n, x, y);
        npc->UpdatePosition(true);
        return npc;
    }
    game::Player* OtherPlayer(uint32_t id, int32_t x, int32_t y) {
        game::Player* player = W().NewPlayer(id);
        W().AddPlayer(player, W().GetScene(), x, y, 2048);
        return player;
    }
    // Sends the character toward (x, y) at the velocity in the state.
    static void Send(game::Character* c, int32_t x, int32_t y, int32_t velocity,
                     game::LogicDef::MOVE_STATE state = game::LogicDef::MOVE_STATE::OnWalk) {
        c->m_DestX = x;
        c->m_DestY = y;
        c->m_VelocityXY = velocity;
        c->m_DirectionXY = game::ZvMath::GetDirection(c->m_X, c->m_Y, x, y);
        c->SetMoveState(state, true);
    }
    // Runs the next logic frame of the world.
    void Frame() { W().Activate(); }

    logicmap::LogicMapWriter m_Map{1, 1};
    game::Player* m_Client = nullptr;
};

}  // namespace zvtest
