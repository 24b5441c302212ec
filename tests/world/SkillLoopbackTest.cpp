// A skill over loopback in the arena (map 101): the bundled game server sends the cast, the hit
// and the result; the cast fires its bullet before its event, the bullet flies to its target
// and lands, the result's event follows, and every bullet and handle is back in its pool.
#include <gtest/gtest.h>

#include <vector>

#include "config/ConfigExport.h"
#include "core/EventListener.h"
#include "core/EventType.h"
#include "core/ZvObjectPool.h"
#include "testpeer/GameServerPeer.h"
#include "testpeer/SkillMessages.h"
#include "tests/support/BundledWorldLoopback.h"
#include "world/World.h"

using namespace game;
using testpeer::SkillMessages;

namespace {

constexpr uint32_t kCaster = 0x40000001u;
constexpr uint32_t kTarget = 0x40000002u;
constexpr int32_t kSkill = 7;
constexpr int32_t kBullet = 5;

// Every event of the bus with the bullets in flight when it came.
class Recorder : public EventListener {
public:
    Recorder() { Register(this); }
    ~Recorder() override { Unregister(this); }
    void OnEvent(int32_t evt) override {
        if (evt == EVENT_TYPE_N_OnCastSkill || evt == EVENT_TYPE_N_OnSkillResult) {
            m_Events.push_back({evt, World::Current()->m_BulletMgr->m_BulletList.size()});
        }
    }
    struct Seen {
        int32_t evt;
        std::size_t bullets;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> m_Events;
};

class SkillLoopbackTest : public zvtest::BundledWorldLoopback {
protected:
    SkillLoopbackTest() : BundledWorldLoopback(101, false) {}

    void LoadTables(ConfigExport& c) override {
        Skill skill;
        skill.id = kSkill;
        skill.castmode = static_cast<int32_t>(LogicDef::SSKILL_CAST_MODE::TargetSingle);
        skill.bulletid = kBullet;
        skill.hiteffect = "fx_hit";
        c.m_Skills.Insert(kSkill, skill);
        BulletRepresent bullet;
        bullet.id = kBullet;
        bullet.tracktype = 3;
        bullet.velocity = 40;
        bullet.path = "fx_bullet";
        bullet.hiteffectpath = "fx_bullet_hit";
        c.m_BulletRepresents.Insert(kBullet, bullet);
    }
    void OnPump() override { m_World->m_BulletMgr->FrameMove(1.0f / 60.0f); }

    Npc* Place(uint32_t id, int32_t x, int32_t y) {
        Npc* npc = m_World->NewNpc(id);
        EXPECT_NE(npc, nullptr);
        if (npc != nullptr) {
            EXPECT_TRUE(m_World->AddNpc(npc, m_World->GetScene(), x, y, 2048));
            npc->UpdatePosition(true);
            npc->m_RLZ = 2048.0f;
        }
        return npc;
    }
    bool Seen(int32_t evt) const {
        for (const auto& e : m_Recorder.m_Events) {
            if (e.evt == evt) {
                return true;
            }
        }
        return false;
    }

    Recorder m_Recorder;
};

TEST_F(SkillLoopbackTest, ACastItsBulletTheHitAndTheResultArriveInOrderAndLeaveNothingBehind) {
    ASSERT_NE(Place(kCaster, 1000, 1000), nullptr);
    ASSERT_NE(Place(kTarget, 1000, 1300), nullptr);
    const int32_t idleBullets = ZvObjectPool<Bullet>::GetCount();
    const int32_t idleHandles = ZvObjectPool<EngineObj>::GetCount();

    ASSERT_TRUE(m_Server.SendPayload(0, SkillMessages::SkillCast(kCaster, kTarget, 0, kSkill, 2)));
    ASSERT_TRUE(RunUntil([this] { return Seen(EVENT_TYPE_N_OnCastSkill); }));
    ASSERT_TRUE(RunUntil([this] { return m_World->m_BulletMgr->m_BulletList.empty(); }));

    ASSERT_TRUE(m_Server.SendPayload(
        0, testpeer::GameServerPeer::Join(
               {SkillMessages::SyncBehitRepresent(kCaster, kTarget, kSkill),
                SkillMessages::SkillEffectResult(kCaster, kTarget, kSkill, 1, {{0, 120}})})));
    ASSERT_TRUE(RunUntil([this] { return Seen(EVENT_TYPE_N_OnSkillResult); }));

    const std::vector<Recorder::Seen> want = {{EVENT_TYPE_N_OnCastSkill, 1},
                                              {EVENT_TYPE_N_OnSkillResult, 0}};
    EXPECT_EQ(m_Recorder.m_Events, want) << "the bullet flew between the cast and the result";
    // What was taken came back; a pool that was empty keeps the one it had to make.
    auto back = [](int32_t idle) { return idle == 0 ? 1 : idle; };
    EXPECT_EQ(ZvObjectPool<Bullet>::GetCount(), back(idleBullets));
    EXPECT_EQ(ZvObjectPool<EngineObj>::GetCount(), back(idleHandles));
}

}  // namespace
