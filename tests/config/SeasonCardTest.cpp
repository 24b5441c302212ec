// Season cards follow the world's current season, reached through the application.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ConfigTestUtil.h"
#include "app/App.h"
#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "world/World.h"

using namespace game;
using game::test::Bytes;

namespace {

// Gives each test its own world and its own empty tables. Tests load text first, then set the
// season on the world; the manager is never handed the world directly.
class SeasonCardTest : public ::testing::Test {
protected:
    SeasonCardTest() {
        m_App.m_World = std::make_unique<World>();
        m_Manager.m_Configs = std::make_unique<ConfigExport>();
    }
    // The destructor body runs before the members are destroyed, so the world goes while the app
    // is still whole.
    ~SeasonCardTest() override { m_App.m_World.reset(); }

    void Load(const std::string& seasons, const std::string& settings) {
        ASSERT_TRUE(
            m_Manager.m_Configs->LoadSeasonSpecialCard("SeasonSpecialCard.bytes", Bytes(seasons)));
        ASSERT_TRUE(m_Manager.m_Configs->LoadConfigSetting("ConfigSetting.bytes", Bytes(settings)));
    }
    void Season(int32_t index) { m_App.m_World->m_SeasonIndex = index; }

    App m_App;
    ConfigManager m_Manager;
};

const char kSeasons[] =
    "SeasonIndex\tCardID1\tCardID2\tSeasonCardID\n"
    "1\t5\t6\t905\n"
    "2\t7\t\t907\n";

TEST_F(SeasonCardTest, SpecialCardsOfTheCurrentSeasonWhileSwitchedOn) {
    Load(kSeasons, "Id\tvalue\n75\t1\n");
    Season(2);
    EXPECT_TRUE(m_Manager.IsSeasonSpecialCard(7));
    EXPECT_FALSE(m_Manager.IsSeasonSpecialCard(5)) << "a card of another season";
    Season(3);
    // Unlike GetSeasonCardID, this check does not fall back to the row of season 1.
    EXPECT_FALSE(m_Manager.IsSeasonSpecialCard(7)) << "a season without a row has none";
}

TEST_F(SeasonCardTest, SwitchedOffNoCardIsSpecial) {
    // Card 5 does belong to season 1, so the value 0 in setting 75 is what makes the answer false.
    Load(kSeasons, "Id\tvalue\n75\t0\n");
    Season(1);
    EXPECT_FALSE(m_Manager.IsSeasonSpecialCard(5));
}

TEST_F(SeasonCardTest, SeasonCardFallsBackToSeasonOne) {
    // There is no setting 75 here, so the season card does not depend on that switch.
    Load(kSeasons, "Id\tvalue\n");
    Season(2);
    EXPECT_EQ(m_Manager.GetSeasonCardID(), 907);
    Season(9);
    EXPECT_EQ(m_Manager.GetSeasonCardID(), 905);
    EXPECT_EQ(m_Manager.GetDefaultSeasonCardID(), 905);
}

TEST_F(SeasonCardTest, NoSeasonOneGivesZero) {
    // With neither a row for season 4 nor one for season 1, the fallback ends at 0.
    Load("SeasonIndex\tSeasonCardID\n2\t907\n", "Id\tvalue\n");
    Season(4);
    EXPECT_EQ(m_Manager.GetSeasonCardID(), 0);
    EXPECT_EQ(m_Manager.GetDefaultSeasonCardID(), 0);
}

}  // namespace
