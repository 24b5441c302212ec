// Added UI packages: asset requests and their answers, the release hooks, unloading, removal,
// URL lookup and the built-in package.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/ui/Packages.h"
#include "tests/support/ScratchPackage.h"

using namespace platform::ui;
using platform::engine::AudioClip;
using platform::engine::Texture2D;

namespace {

// The description shared by these tests. Two textures and one sound make three asset requests;
// i_frame and ClickAni each draw from one of the textures, while Box names no asset at all.
const std::string kCommon = R"({"schema": "ui-package/1", "name": "common",
    "textures": ["common_atlas0", "common_atlas1"],
    "sounds": [{"id": "click", "asset": "ui_click"}],
    "items": [
      {"id": "i_frame", "type": "image", "texture": "common_atlas0", "width": 64, "height": 64,
       "scale9": [20, 20, 24, 24]},
      {"id": "ClickAni", "type": "movieclip", "texture": "common_atlas1", "width": 120,
       "height": 120, "frames": 8, "interval": 0.05},
      {"id": "Box", "type": "component", "width": 620, "height": 420}]})";

// Filled by position from the arguments of the package's request callback, so the fields must stay
// in the callback's argument order. The shared pointer keeps an item alive after its package has
// been removed, which the late-answer test needs.
struct Request {
    std::string asset;
    std::string extension;
    AssetKind kind;
    std::shared_ptr<PackageItem> item;
};

class PackagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both hooks write into one list with a prefix for the kind, so a test can check what was
        // released and in which order.
        m_Packages.SetTextureDestroyHook(
            [this](const Texture2D& t) { m_Released.push_back("texture " + t.GetName()); });
        m_Packages.SetSoundDestroyHook(
            [this](const AudioClip& c) { m_Released.push_back("sound " + c.GetName()); });
    }

    Package* AddCommon() {
        // The generic lambda takes whatever the callback is given and copies it into a Request.
        // Nothing is answered here; a test decides when and how.
        Package* package = m_Packages.Add(
            kCommon, "common", [this](auto&&... args) { m_Requests.push_back(Request{args...}); });
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_NE(package, nullptr) << m_Packages.LastError();
        return package;
    }
    // Answers every request made so far, in the custom mode.
    void AnswerAll() {
        // Each asset is named after the request's asset name, so later checks on GetName tell
        // which request was answered.
        for (const Request& r : m_Requests) {
            if (r.kind == AssetKind::Texture) {
                r.item->SetAsset(std::make_shared<Texture2D>(r.asset, 64, 64),
                                 DestroyMethod::Custom);
            } else {
                r.item->SetAsset(std::make_shared<AudioClip>(r.asset, 0.5f), DestroyMethod::Custom);
            }
        }
        // Emptied so that what the list holds next are new requests and no answer is given twice.
        m_Requests.clear();
    }

    std::vector<Request> m_Requests;
    std::vector<std::string> m_Released;
    // Declared after the two vectors its callbacks write to, so it is destroyed before them.
    Packages m_Packages;
};

TEST_F(PackagesTest, AsksOncePerTextureAndSoundAndShowsWhatArrives) {
    Package* common = AddCommon();
    common->LoadAllAssets();
    common->LoadAllAssets();
    // Two textures and one sound make 3; asking again while they are pending would make 6. The
    // indices below rely on textures coming before sounds, in the order of the description.
    ASSERT_EQ(m_Requests.size(), 3u) << "a second call asks nothing that is under way";
    EXPECT_EQ(m_Requests[0].asset, "common_atlas0");
    EXPECT_EQ(m_Requests[0].extension, ".png");
    EXPECT_EQ(m_Requests[1].asset, "common_atlas1");
    EXPECT_EQ(m_Requests[2].asset, "ui_click");
    EXPECT_EQ(m_Requests[2].extension, ".wav");
    EXPECT_EQ(m_Requests[2].kind, AssetKind::Sound);
    EXPECT_EQ(m_Requests[2].item->Owner(), common);

    // The image has no request of its own: it gains its asset when common_atlas0, the texture it
    // names, is answered.
    PackageItem* frame = m_Packages.GetItemByURL("ui://common/i_frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->HasAsset());
    EXPECT_EQ(frame->Scale9(), (std::array<float, 4>{20, 20, 24, 24}));
    AnswerAll();
    EXPECT_TRUE(frame->HasAsset());
    EXPECT_EQ(frame->GetTexture()->GetName(), "common_atlas0");
    // The item is found by its id, click, but the clip carries the name of its asset, ui_click.
    EXPECT_EQ(m_Packages.GetItem("common", "click")->GetAudioClip()->GetName(), "ui_click");
    common->LoadAllAssets();
    EXPECT_TRUE(m_Requests.empty()) << "loaded assets are not asked for again";
    EXPECT_TRUE(m_Released.empty());
}

TEST_F(PackagesTest, UnloadAndRemoveGiveCustomAssetsBackThroughTheHooks) {
    Package* common = AddCommon();
    common->LoadAllAssets();
    AnswerAll();
    // Kept across the unload and the reload: both change the item's asset but leave the item
    // itself in place.
    PackageItem* clip = m_Packages.GetItem("common", "ClickAni");
    common->UnloadAssets();
    // Released in the same order as they were requested.
    EXPECT_EQ(m_Released, (std::vector<std::string>{"texture common_atlas0",
                                                    "texture common_atlas1", "sound ui_click"}));
    EXPECT_FALSE(clip->HasAsset()) << "the movie clip shows nothing without its texture";

    m_Released.clear();
    common->ReloadAssets();
    // The unload makes the package ask afresh. The list was emptied by AnswerAll, so the 3 are the
    // reload's own requests.
    EXPECT_EQ(m_Requests.size(), 3u);
    AnswerAll();
    EXPECT_TRUE(clip->HasAsset());
    m_Packages.Remove("common");
    // The list was cleared before the reload, so these three releases come from the removal alone.
    EXPECT_EQ(m_Released.size(), 3u);
    EXPECT_EQ(m_Packages.GetPackage("common"), nullptr);
    EXPECT_EQ(m_Packages.GetItemByURL("ui://common/ClickAni"), nullptr);
}

TEST_F(PackagesTest, AssetsInAnotherModeNeverReachTheHooks) {
    Package* common = AddCommon();
    common->LoadAllAssets();
    // The same answers as AnswerAll gives except for the mode, so the mode is what keeps the hooks
    // silent through both the unload and the removal.
    for (const Request& r : m_Requests) {
        if (r.kind == AssetKind::Texture) {
            r.item->SetAsset(std::make_shared<Texture2D>(r.asset, 1, 1), DestroyMethod::None);
        } else {
            r.item->SetAsset(std::make_shared<AudioClip>(r.asset, 1.0f), DestroyMethod::None);
        }
    }
    common->UnloadAssets();
    m_Packages.RemoveAll();
    EXPECT_TRUE(m_Released.empty());
}

TEST_F(PackagesTest, LateAnswersAreGivenBackAtOnce) {
    Package* common = AddCommon();
    common->LoadAllAssets();
    common->UnloadAssets();
    // Copied out first, because AnswerAll empties the list that holds the request.
    std::shared_ptr<PackageItem> atlas = m_Requests[0].item;
    // One of the three requests is left to answer, so exactly one release is expected.
    m_Requests.resize(1);
    AnswerAll();
    EXPECT_EQ(m_Released, (std::vector<std::string>{"texture common_atlas0"}))
        << "an answer after the unload is released, not kept";
    EXPECT_FALSE(atlas->HasAsset());

    m_Released.clear();
    // The unload ended the earlier requests, so this asks for all three again, even the two that
    // never got an answer.
    common->LoadAllAssets();
    std::vector<Request> pending = std::move(m_Requests);
    // A moved-from vector is valid but its contents are unspecified, so it is cleared explicitly.
    m_Requests.clear();
    m_Packages.Remove("common");
    for (const Request& r : pending) {
        EXPECT_EQ(r.item->Owner(), nullptr) << "the removed package's items are detached";
    }
    // Put back so that AnswerAll can answer them after the removal. The items still exist because
    // the requests share ownership of them.
    m_Requests = std::move(pending);
    AnswerAll();
    EXPECT_EQ(m_Released.size(), 3u) << "answers for a removed package go straight back";
}

TEST_F(PackagesTest, UrlsResolveOnlyToItemsOfAddedPackages) {
    AddCommon();
    // Unknown and empty ids, a package that was not added, a texture name that is not an item id,
    // strings without the ui scheme, and file paths: each must give null.
    const char* nothing[] = {
        "ui://common/nothing",        "ui://common/",      "ui://other/i_frame",
        "ui://common/common_atlas0",  "common/i_frame",    "i_frame",
        "../data/ui/common_fui.json", "file:///etc/passwd"};
    for (const char* url : nothing) {
        EXPECT_EQ(m_Packages.GetItemByURL(url), nullptr) << url;
    }
    EXPECT_NE(m_Packages.GetItemByURL("ui://common/Box"), nullptr);
    EXPECT_EQ(m_Packages.GetItemByURL("ui://common/Box")->GetKind(), PackageItem::Kind::Component);
}

TEST_F(PackagesTest, RefusesAPackageOrNameTwiceAndKeepsTheFirst) {
    Package* first = AddCommon();
    // The request callback is empty here, as a refused package has nothing to ask for.
    EXPECT_EQ(m_Packages.Add(kCommon, "common", {}), nullptr);
    EXPECT_NE(m_Packages.LastError().find("already added"), std::string::npos);
    // Valid JSON without a schema. The message checked next must replace the one about the
    // duplicate.
    EXPECT_EQ(m_Packages.Add("{}", "bg", {}), nullptr);
    EXPECT_NE(m_Packages.LastError().find("wrong schema"), std::string::npos);
    EXPECT_EQ(m_Packages.GetPackage("common"), first);
    // Neither refused call left an entry behind.
    EXPECT_EQ(m_Packages.All().size(), 1u);
}

TEST_F(PackagesTest, AddsABuiltInPackageWithItsAssetsFromTheApplicationPackage) {
    // Must live until the end of the test: the textures are loaded after the package is added, and
    // once more by the reload.
    zvtest::ScratchPackage folder;
    folder.Write("ui/first_fui.json", R"({"schema": "ui-package/1", "name": "first",
        "textures": ["first_atlas0"], "items": [
        {"id": "wxloadingbg", "type": "image", "texture": "first_atlas0", "width": 828,
         "height": 1470}]})");
    // The .png holds JSON rather than image data; its width of 512 is what GetWidth returns below.
    folder.Write("ui/first_atlas0.png", R"({"width": 512, "height": 256, "mips": 1})");
    Package* first = m_Packages.AddBuiltIn("first");
    ASSERT_NE(first, nullptr) << m_Packages.LastError();
    EXPECT_TRUE(first->IsBuiltIn());
    PackageItem* bg = m_Packages.GetItemByURL("ui://first/wxloadingbg");
    EXPECT_FALSE(bg->HasAsset());
    // No callback was given to AddBuiltIn, so the texture is there as soon as this returns.
    first->LoadAllAssets();
    ASSERT_TRUE(bg->HasAsset());
    EXPECT_EQ(bg->GetTexture()->GetWidth(), 512);
    first->UnloadAssets();
    EXPECT_FALSE(bg->HasAsset());
    first->ReloadAssets();
    EXPECT_TRUE(bg->HasAsset());
    EXPECT_TRUE(m_Released.empty()) << "built-in assets are not the game's to release";

    EXPECT_EQ(m_Packages.AddBuiltIn("missing"), nullptr);
    EXPECT_NE(m_Packages.LastError().find("no built-in package \"missing\""), std::string::npos);
    // Read as a path from the ui folder, this would lead back to the existing first_fui.json, so
    // the name itself has to be refused.
    EXPECT_EQ(m_Packages.AddBuiltIn("../ui/first"), nullptr) << "a name is never a path";
}

}  // namespace
