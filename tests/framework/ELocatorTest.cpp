// The model locator on a small authored template: what it collects at creation, its sockets,
// visibility and layer, the outline switch, the change-colour keyword and the values it pushes
// into the model's own material copies.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/ELocator.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Object.h"
#include "platform/engine/Player.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture2D.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/TemplateBuilder.h"

using namespace platform::engine;
using game::ELocator;

namespace {

// SentParameters looks up only the names listed here, so a parameter that the locator starts to
// send must be added to this list, or no test notices it.
const std::vector<std::string> kParameters = {
    ELocator::kAlpha,        ELocator::kRimColor,          ELocator::kRimParam,
    ELocator::kOutLineColor, ELocator::kOutLineWidth,      ELocator::kEffectMap,
    ELocator::kEffectPower,  ELocator::kShadowHeightOffset};

// Instantiates a fresh knight for each test, so a test may destroy nodes or overwrite materials
// without affecting the next one.
class ELocatorTest : public zvtest::AssetFixture {
protected:
    // A knight with two sockets named "Bip_head" (the cape's is listed later), a weapon socket,
    // two visible renderers with three materials and a hidden one.
    void SetUp() override {
        // The base fixture comes first, since Package and LoadTemplate below work on what it sets
        // up.
        AssetFixture::SetUp();
        zvtest::TemplateBuilder t("knight");
        t.Node("body")
            .Node("body/Bip_head")
            .Node("body/weapon")
            .Node("cape")
            .Node("cape/Bip_head")
            .Node("hidden")
            .Set("hidden", "active", false)
            .Component(".", "ClipAnimation")
            .Component(".", "ELocator",
                       {{"socketList", {"body/Bip_head", "body/weapon", "cape/Bip_head"}},
                        {"shadowOffset", 0.1},
                        {"debugModel", true}})
            .Component("body", "SkinnedMeshRenderer",
                       {{"materials",
                         {{{"name", "skin"}, {"floats", {{"_Gloss", 0.5}}}}, {{"name", "eyes"}}}}})
            .Component("cape", "MeshRenderer", {{"materials", {{{"name", "cloth"}}}}})
            .Component("hidden", "MeshRenderer", {{"materials", {{{"name", "ghost"}}}}});
        Package().Add("knight", "models/knight.prefab.json", t.Text());
        Ref<Template> loaded = LoadTemplate("knight");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can
        // dereference m_Locator without a check of their own.
        ASSERT_TRUE(loaded);
        m_Knight = Object::Instantiate(loaded.Get());
        m_Locator = m_Knight->GetComponent<ELocator>();
        ASSERT_TRUE(m_Locator);
    }

    ELocator& Locator() { return *m_Locator; }
    // Walks the path one direct child at a time from the knight. "body/weapon" takes "body" from 0
    // to 4, goes on at 5 and takes "weapon" as the rest. An empty path gives the knight itself,
    // and a segment without a matching child ends the walk with null.
    Node* At(const std::string& path) {
        Node* node = m_Knight.Get();
        std::size_t start = 0;
        while (node != nullptr && start < path.size()) {
            std::size_t end = path.find('/', start);
            // In the last segment end is npos; end - start is then still larger than what is left,
            // and substr cuts it off at the end of the string.
            node = node->FindDirectChild(path.substr(start, end - start));
            start = end == std::string::npos ? path.size() : end + 1;
        }
        return node;
    }
    // The pointers are borrowed from the locator's list and read anew on each call. They are not
    // kept alive by it, so a test that destroys a renderer must not go on using those of that
    // renderer.
    std::vector<Material*> Materials() {
        std::vector<Material*> materials;
        for (const Ref<Material>& material : Locator().renderMaterials) {
            materials.push_back(material.Get());
        }
        return materials;
    }
    // The parameter names that the locator's materials hold, asserting all agree.
    std::set<std::string> SentParameters() {
        // The first material serves as the reference, and each of them is then compared with it.
        // The locator must hold at least one material, because front() on an empty vector is
        // undefined. A mismatch is reported but does not stop the scan.
        std::set<std::string> sent;
        for (const std::string& name : kParameters) {
            if (Materials().front()->HasProperty(name)) {
                sent.insert(name);
            }
            for (Material* material : Materials()) {
                EXPECT_EQ(material->HasProperty(name), Materials().front()->HasProperty(name))
                    << name << " on " << material->GetName();
            }
        }
        return sent;
    }

    Ref<Node> m_Knight;
    Ref<ELocator> m_Locator;
};

TEST_F(ELocatorTest, CreationCollectsTheVisibleRenderersTheirMaterialCopiesAndTheSockets) {
    ASSERT_EQ(Locator().renderArrays.size(), 2u) << "the hidden renderer is left out";
    ASSERT_EQ(Locator().sceneObjectArrays.size(), 2u);
    EXPECT_EQ(Locator().sceneObjectArrays[0].Get(), At("body"));
    EXPECT_EQ(Locator().sceneObjectArrays[1].Get(), At("cape"));

    // The expected list is rebuilt from the renderers, renderer by renderer, and compared by
    // pointer. The locator must therefore hold the very copies its renderers use, in the same
    // order; equal-looking materials would not do, since values pushed into them would never be
    // drawn.
    std::vector<Material*> expected;
    for (const Ref<Renderer>& renderer : Locator().renderArrays) {
        EXPECT_TRUE(renderer->HasMaterialCopies());
        for (const Ref<Material>& material : renderer->GetMaterials()) {
            expected.push_back(material.Get());
        }
    }
    EXPECT_EQ(Materials(), expected);
    ASSERT_EQ(Materials().size(), 3u);
    // The authored value has to survive the copying. 0.5 is exact in binary, so a plain comparison
    // is enough.
    EXPECT_EQ(Materials()[0]->GetFloat("_Gloss"), 0.5f);

    // Three sockets are listed but two share the name "Bip_head", so the map ends up with two
    // keys.
    EXPECT_EQ(Locator().locatorMap.size(), 2u);
    EXPECT_EQ(Locator()._animation.Get(), m_Knight->GetComponent<ClipAnimation>());
    EXPECT_TRUE(Locator().debugModel);
    EXPECT_FLOAT_EQ(Locator().shadowOffset, 0.1f);
    // The flag starts out false although the locator has collected its renderers, so the first
    // Show(true) counts as a change and is carried out.
    EXPECT_FALSE(Locator().lastActive);
    EXPECT_FLOAT_EQ(Locator().Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(Locator().OutLineWidth(), 1.0f);
    EXPECT_EQ(Locator()._matRimParam, (Vec4{}));
    EXPECT_TRUE(SentParameters().empty()) << "nothing reaches the materials at creation";
}

// Each value is first moved away from its default, so that a field Init skips can be told from one
// it resets.
TEST_F(ELocatorTest, InitResetsTheValuesThatEffectsLeave) {
    Locator().Alpha(0.2f);
    Locator().OutLineWidth(4.0f);
    Locator().RimPower(3.0f);
    Locator().RimRange(2.0f);
    Locator().Show(true);
    Locator().Init();
    EXPECT_FLOAT_EQ(Locator().Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(Locator().OutLineWidth(), 1.0f);
    EXPECT_FLOAT_EQ(Locator().RimPower(), 0.0f);
    // The range is the exception: Init sets the rim's power back to 0 but leaves the range at the
    // 2 set above.
    EXPECT_FLOAT_EQ(Locator().RimRange(), 2.0f);
    EXPECT_FALSE(Locator().lastActive);
}

struct SocketCase {
    const char* name;
    const char* socket;
    // Its node's path; "." for the locator's own node.
    const char* found;
    // Destroyed before the lookup; "" for none.
    const char* destroyed;
};

// Runs one lookup per case on a fresh knight, so the node destroyed by one case is there again for
// the next.
class ELocatorSocketTest : public ELocatorTest, public ::testing::WithParamInterface<SocketCase> {};

TEST_P(ELocatorSocketTest, FindsTheSocketOrFallsBackToItsOwnNode) {
    const SocketCase& c = GetParam();
    // An empty string's first character is its terminating zero, so cases with "" destroy nothing.
    if (*c.destroyed != 0) {
        Object::DestroyImmediate(At(c.destroyed));
    }
    // "." needs its own branch, since At would look for a child of that name and return null. The
    // lookup comes after the destruction, so a case must not name a destroyed node as the one to
    // be found.
    Node* expected = std::string(c.found) == "." ? m_Knight.Get() : At(c.found);
    EXPECT_EQ(Locator().FindSocket(c.socket), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ELocatorSocketTest,
    ::testing::Values(SocketCase{"listed socket", "weapon", "body/weapon", ""},
                      SocketCase{"a later socket of a name wins", "Bip_head", "cape/Bip_head", ""},
                      SocketCase{"unknown socket", "Muzzle", ".", ""},
                      SocketCase{"a child that is no socket", "body", ".", ""},
                      SocketCase{"a socket that went away", "weapon", ".", "body/weapon"}),
    zvtest::CaseName());

// This locator is added in code and so has no authored socket list. The child named "Bip_head" is
// there to show that the lookup goes by listed sockets and does not search the children.
TEST_F(ELocatorTest, WithoutSocketsEveryNameGivesItsOwnNode) {
    Ref<Node> node = Node::Create("tower");
    Node::Create("Bip_head")->SetParent(node.Get(), false);
    auto* locator = node->AddComponent<ELocator>();
    EXPECT_EQ(locator->FindSocket("Bip_head"), node.Get());
}

TEST_F(ELocatorTest, ShowSwitchesTheRenderersOnlyWhenTheValueChangesOrIsForced) {
    // Reads the states in renderArrays order: body first, then cape.
    auto enabled = [&] {
        std::vector<bool> states;
        for (const Ref<Renderer>& renderer : Locator().renderArrays) {
            states.push_back(renderer->IsEnabled());
        }
        return states;
    };
    Locator().Show(true);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true}));
    // Switched off behind the locator's back: if the next Show(true) wrote to the renderers again,
    // this one would come back on. It does so only with the forcing second argument.
    Locator().renderArrays[0]->SetEnabled(false);
    Locator().Show(true);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, true})) << "the same value does nothing";
    Locator().Show(true, true);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true}));
    Locator().Show(false);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false}));
    // The hidden renderer was not collected at creation, so Show(false) does not reach it and it
    // keeps its own enabled state.
    EXPECT_TRUE(At("hidden")->GetComponent<MeshRenderer>()->IsEnabled());
}

// The layer goes to the nodes in sceneObjectArrays and not down their subtrees: body and cape
// change, while the knight above them and the socket below body stay on layer 0.
TEST_F(ELocatorTest, LayerMovesTheRenderersObjectsOnly) {
    int ui = Layers::NameToLayer("UI");
    Locator().Layer(ui);
    EXPECT_EQ(Locator().Layer(), ui);
    EXPECT_EQ(At("body")->GetLayer(), ui);
    EXPECT_EQ(At("cape")->GetLayer(), ui);
    EXPECT_EQ(m_Knight->GetLayer(), 0);
    EXPECT_EQ(At("body/Bip_head")->GetLayer(), 0);

    // The list of scene objects still has an entry for the cape, so setting the layer has to pass
    // over a dead node and still reach the others.
    Object::DestroyImmediate(At("cape"));
    Locator().Layer(0);
    EXPECT_EQ(At("body")->GetLayer(), 0);
}

struct OutLineCase {
    const char* name;
    bool on;
    float alpha;
    float width;
};

class ELocatorOutLineTest : public ELocatorTest,
                            public ::testing::WithParamInterface<OutLineCase> {};

// The colour goes in with alpha 0.3, which neither case expects back: on gives 1 and off gives 0,
// with red, green and blue untouched. The width of 3 is kept when switched on and falls back to 1
// when switched off.
TEST_P(ELocatorOutLineTest, TheSwitchSetsTheColoursAlphaAndOffResetsTheWidth) {
    const OutLineCase& c = GetParam();
    Locator().OutLineColor(Color{1.0f, 0.5f, 0.0f, 0.3f});
    Locator().OutLineWidth(3.0f);
    Locator().EnableOutLine(c.on);
    EXPECT_EQ(Locator().EnableOutLine(), c.on);
    EXPECT_EQ(Locator().OutLineColor(), (Color{1.0f, 0.5f, 0.0f, c.alpha}));
    EXPECT_FLOAT_EQ(Locator().OutLineWidth(), c.width);
    // The switch changes only the locator's own fields; the materials get them with the next
    // ModifyParam.
    EXPECT_TRUE(SentParameters().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ELocatorOutLineTest,
                         ::testing::Values(OutLineCase{"on", true, 1.0f, 3.0f},
                                           OutLineCase{"off", false, 0.0f, 1.0f}),
                         zvtest::CaseName());

TEST_F(ELocatorTest, ChangeColorSetsTheKeywordOnEveryMaterialOnce) {
    auto keywords = [&] {
        std::vector<bool> states;
        for (Material* material : Materials()) {
            states.push_back(material->IsKeywordEnabled(ELocator::kChangeColorKeyword));
        }
        return states;
    };
    Locator().ChangeColor(true);
    EXPECT_EQ(keywords(), (std::vector<bool>{true, true, true}));

    // A probe: were the keyword written again, this material would show it.
    Materials()[1]->DisableKeyword(ELocator::kChangeColorKeyword);
    Locator().ChangeColor(true);
    EXPECT_EQ(keywords(), (std::vector<bool>{true, false, true}));

    // ModifyMatOnce(false) writes nothing, so the probe stays off. With true, the current keyword
    // state goes to every material again although ChangeColor has not changed, which repairs the
    // probe.
    Locator().ModifyMatOnce(false);
    EXPECT_EQ(keywords(), (std::vector<bool>{true, false, true}));
    Locator().ModifyMatOnce(true);
    EXPECT_EQ(keywords(), (std::vector<bool>{true, true, true}));

    Locator().ChangeColor(false);
    EXPECT_EQ(keywords(), (std::vector<bool>{false, false, false}));
}

// The four flags stand in the order of ModifyParam's arguments.
struct ParamCase {
    const char* name;
    bool alpha;
    bool outLine;
    bool rim;
    bool mask;
    // Leaves out the shadow offset, which the test adds to each case because the first call sends
    // it whatever the flags are.
    std::set<std::string> sent;
};

class ELocatorParamTest : public ELocatorTest, public ::testing::WithParamInterface<ParamCase> {};

// The first call finds the authored offset of 0.1 not yet sent, pushes it and records it in
// _lastShadowOffset. Even the case with all flags off therefore expects one parameter.
TEST_P(ELocatorParamTest, PushesTheSwitchedOnValuesAndAChangedShadowOffset) {
    const ParamCase& c = GetParam();
    Locator().ModifyParam(c.alpha, c.outLine, c.rim, c.mask);
    std::set<std::string> expected = c.sent;
    expected.insert(ELocator::kShadowHeightOffset);
    EXPECT_EQ(SentParameters(), expected);
    for (Material* material : Materials()) {
        EXPECT_FLOAT_EQ(material->GetFloat(ELocator::kShadowHeightOffset), 0.1f);
    }
    EXPECT_FLOAT_EQ(Locator()._lastShadowOffset, 0.1f);

    // An unchanged offset is not sent again.
    for (Material* material : Materials()) {
        // 7 is a marker that differs from the locator's 0.1. With all flags off in the next call,
        // only the offset could still be written, and the marker would be lost if it were.
        material->SetFloat(ELocator::kShadowHeightOffset, 7.0f);
    }
    Locator().ModifyParam(false, false, false, false);
    EXPECT_FLOAT_EQ(Materials()[2]->GetFloat(ELocator::kShadowHeightOffset), 7.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ELocatorParamTest,
    ::testing::Values(
        ParamCase{"all off", false, false, false, false, {}},
        ParamCase{"alpha", true, false, false, false, {ELocator::kAlpha}},
        ParamCase{"out line",
                  false,
                  true,
                  false,
                  false,
                  {ELocator::kOutLineColor, ELocator::kOutLineWidth}},
        ParamCase{"rim", false, false, true, false, {ELocator::kRimColor, ELocator::kRimParam}},
        ParamCase{
            "mask", false, false, false, true, {ELocator::kEffectMap, ELocator::kEffectPower}}),
    zvtest::CaseName());

TEST_F(ELocatorTest, TheValuesSentAreTheLocatorsAtTheTimeOfTheCall) {
    // The player's object store takes ownership of the texture; the Ref made here only refers to
    // it.
    Ref<Texture2D> mask(static_cast<Texture2D*>(
        Player::Current()->GetObjects().Add(std::make_unique<Texture2D>("mask", 4, 4))));
    Locator().Alpha(0.4f);
    Locator().RimColor(Color{2.0f, 1.0f, 0.0f, 1.0f});
    Locator().RimRange(0.5f);
    Locator().RimPower(3.0f);
    Locator().RimArea(0.25f);
    // The switch comes before the width and sets the outline colour's alpha to 1, which is checked
    // on the materials below.
    Locator().EnableOutLine(true);
    Locator().OutLineWidth(2.0f);
    Locator().MaskTexture(mask);
    Locator().MaskPower(0.8f);
    EXPECT_TRUE(SentParameters().empty()) << "setters leave the materials alone";

    Locator().ModifyParam(true, true, true, true);
    // The rim values are packed as range, power, area and a fourth component, which is 1 here; the
    // same vector was all zero at creation.
    EXPECT_EQ(Locator()._matRimParam, (Vec4{0.5f, 3.0f, 0.25f, 1.0f}));
    for (Material* material : Materials()) {
        EXPECT_FLOAT_EQ(material->GetFloat(ELocator::kAlpha), 0.4f);
        EXPECT_EQ(material->GetColor(ELocator::kRimColor), (Color{2.0f, 1.0f, 0.0f, 1.0f}));
        EXPECT_EQ(material->GetVector(ELocator::kRimParam), (Vec4{0.5f, 3.0f, 0.25f, 1.0f}));
        EXPECT_EQ(material->GetColor(ELocator::kOutLineColor).a, 1.0f);
        EXPECT_FLOAT_EQ(material->GetFloat(ELocator::kOutLineWidth), 2.0f);
        EXPECT_EQ(material->GetTexture(ELocator::kEffectMap), mask.Get());
        EXPECT_FLOAT_EQ(material->GetFloat(ELocator::kEffectPower), 0.8f);
    }

    // A renderer that went away takes its material copies with it; the rest still get values.
    Object::DestroyImmediate(At("cape"));
    Locator().Alpha(0.9f);
    Locator().ModifyParam(true, false, false, false);
    // Index 0 is a material of body, which is collected before the cape and is still alive. The
    // entry of the destroyed cape comes last, so the fixture's Materials and SentParameters
    // helpers are not used here.
    EXPECT_FLOAT_EQ(Locator().renderMaterials[0]->GetFloat(ELocator::kAlpha), 0.9f);
}

}  // namespace
