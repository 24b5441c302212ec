#pragma once
// Skills and bullets on real models and effects: a world with a small skill and bullet table,
// NPCs registered in it that stand at chosen logic points with a loaded model, and the live
// effects of the battle's registry by key.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvMath.h"
#include "core/ZvPoolManager.h"
#include "framework/ESfx.h"
#include "platform/engine/Clock.h"
#include "platform/engine/MathQuat.h"
#include "tests/framework/SfxFixture.h"
#include "world/BulletManager.h"
#include "world/EffectManager.h"
#include "world/SkillRepresent.h"
#include "world/World.h"

namespace zvtest {

class SkillFixture : public SfxFixture {
protected:
    static constexpr uint32_t kNpcBase = 0x40000000u;

    void SetUp() override {
        SfxFixture::SetUp();
        for (const char* key : {"fx_cast", "fx_hit", "fx_beam_a", "fx_delay", "fx_bullet",
                                "fx_bullet_hit", "fx_bullet_die", "fx_line", "fx_mark"}) {
            Describe(key, {{"lifeTime", 0}});
        }
        game::ZvPoolManager::Inst().Init();
        m_World = std::make_unique<game::World>();
        m_World->m_ConfigMgr = std::make_unique<game::ConfigManager>();
        m_World->m_ConfigMgr->m_Configs = std::make_unique<game::ConfigExport>();
        m_World->m_EffectMgr = std::make_unique<game::EffectManager>();
        m_World->m_EffectMgr->Init();
        m_World->m_BulletMgr = std::make_unique<game::BulletManager>();
        m_World->m_SkillRepresent = std::make_unique<game::SkillRepresent>();
    }
    void TearDown() override {
        m_World->UnInit();
        m_World.reset();
        game::ZvPoolManager::Inst().UnInit();
        SfxFixture::TearDown();
    }

    game::ConfigExport& Tables() { return *m_World->m_ConfigMgr->m_Configs; }
    game::World& W() { return *m_World; }

    // Rows are made whole first, then put in: the table's rows move as it grows.
    static game::Skill SkillRow(int32_t id, game::LogicDef::SSKILL_CAST_MODE mode,
                                game::LogicDef::SkillEffectType effectType, int32_t bulletID = 0) {
        game::Skill row;
        row.id = id;
        row.castmode = static_cast<int32_t>(mode);
        row.effecttype = static_cast<int32_t>(effectType);
        row.bulletid = bulletID;
        row.effectname = "fx_cast";
        row.hiteffect = "fx_hit";
        return row;
    }
    void Put(const game::Skill& row) { Tables().m_Skills.Insert(row.id, row); }
    static game::BulletRepresent BulletRow(int32_t id, int32_t track, int32_t velocity,
                                           int32_t height = 0) {
        game::BulletRepresent row;
        row.id = id;
        row.tracktype = track;
        row.velocity = velocity;
        row.height = height;
        row.path = "fx_bullet";
        row.hiteffectpath = "fx_bullet_hit";
        row.dieeffectpath = "fx_bullet_die";
        return row;
    }
    void Put(const game::BulletRepresent& row) { Tables().m_BulletRepresents.Insert(row.id, row); }

    // An NPC registered under kNpcBase + n, standing on the ground at (x, y) and shown there,
    // with its model loaded unless told otherwise.
    game::Npc* Unit(uint32_t n, int32_t x, int32_t y, bool withModel = true) {
        game::Npc* npc = m_World->NewNpc(kNpcBase + n);
        EXPECT_NE(npc, nullptr);
        if (npc == nullptr) {
            return nullptr;
        }
        npc->m_X = x;
        npc->m_Y = y;
        npc->m_Z = 2048;
        npc->UpdatePosition(true);
        npc->m_RLZ = 2048.0f;
        if (withModel) {
            bool loaded = false;
            npc->m_RLObj->LoadCharacter("knight", [&loaded] { loaded = true; });
            EXPECT_TRUE(RunUntil([&] { return loaded; }, 10));
        }
        return npc;
    }

    // Live effects of the registry showing that key.
    int Live(const std::string& key) const {
        int n = 0;
        for (const auto& [id, info] : m_World->m_EffectMgr->m_AllEffects) {
            n += info->m_RLObj && info->m_RLObj->URL() == key;
        }
        return n;
    }
    // The first live effect of the key, or null.
    game::ESfx* First(const std::string& key) const {
        for (const auto& [id, info] : m_World->m_EffectMgr->m_AllEffects) {
            if (info->m_RLObj && info->m_RLObj->URL() == key) {
                return info->m_RLObj.Get();
            }
        }
        return nullptr;
    }
    // Whether a static effect faces the logic direction.
    static bool Faces(game::ESfx* effect, int32_t dir) {
        using platform::engine::Quat;
        using platform::engine::Vec3;
        const Vec3 want =
            Quat::Euler(0.0f, game::ZvMath::DIRECTION_TO_RADIAN(static_cast<float>(dir)), 0.0f) *
            Vec3::Forward();
        const Vec3 got = effect->GetNode()->GetForward();
        return std::abs(got.x - want.x) < 1e-4f && std::abs(got.z - want.z) < 1e-4f;
    }
    // The engine position of a logic point.
    static platform::engine::Vec3 At(float x, float y, float z) {
        const game::Vector3 v = game::ZvMath::LOGIC_TO_ENGINE(x, y, z);
        return {v.x, v.y, v.z};
    }
    static void AdvanceMs(int64_t ms) { platform::engine::Clock::Instance().AdvanceMs(ms); }

    std::unique_ptr<game::World> m_World;
};

}  // namespace zvtest
