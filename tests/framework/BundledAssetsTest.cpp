// The bundled package's files of the framework's forms: the boot scene gives the sound
// component its channels and music source, every sound row of the resource table and every card's
// sound has a clip that loads, every model key of the tables makes a model that plays and has its
// sockets, a window's model plays its show sequence, and every effect key of the tables is a
// description that loads with what it names.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/CameraManager.h"
#include "framework/EAnimation.h"
#include "framework/ECamera.h"
#include "framework/ECharacter.h"
#include "framework/ELoader.h"
#include "framework/ELocator.h"
#include "framework/EScene.h"
#include "framework/ESfx.h"
#include "framework/ESound.h"
#include "framework/FrameworkTypes.h"
#include "framework/SceneRoot.h"
#include "framework/SfxDescription.h"
#include "framework/UIShow.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture2D.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;
using game::ECharacter;
using game::ESound;

namespace {

// Both the direct table reads below and the asset system, through SetDataPath in the fixture, use
// this folder, so the tables and the assets they name come from the same package.
const std::string kData = std::string(ZV_SOURCE_DIR) + "/data";

// The paths of the resource table's sound rows (music and battle sounds), in row order.
std::vector<std::string> ResourceSoundPaths() {
    std::ifstream in(kData + "/tables/UIResSetting.bytes");
    std::vector<std::string> paths;
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        // The path is everything after the first tab, so "12\tsound/click" gives "sound/click". On
        // a line without a tab, find returns npos, npos + 1 wraps to 0, and the whole line is
        // taken.
        std::string path = line.substr(line.find('\t') + 1);
        // A file with CRLF line ends leaves '\r' on the last cell, and the path would then match
        // no asset key.
        if (!path.empty() && path.back() == '\r') {
            path.pop_back();
        }
        if (path.starts_with("sound/")) {
            paths.push_back(path);
        }
    }
    return paths;
}

using TableRow = std::map<std::string, std::string>;

// A bundled table's rows by column name.
std::vector<TableRow> ReadTable(const std::string& table) {
    // The first line names the columns and each later line becomes one map. A file that cannot be
    // opened gives no rows, which is why several tests first assert that their list is not empty.
    std::ifstream in(kData + "/tables/" + table + ".bytes");
    auto cells = [](const std::string& line) {
        std::vector<std::string> out;
        std::stringstream parts(line);
        std::string cell;
        while (std::getline(parts, cell, '\t')) {
            out.push_back(cell);
        }
        // getline gives no final empty cell after a closing tab: "a\tb\t" yields only "a" and "b".
        // The third, empty cell is added here so that the count matches the columns.
        if (!line.empty() && line.back() == '\t') {
            out.emplace_back();
        }
        return out;
    };
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header = cells(line);
    std::vector<TableRow> rows;
    while (std::getline(in, line)) {
        std::vector<std::string> values = cells(line);
        TableRow row;
        for (std::size_t i = 0; i < header.size(); ++i) {
            // Short rows are padded with empty strings and cells beyond the header are dropped, so
            // every row holds every header column. Callers can then use at(), which throws, and so
            // fails the test, only when the table has no such column.
            row[header[i]] = i < values.size() ? values[i] : "";
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Every effect key the bundled tables name, and the two the windows and scene items name in
// code. The arenas' background effects (UnLockMapSetting's EffectResID) are templates.
std::set<std::string> TableEffectKeys() {
    // A set, because many rows may share an effect and each key needs checking once.
    std::set<std::string> keys = {"sfx_common_niudan_open_3", "sfx_p_yanchen_01_xiangzi_drop"};
    auto take = [&keys](const std::string& table, std::initializer_list<const char*> columns) {
        // An empty cell means the row has no effect in that column and is skipped, while a
        // misspelt column name makes at() throw instead of quietly finding nothing.
        for (const auto& row : ReadTable(table)) {
            for (const char* column : columns) {
                if (!row.at(column).empty()) {
                    keys.insert(row.at(column));
                }
            }
        }
    };
    take("CharacterAction", {"EffectPath"});
    take("BuffRepresent", {"EffectPath", "DieEffect"});
    take("BulletRepresent",
         {"path", "HitEffectPath", "DieEffectPath", "TargetEffect", "LineEffect"});
    take("Skill", {"TagName1", "TagName2", "EffectName", "HitEffect"});
    // The arenas refer to their backgrounds by resource row id, not by path, so the ids are
    // gathered first and used to leave those rows out of the "effect/" paths below.
    std::set<std::string> backgrounds;
    for (const auto& row : ReadTable("UnLockMapSetting")) {
        backgrounds.insert(row.at("EffectResID"));
    }
    for (const auto& row : ReadTable("UIResSetting")) {
        if (row.at("Path").starts_with("effect/") && backgrounds.count(row.at("Id")) == 0) {
            keys.insert(row.at("Path"));
        }
    }
    return keys;
}

// The catalog's addresses of effect descriptions.
std::set<std::string> DescriptionAddresses() {
    std::ifstream in(kData + "/catalog.json");
    nlohmann::json catalog = nlohmann::json::parse(in);
    std::set<std::string> addresses;
    for (const auto& [address, location] : catalog.items()) {
        // The catalog maps an address to a file location, and the kind of asset is told by the
        // location's suffix. The address itself, which the tables use as key, carries no such
        // mark.
        if (location.get<std::string>().ends_with(game::SfxParticle::kSuffix)) {
            addresses.insert(address);
        }
    }
    return addresses;
}

// The clip names an object template's first controller knows; empty without one.
std::set<std::string> ControllerClips(const Template& prefab) {
    std::set<std::string> names;
    const Animator* animator = prefab.GetRoot()->GetComponentInChildren<Animator>(true);
    if (animator != nullptr && animator->GetController() != nullptr) {
        // Only names are collected, because the effect test compares the clips of a description
        // with these by name.
        for (const auto& clip : animator->GetController()->GetClips()) {
            names.insert(clip.name);
        }
    }
    return names;
}

// Every model key the tables name, and the box's, which the world names in code.
std::vector<std::string> ModelKeys() {
    std::set<std::string> keys{"model/box"};
    // Each entry pairs a table with its columns that hold model keys. A table that gains another
    // model column has to be listed here, or its models go unchecked.
    const std::vector<std::pair<std::string, std::vector<std::string>>> columns = {
        {"NpcRepresent", {"path", "UIPath"}},
        {"PlayerRepresent", {"path"}},
        {"DoodadTemplate", {"Path"}},
        {"MapDynamicItem", {"Path1", "Path2", "Path3"}},
        {"CardRes", {"Res1"}}};
    for (const auto& [table, names] : columns) {
        for (const TableRow& row : ReadTable(table)) {
            for (const std::string& name : names) {
                if (!row.at(name).empty()) {
                    keys.insert(row.at(name));
                }
            }
        }
    }
    // Copying from the set gives a sorted list without duplicates, so LoadModels creates one
    // character per key.
    return {keys.begin(), keys.end()};
}

// Points the engine at the bundled package for each test, so the assets loaded are the real ones
// and not test data.
class FrameworkBundledAssetsTest : public zvtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The data path is set before the catalog is reloaded, so that the reload runs against the
        // bundled folder.
        Application::Instance().SetDataPath(kData);
        platform::assets::AssetSystem::Instance().ReloadCatalog();
    }
    void TearDown() override {
        // The loader is cleared while the engine fixture is still up; the base tear-down comes
        // last, the reverse of SetUp.
        game::ELoader::Clear();
        EngineFixture::TearDown();
    }
};

TEST_F(FrameworkBundledAssetsTest, TheBootSceneGivesTheSoundItsEightChannelsAndMusic) {
    ASSERT_TRUE(platform::assets::AssetSystem::Instance().LoadBootScene("s_boot"));
    // The static instance is filled by loading the boot scene, so it is checked before it is
    // dereferenced below.
    ASSERT_TRUE(ESound::Instance);
    ESound& sound = *ESound::Instance;
    EXPECT_EQ(sound.GetNode()->GetName(), "ESound");
    EXPECT_EQ(sound.GetNode()->GetScene(), Scenes::GetPersistent());
    EXPECT_FALSE(sound.mute);
    // An ASSERT and not an EXPECT, because the loop indexes all eight entries and must not run
    // past a shorter list.
    ASSERT_EQ(sound.audioSources.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(sound.audioSources[i]) << i;
        EXPECT_EQ(sound.audioSources[i]->GetNode()->GetName(), "Channel" + std::to_string(i));
    }
    ASSERT_TRUE(sound.bgmSource);
    EXPECT_EQ(sound.bgmSource->GetNode()->GetName(), "Music");
    // The sound component keeps one playing index per channel, so this size has to follow that of
    // audioSources.
    EXPECT_EQ(sound.playingIndex.size(), 8u);
}

TEST_F(FrameworkBundledAssetsTest, EverySoundRowsClipLoads) {
    std::vector<std::string> paths = ResourceSoundPaths();
    // With an unreadable table the loop below would run zero times and the test would pass without
    // checking a thing.
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        auto clip = game::ELoader::LoadAsset<AudioClip>(path);
        // Loading is asynchronous, so frames are run until the handle is done. The lambda reads
        // the handle afresh each time, and the limit turns a load that never ends into a failure.
        ASSERT_TRUE(RunUntil([&] { return clip.IsDone(); }, 10)) << path;
        ASSERT_FALSE(clip.IsFaulted()) << path;
        EXPECT_TRUE(clip.Result()) << path;
    }
}

TEST_F(FrameworkBundledAssetsTest, EveryEffectKeyIsADescriptionThatLoadsWithWhatItNames) {
    // The test works in two directions: every key in the tables must have a description, and then
    // every description in the catalog is loaded, whether a table names it or not.
    std::set<std::string> descriptions = DescriptionAddresses();
    for (const std::string& key : TableEffectKeys()) {
        EXPECT_EQ(descriptions.count(key), 1u) << "no description for the effect key " << key;
    }
    // Totals over all descriptions. They guard the per-tag loops, which check nothing for a kind
    // of tag that no effect uses.
    std::map<std::string, int> kinds;
    int deaths = 0;
    for (const std::string& address : descriptions) {
        SCOPED_TRACE(address);
        auto handle =
            platform::assets::AssetSystem::Instance().LoadObjectAsync<game::SfxParticle>(address);
        // One frame has to be enough for the load to finish; the result is asserted right after
        // it.
        Frame();
        ASSERT_TRUE(handle.GetResult()) << handle.GetError();
        const game::SfxParticle& sfx = *handle.GetResult();
        if (sfx.deathSfx) {
            ++deaths;
            // The death effect is referenced as an object but created by its name, so the name has
            // to be an address in the catalog.
            EXPECT_EQ(descriptions.count(sfx.deathSfx->GetName()), 1u)
                << "a death effect is created by its address";
        }
        for (const game::SfxPrefab& tag : sfx.sfxPrefab) {
            ASSERT_TRUE(tag.prefab) << "an object tag needs its template";
            // The clips named by the tag are looked up in the controller of the tag's own
            // template. A template without an animator or controller gives an empty set, so any
            // random or death clip on it fails.
            std::set<std::string> clips = ControllerClips(*tag.prefab);
            for (const auto& clip : tag.randomClipList) {
                ASSERT_TRUE(clip);
                EXPECT_EQ(clips.count(clip->GetName()), 1u) << "a random clip the object lacks";
            }
            if (tag.deathClip) {
                EXPECT_EQ(clips.count(tag.deathClip->GetName()), 1u) << "a death clip of length 0";
            }
        }
        for (const game::SfxOwner& tag : sfx.sfxOwner) {
            // Reads as "if the mask is enabled, there is a mask texture"; a tag with the mask off
            // passes without one.
            EXPECT_TRUE(!tag.enableMaskTexture || tag.maskTexture);
        }
        for (const game::SfxCameraShark& tag : sfx.sfxShark) {
            EXPECT_TRUE(tag.animationClip) << "a camera tag without its clip does nothing";
        }
        for (const game::SfxSound& tag : sfx.sfxSound) {
            // A sound tag may name one fixed clip or a list of random ones, and needs at least one
            // of the two.
            EXPECT_TRUE(tag.audioClip || !tag.randomClips.empty());
            for (const auto& clip : tag.randomClips) {
                EXPECT_TRUE(clip);
            }
        }
        for (const game::SfxLineTag& tag : sfx.sfxLines) {
            EXPECT_TRUE(tag.prefab) << "a line tag needs its template";
        }
        // The += creates the entry even when the size is 0, so a kind that no effect uses stays in
        // the map with count 0 and fails the check after the loop.
        kinds["object"] += static_cast<int>(sfx.sfxPrefab.size());
        kinds["caster"] += static_cast<int>(sfx.sfxOwner.size());
        kinds["camera"] += static_cast<int>(sfx.sfxShark.size());
        kinds["sound"] += static_cast<int>(sfx.sfxSound.size());
        kinds["line"] += static_cast<int>(sfx.sfxLines.size());
    }
    for (const auto& [kind, count] : kinds) {
        EXPECT_GT(count, 0) << "no " << kind << " tag in the bundled effects";
    }
    EXPECT_GT(deaths, 0) << "no bundled effect has a death effect";
    // A reference that cannot be resolved is reported in the log, so this also catches references
    // that the tag checks above do not look at.
    for (const auto& line : EngineLog::Instance().Recent()) {
        EXPECT_FALSE(line.text.starts_with("missing reference ")) << line.text;
    }
}

// Adds real characters to the bundled package: LoadModels creates them through the pool, and
// TearDown removes them again.
class BundledModelsTest : public FrameworkBundledAssetsTest {
protected:
    void TearDown() override {
        // Characters are destroyed before the parent's tear-down clears the loader, so no model is
        // still around when the assets are let go.
        ECharacter::DestoryAll();
        FrameworkBundledAssetsTest::TearDown();
    }
    // One loaded model per key, each started on "battle_idle".
    std::map<std::string, Ref<ECharacter>> LoadModels(const std::vector<std::string>& keys) {
        // The pool is sized to the number of keys on each call, so that all the models can be out
        // at once.
        ECharacter::actorPool.Init(static_cast<int>(keys.size()));
        std::map<std::string, Ref<ECharacter>> models;
        int loaded = 0;
        for (const std::string& key : keys) {
            // Create returns the character at once, while its model arrives later and calls the
            // lambda. A non-null character is therefore not yet a loaded one, hence the wait on
            // the counter below.
            models[key] = ECharacter::Create(key, "battle_idle", [&loaded] { ++loaded; });
            EXPECT_TRUE(models[key]) << key;
        }
        EXPECT_TRUE(RunUntil([&] { return loaded == static_cast<int>(keys.size()); }, 10))
            << loaded << " of " << keys.size() << " models loaded";
        return models;
    }
};

TEST_F(BundledModelsTest, EveryModelKeyLoadsPlaysBattleIdleAndAnswersItsSockets) {
    std::vector<std::string> keys = ModelKeys();
    // Guards against a table that was not read: the box alone would otherwise satisfy the loops.
    ASSERT_GT(keys.size(), 40u);
    std::vector<std::string> states = {"battle_idle", "run",   "jumploop", "dead",
                                       "stun",        "idle",  "show",     "win",
                                       "at01",        "birth", "push_in",  "push_out"};
    // The animation names of the skills are added to the fixed states, so every model has to know
    // every skill's animation and not only those of its own skills. Repeated names merely repeat a
    // check.
    for (const TableRow& skill : ReadTable("Skill")) {
        for (const char* column : {"AnimName1", "AnimName2"}) {
            if (!skill.at(column).empty()) {
                states.push_back(skill.at(column));
            }
        }
    }
    for (const auto& [key, model] : LoadModels(keys)) {
        ASSERT_TRUE(model && model->_represent) << key;
        Animator* animator = model->_represent->GetComponentInChildren<Animator>(true);
        ASSERT_NE(animator, nullptr) << key;
        // The state asked for in Create has to be the current one as soon as the model counts as
        // loaded, with no further frame run for it.
        EXPECT_EQ(animator->GetCurrentState().shortNameHash, Animator::StringToHash("battle_idle"))
            << key;
        for (const std::string& state : states) {
            EXPECT_TRUE(animator->HasState(0, Animator::StringToHash(state)))
                << key << " " << state;
        }
        ASSERT_TRUE(model->_eAnimation) << key;
        ASSERT_TRUE(model->_locator) << key;
        const game::ELocator& locator = *model->_locator;
        EXPECT_FALSE(locator.renderArrays.empty()) << key;
        EXPECT_FALSE(locator.renderMaterials.empty()) << key;
        ASSERT_FALSE(locator.socketList.empty()) << key;
        for (const Ref<Node>& socket : locator.socketList) {
            ASSERT_TRUE(socket) << key;
            // Looking a socket up by its own name must return that very node. If two sockets
            // shared a name, one of them would fail here, since a name leads to one node.
            EXPECT_EQ(model->GetLocator(socket->GetName()), socket.Get())
                << key << " " << socket->GetName();
        }
    }
}

// A card's model in a window introduces itself with its template's show sequence: "show" plays
// while the decorations appear and go at their sockets on their timetable, then "battle_idle".
TEST_F(BundledModelsTest, AWindowsModelPlaysItsShowSequenceThenBattleIdle) {
    const std::string key = "model/unit_knight_ui";
    Ref<ECharacter> model = LoadModels({key}).at(key);
    ASSERT_TRUE(model && model->_uishow);
    game::UIShow& show = *model->_uishow;
    // The show has to drive the same animation component as the model, or "show" and the later
    // "battle_idle" would be started on different drivers.
    EXPECT_EQ(show._eAnimation.Get(), model->_eAnimation.Get()) << "the model's own driver";
    ASSERT_EQ(show._sfxList.size(), 2u);
    for (const game::UIShowData& data : show._sfxList) {
        ASSERT_TRUE(data.sfxNode && data.locatorNode);
        EXPECT_FALSE(data.sfxNode->IsActiveSelf()) << "hidden until played";
        EXPECT_EQ(model->GetLocator(data.locatorNode->GetName()), data.locatorNode.Get())
            << "attached to one of the model's sockets";
    }
    Animator* animator = model->_represent->GetComponentInChildren<Animator>(true);
    ASSERT_NE(animator, nullptr);
    // The state playing, or the one being faded into.
    auto state = [animator] {
        // During a cross-fade the current state is still the old one. Reporting the next state
        // lets the checks see "show" and "battle_idle" from the frame in which the fade starts.
        return (animator->IsInTransition() ? animator->GetNextState() : animator->GetCurrentState())
            .shortNameHash;
    };

    model->PlayUIShow();
    Frame();
    EXPECT_EQ(state(), Animator::StringToHash("show"));
    // Seconds after the start at which each decoration was first seen shown and hidden again.
    std::vector<float> shown(show._sfxList.size(), -1.0f);
    // -1 means not seen yet. Real times start at kFrame, so the sign is enough to tell the two
    // apart, and a value left at -1 fails the timetable check below.
    std::vector<float> hidden(show._sfxList.size(), -1.0f);
    // Starts at one frame, not zero, because a frame has already run since PlayUIShow.
    float seconds = kFrame;
    // Each pass looks at the decorations first and then steps a frame, so the times belong to the
    // state just seen. The bound of 300 frames ends the loop if "battle_idle" never comes, and the
    // check after it then fails.
    for (int frame = 0; frame < 300 && state() != Animator::StringToHash("battle_idle"); ++frame) {
        for (std::size_t i = 0; i < show._sfxList.size(); ++i) {
            const bool active = show._sfxList[i].sfxNode->IsActiveSelf();
            if (active && shown[i] < 0.0f) {
                shown[i] = seconds;
            }
            // Being inactive counts as hidden only after the decoration was seen shown, because
            // all of them start inactive. Only the first change each way is kept.
            if (!active && shown[i] >= 0.0f && hidden[i] < 0.0f) {
                hidden[i] = seconds;
            }
        }
        Frame();
        seconds += kFrame;
    }
    EXPECT_EQ(state(), Animator::StringToHash("battle_idle")) << "after show";
    // The state alone would also be right if "show" were cut short, so the elapsed time is checked
    // as well.
    EXPECT_GE(seconds, 2.0f) << "the whole show clip played";
    for (std::size_t i = 0; i < show._sfxList.size(); ++i) {
        SCOPED_TRACE(show._sfxList[i].sfxNode->GetName());
        const game::UIShowData& data = show._sfxList[i];
        // Within a frame of the timetable (the unit's time and this count add frames apart).
        EXPECT_NEAR(shown[i], data.activeTime + kFrame, 1.5f * kFrame);
        // With activeTime 0.5 and lifeTime 1.0 the expected time is one frame past 1.5 s, give or
        // take one and a half frames. The loop stops at "battle_idle", so a decoration still
        // visible then keeps -1 and fails: all of them must be gone before the show ends.
        EXPECT_NEAR(hidden[i], data.activeTime + data.lifeTime + kFrame, 1.5f * kFrame);
        EXPECT_EQ(data.sfxNode->GetParent(), data.locatorNode.Get());
    }
    EXPECT_TRUE(show.playEnd) << "every decoration has gone";
}

TEST_F(BundledModelsTest, EveryBulletsBirthPointsAreSocketsOfItsCastersModel) {
    // The test follows the tables from unit to skill to bullet to birth point, and from unit to
    // representation to model, then asks each model for the sockets found. These maps index the
    // rows by id for that walk.
    std::map<std::string, std::string> bulletOfSkill;
    for (const TableRow& skill : ReadTable("Skill")) {
        bulletOfSkill[skill.at("Id")] = skill.at("BulletID");
    }
    std::map<std::string, TableRow> bullets;
    for (const TableRow& bullet : ReadTable("BulletRepresent")) {
        bullets[bullet.at("id")] = bullet;
    }
    std::map<std::string, std::string> modelOfRepresent;
    for (const TableRow& represent : ReadTable("NpcRepresent")) {
        modelOfRepresent[represent.at("id")] = represent.at("path");
    }
    // (caster's model, socket) for every birth point a caster's skill needs.
    std::vector<std::pair<std::string, std::string>> needed;
    for (const TableRow& npc : ReadTable("NpcTemplate")) {
        for (const char* column : {"SkillID_1", "SkillID_2", "SkillID_3"}) {
            // For an empty skill cell or an unknown skill, operator[] gives an empty bullet id,
            // which no bullet row with a real id matches. The unit's slot is then skipped, as is a
            // skill that fires no bullet.
            auto bullet = bullets.find(bulletOfSkill[npc.at(column)]);
            if (bullet == bullets.end()) {
                continue;
            }
            for (const char* point : {"BirthPos1", "BirthPos2"}) {
                if (!bullet->second.at(point).empty()) {
                    // at() throws when the unit's representation does not exist, so a broken link
                    // between the tables fails the test instead of being skipped.
                    needed.emplace_back(modelOfRepresent.at(npc.at("RepresentID")),
                                        bullet->second.at(point));
                }
            }
        }
    }
    ASSERT_FALSE(needed.empty());
    // Many units and skills share a model; the set makes sure each is loaded once, while needed
    // keeps every pair for checking.
    std::set<std::string> keys;
    for (const auto& [key, socket] : needed) {
        keys.insert(key);
    }
    auto models = LoadModels({keys.begin(), keys.end()});
    for (const auto& [key, socket] : needed) {
        ASSERT_TRUE(models[key]) << key;
        Node* found = models[key]->GetLocator(socket);
        // The model's own node stands for "no such socket" here, so a result other than null is
        // not proof enough. The name check after it confirms that the node found is the one asked
        // for.
        EXPECT_NE(found, models[key]->GetNode()) << key << " has no socket " << socket;
        EXPECT_EQ(found->GetName(), socket) << key;
    }
}

// Every bundled description plays in a scene with an owner unit, a target and the boot
// scene's sound channels, from creation to recycling, its death effects included; an effect
// without a life of its own is disposed by the game after a second.
TEST_F(BundledModelsTest, EveryEffectPlaysFromCreationToRecycling) {
    ASSERT_TRUE(platform::assets::AssetSystem::Instance().LoadBootScene("s_boot"));
    Ref<Node> camera = Node::Create("camera");
    // Camera tags play on this static clip player, so the test supplies one of its own in place of
    // a camera rig and resets it at the end.
    game::ECamera::cameraAnimation = Ref<ClipAnimation>(camera->AddComponent<ClipAnimation>());
    std::map<std::string, Ref<ECharacter>> models =
        LoadModels({"model/unit_knight", "model/unit_footman"});
    Ref<ECharacter> owner = models.at("model/unit_knight");
    Ref<ECharacter> target = models.at("model/unit_footman");
    // Moved away from the owner so that effects that travel or draw a line to the target have a
    // distance to cover.
    target->SetPosition(0.0f, 0.0f, 4.0f);
    game::ESfx::sfxPool.Init(4);
    // Dropped here so that the error check at the end covers the effects alone and not the loading
    // of the boot scene and models.
    EngineLog::Instance().ClearRecent();
    const std::set<std::string> keys = DescriptionAddresses();
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        Ref<game::ESfx> effect = game::ESfx::Create(key, owner);
        ASSERT_TRUE(effect);
        // The target is set right after Create, before any frame runs, so it is in place when the
        // effect finishes loading.
        effect->target = target;
        // waitCreateTime below zero is taken as the sign that the effect has been created from its
        // description; only then are sfxOrigin and maxLifeTime read.
        ASSERT_TRUE(RunUntil([&] { return effect->waitCreateTime < 0; }, 10)) << "never loaded";
        ASSERT_TRUE(effect->sfxOrigin);
        if (effect->maxLifeTime == 0.0f) {
            Frames(60);
            effect->Dispose(0.0f);
        }
        EXPECT_TRUE(RunUntil([&] { return effect->_onDisposed; }, 600)) << "never recycled";
        // Disposing of an effect may start its death effect, so waiting for the effect alone is
        // not enough. Waiting for a count of zero also means that each key starts with no effect
        // left from the one before.
        EXPECT_TRUE(RunUntil([] { return game::ESfx::sfxCount == 0; }, 600))
            << "a death effect never ended";
    }
    for (const auto& line : EngineLog::Instance().Recent()) {
        EXPECT_NE(line.severity, EngineLog::Severity::Error) << line.text;
    }
    // Caster tags may raise the owner's animation priority while they run; a value other than 0
    // after all effects have ended means one of them did not restore it.
    EXPECT_EQ(owner->AniPriority, 0) << "every caster tag gave the owner back";
    game::ECamera::cameraAnimation = {};
    // The effects go first, while the owner and target still exist; the characters are destroyed
    // later in TearDown.
    game::ESfx::DestoryAll();
}

// The non-empty cells of one column of a bundled table, in row order.
std::vector<std::string> TableColumn(const std::string& table, const std::string& column) {
    std::vector<std::string> values;
    for (const TableRow& row : ReadTable(table)) {
        auto cell = row.find(column);
        // An unknown column gives an empty list here and does not throw. Empty cells are left out,
        // so a position in the result is not a row number.
        if (cell != row.end() && !cell->second.empty()) {
            values.push_back(cell->second);
        }
    }
    return values;
}

// The path of a resource-table row.
std::string UIResPath(const std::string& id) {
    std::vector<std::string> ids = TableColumn("UIResSetting", "Id");
    std::vector<std::string> paths = TableColumn("UIResSetting", "Path");
    // Ids and paths are paired by position, which relies on every row filling both columns, since
    // TableColumn leaves out empty cells. An id that is not found gives an empty path.
    for (std::size_t i = 0; i < ids.size() && i < paths.size(); ++i) {
        if (ids[i] == id) {
            return paths[i];
        }
    }
    return "";
}

// The rig of the active scene as authored: the camera rig component over the rig's own nodes,
// its clips and design values, the scene root on the same node, and the three clips on the
// clip player.
void ExpectAuthoredRig(bool uiScene) {
    // The rig has to be the first root of the scene. The ASSERTs in this helper leave only the
    // helper, so a caller looping over scenes goes on to the next one.
    Node* rig = Scenes::GetActive()->GetRoots().front();
    ASSERT_EQ(rig->GetName(), "CameraRig");
    auto* manager = rig->GetComponent<game::CameraManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(game::CameraManager::Instance(), manager);
    Node* defaultNode = rig->FindDirectChild("DefaultNode");
    Node* level = rig->FindDirectChild("Level");
    ASSERT_NE(defaultNode, nullptr);
    ASSERT_NE(level, nullptr);
    Node* camera = defaultNode->FindDirectChild("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(manager->defaultCamera.Get(), camera->GetComponent<Camera>());
    EXPECT_EQ(manager->defaultNode.Get(), defaultNode);
    EXPECT_EQ(manager->uiNode.Get(), rig->FindDirectChild("UINode"));
    // FindDirectChild may return null, and the comparison above would hold for two nulls, so the
    // node's presence is checked separately.
    EXPECT_TRUE(manager->uiNode);
    EXPECT_EQ(manager->levelNode.Get(), level);
    auto* clips = rig->GetComponent<ClipAnimation>();
    ASSERT_NE(clips, nullptr);
    EXPECT_EQ(manager->_animation.Get(), clips);
    for (const char* clip : {"camera_single", "camera_mutl", "camera_quit"}) {
        EXPECT_NE(clips->GetClip(clip), nullptr) << clip;
    }
    ASSERT_TRUE(manager->singleCameraClip);
    ASSERT_TRUE(manager->mutlCameraClip);
    ASSERT_TRUE(manager->quitCameraClip);
    // The manager's fields must refer to the same clip objects that the player holds under these
    // names, not merely to clips that are present.
    EXPECT_EQ(manager->singleCameraClip.Get(), clips->GetClip("camera_single"));
    EXPECT_EQ(manager->mutlCameraClip.Get(), clips->GetClip("camera_mutl"));
    EXPECT_EQ(manager->quitCameraClip.Get(), clips->GetClip("camera_quit"));
    EXPECT_NE(manager->defaultPos, manager->mutlPos);
    EXPECT_FLOAT_EQ(manager->defaultFov, 15.0f);
    EXPECT_FLOAT_EQ(manager->designWidth, 828.0f);
    EXPECT_FLOAT_EQ(manager->designHeight, 1792.0f);
    EXPECT_EQ(manager->uiScene, uiScene);
    EXPECT_FLOAT_EQ(camera->GetComponent<Camera>()->GetFieldOfView(), 15.0f);

    auto* root = rig->GetComponent<game::SceneRoot>();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(manager->wujianRoot.Get(), root);
    EXPECT_EQ(root->wujian.Get(), level);
    EXPECT_TRUE(root->bgRender);
    EXPECT_TRUE(root->landRender);
    EXPECT_TRUE(root->effectNode);
}

TEST_F(FrameworkBundledAssetsTest, EveryMapAndArenaSceneLoadsWithItsCameraRigAndSceneRoot) {
    game::RegisterFrameworkTypes();
    std::vector<std::string> keys = TableColumn("MapList", "ResourcePath");
    for (const std::string& key : TableColumn("UnLockMapSetting", "ResourcePath")) {
        keys.push_back(key);
    }
    // Counted before "s_void" is added, so the minimum applies to the scenes named by the tables
    // alone.
    ASSERT_GE(keys.size(), 5u);
    keys.push_back("s_void");
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        auto load = game::EScene::Load(key);
        ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }, 10));
        ASSERT_FALSE(load.IsFaulted());
        ASSERT_TRUE(load.Result());
        // "s_void" is the one scene here that is not a game scene: inGame must be false for it,
        // and its rig must carry the uiScene flag.
        EXPECT_EQ(game::EScene::inGame, key != "s_void");
        ExpectAuthoredRig(key == "s_void");
    }
}

// Real scene loads one after another with the UI toolkit up: each new rig's camera is the main
// camera, the stage camera is an overlay in its stack exactly once, and the camera is fitted.
TEST_F(FrameworkBundledAssetsTest, TheStageCameraJoinsEachLoadedRigsCameraOnceAsAnOverlay) {
    game::RegisterFrameworkTypes();
    platform::ui::Toolkit toolkit;
    // A root size whose shape differs from the design size of 828 by 1792, so the fitting of the
    // camera has a visible effect on the values checked below.
    toolkit.GetRoot().SetActualSize(1080, 1920);
    Camera* stage = toolkit.GetStage().GetCamera();
    ASSERT_NE(stage, nullptr);
    Ref<Camera> previous;
    // The lobby comes twice, so a return to a scene already visited is covered too, and "s_void"
    // comes last to reach the branch for scenes outside the game.
    for (const char* key : {"Scene_Lobby", "Scene_Arena_1", "Scene_Lobby", "s_void"}) {
        SCOPED_TRACE(key);
        auto load = game::EScene::Load(key);
        ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }, 10));
        ASSERT_TRUE(load.Result());
        Frames(2);
        game::CameraManager* rig = game::CameraManager::Instance();
        ASSERT_NE(rig, nullptr);
        Camera* main = rig->GetMainCamera();
        ASSERT_NE(main, nullptr);
        // Empty on the first pass, so the check means something from the second scene on: the
        // reference turns false once the old camera is destroyed and does not keep it alive.
        EXPECT_FALSE(previous) << "the last scene's camera went with it";
        EXPECT_EQ(game::ECamera::MainCamera.Get(), main);
        // Init is called again after the load has already set up the camera; the stack must still
        // hold the stage camera once and not twice.
        game::ECamera::Init();
        EXPECT_EQ(stage->GetRenderType(), Camera::RenderType::Overlay);
        ASSERT_EQ(main->GetStack().size(), 1u);
        EXPECT_EQ(main->GetStack()[0].Get(), stage);
        EXPECT_EQ(toolkit.GetStage().GetCamera(), stage) << "the stage camera persists";
        EXPECT_FLOAT_EQ(rig->width, 1080.0f);
        if (game::EScene::inGame) {
            // The value agrees with the authored field of view scaled by design aspect over screen
            // aspect: 15 * (828 / 1792) / (1080 / 1920) = 15 * 0.4621 / 0.5625 = 12.32.
            EXPECT_NEAR(main->GetFieldOfView(), 12.32f, 0.01f);
        } else {
            EXPECT_FLOAT_EQ(main->GetNode()->GetLocalPosition().y, -2.85f);
            // The camera is authored under DefaultNode, as ExpectAuthoredRig checks, so in a UI
            // scene it must have been moved to the UI node by now.
            EXPECT_EQ(main->GetNode()->GetParent(), rig->uiNode.Get());
        }
        previous = Ref<Camera>(main);
    }
}

TEST_F(FrameworkBundledAssetsTest, EveryArenasTexturesAndBackgroundTemplateLoad) {
    game::RegisterFrameworkTypes();
    auto textures = TableColumn("UnLockMapSetting", "BgResID");
    for (const std::string& id : TableColumn("UnLockMapSetting", "IslandResID")) {
        textures.push_back(id);
    }
    // TableColumn skips empty cells, so a missing background or island id would not show up in the
    // loop; the exact count catches it. It has to change when an arena is added.
    ASSERT_EQ(textures.size(), 6u);
    for (const std::string& id : textures) {
        // The arena table holds resource ids, so each is first turned into a path. Both are
        // printed on failure, to tell a missing resource row from a missing asset.
        auto texture = game::ELoader::LoadAsset<Texture2D>(UIResPath(id));
        ASSERT_TRUE(RunUntil([&] { return texture.IsDone(); }, 10)) << id;
        EXPECT_TRUE(texture.Result()) << id << " " << UIResPath(id);
    }
    for (const std::string& id : TableColumn("UnLockMapSetting", "EffectResID")) {
        auto effect = game::ELoader::LoadAsset<Template>(UIResPath(id));
        ASSERT_TRUE(RunUntil([&] { return effect.IsDone(); }, 10)) << id;
        EXPECT_TRUE(effect.Result()) << id << " " << UIResPath(id);
    }
}

// The lobby's swap to an arena's background, asked of the camera rig as the lobby window does.
TEST_F(FrameworkBundledAssetsTest, TheRigSwapsTheLobbysBackgroundToAnArenas) {
    game::RegisterFrameworkTypes();
    auto load = game::EScene::Load("Scene_Lobby");
    ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }, 10));
    ASSERT_TRUE(load.Result());
    game::CameraManager* rig = game::CameraManager::Instance();
    ASSERT_NE(rig, nullptr);
    game::SceneRoot* root = rig->wujianRoot.Get();
    ASSERT_NE(root, nullptr);
    rig->ChangeBattleRes(UIResPath("102"), UIResPath("112"), UIResPath("122"));
    // The swap is asynchronous and the wait is only for the effect instance. The texture checks
    // follow at once, so both textures have to be in place by the time the effect appears.
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(root->effectInstance); }, 30));
    auto texture = [](const Ref<MeshRenderer>& renderer) {
        Texture2D* main = renderer->GetSharedMaterials().front()->GetMainTexture();
        // A missing texture becomes the word "none", so the comparison fails with a readable
        // message instead of dereferencing null.
        return main == nullptr ? std::string("none") : main->GetName();
    };
    EXPECT_EQ(texture(root->bgRender), UIResPath("102"));
    EXPECT_EQ(texture(root->landRender), UIResPath("112"));
    // Exactly one child: an earlier background effect left under the node would make it two.
    ASSERT_EQ(root->effectNode->GetChildCount(), 1);
    EXPECT_EQ(root->effectNode->GetChild(0), root->effectInstance.Get());
}

TEST_F(FrameworkBundledAssetsTest, EveryCardsActionSoundLoads) {
    std::vector<std::string> paths = TableColumn("CardSetting", "ActionSound");
    ASSERT_FALSE(paths.empty());
    // The card table holds the sound's path itself, which goes straight to the loader, unlike the
    // arena table with its resource ids.
    for (const std::string& path : paths) {
        auto clip = game::ELoader::LoadAsset<AudioClip>(path);
        ASSERT_TRUE(RunUntil([&] { return clip.IsDone(); }, 10)) << path;
        EXPECT_TRUE(clip.Result()) << path;
    }
}

}  // namespace
