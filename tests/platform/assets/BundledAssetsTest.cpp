// The bundled package's typed files: the catalog is sound, every template and scene loads and
// every reference resolves, and the boot scene's persistent roots outlive a scene load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetSystem.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Template.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;
using namespace platform::assets;

namespace {

// Root of the package as it lies in the source tree. Catalog locations are relative to it, so
// kData + "/" + location is the path of a listed file.
const std::string kData = std::string(ZV_SOURCE_DIR) + "/data";

// The typed suffixes of the file forms, registered or not yet.
const char* const kTypedSuffixes[] = {".prefab.json", ".scene.json",    ".controller.json",
                                      ".clip.json",   ".material.json", ".sfx.json",
                                      ".png",         ".jpg",           ".tga",
                                      ".ogg",         ".wav",           ".mp3"};

// One top-level pair of the catalog. The location is empty when the value was not a string, so
// such a row still shows up and fails the file check.
struct CatalogRow {
    std::string address;
    std::string location;
};

// The rows in file order, with repeated keys kept (a plain parse would keep the last one).
std::vector<CatalogRow> ReadCatalogRows() {
    // A catalog that cannot be opened leaves the text empty, and the parse below then throws
    // instead of returning an empty list.
    std::ifstream in(kData + "/catalog.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<CatalogRow> rows;
    std::string key;
    // The parser reports a key before its value, so the key waits in a variable until the value
    // arrives. Depth 1 is the inside of the outermost object. A value that is itself an object or
    // array raises no value event at that depth and gives no row.
    nlohmann::json::parser_callback_t collect = [&](int depth, nlohmann::json::parse_event_t event,
                                                    nlohmann::json& parsed) {
        if (depth == 1 && event == nlohmann::json::parse_event_t::key) {
            key = parsed.get<std::string>();
        } else if (depth == 1 && event == nlohmann::json::parse_event_t::value) {
            rows.push_back({key, parsed.is_string() ? parsed.get<std::string>() : ""});
        }
        // True tells the parser to keep what it has just read.
        return true;
    };
    nlohmann::json whole = nlohmann::json::parse(text.str(), collect);
    (void)whole;
    return rows;
}

// Runs the engine on the real data folder. SetUp sorts the catalog's addresses into templates and
// scenes by the suffix of their location, not by the look of the address, and leaves other kinds
// out. The tests then load by address from these two lists.
class BundledAssetsTest : public zvtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Set before a test starts its first load, since the tests add no package of their own.
        Application::Instance().SetDataPath(kData);
        for (const CatalogRow& row : ReadCatalogRows()) {
            if (AssetTypes::KindOf(row.location) == AssetTypes::Kind::Template) {
                m_Templates.push_back(row.address);
            } else if (AssetTypes::KindOf(row.location) == AssetTypes::Kind::Scene) {
                m_Scenes.push_back(row.address);
            }
        }
    }
    // Counts by prefix, whatever address and file the line goes on to name; each match adds 1
    // through the bool.
    static int MissingReferenceWarnings() {
        int n = 0;
        for (const auto& line : EngineLog::Instance().Recent()) {
            n += line.text.starts_with("missing reference ");
        }
        return n;
    }
    std::vector<std::string> m_Templates;
    std::vector<std::string> m_Scenes;
};

// Checks both directions: each row leads to a file, and each file with a typed suffix has a row.
TEST_F(BundledAssetsTest, TheCatalogHasNoKeyTwiceAndLeadsToFilesThatExist) {
    std::vector<CatalogRow> rows = ReadCatalogRows();
    ASSERT_FALSE(rows.empty());
    std::set<std::string> keys;
    std::set<std::string> locations;
    for (const CatalogRow& row : rows) {
        // The insert reports false for a key already in the set, which is why the rows must come
        // with repeats kept.
        EXPECT_TRUE(keys.insert(row.address).second) << "listed twice: " << row.address;
        EXPECT_TRUE(std::filesystem::is_regular_file(kData + "/" + row.location))
            << row.address << " -> " << row.location;
        // A set, so two addresses may lead to the same file without failing the count below.
        locations.insert(row.location);
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kData)) {
        // The generic form has forward slashes on every platform, as in "scenes/x.scene.json", so
        // it can be compared with the catalog's text.
        std::string relative = std::filesystem::relative(entry.path(), kData).generic_string();
        for (const char* suffix : kTypedSuffixes) {
            if (entry.is_regular_file() && relative.ends_with(suffix)) {
                EXPECT_EQ(locations.count(relative), 1u) << "no catalog row for " << relative;
            }
        }
    }
    // The lists are filled by location, so this also fails if the address exists but leads to
    // something other than a scene file.
    EXPECT_NE(std::find(m_Scenes.begin(), m_Scenes.end(), "s_boot"), m_Scenes.end());
    EXPECT_NE(std::find(m_Scenes.begin(), m_Scenes.end(), "s_void"), m_Scenes.end());
}

TEST_F(BundledAssetsTest, EveryTemplateAndSceneLoadsWithEveryReference) {
    for (const std::string& address : m_Templates) {
        auto handle = AssetSystem::Instance().LoadObjectAsync<Template>(address);
        // The loads run one at a time, and each has this single frame to finish, together with the
        // files it refers to.
        Frame();
        EXPECT_TRUE(handle.GetResult()) << address << ": " << handle.GetError();
    }
    for (const std::string& address : m_Scenes) {
        // The boot scene has persistent roots, which an ordinary scene load refuses, so it goes
        // through its own call. That call gives its answer at once and needs no frame.
        if (address == "s_boot") {
            EXPECT_TRUE(AssetSystem::Instance().LoadBootScene(address));
            continue;
        }
        SceneHandle handle = AssetSystem::Instance().LoadSceneAsync(address);
        Frame();
        EXPECT_TRUE(handle.GetResult().IsValid()) << address << ": " << handle.GetError();
    }
    // A missing reference leaves a null and a warning but lets the load succeed, so the checks
    // above cannot see it. One count at the end covers both loops.
    EXPECT_EQ(MissingReferenceWarnings(), 0);
}

TEST_F(BundledAssetsTest, TheBootScenesPersistentRootsSurviveALoadOfTheVoid) {
    ASSERT_TRUE(AssetSystem::Instance().LoadBootScene("s_boot"));
    // Taken before the second load. A Ref turns false when its object is destroyed, which is what
    // the last loop tests.
    std::vector<Ref<Node>> roots(Scenes::GetPersistent()->GetRoots().begin(),
                                 Scenes::GetPersistent()->GetRoots().end());
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetName(), "Corvex");
    EXPECT_NE(roots[0]->FindDirectChild("PlayerRoot"), nullptr);
    EXPECT_NE(roots[0]->FindDirectChild("SfxRoot"), nullptr);
    EXPECT_EQ(roots[1]->GetName(), "ESound");
    // Asserted because the lines below index the children: Channel0 to Channel7 at 0 to 7, then
    // Music at 8.
    ASSERT_EQ(roots[1]->GetChildCount(), 9);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(roots[1]->GetChild(i)->GetName(), "Channel" + std::to_string(i));
    }
    EXPECT_EQ(roots[1]->GetChild(8)->GetName(), "Music");

    SceneHandle handle = AssetSystem::Instance().LoadSceneAsync("s_void");
    Frame();
    ASSERT_TRUE(handle.GetResult().IsValid()) << handle.GetError();
    EXPECT_EQ(Scenes::GetActive()->GetName(), "s_void");
    for (const Ref<Node>& root : roots) {
        EXPECT_TRUE(root);
    }
}

}  // namespace
