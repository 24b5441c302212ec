/*
 * Pins the defaults of the process-wide screen and application settings and checks that values set
 * are read back. Both are singletons, so the fixture resets them after each test, and each test
 * resets what it reads before checking it. The last test changes environment variables for a scope
 * and checks which user data folder the application then picks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Screen.h"

using platform::engine::Application;
using platform::engine::RuntimePlatform;
using platform::engine::Screen;
using platform::engine::ScreenRect;
using platform::engine::ThreadPriority;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        Screen::Instance().Reset();
        Application::Instance().Reset();
    }
};

TEST_F(SettingsTest, ScreenReadsBackWhatWasSet) {
    auto& screen = Screen::Instance();
    screen.Reset();
    EXPECT_EQ(screen.GetSleepTimeout(), Screen::kSystemSetting);
    EXPECT_EQ(screen.GetSafeArea(), (ScreenRect{0, 0, 1080, 2340}));

    screen.SetSleepTimeout(Screen::kNeverSleep);
    screen.SetSize(1170, 2532);
    EXPECT_EQ(screen.GetSafeArea(), (ScreenRect{0, 0, 1170, 2532})) << "a new size has no insets";
    // Has to follow SetSize, which sets the safe area back to the whole screen.
    screen.SetSafeArea({0, 141, 1170, 2289});
    EXPECT_EQ(screen.GetSleepTimeout(), Screen::kNeverSleep);
    EXPECT_EQ(screen.GetWidth(), 1170);
    EXPECT_EQ(screen.GetHeight(), 2532);
    EXPECT_EQ(screen.GetSafeArea(), (ScreenRect{0, 141, 1170, 2289}));
}

TEST_F(SettingsTest, ApplicationReadsBackWhatWasSet) {
    auto& app = Application::Instance();
    app.Reset();
    // -1 stands for no target; the effective rate then falls back to 60.
    EXPECT_EQ(app.GetTargetFrameRate(), -1);
    EXPECT_EQ(app.GetEffectiveFrameRate(), 60);
    EXPECT_EQ(app.GetBackgroundLoadingPriority(), ThreadPriority::BelowNormal);
    EXPECT_EQ(app.GetPlatform(), RuntimePlatform::Android);
    EXPECT_EQ(app.GetDataPath(), "data");

    app.SetTargetFrameRate(30);
    app.SetBackgroundLoadingPriority(ThreadPriority::High);
    app.SetPlatform(RuntimePlatform::IPhonePlayer);
    app.SetPersistentDataPath("/tmp/zv-user");
    app.SetDataPath("/opt/zv/data");
    EXPECT_EQ(app.GetTargetFrameRate(), 30);
    EXPECT_EQ(app.GetEffectiveFrameRate(), 30);
    EXPECT_EQ(app.GetBackgroundLoadingPriority(), ThreadPriority::High);
    EXPECT_STREQ(Application::GetPlatformName(app.GetPlatform()), "IPhonePlayer");
    EXPECT_EQ(app.GetPersistentDataPath(), "/tmp/zv-user");
    EXPECT_EQ(app.GetDataPath(), "/opt/zv/data");
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_Name(name) {
        // The old value is copied at once, because the setenv below may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) {
            m_Old = old;
        }
        // A null value removes the variable, which is not the same as setting it to empty text.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means the variable did not exist before, so it is removed again and not
    // left behind as empty.
    ~ScopedEnv() { m_Old ? setenv(m_Name, m_Old->c_str(), 1) : unsetenv(m_Name); }

private:
    // Not a copy: the name must outlive this object, as the string literals used below do.
    const char* m_Name;
    std::optional<std::string> m_Old;
};

TEST_F(SettingsTest, UserDataFolderFollowsTheEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // XDG_DATA_HOME wins when it is an absolute path. A relative one is ignored like an unset one,
    // and without HOME too the folder is relative to the working directory.
    for (Case c : {Case{"/x/data", "/home/u", "/x/data/zvclient"},
                   Case{nullptr, "/home/u", "/home/u/.local/share/zvclient"},
                   Case{"relative", "/home/u", "/home/u/.local/share/zvclient"},
                   Case{nullptr, nullptr, "userdata/zvclient"}}) {
        SCOPED_TRACE(c.expected);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // Comes after both variables are in place, so that the folder of the previous case is
        // dropped and this environment decides the new one.
        Application::Instance().Reset();
        EXPECT_EQ(Application::Instance().GetPersistentDataPath(), c.expected);
    }
}

}  // namespace
