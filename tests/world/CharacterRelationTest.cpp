// Relations between players and NPCs from their employers and the force table.
#include <gtest/gtest.h>

#include "config/RelationConfig.h"
#include "tests/world/CharacterTestSupport.h"

using namespace game;
using R = LogicDef::SCENE_OBJ_RELATION_TYPE;

namespace {

constexpr int32_t Bits(R r) {
    return static_cast<int32_t>(r);
}

// Forces 0 to 4; force 0 sees 1 as enemy, 2 as neutral, 3 as ally and 4 with a value the
// battle does not know.
class CharacterRelationTest : public zvtest::CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        auto relation = std::make_unique<RelationConfig>();
        for (int32_t a = 0; a < 5; ++a) {
            for (int32_t b = 0; b < 5; ++b) {
                relation->m_Relations[a][b] = a == b ? 1 : -1;
            }
        }
        relation->m_Relations[0][2] = 0;
        relation->m_Relations[0][3] = 1;
        relation->m_Relations[0][4] = 2;
        W().m_ConfigMgr->m_Relation = std::move(relation);
        NewMap(1, 1);
        ASSERT_NE(Load(), nullptr);
    }
    Player* PlayerOf(uint32_t id, int32_t force) {
        Player* p = OtherPlayer(id, 300, 300);
        p->SetForceID(force);
        return p;
    }
    Npc* NpcOf(uint32_t n, int32_t force, uint32_t employer) {
        Npc* npc = Walker(n, 300, 300);
        npc->SetForceID(force);
        npc->m_Employer = employer;
        return npc;
    }
};

TEST_F(CharacterRelationTest, TheForceTableGivesEnemyNeutralAndAlly) {
    Player* a = PlayerOf(10, 0);
    struct Case {
        int32_t force;
        int32_t bits;
    } cases[] = {{1, Bits(R::Enemy)}, {2, Bits(R::Neutrality)}, {3, Bits(R::Ally)}, {4, 0}};
    uint32_t id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        Player* b = PlayerOf(id, c.force);
        Npc* npc = NpcOf(id++, c.force, 0);
        EXPECT_EQ(W().GetRelation(a, b), c.bits);
        EXPECT_EQ(W().GetRelation(a, npc), c.bits);
        EXPECT_EQ(W().GetRelation(npc, a) & Bits(R::Ally), 0);  // force c to 0 is enemy here
    }
    EXPECT_EQ(W().GetRelation(a, a), Bits(R::Self));
}

TEST_F(CharacterRelationTest, TheEmployerDecides) {
    Player* a = PlayerOf(10, 0);
    Player* b = PlayerOf(11, 1);
    // Force 3 would be A's ally, but the NPC belongs to B, A's enemy.
    Npc* ofB = NpcOf(1, 3, b->m_ID);
    Npc* ofA = NpcOf(2, 1, a->m_ID);
    Npc* otherOfA = NpcOf(3, 1, a->m_ID);
    Npc* wild = NpcOf(4, 3, 0);
    EXPECT_EQ(W().GetRelation(a, ofB), Bits(R::Enemy));
    EXPECT_EQ(W().GetRelation(ofB, a), Bits(R::Enemy));
    EXPECT_EQ(W().GetRelation(a, ofA), Bits(R::Ally));
    EXPECT_EQ(W().GetRelation(ofA, a), Bits(R::Ally));
    EXPECT_EQ(W().GetRelation(ofA, ofB), Bits(R::Enemy));
    // One employer's two NPCs: the employer's relation to itself.
    EXPECT_EQ(W().GetRelation(ofA, otherOfA), Bits(R::Self));
    EXPECT_EQ(W().GetRelation(ofA, ofA), Bits(R::Self));
    // An employed NPC and a free one: through the employer, then the force table.
    EXPECT_EQ(W().GetRelation(ofA, wild), Bits(R::Ally));
    // The other way the free NPC's force (3 to 0: enemy) speaks to A.
    EXPECT_EQ(W().GetRelation(wild, ofA), Bits(R::Enemy));
    // An employer the world does not know counts as none.
    Npc* orphan = NpcOf(5, 1, 77);
    EXPECT_EQ(W().GetRelation(a, orphan), Bits(R::Enemy));
}

TEST_F(CharacterRelationTest, WrongKindsAndAbsentTargetsHaveNoRelation) {
    Player* a = PlayerOf(10, 0);
    Npc* npc = NpcOf(1, 1, 0);
    // A player object under an NPC id, and an NPC object under a player id.
    Player* odd = PlayerOf(zvtest::kNpcBase + 50, 1);
    Npc* oddNpc = W().NewNpc(60);
    W().AddNpc(oddNpc, W().GetScene(), 300, 300, 2048);
    EXPECT_EQ(a->GetPlayerRelation(nullptr), 0);
    EXPECT_EQ(a->GetNpcRelation(nullptr), 0);
    EXPECT_EQ(npc->GetPlayerRelation(nullptr), 0);
    EXPECT_EQ(npc->GetNpcRelation(nullptr), 0);
    EXPECT_EQ(a->GetPlayerRelation(odd), 0);
    EXPECT_EQ(npc->GetPlayerRelation(odd), 0);
    EXPECT_EQ(a->GetNpcRelation(oddNpc), 0);
    EXPECT_EQ(npc->GetNpcRelation(oddNpc), 0);
    EXPECT_EQ(W().GetRelation(a, odd), 0);
    EXPECT_EQ(W().GetRelation(nullptr, a), 0);
    EXPECT_EQ(W().GetRelation(a, nullptr), 0);
    // Out of the scene.
    Player* away = W().NewPlayer(12);
    away->SetForceID(1);
    EXPECT_EQ(W().GetRelation(a, away), 0);
    EXPECT_EQ(W().GetRelation(away, a), 0);
}

TEST_F(CharacterRelationTest, GetTargetIsEnemyAsksTheWorld) {
    Player* a = PlayerOf(10, 0);
    Npc* enemy = NpcOf(1, 1, 0);
    Npc* friendly = NpcOf(2, 3, 0);
    EXPECT_TRUE(a->GetTargetIsEnemy(enemy->m_ID));
    EXPECT_FALSE(a->GetTargetIsEnemy(friendly->m_ID));
    EXPECT_FALSE(a->GetTargetIsEnemy(zvtest::kNpcBase + 999));
    EXPECT_FALSE(a->GetTargetIsEnemy(999));
}

}  // namespace
