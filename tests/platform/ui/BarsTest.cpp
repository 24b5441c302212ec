// Progress bars, sliders and combo boxes: the bar's share of its width, the title texts, and
// which changes reach onChanged.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/ui/ComboBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toolkit.h"

using namespace platform::ui;

namespace {

// Feeds values to progress bars, sliders and combo boxes and checks what they keep, show and
// report. Bar builds the child named "bar" whose width a ProgressBar drives; AddChild takes
// ownership and returns a raw pointer that is read while the progress bar lives. The slider and
// combo box tests count onChanged calls, which come from the User methods and not from the plain
// setters.
std::unique_ptr<Object> Bar(float width) {
    auto bar = std::make_unique<Object>();
    bar->SetName("bar");
    bar->SetSize(width, 20);
    return bar;
}

TEST(ProgressBarTest, TheBarIsTheClampedShareOfItsFullWidth) {
    struct Case {
        float min, max, value, width;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Width is (value - min) / (max - min) of 200, clamped: 75 in 50..150 is a quarter, 50. A
    // reversed range works too, as 25 in 100..0 gives -75 / -100, so 150. An empty range and NaN
    // both give 0 instead of a division result.
    const Case cases[] = {
        {0, 100, 25, 50}, {0, 100, 100, 200}, {0, 100, 150, 200},
        {0, 100, -5, 0},  {50, 150, 75, 50},  {10, 10, 10, 0},
        {10, 10, 99, 0},  {100, 0, 25, 150},  {0, 100, nan, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.value);
        ProgressBar progress;
        Object* bar = progress.AddChild(Bar(200));
        progress.SetMin(c.min);
        progress.SetMax(c.max);
        progress.SetValue(c.value);
        EXPECT_FLOAT_EQ(bar->width(), c.width);
        EXPECT_FALSE(std::isnan(progress.Ratio()));
    }
}

TEST(ProgressBarTest, TheBarRemembersItsFullWidthAcrossValues) {
    ProgressBar progress;
    Object* bar = progress.AddChild(Bar(300));
    // Value 0 shrinks the bar to nothing. The full width must come from the remembered 300, since
    // reading it from the shrunken bar would leave it at 0 for good.
    progress.SetValue(0);
    progress.SetValue(100);
    EXPECT_FLOAT_EQ(bar->width(), 300);
    EXPECT_FLOAT_EQ(progress.BarFullWidth(), 300);
}

TEST(ProgressBarTest, TheTitleShowsTheValueAsItsTypeSays) {
    struct Case {
        ProgressTitleType type;
        float value;
        const char* text;
    };
    const Case cases[] = {{ProgressTitleType::Percent, 33.9f, "33%"},
                          {ProgressTitleType::Percent, 250, "100%"},
                          {ProgressTitleType::Value, 2.5f, "2.5"},
                          {ProgressTitleType::ValueAndMax, 7, "7/200"},
                          {ProgressTitleType::Max, 7, "200"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ProgressBar progress;
        progress.SetMax(200);
        progress.SetMin(0);
        progress.SetTitleType(c.type);
        // Percent cases are written as percentages and doubled to suit the maximum of 200. So 33.9
        // becomes 67.8, which is 33.9% and shows as 33%, cut and not rounded; 250 becomes 500 and
        // is clamped to 100%.
        progress.SetValue(c.type == ProgressTitleType::Percent ? c.value * 2 : c.value);
        EXPECT_EQ(progress.TitleText(), c.text);
    }
}

TEST(SliderTest, ValuesAreClampedAndRoundedAndOnlyUserChangesFire) {
    Slider slider;
    slider.SetMin(0);
    slider.SetMax(10);
    slider.SetWholeNumbers(true);
    int changes = 0;
    slider.onChanged.Add([&] { ++changes; });

    slider.SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider.value(), 4);
    EXPECT_EQ(changes, 0) << "code changes fire nothing";

    struct Case {
        float entered;
        float value;
        int changes;
    };
    // The last number is a running total. From 4, entering 7.2 rounds to 7 and fires; 7.4 rounds
    // to the same 7 and stays silent; 42 and -3 are clamped to 10 and 0 and fire once each.
    const Case cases[] = {{7.2f, 7, 1}, {7.4f, 7, 1}, {42, 10, 2}, {-3, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        slider.UserSetValue(c.entered);
        EXPECT_FLOAT_EQ(slider.value(), c.value);
        EXPECT_EQ(changes, c.changes);
    }
    slider.SetWholeNumbers(false);
    slider.UserSetValue(2.25f);
    EXPECT_FLOAT_EQ(slider.value(), 2.25f);
}

TEST(ComboBoxTest, SelectionByIndexOrValueAndOnlyUserChoicesFire) {
    ComboBox combo;
    // Titles and values are matched by position, so value "2" selects index 2, "Mage".
    combo.SetItems({"All", "Warrior", "Mage"}, {"0", "1", "2"});
    int changes = 0;
    combo.onChanged.Add([&] { ++changes; });

    combo.SetValue("2");
    EXPECT_EQ(combo.selectedIndex(), 2);
    EXPECT_EQ(combo.title(), "Mage");
    combo.SetSelectedIndex(7);
    EXPECT_EQ(combo.selectedIndex(), -1) << "an index outside the items selects nothing";
    EXPECT_EQ(combo.value(), "");
    EXPECT_EQ(changes, 0);

    // The selection was -1, so this first choice is a change.
    combo.UserSelect(1);
    EXPECT_EQ(combo.value(), "1");
    combo.UserSelect(1);
    EXPECT_EQ(changes, 1) << "the same item again is no change";

    // Index 1 no longer exists among one item. No values are passed, yet the value list still
    // follows the new item count.
    combo.SetItems({"All"});
    EXPECT_EQ(combo.selectedIndex(), -1) << "a selection past the new items is dropped";
    EXPECT_EQ(combo.values().size(), 1u);
}

}  // namespace
