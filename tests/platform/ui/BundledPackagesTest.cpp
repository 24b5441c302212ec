// The bundled UI package descriptions: each reads under its own name, its textures are in the
// package folder with one mip level, and the cover screen's package adds as a built-in one.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/ui/Packages.h"

using namespace platform::ui;

namespace {

// Checks the UI package data shipped in the source tree's data folder. One test walks the package
// names, reads each description and follows its texture name through catalog.json to the texture's
// own JSON file. The other points the shared Application at the folder, adds the "first" package
// as a built-in and looks at its picture and its panel's children.
const std::string kData = std::string(ZV_SOURCE_DIR) + "/data";

const std::array<const char*, 21> kPackages = {
    "avatar", "bg",   "card",   "common", "Debug",    "friend",       "loading",
    "login",  "main", "player", "quest",  "rank",     "rebate",       "season",
    "Tong",   "chat", "prize",  "shop",   "Activity", "ActivityLoop", "first"};

// Binary mode keeps the bytes as stored. A file that does not open gives an empty string, on which
// the JSON parse throws.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BundledPackagesTest, EveryDescriptionReadsAndItsTexturesAreOneMipFiles) {
    nlohmann::json catalog = nlohmann::json::parse(ReadText(kData + "/catalog.json"));
    for (const char* name : kPackages) {
        SCOPED_TRACE(name);
        std::string text = ReadText(kData + "/ui/" + std::string(name) + "_fui.json");
        PackageReader reader;
        std::optional<PackageDesc> desc = reader.Read(text, name);
        // Stops the test here, because the description is dereferenced from the next line on.
        ASSERT_TRUE(desc) << reader.LastError();
        ASSERT_EQ(desc->textures, (std::vector<std::string>{std::string(name) + "_atlas0"}));
        const std::string& texture = desc->textures[0];
        ASSERT_TRUE(catalog.contains(texture));
        // The catalog gives the texture's path relative to the data folder.
        nlohmann::json body =
            nlohmann::json::parse(ReadText(kData + "/" + catalog[texture].get<std::string>()));
        // A missing "mips" key reads as 0, so it fails just like a wrong count.
        EXPECT_EQ(body.value("mips", 0), 1) << "package textures come without mip levels";
    }
}

TEST(BundledPackagesTest, TheCoverScreensPackageAddsBuiltInWithItsPicture) {
    // Must come before AddBuiltIn, which gets just a name and no folder.
    platform::engine::Application::Instance().SetDataPath(kData);
    Packages packages;
    Package* first = packages.AddBuiltIn("first");
    ASSERT_NE(first, nullptr) << packages.LastError();
    // Assets are loaded in a step of their own after adding, and HasAsset is checked after it.
    first->LoadAllAssets();
    PackageItem* picture = packages.GetItemByURL("ui://first/wxloadingbg");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->HasAsset());
    const ItemDesc* panel = packages.GetItem("first", "FirstPanel")->Description();
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> names;
    for (const ObjectDesc& child : panel->children) {
        names.push_back(child.name + ":" + child.type);
    }
    // Compares name, type and order together, so a reordered child fails as well.
    EXPECT_EQ(names, (std::vector<std::string>{"bg:loader", "n6:group", "cover:image", "desc:text",
                                               "btmDesc:text"}));
    // Application is shared by the whole process, so the data path is taken back for the tests
    // that follow.
    platform::engine::Application::Instance().Reset();
}

}  // namespace
