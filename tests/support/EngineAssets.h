#pragma once
// Engine assets made from their JSON text, as the asset system builds them from a file, straight
// into the live player's table; and the reader's error text for a text that must fail.
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Player.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"

namespace zvtest {

// The asset of T read from text under a file name; null when it fails (error then says why).
template <class T>
platform::engine::Ref<T> ReadEngineAsset(const std::string& file, const std::string& text,
                                         std::string* error = nullptr) {
    using namespace platform::engine;
    Json doc = Json::parse(text, nullptr, false);
    ReadContext ctx(file, doc);
    auto made = T::Read(doc, ctx);
    if (ctx.Ok() && doc.is_object()) {
        ctx.CheckMembers(doc);
    }
    if (error != nullptr) {
        *error = ctx.GetError();
    }
    Player* player = Player::Current();
    if (!ctx.Ok() || !made || player == nullptr) {
        return {};
    }
    if (made->GetName().empty()) {
        made->SetName(file);
    }
    return Ref<T>(static_cast<T*>(player->GetObjects().Add(std::move(made))));
}

}  // namespace zvtest
