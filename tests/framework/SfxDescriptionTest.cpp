// Effect descriptions read from ".sfx.json" files of a scratch package: every member's default
// and value, the references that load with a description, and the files that must fail with an
// error naming the file and the JSON path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/FrameworkTypes.h"
#include "framework/SfxDescription.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/EngineLog.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/TemplateBuilder.h"

using namespace platform::engine;
using game::SfxParticle;
using platform::assets::AsyncOperationStatus;
using platform::assets::ObjectHandle;
using zvtest::TemplateBuilder;

namespace {

// Loads effect descriptions written as JSON text into a scratch package and checks either the
// resulting object or the load's error. A test writes its files with Description first and then
// calls Load, which runs frames until the handle is done and keeps that handle in the fixture.
// References inside a description resolve against the same package, which SetUp has filled with
// templates, clips, a texture and sounds. The status is asserted before the result is read,
// because a failed load has a null result. LinesWith counts the kept engine log lines of one
// severity that contain a text, so a test can demand exactly one warning per missing address.
int LinesWith(EngineLog::Severity severity, const std::string& text) {
    int n = 0;
    for (const auto& line : EngineLog::Instance().Recent()) {
        // Comparison binds tighter than &&, so the whole right side is one bool and adds 0 or 1
        // per line.
        n += line.severity == severity && line.text.find(text) != std::string::npos;
    }
    return n;
}

class SfxDescriptionTest : public zvtest::AssetFixture {
protected:
    // The base set-up comes first because the lines below write into its package. The framework
    // types are registered before a test asks for its first SfxParticle.
    void SetUp() override {
        AssetFixture::SetUp();
        game::RegisterFrameworkTypes();
        Package().Add("fx/spark", "effects/spark.prefab.json", TemplateBuilder("spark").Text());
        Package().Add("fx/line", "effects/line.prefab.json", TemplateBuilder("line").Text());
        Package().Add("clips/swing", "effects/swing.clip.json",
                      R"({"format": "clip/1", "name": "swing", "length": 0.8})");
        // This clip has no "name", so it is named by its address, "clips/idle_a", while the clip
        // above carries one and is called "swing". The full description test checks both outcomes.
        Package().Add("clips/idle_a", "effects/idle_a.clip.json",
                      R"({"format": "clip/1", "length": 1})");
        // Named twice by the full description, as a random clip and as the death clip, to show
        // that both give the same object. The error table also uses it as a reference of the wrong
        // type.
        Package().Add("clips/end", "effects/end.clip.json",
                      R"({"format": "clip/1", "length": 0.5})");
        Package().Add("clips/quake", "effects/quake.clip.json",
                      R"({"format": "clip/1", "length": 0.3})");
        Package().Add("tex/mask", "effects/mask.png", R"({"width": 8, "height": 8})");
        // The two sounds differ in length, 0.2 against 0.3, so a test can tell from the length
        // which one a list entry points at.
        Package().Add("sound/hit_a", "effects/hit_a.ogg", R"({"length": 0.2})");
        Package().Add("sound/hit_b", "effects/hit_b.ogg", R"({"length": 0.3})");
    }

    // The address is also the file's stem: "fx" is stored as "effects/fx.sfx.json". The file must
    // be written before a load that names it, directly or through deathSfx.
    void Description(const std::string& address, const std::string& text) {
        Package().Add(address, "effects/" + address + ".sfx.json", text);
    }

    // Loads a description and runs frames until it is done; the handle stays in the fixture.
    ObjectHandle<SfxParticle>& Load(const std::string& address) {
        m_Handles.push_back(Assets().LoadObjectAsync<SfxParticle>(address));
        // This reference points into the vector, and the next Load may move the elements when it
        // appends. Use it only until Load is called again.
        ObjectHandle<SfxParticle>& handle = m_Handles.back();
        // An invalid handle ends the wait before IsDone is asked. The outcome of the wait is not
        // checked here, so each caller asserts the status itself.
        RunUntil([&] { return !handle.IsValid() || handle.IsDone(); }, 10);
        return handle;
    }

    // Holding the handles keeps the loaded descriptions alive for the length of a test, unless the
    // test releases one itself.
    std::vector<ObjectHandle<SfxParticle>> m_Handles;
};

TEST_F(SfxDescriptionTest, EveryMemberLeftOutTakesItsDefault) {
    // Each list gets one empty record, because the defaults of a tag can be read only from a
    // record that exists.
    Description("fx_empty", R"({"format": "sfx/1", "sfxPrefab": [{}], "sfxOwner": [{}],
        "sfxShark": [{}], "sfxSound": [{}], "sfxLines": [{}]})");
    auto& handle = Load("fx_empty");
    ASSERT_EQ(handle.GetStatus(), AsyncOperationStatus::Succeeded) << handle.GetError();
    const SfxParticle& sfx = *handle.GetResult();
    EXPECT_EQ(sfx.GetName(), "fx_empty") << "a description is named by its address";
    EXPECT_FALSE(sfx.autoCalLifeTime);
    EXPECT_EQ(sfx.previewName, "np_shizi");
    EXPECT_EQ(sfx.previewAniName, "at01");
    EXPECT_EQ(sfx.moveSpeed, 0);
    EXPECT_EQ(sfx.lifeTime, 0.0f);
    // The speed, like the sound volume further down, defaults to 1 where the other numbers default
    // to 0. Filling a new record with zeros would therefore fail this test.
    EXPECT_EQ(sfx.speed, 1.0f);
    EXPECT_FALSE(sfx.deathSfx);

    // The size is asserted first, since indexing an empty vector is undefined. The other lists
    // below are guarded in the same way.
    ASSERT_EQ(sfx.sfxPrefab.size(), 1u);
    const game::SfxPrefab& prefab = sfx.sfxPrefab[0];
    EXPECT_FALSE(prefab.debug);
    EXPECT_EQ(prefab.bindTime, 0.0f);
    EXPECT_EQ(prefab.lifeTime, 0.0f);
    EXPECT_EQ(prefab.locator, "none");
    EXPECT_FALSE(prefab.prefab);
    // The flags are joined into one check, so a failure tells that one of them is set but not
    // which.
    EXPECT_FALSE(prefab.useSfxPosition || prefab.useSfxRotation || prefab.useSfxScale ||
                 prefab.noRotation || prefab.noScale || prefab.randomAnimation);
    EXPECT_TRUE(prefab.randomClipList.empty());
    EXPECT_FALSE(prefab.deathClip);
    // Despite its name this is a number of seconds and not a flag; 0 means no delay was given.
    EXPECT_EQ(prefab.deleteNow, 0.0f);

    ASSERT_EQ(sfx.sfxOwner.size(), 1u);
    const game::SfxOwner& owner = sfx.sfxOwner[0];
    EXPECT_FALSE(owner.hide || owner.repeatPlay || owner.enableAlpha || owner.rimEnable ||
                 owner.enableOutLine || owner.enableScale || owner.enableMaskTexture);
    EXPECT_FALSE(owner.animationClip);
    EXPECT_EQ(owner.clipName, "");
    EXPECT_EQ(owner.animationPriority, 0);
    EXPECT_EQ(owner.rimPriority, 0);
    EXPECT_EQ(owner.rimColor, Color::Clear());
    EXPECT_EQ(owner.outLineColor, Color::Clear());
    // A curve left out has no keys at all, rather than one key with a neutral value. The loop goes
    // over pointers, so it looks at the owner's own curves and copies none.
    for (const AnimationCurve* curve :
         {&owner.alphaCure, &owner.rimIntensityCure, &owner.rimPowerCure, &owner.rimAreaCure,
          &owner.outLineWidth, &owner.scaleCure, &owner.maskCure}) {
        EXPECT_EQ(curve->GetKeyCount(), 0);
    }
    EXPECT_FALSE(owner.maskTexture);

    ASSERT_EQ(sfx.sfxShark.size(), 1u);
    EXPECT_FALSE(sfx.sfxShark[0].animationClip);

    ASSERT_EQ(sfx.sfxSound.size(), 1u);
    const game::SfxSound& sound = sfx.sfxSound[0];
    EXPECT_FALSE(sound.audioClip);
    EXPECT_EQ(sound.volume, 1.0f);
    EXPECT_FALSE(sound.loop);
    EXPECT_TRUE(sound.randomClips.empty());
    EXPECT_EQ(sound.debugRandomIndex, 0);

    ASSERT_EQ(sfx.sfxLines.size(), 1u);
    // An unset locator is the word "none" and not an empty string, so code that looks for a socket
    // has to compare with that word.
    EXPECT_EQ(sfx.sfxLines[0].locator, "none");
    EXPECT_FALSE(sfx.sfxLines[0].prefab);
    EXPECT_EQ(sfx.sfxLines[0].targetLocator, "none");
}

TEST_F(SfxDescriptionTest, EveryMemberIsReadWithItsReferences) {
    Description("fx_death", R"({"format": "sfx/1", "lifeTime": 0.5})");
    // Apart from clipName, the values differ from the defaults, so a member the reader passes over
    // shows up as a failed check. The "//" member is accepted as a note, although other unknown
    // members fail a load.
    Description("fx_full", R"({"format": "sfx/1", "//": "every member once",
        "autoCalLifeTime": true, "previewName": "u_knight", "previewAniName": "attack1",
        "moveSpeed": 3, "lifeTime": 2, "speed": 1.5, "deathSfx": "fx_death",
        "sfxPrefab": [{"debug": true, "bindTime": 0.1, "lifeTime": 0.4, "locator": "hand_r",
            "prefab": "fx/spark", "useSfxPosition": true, "useSfxRotation": true,
            "useSfxScale": true, "noRotation": true, "noScale": true, "randomAnimation": true,
            "randomClipList": ["clips/idle_a", "clips/end"], "deathClip": "clips/end",
            "deleteNow": 0.5}],
        "sfxOwner": [{"bindTime": 0.2, "hide": true, "animationClip": "clips/swing",
            "clipName": "", "repeatPlay": true, "animationPriority": 2,
            "enableAlpha": true, "alphaCure": [[0, 1], [1, 0]],
            "rimEnable": true, "rimPriority": 5, "rimColor": [1, 0.5, 0, 1],
            "rimIntensityCure": [[0, 0], [0.5, 2]], "rimPowerCure": [[0, 1, 0, 0]],
            "rimAreaCure": [[0, 0.3]],
            "enableOutLine": true, "outLineColor": [0, 0, 1, 1], "outLineWidth": [[0, 0.02]],
            "enableScale": true, "scaleCure": [[0, 1], [0.2, 1.2]],
            "enableMaskTexture": true, "maskTexture": "tex/mask", "maskCure": [[0, 1]]}],
        "sfxShark": [{"bindTime": 0.3, "lifeTime": 0.3, "animationClip": "clips/quake"}],
        "sfxSound": [{"audioClip": "sound/hit_a", "volume": 0.6, "loop": true,
            "randomClips": ["sound/hit_a", "sound/hit_b"], "debugRandomIndex": 1}],
        "sfxLines": [{"locator": "top", "prefab": "fx/line", "targetLocator": "body"}]})");
    auto& handle = Load("fx_full");
    ASSERT_EQ(handle.GetStatus(), AsyncOperationStatus::Succeeded) << handle.GetError();
    const SfxParticle& sfx = *handle.GetResult();
    EXPECT_TRUE(sfx.autoCalLifeTime);
    EXPECT_EQ(sfx.previewName, "u_knight");
    EXPECT_EQ(sfx.previewAniName, "attack1");
    EXPECT_EQ(sfx.moveSpeed, 3);
    EXPECT_EQ(sfx.lifeTime, 2.0f);
    EXPECT_EQ(sfx.speed, 1.5f);
    ASSERT_TRUE(sfx.deathSfx);
    EXPECT_EQ(sfx.deathSfx->GetName(), "fx_death") << "a death effect is created by this name";
    // The value 0.5 comes from the file of fx_death, which shows that the reference was really
    // read and is not an empty object with the right name.
    EXPECT_EQ(sfx.deathSfx->lifeTime, 0.5f);

    // Access through at() throws on an empty list, which the test framework reports as a failure
    // instead of reading past the end.
    const game::SfxPrefab& prefab = sfx.sfxPrefab.at(0);
    EXPECT_TRUE(prefab.debug);
    // Values such as 0.1 have no exact binary form, so they are compared with a tolerance. Those
    // checked with EXPECT_EQ above, 2, 1.5 and 0.5, are exact.
    EXPECT_FLOAT_EQ(prefab.bindTime, 0.1f);
    EXPECT_FLOAT_EQ(prefab.lifeTime, 0.4f);
    EXPECT_EQ(prefab.locator, "hand_r");
    ASSERT_TRUE(prefab.prefab);
    // The root carries the name given to TemplateBuilder in SetUp, "spark", and not the address
    // "fx/spark".
    EXPECT_EQ(prefab.prefab->GetRoot()->GetName(), "spark");
    EXPECT_TRUE(prefab.useSfxPosition && prefab.useSfxRotation && prefab.useSfxScale &&
                prefab.noRotation && prefab.noScale && prefab.randomAnimation);
    ASSERT_EQ(prefab.randomClipList.size(), 2u);
    EXPECT_EQ(prefab.randomClipList[0]->GetName(), "clips/idle_a");
    EXPECT_EQ(prefab.randomClipList[1], prefab.deathClip) << "one object per address";
    EXPECT_FLOAT_EQ(prefab.deleteNow, 0.5f);

    const game::SfxOwner& owner = sfx.sfxOwner.at(0);
    EXPECT_TRUE(owner.hide && owner.repeatPlay && owner.enableAlpha && owner.rimEnable &&
                owner.enableOutLine && owner.enableScale && owner.enableMaskTexture);
    ASSERT_TRUE(owner.animationClip);
    EXPECT_EQ(owner.animationClip->GetName(), "swing");
    EXPECT_EQ(owner.clipName, "") << "an empty clip name is filled only when tags are built";
    EXPECT_EQ(owner.animationPriority, 2);
    // The keys are (0, 1) and (1, 0), so half-way in time gives half-way in value: 0.5.
    EXPECT_FLOAT_EQ(owner.alphaCure.Evaluate(0.5f), 0.5f);
    EXPECT_EQ(owner.rimPriority, 5);
    EXPECT_EQ(owner.rimColor, (Color{1.0f, 0.5f, 0.0f, 1.0f}));
    // The keys are (0, 0) and (0.5, 2). Time 0.25 is the middle, which gives 1.
    EXPECT_FLOAT_EQ(owner.rimIntensityCure.Evaluate(0.25f), 1.0f);
    // This key is written with four numbers where the other curves use two. Both forms are read,
    // and it still counts as one key.
    EXPECT_EQ(owner.rimPowerCure.GetKeyCount(), 1);
    // A curve with a single key holds its value at other times too: the key is at 0, yet time 3
    // reads 0.3.
    EXPECT_FLOAT_EQ(owner.rimAreaCure.Evaluate(3.0f), 0.3f);
    EXPECT_EQ(owner.outLineColor, (Color{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(owner.outLineWidth.Evaluate(0.0f), 0.02f);
    EXPECT_FLOAT_EQ(owner.scaleCure.Evaluate(0.2f), 1.2f);
    ASSERT_TRUE(owner.maskTexture);
    EXPECT_EQ(owner.maskTexture->GetWidth(), 8);
    EXPECT_EQ(owner.maskCure.GetKeyCount(), 1);

    const game::SfxCameraShark& shark = sfx.sfxShark.at(0);
    EXPECT_FLOAT_EQ(shark.bindTime, 0.3f);
    ASSERT_TRUE(shark.animationClip);
    EXPECT_FLOAT_EQ(shark.animationClip->GetLength(), 0.3f);

    const game::SfxSound& sound = sfx.sfxSound.at(0);
    ASSERT_TRUE(sound.audioClip);
    EXPECT_FLOAT_EQ(sound.volume, 0.6f);
    EXPECT_TRUE(sound.loop);
    ASSERT_EQ(sound.randomClips.size(), 2u);
    // Both members name "sound/hit_a", so they must share one object, as the clips above do.
    EXPECT_EQ(sound.randomClips[0], sound.audioClip);
    // A length of 0.3 belongs to hit_b, so the list has kept the order of the file.
    EXPECT_FLOAT_EQ(sound.randomClips[1]->GetLength(), 0.3f);
    EXPECT_EQ(sound.debugRandomIndex, 1);

    const game::SfxLineTag& line = sfx.sfxLines.at(0);
    EXPECT_EQ(line.locator, "top");
    ASSERT_TRUE(line.prefab);
    EXPECT_EQ(line.prefab->GetRoot()->GetName(), "line");
    EXPECT_EQ(line.targetLocator, "body");

    // What it names is held by the description and goes with it.
    Ref<Template> spark = prefab.prefab;
    Ref<SfxParticle> death = sfx.deathSfx;
    // The handle is released while two Ref copies still exist. Both then test false, so a Ref does
    // not keep its object alive, and code that needs the object longer has to hold a handle. The
    // references sfx and prefab must not be used after this call, which is why the copies are
    // taken before it.
    Assets().Release(handle);
    EXPECT_FALSE(spark) << "released with the description";
    EXPECT_FALSE(death);
}

TEST_F(SfxDescriptionTest, AMissingReferenceReadsNullWithTheLoadersWarning) {
    // One missing address each for a description, a template and a list entry. A missing address
    // leaves the load successful, unlike an address that exists but holds another type, which
    // fails it.
    Description("fx_lost", R"({"format": "sfx/1", "deathSfx": "fx_gone",
        "sfxPrefab": [{"prefab": "fx/gone"}], "sfxSound": [{"randomClips": ["sound/hit_a",
        "sound/gone"]}]})");
    auto& handle = Load("fx_lost");
    ASSERT_EQ(handle.GetStatus(), AsyncOperationStatus::Succeeded) << handle.GetError();
    const SfxParticle& sfx = *handle.GetResult();
    EXPECT_FALSE(sfx.deathSfx);
    EXPECT_FALSE(sfx.sfxPrefab.at(0).prefab);
    ASSERT_EQ(sfx.sfxSound.at(0).randomClips.size(), 2u) << "a missing entry keeps its place";
    EXPECT_TRUE(sfx.sfxSound[0].randomClips[0]);
    EXPECT_FALSE(sfx.sfxSound[0].randomClips[1]);
    // The text searched for includes the name of the description, so the warning must tell where
    // the reference stands as well as what is missing.
    for (const char* missing : {"fx_gone", "fx/gone", "sound/gone"}) {
        EXPECT_EQ(LinesWith(EngineLog::Severity::Warning,
                            std::string("missing reference ") + missing + " in fx_lost"),
                  1)
            << missing;
    }
}

// Each file fails its load in the first drain with one error naming the file and the JSON path.
TEST_F(SfxDescriptionTest, MalformedFilesFailNamingTheFileAndThePath) {
    // The name is shown in the trace of a failed check, the text is the whole file, and the error
    // is the start that the message must have.
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    // The path after "fx: " counts list entries from 0: in [{}, 3] the first record is good and
    // the error is at /sfxLines/1. Names are matched with their case, so "lifetime" is unknown
    // beside lifeTime. Types are not converted: the string "2" is no number, and 1 is no bool. An
    // error in the document itself has the path "/", and text that does not parse has no path.
    const Case cases[] = {
        {"unknown_member", R"({"format": "sfx/1", "lifetime": 2})",
         "fx: /lifetime: unknown member"},
        {"unknown_member_in_a_tag", R"({"format": "sfx/1", "sfxOwner": [{"rimColour": [1]}]})",
         "fx: /sfxOwner/0/rimColour: unknown member"},
        {"member_of_another_kind", R"({"format": "sfx/1", "sfxShark": [{"volume": 1}]})",
         "fx: /sfxShark/0/volume: unknown member"},
        {"wrong_type", R"({"format": "sfx/1", "lifeTime": "2"})", "fx: /lifeTime: expected"},
        {"wrong_type_in_a_tag", R"({"format": "sfx/1", "sfxSound": [{"loop": 1}]})",
         "fx: /sfxSound/0/loop: expected"},
        {"list_not_a_list", R"({"format": "sfx/1", "sfxPrefab": {}})",
         "fx: /sfxPrefab: expected a list of tag records"},
        {"tag_not_an_object", R"({"format": "sfx/1", "sfxLines": [{}, 3]})",
         "fx: /sfxLines/1: expected a tag record object"},
        {"bad_curve", R"({"format": "sfx/1", "sfxOwner": [{"alphaCure": [[0, 1], [1]]}]})",
         "fx: /sfxOwner/0/alphaCure/1: expected a key [time, value]"},
        {"curve_not_a_list", R"({"format": "sfx/1", "sfxOwner": [{"scaleCure": 1}]})",
         "fx: /sfxOwner/0/scaleCure: expected"},
        {"bad_colour", R"({"format": "sfx/1", "sfxOwner": [{"rimColor": [1, 1, 1]}]})",
         "fx: /sfxOwner/0/rimColor: expected"},
        {"colour_not_finite",
         R"({"format": "sfx/1", "sfxOwner": [{"outLineColor": [1, 1, 1, "a"]}]})",
         "fx: /sfxOwner/0/outLineColor: expected"},
        {"reference_of_another_type",
         R"({"format": "sfx/1", "sfxPrefab": [{"prefab": "clips/end"}]})",
         "fx: /sfxPrefab/0/prefab: \"clips/end\" is a AnimationClip, expected a Template"},
        {"death_that_is_no_description", R"({"format": "sfx/1", "deathSfx": "fx/spark"})",
         "fx: /deathSfx: \"fx/spark\" is a Template, expected a SfxParticle"},
        {"unsafe_address", R"({"format": "sfx/1", "sfxSound": [{"audioClip": "../secret"}]})",
         "fx: /sfxSound/0/audioClip: unsafe address"},
        {"missing_format", R"({"lifeTime": 1})", "fx: /format: missing"},
        {"not_an_object", R"([1, 2])", "fx: /: expected a JSON object"},
        {"not_json", R"({"format": "sfx/1",)", "fx: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same address is written anew for each case, so the expected errors can all begin
        // with "fx: ".
        Description("fx", c.text);
        auto& handle = Load("fx");
        EXPECT_EQ(handle.GetStatus(), AsyncOperationStatus::Failed);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test. An entry that ends in "expected" leaves the rest of the message
        // open.
        EXPECT_EQ(handle.GetError().rfind(c.error, 0), 0u) << handle.GetError();
        EXPECT_FALSE(handle.GetResult());
        // A failed load has to give back what it had already loaded, such as the clip in the case
        // with the wrong reference type. The failed handle itself stays in the fixture and must
        // not count.
        EXPECT_TRUE(Assets().GetOutstanding().empty());
    }
}

// A description may not name itself as its death effect, directly or through another one: the
// load follows each file once and ends in its first drain, failing with the cycle it found.
TEST_F(SfxDescriptionTest, ADeathEffectCycleEndsTheLoadWithTheCycle) {
    Description("fx_self", R"({"format": "sfx/1", "deathSfx": "fx_self"})");
    Description("fx_a", R"({"format": "sfx/1", "deathSfx": "fx_b"})");
    Description("fx_b", R"({"format": "sfx/1", "deathSfx": "fx_a"})");
    // This one leads into the loop of fx_a and fx_b without being part of it.
    Description("fx_chain", R"({"format": "sfx/1", "deathSfx": "fx_a"})");
    struct Case {
        const char* address;
        const char* error;
    };
    // The message starts at the first address met twice. From fx_chain the load goes to fx_a, fx_b
    // and fx_a again, so fx_chain is not named in its own error.
    const Case cases[] = {
        {"fx_self", "reference cycle: fx_self -> fx_self"},
        {"fx_a", "reference cycle: fx_a -> fx_b -> fx_a"},
        {"fx_chain", "reference cycle: fx_a -> fx_b -> fx_a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Load is not used here, since it may run several frames and would hide a load that needs
        // more than one.
        auto handle = Assets().LoadObjectAsync<SfxParticle>(c.address);
        Frame();
        ASSERT_TRUE(handle.IsDone()) << "one drain ends it";
        EXPECT_EQ(handle.GetStatus(), AsyncOperationStatus::Failed);
        EXPECT_EQ(handle.GetError(), c.error);
        // The count is that of the address asked for. The case fx_a comes before fx_chain, whose
        // load reaches fx_a as well, so keep this order.
        EXPECT_EQ(Assets().GetStats(c.address).started, 1) << "nothing loads it again";
    }
    EXPECT_TRUE(Assets().GetOutstanding().empty());
}

}  // namespace
