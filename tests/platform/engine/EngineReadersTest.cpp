// The readers of the engine's file forms: malformed clips, controllers, materials, textures,
// audio clips and component records with their error texts; a template that uses every
// component; and the boot scene's sound sources.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/assets/AssetSystem.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Node.h"
#include "platform/engine/NodeFileReader.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TrailRenderer.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/EngineAssets.h"
#include "tests/support/TemplateBuilder.h"

using namespace platform::engine;

namespace {

// Stands in for the asset system where a template record is parsed by itself. It reports no
// address as present, so a case that fails does so because of its record and not because of some
// asset that happened to be loaded.
class NoAssets : public AssetLookup {
public:
    bool Has(const std::string&) const override { return false; }
    Object* Find(const std::string&) const override { return nullptr; }
};

// One malformed file. The name in file comes back as the first part of the message, so error has
// to hold the whole text, file and path included. The texture and sound checks leave error empty
// and write the expected text in the comparison instead.
struct BadFile {
    const char* file;
    const char* text;
    const char* error;
};

// Reads the text as an asset of type T and hands back the message. A file that is accepted by
// mistake is reported here with its name, without ending the test, so the rest of the table still
// runs.
template <class T>
std::string ErrorOf(const BadFile& bad) {
    std::string error;
    EXPECT_FALSE(zvtest::ReadEngineAsset<T>(bad.file, bad.text, &error)) << bad.file;
    return error;
}

class EngineReadersTest : public zvtest::AssetFixture {};

// Messages have the shape "file: /path: what". List positions in the path count from 0, so
// /clips/1 is the second clip.
TEST_F(EngineReadersTest, MalformedAssetFilesFailNamingFilePathAndWhat) {
    // The misspelt "lenght" is deliberate: a member the reader does not know is an error and is
    // not passed over, so a typing mistake in a file cannot silently leave a default in place. The
    // first case has a valid length and fails for its missing format alone.
    const BadFile clips[] = {
        {"c", R"({"length": 1})", R"(c: /format: missing, expected "clip/1")"},
        {"c", R"({"format": "clip/1", "length": -1})",
         "c: /length: expected a length of 0 or more seconds"},
        {"c", R"({"format": "clip/1", "length": "long"})", "c: /length: expected a finite number"},
        {"c", R"({"format": "clip/1", "lenght": 1})", "c: /lenght: unknown member"},
    };
    for (const BadFile& bad : clips) {
        EXPECT_EQ(ErrorOf<AnimationClip>(bad), bad.error);
    }
    // Names have to be unique within their list, and the second of the pair gets the blame. A
    // repeated clip is reported at the clip itself, /clips/1, while a repeated state is reported
    // at its name, /layers/0/states/1/name. A state may name a clip only if the controller has it,
    // which is why "z" fails with an empty clip list.
    const BadFile controllers[] = {
        {"k", R"({"format": "controller/1", "clips": [5]})",
         "k: /clips/0: expected a clip record or a clip address"},
        {"k", R"({"format": "controller/1", "clips": [{"length": 1}]})",
         "k: /clips/0/name: missing, expected the clip's name"},
        {"k", R"({"format": "controller/1", "clips": [{"name": "a"}, {"name": "a"}]})",
         R"(k: /clips/1: a second clip named "a")"},
        {"k", R"({"format": "controller/1", "layers": [{"states": [{"name": "a", "clip": "z"}]}]})",
         R"(k: /layers/0/states/0/clip: no clip named "z")"},
        {"k",
         R"({"format": "controller/1", "layers": [{"states": [{"name": "a"}, {"name": "a"}]}]})",
         R"(k: /layers/0/states/1/name: a second state named "a")"},
        {"k", R"({"format": "controller/1", "layers": [{"states": [{"name": "a",
                  "behaviours": [{"type": "Nope"}]}]}]})",
         R"(k: /layers/0/states/0/behaviours/0/type: unknown state behaviour type "Nope")"},
        {"k", R"({"format": "controller/1", "layers": [{"states": [{"clip": "a"}]}]})",
         "k: /layers/0/states/0/name: missing, expected the state's name"},
        {"k", R"({"format": "controller/1", "parameters": [{"name": "p", "type": "int"}]})",
         R"(k: /parameters/0/type: expected "float")"},
        {"k", R"({"format": "controller/1", "layers": [{"sates": []}]})",
         "k: /layers/0/sates: unknown member"},
    };
    for (const BadFile& bad : controllers) {
        EXPECT_EQ(ErrorOf<AnimatorController>(bad), bad.error);
    }
    // Colours need their fourth number: [1, 0, 0] is refused and not filled up with an alpha. The
    // texture case fails because nothing was added under "t" here; the sky material further down
    // uses the same form with an address that exists.
    const BadFile materials[] = {
        {"m", R"({"format": "material/1", "floats": {"_Alpha": "x"}})",
         "m: /floats/_Alpha: expected a finite number"},
        {"m", R"({"format": "material/1", "floats": [1]})",
         "m: /floats: expected an object of names and values"},
        {"m", R"({"format": "material/1", "colors": {"_RimColor": [1, 0, 0]}})",
         "m: /colors/_RimColor: expected 4 finite numbers"},
        {"m", R"({"format": "material/1", "keywords": "_A"})",
         "m: /keywords: expected a list of texts"},
        {"m", R"({"format": "material/1", "textures": {"_MainTex": "t"}})",
         R"(m: /textures/_MainTex: "t" is not a reference of an asset member)"},
    };
    for (const BadFile& bad : materials) {
        EXPECT_EQ(ErrorOf<Material>(bad), bad.error);
    }
    // A .png name with JSON text behind it is read as a description of the texture, so its members
    // are checked like those of the other forms. A width of 0 is just below the smallest one
    // allowed.
    EXPECT_EQ(ErrorOf<Texture2D>({"x.png", R"({"width": 0})", ""}),
              "x.png: /width: expected a whole number of 1 or more");
    // The same holds for a sound file: the JSON gives its length, and a negative one is refused
    // with the wording used for clips. Zero would be within the range the message states.
    EXPECT_EQ(ErrorOf<AudioClip>({"s.ogg", R"({"length": -2})", ""}),
              "s.ogg: /length: expected a length of 0 or more seconds");
}

// Puts each bad record into an otherwise valid template, so the message must lead through the
// template down to the member. Apart from the text, a failed read must also leave no engine object
// behind.
TEST_F(EngineReadersTest, MalformedComponentRecordsFailNamingTheirMember) {
    struct BadComponent {
        Json record;
        // Just the end of the message, from the member on; the part before it is the same for each
        // case and is added when comparing.
        const char* error;
    };
    // The file name is the "t" handed to ReadTemplate, and the index is 0 because each document
    // holds a single component. For the first case the full text is "t:
    // /root/components/0/controller: expected a text".
    const std::string at = "t: /root/components/0/";
    // The odd spellings fieldOfVeiw and floatz are meant to be unknown members. Inner lists are
    // addressed by position: the second point of the line has two numbers and gives positions/1.
    // Giving both materials and sharedMaterials is refused even with two empty lists, so it is
    // their presence that counts and not their content.
    const std::vector<BadComponent> cases = {
        {{{"type", "Animator"}, {"controller", 5}}, "controller: expected a text"},
        {{{"type", "ClipAnimation"}, {"clips", {{{"name", "a"}}}}}, "clips/0/clip: missing"},
        {{{"type", "ClipAnimation"}, {"playOnAwake", 1}}, "playOnAwake: expected true or false"},
        {{{"type", "ParticleSystem"}, {"startLifetime", "long"}},
         "startLifetime: expected a number, [min, max] or a curve record"},
        {{{"type", "ParticleSystem"}, {"startLifetime", {1, 2, 3}}},
         "startLifetime: expected 2 finite numbers"},
        {{{"type", "ParticleSystem"}, {"startDelay", {{"curve", {{0}}}}}},
         "startDelay/curve/0: expected a key [time, value] or [time, value, inTangent, "
         "outTangent]"},
        {{{"type", "ParticleSystem"}, {"startDelay", {{"multiplier", 2}}}},
         "startDelay/curve: missing, expected a list of keys"},
        {{{"type", "ParticleSystem"}, {"emission", {{"rate", 1}}}},
         "emission/rate: unknown member"},
        {{{"type", "Camera"}, {"renderType", "Top"}},
         R"(renderType: expected "Base" or "Overlay")"},
        {{{"type", "Camera"}, {"fieldOfVeiw", 30}}, "fieldOfVeiw: unknown member"},
        {{{"type", "LineRenderer"}, {"positions", {{0, 0, 0}, {1, 2}}}},
         "positions/1: expected 3 finite numbers"},
        {{{"type", "MeshRenderer"}, {"materials", Json::array({{{"name", "a"}, {"floatz", 1}}})}},
         "materials/0/floatz: unknown member"},
        {{{"type", "MeshRenderer"},
          {"materials", Json::array()},
          {"sharedMaterials", Json::array()}},
         "sharedMaterials: give either materials or sharedMaterials"},
        {{{"type", "TrailRenderer"}, {"sharedMaterials", {"m"}}},
         R"(sharedMaterials: "m" is not a reference of an asset member)"},
        {{{"type", "AudioSource"}, {"volume", "loud"}}, "volume: expected a finite number"},
    };
    NoAssets none;
    for (const BadComponent& c : cases) {
        // The smallest template around the record: a format, a root with a name and a list of one
        // component. Nothing else in it can be the cause of the error.
        Json doc = {{"format", "prefab/1"},
                    {"root", {{"name", "r"}, {"components", Json::array({c.record})}}}};
        // Counted anew for each case, so that objects left behind by one record are not blamed on
        // the next.
        std::size_t before = Engine().GetObjects().Count();
        std::string error;
        EXPECT_FALSE(NodeFileReader::ReadTemplate(doc, "t", none, error)) << c.record.dump();
        EXPECT_EQ(error, at + c.error) << c.record.dump();
        // A read that stops half way must take back the nodes and components it had already made;
        // otherwise the count would be higher than before the call.
        EXPECT_EQ(Engine().GetObjects().Count(), before) << "left behind: " << c.record.dump();
    }
}

// Goes the whole way from package files through LoadTemplate and Instantiate, then asks the
// components of the copy for the values written in the records. The values differ from one another
// where they could be mixed up, such as 15, 1 and 50 for the camera.
TEST_F(EngineReadersTest, ATemplateReadsEveryEngineComponent) {
    Package().Add("hit", "anim/hit.clip.json", R"({"format": "clip/1", "length": 0.8})");
    // The controller takes the clip by its address "hit", and the state then refers to it by that
    // same text. The clip was added to the package above, so the reference can be resolved.
    Package().Add("ctrl", "anim/knight.controller.json",
                  R"({"format": "controller/1", "clips": ["hit"],
                      "layers": [{"states": [{"name": "at01", "clip": "hit"}]}]})");
    Package().Add("mat", "mat/knight.material.json",
                  R"({"format": "material/1", "floats": {"_Alpha": 0.5}})");
    // The sound's content is a JSON description, from which the length of 2 seconds checked below
    // is taken; no sample data is needed.
    Package().Add("boom", "sound/boom.wav", R"({"length": 2})");
    zvtest::TemplateBuilder t("knight");
    // The components all go on the one node at ".", which is why GetComponent on the copied root
    // finds each of them below.
    t.Component(
         ".", "ClipAnimation",
         {{"clips", Json::array({{{"name", "attack"}, {"clip", "hit"}}})}, {"playOnAwake", true}})
        .Component(".", "Animator", {{"controller", "ctrl"}})
        .Component(".", "MeshRenderer", {{"sharedMaterials", {"mat"}}})
        .Component(".", "ParticleSystem",
                   {{"loop", false},
                    {"duration", 2},
                    {"startLifetime", {0.5, 1.5}},
                    {"startDelay", {{"curve", {{0, 0}, {1, 3}}}, {"multiplier", 2}}},
                    {"simulationSpeed", 1.5},
                    {"emission", {{"enabled", false}, {"rateOverTime", 4}}},
                    {"playOnAwake", false}})
        .Component(".", "Camera",
                   {{"fieldOfView", 15},
                    {"nearClipPlane", 1},
                    {"farClipPlane", 50},
                    {"renderType", "Overlay"},
                    {"clearFlags", "Depth"},
                    {"backgroundColor", {0, 0, 0, 1}}})
        .Component(".", "AudioSource", {{"clip", "boom"}, {"loop", true}, {"volume", 3}})
        .Component(
            ".", "LineRenderer",
            {{"positions", {{0, 0, 0}, {3, 0, 4}}}, {"startWidth", 0.5}, {"useWorldSpace", false}});
    Package().Add("knight", "models/knight.prefab.json", t.Text());
    // Loading the template also has to resolve the addresses in its records, so the clip,
    // controller, material and sound were added to the package first.
    Ref<Template> loaded = LoadTemplate("knight");
    ASSERT_TRUE(loaded);
    // The checks look at a copy and not at the template, so they cover both the reading and the
    // copying of each value.
    Ref<Node> knight = Object::Instantiate(loaded.Get());

    auto* clips = knight->GetComponent<ClipAnimation>();
    EXPECT_EQ(clips->GetStates().at(0).name, "attack");
    EXPECT_TRUE(clips->IsPlaying()) << "plays its first clip on awake";
    auto* animator = knight->GetComponent<Animator>();
    // Fatal, because the next line asks the animator for a state, which means nothing without a
    // controller.
    ASSERT_NE(animator->GetController(), nullptr);
    // States are looked up by layer index and by the hash of their name, here "at01" in the first
    // layer.
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("at01")));
    // The value 0.5 is exact in binary, so comparing for equality is sound. It comes from the
    // material file and shows that the reference was followed.
    EXPECT_EQ(knight->GetComponent<MeshRenderer>()->GetSharedMaterials().at(0)->GetFloat("_Alpha"),
              0.5f);
    auto* particles = knight->GetComponent<ParticleSystem>();
    EXPECT_FALSE(particles->IsLooping());
    // The record sets playOnAwake to false, so waking the copy must not start the particles, in
    // contrast to the clip animation above.
    EXPECT_FALSE(particles->IsPlaying());
    EXPECT_EQ(particles->GetDuration(), 2.0f);
    // A pair of numbers is a range: [0.5, 1.5] gives 1.5 as its upper end.
    EXPECT_EQ(particles->GetStartLifetime().GetConstantMax(), 1.5f);
    EXPECT_EQ(particles->GetStartDelay().GetMode(), MinMaxCurve::Mode::Curve);
    // The multiplier is kept beside the curve. The keys reach 3, and the 2 is still read back as
    // written.
    EXPECT_EQ(particles->GetStartDelay().GetCurveMultiplier(), 2.0f);
    EXPECT_EQ(particles->GetSimulationSpeed(), 1.5f);
    // Switching emission off does not drop its rate, which the next check still finds as 4.
    EXPECT_FALSE(particles->IsEmissionEnabled());
    EXPECT_EQ(particles->GetRateOverTime().GetConstant(), 4.0f);
    auto* camera = knight->GetComponent<Camera>();
    EXPECT_EQ(camera->GetFieldOfView(), 15.0f);
    EXPECT_EQ(camera->GetFarClipPlane(), 50.0f);
    EXPECT_EQ(camera->GetRenderType(), Camera::RenderType::Overlay);
    EXPECT_EQ(camera->GetClearFlags(), Camera::ClearFlags::Depth);
    auto* source = knight->GetComponent<AudioSource>();
    ASSERT_NE(source->GetClip(), nullptr);
    EXPECT_EQ(source->GetClip()->GetLength(), 2.0f);
    EXPECT_TRUE(source->GetLoop());
    // The record asks for a volume of 3 and gets 1, so a value above the range is limited and does
    // not fail the read.
    EXPECT_EQ(source->GetVolume(), 1.0f);
    auto* line = knight->GetComponent<LineRenderer>();
    EXPECT_EQ(line->GetPositionCount(), 2);
    // Positions count from 0, so this is the second and last point of the line.
    EXPECT_EQ(line->GetPosition(1), (Vec3{3, 0, 4}));
    EXPECT_FALSE(line->GetUseWorldSpace());
}

TEST_F(EngineReadersTest, AMaterialFileTakesItsTexturesAndAnyOtherBytesMakeATinyTexture) {
    // The bytes only begin like a PNG and hold no picture. The escape ends after 89 because P is
    // not a hexadecimal digit.
    Package().Add("tex_sky", "tex/sky.png", "\x89PNG not decoded");
    Package().Add("mat_sky", "mat/sky.material.json",
                  R"({"format": "material/1", "textures": {"_MainTex": "tex_sky"},
                      "vectors": {"_Tiling": [2, 2, 0, 0]}})");
    auto handle = Assets().LoadObjectAsync<Material>("mat_sky");
    // The load finishes over later frames, so the engine has to run before the result can be asked
    // for.
    RunUntil([&] { return handle.IsDone(); }, 10);
    Material* material = handle.GetResult().Get();
    ASSERT_NE(material, nullptr) << handle.GetError();
    // The asset is named after its address and not after its path in the package.
    EXPECT_EQ(material->GetName(), "mat_sky");
    EXPECT_EQ(material->GetVector("_Tiling"), (Vec4{2, 2, 0, 0}));
    // The main texture is the one the file lists under _MainTex, loaded along with the material
    // without a request of its own.
    Texture2D* sky = material->GetMainTexture();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->GetName(), "tex_sky");
    // Bytes that are not a JSON description still give a usable texture of 1 by 1 with one mipmap
    // level, so a material does not lose its reference.
    EXPECT_EQ(sky->GetWidth(), 1);
    EXPECT_EQ(sky->GetHeight(), 1);
    EXPECT_EQ(sky->GetMipmapCount(), 1);
}

// Unlike the tests above, this one reads the data folder of the source tree, so a change to the
// boot scene's content can make it fail.
TEST_F(EngineReadersTest, TheBootSceneGivesESoundNineSources) {
    // The path has to be set before the catalog is reloaded and the scene is loaded, since both
    // are meant to work on this folder.
    Application::Instance().SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
    platform::assets::AssetSystem::Instance().ReloadCatalog();
    ASSERT_TRUE(platform::assets::AssetSystem::Instance().LoadBootScene("s_boot"));
    Node* sound = nullptr;
    // Looks among the roots of the persistent scene, so the node must both exist and have been
    // placed there by the boot scene.
    for (Node* root : Scenes::GetPersistent()->GetRoots()) {
        if (root->GetName() == "ESound") {
            sound = root;
        }
    }
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetComponentsInChildren<AudioSource>().size(), 9u);
    // The total alone would also fit nine sources on one node. This asks in addition that each
    // direct child has a source of its own.
    for (int i = 0; i < sound->GetChildCount(); ++i) {
        EXPECT_NE(sound->GetChild(i)->GetComponent<AudioSource>(), nullptr)
            << sound->GetChild(i)->GetName();
    }
}

}  // namespace
