// Feeds arbitrary bytes to the clip, controller and material readers (the first byte picks
// one): the addresses a document declares are answered by one stub asset of the type the
// reader asks for, every read stays inside the document, a reader makes something exactly when it
// succeeds, and what was made goes again without leaving anything behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Material.h"
#include "platform/engine/NodeFileReader.h"
#include "platform/engine/Player.h"
#include "platform/engine/Texture2D.h"

namespace {

using namespace platform::engine;

class StubAssets : public AssetLookup {
public:
    std::vector<std::string> m_Declared;
    Object* m_Stub = nullptr;
    bool Has(const std::string& address) const override {
        for (const std::string& declared : m_Declared) {
            if (declared == address) {
                return true;
            }
        }
        return false;
    }
    Object* Find(const std::string&) const override { return m_Stub; }
};

Player* g_Player = nullptr;
Ref<AnimationClip> g_Clip;
Ref<Texture2D> g_Texture;

template <class T>
std::unique_ptr<Object> ReadWith(const Json& doc, ReadContext& ctx) {
    std::unique_ptr<Object> made = T::Read(doc, ctx);
    if ((made != nullptr) != ctx.Ok()) {
        std::abort();  // a reader makes something exactly when it succeeds
    }
    if (ctx.Ok() && doc.is_object()) {
        ctx.CheckMembers(doc);
    }
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineLog::Instance().SetEcho(false);
    Clock::Instance().UseManual(1000);
    g_Player = new Player(Player::Mode::Manual);
    g_Clip = Ref<AnimationClip>(static_cast<AnimationClip*>(
        g_Player->GetObjects().Add(std::make_unique<AnimationClip>("stub", 1.0f, false))));
    g_Texture = Ref<Texture2D>(static_cast<Texture2D*>(
        g_Player->GetObjects().Add(std::make_unique<Texture2D>("stub", 4, 4))));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    int which = data[0] % 3;
    Json doc = Json::parse(data + 1, data + size, nullptr, false);
    if (doc.is_discarded()) {
        return 0;
    }
    StubAssets assets;
    std::string error;
    std::vector<std::string> members =
        which == 1 ? std::vector<std::string>{"clips"} : std::vector<std::string>{"textures"};
    if (!NodeFileReader::CollectAssetMembers(doc, members, "fuzz", doc, assets.m_Declared, error)) {
        return 0;
    }
    assets.m_Stub = which == 1 ? static_cast<Object*>(g_Clip.Get()) : g_Texture.Get();
    std::size_t before = g_Player->GetObjects().Count();
    std::unique_ptr<Object> made;
    {
        ReadContext ctx("fuzz", doc, nullptr, &assets);
        switch (which) {
            case 0:
                made = ReadWith<AnimationClip>(doc, ctx);
                break;
            case 1:
                made = ReadWith<AnimatorController>(doc, ctx);
                break;
            default:
                made = ReadWith<Material>(doc, ctx);
                break;
        }
    }
    made.reset();
    g_Player->GetObjects().Collect();
    if (g_Player->GetObjects().Count() != before) {
        std::abort();
    }
    return 0;
}
