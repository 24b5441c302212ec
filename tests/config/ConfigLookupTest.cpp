// The lookup helpers of the configuration manager over tables read straight from text.
#include <gtest/gtest.h>

#include <string>

#include "ConfigTestUtil.h"
#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "world/Npc.h"

using namespace game;
using game::test::Bytes;

namespace {

class ConfigLookupTest : public ::testing::Test {
protected:
    ConfigLookupTest() { m_Manager.m_Configs = std::make_unique<ConfigExport>(); }
    ConfigExport& Configs() { return *m_Manager.m_Configs; }

    ConfigManager m_Manager;
};

TEST_F(ConfigLookupTest, SkillTagByAnimationCount) {
    ASSERT_TRUE(Configs().LoadSkill("Skill.bytes",
                                    Bytes("Id\tAniCount\tAnimName1\tAnimName2\tTagName1\tTagName2\n"
                                          "1\t2\tatk1\tatk2\ttag1\t\n"
                                          "2\t1\tcast\tcast2\tfx\tfx2\n"
                                          "3\t0\tcast\t\t\t\n"
                                          "4\t3\ta\tb\tt1\tt2\n")));
    struct Row {
        int32_t skill, index;
        std::string tag, anim;
    } rows[] = {
        {1, 1, "tag1", "atk1"}, {1, 2, "", "atk2"},   {1, 0, "", ""},     {1, -1, "", ""},
        {2, 0, "fx", "cast"},   {2, 9, "fx", "cast"}, {3, 1, "", "cast"}, {4, 3, "", ""},
        {4, 2, "t2", "b"},      {999, 1, "", ""},
    };
    for (const Row& row : rows) {
        std::string tag = "old", anim = "old";
        m_Manager.GetSkillTag(row.skill, row.index, tag, anim);
        EXPECT_EQ(tag, row.tag) << row.skill << "/" << row.index;
        EXPECT_EQ(anim, row.anim) << row.skill << "/" << row.index;
    }
}

TEST_F(ConfigLookupTest, MapDynamicPathIsOneBased) {
    ASSERT_TRUE(Configs().LoadMapDynamicItem(
        "MapDynamicItem.bytes", Bytes("Id\tPath1\tPath2\n13\tmodel/door_a\tmodel/door_b\n")));
    EXPECT_EQ(m_Manager.GetMapDynamicPath(13, 0), "");
    EXPECT_EQ(m_Manager.GetMapDynamicPath(13, 1), "model/door_a");
    EXPECT_EQ(m_Manager.GetMapDynamicPath(13, 2), "model/door_b");
    EXPECT_EQ(m_Manager.GetMapDynamicPath(13, 3), "");
    EXPECT_EQ(m_Manager.GetMapDynamicPath(13, -1), "");
    EXPECT_EQ(m_Manager.GetMapDynamicPath(14, 1), "");
}

TEST_F(ConfigLookupTest, UIResPathOrEmpty) {
    ASSERT_TRUE(
        Configs().LoadUIResSetting("UIResSetting.bytes", Bytes("Id\tPath\n2\teffect/fade_in\n")));
    EXPECT_EQ(m_Manager.GetUIResPath(2), "effect/fade_in");
    EXPECT_EQ(m_Manager.GetUIResPath(0), "");
}

const char kTemplates[] =
    "Id\tMoveSpeed\tTouchRange\tRepresentID\tbIsSkillNpc\n"
    "0\t40\t16\t900\t0\n"
    "1001\t64\t32\t101\t1\n";

TEST_F(ConfigLookupTest, LoadFromTemplateFillsTheNpc) {
    ASSERT_TRUE(Configs().LoadNpcTemplate("NpcTemplate.bytes", Bytes(kTemplates)));
    Npc npc;
    ASSERT_TRUE(m_Manager.LoadFromTemplate(1001, &npc, 5));
    EXPECT_EQ(npc.m_TemplateID, 1001);
    EXPECT_EQ(npc.m_Level, 5);
    EXPECT_EQ(npc.m_MoveSpeed, 64);
    EXPECT_EQ(npc.m_TouchRange, 32);
    EXPECT_EQ(npc.m_ModelID, 101);
    EXPECT_TRUE(npc.m_IsSkillNpc);
    EXPECT_EQ(npc.m_NpcTemplate, Configs().GetNpcTemplate(1001));
}

TEST_F(ConfigLookupTest, LoadFromTemplateFallsBackToTemplateZeroAndKeepsTheAskedId) {
    ASSERT_TRUE(Configs().LoadNpcTemplate("NpcTemplate.bytes", Bytes(kTemplates)));
    Npc npc;
    ASSERT_TRUE(m_Manager.LoadFromTemplate(4242, &npc, 0));
    EXPECT_EQ(npc.m_TemplateID, 4242);
    EXPECT_EQ(npc.m_Level, 1);
    EXPECT_EQ(npc.m_ModelID, 900);
    EXPECT_FALSE(npc.m_IsSkillNpc);
    EXPECT_EQ(npc.m_NpcTemplate, Configs().GetNpcTemplate(0));
    EXPECT_FALSE(m_Manager.LoadFromTemplate(1001, nullptr, 1));
}

TEST_F(ConfigLookupTest, LoadFromTemplateFailsWithoutEitherTemplate) {
    ASSERT_TRUE(Configs().LoadNpcTemplate("NpcTemplate.bytes", Bytes("Id\tMoveSpeed\n1001\t64\n")));
    Npc npc;
    npc.m_TemplateID = 7;
    EXPECT_FALSE(m_Manager.LoadFromTemplate(4242, &npc, 3));
    EXPECT_EQ(npc.m_TemplateID, 7) << "left untouched";
}

}  // namespace
