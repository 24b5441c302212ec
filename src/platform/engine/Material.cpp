/*
 * Stores a material's parameters as four typed lists of name and value plus a list of keywords,
 * and fills them from JSON. Setters and getters go through Put and Find, which keep one entry per
 * name within a list, though the same name may stand in two lists, say as a float and as a colour.
 * ReadMembers uses those same setters, so a record merges over the values already held. Failures
 * are tracked by the ReadContext, whose state decides whether Read hands the material out.
 */
#include "platform/engine/Material.h"

#include <algorithm>

#include "platform/engine/Player.h"

namespace platform::engine {

// Few parameters per material: a linear walk beats hashing the name.
template <class T>
void Material::Put(Values<T>& values, std::string_view name, const T& value) {
    // Overwriting in place keeps each name unique, which lets Find stop at the first match.
    for (auto& [key, held] : values) {
        if (key == name) {
            held = value;
            return;
        }
    }
    // The name is copied because the view may point into a string that ends with the caller's
    // statement.
    values.emplace_back(std::string(name), value);
}

template <class T>
const T* Material::Find(const Values<T>& values, std::string_view name) {
    // The result points into the vector, so a Put that adds a name may leave it dangling; use it
    // at once. Null means never set, which a stored 0 does not.
    for (const auto& [key, held] : values) {
        if (key == name) {
            return &held;
        }
    }
    return nullptr;
}

void Material::SetFloat(std::string_view name, float value) {
    Put(m_Floats, name, value);
}

float Material::GetFloat(std::string_view name) const {
    const float* found = Find(m_Floats, name);
    return found != nullptr ? *found : 0.0f;
}

void Material::SetColor(std::string_view name, const Color& value) {
    Put(m_Colors, name, value);
}

Color Material::GetColor(std::string_view name) const {
    const Color* found = Find(m_Colors, name);
    // Opaque black: alpha is 1 here, unlike Color::Clear.
    return found != nullptr ? *found : Color::Black();
}

void Material::SetVector(std::string_view name, const Vec4& value) {
    Put(m_Vectors, name, value);
}

Vec4 Material::GetVector(std::string_view name) const {
    const Vec4* found = Find(m_Vectors, name);
    return found != nullptr ? *found : Vec4{};
}

void Material::SetTexture(std::string_view name, const Ref<Texture2D>& texture) {
    Put(m_Textures, name, texture);
}

Texture2D* Material::GetTexture(std::string_view name) const {
    const Ref<Texture2D>* found = Find(m_Textures, name);
    return found != nullptr ? found->Get() : nullptr;
}

bool Material::HasProperty(std::string_view name) const {
    // Goes by the entry and not its value, so a float set to 0 or a texture set to null still
    // counts.
    return Find(m_Floats, name) != nullptr || Find(m_Colors, name) != nullptr ||
           Find(m_Vectors, name) != nullptr || Find(m_Textures, name) != nullptr;
}

void Material::EnableKeyword(std::string_view keyword) {
    // Enables are not counted: however often a keyword was enabled, one DisableKeyword turns it
    // off.
    if (!IsKeywordEnabled(keyword)) {
        m_Keywords.emplace_back(keyword);
    }
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase(m_Keywords, keyword);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(m_Keywords.begin(), m_Keywords.end(), keyword) != m_Keywords.end();
}

Ref<Material> Material::Copy() const {
    Player* player = Player::Current();
    if (player == nullptr) {
        return {};
    }
    // Copying a copy adds the suffix again: "Stone (Instance)" becomes "Stone (Instance)
    // (Instance)".
    auto copy = std::make_unique<Material>(GetName() + " (Instance)");
    copy->m_Floats = m_Floats;
    copy->m_Colors = m_Colors;
    copy->m_Vectors = m_Vectors;
    // This copies the references and not the textures, so both materials point at the same ones,
    // while a later SetTexture on either leaves the other alone.
    copy->m_Textures = m_Textures;
    copy->m_Keywords = m_Keywords;
    return Ref<Material>(static_cast<Material*>(player->GetObjects().Add(std::move(copy))));
}

namespace {

// An object of name -> value, each value read as T through the context.
template <class T, class Set>
void ReadTable(const Json& record, const char* member, ReadContext& ctx, Set set) {
    const Json* table = ctx.Take(record, member);
    if (table == nullptr) {
        return;
    }
    if (!table->is_object()) {
        ctx.Fail(record, member, "expected an object of names and values");
        return;
    }
    // Stops once the context has failed; entries set before that stay in the material.
    for (auto it = table->begin(); it != table->end() && ctx.Ok(); ++it) {
        T value{};
        if (ctx.Read(*table, it.key(), value)) {
            set(it.key(), value);
        }
    }
}

}  // namespace

void Material::ReadMembers(const Json& record, ReadContext& ctx) {
    std::string name;
    if (ctx.Read(record, "name", name)) {
        SetName(name);
    }
    ReadTable<float>(record, "floats", ctx,
                     [this](const std::string& n, float v) { SetFloat(n, v); });
    ReadTable<Color>(record, "colors", ctx,
                     [this](const std::string& n, const Color& v) { SetColor(n, v); });
    ReadTable<Vec4>(record, "vectors", ctx,
                    [this](const std::string& n, const Vec4& v) { SetVector(n, v); });
    const Json* textures = ctx.Take(record, "textures");
    if (textures != nullptr && !textures->is_object()) {
        ctx.Fail(record, "textures", "expected an object of names and texture addresses");
    } else if (textures != nullptr) {
        for (auto it = textures->begin(); it != textures->end() && ctx.Ok(); ++it) {
            Ref<Texture2D> texture;
            ctx.ReadAsset<Texture2D>(*textures, it.key(), texture);
            // Tests the context and not the texture, so one that reads as null without a failure
            // is still stored, and HasProperty then finds its name.
            if (ctx.Ok()) {
                SetTexture(it.key(), texture);
            }
        }
    }
    std::vector<std::string> keywords;
    if (ctx.Read(record, "keywords", keywords)) {
        for (const std::string& keyword : keywords) {
            // Adds to the keywords already enabled; a record cannot turn one off.
            EnableKeyword(keyword);
        }
    }
}

std::unique_ptr<Material> Material::Read(const Json& doc, ReadContext& ctx) {
    auto material = std::make_unique<Material>();
    if (!ctx.CheckFormat(doc, kFormat)) {
        return nullptr;
    }
    material->ReadMembers(doc, ctx);
    // After a failure the half-filled material is destroyed here and the caller gets null.
    return ctx.Ok() ? std::move(material) : nullptr;
}

}  // namespace platform::engine
