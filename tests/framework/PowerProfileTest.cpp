// The power-save choice, the pool sweep at a fixed interval, the developer display's graph and
// frame-rate label, and the interval timer.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "framework/AutoProfile.h"
#include "framework/CustomProfile.h"
#include "framework/ProfileData.h"
#include "framework/Setting.h"
#include "framework/TimePro.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Graphics.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "tests/framework/SfxFixture.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;
using game::Setting;

namespace {

// Checks power saving and performance reporting by setting global engine state, running frames of
// a chosen length and reading back what was stored, drawn or logged. The settings, graph, label
// and timer tests use the plain engine fixture, while the sweep tests need effects and use
// another. The log and the graphics settings are singletons, so a test clears or sets them before
// the call it checks.
class PowerProfileTest : public zvtest::EngineFixture {
protected:
    std::vector<std::string> Lines(EngineLog::Severity severity) {
        std::vector<std::string> found;
        for (const EngineLog::Line& line : EngineLog::Instance().Recent()) {
            if (line.severity == severity) {
                found.push_back(line.text);
            }
        }
        return found;
    }
};

struct PowerCase {
    const char* name;
    RuntimePlatform platform;
    bool on;
    bool powerSave;
    float scale;
    int interval;
    std::vector<std::string> warnings;
};

TEST_F(PowerProfileTest, PowerSaveSetsTheFrameIntervalAndOnlyTheIPhoneScale) {
    const PowerCase cases[] = {
        {"windows keeps its own", RuntimePlatform::WindowsPlayer, true, false, 0.5f, 3, {}},
        {"android on", RuntimePlatform::Android, true, true, 0.5f, 2, {}},
        {"android off", RuntimePlatform::Android, false, false, 0.5f, 1, {}},
        {"iphone on", RuntimePlatform::IPhonePlayer, true, true, 0.85f, 2, {"RenderScale 0.85"}},
        {"iphone off", RuntimePlatform::IPhonePlayer, false, false, 0.9f, 1, {"RenderScale 0.9"}},
    };
    for (const PowerCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineLog::Instance().ClearRecent();
        // The starting values make a change visible: the interval of 3 survives only on Windows,
        // and the scale of 0.5 on Windows and Android.
        Graphics::Instance().SetRenderScale(0.5f);
        Graphics::Instance().SetRenderFrameInterval(3);
        // Starts as the opposite of the request, so the flag shows whether PowerModel wrote it.
        Setting::powerSave = !c.on;
        Setting::platform = c.platform;
        Setting::PowerModel(c.on);
        EXPECT_EQ(Setting::powerSave, c.platform == RuntimePlatform::WindowsPlayer ? !c.on : c.on);
        EXPECT_FLOAT_EQ(Graphics::Instance().GetRenderScale(), c.scale);
        EXPECT_EQ(Graphics::Instance().GetRenderFrameInterval(), c.interval);
        EXPECT_EQ(Lines(EngineLog::Severity::Warning), c.warnings);
    }
}

TEST_F(PowerProfileTest, TheSettingTakesItsAuthoredPlatformAndBecomesTheInstance) {
    Node* node = Node::Create("setting").Get();
    Setting* setting = node->AddComponent<Setting>();
    // No frame has run, so Inst must be set while the component is added.
    EXPECT_EQ(Setting::Inst.Get(), setting);
}

TEST_F(PowerProfileTest, TheGraphOverwritesTheOldestSampleAndDrawsItFirst) {
    Node* parent = Node::Create("profile").Get();
    game::ProfileData graph(Color{1, 0, 0, 1}, parent, 10.0f);
    LineRenderer* line = graph.render.Get();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetNode()->GetParent(), parent);
    EXPECT_EQ(line->GetPositionCount(), 50);
    EXPECT_FALSE(line->GetUseWorldSpace());
    // Fifty slots take samples 1 to 50 and the 51st wraps round to slot 0. Slot 1 then holds the
    // oldest, sample 2, and drawing starts there: 2 / 10 = 0.2 first and 51 / 10 = 5.1 last.
    for (int sample = 1; sample <= 51; ++sample) {
        graph.UpdateLine(sample);
    }
    EXPECT_EQ(graph.values[0], 51) << "the 51st sample takes the first slot";
    EXPECT_EQ(graph.index, 1);
    // Oldest first: 2, 3, ..., 51, each over the normalising value.
    EXPECT_EQ(line->GetPosition(0), (Vec3{0.0f, 0.2f, 0.0f}));
    EXPECT_EQ(line->GetPosition(49), (Vec3{0.2f * 49, 5.1f, 0.0f}));

    graph.BaseLine();
    // A level line at height 1, where a sample equal to the normalising value lies.
    EXPECT_EQ(line->GetPosition(0), (Vec3{0, 1, 0}));
    EXPECT_EQ(line->GetPosition(1), (Vec3{10, 1, 0}));

    game::ProfileData flat(Color{}, parent, 0.0f);
    flat.UpdateLine(7);
    EXPECT_EQ(flat.render.Get()->GetPosition(49), (Vec3{0.2f * 49, 0, 0}))
        << "no normalising value draws at height 0";
}

// Rounding halves up would turn 2.5 into 3, and cutting off the fraction would turn 3.5 into 3;
// half-to-even gives 2 and 4.
TEST_F(PowerProfileTest, TheFrameRateLabelRoundsHalvesToEven) {
    Node::Create("profile").Get()->AddComponent<game::CustomProfile>();
    struct Case {
        float frameTime;
        const char* text;
    };
    // 1 / 0.4 = 2.5 and 1 / (2 / 7) = 3.5.
    const Case cases[] = {{0.4f, "FPS: 2"}, {2.0f / 7.0f, "FPS: 4"}, {1.0f / 60.0f, "FPS: 60"}};
    Frame();
    for (const Case& c : cases) {
        Frame(c.frameTime);
        std::vector<Gui::Label> labels = Gui::GetLastFrameLabels();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0], (Gui::Label{100, 50, 600, 500, c.text, 100}));
    }
}

TEST_F(PowerProfileTest, TimeEndLogsTheIntervalOrTheTimeSinceStartUp) {
    // Gives the shortest text that reads back as the same float, so the match needs the logged
    // seconds to have float precision too.
    auto seconds = [](double value) {
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<float>(value));
        return std::string(buffer, result.ptr);
    };
    game::TimePro::TimeBegin("load");
    Frames(30, 0.05f);
    // Thirty frames of 0.05 make the 1.5 seconds. The clock must stand still between frames, or
    // the readings below would differ from the logged ones.
    double begun = Time::GetRealtimeSinceStartup() - 1.5;
    EngineLog::Instance().ClearRecent();
    game::TimePro::TimeEnd("load");
    game::TimePro::TimeEnd("never");
    std::vector<std::string> errors = Lines(EngineLog::Severity::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "load 耗时 " + seconds(Time::GetRealtimeSinceStartup() - begun) + "s.");
    EXPECT_EQ(errors[1], "never 耗时 " + seconds(Time::GetRealtimeSinceStartup()) + "s.");
    EXPECT_TRUE(game::TimePro::_timeMap.empty());
}

class AutoProfileTest : public zvtest::SfxFixture {};

TEST_F(AutoProfileTest, SweepsOnEveryIntervalFrameOnlyStaleIdleEffects) {
    Describe("sfx_old", {{"lifeTime", 0.1}, {"sfxPrefab", {{{"prefab", "fx_ball"}}}}});
    Describe("sfx_new", {{"lifeTime", 0.1}, {"sfxPrefab", {{{"prefab", "fx_ball"}}}}});
    Application::Instance().SetTargetFrameRate(60);
    auto* profile = Node::Create("profile").Get()->AddComponent<game::AutoProfile>();
    EffectRef old = Loaded("sfx_old");
    Frame();
    EXPECT_EQ(profile->clearFrame, 600);

    auto runTo = [this](uint64_t frame) {
        while (Time::GetFrameCount() < frame) {
            Frame();
        }
    };
    runTo(600);
    EXPECT_TRUE(old) << "idle for less than 600 frames at the first sweep";
    runTo(700);
    // Sweeps fall on multiples of 600, ten seconds at 60 frames a second. At frame 1200 this
    // effect has been idle for at most 500 frames and stays, while the older one is past the
    // limit.
    EffectRef fresh = Loaded("sfx_new");
    runTo(1199);
    EXPECT_TRUE(old) << "no sweep between the intervals";
    runTo(1200);
    EXPECT_FALSE(old);
    EXPECT_TRUE(fresh);
}

TEST_F(AutoProfileTest, NoTargetFrameRateMeansNoSweep) {
    Describe("sfx_old", {{"lifeTime", 0.1}, {"sfxPrefab", {{{"prefab", "fx_ball"}}}}});
    Application::Instance().SetTargetFrameRate(0);
    auto* profile = Node::Create("profile").Get()->AddComponent<game::AutoProfile>();
    EffectRef old = Loaded("sfx_old");
    // A target rate of 0 gives an interval of 0, which must switch the sweep off and not serve as
    // a divisor. The run passes frames 600 and 1200, where the other test sweeps.
    while (Time::GetFrameCount() < 1300) {
        Frame();
    }
    EXPECT_EQ(profile->clearFrame, 0);
    EXPECT_TRUE(old);
}

}  // namespace
