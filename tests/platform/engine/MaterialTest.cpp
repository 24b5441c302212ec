// Renderers and materials: per-renderer copies against shared materials, defaults, keywords,
// shared textures, and what dies with what.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "platform/engine/Texture2D.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/TemplateBuilder.h"

using namespace platform::engine;

namespace {

// Builds small scenes in the fixture's engine and checks who holds which material. The tests rest
// on two ways in: GetSharedMaterials hands back what renderers have in common, while GetMaterials
// gives a renderer its own copies on first use and keeps them. Refs only watch their objects, so a
// test can keep a Ref, destroy a node, texture or template copy, and see from the Ref whether the
// object went too. The last test takes the same questions through a template loaded from a
// package.
class MaterialTest : public zvtest::AssetFixture {
protected:
    // The new object is moved into the engine's object table, which owns it from then on. The Ref
    // handed back only tracks it, so dropping the Ref does not destroy the object. Add gives back
    // a less specific pointer, hence the cast down to T.
    template <class T, class... Args>
    Ref<T> Make(Args&&... args) {
        return Ref<T>(static_cast<T*>(
            Engine().GetObjects().Add(std::make_unique<T>(std::forward<Args>(args)...))));
    }
    // Two renderers sharing one material with an alpha of 1.
    void TwoRenderers() {
        m_Shared = Make<Material>("knight");
        m_Shared->SetFloat("_Alpha", 1.0f);
        // The Ref from Node::Create is dropped at once and the node lives on in the engine. The
        // raw renderer pointers stay good only while their nodes do.
        m_First = Node::Create("a")->AddComponent<SkinnedMeshRenderer>();
        m_Second = Node::Create("b")->AddComponent<SkinnedMeshRenderer>();
        m_First->SetSharedMaterials({m_Shared});
        m_Second->SetSharedMaterials({m_Shared});
    }
    Ref<Material> m_Shared;
    SkinnedMeshRenderer* m_First = nullptr;
    SkinnedMeshRenderer* m_Second = nullptr;
};

TEST_F(MaterialTest, TheFirstGetMaterialsCopiesAndTheCopiesBecomeTheRenderersMaterials) {
    TwoRenderers();
    // This first call is the one that swaps the shared material for a copy, so the checks on the
    // first renderer below see the copy even through GetSharedMaterials.
    Ref<Material> copy = m_First->GetMaterials().at(0);
    ASSERT_TRUE(copy);
    // Comparing Refs compares which object they point to, not its values: the copy starts with the
    // same alpha of 1 and still differs from the shared material.
    EXPECT_FALSE(copy == m_Shared);
    EXPECT_EQ(copy->GetFloat("_Alpha"), 1.0f);
    copy->SetFloat("_Alpha", 0.25f);
    EXPECT_EQ(m_Shared->GetFloat("_Alpha"), 1.0f);
    EXPECT_EQ(m_Second->GetSharedMaterials().at(0)->GetFloat("_Alpha"), 1.0f);
    EXPECT_TRUE(m_First->GetSharedMaterials().at(0) == copy);
    EXPECT_TRUE(m_First->GetMaterials().at(0) == copy);  // kept, not copied again
    // Copying is per renderer: the second one never asked for copies, so it still holds the shared
    // material itself.
    EXPECT_TRUE(m_Second->GetSharedMaterials().at(0) == m_Shared);
}

TEST_F(MaterialTest, PropertiesNeverSetReadTheirDefaults) {
    Ref<Material> material = Make<Material>("m");
    EXPECT_EQ(material->GetFloat("_RimPower"), 0.0f);
    EXPECT_EQ(material->GetColor("_RimColor"), Color::Black());
    EXPECT_EQ(material->GetVector("_RimParam"), Vec4{});
    EXPECT_EQ(material->GetTexture("_EffectMap"), nullptr);
    // The four reads above must not create what they look up. A getter that stored its default
    // would make HasProperty true here.
    EXPECT_FALSE(material->HasProperty("_RimParam"));
    material->SetVector("_RimParam", {1, 2, 3, 1});
    EXPECT_TRUE(material->HasProperty("_RimParam"));
    EXPECT_EQ(material->GetVector("_RimParam"), (Vec4{1, 2, 3, 1}));
}

TEST_F(MaterialTest, KeywordsGoOnAndOffAndCopiesTakeThem) {
    Ref<Material> material = Make<Material>("m");
    material->EnableKeyword("_CHANGECOLOR");
    // Keywords are a set, not a counter: after being enabled twice, one DisableKeyword is enough
    // to turn this one off.
    material->EnableKeyword("_CHANGECOLOR");
    EXPECT_TRUE(material->IsKeywordEnabled("_CHANGECOLOR"));
    // Taken while the keyword is on. The later disable on the original must not reach the copy,
    // which shows that each has its own keyword set.
    Ref<Material> copy = material->Copy();
    material->DisableKeyword("_CHANGECOLOR");
    EXPECT_FALSE(material->IsKeywordEnabled("_CHANGECOLOR"));
    EXPECT_TRUE(copy->IsKeywordEnabled("_CHANGECOLOR"));
    EXPECT_EQ(copy->GetName(), "m (Instance)");
}

TEST_F(MaterialTest, ASharedTextureSwapReachesEveryRendererAndAReleasedTextureReadsNull) {
    TwoRenderers();
    Ref<Texture2D> sky = Make<Texture2D>("sky", 256, 128);
    m_Shared->SetMainTexture(sky);
    EXPECT_EQ(m_First->GetSharedMaterials()[0]->GetMainTexture(), sky.Get());
    // The main texture and the "_MainTex" property are one and the same entry, so what was set
    // through SetMainTexture is read here by name.
    EXPECT_EQ(m_Second->GetSharedMaterials()[0]->GetTexture("_MainTex"), sky.Get());
    // The material does not keep its texture alive. After this the entry reads as null, not as a
    // dangling pointer.
    Object::DestroyImmediate(sky);
    EXPECT_EQ(m_Shared->GetMainTexture(), nullptr);
}

TEST_F(MaterialTest, CopiesDieWithTheirRenderer) {
    TwoRenderers();
    Ref<Material> copy = m_First->GetMaterials()[0];
    // Takes the node, its renderer and the renderer's copies at once, so m_First must not be used
    // after this line. The Ref in copy does not hold the material back, and the shared one is
    // untouched because it does not belong to the renderer.
    Object::DestroyImmediate(m_First->GetNode());
    EXPECT_FALSE(copy);
    EXPECT_TRUE(m_Shared);
}

TEST_F(MaterialTest, AuthoredMaterialsAreSharedByCopiesOfTheTemplateAndOutliveIt) {
    // The JSON gives the texture its size and mip count, read back below as 64, 32 and 3. The key
    // "tex_knight" is what the material names under "textures", so it has to be in the package
    // before the template is loaded.
    Package().Add("tex_knight", "tex/knight.png", R"({"width": 64, "height": 32, "mips": 3})");
    zvtest::TemplateBuilder knight("knight");
    // A material as written inside a template: each group maps property names to values, except
    // for keywords, which are a plain list. The whole number 1 for "_Alpha" must read back as the
    // float 1.0.
    nlohmann::json material = {{"name", "knight"},
                               {"floats", {{"_Alpha", 1}}},
                               {"colors", {{"_RimColor", {1, 0.5, 0, 1}}}},
                               {"textures", {{"_MainTex", "tex_knight"}}},
                               {"keywords", nlohmann::json::array({"_CHANGECOLOR"})}};
    knight.Node("body").Component("body", "SkinnedMeshRenderer",
                                  {{"materials", nlohmann::json::array({material})}});
    Package().Add("knight", "models/knight.prefab.json", knight.Text());
    auto handle = Assets().LoadObjectAsync<Template>("knight");
    // Loading finishes over later frames, so the engine has to be run until the handle is done.
    // The result is asserted next because everything below dereferences it.
    RunUntil([&] { return handle.IsDone(); }, 10);
    ASSERT_TRUE(handle.GetResult()) << handle.GetError();
    Ref<Node> a = Object::Instantiate(handle.GetResult().Get());
    Ref<Node> b = Object::Instantiate(handle.GetResult().Get());
    auto* ra = a->FindDirectChild("body")->GetComponent<SkinnedMeshRenderer>();
    auto* rb = b->FindDirectChild("body")->GetComponent<SkinnedMeshRenderer>();
    // Read through GetSharedMaterials on purpose: GetMaterials would make copies, and both the
    // identity check and HasMaterialCopies below would then fail.
    Ref<Material> shared = ra->GetSharedMaterials().at(0);
    EXPECT_TRUE(rb->GetSharedMaterials().at(0) == shared);
    EXPECT_EQ(shared->GetName(), "knight");
    EXPECT_EQ(shared->GetFloat("_Alpha"), 1.0f);
    EXPECT_EQ(shared->GetColor("_RimColor"), (Color{1, 0.5f, 0, 1}));
    EXPECT_TRUE(shared->IsKeywordEnabled("_CHANGECOLOR"));
    ASSERT_NE(shared->GetMainTexture(), nullptr);
    EXPECT_EQ(shared->GetMainTexture()->GetWidth(), 64);
    EXPECT_EQ(shared->GetMainTexture()->GetHeight(), 32);
    EXPECT_EQ(shared->GetMainTexture()->GetMipmapCount(), 3);
    EXPECT_FALSE(ra->HasMaterialCopies());

    // The authored material has three users here: the loaded template and the copies a and b. They
    // are let go one by one, and the material must survive until the last is gone. The Ref in
    // shared does not count as a user.
    Assets().Release(handle);
    EXPECT_TRUE(shared);
    Object::DestroyImmediate(a);
    EXPECT_TRUE(shared);
    Object::DestroyImmediate(b);
    EXPECT_FALSE(shared);
}

}  // namespace
