#pragma once
// Effects in a scratch package at 60 frames per second: descriptions written as files, a small
// owner model (a locator with a "head" socket and two renderers, a clip-list driver), the
// effect objects the tags instance, and helpers that create an effect and run it.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/ECharacter.h"
#include "framework/ELocator.h"
#include "framework/ESfx.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/TemplateBuilder.h"

namespace zvtest {

class SfxFixture : public AssetFixture {
protected:
    using Json = nlohmann::json;
    using EffectRef = platform::engine::Ref<game::ESfx>;
    using ModelRef = platform::engine::Ref<game::ECharacter>;

    void SetUp() override {
        AssetFixture::SetUp();
        game::ESfx::sfxPool.Init(4);
        game::ECharacter::actorPool.Init(2);
        TemplateBuilder knight("knight");
        knight.Component(".", "ELocator", {{"socketList", {"head"}}})
            .Component(".", "EAnimation")
            .Component(".", "ClipAnimation", {{"clips", Json::array()}})
            .Node("head")
            .Set("head", "position", {0, 2, 0})
            .Node("body")
            .Component("body", "MeshRenderer", {{"materials", {{{"name", "skin"}}}}});
        Package().Add("knight", "models/knight.prefab.json", knight.Text());
        // An object with particles, a trail and a controller that knows a 0.8 s death clip.
        Package().Add("ball_ctrl", "anim/ball.controller.json", R"({"format": "controller/1",
            "clips": [{"name": "die", "length": 0.8}, {"name": "spin_a", "length": 1},
                      {"name": "spin_b", "length": 1}],
            "layers": [{"states": [{"name": "die", "clip": "die"},
                                   {"name": "spin_a", "clip": "spin_a"},
                                   {"name": "spin_b", "clip": "spin_b"}]}]})");
        TemplateBuilder ball("ball");
        ball.Component(".", "Animator", {{"controller", "ball_ctrl"}})
            .Component(".", "ParticleSystem")
            .Component(".", "TrailRenderer");
        Package().Add("fx_ball", "effects/objects/ball.prefab.json", ball.Text());
        TemplateBuilder beam("beam");
        beam.Component(".", "LineRenderer", {{"positions", {{0, 0, 0}, {0, 0, 0}}}})
            .Node("spark")
            .Component("spark", "ParticleSystem");
        Package().Add("fx_beam", "effects/objects/beam.prefab.json", beam.Text());
        for (const char* clip : {"die", "vanish", "spin_a", "spin_b", "swing", "cam_shake"}) {
            Package().Add(clip, std::string("anim/") + clip + ".clip.json",
                          R"({"format": "clip/1", "length": 0.5})");
        }
        Package().Add("hit_wav", "sounds/hit.wav", R"({"length": 1})");
        Package().Add("mask_tex", "textures/mask.png", R"({"width": 4, "height": 4})");
    }
    void TearDown() override {
        game::ESfx::DestoryAll();
        game::ECharacter::DestoryAll();
        AssetFixture::TearDown();
    }

    // A description file for the key; "format" is added.
    void Describe(const std::string& key, Json doc) {
        doc["format"] = "sfx/1";
        Package().Add(key, "effects/" + key + ".sfx.json", doc.dump());
    }

    // The owner model, loaded, at a world position.
    ModelRef Model(const platform::engine::Vec3& position = {}) {
        int calls = 0;
        ModelRef model = game::ECharacter::Create("knight", "", [&calls] { ++calls; });
        EXPECT_TRUE(RunUntil([&] { return calls == 1; }, 10));
        if (model) {
            model->Position(position);
        }
        return model;
    }
    static game::ELocator& LocatorOf(const ModelRef& model) { return *model->Locator(); }

    // An effect whose load-end callback has run: its clock starts in the next frame, so the
    // test can place it, aim it and set its speeds first.
    EffectRef Loaded(const std::string& key, const ModelRef& owner = {},
                     game::ESfx::Callback onDispose = nullptr) {
        bool loaded = false;
        EffectRef effect = game::ESfx::Create(
            key, owner, [&loaded] { loaded = true; }, std::move(onDispose));
        EXPECT_TRUE(effect) << key;
        EXPECT_TRUE(RunUntil([&] { return loaded; }, 10)) << key;
        return effect;
    }

    // Runs frames for about that many seconds of engine time.
    void RunSeconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // The effect's tag at that index as its kind.
    template <class Tag>
    static Tag* TagOf(const EffectRef& effect, std::size_t index = 0) {
        if (!effect || index >= effect->_logicTag.size()) {
            return nullptr;
        }
        return dynamic_cast<Tag*>(effect->_logicTag[index].get());
    }
};

}  // namespace zvtest
