// Feeds arbitrary bytes to the effect description reader: the addresses a document declares are
// answered by a stub asset chosen by the address's first letter ("t" a template, "c" a clip, "x" a
// texture, "a" an audio clip, "s" a description, anything else missing), every read stays inside
// the document, a description is made exactly when the read succeeds, its curves can be evaluated,
// and what was made goes again without leaving anything behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/SfxDescription.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/NodeFileReader.h"
#include "platform/engine/Player.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture2D.h"

namespace {

using namespace platform::engine;
using game::SfxParticle;

Player* g_Player = nullptr;
std::vector<Ref<Object>> g_Stubs;  // template, clip, texture, audio clip, description

class StubAssets : public AssetLookup {
public:
    std::vector<std::string> m_Declared;
    bool Has(const std::string& address) const override {
        for (const std::string& declared : m_Declared) {
            if (declared == address) {
                return true;
            }
        }
        return false;
    }
    Object* Find(const std::string& address) const override {
        const std::string kinds = "tcxas";
        std::size_t kind = address.empty() ? std::string::npos : kinds.find(address[0]);
        return kind == std::string::npos ? nullptr : g_Stubs[kind].Get();
    }
};

class NoAssets : public AssetLookup {
public:
    bool Has(const std::string&) const override { return false; }
    Object* Find(const std::string&) const override { return nullptr; }
} g_NoAssets;

template <class T>
Ref<Object> Keep(std::unique_ptr<T> object) {
    return Ref<Object>(g_Player->GetObjects().Add(std::move(object)));
}

// Reads every curve of the description, as the caster tags do.
float Touch(const SfxParticle& sfx) {
    float sum = sfx.lifeTime + sfx.speed;
    for (const game::SfxOwner& owner : sfx.sfxOwner) {
        for (const AnimationCurve* curve :
             {&owner.alphaCure, &owner.rimIntensityCure, &owner.rimPowerCure, &owner.rimAreaCure,
              &owner.outLineWidth, &owner.scaleCure, &owner.maskCure}) {
            sum += curve->Evaluate(owner.bindTime) + curve->Evaluate(owner.lifeTime);
        }
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineLog::Instance().SetEcho(false);
    Clock::Instance().UseManual(1000);
    g_Player = new Player(Player::Mode::Manual);
    std::string error;
    Json stub = Json::parse(R"({"format": "prefab/1", "root": {"name": "stub"}})");
    g_Stubs.push_back(Ref<Object>(NodeFileReader::ReadTemplate(stub, "stub", g_NoAssets, error)));
    g_Stubs.push_back(Keep(std::make_unique<AnimationClip>("stub", 1.0f, false)));
    g_Stubs.push_back(Keep(std::make_unique<Texture2D>("stub", 4, 4)));
    g_Stubs.push_back(Keep(std::make_unique<AudioClip>("stub", 0.5f)));
    g_Stubs.push_back(Keep(std::make_unique<SfxParticle>()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Json doc = Json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) {
        return 0;
    }
    StubAssets assets;
    std::string error;
    if (!NodeFileReader::CollectAssetMembers(doc, SfxParticle::AssetMembers(), "fuzz", doc,
                                             assets.m_Declared, error)) {
        return 0;
    }
    std::size_t before = g_Player->GetObjects().Count();
    {
        ReadContext ctx("fuzz", doc, nullptr, &assets);
        std::unique_ptr<SfxParticle> made = SfxParticle::Read(doc, ctx);
        if ((made != nullptr) != ctx.Ok() || (!ctx.Ok() && ctx.GetError().empty())) {
            std::abort();  // made exactly when it succeeds; a failure says why
        }
        if (made != nullptr) {
            volatile float sink = Touch(*made);
            (void)sink;
        }
    }
    g_Player->GetObjects().Collect();
    if (g_Player->GetObjects().Count() != before) {
        std::abort();
    }
    return 0;
}
