// The home scene's card display (the deck's models in the cabinet and their show passes), the
// render-to-texture slots, the planar shadow's shrink and the controller's parameter steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "framework/CameraManager.h"
#include "framework/CharacterRTT.h"
#include "framework/ECharacter.h"
#include "framework/ELoader.h"
#include "framework/FrameworkTypes.h"
#include "framework/ParameterControl.h"
#include "framework/PersonBirth.h"
#include "framework/PreloadAssets.h"
#include "framework/ShadowScale.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/RenderTexture.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/EngineAssets.h"
#include "tests/support/TemplateBuilder.h"

using namespace platform::engine;
using game::ECharacter;
using game::PreloadAssets;

namespace {

// Runs the home scene's components on nodes built in code, with models that come from small text
// assets, and checks the state left after calls and frames. The display tests share one path: Load
// stores a list of card keys, has the slots filled and runs frames until the models are ready;
// then a show pass, another load or an unload follows. The texture, shadow and parameter tests
// build their own nodes. Characters come from a static pool, which is primed before each test and
// emptied after it.
constexpr float kShowLength = 0.5f;

class HomeSceneTest : public zvtest::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        game::RegisterFrameworkTypes();
        // Both models name this controller by its key, so they share its clips. The show and win
        // clips run once for half a second, which lets a test wait for their end; the two idle
        // clips loop.
        Package().Add("hero_ctrl", "anim/hero.controller.json", R"({"format": "controller/1",
            "clips": [{"name": "idle", "length": 1, "loop": true},
                      {"name": "show", "length": 0.5, "loop": false},
                      {"name": "win", "length": 0.5, "loop": false},
                      {"name": "battle_idle", "length": 1, "loop": true}],
            "layers": [{"states": [{"name": "idle", "clip": "idle"}, {"name": "show", "clip": "show"},
                                   {"name": "win", "clip": "win"},
                                   {"name": "battle_idle", "clip": "battle_idle"}]}]})");
        for (const char* key : {"hero", "mage"}) {
            zvtest::TemplateBuilder model(key);
            model.Component(".", "ELocator", {{"socketList", Json::array()}})
                .Component(".", "EAnimation")
                .Component(".", "Animator", {{"controller", "hero_ctrl"}});
            Package().Add(key, std::string("models/") + key + ".prefab.json", model.Text());
        }
        ECharacter::actorPool.Init(24);
        m_Display = Node::Create("display")->AddComponent<PreloadAssets>();
    }
    void TearDown() override {
        // These calls clear static state that outlives the fixture object, so that one test's
        // models do not reach the next.
        ECharacter::DestoryAll();
        game::ELoader::Clear();
        AssetFixture::TearDown();
    }

    // Loads the selection and runs frames until every selected slot's model has loaded.
    void Load(const std::vector<std::string>& keys) {
        // LoadPerson takes no list and works from the selection stored just before it, so the
        // order matters. With an empty list the old selection stays and the wait below ends at
        // once, because no slot is looked at.
        m_Display->SelectedCards(keys);
        m_Display->LoadPerson();
        ASSERT_TRUE(RunUntil(
            [&] {
                for (std::size_t i = 0; i < keys.size() && i < PreloadAssets::kSlotCount; ++i) {
                    ECharacter* model = m_Display->Slot(i);
                    if (model == nullptr || !model->canUpdate) {
                        return false;
                    }
                }
                return true;
            },
            30));
    }
    // Empty slots are kept as null, so an index is the slot's number and two results can be
    // compared whole.
    std::vector<ECharacter*> Slots() const {
        std::vector<ECharacter*> slots;
        for (std::size_t i = 0; i < PreloadAssets::kSlotCount; ++i) {
            slots.push_back(m_Display->Slot(i));
        }
        return slots;
    }
    // A rig whose figure spawner holds that many cabinet positions.
    std::vector<Node*> MakeCabinet(int count) {
        Node* rig = Node::Create("rig").Get();
        auto* manager = rig->AddComponent<game::CameraManager>();
        auto* birth = Node::Create("birth")->AddComponent<game::PersonBirth>();
        std::vector<Node*> positions;
        for (int i = 0; i < count; ++i) {
            Node* position = Node::Create("pos" + std::to_string(i)).Get();
            position->SetPosition({static_cast<float>(i), 0, 5});
            birth->chengLieGuiList.emplace_back(position);
            positions.push_back(position);
        }
        // Nothing here is handed to m_Display: it has to reach the positions through the manager
        // and its birthNode.
        manager->birthNode = birth;
        return positions;
    }
    static std::vector<std::string> Errors() {
        std::vector<std::string> found;
        for (const EngineLog::Line& line : EngineLog::Instance().Recent()) {
            if (line.severity == EngineLog::Severity::Error) {
                found.push_back(line.text);
            }
        }
        return found;
    }

    PreloadAssets* m_Display = nullptr;
};

TEST_F(HomeSceneTest, ACertainPassShowsSixDistinctSlotsOfTheFirstNineThenTheyIdle) {
    Load(std::vector<std::string>(10, "hero"));
    // With all six chances at kChanceScale every draw succeeds, so the pass picks six slots
    // whatever the random numbers are. The win chance of 0 makes each of them play show, and the
    // pause of 1000 keeps a second pass from starting during the frames below.
    for (int32_t* chance :
         {&m_Display->probability1, &m_Display->probability2, &m_Display->probability3,
          &m_Display->probability4, &m_Display->probability5, &m_Display->probability6}) {
        *chance = PreloadAssets::kChanceScale;
    }
    m_Display->probabilityWin = 0;
    m_Display->nextTime = 1000.0f;
    m_Display->ShowPass();

    EXPECT_EQ(m_Display->showCount, 6);
    std::set<int32_t> chosen(m_Display->_uniqueNumbers.begin(), m_Display->_uniqueNumbers.end());
    EXPECT_EQ(chosen.size(), 6u);
    EXPECT_GE(*chosen.begin(), 0);
    EXPECT_LE(*chosen.rbegin(), 8);
    std::vector<ECharacter*> slots = Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slots[i]->AnimationName(),
                  chosen.count(static_cast<int32_t>(i)) ? "show" : "idle");
    }

    // Half a second at 60 frames a second is 30 frames; five more leave room for the change of
    // state.
    Frames(static_cast<int>(kShowLength * 60) + 5);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slots[i]->AnimationName(),
                  chosen.count(static_cast<int32_t>(i)) ? "battle_idle" : "idle");
        EXPECT_FALSE(slots[i]->oncePlayEnd);
    }
}

TEST_F(HomeSceneTest, PassesComeAtTheDrawnPauseAndAnEmptySlotIsSkipped) {
    Load({"hero"});
    m_Display->probability1 = PreloadAssets::kChanceScale;
    m_Display->probability2 = PreloadAssets::kChanceScale;
    // A certain win makes slot 0 play win instead of show. The empty slot 5 must not draw as well,
    // or it would use up the 1.0 meant for the next pause.
    m_Display->probabilityWin = PreloadAssets::kChanceScale;
    m_Display->nextRandomJianGe = {1.0f, 1.0f};
    m_Display->nextTime = 1.0f;
    m_Display->waitTime = 0.0f;
    // Six chance draws (two succeed), slots 0 and 5 (empty), the win draw of slot 0 alone,
    // the next pause.
    Random::Script({0, 0, 0, 0, 0, 0, 0, 5, 0, 1.0});
    // Three frames of 0.25 add up to 0.75, short of the pause of 1; the fourth reaches it exactly,
    // since quarters have no rounding error in binary.
    Frames(3, 0.25f);
    EXPECT_TRUE(m_Display->_uniqueNumbers.empty()) << "no pass before the pause";
    Frame(0.25f);
    EXPECT_EQ(m_Display->_uniqueNumbers, (std::vector<int32_t>{0, 5}));
    EXPECT_EQ(m_Display->Slot(0)->AnimationName(), "win");
    EXPECT_FLOAT_EQ(m_Display->waitTime, 0.0f);
}

TEST_F(HomeSceneTest, TheSelectionIsCopiedAndAnEmptyListKeepsIt) {
    std::vector<std::string> mine{"hero", "mage"};
    m_Display->SelectedCards(mine);
    mine.assign({"mage"});
    EXPECT_EQ(m_Display->currentCards, (std::vector<std::string>{"hero", "mage"}));
    m_Display->SelectedCards(mine);
    EXPECT_EQ(m_Display->currentCards, (std::vector<std::string>{"mage"}));
    m_Display->SelectedCards({});
    EXPECT_EQ(m_Display->currentCards, (std::vector<std::string>{"mage"}));
    // Here the argument is the display's own member. Clearing that member before copying from the
    // argument would leave nothing to copy.
    m_Display->SelectedCards(m_Display->currentCards);
    EXPECT_EQ(m_Display->currentCards, (std::vector<std::string>{"mage"}));
}

TEST_F(HomeSceneTest, LoadingAgainKeepsUnchangedSlotsAndReplacesOnlyAChangedKey) {
    Load({"hero", "hero", "mage"});
    std::vector<ECharacter*> before = Slots();
    Load({"hero", "hero", "mage"});
    EXPECT_EQ(Slots(), before);

    Load({"hero", "mage", "mage"});
    std::vector<ECharacter*> after = Slots();
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[2]);
    ASSERT_NE(after[1], nullptr);
    EXPECT_NE(after[1], before[1]);
    EXPECT_EQ(after[1]->url, "mage");
    // The old pointer is read after its character was given up, so this relies on destruction
    // disabling the character and not freeing it at once.
    EXPECT_FALSE(before[1]->IsEnabled()) << "the replaced model was destroyed";

    Load({"mage"});
    after = Slots();
    EXPECT_EQ(after[0]->url, "mage");
    EXPECT_EQ(after[1], nullptr) << "a slot past the selection loses its model";
    EXPECT_EQ(after[2], nullptr);
}

TEST_F(HomeSceneTest, ModelsGoUnderTheirCabinetPositionsOnlyWhenThereAreEnough) {
    std::vector<Node*> positions = MakeCabinet(2);
    EngineLog::Instance().ClearRecent();
    Load({"hero", "mage", "hero"});
    // Three models for two positions: none is placed, not even the two that would fit. The
    // one-element list also shows that the error is logged once and not for each model.
    EXPECT_EQ(Errors(), (std::vector<std::string>{PreloadAssets::kTooFewPositionsText}));
    for (ECharacter* model : Slots()) {
        if (model != nullptr) {
            Node* parent = model->GetNode()->GetParent();
            EXPECT_TRUE(parent != positions[0] && parent != positions[1]) << "left where it was";
        }
    }

    EngineLog::Instance().ClearRecent();
    // Two models fit two positions exactly. Slots 0 and 1 keep their keys from the first load, and
    // so their models, which shows that a model already loaded is moved into the cabinet too.
    Load({"hero", "mage"});
    EXPECT_TRUE(Errors().empty());
    std::vector<ECharacter*> slots = Slots();
    EXPECT_EQ(slots[0]->GetNode()->GetParent(), positions[0]);
    EXPECT_EQ(slots[1]->GetNode()->GetParent(), positions[1]);
    // Position 1 stands at (1, 0, 5), so a model moved from the origin with its world place
    // preserved would end up at local (-1, 0, -5), not zero.
    EXPECT_EQ(slots[1]->GetNode()->GetLocalPosition(), Vec3{}) << "its local placement kept";
    EXPECT_EQ(slots[0]->GetNode()->GetLayer(), Layers::kDefault);

    m_Display->UnloadCards();
    EXPECT_EQ(Slots(), std::vector<ECharacter*>(PreloadAssets::kSlotCount, nullptr));
    EXPECT_TRUE(slots[0]->isDisposed);
}

TEST_F(HomeSceneTest, ARenderSlotGetsANewTextureOnlyWhenItsSizeChanges) {
    Node* holder = Node::Create("rtt").Get();
    auto* rtt = holder->AddComponent<game::CharacterRTT>();
    float height = 0.0f;
    RenderTexture* first = rtt->CreateRtt(512, 512, height);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(height, -100.0f);
    RenderTexture* second = rtt->CreateRtt(256, 256, height);
    EXPECT_FLOAT_EQ(height, -200.0f);
    EXPECT_NE(second, first);
    ASSERT_EQ(rtt->usingRttList.size(), 2u);
    // A reference into the list, read only until RemoveRtt is called, because a removal may take
    // the element out.
    const game::RttData& slot = rtt->usingRttList[0];
    EXPECT_EQ(slot.camera->GetTargetTexture(), first);
    EXPECT_FLOAT_EQ(slot.camera->GetFieldOfView(), 11.0f);
    EXPECT_EQ(slot.camera->GetNode()->GetLocalPosition(), (Vec3{0, 3.5f, 15.22f}));
    EXPECT_EQ(slot.parent->GetParent(), holder);

    rtt->RemoveRtt(first);
    // The second call finds no slot with this texture. If it counted anyway, index would fall to 0
    // instead of staying at 1.
    rtt->RemoveRtt(first);
    EXPECT_EQ(rtt->index, 1) << "a texture no slot uses changes nothing";
    RenderTexture* same = rtt->CreateRtt(512, 512, height);
    EXPECT_EQ(same, first) << "the free slot keeps a texture of the same size";

    rtt->RemoveRtt(same);
    // Only the height differs from the free slot's 512 by 512, and that is enough for a new
    // texture. The camera of the reused slot must then point at it, or it would go on drawing into
    // the old one.
    RenderTexture* wide = rtt->CreateRtt(512, 256, height);
    EXPECT_NE(wide, first);
    EXPECT_EQ(wide->GetHeight(), 256);
    EXPECT_EQ(wide->GetDepth(), 24);
    EXPECT_EQ(rtt->usingRttList.back().camera->GetTargetTexture(), wide);
}

TEST_F(HomeSceneTest, AShadowShrinksWithTheHeightOfItsNodeUpToItsLargestShrink) {
    // Traced through the rule: 0.2 / 2 takes off 0.1 and leaves 0.9; 0.4 / 2 is exactly the limit
    // of 0.2 and leaves 0.8; 5 / 2 = 2.5 is held to 0.2 and also leaves 0.8. A limit below zero
    // counts as zero. The distance of 2 is the component's default, as the test does not set it.
    struct Case {
        const char* name;
        float maxScale;
        float height;
        float scale;
    };
    // distance 2: the shrink is height / 2, at most maxScale.
    const Case cases[] = {
        {"a little up", 0.2f, 0.2f, 0.9f},
        {"at distance × maxScale", 0.2f, 0.4f, 0.8f},
        {"far higher", 0.2f, 5.0f, 0.8f},
        {"a negative largest shrink is none", -0.5f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* model = Node::Create("model").Get();
        Node* body = Node::Create("shadow").Get();
        body->SetParent(model, false);
        Node* shadowNode = Node::Create("planar").Get();
        shadowNode->SetParent(model, false);
        // A scale other than 1 shows that the shrink multiplies the node's own scale: 2 × 0.9 =
        // 1.8.
        shadowNode->SetLocalScale({2, 1, 2});
        // The node is inactive while the component is added, so that maxScale is in place before
        // activation starts the component and makes it look for its body.
        shadowNode->SetActive(false);
        auto* shadow = shadowNode->AddComponent<game::ShadowScale>();
        shadow->maxScale = c.maxScale;
        shadowNode->SetActive(true);
        EXPECT_EQ(shadow->shadowTs.Get(), body) << "found by name";

        body->SetPosition({1, c.height, 3});
        Frame();
        Frame();
        EXPECT_FLOAT_EQ(shadow->scale, c.scale);
        EXPECT_EQ(shadowNode->GetPosition(), (Vec3{1, 0.001f, 3}));
        EXPECT_NEAR(shadowNode->GetLocalScale().x, 2 * c.scale, 1e-6f);

        body->SetPosition({4, 0, 3});
        Frame();
        EXPECT_FLOAT_EQ(shadow->scale, 1.0f);
        EXPECT_EQ(shadowNode->GetLocalScale(), (Vec3{2, 1, 2})) << "back to its own scale";
        Object::DestroyImmediate(model);
    }
}

TEST_F(HomeSceneTest, EnteringAStateStepsItsParameters) {
    std::string error;
    auto controller = zvtest::ReadEngineAsset<AnimatorController>("ctrl", R"({
        "format": "controller/1", "clips": [{"name": "stand", "length": 1, "loop": true}],
        "layers": [{"states": [{"name": "stand", "clip": "stand", "behaviours": [
            {"type": "ParameterControl", "controlParameters": [
                {"parameterName": "up", "type": "Add", "value": 3},
                {"parameterName": "down", "type": "Sub", "value": 3},
                {"parameterName": "pick", "type": "Random", "value": 2, "maxValue": 4}]}]}]}]})",
                                                                  &error);
    ASSERT_TRUE(controller) << error;
    auto* animator = Node::Create("figure")->AddComponent<Animator>();
    animator->SetController(controller);
    // The first entry gives up and down their value of 3; later entries move them by one, to 4 and
    // 5 or to 2 and 1. The value is thus a starting point and not the size of the step.
    const struct {
        float up;
        float down;
    } entries[] = {{3, 3}, {4, 2}, {5, 1}};
    for (const auto& entry : entries) {
        // Playing the state that is already current enters it anew from time 0. No frame runs
        // before the checks, so the step has to happen within this call.
        animator->Play(Animator::StringToHash("stand"), 0, 0.0f);
        EXPECT_FLOAT_EQ(animator->GetFloat("up"), entry.up);
        EXPECT_FLOAT_EQ(animator->GetFloat("down"), entry.down);
        EXPECT_GE(animator->GetFloat("pick"), 2.0f);
        EXPECT_LE(animator->GetFloat("pick"), 4.0f);
    }
}

}  // namespace
