// The card and avatar widgets drawn over every bundled card, skin, pet and head box: every
// child the widgets bind exists in the bundled components and every picture they set names an
// item of the bundled packages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "platform/ui/Component.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Packages.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIBind.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UICardCom.h"
#include "ui/widgets/UICardSmallCom.h"

using namespace game;

namespace {

// The loaders under the component whose URL names an item that no package holds; a URL with an
// empty item name shows nothing on purpose.
void CollectDangling(const platform::ui::Component& com, const std::string& what,
                     std::vector<std::string>& dangling) {
    for (int i = 0; i < com.numChildren(); ++i) {
        const platform::ui::Object* child = com.GetChildAt(i);
        // Loaders are tested before components: a loader is a leaf of this walk, and only other
        // children that are components are searched further.
        if (const auto* loader = dynamic_cast<const platform::ui::Loader*>(child)) {
            const std::string& url = loader->url();
            if (!url.empty() && url.back() != '/' && loader->ResolvedItem() == nullptr) {
                dangling.push_back(what + " " + child->name() + ": " + url);
            }
        } else if (const platform::ui::Component* inner = child->AsComponent()) {
            // The label is passed on unchanged, so a finding deep in the tree still names the card
            // or avatar that was being drawn.
            CollectDangling(*inner, what, dangling);
        }
    }
}

// Findings are gathered in m_Dangling instead of failing on the spot, so one run reports every
// broken picture with the data row that caused it.
class WidgetDataCheckTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure(); }
    // Builds a bundled component and puts it under the root, which takes ownership; the returned
    // pointer is borrowed. When creation fails, the package error is reported and null comes back,
    // which the caller has to test.
    platform::ui::Component* Make(const char* url) {
        platform::ui::Toolkit& toolkit = *platform::ui::Toolkit::Inst();
        auto made = toolkit.GetPackages().CreateObjectFromURL(url);
        EXPECT_NE(made, nullptr) << url << ": " << toolkit.GetPackages().LastError();
        return made != nullptr ? toolkit.GetRoot().AddChild(std::move(made)) : nullptr;
    }
    void Check(const platform::ui::Component& com, const std::string& what) {
        CollectDangling(com, what, m_Dangling);
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
    std::vector<std::string> m_Dangling;
};

TEST_F(WidgetDataCheckTest, EveryBundledCardSkinPetAndHeadBoxDraws) {
    // One instance of each widget is drawn over and over. Each Check must therefore directly
    // follow its render call, as the next render replaces the pictures.
    platform::ui::Component* card = Make("ui://card/CardCom");
    platform::ui::Component* small = Make("ui://avatar/CardSmallCom");
    platform::ui::Component* avatar = Make("ui://avatar/AvatarCom");
    ASSERT_TRUE(card != nullptr && small != nullptr && avatar != nullptr);
    const ConfigExport& configs = *ConfigManager::Inst->m_Configs;
    // Without any card the main loop would do nothing and the test would pass without having
    // checked a card.
    ASSERT_FALSE(configs.m_CardSettings.Empty());

    for (const auto& [id, row] : configs.m_CardSettings) {
        const std::string what = "card " + std::to_string(id);
        // The list starts with 0, so a card without skins still goes through the battle and small
        // drawings once. A card with the skins 11 and 12 would be drawn with 0, 11 and 12.
        std::vector<int32_t> skins{0};
        for (const auto& [skinID, skin] : configs.m_CardSkinSettings) {
            if (skin.cardid == id) {
                skins.push_back(skinID);
            }
        }
        UICardCom::ShowSelfCard(id, card, true);
        Check(*card, what + " own");
        UICardCom::ShowNotHaveCard(id, card);
        Check(*card, what + " not owned");
        UICardCom::ShowShopCard(id, 3, true, false, card);
        Check(*card, what + " shop");
        for (int32_t skin : skins) {
            UICardCom::ShowBattleCard(id, 1, skin, card);
            Check(*card, what + " battle skin " + std::to_string(skin));
            UICardSmallCom::ShowCard(id, 2, 1, small, nullptr, skin);
            Check(*small, what + " small skin " + std::to_string(skin));
        }
        // Here the card id serves as the head and the box is 0; the head box loop further down
        // does the reverse, so each picture is tested on its own.
        UIAvatarCom::AvatarComRender(id, 0, avatar, nullptr);
        Check(*avatar, what + " head");
    }
    UICardCom::ShowEmptyCard(card);
    Check(*card, "empty card");
    for (const auto& [id, row] : configs.m_HeadBoxs) {
        UIAvatarCom::AvatarComRender(0, id, avatar, nullptr);
        Check(*avatar, "head box " + std::to_string(id));
    }
    for (const auto& [id, row] : configs.m_PetSettings) {
        UIAvatarCom::PetComRender(id, avatar);
        Check(*avatar, "pet " + std::to_string(id));
    }
    for (const auto& [id, row] : configs.m_CompeteDummySettings) {
        // Bit 30 is set on top of the row id, so row 5 is passed as 0x40000005. The cast keeps the
        // operation unsigned.
        UIAvatarCom::CompeteMemberComRender(0x40000000u | static_cast<uint32_t>(id), avatar,
                                            nullptr);
        Check(*avatar, "dummy " + std::to_string(id));
    }
    // Ids that have no data: whatever the widget shows for them must not point at a missing
    // picture either.
    UIAvatarCom::AvatarComRender(-1, 0, avatar, nullptr);
    Check(*avatar, "unknown head");
    UIAvatarCom::PetComRender(0, avatar);
    Check(*avatar, "no pet");

    // Compared with an empty list instead of calling empty(), so that a failure prints the
    // entries.
    EXPECT_EQ(m_Dangling, std::vector<std::string>{});
    EXPECT_EQ(UrlLog::Entries(), std::vector<std::string>{});
    EXPECT_TRUE(BindLog::Entries().empty());
}

}  // namespace
