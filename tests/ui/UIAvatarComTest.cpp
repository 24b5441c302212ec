// The avatar widget: heads and frames from card and head-box rows with their fallbacks, other
// players through the role cache, pets, team-competition members, and the one tap action each
// drawing leaves on the component.
#include "ui/widgets/UIAvatarCom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ZvMath.h"
#include "data/DataManager.h"
#include "platform/ui/Component.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Packages.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/CaseName.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIBind.h"
#include "world/Player.h"
#include "world/World.h"

using namespace game;

namespace {

// Another player of the account's server, not in the role cache.
constexpr uint32_t kOther = 4242;
// The id bit that marks a dummy (an NPC id).
constexpr uint32_t kNpcPrefix = 0x40000000u;

// Renders avatars onto one real AvatarCom component in a started client, then reads the loader
// URLs and taps the component to see what the drawing left behind. SetUp builds a fresh harness
// and component for each test; the render helpers under test write into m_Com, and Url, Tap and
// ProfileShown observe the result. Players other than the account's own are drawn through the role
// cache, so tests that need a known player fill that cache first. TearDown also requires the bind
// and URL logs to be empty, so a test can fail there although its own expectations held.
class AvatarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        platform::ui::Toolkit& toolkit = *platform::ui::Toolkit::Inst();
        auto made = toolkit.GetPackages().CreateObjectFromURL("ui://avatar/AvatarCom");
        ASSERT_NE(made, nullptr) << toolkit.GetPackages().LastError();
        // Tap finds the component by this name, and the name has to be set before the pointer is
        // moved into the root.
        made->SetName("avatar");
        // The root takes ownership; m_Com only borrows the component and must not be used after
        // the root lets it go.
        m_Com = toolkit.GetRoot().AddChild(std::move(made));
        // Shown, so that the drawing's hiding of it is seen.
        m_Com->GetChild("lv")->SetVisible(true);
    }
    void TearDown() override {
        EXPECT_TRUE(BindLog::Entries().empty());
        EXPECT_TRUE(UrlLog::Entries().empty());
    }
    std::string Url(const char* name) const {
        auto* loader = UIBind::Child<platform::ui::Loader>(m_Com, name);
        return loader != nullptr ? loader->url() : "<none>";
    }
    bool Tap() { return static_cast<bool>(m_Harness.Driver().FireClick("avatar")); }
    bool ProfileShown() const {
        return m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_FetchPlayer);
    }
    static CacheData& Cache() { return DataManager::Inst->m_Cache; }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
    platform::ui::Component* m_Com = nullptr;
};

// The head and frame values are the input, the two URLs the expected result. The name only labels
// the case and goes through CaseName, because gtest does not accept spaces in test names.
struct HeadCase {
    const char* name;
    int32_t head;
    int32_t frame;
    const char* icon;
    const char* frameUrl;
};

class AvatarHeadTest : public AvatarTest, public ::testing::WithParamInterface<HeadCase> {};

// Head and frame fall back separately: head 99 has no card row and gets the default icon, yet
// frame 1 is still drawn. A head of -1 gives the unknown icon, not the default one.
TEST_P(AvatarHeadTest, DrawsTheHeadAndFrameOfTheRowsOrTheirDefaults) {
    const HeadCase& c = GetParam();
    UIAvatarCom::AvatarComRender(c.head, c.frame, m_Com, nullptr);
    EXPECT_EQ(Url("icon"), c.icon);
    EXPECT_EQ(Url("frame"), c.frameUrl);
    EXPECT_FALSE(m_Com->GetChild("lv")->visible());
    EXPECT_TRUE(m_Com->onClick.IsEmpty()) << "no tap action without a callback";
}

INSTANTIATE_TEST_SUITE_P(
    Heads, AvatarHeadTest,
    ::testing::Values(
        HeadCase{"default", 0, 0, UIAvatarCom::DEFAULT_ICON, UIAvatarCom::DEFAULT_FRAME},
        HeadCase{"card head", 3, 2, "ui://avatar/card_icon_3", "ui://avatar/frame_2"},
        HeadCase{"head without a card row", 99, 1, UIAvatarCom::DEFAULT_ICON,
                 "ui://avatar/frame_1"},
        HeadCase{"empty place", -1, 3, UIAvatarCom::UNKNOWN_ICON, "ui://avatar/frame_3"},
        HeadCase{"frame without a row", 1, 77, "ui://avatar/card_icon_1",
                 UIAvatarCom::DEFAULT_FRAME},
        HeadCase{"frame zero or less", 1, -4, "ui://avatar/card_icon_1",
                 UIAvatarCom::DEFAULT_FRAME}),
    zvtest::CaseName{});

// This drawing knows a head index but no player, so the callback receives 0 where a player's id
// would stand.
TEST_F(AvatarTest, AKnownHeadsCallbackGetsNoPlayerId) {
    std::vector<uint32_t> tapped;
    UIAvatarCom::AvatarComRender(2, 0, m_Com, [&](uint32_t id) { tapped.push_back(id); });
    ASSERT_TRUE(Tap());
    // The braces make a vector holding the single id 0, so the callback must have run exactly
    // once; a callback that never ran would leave an empty vector and fail.
    EXPECT_EQ(tapped, std::vector<uint32_t>{0});
}

TEST_F(AvatarTest, TheLastTapActionWins) {
    // The 2 and the 1 after the 100 are the head and frame that come back below as card_icon_2 and
    // frame_1.
    Cache().UpdateRoleCache(kOther, 0, 3, 100, 2, 1, true, 50.0, 0, "other", 0);
    std::vector<uint32_t> tapped;
    const auto record = [&](uint32_t id) { tapped.push_back(id); };

    UIAvatarCom::PlayerComRender(kOther, 0, m_Com, record);
    // Drawing again without a callback replaces the recorder with the default action, which opens
    // the player's profile window. That is why the tap leaves the vector empty.
    UIAvatarCom::PlayerComRender(kOther, 0, m_Com, nullptr);
    ASSERT_TRUE(Tap());
    EXPECT_TRUE(tapped.empty());
    ASSERT_TRUE(ProfileShown());
    UIBasePanel* profile = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_FetchPlayer);
    EXPECT_EQ(profile->m_ShowParam1, 1);
    // Show parameters are signed, so the player id is cast back before it is compared.
    EXPECT_EQ(static_cast<uint32_t>(profile->m_ShowParam2), kOther);
    // The profile has to be gone before the next tap; otherwise the later check that no profile is
    // shown would see the window opened by this one.
    m_Harness.Hide(UI_WND::WT_FetchPlayer);
    m_Harness.Advance(0.3f);

    UIAvatarCom::PlayerComRender(kOther, 0, m_Com, record);
    ASSERT_TRUE(Tap());
    EXPECT_EQ(tapped, std::vector<uint32_t>{kOther});
    EXPECT_FALSE(ProfileShown());
    // Three drawings still leave one handler: each replaces the click action instead of adding to
    // it, so a reused component does not fire old actions.
    EXPECT_EQ(m_Com->onClick.Count(), 1u);

    EXPECT_EQ(Url("icon"), "ui://avatar/card_icon_2") << "drawn from the cached role";
    EXPECT_EQ(Url("frame"), "ui://avatar/frame_1");
}

TEST_F(AvatarTest, ARoleNotCachedIsAskedForAndDrawnAsTheDefault) {
    // Another head and frame are drawn first, so the defaults seen below must come from the second
    // drawing and not from an untouched component.
    UIAvatarCom::AvatarComRender(3, 3, m_Com, nullptr);
    ASSERT_EQ(Cache().GetRoleCache(kOther), nullptr);

    UIAvatarCom::PlayerComRender(kOther, 0, m_Com, nullptr);
    EXPECT_EQ(Url("icon"), UIAvatarCom::DEFAULT_ICON);
    EXPECT_EQ(Url("frame"), UIAvatarCom::DEFAULT_FRAME);
    // An unknown player's id goes both into the queue of roles to request and into the set of ids
    // still awaiting a reply.
    const std::vector<uint32_t>& queued = Cache()._requstRoleIDs;
    EXPECT_NE(std::find(queued.begin(), queued.end(), kOther), queued.end());
    EXPECT_TRUE(Cache()._waitRespondRoleIDs.contains(kOther));
}

// The cached picture is looked up by player id and used for head 0. With id 0 there is no player
// to look up, and the icon returns to the default although the picture was just drawn.
TEST_F(AvatarTest, AHeadZeroOfAKnownPlayerTakesTheHeadPictureTheCacheHolds) {
    Cache()._roleHeadPaths[kOther] = "ui://avatar/i_txty";
    UIAvatarCom::RefreshImg(0, 0, m_Com, kOther);
    EXPECT_EQ(Url("icon"), "ui://avatar/i_txty");
    UIAvatarCom::RefreshImg(0, 0, m_Com, 0);
    EXPECT_EQ(Url("icon"), UIAvatarCom::DEFAULT_ICON);
}

TEST_F(AvatarTest, APetShowsItsIconInTheDefaultFrame) {
    UIAvatarCom::PetComRender(1, m_Com);
    EXPECT_EQ(Url("icon"), "ui://avatar/pet_fox");
    EXPECT_EQ(Url("frame"), UIAvatarCom::DEFAULT_FRAME);
    // Pet 99 has no row and falls back to the pet default, which is separate from the default for
    // heads.
    UIAvatarCom::PetComRender(99, m_Com);
    EXPECT_EQ(Url("icon"), UIAvatarCom::DEFAULT_PET_ICON);
}

TEST_F(AvatarTest, TheOwnCompetitionIdShowsTheOwnHeadWithoutATap) {
    const Player* self = m_Harness.GetWorld().GetClientPlayer();
    ASSERT_NE(self, nullptr);
    // Leaves a tap action on the component, so the empty click list below proves that drawing the
    // own id removes it.
    UIAvatarCom::PlayerComRender(kOther, 0, m_Com, nullptr);

    // The callback fails the test if it is ever run; the own id drops it instead of attaching it.
    UIAvatarCom::CompeteMemberComRender(self->m_ID, m_Com, [](uint32_t) { FAIL(); });
    EXPECT_TRUE(m_Com->onClick.IsEmpty());
    UIAvatarCom::AvatarComRender(self->m_HeadIndex, self->m_HeadBoxIndex, m_Com, nullptr);
    const std::string ownIcon = Url("icon"), ownFrame = Url("frame");
    UIAvatarCom::CompeteMemberComRender(self->m_ID, m_Com, nullptr);
    EXPECT_EQ(Url("icon"), ownIcon);
    EXPECT_EQ(Url("frame"), ownFrame);
}

TEST_F(AvatarTest, CompetitionMembersOfOtherKinds) {
    UIAvatarCom::CompeteMemberComRender(0, m_Com, nullptr);
    EXPECT_EQ(Url("icon"), UIAvatarCom::UNKNOWN_ICON) << "an empty place";
    EXPECT_EQ(Url("frame"), UIAvatarCom::DEFAULT_FRAME);

    // Bundled dummy 2: head 2, frame 1.
    UIAvatarCom::CompeteMemberComRender(kNpcPrefix | 2, m_Com, [](uint32_t) { FAIL(); });
    EXPECT_EQ(Url("icon"), "ui://avatar/card_icon_2");
    EXPECT_EQ(Url("frame"), "ui://avatar/frame_1");
    EXPECT_TRUE(m_Com->onClick.IsEmpty()) << "dummies have no tap action";

    // The prefix bit alone decides that this is a dummy. Without a record for 99 both pictures
    // take their defaults, not the unknown icon of an empty place.
    UIAvatarCom::CompeteMemberComRender(kNpcPrefix | 99, m_Com, nullptr);
    EXPECT_EQ(Url("icon"), UIAvatarCom::DEFAULT_ICON) << "a dummy without its record";
    EXPECT_EQ(Url("frame"), UIAvatarCom::DEFAULT_FRAME);

    std::vector<uint32_t> tapped;
    // 4242 lacks the prefix bit and is not the own id, so it is treated as another player and the
    // tap passes that id on.
    UIAvatarCom::CompeteMemberComRender(kOther, m_Com, [&](uint32_t id) { tapped.push_back(id); });
    ASSERT_TRUE(Tap());
    EXPECT_EQ(tapped, std::vector<uint32_t>{kOther}) << "another player keeps the callback";
}

}  // namespace
