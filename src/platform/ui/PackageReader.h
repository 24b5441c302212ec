#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::ui {

// The parsed form of a "ui-package/1" description. Keys a description may leave out are
// std::optional (or an empty list); the reader has checked every value it holds.

// {"target": "parent" | "root", "type": "size" | "width" | "height"}
struct RelationDesc {
    std::string target;
    std::string type;
};

// Visible only while the controller is on one of the pages.
struct DisplayDesc {
    std::string controller;
    std::vector<int32_t> pages;
};

// An authored row of a list.
struct ListRowDesc {
    std::optional<std::string> name;
    std::optional<std::string> url;
    std::optional<std::string> title;
    std::optional<std::string> icon;
};

// One child of a component item.
struct ObjectDesc {
    std::string name;
    // image | loader | text | richtext | input | graph | group | movieclip | component | list
    std::string type;

    std::optional<float> x, y, width, height;
    std::optional<std::array<float, 2>> pivot;
    std::optional<bool> anchor;
    std::optional<std::array<float, 2>> scale;
    std::optional<float> rotation, alpha;
    std::optional<bool> visible, touchable, grayed;
    std::optional<std::string> group;
    std::optional<DisplayDesc> display;
    std::vector<RelationDesc> relations;
    std::optional<nlohmann::json> data;

    // image, movieclip, component: an item of the package or "ui://pkg/item".
    std::optional<std::string> src;
    // image, text kinds: "#RRGGBB" or "#RRGGBBAA".
    std::optional<std::string> color;
    // loader
    std::optional<std::string> url, fill;
    // loader and text kinds
    std::optional<std::string> align, valign;
    // text, richtext, input
    std::optional<std::string> text, font, autoSize;
    std::optional<float> fontSize, leading;
    std::optional<bool> singleLine, templateVars;
    std::optional<std::string> prompt;
    // graph
    std::optional<std::string> shape, fillColor, lineColor;
    std::optional<float> lineSize;
    std::optional<bool> draggable;
    // movieclip
    std::optional<bool> playing;
    std::optional<int32_t> frame;
    // component overrides of its extension
    std::optional<std::string> title, icon;
    std::optional<bool> selected;
    std::optional<float> value, min, max;
    std::optional<int32_t> selectedIndex;
    // list
    std::optional<std::string> defaultItem, layout, selectionMode, overflow, scroll;
    std::optional<float> lineGap, columnGap;
    std::optional<int32_t> lineCount, columnCount;
    std::optional<bool> isVirtual, loop;
    std::vector<ListRowDesc> items;
};

struct ControllerDesc {
    std::string name;
    std::vector<std::string> pages;
    int32_t selected = 0;
};

// One key of a transition: set at its time, or tweened from the previous key of its target.
struct TransitionItemDesc {
    float time = 0;
    std::string target;
    // alpha | xy | scale | rotation | visible | controller | sound
    std::string type;
    nlohmann::json value;
    bool tween = false;
};

struct TransitionDesc {
    std::string name;
    std::optional<float> duration;
    std::vector<TransitionItemDesc> items;
};

struct ComboItemDesc {
    std::string title;
    std::string value;
};

// One item of the package.
struct ItemDesc {
    std::string id;
    // image | movieclip | component
    std::string type;
    float width = 0;
    float height = 0;
    // image, movieclip: one of the package's textures.
    std::string texture;
    std::optional<std::array<float, 4>> scale9;
    int32_t frames = 0;
    float interval = 0;

    // component
    std::string extends = "component";
    std::optional<bool> opaque;
    std::optional<std::string> overflow, scroll, fitContent, mask;
    std::optional<bool> reversedMask;
    std::vector<ControllerDesc> controllers;
    std::vector<TransitionDesc> transitions;
    std::vector<ObjectDesc> children;
    // button
    std::optional<std::string> mode, title, icon;
    // progressBar, slider
    std::optional<float> min, max, value;
    std::optional<std::string> titleType;
    std::optional<bool> wholeNumbers;
    // comboBox
    std::vector<ComboItemDesc> comboItems;
};

struct SoundDesc {
    std::string id;
    std::string asset;
};

struct PackageDesc {
    std::string name;
    std::vector<std::string> textures;
    std::vector<SoundDesc> sounds;
    // In file order.
    std::vector<ItemDesc> items;
};

// Reads a "ui-package/1" description strictly: an unknown key, type or value is an error, as is
// a "src" that names nothing in the package or a component that contains itself through its
// "src" chain. "ui://" sources of other packages are not checked here (that package may come
// later). Never throws; reads only the bytes it is given.
class PackageReader {
public:
    static constexpr std::string_view kSchema = "ui-package/1";

    // The description, or nothing with LastError() saying why.
    std::optional<PackageDesc> Read(std::string_view bytes, const std::string& expectedName);
    const std::string& LastError() const { return m_LastError; }

    // Splits "ui://pkg/item" into its package and item; false for any other text.
    static bool SplitUrl(std::string_view url, std::string& package, std::string& item);

private:
    std::string m_LastError;
};

}  // namespace platform::ui
