// Movie clips on the toolkit's clock: a play-once tap effect and an endless loop.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/MovieClip.h"
#include "platform/ui/Toolkit.h"

using namespace platform::ui;

namespace {

// Gives each test its own toolkit and an eight-frame clip at 0.05 s a frame, which the root owns.
// The clip plays by default, so a test calls SetPlaying(true) just to resume it.
class MovieClipTest : public ::testing::Test {
protected:
    MovieClipTest() {
        m_Clip = m_Toolkit.GetRoot().AddChild(std::make_unique<MovieClip>());
        m_Clip->SetFrames(8);
        m_Clip->SetInterval(0.05f);
        m_Clip->onPlayEnd.Add([this] { ++m_Ends; });
    }

    void Run(int frames, float dt = 0.05f) {
        for (int i = 0; i < frames; ++i) {
            m_Toolkit.Update(dt);
        }
    }

    Toolkit m_Toolkit;
    MovieClip* m_Clip = nullptr;
    int m_Ends = 0;
};

TEST_F(MovieClipTest, PlayingOnceShowsEveryFrameThenStopsOnTheLastAndReportsIt) {
    // Start frame, end frame, rounds, frame to rest on. Here -1 as the end means the last frame,
    // and -1 as the rest frame means staying where the range ended.
    m_Clip->SetPlaySettings(0, -1, 1, -1);
    m_Clip->SetPlaying(true);
    // Seven intervals lead from frame 0 to 7. The eighth uses up the last frame's own time.
    Run(7);
    EXPECT_EQ(m_Clip->frame(), 7);
    EXPECT_EQ(m_Ends, 0);
    Run(1);
    EXPECT_EQ(m_Ends, 1) << "the last frame stays for one interval";
    EXPECT_FALSE(m_Clip->playing());
    EXPECT_EQ(m_Clip->frame(), 7);
    Run(20);
    EXPECT_EQ(m_Ends, 1);

    // The tap effect restarts it for every touch.
    m_Clip->SetPlaySettings(0, -1, 1, -1);
    m_Clip->SetPlaying(true);
    EXPECT_EQ(m_Clip->frame(), 0);
    Run(8);
    EXPECT_EQ(m_Ends, 2);
}

TEST_F(MovieClipTest, RoundsOverARangeEndOnTheChosenFrame) {
    // Taking the new settings moves the clip to frame 2 at once. Two rounds of three frames last
    // six intervals, then it jumps to 6, outside the range.
    m_Clip->SetPlaySettings(2, 4, 2, 6);
    EXPECT_EQ(m_Clip->frame(), 2);
    Run(4);
    EXPECT_EQ(m_Clip->frame(), 3) << "2, 3, 4, then 2, 3";
    Run(1);
    EXPECT_EQ(m_Clip->frame(), 4);
    EXPECT_EQ(m_Ends, 0);
    Run(1);
    EXPECT_EQ(m_Ends, 1);
    EXPECT_EQ(m_Clip->frame(), 6);
}

TEST_F(MovieClipTest, LoopingNeverEnds) {
    m_Clip->SetPlaySettings(0, -1, 0, -1);
    // 403 steps over 8 frames leave 3.
    Run(8 * 50 + 3);
    EXPECT_EQ(m_Ends, 0);
    EXPECT_TRUE(m_Clip->playing());
    EXPECT_EQ(m_Clip->frame(), 3);
    // A long frame moves it on by as many frames as fit.
    m_Toolkit.Update(0.05f * 10);
    // 3 + 10 = 13, which wraps to 5.
    EXPECT_EQ(m_Clip->frame(), 5);
}

TEST_F(MovieClipTest, AStoppedOrDisposedClipStaysStill) {
    m_Clip->SetPlaying(false);
    Run(3);
    EXPECT_EQ(m_Clip->frame(), 0);
    m_Clip->SetPlaying(true);
    // Set replaces the fixture's counter. The end comes on the second update, so the remaining
    // ones run without the clip and m_Clip must not be used after Run.
    m_Clip->onPlayEnd.Set([this] { m_Clip->Dispose(); });
    m_Clip->SetPlaySettings(0, 1, 1, -1);
    Run(10);
    EXPECT_EQ(m_Toolkit.GetRoot().numChildren(), 0) << "an end handler may dispose its clip";
}

}  // namespace
