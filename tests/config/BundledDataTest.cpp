// The bundled data set in data/: every file loads through the asset loader as the client loads
// it at start-up, and the references between tables that the bundled run follows resolve.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ConfigTestUtil.h"
#include "config/AttributeConfig.h"
#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/RelationConfig.h"
#include "core/LogicDef.h"
#include "core/UIDef.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"
#include "platform/ui/Packages.h"
#include "services/Loader.h"
#include "tests/support/AssetTestSupport.h"
#include "world/World.h"

using namespace game;
using game::test::LogCapture;
using zvtest::PumpUntil;

namespace {

const std::string kData = std::string(ZV_SOURCE_DIR) + "/data";

// Points the package folder at data/ for the whole suite and loads it once.
class BundledDataTest : public ::testing::Test {
protected:
    // The data path, the main thread binding and the emptied asset system have to be in place
    // before the manager starts, because its Init reads through them. An assertion that fails here
    // just leaves this function; s_Loaded then stays false and SetUp reports it.
    static void SetUpTestSuite() {
        platform::engine::Application::Instance().SetDataPath(kData);
        platform::engine::MainThread::Instance().BindToCurrentThread();
        platform::assets::AssetSystem::Instance().Reset();
        Loader::Ins().Init();
        // Capturing starts before the load so that s_Errors holds the error lines of the whole
        // run, which the tests read long after this local capture is gone.
        LogCapture log;
        s_Manager = new ConfigManager();
        auto task = s_Manager->Init();
        // Init returns a task that moves on while the main thread is pumped, so the result may be
        // dereferenced just after IsDone holds.
        ASSERT_TRUE(PumpUntil([&] { return task.IsDone(); }));
        s_Loaded = *task.TryResult();
        s_Errors = log.Errors();
    }
    static void TearDownTestSuite() {
        s_Manager->UnInit();
        delete s_Manager;
        s_Manager = nullptr;
        // Work that is still queued gets to run before the loader, the asset system and the
        // application go back to their blank state for the next suite.
        zvtest::PumpUntilIdle();
        Loader::Ins().Init();
        platform::assets::AssetSystem::Instance().Reset();
        platform::engine::Application::Instance().Reset();
    }
    // A failed load stops each test here with the first error line, so none goes on to read tables
    // that are empty or half filled. The empty check guards the index, since a load can fail by
    // timing out without logging anything.
    void SetUp() override { ASSERT_TRUE(s_Loaded) << (s_Errors.empty() ? "" : s_Errors[0]); }

    static const ConfigExport& C() { return *s_Manager->m_Configs; }
    static const ConfigManager& M() { return *s_Manager; }
    // A text counts as present when the lookup gives a non-empty string, so a key whose text is
    // blank fails just like an unknown key.
    static bool Text(LAN_TYPE type, int32_t key) { return !M().GetStr(type, key).empty(); }
    static bool Present(int32_t id) { return C().GetPresentSetting(id) != nullptr; }

    // One manager serves the whole suite, because loading the full data set for each test would be
    // slow. The tests share it, so they must leave its tables as they found them.
    static ConfigManager* s_Manager;
    static bool s_Loaded;
    static std::vector<std::string> s_Errors;
};

ConfigManager* BundledDataTest::s_Manager = nullptr;
bool BundledDataTest::s_Loaded = false;
std::vector<std::string> BundledDataTest::s_Errors;

TEST_F(BundledDataTest, EveryFileLoadsWithoutAnErrorLine) {
    // The streamed message is evaluated when the expectation fails, and then the list has at least
    // one line, so front() has something to return.
    EXPECT_TRUE(s_Errors.empty()) << s_Errors.front();
    EXPECT_EQ(M().m_LoadSettingNames.size(), 84u);
    EXPECT_EQ(M().m_Languages.size(), 23u);
// ZV_CONFIG_TABLES applies this macro to each table it lists, passing the row type for the message
// and the member of ConfigExport to look at. A table added to that list is therefore checked here
// without a change to the test.
#define ZV_EXPECT_ROWS(R, map) EXPECT_FALSE(C().map.Empty()) << #R " has no rows";
    ZV_CONFIG_TABLES(ZV_EXPECT_ROWS)
#undef ZV_EXPECT_ROWS
}

TEST_F(BundledDataTest, EveryLanguageFileIsOneObjectOfTexts) {
    // The files are parsed a second time with a plain JSON parser, independent of the manager, so
    // that its result can be compared with what the files really contain.
    for (const auto& [type, file] : ConfigManager::LAN_FILE_PATHS) {
        std::ifstream in(kData + "/lang/" + std::string(file), std::ios::binary);
        ASSERT_TRUE(in) << file;
        auto doc = nlohmann::json::parse(in);
        ASSERT_TRUE(doc.is_object()) << file;
        for (const auto& [key, value] : doc.items()) {
            EXPECT_TRUE(value.is_string()) << file << " " << key;
        }
        // Equal counts show that the manager dropped no key. The parser keeps one value for a
        // repeated key, so this compares distinct keys and not lines.
        EXPECT_EQ(M().m_Languages.at(type).size(), doc.size()) << file;
    }
}

// The bundled package descriptions by package name, "first" among them.
std::map<std::string, nlohmann::json> BundledPackages() {
    std::map<std::string, nlohmann::json> packages;
    for (const auto& entry : std::filesystem::directory_iterator(kData + "/ui")) {
        // The folder may hold other files beside the descriptions, such as textures; the suffix
        // picks out the descriptions.
        if (!entry.path().filename().string().ends_with("_fui.json")) {
            continue;
        }
        std::ifstream in(entry.path());
        nlohmann::json doc = nlohmann::json::parse(in);
        // The name is taken from inside the description, not from the file name, and is copied out
        // before the document is moved into the map.
        const std::string name = doc.at("name").get<std::string>();
        // Two files with the same package name would leave one entry, the later one read. The
        // count of 21 in the cross-reference test would then come out short.
        packages[name] = std::move(doc);
    }
    return packages;
}

TEST_F(BundledDataTest, EveryWindowHasARowWithAComponentOfOneOfTheTwentyPackages) {
    const std::map<std::string, nlohmann::json> packages = BundledPackages();
    // These are the packages a window may come from. "first" is bundled as well but is not in this
    // set, so a window row naming it fails.
    const std::set<std::string> twenty = {
        "avatar", "bg",   "card",   "common", "Debug",    "friend",      "loading",
        "login",  "main", "player", "quest",  "rank",     "rebate",      "season",
        "Tong",   "chat", "prize",  "shop",   "Activity", "ActivityLoop"};
    // The size together with the loop over 1 to 103 shows that the ids have no gap and that no row
    // lies outside that range.
    EXPECT_EQ(C().m_UIWndSettings.Size(), 103u);
    for (int32_t id = 1; id <= 103; ++id) {
        SCOPED_TRACE("window " + std::to_string(id));
        const UIWndSetting* row = C().GetUIWndSetting(id);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(twenty.contains(row->package)) << row->package;
        auto package = packages.find(row->package);
        ASSERT_NE(package, packages.end());
        bool found = false;
        // The row's comname is matched against the item's id, not its display name, and the item
        // must be a component: an image with the same id does not count.
        for (const auto& item : package->second.at("items")) {
            found = found || (item.at("id") == row->comname && item.at("type") == "component");
        }
        EXPECT_TRUE(found) << row->package << "/" << row->comname;
    }
}

TEST_F(BundledDataTest, TheConstrainedWindowRowsKeepTheirConstraints) {
    // Each flag switches one check on. False means that the column is not looked at, not that it
    // must have the opposite value.
    struct Constraint {
        UI_WND wnd;
        bool noDestroyTime;
        bool noShowAni;
        // The scene switch of a found match hides it.
        bool queueWnd = false;
    };
    const Constraint constraints[] = {{UI_WND::WT_MessageBox, true, false},
                                      {UI_WND::WT_ConnectServerPanel, false, true},
                                      {UI_WND::WT_GuidePanel, false, true},
                                      {UI_WND::WT_NotifyPanel, true, false},
                                      {UI_WND::WT_TipPanel, true, false},
                                      {UI_WND::WT_SceneNotify, true, false},
                                      {UI_WND::WT_HeadNamePanel, true, false},
                                      {UI_WND::WT_SearchPanel, false, false, true},
                                      {UI_WND::WT_TongBattleSearchPanel, false, false, true},
                                      {UI_WND::WT_ArenaBattleSearchPanel, false, false, true}};
    for (const Constraint& c : constraints) {
        SCOPED_TRACE("window " + std::to_string(static_cast<int32_t>(c.wnd)));
        const UIWndSetting* row = C().GetUIWndSetting(static_cast<int32_t>(c.wnd));
        ASSERT_NE(row, nullptr);
        if (c.noDestroyTime) {
            // Zero and negative values both satisfy the constraint, so the row is free to use
            // either.
            EXPECT_LE(row->destorytime, 0);
        }
        if (c.noShowAni) {
            EXPECT_EQ(row->showani, 0);
        }
        if (c.queueWnd) {
            EXPECT_NE(row->isqueuewnd, 0);
        }
    }
}

// Every "ui://" reference of a description (a child's src, a list's default item or rows, a
// loader's url) names an item of one of the 21 packages.
TEST_F(BundledDataTest, CrossPackageReferencesResolve) {
    const std::map<std::string, nlohmann::json> packages = BundledPackages();
    EXPECT_EQ(packages.size(), 21u);
    // The packages are added before the walk starts, since a reference may point to a package that
    // comes later in name order and would look dangling if the two steps were mixed.
    platform::ui::Packages loaded;
    for (const auto& [name, doc] : packages) {
        ASSERT_NE(loaded.Add(doc.dump(), name, {}), nullptr) << name << ": " << loaded.LastError();
    }
    std::vector<std::string> dangling;
    // The lambda calls itself, which needs a named std::function captured by reference; an auto
    // variable could not be used inside its own initializer.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        if (node.is_array()) {
            for (const auto& child : node) {
                walk(child);
            }
            return;
        }
        if (!node.is_object()) {
            return;
        }
        for (const char* key : {"src", "defaultItem", "url"}) {
            if (auto it = node.find(key); it != node.end() && it->is_string()) {
                const std::string url = it->get<std::string>();
                if (url.starts_with("ui://") && loaded.GetItemByURL(url) == nullptr) {
                    dangling.push_back(url);
                }
            }
        }
        // The walk goes down through these two keys and through arrays. A reference nested under
        // another key is not reached and would need its key added here.
        for (const char* key : {"children", "items"}) {
            if (auto it = node.find(key); it != node.end()) {
                walk(*it);
            }
        }
    };
    for (const auto& [name, doc] : packages) {
        walk(doc.at("items"));
    }
    // Comparing with an empty list, and not asserting inside the walk, makes one failing run print
    // the dangling references together.
    EXPECT_EQ(dangling, std::vector<std::string>{});
}

TEST_F(BundledDataTest, TheChatPreviewWindowsHaveTheirRows) {
    const std::pair<UI_WND, const char*> rows[] = {{UI_WND::WT_BattleRoom, "main"},
                                                   {UI_WND::WT_SceneChatPanel, "chat"},
                                                   {UI_WND::WT_LoopBossMainPanel, "ActivityLoop"}};
    for (const auto& [wnd, package] : rows) {
        const UIWndSetting* row = C().GetUIWndSetting(static_cast<int32_t>(wnd));
        ASSERT_NE(row, nullptr) << static_cast<int32_t>(wnd);
        EXPECT_EQ(row->package, package);
    }
}

TEST_F(BundledDataTest, TheActivityAndBenefitPopUpsHaveTheirRows) {
    const std::pair<UI_WND, const char*> rows[] = {{UI_WND::WT_BaseImpactPanel, "rebate"},
                                                   {UI_WND::WT_HeroRacingWnd, "Activity"}};
    for (const auto& [wnd, package] : rows) {
        const UIWndSetting* row = C().GetUIWndSetting(static_cast<int32_t>(wnd));
        ASSERT_NE(row, nullptr) << static_cast<int32_t>(wnd);
        EXPECT_EQ(row->package, package);
        // The package alone does not make a window: without a component name there is nothing in
        // it to create.
        EXPECT_FALSE(row->comname.empty());
    }
}

TEST_F(BundledDataTest, CardsReachTheirUnitsSkillsLevelsAndTexts) {
    for (const auto& [id, card] : C().m_CardSettings) {
        SCOPED_TRACE("card " + std::to_string(id));
        EXPECT_TRUE(Text(LAN_TYPE::Card, card.name));
        EXPECT_TRUE(Text(LAN_TYPE::Card, card.orientation));
        EXPECT_FALSE(M().GetStr(LAN_TYPE::UI, card.damagetype).empty());
        // The text key is put together from the number, so a card with occupation 2 needs a UI
        // text called "occupation2".
        EXPECT_FALSE(
            M().GetStr(LAN_TYPE::UI, "occupation" + std::to_string(card.occupation)).empty());
        EXPECT_NE(M().m_Attribute->GetAttr(ATTR_LIST_TYPE::altCard, card.baseattributeid), nullptr);
        const NpcTemplate* unit = C().GetNpcTemplate(card.npctemplateid);
        ASSERT_NE(unit, nullptr);
        EXPECT_NE(C().GetNpcRepresent(unit->representid), nullptr);
        // Levels start at 1 and include maxlevel, and the row depends on the card's quality as
        // well. A card whose maxlevel is raised needs level rows of its quality up to the new
        // value.
        for (int32_t level = 1; level <= card.maxlevel; ++level) {
            EXPECT_NE(M().GetCardUpLevel(card.quality, level), nullptr) << "level " << level;
        }
        // Skill positions count from 1, and each card must fill positions 1 to 3.
        for (int32_t index = 1; index <= 3; ++index) {
            const CardSkillSetting* skill = M().GetCardSkill(id, index);
            ASSERT_NE(skill, nullptr) << "skill " << index;
            EXPECT_TRUE(Text(LAN_TYPE::CardSkillTB, skill->desc));
        }
        // The pointer is asserted first because the loop below dereferences it; a card without a
        // preview list ends the test here.
        ASSERT_NE(M().GetCardPreviewIDs(id), nullptr);
        for (int32_t preview : *M().GetCardPreviewIDs(id)) {
            EXPECT_TRUE(
                Text(LAN_TYPE::UpSkillPreviewTB, C().GetUpSkillPreviewSetting(preview)->desc));
        }
        EXPECT_FALSE(M().GetCardName(&card, 0).empty());
    }
    for (const auto& [id, skin] : C().m_CardSkinSettings) {
        EXPECT_NE(C().GetCardSetting(skin.cardid), nullptr);
        EXPECT_NE(C().GetNpcTemplate(skin.skinnpcid), nullptr);
        EXPECT_TRUE(Text(LAN_TYPE::CardSkinTB, skin.skinname));
    }
}

TEST_F(BundledDataTest, UnitsReachTheirModelsSkillsBulletsAndActions) {
    ASSERT_NE(C().GetNpcTemplate(0), nullptr) << "the fallback template";
    for (const auto& [id, npc] : C().m_NpcTemplates) {
        SCOPED_TRACE("template " + std::to_string(id));
        EXPECT_NE(C().GetNpcRepresent(npc.representid), nullptr);
        // A first skill of 0 or below means the unit has none, which is allowed. The same holds
        // for the bullet of a skill, so a skill may go without one.
        if (npc.skillid_1 > 0) {
            const Skill* skill = C().GetSkill(npc.skillid_1);
            ASSERT_NE(skill, nullptr);
            if (skill->bulletid > 0) {
                EXPECT_NE(C().GetBulletRepresent(skill->bulletid), nullptr);
            }
            std::string tag, anim;
            // Both strings are filled through reference parameters. Just the animation is required
            // here; the tag may stay empty.
            M().GetSkillTag(skill->id, 1, tag, anim);
            EXPECT_FALSE(anim.empty());
        }
        // Without its birth action's row an NPC shows no model.
        EXPECT_NE(C().GetCharacterAction(npc.actionidonbirth), nullptr) << npc.actionidonbirth;
    }
    for (int32_t npc :
         {C().GetPetSetting(1)->npcid, C().GetEggMachineSetting(1)->npcid,
          C().GetLoopBossTipSetting(1)->npcid, C().GetCooperateBattleSetting(1)->npcid1,
          C().GetRuneBattleSetting(1)->npcid1}) {
        EXPECT_NE(C().GetNpcTemplate(npc), nullptr) << npc;
    }
}

// The catalog's addresses.
std::set<std::string> CatalogAddresses() {
    std::ifstream in(kData + "/catalog.json");
    std::set<std::string> addresses;
    // The parsed document needs a name of its own, because items() keeps a reference to it and
    // would dangle over a temporary.
    const nlohmann::json catalog = nlohmann::json::parse(in);
    for (const auto& [address, file] : catalog.items()) {
        addresses.insert(address);
    }
    return addresses;
}

TEST_F(BundledDataTest, TheBattlesResourceRowsNameEffectsAndTheMusicRowsSounds) {
    const std::set<std::string> catalog = CatalogAddresses();
    // Fade in, fade out, jump, death, the box's and the tower's death.
    for (int32_t row : {2, 3, 4, 5, 9, 34}) {
        const std::string path = M().GetUIResPath(row);
        // The prefix shows that the row names the right kind of asset, and the lookup that the
        // catalog really has that address. Either can fail alone, for instance with an effect path
        // that was misspelled.
        EXPECT_TRUE(path.starts_with("effect/")) << row << " " << path;
        EXPECT_EQ(catalog.count(path), 1u) << row << " " << path;
    }
    // These two rows must lead to sounds: an address that exists but names an effect still fails
    // the prefix check.
    for (int32_t row : {92, 93}) {
        const std::string path = M().GetUIResPath(row);
        EXPECT_TRUE(path.starts_with("sound/")) << row << " " << path;
        EXPECT_EQ(catalog.count(path), 1u) << row << " " << path;
    }
}

TEST_F(BundledDataTest, CoinsEquipmentDropsSceneItemsAndTowerBulletsHaveTheirResources) {
    const std::set<std::string> catalog = CatalogAddresses();
    // The coin model, its flight effect and the scene item's drop effect.
    for (const auto& [row, prefix] : {std::pair{6, "model/"}, {7, "effect/"}, {41, "effect/"}}) {
        const std::string path = M().GetUIResPath(row);
        EXPECT_TRUE(path.starts_with(prefix)) << row << " " << path;
        EXPECT_EQ(catalog.count(path), 1u) << row << " " << path;
    }
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(C().m_EquipSettings.Empty());
    for (const auto& [id, equip] : C().m_EquipSettings) {
        // The equipment row holds the number of a resource row, not a path, so it takes one more
        // step to reach the catalog address.
        const std::string path = M().GetUIResPath(equip.dropresid);
        EXPECT_EQ(catalog.count(path), 1u) << id << " " << path;
    }
    // The star-up and deploy bullets of the towers.
    for (int32_t id = 990; id <= 995; ++id) {
        // A bullet row holds its addresses directly, and both the bullet and its hit effect must
        // be in the catalog.
        const game::BulletRepresent* row = C().GetBulletRepresent(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(catalog.count(row->path), 1u) << id << " " << row->path;
        EXPECT_EQ(catalog.count(row->hiteffectpath), 1u) << id << " " << row->hiteffectpath;
    }
}

TEST_F(BundledDataTest, ModelAndBuffKeysResolveAndTowersUseTheTowerTemplates) {
    const std::set<std::string> catalog = CatalogAddresses();
    // Both addresses are required for each model row, so leaving uipath blank is not accepted as
    // it is for the buff effects below.
    for (const auto& [id, represent] : C().m_NpcRepresents) {
        EXPECT_EQ(catalog.count(represent.path), 1u) << id << " " << represent.path;
        EXPECT_EQ(catalog.count(represent.uipath), 1u) << id << " " << represent.uipath;
    }
    for (const auto& [id, buff] : C().m_BuffRepresents) {
        // Either effect of a buff may be left blank, meaning it shows none; a key that is given
        // must be in the catalog.
        for (const std::string& key : {buff.effectpath, buff.dieeffect}) {
            EXPECT_TRUE(key.empty() || catalog.count(key) == 1) << id << " " << key;
        }
    }
    // The count keeps the id check below from passing just because no template matched the path
    // prefix.
    int towers = 0;
    for (const auto& [id, npc] : C().m_NpcTemplates) {
        const NpcRepresent* represent = C().GetNpcRepresent(npc.representid);
        // A template whose model row is absent is skipped here, because the test over the units
        // already reports it.
        if (represent != nullptr && represent->path.starts_with("model/tower")) {
            ++towers;
            // Allowed are 1000 and the closed range 1010 to 1100, so a tower given template 1005
            // or 1101 fails.
            EXPECT_TRUE(id == 1000 || (id >= 1010 && id <= 1100)) << "tower template " << id;
        }
    }
    // This counts templates, not models, so two templates sharing one tower model count as two.
    // Adding a tower template to the data means changing this number.
    EXPECT_EQ(towers, 2);
}

TEST_F(BundledDataTest, ScenesArenasAndTheirResourcesResolve) {
    ASSERT_NE(C().GetMapList(1), nullptr) << "the lobby";
    for (const auto& [id, map] : C().m_MapLists) {
        EXPECT_FALSE(map.logicmappath.empty()) << id;
        // The map row holds an index and not a path; the lookup with it must end in a non-empty
        // string.
        EXPECT_FALSE(M().GetMapDynamicPath(13, map.usedynamicindex).empty()) << id;
    }
    EXPECT_FALSE(M().GetUIResPath(2).empty()) << "the fade-in effect";
    ASSERT_NE(M().GetUnlockMapSetting(0), nullptr);
    for (const auto& [id, arena] : C().m_UnLockMapSettings) {
        // An arena needs its background, island and effect together, and each number goes through
        // the resource table.
        for (int32_t res : {arena.bgresid, arena.islandresid, arena.effectresid}) {
            EXPECT_FALSE(M().GetUIResPath(res).empty()) << id << " " << res;
        }
        EXPECT_FALSE(M().GetMapDynamicPath(13, arena.usedynamicindex).empty());
        for (int32_t buff : GetShowBuffIDs(arena)) {
            // The row must exist before its name is read on the next line, so a buff id that is
            // not in the table ends the test at this point.
            ASSERT_NE(C().GetBattleSceneBuffSetting(buff), nullptr) << buff;
            EXPECT_TRUE(Text(LAN_TYPE::SceneBuffTB, C().GetBattleSceneBuffSetting(buff)->name));
        }
    }
    // Together the two lines pin both signs: 1 against 2 gives -1, while 1 against itself gives 1.
    EXPECT_EQ(M().m_Relation->GetRelation(1, 2), -1);
    EXPECT_EQ(M().m_Relation->GetRelation(1, 1), 1);
}

TEST_F(BundledDataTest, EverySettingTheClientReadsHasARow) {
    const int32_t read[] = {5,  6,  7,  8,  9,  12, 14, 15, 19, 24, 26, 27, 30, 31, 32, 35, 36,
                            39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55,
                            56, 59, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77};
    // The length is checked while compiling, so a key added to or lost from the list by accident
    // is noticed at once. Change both together.
    static_assert(std::size(read) == 50);
    for (int32_t key : read) {
        EXPECT_NE(C().GetConfigSetting(key), nullptr) << key;
    }
    // Whole lists read as (opening, closing) or (count, present) pairs without a length check.
    for (int32_t key : {47, 49, 50, 51, 54, 55, 56, 74}) {
        EXPECT_GE(C().GetConfigSetting(key)->values.size(), 2u) << key;
    }
    using K = CONST_CONFIG_KEY;
    // From here on the setting's value is itself an id in another table, so the row it points to
    // has to exist as well.
    EXPECT_NE(C().GetRebateSetting(M().GetConfig(K::cksSelectCard4RebateID)), nullptr);
    for (int32_t redeem :
         C().GetConfigSetting(static_cast<int32_t>(K::cksTriggerRedeemIDs))->values) {
        EXPECT_NE(C().GetRedeemSetting(redeem), nullptr) << redeem;
    }
    for (K key : {K::cksGameCircleNewbieLike, K::cksGameCircleDailyPost,
                  K::cksGameCircleDailyComment, K::cksGameCircleDailyLike}) {
        // Index 1 is the second value of the (count, present) pair, as indexes count from 0.
        EXPECT_TRUE(Present(M().GetMultConfig(key, 1))) << static_cast<int32_t>(key);
    }
    const auto& sign =
        C().GetConfigSetting(static_cast<int32_t>(K::cksGameCircleDailySign))->values;
    // The two lists run in parallel: the present for entry i of the sign list is value i of the
    // other setting. Lengthening one calls for lengthening the other.
    for (std::size_t i = 0; i < sign.size(); ++i) {
        EXPECT_TRUE(Present(
            M().GetMultConfig(K::cksGameCircleDailySignPresendID, static_cast<int32_t>(i))));
    }
    // This setting names a group of redeem rows, so it is looked up through the manager and not by
    // a row id as in the next line.
    EXPECT_NE(M().GetRedeemGroup(M().GetMultConfig(K::cskSaleRedeemSeasonShow, 0)), nullptr);
    EXPECT_NE(C().GetRedeemSetting(M().GetConfig(K::cskFirstRedeemID)), nullptr);
}

TEST_F(BundledDataTest, RewardsNameExistingPresentsAndPresentsExistingCards) {
    for (const auto& [id, redeem] : C().m_RedeemSettings) {
        EXPECT_TRUE(Present(redeem.presentid)) << "redeem " << id;
        EXPECT_TRUE(Text(LAN_TYPE::RedeemTB, redeem.desc)) << "redeem " << id;
    }
    for (const auto& [id, rebate] : C().m_RebateSettings) {
        EXPECT_TRUE(Present(rebate.presentid)) << "rebate " << id;
        EXPECT_TRUE(Text(LAN_TYPE::RebateTB, rebate.desc)) << "rebate " << id;
    }
    for (const auto& [id, level] : C().m_PassportSettings) {
        // A level has two rewards, and a level that lacks either of them fails.
        EXPECT_TRUE(Present(level.normalpresentid) && Present(level.specialpresentid)) << id;
    }
    for (const auto& [id, quest] : C().m_QuestSettings) {
        EXPECT_TRUE(Present(quest.presentid)) << "quest " << id;
    }
    for (const auto& [id, quest] : C().m_MainQuestSettings) {
        EXPECT_TRUE(Present(quest.presentid)) << "main quest " << id;
    }
    for (const auto& [id, box] : C().m_RandomBoxSettings) {
        EXPECT_TRUE(Present(box.presentid)) << "box " << id;
        EXPECT_TRUE(Text(LAN_TYPE::RandomBoxSettingTB, box.name));
    }
    for (const auto& [id, present] : C().m_PresentSettings) {
        // The three columns describe one drop per position. Their lengths must agree before the
        // loop indexes them with the same i, hence the assertions.
        ASSERT_EQ(present.droptype.size(), present.dropparam.size()) << id;
        ASSERT_EQ(present.droptype.size(), present.dropcount.size()) << id;
        for (std::size_t i = 0; i < present.droptype.size(); ++i) {
            // dropparam is a card id just for drops of type dtCard, so other types are not looked
            // up. A card drop with parameter 0 names no particular card and is let through.
            if (present.droptype[i] == static_cast<int32_t>(LogicDef::DROP_TYPE::dtCard) &&
                present.dropparam[i] != 0) {
                EXPECT_NE(C().GetCardSetting(present.dropparam[i]), nullptr) << id;
            }
        }
    }
    for (const auto& [id, goods] : C().m_GoodsSettings) {
        // Goods belong to a shop by its id; goods whose shop has no row could not be placed in
        // one.
        EXPECT_NE(C().GetShopSetting(goods.shopid), nullptr) << "goods " << id;
    }
}

TEST_F(BundledDataTest, CardListsOfSeasonsEventsAndCompetitionsResolve) {
    // Card ids from the different tables are gathered first and checked in one loop below. A card
    // that occurs in several lists is simply checked again.
    std::vector<int32_t> cards;
    for (const auto& [id, season] : C().m_SeasonSpecialCards) {
        cards.insert(cards.end(), season.cardid.begin(), season.cardid.end());
        cards.push_back(season.seasoncardid);
    }
    for (const auto& [id, group] : C().m_LoopCardGroupSettings) {
        cards.insert(cards.end(), group.cardid.begin(), group.cardid.end());
    }
    for (const auto& [id, group] : C().m_ActivityCardGroupSettings) {
        cards.insert(cards.end(), group.cardid.begin(), group.cardid.end());
    }
    for (const auto& [id, unlock] : C().m_SeasonUnlockCards) {
        // In this table the row id is itself a card id, so it is checked along with the
        // replacement cards.
        cards.push_back(id);
        cards.insert(cards.end(), unlock.replacecard.begin(), unlock.replacecard.end());
    }
    for (int32_t card : cards) {
        EXPECT_NE(C().GetCardSetting(card), nullptr) << card;
    }
    EXPECT_NE(C().GetCardSetting(M().GetDefaultSeasonCardID()), nullptr);
    // Without a valid type the loop below would check nothing, so an empty list is a failure in
    // itself.
    ASSERT_FALSE(M().m_competeValidTypes.empty());
    for (int32_t type : M().m_competeValidTypes) {
        EXPECT_NE(M().GetCompeteRewardSetting(type, 1), nullptr) << type;
    }
    EXPECT_NE(M().GetLoopCardGroupList(1, 1), nullptr);
    for (const auto& [id, cmd] : C().m_GMCMDSettings) {
        EXPECT_TRUE(Text(LAN_TYPE::GMTB, cmd.btnname)) << id;
    }
    for (const auto& [id, step] : C().m_GuideSettings) {
        // A guide step may do without a text, which its row states with 0; any other value must
        // lead to one.
        EXPECT_TRUE(step.desc == 0 || Text(LAN_TYPE::GuideTB, step.desc)) << id;
    }
}

// The world's start loads the same set through its configuration manager and says how long
// that took.
TEST_F(BundledDataTest, WorldInitLoadsTheConfigurationAndLogsItsTime) {
    // The suite's own load has already written to this log, so it is cleared to leave just the
    // lines of the world's start to count.
    platform::engine::EngineLog::Instance().ClearRecent();
    World world;
    auto task = world.Init();
    ASSERT_TRUE(PumpUntil([&] { return task.IsDone(); }));
    EXPECT_TRUE(*task.TryResult());
    ASSERT_NE(ConfigManager::Inst, nullptr);
    // Starting the world replaces the global manager with the world's own, while the suite's
    // manager stays alive but is no longer the one Inst points to.
    EXPECT_EQ(ConfigManager::Inst, world.m_ConfigMgr.get());
    int timeLines = 0;
    for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
        // The comparison adds 1 for a line that contains the phrase and 0 otherwise, so the sum is
        // the number of such lines; a second load would make it 2.
        timeLines += line.text.find(": configuration loaded in ") != std::string::npos;
    }
    EXPECT_EQ(timeLines, 1);
    // The world's shutdown sets the global pointer to null and does not bring back the earlier
    // manager.
    world.UnInit();
    EXPECT_EQ(ConfigManager::Inst, nullptr);
    // The suite's own manager stays the one the remaining tests read.
    ConfigManager::Inst = s_Manager;
}

}  // namespace
