// Every table description against the columns its readers expect, and one fixture row per
// table that gives each column a distinct value and must fill every field of the record.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ConfigTestUtil.h"
#include "config/ConfigExport.h"

using namespace game;
using game::test::Bytes;

namespace {

// The headers each table is read by, in reading order; "#" marks a numbered group.
const std::map<std::string, std::vector<std::string>>& ExpectedHeaders() {
    // CheckTable compares these lists with the descriptions item by item, so order, spelling and
    // letter case all count; both "Id" and "id" occur. Names that end in a digit, such as
    // BirthPos1 or SkillID_2, are single columns with a field of their own and carry no "#". The
    // map is built on the first call and then shared by reference.
    static const std::map<std::string, std::vector<std::string>> headers = {
        {"UIResSetting", {"Id", "Path"}},
        {"UIWndSetting",
         {"WndType", "ComName", "Package", "Layer", "DestoryTime", "ShowAni", "IsFullScreen",
          "IsModal", "ModalClose", "IsQueueWnd", "IsBatching"}},
        {"MapList",
         {"Id", "UseDynamicIndex", "LogicMapPath", "ResourcePath", "Type", "SyncScene",
          "UseSelfMapRes"}},
        {"CharacterAction", {"Id", "FadeIn", "EffectPath", "AniName"}},
        {"MapDynamicItem", {"Id", "Path#"}},
        {"NpcRepresent",
         {"id", "HeadHeight", "AniMoveSpeed", "path", "UIPath", "EnableDir", "Scale"}},
        {"PlayerRepresent", {"id", "path"}},
        {"BulletRepresent",
         {"id", "Velocity", "IsPassThrough", "TrackType", "Height", "path", "HitEffectPath",
          "DieEffectPath", "DurationFrame", "BirthPos1", "BirthPos2", "TargetEffect",
          "LineEffect"}},
        {"NpcTemplate",
         {"Id", "MoveSpeed", "TouchRange", "RepresentID", "bIsSkillNpc", "AttackSpeed",
          "AttackRange", "SkillID_1", "SkillID_2", "SkillID_3", "ActionIDOnBirth"}},
        {"Skill",
         {"Id", "CastMode", "PrepareFrames", "RecoverFrames", "BulletID", "CanSpeed", "UseFuse",
          "AnimName#", "TagName#", "EffectType", "EffectName", "DurationFrame", "HitEffect",
          "AreaRadius", "AniCount"}},
        {"LevelData", {"Level", "Experience", "MoveSpeedBase", "TouchRange"}},
        {"DoodadTemplate", {"Id", "Kind", "Path"}},
        {"BuffRepresent", {"RepresentID", "EffectPath", "DieEffect"}},
        {"VipInfo", {"VipLevel", "RequireExp", "Privilege#"}},
        {"VipPrivilege", {"Id", "Type", "Param"}},
        {"CardSetting", {"CardID",          "Race",           "Occupation",
                         "IsPlayerCard",    "EmployerCardID", "Quality",
                         "BirthRate",       "MaxLevel",       "NpcTemplateID",
                         "BaseAttributeID", "ActionSound",    "AwakeBeginAttrID",
                         "AddLife",         "AddAttack",      "AddShield",
                         "iconName",        "BigIconName",    "Name",
                         "DamageType",      "Orientation",    "SkinID#"}},
        {"CardUpLevel",
         {"id", "Quality", "Level", "RequireMoney", "RequireStone", "RequireSelfCount",
          "AddAttackRate", "AddShieldRate", "AddLifeRate"}},
        {"CardGroup",
         {"Id", "CardID", "MinStarLevel", "MaxStarLevel", "ApplyType", "NeedOccType",
          "NeedOccCount", "NeedNoOccGroup", "CardSkillIndex", "BuffID", "Icon", "IconBg"}},
        {"CardSkillSetting",
         {"id", "CardID", "SkillIndex", "CardLevel#", "UseSpDesc", "LevelParam1", "LevelParam2",
          "LevelParam3", "LevelParam4", "Desc", "SpecialDesc#"}},
        {"UpSkillPreviewSetting", {"id", "CardID", "SkillIndex", "RequireLevel", "Desc"}},
        {"PresentSetting",
         {"PresentID", "ShowRandomDrop", "DropType#", "DropParam#", "DropCount#",
          "CanSelectAllCard", "SelectCardQuality", "SelectCardCount", "UIShowSweepCard"}},
        {"RedeemSetting",
         {"RedeemID", "Group", "PresentID", "LimitCount", "Price", "FirstDoubleGold",
          "RecurActivityReset", "RecurActivityIndex", "DailyReset", "WeeklyReset", "MonthlyReset",
          "SeasonReset", "GroupReset", "OpenDay", "LastDay", "Desc"}},
        {"RebateSetting",
         {"RebateID", "Group", "Enable", "PresentID", "AchieveType", "AchieveParam", "AchieveCount",
          "LimitCount", "RecurActivityReset", "RecurActivityIndex", "DailyReset", "WeeklyReset",
          "MonthlyReset", "SeasonReset", "CostType", "CostParam", "CostCount", "Desc"}},
        {"PassportSetting",
         {"id", "Group", "Index", "RequireExp", "NormalPresentID", "SpecialPresentID"}},
        {"ShopSetting",
         {"ShopID", "ShopBoxCount", "DayResetCount", "DailyReset", "WeeklyReset", "MonthlyReset"}},
        {"GoodsSetting",
         {"GoodsID", "ShopID", "BoxIndex", "LimitCount", "DropType", "DropParam", "DropCount",
          "CostType", "CostParam", "CostCount"}},
        {"RankPrizePresent",
         {"PresentID", "RankGenre", "PresentType", "MinRank", "MaxRank", "Gold", "Money",
          "DropType1", "DropParam1", "DropCount1", "DropType2", "DropParam2", "DropCount2"}},
        {"CardRes", {"CardID", "Res#"}},
        {"AuctionDropSetting",
         {"Id", "MinRank", "MaxRank", "DropType#", "DropParam#", "DropCount#", "Amount#"}},
        {"SpecialTriggerSetting",
         {"TriggeID", "TriggetCondition", "TriggetParam1", "TriggetParam2", "TriggerTime",
          "TriggerType", "TriggerTypeID"}},
        {"CardSkinSetting",
         {"SkinID", "CardID", "SkinName", "SkinNpcID", "SkinIcon", "SkinBigIcon", "SkinAttrID",
          "Desc", "DropDesc", "IsShow"}},
        {"RandomBoxSetting",
         {"Id", "ShowQuality", "UnlockTime", "PresentID", "IconName", "Name", "Desc"}},
        {"SeasonSpecialCard", {"SeasonIndex", "CardID#", "SeasonCardID"}},
        {"SeasonUnlockCard", {"CardID", "UnlockSeasonIndex", "ReplaceCard#"}},
        {"GuideSetting",
         {"GuideID", "align", "x", "y", "radius", "tipalign", "tipx", "tipy", "handalign", "handx",
          "handy", "Desc"}},
        {"GMCMDSetting",
         {"id", "IsServer", "BtnName", "SearchKey", "cmd", "ParamKeys", "ParamValues"}},
        {"ConfigSetting", {"Id", "value", "values"}},
        {"HeadBox", {"HeadBoxID", "HeadBoxPath", "Quality", "Avenue"}},
        {"RandomRoleName", {"Id", "FirstName", "SecondName"}},
        {"UnLockMapSetting",
         {"Id", "RequireCup", "BgResID", "IslandResID", "EffectResID", "ResourcePath",
          "UseDynamicIndex", "IsBigTemp", "SeasonImg", "SeasonLevel", "RebateID", "ShowBuffIDs"}},
        {"DummyBattleSetting", {"Id", "ShowCup", "HeadIndex", "HeadBoxIndex", "Name"}},
        {"TongLevelSetting",
         {"Level", "MaxMemberCount", "RequireExp", "DayExpLimit", "DayPassportExpLimit"}},
        {"EquipSetting",
         {"EquipID", "Icon", "MaxLvIcon", "DropResID", "AttrID#", "Name", "MaxLvName", "Desc#",
          "IsRandomEquip", "DropWeek"}},
        {"CooperateBattleSetting",
         {"BattleID", "Round", "BossMaxLife", "NpcID1", "BossIcon", "Name", "Tips#"}},
        {"QuestSetting",
         {"QuestID", "UseType", "StarLv", "DayReset", "WeekReset", "PresentID", "AchieveType",
          "AchieveParam", "AchieveCount"}},
        {"MainQuestSetting",
         {"Id", "Group", "Index", "PresentID", "AchieveType", "AchieveParam", "AchieveCount",
          "Desc"}},
        {"SysOpenSetting", {"Id", "OpenCup", "FinishGuide", "FinishQuestID"}},
        {"PetSetting",
         {"PetID",       "BaseAddCup", "LevelAddCup", "NpcID",       "iconName",   "DropRate1",
          "DropRate5",   "DropRate10", "DropRate15",  "DropRate20",  "DropType1",  "DropParam1",
          "DropCount1",  "DropType5",  "DropParam5",  "DropCount5",  "DropType10", "DropParam10",
          "DropCount10", "DropType15", "DropParam15", "DropCount15", "DropType20", "DropParam20",
          "DropCount20", "Name",       "Desc",        "DropDesc"}},
        {"ActivityCardGroupSetting", {"GroupID", "CardID#"}},
        {"RuneBattleSetting",
         {"BattleID", "Round", "BossMaxLife", "NpcID1", "BossIcon", "Name", "Tips#"}},
        {"EggMachineSetting",
         {"MachineID", "iconName", "Name", "Desc", "LevelParam", "DropDesc", "NpcID", "buffIcon",
          "BgResID", "Enable"}},
        {"LoopCardGroupSetting",
         {"GroupID", "RecurActivityIndex", "RecurActivityDay", "GroupIndex", "CardID#"}},
        {"LoopBossTipSetting", {"Index", "NpcID", "BossMaxLife", "BossIcon", "Name", "Tips#"}},
        {"CompeteTypeSetting",
         {"TypeId", "Enable", "AutoJoin", "RequireCupValue", "MaxMemberCount", "TopRankMaxValue",
          "EndTimeType", "EndTimeParam1", "EndTimeParam2"}},
        {"CompeteRewardSetting",
         {"Id", "TypeId", "Rank", "Gold", "Money", "DropType1", "DropParam1", "DropCount1",
          "DropType2", "DropParam2", "DropCount2"}},
        {"CompeteDummySetting", {"Id", "TypeId", "Name", "GuildName", "HeadIndex", "HeadBoxIndex"}},
        {"BattleSceneBuffSetting", {"BuffID", "Icon", "RequireCup", "Name", "Desc"}},
        {"PveSceneBuffSetting", {"Index", "BuffID1", "BuffID2"}},
    };
    return headers;
}

const std::map<std::string, std::string>& ExpectedKeys() {
    // The column whose value becomes the map key. CheckTable tests only the header map for the
    // table's name before it calls at() on this one, so a table needs an entry in both; without
    // one here, at() throws.
    static const std::map<std::string, std::string> keys = {
        {"UIResSetting", "Id"},
        {"UIWndSetting", "WndType"},
        {"MapList", "Id"},
        {"CharacterAction", "Id"},
        {"MapDynamicItem", "Id"},
        {"NpcRepresent", "id"},
        {"PlayerRepresent", "id"},
        {"BulletRepresent", "id"},
        {"NpcTemplate", "Id"},
        {"Skill", "Id"},
        {"LevelData", "Level"},
        {"DoodadTemplate", "Id"},
        {"BuffRepresent", "RepresentID"},
        {"VipInfo", "VipLevel"},
        {"VipPrivilege", "Id"},
        {"CardSetting", "CardID"},
        {"CardUpLevel", "id"},
        {"CardGroup", "Id"},
        {"CardSkillSetting", "id"},
        {"UpSkillPreviewSetting", "id"},
        {"PresentSetting", "PresentID"},
        {"RedeemSetting", "RedeemID"},
        {"RebateSetting", "RebateID"},
        {"PassportSetting", "id"},
        {"ShopSetting", "ShopID"},
        {"GoodsSetting", "GoodsID"},
        {"RankPrizePresent", "PresentID"},
        {"CardRes", "CardID"},
        {"AuctionDropSetting", "Id"},
        {"SpecialTriggerSetting", "TriggeID"},
        {"CardSkinSetting", "SkinID"},
        {"RandomBoxSetting", "Id"},
        {"SeasonSpecialCard", "SeasonIndex"},
        {"SeasonUnlockCard", "CardID"},
        {"GuideSetting", "GuideID"},
        {"GMCMDSetting", "id"},
        {"ConfigSetting", "Id"},
        {"HeadBox", "HeadBoxID"},
        {"RandomRoleName", "Id"},
        {"UnLockMapSetting", "Id"},
        {"DummyBattleSetting", "Id"},
        {"TongLevelSetting", "Level"},
        {"EquipSetting", "EquipID"},
        {"CooperateBattleSetting", "BattleID"},
        {"QuestSetting", "QuestID"},
        {"MainQuestSetting", "Id"},
        {"SysOpenSetting", "Id"},
        {"PetSetting", "PetID"},
        {"ActivityCardGroupSetting", "GroupID"},
        {"RuneBattleSetting", "BattleID"},
        {"EggMachineSetting", "MachineID"},
        {"LoopCardGroupSetting", "GroupID"},
        {"LoopBossTipSetting", "Index"},
        {"CompeteTypeSetting", "TypeId"},
        {"CompeteRewardSetting", "Id"},
        {"CompeteDummySetting", "Id"},
        {"BattleSceneBuffSetting", "BuffID"},
        {"PveSceneBuffSetting", "Index"},
    };
    return keys;
}

// Group kinds take several numbered file columns for one field. List kinds are not groups, as
// their items share a single cell.
bool IsGroup(ColumnKind kind) {
    return kind == ColumnKind::IntGroup || kind == ColumnKind::TextGroup;
}

template <class R, class T>
std::size_t OffsetOf(T R::*field) {
    // offsetof needs a member's name and cannot take a pointer to member, so the offset is
    // measured on a real object: the address of the field minus the address of the record. The
    // probe is never changed, so one for each pair of record and field type is enough.
    static const R probe{};
    return static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe.*field)) -
                                    reinterpret_cast<const char*>(&probe));
}

template <class R>
std::size_t FieldOffset(const TableColumn<R>& c) {
    // The kind tells which of the column's pointers to member applies. A list and a group of
    // integers fill the same type of field and so share a pointer; what differs is how the file
    // spells them.
    switch (c.kind) {
        case ColumnKind::Int:
            return OffsetOf(c.intField);
        case ColumnKind::Float:
            return OffsetOf(c.floatField);
        case ColumnKind::Text:
            return OffsetOf(c.textField);
        case ColumnKind::IntList:
        case ColumnKind::IntGroup:
            return OffsetOf(c.intListField);
        case ColumnKind::FloatList:
            return OffsetOf(c.floatListField);
        case ColumnKind::TextGroup:
            return OffsetOf(c.textListField);
    }
    // No field can lie at this offset, so a kind that the switch does not handle cannot pass for a
    // real field.
    return SIZE_MAX;
}

// The field of one column as text: numbers in decimal, list items joined by "|".
template <class R>
std::string FieldText(const R& record, const TableColumn<R>& c) {
    // The bar goes before each item but the first, so an empty list gives empty text and 2, 3, 4
    // gives "2|3|4". CheckTable builds its expected text in the same form.
    auto join = [](const auto& list, auto toText) {
        std::string text;
        for (std::size_t i = 0; i < list.size(); ++i)
            text += (i ? "|" : "") + toText(list[i]);
        return text;
    };
    // For a float this writes six decimals, so 1.5 becomes "1.500000". The fixture writes its
    // floats with the same function, which is why the two texts can be compared directly.
    auto number = [](auto v) { return std::to_string(v); };
    // Texts need no conversion, but join expects a function, so this one returns its argument.
    auto same = [](const std::string& v) { return v; };
    switch (c.kind) {
        case ColumnKind::Int:
            return std::to_string(record.*c.intField);
        case ColumnKind::Float:
            return std::to_string(record.*c.floatField);
        case ColumnKind::Text:
            return record.*c.textField;
        case ColumnKind::IntList:
        case ColumnKind::IntGroup:
            return join(record.*c.intListField, number);
        case ColumnKind::FloatList:
            return join(record.*c.floatListField, number);
        case ColumnKind::TextGroup:
            return join(record.*c.textListField, same);
    }
    return {};
}

// Checks one table in three steps: the description against the expected lists, the columns against
// the record's fields, and a generated file against the record it loads into. The load function
// and the map must belong to the same ConfigExport, because the record that load creates is then
// looked up in map.
template <class R, class LoadFn>
void CheckTable(const std::string& name, const TableSchema<R>& schema, LoadFn load,
                const OrderedMap<int32_t, R>& map) {
    SCOPED_TRACE(name);
    // Returning here keeps at() below from throwing for a table that the list of headers lacks.
    ASSERT_TRUE(ExpectedHeaders().count(name));
    std::vector<std::string> described;
    for (const auto& c : schema.columns) {
        // The mark is added in the notation of the expected lists, so a column that changes
        // between single and group fails the comparison even if its name stays the same.
        described.push_back(std::string(c.header) + (IsGroup(c.kind) ? "#" : ""));
    }
    EXPECT_EQ(described, ExpectedHeaders().at(name));
    EXPECT_EQ(schema.keyColumn, ExpectedKeys().at(name));

    // Each field of the record is filled by exactly one column.
    std::set<std::size_t> offsets;
    // A set keeps equal offsets once, so two columns with the same field make it smaller than the
    // list of columns.
    for (const auto& c : schema.columns)
        offsets.insert(FieldOffset(c));
    EXPECT_EQ(offsets.size(), schema.columns.size()) << "two columns fill one field";
    // Together with the check above this pairs columns and fields one to one: five columns with
    // five different offsets still fail when the record has six fields. A field added to a record
    // therefore needs a column in its description.
    EXPECT_EQ(game::test::FieldCount<R>(), schema.columns.size()) << "a field no column fills";

    // One header and one data cell per file column, written last column first so that nothing
    // depends on the file's column order; groups get three numbered columns, lists two items.
    std::vector<std::pair<std::string, std::string>> fileColumns{{"Unread", "junk"}};
    std::vector<std::string> expected;
    // The key of the fixture row, needed for the lookup after loading. It is taken from the key
    // column's cell while the cells are made.
    int32_t key = 0;
    // One counter runs through all the columns and never goes back, so a value that lands in the
    // wrong field is seen as a mismatch.
    int n = 0;
    for (const auto& c : schema.columns) {
        std::string header(c.header);
        std::vector<std::string> items;
        switch (c.kind) {
            case ColumnKind::Int:
                // The first cell of a table gives 1017 if it is an integer, and the next integer
                // after it 1034. None of them is 0, so an unfilled field cannot look right.
                items = {std::to_string(1000 + 17 * ++n)};
                // The key can be taken only from an integer column. With a key column of another
                // kind, key would stay 0 and the lookup below would find nothing.
                if (header == schema.keyColumn)
                    key = std::stoi(items[0]);
                break;
            case ColumnKind::Float:
                // Halves and quarters are exact in binary, so the value survives being written as
                // text, read back and written again.
                items = {std::to_string(++n + 0.5f)};
                break;
            case ColumnKind::Text:
                items = {"text " + std::to_string(++n)};
                break;
            case ColumnKind::IntList:
                // The items of a braced list are evaluated from left to right, so the two
                // increments have a fixed order. As arguments of an ordinary function call they
                // would not.
                items = {std::to_string(++n), std::to_string(++n)};
                break;
            case ColumnKind::FloatList:
                items = {std::to_string(++n + 0.25f), std::to_string(++n + 0.75f)};
                break;
            case ColumnKind::IntGroup:
            case ColumnKind::TextGroup:
                for (int i = 1; i <= 3; ++i) {
                    // One branch runs for each item, so the counter moves by one either way. A
                    // text group that starts at 5 gets "item 5", "item 6" and "item 7".
                    items.push_back(c.kind == ColumnKind::IntGroup ? std::to_string(++n)
                                                                   : "item " + std::to_string(++n));
                }
                break;
        }
        // The joined text has two uses: it is the file's cell for a column that is not a group,
        // and for all kinds it is what FieldText must return.
        std::string joined;
        for (std::size_t i = 0; i < items.size(); ++i)
            joined += (i ? "|" : "") + items[i];
        // A group is spread over the file as Name1 to Name3 with one item in each, and the record
        // must bring the items together again. Integers 2, 3 and 4 under CardID become the columns
        // CardID1 to CardID3 and are expected back as "2|3|4".
        if (IsGroup(c.kind)) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                fileColumns.emplace_back(header + std::to_string(i + 1), items[i]);
            }
        } else {
            fileColumns.emplace_back(header, joined);
        }
        // One text is added for each column of the description, whatever number of file columns it
        // took, so the index here matches schema.columns in the final loop.
        expected.push_back(joined);
    }
    std::string bytes;
    // The first pass writes the headers and the second the cells. Both walk the list backwards in
    // the same way, which keeps each cell under its header.
    for (int line = 0; line < 2; ++line) {
        for (auto it = fileColumns.rbegin(); it != fileColumns.rend(); ++it) {
            bytes += (line == 0 ? it->first : it->second);
            // The reversed walk ends at the "Unread" entry, which was put in first; it closes the
            // line with a newline where the others end in a tab. No description names that column,
            // so its text must be skipped.
            bytes += std::next(it) == fileColumns.rend() ? "\n" : "\t";
        }
    }

    ASSERT_TRUE(load(name + ".bytes", Bytes(bytes)));
    // One data row must give one record. A larger count would mean that the header or the end of
    // the file was taken for a row.
    ASSERT_EQ(map.Size(), 1u);
    const R* record = map.Find(key);
    ASSERT_NE(record, nullptr);
    // Values are compared as text, so one loop serves all kinds, and the header in the message
    // tells which column differs.
    for (std::size_t i = 0; i < schema.columns.size(); ++i) {
        EXPECT_EQ(FieldText(*record, schema.columns[i]), expected[i])
            << "column " << schema.columns[i].header;
    }
}

TEST(TableSchemaTest, EveryColumnOfEveryTableFillsItsField) {
    // Collects the names that the table list yields. The count at the end fails when an expected
    // entry has no table; a table without an expected entry is stopped inside CheckTable.
    std::set<std::string> checked;
// The table list calls this macro with a record type and the name of its map. The rest is built
// from the type's name: for Skill it uses SkillSchema(), LoadSkill and the text "Skill", so these
// names must agree for each table. Each table gets a new ConfigExport. A failed ASSERT inside
// CheckTable leaves only that function, so the remaining tables are still checked.
#define ZV_CHECK_TABLE(R, map)                                      \
    {                                                               \
        ConfigExport configs;                                       \
        CheckTable<R>(                                              \
            #R, R##Schema(),                                        \
            [&](const std::string& f, std::span<const uint8_t> a) { \
                return configs.Load##R(f, a);                       \
            },                                                      \
            configs.map);                                           \
        checked.insert(#R);                                         \
    }
    // Expands to one block for each table in the list, so a table added there is tested without a
    // change to this function.
    ZV_CONFIG_TABLES(ZV_CHECK_TABLE)
#undef ZV_CHECK_TABLE
    EXPECT_EQ(checked.size(), ExpectedHeaders().size());
}

// The header row alone, with every column its readers expect (groups as Name1 and Name2).
std::string HeaderOnlyFile(const std::string& name) {
    std::string bytes;
    // Uses at(), which throws for an unknown table, so the caller looks the name up first.
    for (const std::string& header : ExpectedHeaders().at(name)) {
        if (!bytes.empty())
            bytes += "\t";
        // A group becomes two numbered columns: "DropType#" gives DropType1 and DropType2. The
        // numbering has to start at 1, because a group without its first column is no group.
        if (header.ends_with('#')) {
            std::string group = header.substr(0, header.size() - 1);
            bytes += group + "1\t" + group + "2";
        } else {
            bytes += header;
        }
    }
    // The newline ends the header line and no row follows. A second newline would be a blank row,
    // which loads as a record with key 0.
    return bytes + "\n";
}

TEST(TableSchemaTest, HeaderOnlyFileOfEveryTableIsEmpty) {
    std::set<std::string> checked;
// All expansions share one source line, so the trace is what tells which table failed. The ASSERT
// stands in the test body itself, so a table without expected headers ends the whole test before
// HeaderOnlyFile can throw. The log capture is created before the load, since a header-only file
// must load without logging an error as well as leave the map empty.
#define ZV_CHECK_HEADER_ONLY(R, map)                                          \
    {                                                                         \
        SCOPED_TRACE(#R);                                                     \
        ASSERT_TRUE(ExpectedHeaders().count(#R));                             \
        game::test::LogCapture log;                                           \
        ConfigExport configs;                                                 \
        EXPECT_TRUE(configs.Load##R(#R ".bytes", Bytes(HeaderOnlyFile(#R)))); \
        EXPECT_TRUE(configs.map.Empty());                                     \
        EXPECT_TRUE(log.Errors().empty());                                    \
        checked.insert(#R);                                                   \
    }
    ZV_CONFIG_TABLES(ZV_CHECK_HEADER_ONLY)
#undef ZV_CHECK_HEADER_ONLY
    EXPECT_EQ(checked.size(), ExpectedHeaders().size());
}

}  // namespace
