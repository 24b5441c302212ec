#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/MathColor.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/Object.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Texture2D.h"

namespace platform::engine {

// A material: named float, colour, vector and texture parameters and shader keywords, for any
// names the shaders read. A parameter never set reads its default (0, black, zero, null); a
// texture that was released reads null. Shared materials are assets or authored with a
// renderer; Copy makes a renderer's own.
class Material final : public Object {
public:
    static constexpr const char* kFormat = "material/1";
    static constexpr std::string_view kMainTexture = "_MainTex";

    Material() = default;
    explicit Material(std::string name) : Object(std::move(name)) {}

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, const Vec4& value);
    Vec4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, const Ref<Texture2D>& texture);
    Texture2D* GetTexture(std::string_view name) const;
    void SetMainTexture(const Ref<Texture2D>& texture) { SetTexture(kMainTexture, texture); }
    Texture2D* GetMainTexture() const { return GetTexture(kMainTexture); }
    // Whether any parameter of that name was set.
    bool HasProperty(std::string_view name) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    // A new material in the player's table with every value of this one, named
    // "<name> (Instance)"; null without a player.
    Ref<Material> Copy() const;

    // Reads the members of one material record into this one: "name", "floats", "colors",
    // "vectors", "textures" (name -> texture address) and "keywords".
    void ReadMembers(const Json& record, ReadContext& ctx);
    // A material file: {"format": "material/1", members as above}.
    static std::unique_ptr<Material> Read(const Json& doc, ReadContext& ctx);

private:
    template <class T>
    using Values = std::vector<std::pair<std::string, T>>;

    template <class T>
    static void Put(Values<T>& values, std::string_view name, const T& value);
    template <class T>
    static const T* Find(const Values<T>& values, std::string_view name);

    Values<float> m_Floats;
    Values<Color> m_Colors;
    Values<Vec4> m_Vectors;
    Values<Ref<Texture2D>> m_Textures;
    std::vector<std::string> m_Keywords;
};

}  // namespace platform::engine
