// Pictures from packages: images, loaders, movie clips, button icons and rich-text images made
// from descriptions; which URLs resolve (items of added packages only), how a loader fits its
// content, and objects that outlive their package's assets or the package itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/Packages.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/EngineFixture.h"

using namespace platform::ui;
namespace engine = platform::engine;

namespace {

// The tests rely on these details: "wide" has no scale9 while "coin" has one, "gem" gives a width
// but no height, the buttons differ in whether they name an icon, and the note holds one image
// that resolves and one that does not.
constexpr const char* kIcons = R"({"schema": "ui-package/1", "name": "icons",
  "textures": ["icons_atlas0"], "sounds": [],
  "items": [
    {"id": "coin", "type": "image", "texture": "icons_atlas0", "width": 32, "height": 32,
     "scale9": [4, 4, 24, 24]},
    {"id": "wide", "type": "image", "texture": "icons_atlas0", "width": 40, "height": 20},
    {"id": "spin", "type": "movieclip", "texture": "icons_atlas0", "width": 30, "height": 30,
     "frames": 4, "interval": 0.1},
    {"id": "Row", "type": "component", "width": 100, "height": 40},
    {"id": "IconBtn", "type": "component", "extends": "button", "width": 80, "height": 40,
     "icon": "ui://icons/coin",
     "children": [{"name": "icon", "type": "loader", "width": 32, "height": 32}]},
    {"id": "Panel", "type": "component", "width": 300, "height": 200,
     "children": [
       {"name": "bg", "type": "image", "src": "wide", "color": "#FF000080"},
       {"name": "gem", "type": "image", "src": "ui://other/gem", "width": 16},
       {"name": "pic", "type": "loader", "url": "coin", "width": 80, "height": 60,
        "fill": "scaleNoBorder", "align": "center", "valign": "middle"},
       {"name": "empty", "type": "loader", "width": 10, "height": 10},
       {"name": "anim", "type": "movieclip", "src": "spin"},
       {"name": "buy", "type": "component", "src": "IconBtn", "icon": "ui://other/gem"},
       {"name": "plain", "type": "component", "src": "IconBtn"},
       {"name": "note", "type": "richtext", "fontSize": 20, "autoSize": "both",
        "text": "[img]coin[/img] x [img]ui://icons/nothing[/img]"}]}
  ]})";

constexpr const char* kOther = R"({"schema": "ui-package/1", "name": "other",
  "textures": ["other_atlas0"], "sounds": [],
  "items": [{"id": "gem", "type": "image", "texture": "other_atlas0", "width": 8, "height": 8}]})";

// Both packages added, their textures answered at once, and the panel of "icons" made.
class PictureTest : public zvtest::EngineFixture {
protected:
    // Both packages go in before the panel is made, because the panel's "gem" takes its picture
    // from "other", and CreateObject returns null for an image whose source names no item.
    void SetUp() override {
        zvtest::EngineFixture::SetUp();
        m_Toolkit = std::make_unique<Toolkit>();
        AddPackage(kIcons, "icons");
        AddPackage(kOther, "other");
        m_Panel = Pkgs().CreateObject("icons", "Panel");
        ASSERT_NE(m_Panel, nullptr) << Pkgs().LastError();
    }
    void TearDown() override {
        // The reverse of SetUp: the panel goes before the toolkit whose packages its pictures come
        // from, and the engine goes last.
        m_Panel.reset();
        m_Toolkit.reset();
        zvtest::EngineFixture::TearDown();
    }

    Packages& Pkgs() { return m_Toolkit->GetPackages(); }

    void AddPackage(const char* bytes, const std::string& name) {
        // Answers a request on the spot, so the textures are in place once LoadAllAssets returns.
        // It captures the fixture to count requests, and so must not be called after the fixture
        // is gone.
        auto answer = [this](const std::string& asset, const std::string&, AssetKind,
                             const std::shared_ptr<PackageItem>& item) {
            ++m_Requests;
            // The texture bears the asset's name, which lets a test tell which atlas a picture
            // came from. Its 64 x 64 is not the size of any item; those come from the
            // descriptions.
            item->SetAsset(std::make_shared<engine::Texture2D>(asset, 64, 64),
                           DestroyMethod::Custom);
        };
        Package* package = Pkgs().Add(bytes, name, answer);
        // A null package would be read on the next line, so a failed Add stops this helper here
        // and reports the reason.
        ASSERT_NE(package, nullptr) << Pkgs().LastError();
        package->LoadAllAssets();
    }

    template <class T>
    T* Child(const char* path) {
        // Null both when the path finds nothing and when the child is of another type. The
        // function returns a value, so it cannot use ASSERT_NE; callers check the pointer
        // themselves before reading it.
        auto* child = dynamic_cast<T*>(m_Panel->GetChildByPath(path));
        EXPECT_NE(child, nullptr) << path;
        return child;
    }

    std::unique_ptr<Toolkit> m_Toolkit;
    int m_Requests = 0;
    std::unique_ptr<Component> m_Panel;
};

TEST_F(PictureTest, DescriptionsMakeImagesLoadersAndClipsOnTheirItems) {
    auto* bg = Child<Image>("bg");
    ASSERT_NE(bg, nullptr);
    // An image turns the bare "wide" of its description into a full URL, whereas the loader
    // further down keeps "coin" as it was written.
    EXPECT_EQ(bg->src(), "ui://icons/wide");
    EXPECT_FLOAT_EQ(bg->width(), 40) << "an image takes its item's size";
    // The last two digits of #FF000080 are the alpha: hex 80 is 128 of 255.
    EXPECT_FLOAT_EQ(bg->color().a, 128 / 255.0f);
    ASSERT_NE(bg->texture(), nullptr);
    EXPECT_EQ(bg->texture()->GetName(), "icons_atlas0");
    EXPECT_FALSE(bg->Scale9().has_value());

    auto* gem = Child<Image>("gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_FLOAT_EQ(gem->width(), 16) << "its own width wins";
    // The description sets just the width, so the height still comes from the item, and the 8 x 8
    // picture becomes 16 x 8 without keeping its shape.
    EXPECT_FLOAT_EQ(gem->height(), 8);
    ASSERT_NE(gem->texture(), nullptr);
    EXPECT_EQ(gem->texture()->GetName(), "other_atlas0") << "an item of another package";

    auto* pic = Child<Loader>("pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->url(), "coin") << "kept as authored";
    EXPECT_EQ(pic->fill(), LoaderFill::ScaleNoBorder);
    EXPECT_EQ(pic->align(), TextAlign::Center);
    EXPECT_EQ(pic->valign(), TextVAlign::Middle);
    ASSERT_NE(pic->ResolvedItem(), nullptr);
    EXPECT_EQ(pic->ResolvedItem()->Name(), "coin") << "a bare name of its component's package";
    // The grid belongs to the item "coin" and reaches the loader through the item it resolved.
    EXPECT_EQ(pic->Scale9(), (Loader::Scale9Grid{4, 4, 24, 24}));
    // The 32 x 32 coin needs 80 / 32 = 2.5 to cover the width and 60 / 32 = 1.875 to cover the
    // height. The larger wins, giving 80 x 80, and centring puts its top at (60 - 80) / 2 = -10.
    EXPECT_EQ(pic->Content(), (ContentRect{0, -10, 80, 80})) << "covers 80 x 60, cropped";

    auto* empty = Child<Loader>("empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->HasContent());
    EXPECT_EQ(empty->Content(), ContentRect{});

    auto* anim = Child<MovieClip>("anim");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->src(), "ui://icons/spin");
    EXPECT_TRUE(anim->HasContent());
    // Several items share "icons_atlas0", and they cause one request between them; the second is
    // for "other_atlas0".
    EXPECT_EQ(m_Requests, 2) << "one request per texture";
}

TEST_F(PictureTest, ASourceOfAnotherPackageMustBeOfTheChildsKind) {
    struct Case {
        const char* child;
        const char* error;
    };
    const Case cases[] = {
        {R"({"name": "i", "type": "image", "src": "ui://icons/spin"})", "is not an image"},
        {R"({"name": "m", "type": "movieclip", "src": "ui://icons/coin"})", "is not a movieclip"},
        {R"({"name": "i", "type": "image", "src": "ui://icons/nothing"})", "names no item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        // Wraps the child in a package of its own, so that its source has to be looked up in
        // another package, "icons".
        std::string bytes = std::string(R"({"schema": "ui-package/1", "name": "x", "items": [)") +
                            R"({"id": "C", "type": "component", "width": 1, "height": 1, )" +
                            R"("children": [)" + c.child + "]}]}";
        // Adding succeeds even with a bad source, because the source is checked when the component
        // is made. No asset callback is given, as the package lists no textures.
        ASSERT_NE(Pkgs().Add(bytes, "x", {}), nullptr) << Pkgs().LastError();
        EXPECT_EQ(Pkgs().CreateObject("x", "C"), nullptr);
        EXPECT_NE(Pkgs().LastError().find(c.error), std::string::npos) << Pkgs().LastError();
        // Taken out again so that the next case can add its own package under the name "x".
        Pkgs().Remove("x");
    }
}

TEST_F(PictureTest, OnlyItemsOfAddedPackagesResolveAndNoUrlReachesAFile) {
    // A file a loader that read paths would find.
    const std::filesystem::path onDisk = std::filesystem::temp_directory_path() / "coin";
    std::ofstream(onDisk) << R"({"width": 8, "height": 8})";
    struct Case {
        std::string url;
        const char* item;  // null: shows nothing
    };
    const std::vector<Case> cases = {
        {"ui://icons/coin", "coin"},
        {"ui://icons/spin", "spin"},
        {"ui://other/gem", "gem"},
        {"coin", "coin"},
        {"gem", nullptr},  // a bare name looks only in its component's package
        {"ui://icons/missing", nullptr},
        {"ui://nowhere/coin", nullptr},
        {"ui://icons/", nullptr},
        {"ui://icons/Row", nullptr},  // a component is no picture
        {"ui://../etc/passwd", nullptr},
        {"ui://icons/../coin", nullptr},
        {"/etc/passwd", nullptr},
        {"file:///etc/passwd", nullptr},
        {onDisk.string(), nullptr},
        {"../coin", nullptr},
        {"..\\coin", nullptr},
        {"http://127.0.0.1/coin.png", nullptr},
        {"", nullptr},
    };
    // Both children belong to the panel of "icons". That is why the bare "coin" resolves for them
    // and the bare "gem", an item of "other", does not.
    auto* pic = Child<Loader>("pic");
    auto* note = Child<RichText>("note");
    ASSERT_NE(pic, nullptr);
    ASSERT_NE(note, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        pic->SetURL(c.url);
        EXPECT_EQ(pic->url(), c.url);
        note->SetText("[img]" + c.url + "[/img]");
        // The text is a single image tag and must give one run even when the URL is empty or
        // unknown. The checks below read that run.
        ASSERT_EQ(note->Runs().size(), 1u);
        PackageItem* item = pic->ResolvedItem();
        // Holds for every case, null included, so the two ways to show a picture cannot drift
        // apart in which URLs they accept.
        EXPECT_EQ(note->ImageItem(note->Runs()[0]), item) << "[img] resolves as a loader does";
        if (c.item == nullptr) {
            EXPECT_EQ(item, nullptr);
            EXPECT_FALSE(pic->HasContent());
            EXPECT_EQ(pic->texture(), nullptr);
            EXPECT_EQ(note->ImageTexture(note->Runs()[0]), nullptr);
        } else {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->Name(), c.item);
            EXPECT_TRUE(pic->HasContent());
        }
    }
    std::filesystem::remove(onDisk);
    // The two requests are those SetUp caused. Trying the whole table, hits as well as misses,
    // must add none.
    EXPECT_EQ(m_Requests, 2) << "no URL asks for an asset";
}

TEST_F(PictureTest, ABareNameOutsideAnyPackageComponentShowsNothing) {
    // No component from a package stands above this loader, so a bare name has no package to be
    // looked up in. A full URL names its package itself and resolves all the same.
    Loader alone;
    alone.SetURL("coin");
    EXPECT_EQ(alone.ResolvedItem(), nullptr);
    alone.SetURL("ui://icons/coin");
    EXPECT_NE(alone.ResolvedItem(), nullptr);
}

TEST_F(PictureTest, ALoaderFitsAndAlignsItsContent) {
    struct Case {
        LoaderFill fill;
        TextAlign align;
        TextVAlign valign;
        // Scale takes the smaller of 80 / 40 = 2 and 60 / 20 = 3, giving 80 x 40; ScaleNoBorder
        // takes the larger, giving 120 x 60. The space left over, which may be negative, goes by
        // the alignment: centred gives (80 - 120) / 2 = -20, right gives 80 - 120 = -40.
        ContentRect content;
    };
    // "wide" is 40 x 20 in a loader of 80 x 60.
    const Case cases[] = {
        {LoaderFill::None, TextAlign::Left, TextVAlign::Top, {0, 0, 40, 20}},
        {LoaderFill::None, TextAlign::Center, TextVAlign::Middle, {20, 20, 40, 20}},
        {LoaderFill::None, TextAlign::Right, TextVAlign::Bottom, {40, 40, 40, 20}},
        {LoaderFill::Scale, TextAlign::Left, TextVAlign::Middle, {0, 10, 80, 40}},
        {LoaderFill::ScaleMatchHeight, TextAlign::Center, TextVAlign::Top, {-20, 0, 120, 60}},
        {LoaderFill::ScaleMatchWidth, TextAlign::Left, TextVAlign::Bottom, {0, 20, 80, 40}},
        {LoaderFill::ScaleFree, TextAlign::Right, TextVAlign::Bottom, {0, 0, 80, 60}},
        {LoaderFill::ScaleNoBorder, TextAlign::Right, TextVAlign::Top, {-40, 0, 120, 60}},
    };
    auto* pic = Child<Loader>("pic");
    ASSERT_NE(pic, nullptr);
    pic->SetURL("ui://icons/wide");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fill));
        // Every case sets the fill and both alignments, so none depends on what the case before
        // left on the loader.
        pic->SetFill(c.fill);
        pic->SetAlign(c.align);
        pic->SetVAlign(c.valign);
        EXPECT_EQ(pic->Content(), c.content);
    }
    // The scale becomes 0 / 40 = 0, and the content must come out as an empty rectangle at the
    // corner.
    pic->SetSize(0, 0);
    pic->SetFill(LoaderFill::Scale);
    EXPECT_EQ(pic->Content(), (ContentRect{0, 0, 0, 0})) << "a loader of no size";
}

TEST_F(PictureTest, AMultipliedLoaderStaysSoAcrossNewContentUntilSetBack) {
    auto* pic = Child<Loader>("pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->blendMode(), BlendMode::Normal) << "as authored";
    // Set before the new URL, so the check that follows shows that a change of content does not
    // put the mode back to Normal.
    pic->SetBlendMode(BlendMode::Multiply);
    pic->SetURL("ui://icons/wide");
    EXPECT_EQ(pic->blendMode(), BlendMode::Multiply) << "a new picture is drawn darkened too";
    EXPECT_EQ(pic->ResolvedItem(), Pkgs().GetItemByURL("ui://icons/wide"))
        << "the mode changes how, not what, it shows";
    pic->SetBlendMode(BlendMode::Normal);
    EXPECT_EQ(pic->blendMode(), BlendMode::Normal);
}

TEST_F(PictureTest, ObjectsOutlivingTheirPackageShowNothingUntilItIsBack) {
    struct Case {
        const char* child;
        // Each function casts to the type the panel's description gives that child. HasContent is
        // asked of the concrete type, which is why the table holds functions.
        std::function<bool(Object*)> shows;
    };
    const Case cases[] = {
        {"bg", [](Object* o) { return static_cast<Image*>(o)->HasContent(); }},
        {"pic", [](Object* o) { return static_cast<Loader*>(o)->HasContent(); }},
        {"anim", [](Object* o) { return static_cast<MovieClip*>(o)->HasContent(); }},
        {"buy.icon", [](Object* o) { return static_cast<Loader*>(o)->HasContent(); }},
    };
    // Finds the children and asks them anew on each call, in the order of the table, so its
    // results before and after a change can be compared.
    auto showing = [&] {
        std::vector<bool> out;
        for (const Case& c : cases) {
            out.push_back(c.shows(m_Panel->GetChildByPath(c.child)));
        }
        return out;
    };
    // One entry for each case, in the same order. The last is the icon of "buy", which shows "gem"
    // from "other" and so stays when the assets of "icons" go.
    const std::vector<bool> all(4, true), none(4, false), onlyOther{false, false, false, true};
    auto* note = Child<RichText>("note");
    ASSERT_NE(note, nullptr);
    // A reference into the note's own runs. It holds through the test because the note's text is
    // not set again.
    const RichRun& coin = note->Runs()[0];
    ASSERT_EQ(showing(), all);
    ASSERT_NE(note->ImageTexture(coin), nullptr);

    // Unloading takes the textures and leaves the items, so the URL still resolves while nothing
    // can be shown. RemoveAll further down takes the items too.
    Pkgs().GetPackage("icons")->UnloadAssets();
    EXPECT_EQ(showing(), onlyOther) << "the icon is of the other package";
    EXPECT_NE(Child<Image>("bg")->ResolvedItem(), nullptr) << "the item is still there";
    EXPECT_EQ(note->ImageTexture(coin), nullptr);
    Pkgs().GetPackage("icons")->ReloadAssets();
    EXPECT_EQ(showing(), all);

    Pkgs().RemoveAll();
    EXPECT_EQ(showing(), none);
    EXPECT_EQ(Child<Image>("bg")->ResolvedItem(), nullptr);
    // The URL stays on the object when its package goes, and this is what lets the same objects
    // find the package once it is added again.
    EXPECT_EQ(Child<Loader>("pic")->url(), "coin");
    EXPECT_EQ(note->ImageItem(coin), nullptr);
    m_Toolkit->Update(0.5f);  // the clip plays on without its item

    AddPackage(kIcons, "icons");
    AddPackage(kOther, "other");
    // Nothing was set on the objects in between: they look their URL up again instead of holding
    // on to an item that is gone.
    EXPECT_EQ(showing(), all) << "the same URLs find the package added again";
}

TEST_F(PictureTest, AButtonShowsItsIconInItsIconLoader) {
    auto* buy = Child<Button>("buy");
    auto* plain = Child<Button>("plain");
    ASSERT_NE(buy, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(buy->icon(), "ui://other/gem") << "the use's icon overrides the item's";
    EXPECT_EQ(plain->icon(), "ui://icons/coin");
    // The button's child named "icon" is the loader that shows the picture, and SetIcon below
    // hands its URL on to it.
    auto* icon = Child<Loader>("plain.icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->ResolvedItem()->Name(), "coin");

    plain->SetIcon("ui://icons/spin");
    EXPECT_EQ(icon->url(), "ui://icons/spin");
    EXPECT_TRUE(icon->HasContent());
    // The button keeps the URL it was given even though it resolves to nothing, and the loader
    // drops the picture it had.
    plain->SetIcon("ui://icons/");
    EXPECT_EQ(plain->icon(), "ui://icons/");
    EXPECT_FALSE(icon->HasContent()) << "an empty item name shows nothing";

    Button bare;
    bare.SetIcon("ui://icons/coin");
    EXPECT_EQ(bare.icon(), "ui://icons/coin") << "kept without an icon child";
}

TEST_F(PictureTest, RichTextImagesTakeTheirSquareWhetherTheyResolveOrNot) {
    auto* note = Child<RichText>("note");
    ASSERT_NE(note, nullptr);
    const std::vector<RichRun>& runs = note->Runs();
    // The first image, the text " x " and the second image. The unknown image still counts as a
    // run.
    ASSERT_EQ(runs.size(), 3u);
    ASSERT_NE(note->ImageItem(runs[0]), nullptr);
    EXPECT_EQ(note->ImageItem(runs[0])->Name(), "coin");
    EXPECT_EQ(note->ImageItem(runs[1]), nullptr) << "a text run is no image";
    EXPECT_EQ(note->ImageItem(runs[2]), nullptr) << "an unknown image shows nothing";
    // An image is a square of the font size, and the three characters of " x " take half of it
    // each: 20 + 3 * 10 + 20. At size 30 this becomes 30 + 3 * 15 + 30 = 105, known image or not.
    EXPECT_FLOAT_EQ(note->textWidth(), 20 + 30 + 20);
    EXPECT_FLOAT_EQ(note->height(), 20);
    note->SetFontSize(30);
    EXPECT_FLOAT_EQ(note->textWidth(), 30 + 45 + 30);

    RichText loose;
    loose.SetText("[img]coin[/img]");
    EXPECT_EQ(loose.ImageItem(loose.Runs()[0]), nullptr) << "no package to take a bare name from";
}

TEST_F(PictureTest, ListsMadeInCodeTakeRowsFromThePackages) {
    // No row factory is set and the list is in no component, so its rows have to come from the
    // packages by the default item's URL.
    List list;
    list.SetDefaultItem("ui://icons/Row");
    list.SetNumItems(2);
    ASSERT_EQ(list.numChildren(), 2);
    for (int i = 0; i < 2; ++i) {
        const Component* row = list.GetChildAt(i)->AsComponent();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->itemName(), "Row");
        EXPECT_FLOAT_EQ(row->width(), 100);
    }
    List unknown;
    // Names no item of a package, so the row is a plain component with an empty item name. The
    // count still matches, and code that fills rows finds one to fill.
    unknown.SetDefaultItem("/etc/passwd");
    unknown.SetNumItems(1);
    ASSERT_EQ(unknown.numChildren(), 1) << "the renderer still gets a row";
    EXPECT_EQ(unknown.GetChildAt(0)->AsComponent()->itemName(), "");
}

// External textures are engine objects: the loader shows one until it is destroyed.
class LoaderTextureTest : public zvtest::EngineFixture {};

TEST_F(LoaderTextureTest, AnExternalTextureReplacesTheUrlUntilItIsDestroyed) {
    // The engine's object store takes ownership and hands back a base pointer, hence the cast. The
    // loader is given a reference that does not keep the texture alive.
    auto* raw = static_cast<engine::Texture2D*>(
        Engine().GetObjects().Add(std::make_unique<engine::Texture2D>("avatar_big", 256, 128)));
    Loader loader;
    loader.SetSize(128, 128);
    loader.SetFill(LoaderFill::Scale);
    loader.SetURL("ui://icons/coin");
    // The texture takes the place of the URL set just before, which reads back empty. A loader
    // shows the one or the other, not both.
    loader.SetTexture(engine::Ref<engine::Texture2D>(raw));
    EXPECT_EQ(loader.url(), "");
    EXPECT_EQ(loader.texture(), raw);
    // 256 x 128 in 128 x 128 scales by the smaller of 0.5 and 1, giving 128 x 64 at the top left.
    EXPECT_EQ(loader.Content(), (ContentRect{0, 0, 128, 64}));
    EXPECT_FALSE(loader.Scale9().has_value());
    // An external texture has no package item to take a grid from, so the grid is set on the
    // loader by hand.
    loader.SetContentScale9({10, 10, 80, 20});
    EXPECT_EQ(loader.Scale9(), (Loader::Scale9Grid{10, 10, 80, 20}));
    // From here on the loader has to notice by itself that its texture is gone. The old pointer is
    // not used again.
    engine::Object::DestroyImmediate(raw);
    EXPECT_EQ(loader.texture(), nullptr);
    EXPECT_FALSE(loader.HasContent()) << "a texture destroyed elsewhere leaves nothing behind";
    EXPECT_EQ(loader.Content(), ContentRect{});
}

}  // namespace
