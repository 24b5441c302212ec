/*
 * Pins the numbers behind shared constants, enumerations and event types, so that a change which
 * renumbers one of them fails here. Relations between constants are checked with static_assert and
 * stop the build, while the enumeration values sit in tables whose rows carry a name for the
 * failure message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/EventType.h"
#include "core/LogicDef.h"
#include "core/ResultDef.h"

using namespace game;

namespace {

// A scoped enumeration does not convert to an integer by itself, so the tables need this cast to
// hold values of many enumeration types in one int32_t column.
template <class E>
constexpr int32_t N(E value) {
    return static_cast<int32_t>(value);
}

TEST(LogicDefTest, SameRecurActivityIndex) {
    struct Case {
        int32_t index, check;
        bool same;
    };
    // The rows follow a cycle of four that starts at 1: 1, 5, 9 and 13 belong together, and so do
    // 4, 8, 12 and 16. Zero stands outside the cycle; it matches itself but not 4, although both
    // leave no remainder when divided by 4.
    for (Case c : {Case{1, 5, true}, Case{8, 4, true}, Case{4, 5, false}, Case{0, 4, false},
                   Case{1, 13, true}, Case{2, 6, true}, Case{9, 5, true}, Case{6, 7, false},
                   Case{0, 0, true}, Case{12, 16, true}, Case{3, 7, true}}) {
        EXPECT_EQ(LogicDef::IsSameRecurActivityIndex(c.index, c.check), c.same)
            << c.index << " vs " << c.check;
    }
}

TEST(LogicDefTest, ConstantsThatTheServerShares) {
    static_assert(LogicDef::MAX_X_COORDINATE == (1 << LogicDef::MAX_X_COORDINATE_BIT) - 1);
    // Coordinates count from 0, so the product of the three sizes is one more than the largest
    // coordinate.
    static_assert(LogicDef::MAX_X_COORDINATE + 1 ==
                  LogicDef::TILE_LEN * LogicDef::REGION_GRID_WIDTH * LogicDef::MAX_REGION_WIDTH);
    static_assert(LogicDef::MAX_Z_POINT == (1 << LogicDef::MAX_Z_POINT_BIT_NUM) - 1);
    static_assert(LogicDef::MAX_MOVE_STATE_VALUE == (1 << LogicDef::MAX_MOVE_STATE_BIT_NUM) - 1);
    static_assert(LogicDef::MAX_LIFE_VALUE == (1 << 30) - 1);
    // The constant is one float step below the nearest float to pi, about 3.1415925 instead of
    // 3.1415927. Swapping in the standard constant would change the last bit and fail this exact
    // comparison.
    EXPECT_EQ(LogicDef::GAME_PI, std::nextafter(std::numbers::pi_v<float>, 0.0f));
    EXPECT_STREQ(LogicDef::IDLE_ANI, "battle_idle");
}

TEST(LogicDefTest, EnumerationNumbersOnTheWire) {
    using L = LogicDef;
    struct Case {
        const char* name;
        int32_t value, expected;
    };
    // Where an enumeration simply counts on, adding or removing a member ahead of Total shifts
    // Total, so those rows guard more than one name. SCENE_OBJ_RELATION_TYPE::All is compared with
    // the OR of its six parts instead of a number, so a bit added to All alone fails as well.
    const Case cases[] = {
        {"MOVE_STATE::OnWalk", N(L::MOVE_STATE::OnWalk), 2},
        {"MOVE_STATE::OnDeath", N(L::MOVE_STATE::OnDeath), 12},
        {"MOVE_STATE::Total", N(L::MOVE_STATE::Total), 22},
        {"SCENE_OBJ_RELATION_TYPE::All", N(L::SCENE_OBJ_RELATION_TYPE::All),
         N(L::SCENE_OBJ_RELATION_TYPE::None) | N(L::SCENE_OBJ_RELATION_TYPE::Self) |
             N(L::SCENE_OBJ_RELATION_TYPE::Ally) | N(L::SCENE_OBJ_RELATION_TYPE::Enemy) |
             N(L::SCENE_OBJ_RELATION_TYPE::Neutrality) | N(L::SCENE_OBJ_RELATION_TYPE::Party)},
        {"MAP_TYPE::emtInvalid", N(L::MAP_TYPE::emtInvalid), -1},
        {"SSKILL_CAST_MODE::scmTotal", N(L::SSKILL_CAST_MODE::scmTotal), 13},
        {"PLAYER_SOCKET_CONNECT_STATE::ReconnectCheckAccount",
         N(L::PLAYER_SOCKET_CONNECT_STATE::ReconnectCheckAccount), 8},
        {"CHARACTER_CHAT_TYPE::World", N(L::CHARACTER_CHAT_TYPE::World), 17},
        {"CHARACTER_CHAT_TYPE::Total", N(L::CHARACTER_CHAT_TYPE::Total), 28},
        {"CURRENCY_TYPE::Invalid", N(L::CURRENCY_TYPE::Invalid), -1},
        {"CURRENCY_TYPE::Total", N(L::CURRENCY_TYPE::Total), 15},
        {"DROP_TYPE::dtCurrency", N(L::DROP_TYPE::dtCurrency), 8},
        {"DROP_TYPE::dtTotal", N(L::DROP_TYPE::dtTotal), 51},
        {"PRESENT_TYPE::sptTotal", N(L::PRESENT_TYPE::sptTotal), 15},
        {"SYS_TYPE::Tong", N(L::SYS_TYPE::Tong), 7},
        {"SYS_TYPE::Total", N(L::SYS_TYPE::Total), 27},
        {"CARD_OCCUPATION::coTotal", N(L::CARD_OCCUPATION::coTotal), 9},
        {"FETCH_PLAYER_TYPE::Total", N(L::FETCH_PLAYER_TYPE::Total), 13},
        {"ResultDef::ERROR_CODE_TYPE::ectTongErrorCode",
         N(ResultDef::ERROR_CODE_TYPE::ectTongErrorCode), 8},
        {"ResultDef::Skill::srcTotal", N(ResultDef::Skill::srcTotal), 45},
        {"ResultDef::SwitchMap::smrcTotal", N(ResultDef::SwitchMap::smrcTotal), 15},
        {"ResultDef::SQUAD_NOTIFY_CODE::epncTotal", N(ResultDef::SQUAD_NOTIFY_CODE::epncTotal), 37},
        {"ResultDef::CHITCHAT_RESULT_CODE::ccrcTotal",
         N(ResultDef::CHITCHAT_RESULT_CODE::ccrcTotal), 18},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, c.expected) << c.name;
    }
}

TEST(EventTypeTest, FamilyBoundsAndSpotValues) {
    struct Case {
        const char* name;
        int32_t value, expected;
    };
    // The families lie on one number line, each starting right after the Total of the one before:
    // G ends at 28 and S_Invalid is 29, S ends at 36 and N_Invalid is 37, N ends at 175 and
    // W_Invalid is 176. The spot values inside a family catch a shift that its bounds would not
    // show, such as two members changing places.
    const Case cases[] = {
        {"G_Invalid", EVENT_TYPE_G_Invalid, 0},
        {"G_HandshakeResult", EVENT_TYPE_G_HandshakeResult, 1},
        {"G_RoleDataError", EVENT_TYPE_G_RoleDataError, 27},
        {"G_Total", EVENT_TYPE_G_Total, 28},
        {"S_Invalid", EVENT_TYPE_S_Invalid, 29},
        {"S_Total", EVENT_TYPE_S_Total, 36},
        {"N_Invalid", EVENT_TYPE_N_Invalid, 37},
        {"N_OnEnterScene", EVENT_TYPE_N_OnEnterScene, 41},
        {"N_OnSyncTongBattleRank", EVENT_TYPE_N_OnSyncTongBattleRank, 161},
        {"N_Total", EVENT_TYPE_N_Total, 175},
        {"W_Invalid", EVENT_TYPE_W_Invalid, 176},
        {"W_Total", EVENT_TYPE_W_Total, 188},
        {"UI_OnPanelShow", EVENT_TYPE_UI_OnPanelShow, 194},
        {"UI_LogError", EVENT_TYPE_UI_LogError, 199},
        {"UI_Total", EVENT_TYPE_UI_Total, 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, c.expected) << c.name;
    }
}

}  // namespace
