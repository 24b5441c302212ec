// The configuration manager's whole load through the asset loader, from a scratch package folder
// that each test fills: registration, dispatch by asset name, the failure lines, the language
// files and a second load.
#include "config/ConfigManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ConfigTestUtil.h"
#include "config/AttributeConfig.h"
#include "config/ConfigExport.h"
#include "config/RelationConfig.h"
#include "platform/assets/AssetSystem.h"
#include "services/Loader.h"
#include "tests/support/AssetTestSupport.h"

using namespace game;
using game::test::Bytes;
using game::test::LogCapture;
using zvtest::PumpUntil;
using zvtest::ScratchFolders;

namespace {

// Every registered file name, in registration order, as Init builds the list.
std::vector<std::string> RegisteredNames() {
    // The three Init calls append to the same two vectors, so the order of the calls fixes the
    // positions of the names. The loaders are gathered only because Init takes both lists; they
    // are dropped on return together with the config objects that registered them.
    std::vector<std::string> names;
    std::vector<LoadSettingCallBack> loaders;
    ConfigExport configs;
    configs.Init(names, loaders);
    RelationConfig relation;
    relation.Init(names, loaders);
    AttributeConfig attribute;
    attribute.Init(names, loaders);
    // Language files have no config class of their own here, so their names come straight from
    // LAN_FILE_PATHS and follow in the order in which it iterates.
    for (const auto& [type, file] : ConfigManager::LAN_FILE_PATHS) {
        names.emplace_back(file);
    }
    return names;
}

// LAN_FILE_PATHS is searched by its second member, the file name, so this is a walk over the
// entries and not a lookup by language type.
bool IsLanguageFile(const std::string& name) {
    return std::any_of(ConfigManager::LAN_FILE_PATHS.begin(), ConfigManager::LAN_FILE_PATHS.end(),
                       [&](const auto& entry) { return entry.second == name; });
}

// A small valid content per registered file: one row for a few tables, header rows elsewhere,
// and a text per language file that names its file.
std::string ContentOf(const std::string& name) {
    // Key 1001 holds the file's own name, so a later GetStr(type, 1001) shows which file filled
    // that language.
    if (IsLanguageFile(name)) {
        return "{\"1001\":\"" + name + "\",\"title\":\"标题\"}";
    }
    // Forces 0 and 1 are friendly to themselves and hostile to each other: the pair 0, 1 gives -1
    // and the pair 1, 1 gives 1.
    if (name == "RelationInfo.bytes") {
        return "Id\t0\t1\n0\t1\t-1\n1\t-1\t1\n";
    }
    if (name == "CardAttribute.bytes" || name == "AwakeAttribute.bytes") {
        return "id\tKey1\tValueA1\tValueB1\n1\t26\t80\t0\n";
    }
    if (name == "UIResSetting.bytes") {
        return "Id\tPath\n2\teffect/fade_in\n7\tsound/click\n";
    }
    // Two rows share group 1, so the group index must give exactly 11 and 12; an index filled
    // twice would show up as four ids.
    if (name == "RedeemSetting.bytes") {
        return "RedeemID\tGroup\n11\t1\n12\t1\n";
    }
    // Both rows belong to card 5 but differ in SkillIndex. The pair of the two has to be unique,
    // and (5, 2) leads to row 502.
    if (name == "CardSkillSetting.bytes") {
        return "id\tCardID\tSkillIndex\n501\t5\t1\n502\t5\t2\n";
    }
    if (name == "Skill.bytes") {
        return "Id\tAniCount\tAnimName1\tTagName1\n101\t1\tattack\tslash\n";
    }
    // A header without rows is enough for the remaining tables: they load as empty and log no
    // error.
    return "Id\n";
}

// Each test calls WriteFolder first and RunInit after it, because Init reads the package folder
// that WriteFolder fills. Tests that change nothing get a folder in which every registered file is
// present and valid.
class ConfigManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Loader::Ins().Init();
        m_Names = RegisteredNames();
    }
    void TearDown() override {
        // The order matters: the manager lets go of its state, then the pending asset work is
        // pumped until idle, and only then is the shared loader initialised again for the next
        // test.
        m_Manager.UnInit();
        zvtest::PumpUntilIdle();
        Loader::Ins().Init();
    }

    // Writes every registered file under files/ and a catalog that leads each address to the
    // file named by `target` (the address's own file unless the map says otherwise). Files
    // named in `contents` get that content instead of their own.
    void WriteFolder(const std::map<std::string, std::string>& target = {},
                     const std::map<std::string, std::string>& contents = {},
                     const std::set<std::string>& unwritten = {}) {
        std::string catalog = "{";
        for (const std::string& name : m_Names) {
            auto to = target.find(name);
            const std::string file = to == target.end() ? name : to->second;
            // The catalog starts as a single brace, so a size above 1 means that an entry is
            // already there and a comma is due. The inner parentheses build a std::string first;
            // without them two character pointers would be added, which doesn't compile.
            catalog +=
                (catalog.size() > 1 ? "," : "") + ("\"" + name + "\":\"files/" + file + "\"");
            // An unwritten file keeps its catalog entry, so its address still resolves but leads
            // to nothing on disk.
            if (!unwritten.contains(name)) {
                auto content = contents.find(name);
                // The content goes under the file's own name even when `target` redirects its
                // address: only the catalog entry changes, never the file.
                m_Folders.Write("package/files/" + name,
                                content == contents.end() ? ContentOf(name) : content->second);
            }
        }
        // Contents for names that are not registered, such as Readme.bytes, were not reached by
        // the loop above and are written here without an address of their own.
        for (const auto& [name, content] : contents) {
            if (std::find(m_Names.begin(), m_Names.end(), name) == m_Names.end()) {
                m_Folders.Write("package/files/" + name, content);
            }
        }
        m_Folders.Write("package/catalog.json", catalog + "}");
    }

    // Gives false both when the load fails and when pumping ends before the task is done; the
    // second case also fails the test. IsDone is asked again before TryResult is dereferenced, so
    // an unfinished task is never read.
    bool RunInit() {
        auto task = m_Manager.Init();
        EXPECT_TRUE(PumpUntil([&] { return task.IsDone(); }));
        return task.IsDone() && *task.TryResult();
    }

    // The text has no space between the first number and "Setting Count", and the comparison is
    // exact: 83 loaded files give "Download Count:83Setting Count: 84".
    std::string CountLine(std::size_t loaded) const {
        return "Download File Error. File Count Error.Download Count:" + std::to_string(loaded) +
               "Setting Count: " + std::to_string(m_Names.size());
    }

    // Members are destroyed in reverse order, so the manager goes before the log capture and the
    // scratch folders that it was used with.
    ScratchFolders m_Folders;
    LogCapture m_Log;
    ConfigManager m_Manager;
    std::vector<std::string> m_Names;
};

TEST_F(ConfigManagerTest, RegistersTablesThenRelationAttributesAndLanguagesOnce) {
    // 58 tables at 0 to 57, the relation file at 58, two attribute files at 59 and 60, then 23
    // language files from 61 on: 58 + 1 + 2 + 23 = 84. Adding a table shifts all the later
    // positions, so both counts have to be changed together.
    const std::size_t tables = 58;
    ASSERT_EQ(m_Names.size(), 84u);
    EXPECT_EQ(m_Names.front(), "UIResSetting.bytes");
    EXPECT_EQ(m_Names[15], "CardSetting.bytes");
    EXPECT_EQ(m_Names[17], "ConfigSetting.bytes");
    EXPECT_EQ(m_Names[tables - 1], "PveSceneBuffSetting.bytes");
    EXPECT_EQ(m_Names[tables], "RelationInfo.bytes");
    EXPECT_EQ(m_Names[tables + 1], "CardAttribute.bytes");
    EXPECT_EQ(m_Names[tables + 2], "AwakeAttribute.bytes");
    EXPECT_EQ(m_Names[tables + 3], "Login.bytes");
    EXPECT_EQ(m_Names.back(), "SceneBuffTB.bytes");
    // A set drops duplicates, so equal sizes prove that no name is registered twice. Files are
    // dispatched by name, which needs this.
    EXPECT_EQ(std::set<std::string>(m_Names.begin(), m_Names.end()).size(), m_Names.size());

    WriteFolder();
    ASSERT_TRUE(RunInit());
    // The manager's own list is compared with the one built by RegisteredNames, which shows that
    // the helper mirrors Init; the other tests rely on that.
    EXPECT_EQ(m_Manager.m_LoadSettingNames, m_Names);
    EXPECT_EQ(m_Manager.m_LoadSettingCallBacks.size(), m_Names.size());
}

TEST_F(ConfigManagerTest, EveryFileLoadsWithoutAnErrorAndNothingStaysHeld) {
    WriteFolder();
    ASSERT_TRUE(RunInit());
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(m_Log.Errors().empty()) << m_Log.Errors().front();
    EXPECT_FALSE(m_Manager.m_LoadSettingsFailed);
    EXPECT_EQ(ConfigManager::Inst, &m_Manager);
    EXPECT_EQ(m_Manager.m_Languages.size(), 23u);
    EXPECT_EQ(m_Manager.GetStr(LAN_TYPE::Error, 1001), "UIError.bytes");
    EXPECT_EQ(m_Manager.GetUIResPath(7), "sound/click");
    EXPECT_EQ(m_Manager.m_Relation->GetRelation(0, 1), -1);
    EXPECT_NE(m_Manager.m_Attribute->GetAttr(ATTR_LIST_TYPE::altAwake, 1), nullptr);
    // Once Init is done the tables have been copied into their own structures: neither the asset
    // system nor the loader may still hold a handle.
    EXPECT_EQ(platform::assets::AssetSystem::Instance().HeldTotal(), 0) << "released at once";
    EXPECT_TRUE(Loader::Ins().m_UnReleasedHandles.empty());
}

TEST_F(ConfigManagerTest, UnopenableTableLogsItsLinesInOrderAndFails) {
    // The file exists but has no bytes, so it is delivered and its loader runs and returns false.
    // That sets m_LoadSettingsFailed, unlike a file that never arrives. The first two expected
    // lines come from reading the table, the other three from the tally of 83 against 84.
    WriteFolder({}, {{"CardSetting.bytes", ""}});
    EXPECT_FALSE(RunInit());
    EXPECT_TRUE(m_Manager.m_LoadSettingsFailed);
    const std::vector<std::string> expected{
        "open tb file : buffer size is error, file name : CardSetting.bytes",
        "read file errorCardSetting.bytes",
        "Download File Error. File Count Error.Download Count:83Setting Count: 84",
        "Download Failed. File: CardSetting.bytes",
        "Load Settings Failed.",
    };
    EXPECT_EQ(m_Log.Errors(), expected);
    EXPECT_EQ(m_Manager.GetRedeemGroup(1), nullptr) << "no index is built after a failed load";
}

TEST_F(ConfigManagerTest, MissingFileFailsTheLoad) {
    // The catalog names UIWndSetting.bytes but the file is absent. Init must notice this from the
    // count and the list of names, since no loader reports it.
    WriteFolder({}, {}, {"UIWndSetting.bytes"});
    EXPECT_FALSE(RunInit());
    auto errors = m_Log.Errors();
    const std::vector<std::string> expected{CountLine(m_Names.size() - 1),
                                            "Download Failed. File: UIWndSetting.bytes",
                                            "Load Settings Failed."};
    EXPECT_EQ(errors, expected);
    EXPECT_FALSE(m_Manager.m_LoadSettingsFailed) << "no loader ran for it";
}

// The address of one table leads to a file of another name: the asset system reports the bulk
// load as succeeded, the stray asset reaches no loader, and the table that never arrived still
// fails the load.
TEST_F(ConfigManagerTest, StrayAssetIsIgnoredAndTheFileThatNeverArrivedFails) {
    // MapList.bytes itself is still written, but no address leads to it any more. Readme.bytes
    // arrives in its place and must not be counted, which leaves 83 of 84.
    WriteFolder({{"MapList.bytes", "Readme.bytes"}}, {{"Readme.bytes", "not a table"}});
    EXPECT_FALSE(RunInit());
    EXPECT_FALSE(m_Manager.m_LoadSettingsFailed);
    const std::vector<std::string> expected{CountLine(m_Names.size() - 1),
                                            "Download Failed. File: MapList.bytes",
                                            "Load Settings Failed."};
    EXPECT_EQ(m_Log.Errors(), expected);
    EXPECT_TRUE(m_Manager.m_Configs->m_MapLists.Empty());
}

// The asset system delivers in address order; leading every address to another file makes the
// files arrive in a shuffled order, each exactly once.
TEST_F(ConfigManagerTest, ShuffledDeliveryLoadsTheSame) {
    std::vector<std::string> order = m_Names;
    // A fixed seed repeats the same shuffle on each run, so a failure can be reproduced.
    std::mt19937 random(20261226);
    std::shuffle(order.begin(), order.end(), random);
    std::map<std::string, std::string> target;
    // Pairing the names with a permutation of themselves makes each file the target of exactly one
    // address.
    for (std::size_t i = 0; i < m_Names.size(); ++i) {
        target[m_Names[i]] = order[i];
    }
    // Guards the test itself: if the first name had stayed in place, the delivery might not be
    // shuffled at all.
    ASSERT_NE(order.front(), m_Names.front());
    WriteFolder(target);
    ASSERT_TRUE(RunInit());
    EXPECT_TRUE(m_Log.Errors().empty());
    // Each language must hold the text that names its own file. This passes only if dispatch goes
    // by the name of the delivered file and not by the address that was asked for.
    for (const auto& [type, file] : ConfigManager::LAN_FILE_PATHS) {
        EXPECT_EQ(m_Manager.GetStr(type, 1001), file);
    }
    EXPECT_EQ(m_Manager.GetUIResPath(2), "effect/fade_in");
    ASSERT_NE(m_Manager.m_Configs->GetSkill(101), nullptr);
    EXPECT_EQ(m_Manager.m_Relation->GetRelation(1, 1), 1);
}

TEST_F(ConfigManagerTest, SecondInitStartsFromEmptyTextsAndTables) {
    WriteFolder();
    ASSERT_TRUE(RunInit());
    // There is no UnInit in between, so Init itself has to clear the languages, tables and
    // indexes. Otherwise the second pass would meet the "loaded twice" failure for a language
    // file.
    ASSERT_TRUE(RunInit()) << "a language already loaded must not count as a second file";
    EXPECT_EQ(m_Manager.m_LoadSettingNames.size(), m_Names.size());
    EXPECT_EQ(m_Manager.m_Configs->m_UIResSettings.Size(), 2u);
    EXPECT_EQ(m_Manager.m_Languages.size(), 23u);
    ASSERT_NE(m_Manager.GetRedeemGroup(1), nullptr);
    EXPECT_EQ(*m_Manager.GetRedeemGroup(1), (std::vector<int32_t>{11, 12})) << "not doubled";
    ASSERT_NE(m_Manager.GetCardSkill(5, 2), nullptr);
    EXPECT_EQ(m_Manager.GetCardSkill(5, 2)->id, 502);
}

TEST_F(ConfigManagerTest, RepeatedCardSkillPairFailsInit) {
    // Every row reads well on its own; the clash of (5, 1) in rows 501 and 502 shows only when the
    // card skill index is built. The log therefore holds this line alone, without the count or
    // "Load Settings Failed." lines.
    WriteFolder({}, {{"CardSkillSetting.bytes", "id\tCardID\tSkillIndex\n501\t5\t1\n502\t5\t1\n"}});
    EXPECT_FALSE(RunInit());
    EXPECT_EQ(m_Log.Errors(),
              std::vector<std::string>{
                  "CardSkillSetting.bytes: card 5 skill index 1 given twice, rows 501 and 502"});
}

TEST_F(ConfigManagerTest, UnInitEmptiesEverythingAndRunsTwice) {
    WriteFolder();
    ASSERT_TRUE(RunInit());
    m_Manager.UnInit();
    // The second call meets null configs and empty lists and must cope with them.
    m_Manager.UnInit();
    EXPECT_EQ(m_Manager.m_Configs, nullptr);
    EXPECT_EQ(m_Manager.m_Relation, nullptr);
    EXPECT_EQ(m_Manager.m_Attribute, nullptr);
    EXPECT_TRUE(m_Manager.m_Languages.empty());
    EXPECT_TRUE(m_Manager.m_LoadSettingNames.empty());
    EXPECT_TRUE(m_Manager.m_LoadSettingCallBacks.empty());
    // The getters must still answer after UnInit, giving an empty string although m_Configs is
    // null.
    EXPECT_EQ(m_Manager.GetStr(LAN_TYPE::UI, 1001), "");
    EXPECT_EQ(m_Manager.GetUIResPath(7), "");
}

// A manager dropped while its files are on the way: the asset system's step must find nothing
// of it to write to.
TEST(ConfigManagerDropTest, ManagerDroppedDuringTheLoadIsNotTouched) {
    ScratchFolders folders;
    Loader::Ins().Init();
    // Without a catalog the files lie directly under package/, each under its own name.
    for (const std::string& name : RegisteredNames()) {
        folders.Write("package/" + name, ContentOf(name));
    }
    {
        auto manager = std::make_unique<ConfigManager>();
        auto task = manager->Init();
        // The load must still be running here, or dropping the manager would prove nothing.
        EXPECT_FALSE(task.IsDone());
        // The manager is destroyed while its task object is still alive, and the pump below then
        // runs what the asset system has left over.
        manager.reset();
    }
    EXPECT_TRUE(zvtest::PumpUntilIdle());
    EXPECT_EQ(ConfigManager::Inst, nullptr);
    Loader::Ins().Init();
}

// The language loader straight from bytes.
struct LanguageRow {
    const char* name;
    std::string file;
    std::string bytes;
    bool loads;
    std::string error;  // the one error line, or "" for none
};

// Carries only the parameter. The test builds a fresh manager and calls LoadLanguageFile directly,
// with no Init and no asset loader.
class LanguageFileTest : public ::testing::TestWithParam<LanguageRow> {};

TEST_P(LanguageFileTest, LoadsOrFailsWithItsLine) {
    const LanguageRow& row = GetParam();
    LogCapture log;
    ConfigManager manager;
    EXPECT_EQ(manager.LoadLanguageFile(row.file, Bytes(row.bytes)), row.loads);
    auto errors = log.Errors();
    if (row.error.empty()) {
        EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
        // Stops the test before errors[0] is read from an empty list.
        ASSERT_EQ(errors.size(), 1u);
        // Only the start of the line is compared, so it may carry further detail after the
        // expected text.
        EXPECT_EQ(errors[0].substr(0, row.error.size()), row.error);
    }
    if (!row.loads) {
        EXPECT_TRUE(manager.m_Languages.empty()) << "nothing stored for a failed file";
    }
}

// An unregistered name succeeds whatever its content: the array under Other.bytes loads, while an
// array under UIError.bytes fails. The oversized row has a value as long as the limit, and the
// JSON around it adds 8 bytes, which puts the file just above it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageFileTest,
    ::testing::Values(
        LanguageRow{"Object", "UIBase.bytes", "{\"1001\":\"确定\",\"cancel\":\"取消\"}", true, ""},
        LanguageRow{"Empty object", "UIBase.bytes", "{}", true, ""},
        LanguageRow{"Byte order mark", "UIBase.bytes", "\xEF\xBB\xBF{\"1\":\"a\"}", true, ""},
        LanguageRow{"Not a registered language", "Other.bytes", "[1,2]", true, ""},
        LanguageRow{"Array", "UIError.bytes", "[\"a\",\"b\"]", false,
                    "language file is not a JSON object, file name : UIError.bytes"},
        LanguageRow{"Text", "UIError.bytes", "\"hello\"", false,
                    "language file is not a JSON object, file name : UIError.bytes"},
        LanguageRow{"Broken JSON", "Login.bytes", "{\"1\":", false,
                    "language file is not valid JSON, file name : Login.bytes"},
        LanguageRow{"Empty file", "Login.bytes", "", false,
                    "language file is not valid JSON, file name : Login.bytes"},
        LanguageRow{"Invalid UTF-8", "Login.bytes", "{\"1\":\"\xC3\x28\"}", false,
                    "language file is not valid JSON, file name : Login.bytes"},
        LanguageRow{"Too large", "NameTB.bytes",
                    "{\"1\":\"" + std::string(ConfigManager::MAX_LANGUAGE_FILE_SIZE, 'a') + "\"}",
                    false, "language file too large, file name : NameTB.bytes"}),
    [](const ::testing::TestParamInfo<LanguageRow>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "Invalid
        // UTF-8" becomes "Invalid_UTF_8". Names must also stay distinct after this change.
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

// The parameterised tests run under the name Cases/LanguageFileTest, so these plain tests form a
// separate suite and don't clash with its fixture class.
TEST(LanguageFileTest, RepeatedMemberKeepsTheLaterValueAndOtherValuesReadAsText) {
    ConfigManager manager;
    ASSERT_TRUE(manager.LoadLanguageFile(
        "UIBase.bytes", Bytes("{\"5\":\"first\",\"5\":\"second\",\"n\":12,\"\":\"hidden\"}")));
    EXPECT_EQ(manager.GetStr(LAN_TYPE::UI, 5), "second");
    EXPECT_EQ(manager.GetStr(LAN_TYPE::UI, "n"), "12");
    EXPECT_FALSE(manager.m_Languages.at(LAN_TYPE::UI).contains("")) << "an empty name is no key";
}

TEST(LanguageFileTest, SecondFileOfTheSameLanguageFails) {
    LogCapture log;
    ConfigManager manager;
    ASSERT_TRUE(manager.LoadLanguageFile("UIBase.bytes", Bytes("{\"1\":\"a\"}")));
    // A second file is refused as a whole and not merged, so key 1 keeps "a".
    EXPECT_FALSE(manager.LoadLanguageFile("UIBase.bytes", Bytes("{\"1\":\"b\"}")));
    EXPECT_EQ(manager.GetStr(LAN_TYPE::UI, 1), "a");
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"language file loaded twice, file name : UIBase.bytes"});
}

TEST(GetStrTest, NumberAndTextKeysAgreeAndMissingGivesEmpty) {
    ConfigManager manager;
    // Keys are stored as text, so a number is looked up by its decimal form: 1001 finds "1001" and
    // -3 finds "-3". A key must match in full: 7 finds nothing although "tongerrcode7" exists.
    ASSERT_TRUE(manager.LoadLanguageFile(
        "UIBase.bytes", Bytes("{\"1001\":\"确定\",\"-3\":\"负\",\"tongerrcode7\":\"满员\"}")));
    EXPECT_EQ(manager.GetStr(LAN_TYPE::UI, 1001), "确定");
    EXPECT_EQ(manager.GetStr(LAN_TYPE::UI, "1001"), "确定");
    EXPECT_EQ(manager.GetStr(LAN_TYPE::UI, std::string("1001")), "确定");
    EXPECT_EQ(manager.GetStr(LAN_TYPE::UI, int64_t{1001}), "确定");
    EXPECT_EQ(manager.GetStr(LAN_TYPE::UI, uint8_t{7}), "");
    EXPECT_EQ(manager.GetStr(LAN_TYPE::UI, -3), "负");
    EXPECT_EQ(manager.GetStr(LAN_TYPE::UI, "tongerrcode" + std::to_string(7)), "满员");
    EXPECT_EQ(manager.GetStr(LAN_TYPE::UI, 1002), "");
    EXPECT_EQ(manager.GetStr(LAN_TYPE::Error, 1001), "") << "that file did not load";
}

}  // namespace
