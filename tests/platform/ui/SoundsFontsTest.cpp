// The toolkit's sound player with its play log, and its font registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Sounds.h"

using platform::engine::AudioClip;
using platform::ui::Fonts;
using platform::ui::Sounds;

namespace {

TEST(SoundsTest, EachPlayIsLoggedAndPlaysForTheClipsLength) {
    Sounds sounds;
    const AudioClip click("click", 0.5f);
    const AudioClip fanfare("fanfare", 2.0f);
    sounds.SetVolume(0.4f);
    sounds.PlayOneShot(click, 0.5f);
    // Time is now 0.25, so the fanfare below runs from 0.25 to 2.25.
    sounds.Update(0.25f);
    // Changed between the two plays to show that a log entry keeps the volume of its own start:
    // 0.4 for the click, 1.0 for the fanfare.
    sounds.SetVolume(1.0f);
    sounds.PlayOneShot(fanfare);
    EXPECT_EQ(sounds.Playing(), (std::vector<std::string>{"click", "fanfare"}));
    // Time reaches 0.5, exactly the click's end, and the click is already gone: a clip no longer
    // plays at its end time.
    sounds.Update(0.25f);
    EXPECT_EQ(sounds.Playing(), std::vector<std::string>{"fanfare"}) << "the click has ended";

    ASSERT_EQ(sounds.Log().size(), 2u);
    const Sounds::Play& first = sounds.Log()[0];
    EXPECT_EQ(first.clip, "click");
    EXPECT_FLOAT_EQ(first.volumeScale, 0.5f);
    EXPECT_FLOAT_EQ(first.volume, 0.4f) << "the volume when it started";
    EXPECT_DOUBLE_EQ(first.startTime, 0.0);
    const Sounds::Play& second = sounds.Log()[1];
    EXPECT_FLOAT_EQ(second.volumeScale, 1.0f);
    EXPECT_FLOAT_EQ(second.volume, 1.0f);
    EXPECT_DOUBLE_EQ(second.startTime, 0.25);
    EXPECT_DOUBLE_EQ(second.endTime, 2.25);
}

TEST(SoundsTest, StopAllEndsWhatPlaysAndKeepsTheLog) {
    Sounds sounds;
    // The clip is a temporary that ends with this statement, so the checks below need the player
    // to keep its own record.
    sounds.PlayOneShot(AudioClip("a", 1.0f));
    sounds.Update(0.5f);
    sounds.StopAll();
    EXPECT_TRUE(sounds.Playing().empty());
    ASSERT_EQ(sounds.Log().size(), 1u);
    // The entry would have ended at 1.0; stopping at 0.5 moves its end to that moment.
    EXPECT_DOUBLE_EQ(sounds.Log()[0].endTime, 0.5);
    sounds.PlayOneShot(AudioClip("b", 1.0f));
    EXPECT_EQ(sounds.Playing(), std::vector<std::string>{"b"}) << "later plays are not stopped";
}

TEST(FontsTest, RegisterReplacesAndUnregisterLeavesTheDefaultName) {
    Fonts fonts;
    EXPECT_EQ(fonts.DefaultName(), "");
    // The bytes differ between the two calls, so the 2 found below proves the second font replaced
    // the first.
    fonts.Register({"ht", {1}}, "ht");
    fonts.Register({"ht", {2}}, "ht");
    fonts.SetDefault("ht");
    ASSERT_NE(fonts.Get("ht"), nullptr);
    EXPECT_EQ(fonts.Get("ht")->m_Bytes, std::vector<uint8_t>{2});
    fonts.Unregister("ht");
    EXPECT_FALSE(fonts.Has("ht"));
    EXPECT_EQ(fonts.DefaultName(), "ht") << "the caller clears the name itself";
    // An unknown name must be ignored; the test passes if this returns normally.
    fonts.Unregister("none");
}

}  // namespace
